#pragma once
// The tunnel of JSON datagrams over UDP: it binds a local port, sends a datagram to one address or to the
// broadcast address of every network interface, and delivers each datagram of its peer (the host of the last
// connectTo) as a result tree. It carries no request packages. Its socket and handler belong to the thread that
// made it (the GUI thread); no lock.

#include "tunnel.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QNetworkAddressEntry>
#include <QObject>
#include <QUdpSocket>

#include <functional>

namespace Communicator_New {

class UDPTunnel : public QObject, public Tunnel {
    Q_OBJECT

public:
    // The address entries of each network interface, in order.
    using AddressSource = std::function<QList<QList<QNetworkAddressEntry>>()>;

    explicit UDPTunnel(QObject* parent = nullptr);
    ~UDPTunnel() override;

    // Binds any address (the other form: `address`) at `port`, sharing it where the other holder allows; on
    // failure logs "bind to port", the port, "fail [" and the socket's error text.
    bool bind(quint16 port) override;
    bool bind(const QHostAddress& address, quint16 port) override;
    // One datagram; true when all of `data` was written.
    bool sendTo(const QByteArray& data, QHostAddress address, quint16 port);
    // Sends nothing: UDP carries no request packages. An empty handle; the callback never runs.
    PTicket send(const QByteArray& data, std::function<void(bool, PResultSet)> onResult);
    PTicket send(Package& package, std::function<void(bool, PResultSet)> onResult) override;
    // Makes `host` the peer whose datagrams are delivered (a numeric address; a name gives no peer) and connects
    // the socket to it. Neither callback is kept or called; the handle is empty.
    PTicket connectTo(const QString& host, quint16 port, std::function<void(bool)> onConnected,
                      std::function<void(int)> onError) override;
    // From now on, each datagram of the peer goes to `onReceive` with its sender (as IPv4) and the datagram read
    // as JSON; every other datagram is read and dropped. The handle is valid at once.
    PTicket recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive) override;
    // `data` to `port` of every broadcast address of every interface; entries without one are skipped. Nothing
    // is reported.
    void broadcast(const QByteArray& data, quint16 port);
    bool isActived() override;

    // Where broadcast finds the interfaces; by default QNetworkInterface::allInterfaces().
    void setAddressSource(AddressSource source);

private:
    void drain(const std::function<void(const QHostAddress&, quint16, PResultSet)>& onReceive);

    QUdpSocket m_socket;
    QHostAddress m_peer;
    AddressSource m_addresses;
};

} // namespace Communicator_New
