#pragma once
// The tunnel of JSON datagrams over UDP to one peer or to every broadcast address.

#include "tunnel.h"

#include <QObject>

namespace Communicator_New {

class UDPTunnel : public QObject, public Tunnel {
    Q_OBJECT

public:
    explicit UDPTunnel(QObject* parent = nullptr);
    ~UDPTunnel() override;

    using Tunnel::bind;
    bool bind(quint16 port) override;
    PTicket connectTo(const QString& host, quint16 port, std::function<void(bool)> onConnected,
                      std::function<void(int)> onError) override;
    PTicket send(Package& package, std::function<void(bool, PResultSet)> onResult) override;
    PTicket recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive) override;
    bool isActived() override;
};

} // namespace Communicator_New
