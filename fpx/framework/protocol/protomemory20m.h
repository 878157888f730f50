#pragma once
// The flash-area protocol object (object 3006): it takes part in no change and answers no value; it only holds
// the parameter processor it was made for.

#include "protocolinterface.h"

namespace ZORV {

class ParaProcess;

class ProtoMemory20M : public ProtocolInterface {
    Q_OBJECT

public:
    explicit ProtoMemory20M(ENUM_ObjectIndex index);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    // Finds the parameter processor (object 3011); false, logged, without it.
    virtual bool initialize();

private:
    ParaProcess* m_paraProcess = nullptr;
};

} // namespace ZORV
