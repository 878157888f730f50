#pragma once
// What every tunnel of the REST client offers (HTTP, UDP, WebSocket), the handle a tunnel returns for a request
// it accepted, and the tunnel kinds. Tunnels are held through shared pointers made from their own class, so the
// interface needs no virtual destructor.

#include "resultset.h"

#include <QHostAddress>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Communicator_New {

class Package;

// One request in flight. Only the GUI thread reads or writes its fields; the worker only carries the pointer.
class Ticket : public QObject {
    Q_OBJECT

public:
    Ticket() = default;

    // Cleared by the request's owner to stop the delivery of a result that arrives later.
    bool valid = true;
    std::function<void(bool, PResultSet)> callback;
};

using PTicket = std::shared_ptr<Ticket>;

class Tunnel {
public:
    virtual bool bind(quint16 port) = 0;
    virtual bool bind(const QHostAddress& address, quint16 port);
    virtual PTicket connectTo(const QString& host, quint16 port, std::function<void(bool)> onConnected,
                              std::function<void(int)> onError) = 0;
    // Carries one request; an empty handle when the tunnel accepted nothing.
    virtual PTicket send(Package& package, std::function<void(bool, PResultSet)> onResult) = 0;
    virtual PTicket recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive) = 0;
    virtual bool isActived() = 0;

protected:
    ~Tunnel() = default;
};

} // namespace Communicator_New

namespace ZORV {

// Tunnel kinds; 1 is no kind.
enum Type : int {
    UDP = 0,
    HTTP = 2,
    WEBSOCKET = 3,
};

using PTunnel = std::shared_ptr<Communicator_New::Tunnel>;

} // namespace ZORV

Q_DECLARE_METATYPE(Communicator_New::PTicket)
