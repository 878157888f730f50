#pragma once
// Base of the panel's two transports, found in the registry and called through this base: the daemon link
// (object 3007) and the HTTP client (object 3008). A protocol gives a transport one outgoing message with SendMsg.

#include "zorvgeneralobject.h"

namespace ZORV {

class CommunicationClientInterface : public ZorvGeneralObject {
    Q_OBJECT

public:
    explicit CommunicationClientInterface(ENUM_ObjectIndex index);

    // Every transport says whether it takes part.
    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override = 0;
    // Hands one outgoing message to the transport; its type is the transport's (the daemon link: a QByteArray
    // holding one frame; the HTTP client: a REST request record). The caller keeps the message. True when the
    // transport took it.
    virtual bool SendMsg(void* msg) = 0;
};

} // namespace ZORV
