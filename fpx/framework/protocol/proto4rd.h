#pragma once
// The REST protocol (object 3005): items the routing table gives to the device's HTTP API service.

#include "protocolinterface.h"

namespace ZORV {

class Proto4rd : public ProtocolInterface {
    Q_OBJECT

public:
    explicit Proto4rd(ENUM_ObjectIndex index);

    virtual bool initialize();
    virtual void HandleMenuValueChanged(ENUM_MenuIndex index, const QString& value);

public slots:
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override;
};

} // namespace ZORV
