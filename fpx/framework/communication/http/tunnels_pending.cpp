/*
 * Defines UDPTunnel and WebsocketTunnel members that open nothing and accept nothing: bind and
 * isActived give false, the connecting, sending and receiving calls an empty ticket, and callbacks
 * are dropped uncalled. A program links either these or the definitions in udptunnel.cpp and
 * websockettunnel.cpp, since a member may be defined only once.
 */
#include "udptunnel.h"
#include "websockettunnel.h"

#include "pending.h"

namespace Communicator_New {

UDPTunnel::UDPTunnel(QObject* parent) : QObject(parent) {}

UDPTunnel::~UDPTunnel() = default;

bool UDPTunnel::bind(quint16)
{
    FPX_NOT_BUILT("UDPTunnel::bind");
    return false;
}

PTicket UDPTunnel::connectTo(const QString&, quint16, std::function<void(bool)>, std::function<void(int)>)
{
    FPX_NOT_BUILT("UDPTunnel::connectTo");
    return PTicket();
}

// No FPX_NOT_BUILT here: the socket-backed UDPTunnel answers a request package with an empty
// ticket too.
PTicket UDPTunnel::send(Package&, std::function<void(bool, PResultSet)>) { return PTicket(); }

PTicket UDPTunnel::recieve(std::function<void(const QHostAddress&, quint16, PResultSet)>)
{
    FPX_NOT_BUILT("UDPTunnel::recieve");
    return PTicket();
}

bool UDPTunnel::isActived()
{
    FPX_NOT_BUILT("UDPTunnel::isActived");
    return false;
}

WebsocketTunnel::WebsocketTunnel(QObject* parent) : QObject(parent) {}

WebsocketTunnel::~WebsocketTunnel() = default;

// The same answer as the socket-backed tunnel gives, hence no FPX_NOT_BUILT.
bool WebsocketTunnel::bind(quint16) { return false; }

PTicket WebsocketTunnel::connectTo(const QString&, quint16, std::function<void(bool)>, std::function<void(int)>)
{
    FPX_NOT_BUILT("WebsocketTunnel::connectTo");
    return PTicket();
}

PTicket WebsocketTunnel::send(Package&, std::function<void(bool, PResultSet)>) { return PTicket(); }

PTicket WebsocketTunnel::recieve(std::function<void(const QHostAddress&, quint16, PResultSet)>)
{
    FPX_NOT_BUILT("WebsocketTunnel::recieve");
    return PTicket();
}

bool WebsocketTunnel::isActived()
{
    FPX_NOT_BUILT("WebsocketTunnel::isActived");
    return false;
}

} // namespace Communicator_New
