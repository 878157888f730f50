#pragma once
// The tunnel of the WebSocket channel of the device HTTP API service.

#include "tunnel.h"

#include <QObject>

namespace Communicator_New {

class WebsocketTunnel : public QObject, public Tunnel {
    Q_OBJECT

public:
    explicit WebsocketTunnel(QObject* parent = nullptr);
    ~WebsocketTunnel() override;

    using Tunnel::bind;
    bool bind(quint16 port) override;
    PTicket connectTo(const QString& host, quint16 port, std::function<void(bool)> onConnected,
                      std::function<void(int)> onError) override;
    PTicket send(Package& package, std::function<void(bool, PResultSet)> onResult) override;
    PTicket recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive) override;
    bool isActived() override;
};

} // namespace Communicator_New
