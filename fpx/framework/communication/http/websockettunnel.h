#pragma once
// The tunnel of the WebSocket channel of the device HTTP API service: it opens
// "ws://HOST:PORT/api/v1/websocketchannel?id=ID" under a fresh random id, pings every second once connected,
// reports the connection, its end and socket errors to the caller, and delivers every text message as a result
// tree. It carries no request packages. Its socket, timer and handlers belong to the thread that made it and ran
// connectTo (the GUI thread); no lock.

#include "tunnel.h"

#include <QObject>
#include <QString>
#include <QWebSocket>

class QTimer;

namespace Communicator_New {

class WebsocketTunnel : public QObject, public Tunnel {
    Q_OBJECT

public:
    static constexpr int kPingIntervalMs = 1000;
    static constexpr const char* kChannel = "ws://%1:%2/api/v1/websocketchannel?id=%3";

    explicit WebsocketTunnel(QObject* parent = nullptr);
    ~WebsocketTunnel() override;

    using Tunnel::bind;
    bool bind(quint16 port) override;
    // Opens the channel. `onConnected` gets true once it is open (the pings start then), `onError` 0 when it
    // closes and the socket's error code on an error (a refused connection is 0 too). Each call opens it again
    // under a new id, beside the callbacks of earlier calls. Both must be callable. The handle is valid at once.
    PTicket connectTo(const QString& host, quint16 port, std::function<void(bool)> onConnected,
                      std::function<void(int)> onError) override;
    // Sends nothing. An empty handle; the callback never runs.
    PTicket send(Package& package, std::function<void(bool, PResultSet)> onResult) override;
    // Every text message from now on goes to `onReceive` (which must be callable) with the host of the last
    // connectTo (null when that is a name), its port and the message read as JSON. The handle is valid at once.
    PTicket recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive) override;
    // While the channel is open.
    bool isActived() override;

    // The socket the channel runs on, for those who watch it (its pongs, its state).
    const QWebSocket& socket() const { return m_socket; }

private:
    QWebSocket m_socket;
    QString m_host;
    quint16 m_port = 0;
    QTimer* m_pingTimer = nullptr;
};

} // namespace Communicator_New
