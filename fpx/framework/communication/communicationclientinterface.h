#pragma once
// Base of the panel's two transports: the daemon link (object 3007) and the HTTP client (object 3008).

#include "zorvgeneralobject.h"

#include <QByteArray>

namespace ZORV {

class CommunicationClientInterface : public ZorvGeneralObject {
    Q_OBJECT

public:
    explicit CommunicationClientInterface(ENUM_ObjectIndex index);

    // Queues one message for sending; false when the transport refuses it.
    virtual bool SendMsg(const QByteArray& message);
};

} // namespace ZORV
