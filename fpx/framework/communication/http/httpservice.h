#pragma once
// The HTTP client (object 3008) of the device's HTTP API service.

#include "communicationclientinterface.h"

namespace ZORV {

class httpService : public CommunicationClientInterface {
    Q_OBJECT

public:
    explicit httpService(ENUM_ObjectIndex index);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    bool SendMsg(void* msg) override;
};

} // namespace ZORV
