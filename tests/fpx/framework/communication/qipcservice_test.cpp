// The daemon link against a real relay in a temporary root: frames out one per tick with their retries and
// envelope, what arrives sorted by its labels and handed to the third-protocol object, and tickers that sleep
// while there is nothing to do.

#include "ipcheaderinfo.h"
#include "msgthread.h"
#include "protocolinterface.h"
#include "qipcservice.h"
#include "qipcsocket.h"

#include "fpxtest.h"
#include "relaytest.h"
#include "zorv_fault.h"

#include <QSignalSpy>

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ZORV;
using zorv::fpxtest::LogCapture;
using zorv::fpxtest::waitFor;

// The two ends of the traffic here: the fixture's Party plays the daemon under kGridd, and the
// link under test appears on the relay as kFpx. Outgoing frames wait in the link's list until a
// test calls its send slot or starts the tickers with Initalize; incoming messages go through the
// link's socket, which turns them into signals or passes the payload to the pooled protocol
// object.
constexpr uint32_t kGridd = zorv::kTaskGridd;
constexpr uint32_t kFpx = zorv::kTaskFpx;

// Gives a recognisable frame: the 0x55 0xAA head, the serial in byte 3 to tell frames apart, and
// 0x11 everywhere else. The length must be at least 4 for these writes to stay inside the array.
QByteArray frameOf(uint8_t serial, int length = 20)
{
    QByteArray f(length, '\x11');
    f[0] = static_cast<char>(0x55);
    f[1] = static_cast<char>(0xAA);
    f[3] = static_cast<char>(serial);
    return f;
}

// The third-protocol object as the link sees it: the payloads it is handed, in order.
class RecordingProtocol : public ProtocolInterface {
public:
    RecordingProtocol() : ProtocolInterface(ENUM_PROTOCOINTERFER_3RD) {}
    void slot_ReceivePackHandle(QByteArray datagram) override { received.append(datagram); }
    QList<QByteArray> received;
};

// Holds one relay, one daemon connection and one link per test. The tickers are not started here,
// so a test that calls the send slot by hand decides exactly when a frame leaves.
class DaemonLink : public zorv::test::RelayTest {
protected:
    void SetUp() override
    {
        RelayTest::SetUp();
        zorv::fpxtest::resetRegistry();
        // The daemon needs the relay that RelayTest::SetUp brings up, and the protocol object goes
        // into the pool only after the registry reset, which would otherwise come after the entry
        // it is meant to precede.
        ASSERT_EQ(0, m_daemon.start(kGridd));
        ASSERT_TRUE(ObjectPoolInsert(ENUM_PROTOCOINTERFER_3RD, &m_protocol));
        m_link = std::make_unique<QiPCService>(ENUM_COMMUNICATION_QIPC);
        m_link->QipcInit();
        // The daemon's sends are refused until its connection has heard of the panel's task.
        ASSERT_TRUE(zorv::test::eventually([this] { return m_daemon.client().isConnected(kFpx) == 0; }));
    }
    void TearDown() override
    {
        // The link goes first, while the relay, the daemon and the pooled protocol object it works
        // with still exist.
        m_link.reset();
        // The link lets its receive ticker go with deleteLater; no event loop runs here, so it goes now, taking its
        // undelivered ticks with it under the lock the thread sanitizer follows (not at the program's end).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_daemon.stop();
        // A case may leave refusals armed; they must not carry over into the next test's sends.
        zorv_fault_clear_all();
        zorv::fpxtest::resetRegistry();
        RelayTest::TearDown();
    }
    static bool ObjectPoolInsert(ENUM_ObjectIndex index, ZorvObject* object)
    {
        return ZorvObject::CreateObjectToPool(index, object);
    }
    // What the daemon got, or an empty vector.
    std::vector<uint8_t> daemonReceives(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
    {
        // A timeout and an empty message look alike to the caller, which is enough here because a
        // message from the link carries at least its 28-byte envelope.
        std::vector<uint8_t> m;
        if (!m_daemon.receive(m, timeout))
            m.clear();
        return m;
    }
    void daemonSends(uint16_t large, uint16_t small, const std::vector<uint8_t>& payload)
    {
        // ipcMessage fills in the sizes for this payload; only the two labels are replaced before
        // the header is written back, so the lengths still match.
        std::vector<uint8_t> m = zorv::test::ipcMessage(kFpx, payload);
        ipcHeaderInfo h = zorv::decodeIpcHeader(m.data());
        h.largeLabel = large;
        h.smallLabel = small;
        zorv::encodeIpcHeader(h, m.data());
        ASSERT_EQ(0, m_daemon.send(zorv::kTaskRelayGridd, m));
    }

    zorv::test::Party m_daemon;
    RecordingProtocol m_protocol;
    std::unique_ptr<QiPCService> m_link;
};

TEST_F(DaemonLink, EachTickSendsTheOldestFrameInItsEnvelopeToTheDaemon)
{
    // The middle frame is longer, so the size fields must follow each frame: 28 + 20 = 48 bytes,
    // then 28 + 24 = 52, then 48 again.
    QByteArray frames[3] = {frameOf(1), frameOf(2, 24), frameOf(3)};
    for (QByteArray& f : frames)
        ASSERT_TRUE(m_link->SendMsg(&f));
    // A null frame is refused and leaves the list as it was, as the count of 3 below shows.
    EXPECT_FALSE(m_link->SendMsg(nullptr));
    EXPECT_EQ(3, m_link->SendListSizeForTest());
    m_link->slot_sendThreadFun(true); // the ticker's last call sends nothing
    EXPECT_EQ(3, m_link->SendListSizeForTest());
    for (int tick = 0; tick < 3; ++tick) {
        m_link->slot_sendThreadFun(false);
        EXPECT_EQ(2 - tick, m_link->SendListSizeForTest());
        const std::vector<uint8_t> m = daemonReceives();
        ASSERT_EQ(28u + static_cast<size_t>(frames[tick].size()), m.size()) << "tick " << tick;
        const ipcHeaderInfo h = zorv::decodeIpcHeader(m.data());
        EXPECT_EQ(kFpx, h.uiid); // as the relay delivers it: the sender
        EXPECT_EQ(1u, h.labelCount);
        EXPECT_EQ(m.size(), h.size);
        EXPECT_EQ(0u, h.result);
        EXPECT_EQ(0u, h.detail);
        EXPECT_EQ(1u, h.smallLabel);
        EXPECT_EQ(28u, h.largeLabel);
        EXPECT_EQ(static_cast<uint32_t>(frames[tick].size()), h.payloadLength);
        EXPECT_EQ(frames[tick], QByteArray(reinterpret_cast<const char*>(m.data()) + 28, frames[tick].size()));
    }
    // With the list empty a tick puts nothing on the relay; the short wait is there to notice a
    // frame sent twice.
    m_link->slot_sendThreadFun(false);
    EXPECT_TRUE(daemonReceives(std::chrono::milliseconds(100)).empty());
}

// The first refusal leaves no "send fail!" line, so a case with n refusals, n above 0, expects n -
// 1 lines: 5 refusals give 4 lines and the sixth try arrives, 6 give 5 lines and the frame is
// lost.
struct RetryCase {
    const char* name;
    int refusals;  // sends the fault switch refuses
    bool arrives;
    int failLines; // "send fail!"
};

class DaemonLinkRetries : public DaemonLink, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(DaemonLinkRetries, AFrameIsTriedSixTimesInOneTickAndThenGivenUp)
{
    const RetryCase& c = GetParam();
    LogCapture log;
    QByteArray frame = frameOf(7);
    ASSERT_TRUE(m_link->SendMsg(&frame));
    // Armed after the frame is queued and before the single tick, so the refusals fall on that
    // tick's tries.
    zorv_fault_arm(ZORV_FAULT_IPC_SEND, c.refusals);
    m_link->slot_sendThreadFun(false);
    // The frame leaves the list whether it was sent or given up, so a dead connection cannot hold
    // back the frames behind it.
    EXPECT_EQ(0, m_link->SendListSizeForTest());
    // An expected arrival may take up to 5 s and ends the wait early; an expected absence always
    // costs the full wait, hence only 200 ms.
    EXPECT_EQ(c.arrives, !daemonReceives(std::chrono::milliseconds(c.arrives ? 5000 : 200)).empty());
    EXPECT_EQ(c.failLines, log.count("send fail!"));
    EXPECT_EQ(c.arrives ? 0 : 1, log.count("send fail 5 times!"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DaemonLinkRetries,
                         ::testing::Values(RetryCase {"FirstTry", 0, true, 0}, RetryCase {"FirstRetry", 1, true, 0},
                                           RetryCase {"LastRetry", 5, true, 4},
                                           RetryCase {"NeverSent", 6, false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DaemonLink, FramesArriveAtTheThirdProtocolAndNoticesAtTheirSignals)
{
    // The spies are attached before Initalize starts the receiving, so no notice can slip past
    // them.
    QSignalSpy updates(m_link->socket(), &QipcSocket::signal_update);
    QSignalSpy backups(m_link->socket(), &QipcSocket::signal_back_up);
    QSignalSpy restores(m_link->socket(), &QipcSocket::signal_restore);
    ASSERT_TRUE(m_link->Initalize());
    const std::vector<uint8_t> frame = {0xAA, 0x55, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x13, 0, 0, 0x77, 0x77};
    // The two good frames are sent last: once both have arrived, the messages ahead of them have
    // been dealt with too, and a wrongly forwarded one would show up in the received list.
    daemonSends(28, 2, frame);       // not a frame: released unread
    daemonSends(29, 4, {});          // a backup request without its type
    daemonSends(7, 4, {0x10, 0x27}); // upgrade progress 10000
    daemonSends(29, 5, {2});
    daemonSends(29, 4, {3});
    daemonSends(7, 5, {});
    daemonSends(28, 0, frame);
    daemonSends(28, 1, frame);
    ASSERT_TRUE(waitFor([this] { return m_protocol.received.size() == 2; }));
    // The length is passed explicitly because the frame contains zero bytes, at which a C string
    // would end.
    const QByteArray expected(reinterpret_cast<const char*>(frame.data()), static_cast<int>(frame.size()));
    EXPECT_EQ((QList<QByteArray> {expected, expected}), m_protocol.received);
    ASSERT_EQ(2, updates.size());
    // The payload 0x10 0x27 is read low byte first: 0x2710 is 10000. The first argument tells
    // progress (0, label 4) from the notice with label 5 (1), whose empty payload gives 0.
    EXPECT_EQ((QList<QVariant> {0, 10000}), updates.at(0));
    EXPECT_EQ((QList<QVariant> {1, 0}), updates.at(1));
    // Two requests with label 4 were sent, but the one without a type byte raises no signal.
    ASSERT_EQ(1, backups.size());
    EXPECT_EQ(3, backups.at(0).at(0).toInt());
    ASSERT_EQ(1, restores.size());
    EXPECT_EQ(2, restores.at(0).at(0).toInt());
    EXPECT_TRUE(m_link->socket()->ReceiveSucessFlag());
}

TEST_F(DaemonLink, IdleTickersSleepUntilAFrameIsQueued)
{
    ASSERT_TRUE(m_link->Initalize());
    EXPECT_TRUE(waitFor([this] {
        return m_link->SendTickerForTest()->PausedForTest() && m_link->ReceiveTickerForTest()->PausedForTest();
    }));
    QByteArray frame = frameOf(5);
    ASSERT_TRUE(m_link->SendMsg(&frame));
    std::vector<uint8_t> m;
    // Each receive blocks for just 1 ms so that waitFor can turn the event loop between tries; one
    // long receive would hold up this thread's events.
    EXPECT_TRUE(waitFor([&] { return m_daemon.receive(m, std::chrono::milliseconds(1)); }));
    EXPECT_TRUE(waitFor([this] { return m_link->SendTickerForTest()->PausedForTest(); }));
    // A report wakes the receive ticker the same way.
    daemonSends(28, 0, std::vector<uint8_t>(20, 0x42));
    // The payload is 0x42 throughout and has no frame head, yet it is handed on: labels 28 and 0
    // decide, not the content.
    EXPECT_TRUE(waitFor([this] { return m_protocol.received.size() == 1; }));
}

TEST(IpcEnvelope, TheEnvelopeIsWrittenLittleEndianInFrontOfTheFrame)
{
    QByteArray payload = frameOf(1, 21);
    IpcHeaderInfo header(&payload, 21, 0x010A3900, 1, 0, 0, 1, 28);
    QByteArray out;
    ASSERT_TRUE(header.AssembleMessage(out));
    // In order: the task id, the label count, the total size 0x31 (28 + 21 = 49), two zero words,
    // the small label 1 and the large label 0x1C (28) as 16-bit values, and the payload length
    // 0x15 (21).
    const QByteArray envelope = QByteArray::fromHex("00390A01" "01000000" "31000000" "00000000" "00000000" "0100"
                                                    "1C00" "15000000");
    EXPECT_EQ(envelope + payload, out);
    // One byte below the 20-byte frames accepted elsewhere. The refusal must also leave out
    // untouched, since the unpacking below still reads the first message from it.
    QByteArray shortFrame = frameOf(1, 19);
    IpcHeaderInfo refused(&shortFrame, 19, 0x0A3900, 1, 0, 0, 1, 28);
    EXPECT_FALSE(refused.AssembleMessage(out));
    QByteArray unpacked;
    // 47 is the envelope plus 19 bytes, one short of a 20-byte frame, and also less than the 49
    // the header states.
    EXPECT_FALSE(IpcHeaderInfo::UnpackMessage(out.constData(), 47, unpacked));
    ASSERT_TRUE(IpcHeaderInfo::UnpackMessage(out.constData(), out.size(), unpacked));
    EXPECT_EQ(payload, unpacked);
}

} // namespace
