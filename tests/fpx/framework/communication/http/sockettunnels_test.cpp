// The UDP tunnel on the loopback address and the WebSocket tunnel against a server of the test's own: binding,
// sending and broadcasting, what each delivers and to whom, the channel's URL and its pings.

#include "fpxtest.h"
#include "httppackage.h"
#include "udptunnel.h"
#include "websockettunnel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QUdpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using zorv::fpxtest::LogCapture;
using zorv::fpxtest::waitFor;

// Lets the event loop handle what is already there: a loopback datagram is queued at its receiver when its write
// returns, so this delivers it without waiting for time to pass.
void handlePending()
{
    // Several rounds, because handling one event may post another. Without a time limit each call
    // returns as soon as nothing is pending.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Binding to port 0 lets the system choose. The probe's destructor closes the socket on return,
// which frees the port for the caller to bind.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// What one call of a receive handler was given. The number n comes from the payload and tells the
// datagrams apart.
struct Delivery {
    QHostAddress sender;
    quint16 port;
    int n;
};

// Both forms of bind must fail on a port in use, and each failure must write one log line with the
// port and the socket's reason.
TEST(UdpTunnelTest, ABoundPortIsRefusedWithTheSocketsReason)
{
    QUdpSocket holder;
    // Holding the port on every IPv4 address, unshared, makes it collide with a bind to the
    // loopback address as well as with one to any address.
    ASSERT_TRUE(holder.bind(QHostAddress(QHostAddress::AnyIPv4), 0, QAbstractSocket::DontShareAddress));
    Communicator_New::UDPTunnel tunnel;
    LogCapture log;
    EXPECT_FALSE(tunnel.bind(holder.localPort()));
    EXPECT_FALSE(tunnel.bind(QHostAddress(QHostAddress::LocalHost), holder.localPort()));
    ASSERT_EQ(2, log.count(QStringLiteral("bind to port ")));
    const QString line = log.lines().last();
    EXPECT_TRUE(line.contains(QString::number(holder.localPort()))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(" fail ["))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("<<]"))) << line.toStdString();

    Communicator_New::UDPTunnel free;
    // A UDP tunnel counts as active even before it is bound, unlike the WebSocket tunnel, which
    // has to be open.
    EXPECT_TRUE(free.isActived());
    EXPECT_TRUE(free.bind(freeUdpPort()));
}

// The peer set by connectTo acts as a filter on the sender. Datagrams from before it was set must
// be read off the socket all the same, or they would turn up later among the wanted ones.
TEST(UdpTunnelTest, OnlyThePeersDatagramsAreDeliveredAndEveryOneIsDrained)
{
    const quint16 port = freeUdpPort();
    Communicator_New::UDPTunnel tunnel;
    ASSERT_TRUE(tunnel.bind(QHostAddress(QHostAddress::LocalHost), port));
    std::vector<Delivery> got;
    // The handler is registered before there is a peer, so the empty list checked below comes from
    // the filter and not from a missing handler.
    const Communicator_New::PTicket handle =
        tunnel.recieve([&](const QHostAddress& sender, quint16 senderPort, PResultSet result) {
            got.push_back({sender, senderPort, result->findPath("n")->getInt()});
        });
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->valid);

    QUdpSocket peer;
    // An explicit bind fixes the sender's port, which connectTo needs below. Each datagram is 7
    // bytes long, as {"n":1} is, and writeDatagram returns that count.
    ASSERT_TRUE(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // No peer yet: read and dropped.
    for (int n = 1; n <= 3; ++n)
        ASSERT_EQ(7, peer.writeDatagram(QByteArray("{\"n\":") + QByteArray::number(n) + "}", QHostAddress::LocalHost,
                                        port));
    handlePending();
    EXPECT_TRUE(got.empty());

    bool called = false;
    // UDP has no connection to report: the call sets the peer, returns no handle, and neither
    // callback may run, which is checked after the deliveries.
    EXPECT_FALSE(tunnel.connectTo(QStringLiteral("127.0.0.1"), peer.localPort(), [&](bool) { called = true; },
                                  [&](int) { called = true; }));
    // Several at once: all of them, in order, and none of those dropped before.
    for (int n = 4; n <= 6; ++n)
        peer.writeDatagram(QByteArray("{\"n\":") + QByteArray::number(n) + "}", QHostAddress::LocalHost, port);
    ASSERT_TRUE(waitFor([&] { return got.size() >= 3; }));
    // The wait ends at the third delivery; this further round lets a surplus one arrive before the
    // exact count is checked.
    handlePending();
    ASSERT_EQ(3u, got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(QHostAddress(QStringLiteral("127.0.0.1")), got[i].sender);
        EXPECT_EQ(peer.localPort(), got[i].port);
        // The first three datagrams were dropped, so index 0 holds n = 4 and index 2 holds n = 6.
        EXPECT_EQ(static_cast<int>(i) + 4, got[i].n);
    }
    EXPECT_FALSE(called);

    // A handle let go of takes no more.
    handle->valid = false;
    // Sent by the accepted peer, so only the cleared flag can keep it from the handler.
    peer.writeDatagram(QByteArray("{\"n\":7}"), QHostAddress::LocalHost, port);
    handlePending();
    EXPECT_EQ(3u, got.size());
}

// Broadcast writes one datagram for each interface address that has a broadcast address, and
// sendTo writes exactly one, even for empty data.
TEST(UdpTunnelTest, SendToAndBroadcastWriteWholeDatagrams)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    Communicator_New::UDPTunnel tunnel;
    // Two addresses with a broadcast address on one interface, one without on another.
    tunnel.setAddressSource([] {
        // The outer list stands for interfaces, the inner ones for their addresses. The broadcast
        // addresses are set to the loopback address so that the receiver gets the datagrams
        // without a real network.
        QNetworkAddressEntry a, b, none;
        a.setIp(QHostAddress(QStringLiteral("127.0.0.1")));
        a.setBroadcast(QHostAddress(QStringLiteral("127.0.0.1")));
        b.setIp(QHostAddress(QStringLiteral("127.0.0.2")));
        b.setBroadcast(QHostAddress(QStringLiteral("127.0.0.1")));
        none.setIp(QHostAddress(QStringLiteral("127.0.0.3")));
        return QList<QList<QNetworkAddressEntry>> {{a, b}, {none}};
    });
    tunnel.broadcast(QByteArray("{\"b\":1}"), receiver.localPort());
    // An empty datagram is valid in UDP and must arrive as one, not be skipped.
    EXPECT_TRUE(tunnel.sendTo(QByteArray(), QHostAddress::LocalHost, receiver.localPort()));
    // Sent last as an end mark: once it has arrived, so have the datagrams before it, and no fixed
    // delay is needed.
    EXPECT_TRUE(tunnel.sendTo(QByteArray("end"), QHostAddress::LocalHost, receiver.localPort()));
    std::vector<QByteArray> datagrams;
    ASSERT_TRUE(waitFor([&] {
        while (receiver.hasPendingDatagrams())
            datagrams.push_back(receiver.receiveDatagram().data());
        return !datagrams.empty() && datagrams.back() == "end";
    }));
    // Two copies of the broadcast, for a and b. A third would mean that the address without a
    // broadcast address had been used.
    EXPECT_EQ((std::vector<QByteArray> {"{\"b\":1}", "{\"b\":1}", QByteArray(), "end"}), datagrams);

    Communicator_New::Zorv4th_New::HttpPackage package;
    bool called = false;
    // Sending without a destination is refused in both forms: the result is false, the callback is
    // not run and nothing reaches the receiver.
    EXPECT_FALSE(tunnel.send(package, [&](bool, PResultSet) { called = true; }));
    EXPECT_FALSE(tunnel.send(QByteArray("x"), [&](bool, PResultSet) { called = true; }));
    handlePending();
    EXPECT_FALSE(called);
    EXPECT_FALSE(receiver.hasPendingDatagrams());
}

// A WebSocket server on the loopback address that counts what reaches it.
class WebsocketTunnelTest : public ::testing::Test {
protected:
    // Port 0 gives each test a free port of its own, read back through serverPort().
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            // The loop takes every waiting connection, so none is left behind if several are
            // queued at one signal. URL and socket are stored together, so equal indexes belong to
            // one connection.
            while (QWebSocket* socket = m_server.nextPendingConnection()) {
                m_urls.push_back(socket->requestUrl());
                m_clients.push_back(socket);
            }
        });
    }

    void TearDown() override
    {
        // The server hands its connections over: they are the test's to delete.
        for (QWebSocket* socket : m_clients)
            delete socket;
    }

    QWebSocketServer m_server {QStringLiteral("test"), QWebSocketServer::NonSecureMode};
    std::vector<QUrl> m_urls;
    // Owned by the fixture and deleted in TearDown, while m_server still exists. Index 0 is the
    // first connection accepted.
    std::vector<QWebSocket*> m_clients;
};

// Follows one tunnel through its whole life: inactive, opening, open with pings, closed by the
// server, opened again. The steps build on each other, so their order matters.
TEST_F(WebsocketTunnelTest, OpensTheChannelUnderAFreshIdAndPingsOnlyOnceOpen)
{
    Communicator_New::WebsocketTunnel tunnel;
    EXPECT_FALSE(tunnel.isActived());
    // The tunnel is only the client side of a channel, so both forms of bind are refused.
    EXPECT_FALSE(tunnel.bind(8001));
    EXPECT_FALSE(tunnel.bind(QHostAddress(QHostAddress::LocalHost), 8001));
    int connected = 0;
    std::vector<int> errors;
    QElapsedTimer sinceOpen;
    std::vector<qint64> pongs; // when the pings of the tunnel were answered, from the opening on
    // The server's WebSocket answers pings by itself, so counting pongs on the tunnel's own socket
    // shows when it pinged.
    QObject::connect(&tunnel.socket(), &QWebSocket::pong, [&](quint64, const QByteArray& payload) {
        EXPECT_TRUE(payload.isEmpty());
        pongs.push_back(sinceOpen.elapsed());
    });
    const auto handle = tunnel.connectTo(
        QStringLiteral("127.0.0.1"), m_server.serverPort(),
        [&](bool valid) {
            EXPECT_TRUE(valid);
            ++connected;
            // The clock starts in the callback that reports the opening, so the pong times below
            // are counted from there.
            sinceOpen.start();
        },
        [&](int error) { errors.push_back(error); });
    // The handle is valid at once, before the connection has been made.
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->valid);
    EXPECT_FALSE(tunnel.isActived()); // still opening
    // The client's callback and the server's record come through separate events in no fixed
    // order, so both are awaited before m_urls[0] is read.
    ASSERT_TRUE(waitFor([&] { return connected == 1 && !m_urls.empty(); }));
    EXPECT_TRUE(tunnel.isActived());
    const QString opened = tunnel.socket().requestUrl().toString();
    // The port replaces %1 and the dots of the address are escaped. The id must be exactly 32
    // lowercase hexadecimal digits, captured for the comparisons below.
    const QRegularExpression channel(QStringLiteral("^ws://127\\.0\\.0\\.1:%1/api/v1/websocketchannel\\?id=([0-9a-f]{32})$")
                                         .arg(m_server.serverPort()));
    const QRegularExpressionMatch match = channel.match(opened);
    ASSERT_TRUE(match.hasMatch()) << opened.toStdString();
    const QString id = match.captured(1);
    EXPECT_EQ(id, QUrlQuery(m_urls[0]).queryItemValue(QStringLiteral("id")));

    // Two pings, a second apart, the first a second after the opening: the second pong after 2 s; the fault, pings
    // that never start or come far apart, gives none within 5 s.
    ASSERT_TRUE(waitFor([&] { return pongs.size() >= 2; }, 5000));
    // The bounds allow a timer to fire up to 100 ms early and a loaded machine to be late. The
    // least gap between the pongs rules out two pings sent together.
    EXPECT_GE(pongs[0], 900);
    EXPECT_LT(pongs[0], 3000);
    EXPECT_GE(pongs[1] - pongs[0], 900);
    EXPECT_TRUE(errors.empty());

    // The server closes: the end is reported as 0.
    m_clients[0]->close();
    // The count must be exactly one: closing may not be reported twice.
    ASSERT_TRUE(waitFor([&] { return std::count(errors.begin(), errors.end(), 0) == 1; }));
    EXPECT_FALSE(tunnel.isActived());

    // Opened again: another id.
    tunnel.connectTo(QStringLiteral("127.0.0.1"), m_server.serverPort(), [&](bool) { ++connected; },
                     [&](int error) { errors.push_back(error); });
    // The server's record is awaited, not the tunnel's callback, since the new URL is what gets
    // compared.
    ASSERT_TRUE(waitFor([&] { return m_urls.size() == 2; }));
    EXPECT_NE(id, QUrlQuery(m_urls[1]).queryItemValue(QStringLiteral("id")));
}

// Each handler gets its own delivery of every text message. The port passed along is the server's,
// the one the tunnel connected to.
TEST_F(WebsocketTunnelTest, EveryTextMessageReachesEachHandlerOnce)
{
    Communicator_New::WebsocketTunnel tunnel;
    std::vector<std::pair<QHostAddress, int>> first, second;
    const auto handle = tunnel.recieve([&](const QHostAddress& host, quint16 port, PResultSet result) {
        first.push_back({host, result->findPath("n")->getInt()});
        EXPECT_EQ(m_server.serverPort(), port);
    });
    EXPECT_TRUE(handle && handle->valid);
    // The returned handle is dropped at once, yet the handler must still receive: the registration
    // does not depend on the caller keeping the handle.
    tunnel.recieve([&](const QHostAddress& host, quint16, PResultSet result) {
        second.push_back({host, result->findPath("n")->getInt()});
    });
    bool open = false;
    tunnel.connectTo(QStringLiteral("127.0.0.1"), m_server.serverPort(), [&](bool) { open = true; }, [](int) {});
    ASSERT_TRUE(waitFor([&] { return open && !m_clients.empty(); }));
    m_clients[0]->sendTextMessage(QStringLiteral("{\"n\":1}"));
    m_clients[0]->sendTextMessage(QStringLiteral("{\"n\":2}"));
    // Sent between two text messages: when 4 has arrived without 3, the binary message was skipped
    // and not merely late.
    m_clients[0]->sendBinaryMessage(QByteArray("{\"n\":3}")); // not a text message
    m_clients[0]->sendTextMessage(QStringLiteral("{\"n\":4}"));
    ASSERT_TRUE(waitFor([&] { return first.size() >= 3 && second.size() >= 3; }));
    // Gives a duplicate delivery the chance to show before the exact counts are checked.
    handlePending();
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ(1, first[0].second);
    EXPECT_EQ(2, first[1].second);
    EXPECT_EQ(4, first[2].second);
    EXPECT_EQ(QHostAddress(QStringLiteral("127.0.0.1")), first[0].first);
    EXPECT_EQ(3u, second.size());
}

// With nobody listening, the error callback runs, the opening callback does not, and the tunnel
// stays inactive.
TEST_F(WebsocketTunnelTest, ARefusedChannelReportsZeroAndNeverOpens)
{
    // Read before close(), after which the server no longer reports a port. Closing it leaves a
    // port that refuses connections.
    quint16 port = m_server.serverPort();
    m_server.close();
    Communicator_New::WebsocketTunnel tunnel;
    bool connected = false;
    std::vector<int> errors;
    tunnel.connectTo(QStringLiteral("127.0.0.1"), port, [&](bool) { connected = true; },
                     [&](int error) { errors.push_back(error); });
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    EXPECT_EQ(static_cast<int>(QAbstractSocket::ConnectionRefusedError), errors[0]);
    // Qt's value for a refused connection is 0, the same number that reports a channel's end, so a
    // handler cannot tell the two apart by it.
    EXPECT_EQ(0, errors[0]);
    EXPECT_FALSE(connected);
    EXPECT_FALSE(tunnel.isActived());

    Communicator_New::Zorv4th_New::HttpPackage package;
    bool called = false;
    // A request package cannot be sent over this tunnel: the call returns false and drops the
    // callback without running it.
    EXPECT_FALSE(tunnel.send(package, [&](bool, PResultSet) { called = true; }));
    EXPECT_FALSE(called);
}

// The host goes into the URL as text. Handlers are given a QHostAddress, which a name does not
// convert to, so they see a null address.
TEST(WebsocketTunnelHostTest, AHostNameIsUsedAsWrittenAndReportedAsNoAddress)
{
    QWebSocketServer server(QStringLiteral("test"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QWebSocket* client = nullptr;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] { client = server.nextPendingConnection(); });
    Communicator_New::WebsocketTunnel tunnel;
    std::vector<QHostAddress> hosts;
    tunnel.recieve([&](const QHostAddress& host, quint16, PResultSet) { hosts.push_back(host); });
    bool open = false;
    tunnel.connectTo(QStringLiteral("localhost"), server.serverPort(), [&](bool) { open = true; }, [](int) {});
    // The message below needs the server's end of the connection, which may come later than the
    // client's callback, so both are awaited.
    ASSERT_TRUE(waitFor([&] { return open && client != nullptr; }));
    EXPECT_EQ(QStringLiteral("localhost"), tunnel.socket().requestUrl().host());
    client->sendTextMessage(QStringLiteral("{}"));
    EXPECT_TRUE(waitFor([&] { return !hosts.empty(); }));
    // The emptiness test comes first because the expectation above does not stop the test: after a
    // timeout hosts[0] would not exist.
    EXPECT_TRUE(!hosts.empty() && hosts[0].isNull());
    // There is no fixture here to do it: the socket is deleted while the server it came from still
    // exists.
    delete client;
}

} // namespace
