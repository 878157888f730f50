// The IPC library and the relay together: parties in this process (each on its own connection) and in child
// processes, against a real zorv-relay in a temporary root.

#include "qipc.h"
#include "relay.h"
#include "relaytest.h"
#include "waitfor.h"
#include "zorv_fault.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <pthread.h>
#include <regex>
#include <sys/wait.h>
#include <thread>

namespace zorv::test {
namespace {

constexpr uint32_t kGridd = zorv::kTaskGridd; // slot 0
constexpr uint32_t kFpx = zorv::kTaskFpx;
constexpr uint32_t kPlinthd = zorv::kTaskPlinthd;

std::string hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

int exitCode(int status) { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// What qipc_party sends: its envelope with `uiid` as the relay delivers it, and the sequence number.
void expectPartyMessage(const std::vector<uint8_t>& m, uint32_t sender, uint32_t seq)
{
    ASSERT_EQ(zorv::kIpcHeaderSize + 8, m.size());
    const ipcHeaderInfo h = zorv::decodeIpcHeader(m.data());
    EXPECT_EQ(sender, h.uiid);
    EXPECT_EQ(1u, h.labelCount);
    EXPECT_EQ(36u, h.size);
    EXPECT_EQ(1u, h.smallLabel);
    EXPECT_EQ(28u, h.largeLabel);
    EXPECT_EQ(8u, h.payloadLength);
    EXPECT_EQ(seq, le32(m.data() + 28));
    EXPECT_EQ("zorv", std::string(m.begin() + 32, m.end()));
}

double threadCpuSeconds(clockid_t clock)
{
    timespec ts {};
    ::clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class Ipc : public RelayTest {
protected:
    void TearDown() override
    {
        zorv_qipc_shutdown();
        zorv_fault_clear_all();
        RelayTest::TearDown();
    }
};

// ---- routing between processes ----

struct RouteCase {
    const char* name;
    uint32_t destination;    // what the sender passes to qipc_send
    bool receiverInEnvelope; // the envelope's uiid names the receiver (else an unrelated id)
};

class IpcRoute : public Ipc, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(IpcRoute, AnotherProcessReachesThisOneWithTheSenderInTheEnvelope)
{
    const RouteCase& c = GetParam();
    Party receiver;
    ASSERT_EQ(0, receiver.start(kFpx));
    const uint32_t destination = c.destination == 0 ? kFpx : c.destination;
    const uint32_t uiid = c.receiverInEnvelope ? kFpx : 0x0B0B0B0Bu;
    ChildProcess sender;
    ASSERT_TRUE(sender.start(ZORV_QIPC_PARTY_PATH, {hex(kGridd), "send", hex(destination), hex(uiid), "3"}));
    EXPECT_EQ(0, exitCode(sender.wait(20000ms)));
    for (uint32_t seq = 0; seq < 3; ++seq) {
        std::vector<uint8_t> m;
        ASSERT_TRUE(receiver.receive(m)) << "message " << seq;
        expectPartyMessage(m, kGridd, seq);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, IpcRoute,
                         ::testing::Values(RouteCase {"GriddRelayTask", zorv::kTaskRelayGridd, true},
                                           RouteCase {"FpxRelayTaskOfAnotherSlot", 0x03070300u, true},
                                           RouteCase {"StraightToTheTask", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel names itself in the envelope of what it sends down through its relay task; that reaches the daemon of
// its slot, while the daemon's relay task still delivers to the task named.
TEST_F(Ipc, ThePanelsFramesThroughItsRelayTaskReachTheDaemonOfItsSlot)
{
    Party daemon;
    ASSERT_EQ(0, daemon.start(kGridd));
    ChildProcess panel;
    ASSERT_TRUE(panel.start(ZORV_QIPC_PARTY_PATH, {hex(kFpx), "send", hex(zorv::kTaskRelayFpx), hex(kFpx), "2"}));
    EXPECT_EQ(0, exitCode(panel.wait(20000ms)));
    for (uint32_t seq = 0; seq < 2; ++seq) {
        std::vector<uint8_t> m;
        ASSERT_TRUE(daemon.receive(m)) << "message " << seq;
        expectPartyMessage(m, kFpx, seq);
    }
}

// gridd's wait callback (qipc_enq(&message)) here, fpx's (qipc_enq(&data, arg, data, len)) in the echo party.
int griddStyleCallback(__qsess_st*, void*, void* message, unsigned int) { return qipc_enq(&message); }

TEST_F(Ipc, TheProgramsCallFormsCarryAMessageThereAndBack)
{
    ASSERT_EQ(0, qipc_init(kGridd, 0));
    ProcessWaitThread waiter(griddStyleCallback);
    ChildProcess echo;
    ASSERT_TRUE(echo.start(ZORV_QIPC_PARTY_PATH, {hex(kFpx), "echo"}));
    ASSERT_TRUE(eventually([] { return qipc_connect_chk_task_by_taskid(kFpx) == 0; }));

    const std::vector<uint8_t> sent = ipcMessage(kFpx, {0x55, 0xAA, 0x00, 0x07, 0x01});
    ASSERT_EQ(0, qipc_send(qcard_bit_self() << 24 | zorv::kTaskRelayGridd, sent.data(),
                           static_cast<unsigned int>(sent.size())));
    void* handle = nullptr;
    ASSERT_TRUE(zorv::test::waitFor([&] { return qipc_deq(&handle) >= 0; }, 10s, 100us));
    ASSERT_NE(nullptr, handle);
    auto* bytes = static_cast<uint8_t*>(qipc_que_attach(handle));
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(kFpx, le32(bytes)) << "the echo comes from the party";
    EXPECT_TRUE(std::equal(sent.begin() + 4, sent.end(), bytes + 4));
    EXPECT_EQ(0, qipc_que_detach(handle, bytes));
    EXPECT_EQ(nullptr, qipc_que_attach(handle)) << "a handle given back is no longer valid";
    EXPECT_EQ(-1, qipc_que_detach(handle, bytes));
}

// ---- sends that must fail ----

struct RefusedSend {
    const char* name;
    uint32_t destination;
    uint32_t uiid;
    size_t length; // of the whole message; 0: envelope and a 30-byte payload
    int result;    // what qipc_send answers
};

class IpcRefusedSend : public Ipc, public ::testing::WithParamInterface<RefusedSend> {};

TEST_P(IpcRefusedSend, FailsAndDeliversNothing)
{
    const RefusedSend& c = GetParam();
    Party a, b;
    ASSERT_EQ(0, a.start(kGridd));
    ASSERT_EQ(0, b.start(kFpx));
    ASSERT_EQ(0, a.client().isConnected(kFpx));
    std::vector<uint8_t> m = ipcMessage(c.uiid, seqPayload(7));
    if (c.length != 0)
        m.resize(c.length);
    EXPECT_EQ(c.result, a.send(c.destination, m));

    ASSERT_EQ(ZORV_QIPC_SEND_OK, a.send(kFpx, ipcMessage(kFpx, seqPayload(8))));
    std::vector<uint8_t> got;
    ASSERT_TRUE(b.receive(got));
    EXPECT_EQ(8u, le32(got.data() + 28)) << "the refused message must not have reached anyone";
}

INSTANTIATE_TEST_SUITE_P(
    Sends, IpcRefusedSend,
    ::testing::Values(
        RefusedSend {"RelayTaskNamingNobody", zorv::kTaskRelayGridd, kPlinthd, 0, ZORV_QIPC_SEND_NO_RECEIVER},
        RefusedSend {"StraightToNobody", kPlinthd, kFpx, 0, ZORV_QIPC_SEND_NO_RECEIVER},
        RefusedSend {"RelayTaskNamingARelayTask", zorv::kTaskRelayFpx, zorv::kTaskRelayGridd, 0,
                     ZORV_QIPC_SEND_NO_RECEIVER},
        RefusedSend {"OtherSlotOfAKnownTask", 0x01070400u, 0x01000000u | kFpx, 0, ZORV_QIPC_SEND_NO_RECEIVER},
        RefusedSend {"ShorterThanTheEnvelope", kFpx, kFpx, 27, ZORV_QIPC_SEND_BAD_MESSAGE},
        RefusedSend {"LongerThanTheBuffers", kFpx, kFpx, 28 + 65536 + 1, ZORV_QIPC_SEND_BAD_MESSAGE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ipc, TheLargestMessageArrivesWhole)
{
    Party a, b;
    ASSERT_EQ(0, a.start(kGridd));
    ASSERT_EQ(0, b.start(kFpx));
    ASSERT_EQ(0, a.client().isConnected(kFpx));
    std::vector<uint8_t> payload(65536);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::vector<uint8_t> m = ipcMessage(kFpx, payload);
    ASSERT_EQ(0, a.send(zorv::kTaskRelayGridd, m));
    std::vector<uint8_t> got;
    ASSERT_TRUE(b.receive(got));
    ASSERT_EQ(m.size(), got.size());
    EXPECT_EQ(kGridd, le32(got.data()));
    EXPECT_TRUE(std::equal(m.begin() + 4, m.end(), got.begin() + 4));
}

TEST_F(Ipc, TheFaultSwitchRefusesTheNextSendsOnly)
{
    Party a, b;
    ASSERT_EQ(0, a.start(kGridd));
    ASSERT_EQ(0, b.start(kFpx));
    ASSERT_EQ(0, a.client().isConnected(kFpx));
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_IPC_SEND, 2));
    EXPECT_EQ(ZORV_QIPC_SEND_FAULT, a.send(kFpx, ipcMessage(kFpx, seqPayload(1))));
    EXPECT_EQ(ZORV_QIPC_SEND_FAULT, a.send(kFpx, ipcMessage(kFpx, seqPayload(2))));
    EXPECT_EQ(ZORV_QIPC_SEND_OK, a.send(kFpx, ipcMessage(kFpx, seqPayload(3))));
    std::vector<uint8_t> got;
    ASSERT_TRUE(b.receive(got));
    EXPECT_EQ(3u, le32(got.data() + 28));
}

TEST_F(Ipc, NothingIsSentBeforeTheTaskIsRegistered)
{
    const std::vector<uint8_t> m = ipcMessage(kFpx, seqPayload(1));
    EXPECT_EQ(ZORV_QIPC_SEND_NO_LINK, qipc_send(kFpx, m.data(), static_cast<unsigned int>(m.size())));
    EXPECT_EQ(-1, qipc_connect_chk_task_by_taskid(kFpx));
}

// ---- registration and the is-connected query ----

TEST_F(Ipc, IsConnectedFollowsAClientsConnectAndDisconnect)
{
    ASSERT_EQ(0, qipc_init(kGridd, 0));
    EXPECT_EQ(0, qipc_connect_chk_task_by_taskid(kGridd));
    EXPECT_EQ(-1, qipc_connect_chk_task_by_taskid(kFpx));

    ChildProcess panel;
    ASSERT_TRUE(panel.start(ZORV_QIPC_PARTY_PATH, {hex(kFpx), "hold"}));
    EXPECT_TRUE(eventually([] { return qipc_connect_chk_task_by_taskid(kFpx) == 0; }));
    EXPECT_EQ(0, exitCode(panel.stop()));
    EXPECT_TRUE(eventually([] { return qipc_connect_chk_task_by_taskid(kFpx) == -1; }));

    ASSERT_TRUE(panel.start(ZORV_QIPC_PARTY_PATH, {hex(kFpx), "hold"}));
    EXPECT_TRUE(eventually([] { return qipc_connect_chk_task_by_taskid(kFpx) == 0; }))
        << "the id is free again once its holder has gone";
    ASSERT_TRUE(panel.signal(SIGKILL));
    EXPECT_TRUE(eventually([] { return qipc_connect_chk_task_by_taskid(kFpx) == -1; }));
}

TEST_F(Ipc, ASecondRegistrationOfALiveIdIsRefused)
{
    Party first, second;
    ASSERT_EQ(0, first.start(kFpx));
    EXPECT_EQ(-2, second.start(kFpx));
    EXPECT_EQ(-2, second.start(zorv::kTaskRelayGridd)) << "the relay's own tasks cannot be taken";
    EXPECT_NE(std::string::npos, relayLog().find("task 0x000A3900 refused: already registered"));

    // The refusal did not disturb the holder.
    Party other;
    ASSERT_EQ(0, other.start(kGridd));
    ASSERT_EQ(0, other.client().isConnected(kFpx));
    ASSERT_EQ(0, other.send(zorv::kTaskRelayGridd, ipcMessage(kFpx, seqPayload(5))));
    std::vector<uint8_t> got;
    ASSERT_TRUE(first.receive(got));
    EXPECT_EQ(5u, le32(got.data() + 28));

    first.stop();
    EXPECT_TRUE(eventually([&] { return second.start(kFpx) == 0; })) << "free once the holder has gone";
}

TEST_F(Ipc, OneProcessRegistersOneTask)
{
    ASSERT_EQ(0, qipc_init(kGridd, 0));
    EXPECT_EQ(0, qipc_init(kGridd, 0)) << "the same id again is no error";
    EXPECT_EQ(-3, qipc_init(kFpx, 0));
    zorv_qipc_shutdown();
    EXPECT_EQ(0, qipc_init(kFpx, 0)) << "a new start after a shutdown";
}

TEST_F(Ipc, InitWithoutARelayFailsAndTheWaitLoopRegistersOnceItIsThere)
{
    m_relay.stop();
    ASSERT_EQ(-1, qipc_init(kGridd, 0));
    ProcessWaitThread waiter(griddStyleCallback);
    startRelay();
    Party panel;
    ASSERT_EQ(0, panel.start(kFpx));
    EXPECT_TRUE(eventually([&] { return panel.client().isConnected(kGridd) == 0; }));
}

TEST_F(Ipc, PartiesComeBackAfterTheRelayRestarts)
{
    Party a, b;
    ASSERT_EQ(0, a.start(kGridd));
    ASSERT_EQ(0, b.start(kFpx));
    ASSERT_EQ(0, exitCode(m_relay.stop()));
    EXPECT_FALSE(fileExists(socketPath())) << "the relay removes its socket when it stops";
    EXPECT_NE(0, a.send(kFpx, ipcMessage(kFpx, seqPayload(1))));
    startRelay();
    ASSERT_TRUE(eventually([&] { return a.client().isConnected(kFpx) == 0 && b.client().isConnected(kGridd) == 0; }));
    ASSERT_TRUE(eventually([&] { return a.send(kFpx, ipcMessage(kFpx, seqPayload(2))) == 0; }));
    std::vector<uint8_t> got;
    ASSERT_TRUE(b.receive(got));
    EXPECT_EQ(2u, le32(got.data() + 28));
}

// ---- load and failure of others ----

TEST_F(Ipc, TwoHundredClientsPassAThousandMessagesEachWithoutLoss)
{
    constexpr int kClients = 200;
    constexpr uint32_t kMessages = 1000;
    std::vector<std::unique_ptr<Party>> parties;
    for (int i = 0; i < kClients; ++i) {
        parties.push_back(std::make_unique<Party>());
        ASSERT_EQ(0, parties.back()->start(0x200000u + static_cast<uint32_t>(i)));
    }
    // The answer comes after the notice of the receiver's registration: afterwards the sender knows it.
    for (int i = 0; i < kClients; ++i)
        ASSERT_EQ(0, parties[i]->client().isConnected(parties[(i + 1) % kClients]->task()));

    std::atomic<int> sendFailures {0}, missing {0}, misrouted {0}, outOfOrder {0};
    std::vector<std::thread> workers;
    for (int i = 0; i < kClients; ++i) {
        workers.emplace_back([&, i] {
            Party& self = *parties[i];
            const uint32_t next = parties[(i + 1) % kClients]->task();
            const uint32_t previous = parties[(i + kClients - 1) % kClients]->task();
            for (uint32_t s = 0; s < kMessages; ++s)
                if (self.send(zorv::kTaskRelayGridd, ipcMessage(next, seqPayload(s))) != 0)
                    ++sendFailures;
            for (uint32_t s = 0; s < kMessages; ++s) {
                std::vector<uint8_t> m;
                if (!self.receive(m, 15000ms)) {
                    missing += static_cast<int>(kMessages - s);
                    return;
                }
                if (le32(m.data()) != previous)
                    ++misrouted;
                if (le32(m.data() + 28) != s)
                    ++outOfOrder;
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(0, sendFailures.load());
    EXPECT_EQ(0, missing.load());
    EXPECT_EQ(0, misrouted.load());
    EXPECT_EQ(0, outOfOrder.load());
    for (auto& p : parties)
        EXPECT_EQ(0u, p->client().droppedQueueFull());
    EXPECT_EQ(std::string::npos, relayLog().find("queue full"));
}

TEST_F(Ipc, AClientKilledMidStreamLeavesTheRelayServingTheRest)
{
    Party panel;
    ASSERT_EQ(0, panel.start(kFpx));
    ChildProcess flood;
    ASSERT_TRUE(flood.start(ZORV_QIPC_PARTY_PATH, {hex(kGridd), "send", hex(zorv::kTaskRelayGridd), hex(kFpx), "0"}));
    std::vector<uint8_t> m;
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(panel.receive(m, 20000ms)) << "message " << i;
    ASSERT_TRUE(flood.signal(SIGKILL));
    flood.wait(10000ms);
    EXPECT_TRUE(eventually([&] { return panel.client().isConnected(kGridd) == -1; }));

    // What it sent before it died arrives in order; nothing is duplicated. Its leftovers come as fast as the panel
    // reads, microseconds apart: a second without one is their end, which a loaded machine's pauses of the relay
    // (tens of milliseconds) do not reach.
    uint32_t last = le32(m.data() + 28);
    while (panel.receive(m, 1000ms)) {
        EXPECT_EQ(kGridd, le32(m.data()));
        EXPECT_GT(le32(m.data() + 28), last);
        last = le32(m.data() + 28);
    }

    ChildProcess again;
    ASSERT_TRUE(again.start(ZORV_QIPC_PARTY_PATH, {hex(kGridd), "send", hex(zorv::kTaskRelayGridd), hex(kFpx), "4"}));
    EXPECT_EQ(0, exitCode(again.wait(20000ms)));
    for (uint32_t seq = 0; seq < 4; ++seq) {
        ASSERT_TRUE(panel.receive(m));
        expectPartyMessage(m, kGridd, seq);
    }
    EXPECT_TRUE(m_relay.running());
}

TEST_F(Ipc, ASlowReaderNeitherBlocksTheSenderNorLosesCountOfWhatItMissed)
{
    constexpr uint32_t kFlood = 5000;
    RawSocket slow(socketPath());
    ASSERT_TRUE(slow.ok());
    ASSERT_TRUE(slow.send({0x01, 0x00, 0x00, 0x00, 0x00, 0x42, 0x0A, 0x00})); // register 0x0A4200, then read nothing
    Party sender, fast;
    ASSERT_EQ(0, sender.start(kGridd));
    ASSERT_EQ(0, fast.start(kFpx));
    ASSERT_TRUE(eventually([&] { return sender.client().isConnected(kPlinthd) == 0; }));
    ASSERT_EQ(0, sender.client().isConnected(kFpx));

    const auto begin = std::chrono::steady_clock::now();
    int failures = 0;
    for (uint32_t s = 0; s < kFlood; ++s)
        failures += sender.send(zorv::kTaskRelayGridd, ipcMessage(kPlinthd, seqPayload(s))) != 0;
    EXPECT_EQ(0, failures);
    // Sound: about half a second (0.6 s at a load of 30); the fault, a sender held back for the reader that
    // never reads, waits out the 1 s send time-out for each message.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 10s);

    // The relay still serves others meanwhile.
    ASSERT_EQ(0, sender.send(zorv::kTaskRelayGridd, ipcMessage(kFpx, seqPayload(1))));
    std::vector<uint8_t> got;
    ASSERT_TRUE(fast.receive(got));
    // Its answer follows every send before it: the relay has placed or dropped each of them by now.
    ASSERT_EQ(0, sender.client().isConnected(kPlinthd));
    EXPECT_NE(std::string::npos, relayLog().find("task 0x000A4200: queue full"));

    uint32_t received = 0;
    uint32_t last = 0;
    bool drained = false;
    std::regex dropped("task 0x000A4200: queue drained; ([0-9]+) deliveries dropped");
    std::smatch match;
    std::string log;
    for (;;) {
        std::vector<uint8_t> p = slow.receive(drained ? 300ms : 5000ms);
        if (p.empty()) {
            if (drained)
                break;
            log = relayLog();
            drained = std::regex_search(log, match, dropped);
            if (!drained)
                break;
            continue;
        }
        if (p[0] != 4)
            continue; // presence notices
        const uint32_t seq = le32(p.data() + 8 + 28);
        EXPECT_TRUE(received == 0 || seq > last);
        last = seq;
        ++received;
        if (!drained) {
            log = relayLog();
            drained = std::regex_search(log, match, dropped);
        }
    }
    ASSERT_TRUE(drained) << log;
    const unsigned long lost = std::stoul(match[1].str());
    EXPECT_GT(lost, 0u);
    EXPECT_EQ(kFlood, received + lost) << "every message is either delivered or counted";
}

// A receiver that reads slowly while one sender floods it: another sender's message waits behind a turn of the
// flooder's, not behind its whole surplus, and the flooder is held back, not cut short: all it sent arrives, in
// order, and none of its sends fails.
TEST_F(Ipc, AFloodFromOneSenderNeitherStarvesAnotherNorLosesItsSurplus)
{
    constexpr uint32_t kFlood = 2000;
    constexpr uint32_t kQuietSeq = 0xC0FFEE;
    RawSocket slow(socketPath());
    ASSERT_TRUE(slow.ok());
    ASSERT_TRUE(slow.send({0x01, 0x00, 0x00, 0x00, 0x00, 0x42, 0x0A, 0x00})); // register 0x0A4200
    Party flooder, quiet;
    ASSERT_EQ(0, flooder.start(kGridd));
    ASSERT_EQ(0, quiet.start(kFpx));
    ASSERT_TRUE(eventually([&] { return flooder.client().isConnected(kPlinthd) == 0; }));
    ASSERT_EQ(0, quiet.client().isConnected(kPlinthd));

    std::atomic<uint32_t> sent {0};
    std::atomic<int> failures {0};
    std::thread flood([&] {
        for (uint32_t s = 0; s < kFlood; ++s, ++sent)
            failures += flooder.send(zorv::kTaskRelayGridd, ipcMessage(kPlinthd, seqPayload(s))) != 0;
    });
    // Past what the slow reader's socket and the flooder's lane hold (the flooder's own socket takes the rest): the
    // flooder is held back by now.
    const uint32_t beforeQuiet = 200;
    ASSERT_TRUE(eventually([&] { return sent.load() >= beforeQuiet; }));
    ASSERT_EQ(0, quiet.send(zorv::kTaskRelayGridd, ipcMessage(kPlinthd, seqPayload(kQuietSeq))));

    uint32_t received = 0, next = 0, outOfOrder = 0;
    long quietAt = -1;
    while (received < kFlood + 1) {
        std::vector<uint8_t> p = slow.receive(5000ms);
        if (p.empty())
            break;
        if (p[0] != 4)
            continue; // presence notices
        ++received;
        const uint32_t from = le32(p.data() + 4);
        const uint32_t seq = le32(p.data() + 8 + 28);
        if (from == kFpx) {
            EXPECT_EQ(kQuietSeq, seq);
            quietAt = static_cast<long>(received);
        } else if (seq != next++) {
            ++outOfOrder;
        }
        std::this_thread::sleep_for(500us); // the pace of a slow reader, not a wait for a state
    }
    flood.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(kFlood + 1, received);
    EXPECT_EQ(0u, outOfOrder);
    ASSERT_GT(quietAt, 0) << "the quiet sender's message never arrived";
    // It waited behind what sat in the reader's socket when it came, not behind the flood that followed.
    EXPECT_LT(quietAt, static_cast<long>(beforeQuiet)) << "arrived as message " << quietAt;
    EXPECT_EQ(std::string::npos, relayLog().find("queue full"));
}

// A reader that takes a message now and then, shared by senders that flood it: a sender waits for its turn, but
// never so long that its send times out (1 s); what cannot wait is dropped and counted.
TEST_F(Ipc, SendersHeldBackByASlowReaderHaveNoSendFail)
{
    constexpr int kSenders = 8;
    constexpr auto kFloodFor = 3s;
    RawSocket slow(socketPath());
    ASSERT_TRUE(slow.ok());
    ASSERT_TRUE(slow.send({0x01, 0x00, 0x00, 0x00, 0x00, 0x42, 0x0A, 0x00})); // register 0x0A4200
    std::vector<std::unique_ptr<Party>> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.push_back(std::make_unique<Party>());
        ASSERT_EQ(0, senders.back()->start(0x00B10000u + static_cast<uint32_t>(i)));
        ASSERT_TRUE(eventually([&] { return senders.back()->client().isConnected(kPlinthd) == 0; }));
    }
    std::atomic<bool> stop {false};
    std::atomic<int> failures {0};
    std::vector<std::thread> floods;
    for (auto& sender : senders)
        floods.emplace_back([&, p = sender.get()] {
            for (uint32_t s = 0; !stop; ++s)
                failures += p->send(zorv::kTaskRelayGridd, ipcMessage(kPlinthd, seqPayload(s))) != 0;
        });
    // One message every 150 ms: never idle long enough to be given up on, far too slow for the senders.
    const auto until = std::chrono::steady_clock::now() + kFloodFor;
    while (std::chrono::steady_clock::now() < until) {
        slow.receive(100ms);
        std::this_thread::sleep_for(150ms); // the pace of the reader, not a wait for a state
    }
    stop = true;
    for (std::thread& t : floods)
        t.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_NE(std::string::npos, relayLog().find("held back"));
    EXPECT_NE(std::string::npos, relayLog().find("task 0x000A4200: queue full"));
}

// A sender that floods one receiver, which reads slowly but steadily (never idle long enough to be given up on),
// and meanwhile sends to another that reads at once: the lagging receiver's backlog waits in the relay, not in
// front of the live receiver's messages. Each of those arrives promptly; the lagging one still gets all the flood,
// in order, once it reads faster; no send fails.
TEST_F(Ipc, OneReceiversLagDelaysNothingItsSenderSendsToAnother)
{
    // Past the slow reader's socket and the sender's lane to it, short of twice the lane.
    constexpr uint32_t kFlood = static_cast<uint32_t>(relay::Relay::kLaneLimit) * 3 / 2;
    constexpr uint32_t kEvery = 100; // one message to the live receiver after this many to the slow one
    constexpr uint32_t kLive = kFlood / kEvery;
    // Prompt: well below what the slow reader's pace would make of it. Sound: a few milliseconds (21 ms at a load of
    // 30); the fault, a live message behind the lagging one's backlog, waits for turns of the slow reader (200 ms
    // each), seconds by the end of the flood. The emulator of the cross build and the thread sanitizer run the relay
    // many times slower.
#if defined(__SANITIZE_THREAD__)
    const bool slowRelay = true;
#else
    const char* emulator = std::getenv("ZORV_TEST_EMULATOR");
    const bool slowRelay = emulator != nullptr && emulator[0] != '\0';
#endif
    const std::chrono::milliseconds prompt(slowRelay ? 1000 : 250);
    RawSocket slow(socketPath());
    ASSERT_TRUE(slow.ok());
    ASSERT_TRUE(slow.send({0x01, 0x00, 0x00, 0x00, 0x00, 0x42, 0x0A, 0x00})); // register 0x0A4200
    Party sender, live;
    ASSERT_EQ(0, sender.start(kGridd));
    ASSERT_EQ(0, live.start(kFpx));
    ASSERT_TRUE(eventually([&] { return sender.client().isConnected(kPlinthd) == 0; }));
    ASSERT_EQ(0, sender.client().isConnected(kFpx));

    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> wanted(kLive); // when each message for the live receiver was about to go
    std::atomic<uint32_t> liveSent {0};
    std::atomic<int> failures {0};
    std::thread flood([&] {
        for (uint32_t s = 0; s < kFlood; ++s) {
            failures += sender.send(zorv::kTaskRelayGridd, ipcMessage(kPlinthd, seqPayload(s))) != 0;
            if ((s + 1) % kEvery == 0) {
                const uint32_t n = (s + 1) / kEvery - 1;
                wanted[n] = Clock::now();
                ++liveSent; // publishes wanted[n]
                failures += sender.send(zorv::kTaskRelayGridd, ipcMessage(kFpx, seqPayload(n))) != 0;
            }
        }
    });

    // The slow receiver takes what has reached it every 200 ms, for at most 20 ms, while the live one is served:
    // where the relay refills its socket as fast as this thread reads (the thread sanitizer), an unbounded read
    // would make it a fast reader and keep this thread from the live receiver's messages.
    std::vector<long long> took; // ms
    std::vector<uint8_t> got;
    const auto slowPhaseEnd = Clock::now() + 4 * kLive * prompt;
    auto nextSlowRead = Clock::now();
    uint32_t slowReceived = 0, next = 0, outOfOrder = 0;
    const auto takeSlow = [&](std::chrono::milliseconds timeout) {
        std::vector<uint8_t> p = slow.receive(timeout);
        if (p.empty())
            return false;
        if (p[0] == 4) {
            ++slowReceived;
            outOfOrder += le32(p.data() + 8 + 28) != next++;
        }
        return true;
    };
    while (took.size() < kLive && Clock::now() < slowPhaseEnd) {
        if (Clock::now() >= nextSlowRead) {
            const auto readEnd = Clock::now() + 20ms;
            while (Clock::now() < readEnd && takeSlow(0ms)) {
            }
            nextSlowRead += 200ms;
        }
        if (!live.receive(got, 10ms))
            continue;
        const uint32_t n = le32(got.data() + 28);
        if (n >= liveSent.load()) {
            ADD_FAILURE() << "a message for the live receiver that was not sent: " << n;
            break;
        }
        took.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - wanted[n]).count());
    }
    // Then it reads as fast as it can.
    while (slowReceived < kFlood && takeSlow(5000ms)) {
    }
    flood.join();

    EXPECT_EQ(0, failures.load());
    ASSERT_EQ(kLive, took.size()) << "messages for the live receiver that arrived";
    for (size_t n = 0; n < took.size(); ++n)
        EXPECT_LT(took[n], prompt.count()) << "the live receiver's message " << n << " to arrive, in ms";
    EXPECT_EQ(kFlood, slowReceived);
    EXPECT_EQ(0u, outOfOrder);
    EXPECT_EQ(std::string::npos, relayLog().find("queue full"));
    EXPECT_NE(std::string::npos, relayLog().find("task 0x000A3A00 held back: task 0x000A4200"));
}

// A sender that goes while deliveries of its own wait for a slow reader (its lane full, more waiting behind it):
// all of them still reach the reader, in order.
TEST_F(Ipc, WhatASenderThatGoesLeftWaitingForASlowReaderStillArrives)
{
    constexpr uint32_t kFlood = static_cast<uint32_t>(relay::Relay::kLaneLimit) * 3 / 2;
    RawSocket slow(socketPath());
    ASSERT_TRUE(slow.ok());
    ASSERT_TRUE(slow.send({0x01, 0x00, 0x00, 0x00, 0x00, 0x42, 0x0A, 0x00})); // register 0x0A4200
    {
        Party sender;
        ASSERT_EQ(0, sender.start(kGridd));
        ASSERT_TRUE(eventually([&] { return sender.client().isConnected(kPlinthd) == 0; }));
        int failures = 0;
        for (uint32_t s = 0; s < kFlood; ++s)
            failures += sender.send(zorv::kTaskRelayGridd, ipcMessage(kPlinthd, seqPayload(s))) != 0;
        EXPECT_EQ(0, failures);
        // Its answer comes once the relay has read every send before it.
        ASSERT_EQ(0, sender.client().isConnected(kPlinthd));
    }
    ASSERT_TRUE(eventually([&] { return relayLog().find("task 0x000A3A00 disconnected") != std::string::npos; }));
    // Until the whole flood has come: the relay refills the reader's socket as it is read, in milliseconds; the fault,
    // deliveries lost, never brings the rest. Then nothing more: none came twice.
    uint32_t received = 0, outOfOrder = 0, beyond = 0;
    for (std::vector<uint8_t> p; received < kFlood && !(p = slow.receive(10000ms)).empty();) {
        if (p[0] != 4)
            continue; // presence notices
        outOfOrder += le32(p.data() + 8 + 28) != received++;
    }
    for (std::vector<uint8_t> p = slow.receive(200ms); !p.empty(); p = slow.receive(200ms))
        beyond += p[0] == 4;
    EXPECT_EQ(kFlood, received);
    EXPECT_EQ(0u, beyond) << "deliveries beyond the flood";
    EXPECT_EQ(0u, outOfOrder);
    EXPECT_NE(std::string::npos, relayLog().find("task 0x000A3A00 held back"));
    EXPECT_EQ(std::string::npos, relayLog().find("deliveries dropped while"));
}

// ---- idle cost ----

TEST_F(Ipc, DeqOnAnEmptyQueueWaitsOnTheQueueInsteadOfSpinning)
{
    Party idle;
    ASSERT_EQ(0, idle.start(kGridd));
    clockid_t loopClock;
    ASSERT_EQ(0, pthread_getcpuclockid(idle.loopHandle(), &loopClock));
    const double loopCpuBegin = threadCpuSeconds(loopClock);
    const double cpuBegin = threadCpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto begin = std::chrono::steady_clock::now();
    int calls = 0;
    while (std::chrono::steady_clock::now() - begin < 200ms) {
        void* handle = reinterpret_cast<void*>(1);
        EXPECT_EQ(-1, idle.client().deq(&handle));
        EXPECT_EQ(nullptr, handle);
        ++calls;
        std::this_thread::sleep_for(100us); // the programs' retry pause
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double cpu = threadCpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBegin;
    const double loopCpu = threadCpuSeconds(loopClock) - loopCpuBegin;
    // Sound: about 40 calls of 5 ms each, at a load of 30 too; the fault, a call that does not wait, gives
    // thousands, and one that waits as long as the programs' other pauses (100 ms) gives two.
    EXPECT_LE(calls, 100) << "each empty call waits a few milliseconds";
    EXPECT_GE(calls, 10) << "and not much longer";
    // Sound: under 1 % of the wall time (0.8 % at a load of 30), the loop's thread under 0.1 %; the fault,
    // a wait that spins, takes all of it. Under the emulator of the cross build every system call costs tens of
    // microseconds of host CPU.
    const char* emulator = std::getenv("ZORV_TEST_EMULATOR");
    const double limit = emulator != nullptr && emulator[0] != '\0' ? 0.08 : 0.03;
    EXPECT_LT(cpu / wall, limit) << "retrying thread: " << cpu * 1e3 << " ms CPU in " << wall * 1e3 << " ms";
    EXPECT_LT(loopCpu / wall, 0.01) << "waiting thread: " << loopCpu * 1e3 << " ms CPU";
}

} // namespace
} // namespace zorv::test
