/*
 * Runs one QUdpSocket for both directions. connectTo fixes the peer, recieve hooks a handler to
 * readyRead, and drain passes on only what that peer sent, so nothing is delivered before
 * connectTo has been given a numeric host. Broadcasts go to the addresses of a replaceable source,
 * asked anew each time.
 */
#include "udptunnel.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QNetworkInterface>

namespace Communicator_New {

namespace {

QList<QList<QNetworkAddressEntry>> systemAddresses()
{
    QList<QList<QNetworkAddressEntry>> all;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        all.append(interface.addressEntries());
    return all;
}

} // namespace

UDPTunnel::UDPTunnel(QObject* parent) : QObject(parent), m_addresses(systemAddresses) {}

UDPTunnel::~UDPTunnel() = default;

bool UDPTunnel::bind(quint16 port) { return bind(QHostAddress(QHostAddress::Any), port); }

bool UDPTunnel::bind(const QHostAddress& address, quint16 port)
{
    if (m_socket.bind(address, port, QAbstractSocket::ReuseAddressHint))
        return true;
    qDebug() << "bind to port " << port << " fail [" << m_socket.errorString() << "<<]";
    return false;
}

bool UDPTunnel::sendTo(const QByteArray& data, QHostAddress address, quint16 port)
{
    // writeDatagram gives -1 on failure, which equals no size.
    return m_socket.writeDatagram(data, address, port) == data.size();
}

PTicket UDPTunnel::send(const QByteArray&, std::function<void(bool, PResultSet)>) { return PTicket(); }

PTicket UDPTunnel::send(Package&, std::function<void(bool, PResultSet)>) { return PTicket(); }

PTicket UDPTunnel::connectTo(const QString& host, quint16 port, std::function<void(bool)>, std::function<void(int)>)
{
    const QHostAddress address(host);
    // Reduced to IPv4 just as drain reduces the sender, since QHostAddress's == tells an IPv4
    // address from its IPv4-mapped IPv6 form. For a host name the peer is null, though the socket
    // still connects.
    m_peer = address.isNull() ? QHostAddress() : QHostAddress(address.toIPv4Address());
    m_socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return PTicket();
}

PTicket UDPTunnel::recieve(std::function<void(const QHostAddress&, quint16, PResultSet)> onReceive)
{
    auto ticket = std::make_shared<Ticket>();
    // A handle whose valid flag is cleared takes no more datagrams; they are still drained.
    connect(&m_socket, &QUdpSocket::readyRead, this, [this, onReceive, ticket] {
        // The flag is read once per readyRead, before the loop. The null becomes an empty
        // function, which drain tests before calling.
        drain(ticket->valid ? onReceive : nullptr);
    });
    return ticket;
}

void UDPTunnel::drain(const std::function<void(const QHostAddress&, quint16, PResultSet)>& onReceive)
{
    // Every datagram waiting is taken, delivered or not: readyRead comes again only for new ones.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QHostAddress sender(datagram.senderAddress().toIPv4Address());
        const quint16 senderPort = static_cast<quint16>(datagram.senderPort());
        // m_peer is read for each datagram, so a later connectTo also changes what handlers
        // registered earlier receive.
        if (onReceive && !m_peer.isNull() && m_peer == sender)
            onReceive(sender, senderPort, ResultSet::fromJson(datagram.data()));
    }
}

void UDPTunnel::broadcast(const QByteArray& data, quint16 port)
{
    for (const QList<QNetworkAddressEntry>& entries : m_addresses()) {
        for (const QNetworkAddressEntry& entry : entries) {
            // IPv6 entries have no broadcast address. An interface with two IPv4 entries is sent
            // two datagrams, one for each.
            if (!entry.broadcast().toString().isEmpty())
                m_socket.writeDatagram(data, entry.broadcast(), port);
        }
    }
}

bool UDPTunnel::isActived() { return true; }

// An empty source restores the default, so broadcast never calls an empty function.
void UDPTunnel::setAddressSource(AddressSource source) { m_addresses = source ? std::move(source) : systemAddresses; }

} // namespace Communicator_New
