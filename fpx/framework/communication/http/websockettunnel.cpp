/*
 * Runs a client WebSocket channel that receives JSON text messages and sends only pings. connectTo
 * wires the handlers before it opens the socket, so that no signal is missed; the outcome comes
 * later through its callbacks, not in the returned ticket. recieve hands on each message as a
 * result tree.
 */
#include "websockettunnel.h"

#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace Communicator_New {

WebsocketTunnel::WebsocketTunnel(QObject* parent)
    : QObject(parent), m_socket(QString(), QWebSocketProtocol::VersionLatest, nullptr)
{
}

WebsocketTunnel::~WebsocketTunnel()
{
    // The timer is also a child of this object; deleting it here takes it off the child list, so
    // it is not deleted twice.
    delete m_pingTimer;
    m_pingTimer = nullptr;
}

bool WebsocketTunnel::bind(quint16) { return false; }

PTicket WebsocketTunnel::connectTo(const QString& host, quint16 port, std::function<void(bool)> onConnected,
                                   std::function<void(int)> onError)
{
    auto ticket = std::make_shared<Ticket>();
    m_host = host;
    m_port = port;
    m_pingTimer = new QTimer(this);
    m_pingTimer->setInterval(kPingIntervalMs);
    connect(m_pingTimer, &QTimer::timeout, this, [this] { m_socket.ping(QByteArray()); });
    // Both callbacks are called unchecked, so neither may be empty. Pings start only once the
    // socket is connected.
    connect(&m_socket, &QWebSocket::connected, this, [this, onConnected] {
        onConnected(m_socket.isValid());
        m_pingTimer->start();
    });
    // A close is reported as 0, an error as its enum value, e.g. HostNotFoundError as 2.
    connect(&m_socket, &QWebSocket::disconnected, this, [onError] { onError(0); });
    connect(&m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [onError](QAbstractSocket::SocketError error) { onError(static_cast<int>(error)); });
    const QString url = QString::fromLatin1(kChannel)
                            .arg(host)
                            .arg(port)
                            .arg(QUuid::createUuid().toString(QUuid::Id128));
    m_socket.open(QUrl(url, QUrl::TolerantMode));
    return ticket;
}

PTicket WebsocketTunnel::send(Package&, std::function<void(bool, PResultSet)>) { return PTicket(); }

PTicket WebsocketTunnel::recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive)
{
    auto ticket = std::make_shared<Ticket>();
    connect(&m_socket, &QWebSocket::textMessageReceived, this, [this, onReceive, ticket](const QString& message) {
        // Host and port are read at delivery, so they are those of the latest connectTo; a host
        // name gives a null address.
        if (ticket->valid)
            onReceive(QHostAddress(m_host), m_port, ResultSet::fromJson(message.toUtf8()));
    });
    return ticket;
}

bool WebsocketTunnel::isActived() { return m_socket.isValid(); }

} // namespace Communicator_New
