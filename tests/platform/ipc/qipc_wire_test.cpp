// The relay's packets byte for byte, its life as a process, and the board slot.

#include "qipc.h"
#include "relay.h"
#include "relaytest.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <sys/wait.h>

namespace zorv::test {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kRegistered {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Bytes packet(uint32_t op, uint32_t task, const Bytes& rest = {})
{
    Bytes p(8 + rest.size());
    for (int b = 0; b < 4; ++b) {
        p[static_cast<size_t>(b)] = static_cast<uint8_t>(op >> (8 * b));
        p[static_cast<size_t>(4 + b)] = static_cast<uint8_t>(task >> (8 * b));
    }
    std::copy(rest.begin(), rest.end(), p.begin() + 8);
    return p;
}

class RelayWire : public RelayTest {
protected:
    // Registers and collects the presence notices that come before the answer.
    Bytes registerRaw(RawSocket& s, const Bytes& packet, std::set<Bytes>* notices = nullptr)
    {
        EXPECT_TRUE(s.send(packet));
        for (;;) {
            Bytes p = s.receive();
            if (p.empty() || p[0] != 0x05)
                return p;
            if (notices != nullptr)
                notices->insert(p);
        }
    }
    // The relay's answer to an is-connected query (0 yes, 1 no), past the notices before it; -1 without one.
    int64_t query(RawSocket& s, uint32_t task)
    {
        const Bytes answer = registerRaw(s, packet(0x03, task));
        return answer.size() == 8 && answer[0] == 0x03 ? le32(answer.data() + 4) : -1;
    }
};

TEST_F(RelayWire, PacketsAreAsDocumented)
{
    RawSocket gridd(socketPath()), panel(socketPath()), third(socketPath());
    ASSERT_TRUE(gridd.ok() && panel.ok() && third.ok());

    std::set<Bytes> notices;
    EXPECT_EQ((Bytes {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
              registerRaw(gridd, {0x01, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00}, &notices));
    EXPECT_EQ((std::set<Bytes> {{0x05, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00}}), notices);

    notices.clear();
    EXPECT_EQ((Bytes {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
              registerRaw(panel, {0x01, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00}, &notices));
    EXPECT_EQ((std::set<Bytes> {{0x05, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00},
                                {0x05, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00}}),
              notices);
    EXPECT_EQ((Bytes {0x05, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00}), gridd.receive())
        << "the others hear of a newcomer";

    // The panel sends through the relay task 0x070400, naming gridd in the envelope.
    ASSERT_TRUE(panel.send({0x02, 0x00, 0x00, 0x00, 0x00, 0x04, 0x07, 0x00,   // op 2, to 0x070400
                            0x00, 0x3A, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00,   // uiid gridd, labelCount 1
                            0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // size 30, result 0
                            0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x1C, 0x00,   // detail 0, small 1, large 28
                            0x02, 0x00, 0x00, 0x00, 0xAB, 0xCD}));            // payloadLength 2, payload
    EXPECT_EQ((Bytes {0x04, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00,   // op 4, from the panel
                      0x00, 0x39, 0x0A, 0x00, 0x01, 0x00, 0x00, 0x00,   // uiid now the sender
                      0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x1C, 0x00,
                      0x02, 0x00, 0x00, 0x00, 0xAB, 0xCD}),
              gridd.receive());

    ASSERT_TRUE(gridd.send({0x03, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00}));
    EXPECT_EQ((Bytes {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), gridd.receive()) << "0x0A3900 is connected";
    ASSERT_TRUE(gridd.send({0x03, 0x00, 0x00, 0x00, 0x00, 0x42, 0x0A, 0x00}));
    EXPECT_EQ((Bytes {0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}), gridd.receive()) << "0x0A4200 is not";

    EXPECT_EQ((Bytes {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}),
              registerRaw(third, {0x01, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00}))
        << "a live id is refused";
    EXPECT_EQ((Bytes {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}),
              registerRaw(panel, {0x01, 0x00, 0x00, 0x00, 0x00, 0x42, 0x0A, 0x00}))
        << "one task per connection";

    {
        RawSocket gone(socketPath());
        EXPECT_EQ((Bytes {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),
                  registerRaw(gone, {0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x12, 0x01}));
        EXPECT_EQ((Bytes {0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0x12, 0x01, 0x01, 0x00, 0x00, 0x00}), gridd.receive());
    }
    EXPECT_EQ((Bytes {0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0x12, 0x01, 0x00, 0x00, 0x00, 0x00}), gridd.receive())
        << "and of a task that has gone";
}

TEST_F(RelayWire, MalformedPacketsAreDroppedAndTheConnectionGoesOn)
{
    RawSocket gridd(socketPath()), panel(socketPath());
    registerRaw(gridd, {0x01, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00});
    const Bytes sendBeforeRegister {0x02, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00, 0x00, 0x3A, 0x0A, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ASSERT_TRUE(panel.send(sendBeforeRegister));
    ASSERT_TRUE(panel.send({}));                                                      // empty
    ASSERT_TRUE(panel.send({0x02, 0x00, 0x00}));                                      // shorter than a header
    ASSERT_TRUE(panel.send({0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));      // no such op
    EXPECT_EQ(kRegistered, registerRaw(panel, {0x01, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00}));
    gridd.receive(); // the panel's presence
    ASSERT_TRUE(panel.send({0x02, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00, 0x00, 0x3A, 0x0A}));  // envelope cut short
    ASSERT_TRUE(panel.send({}));                                                      // empty, registered
    ASSERT_TRUE(panel.send({0x03, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00}));
    EXPECT_EQ((Bytes {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), panel.receive());
    EXPECT_TRUE(gridd.receive(200ms).empty()) << "nothing of it was delivered";
    m_relay.stop();
    EXPECT_NE(std::string::npos, relayLog().find(", 6 malformed, ")) << relayLog();
}

TEST_F(RelayWire, WhatFollowsAnEmptyPacketIsRoutedAlsoWhenItsSenderHasGone)
{
    RawSocket gridd(socketPath());
    ASSERT_EQ(kRegistered, registerRaw(gridd, packet(0x01, zorv::kTaskGridd)));
    const Bytes message = ipcMessage(zorv::kTaskGridd, {0xAB, 0xCD});
    {
        RawSocket panel(socketPath());
        ASSERT_EQ(kRegistered, registerRaw(panel, packet(0x01, zorv::kTaskFpx)));
        ASSERT_TRUE(panel.send({}));
        ASSERT_TRUE(panel.send(packet(0x02, zorv::kTaskGridd, message)));
    } // gone at once, perhaps before the relay has read either
    EXPECT_EQ(packet(0x05, zorv::kTaskFpx, {0x01, 0x00, 0x00, 0x00}), gridd.receive());
    EXPECT_EQ(packet(0x04, zorv::kTaskFpx, ipcMessage(zorv::kTaskFpx, {0xAB, 0xCD})), gridd.receive())
        << "the envelope names the sender";
    EXPECT_EQ(packet(0x05, zorv::kTaskFpx, {0x00, 0x00, 0x00, 0x00}), gridd.receive());
}

// A task that reads nothing while others come and go: the presence notices it cannot take share its queue's bound
// with deliveries and are dropped and counted when it is full; once it reads again (or before the answer to a
// question it asked), it hears what changed meanwhile, and nothing of tasks that came and went unseen. Its senders
// (enough of them to fill its queue, a lane each) are held back until the relay gives up on it, then their
// deliveries are dropped and counted.
struct SlowReaderCase {
    const char* name;
    bool asksFirst; // it asks about a task before it reads again
};

class SlowReader : public RelayWire, public ::testing::WithParamInterface<SlowReaderCase> {};

TEST_P(SlowReader, PresenceNoticesShareTheQueueBoundAndWhatItMissedFollows)
{
    constexpr uint32_t kSlow = 0x000A4200, kSender = 0x000A3A00, kLeaves = 0x000A4300, kComesLater = 0x000A4400;
    constexpr uint32_t kPassing = 0x00B00000; // the first of the tasks that come and go
    constexpr uint32_t kPassingCount = 50;
    constexpr uint32_t kFlood = 5000;
    constexpr uint32_t kSenders = 2 * zorv::relay::Relay::kQueueLimit / zorv::relay::Relay::kLaneLimit;

    RawSocket slow(socketPath()), sender(socketPath());
    auto leaves = std::make_unique<RawSocket>(socketPath());
    std::set<Bytes> notices;
    ASSERT_EQ(kRegistered, registerRaw(slow, packet(0x01, kSlow), &notices));
    ASSERT_EQ((std::set<Bytes> {packet(0x05, kSlow, {0x01, 0x00, 0x00, 0x00})}), notices);
    ASSERT_EQ(kRegistered, registerRaw(sender, packet(0x01, kSender)));
    ASSERT_EQ(kRegistered, registerRaw(*leaves, packet(0x01, kLeaves)));
    std::vector<std::unique_ptr<RawSocket>> senders;
    for (uint32_t i = 0; i < kSenders; ++i) {
        senders.push_back(std::make_unique<RawSocket>(socketPath()));
        ASSERT_EQ(kRegistered, registerRaw(*senders.back(), packet(0x01, kSender + 1 + i)));
    }

    std::set<uint32_t> connected {kSlow, kSender, kComesLater};
    for (uint32_t i = 0; i < kSenders; ++i)
        connected.insert(kSender + 1 + i);

    for (uint32_t s = 0; s < kFlood; ++s)
        ASSERT_TRUE(senders[s % kSenders]->send(packet(0x02, kSlow, ipcMessage(kSlow, seqPayload(s)))));
    for (auto& each : senders)
        ASSERT_EQ(0, query(*each, kSlow)); // after every send before it
    ASSERT_NE(std::string::npos, relayLog().find("task 0x000A4200: queue full")) << "the flood fills the queue";

    for (uint32_t i = 0; i < kPassingCount; ++i) {
        RawSocket passing(socketPath());
        ASSERT_EQ(kRegistered, registerRaw(passing, packet(0x01, kPassing + i)));
    }
    RawSocket comesLater(socketPath());
    ASSERT_EQ(kRegistered, registerRaw(comesLater, packet(0x01, kComesLater)));
    leaves.reset();
    ASSERT_TRUE(eventually([&] { return query(sender, kLeaves) == 1; }));
    for (uint32_t i = 0; i < kPassingCount; ++i)
        ASSERT_TRUE(eventually([&] { return query(sender, kPassing + i) == 1; }));
    if (GetParam().asksFirst) {
        ASSERT_TRUE(slow.send(packet(0x03, kComesLater)));
    }

    // Everything, until the relay has drained its queue for the reader and the reader's socket is empty: the relay
    // refills the socket as it is read, in milliseconds, but a loaded machine may hold it up longer than any fixed
    // wait for the next packet; the fault, a queue that never drains, is given 20 s.
    std::smatch match;
    std::string log;
    const std::regex drained("task 0x000A4200: queue drained; ([0-9]+) deliveries dropped");
    const auto isDrained = [&] {
        log = relayLog();
        return std::regex_search(log, match, drained)
               && log.find("task 0x000A4200: queue drained; 52 presence notices dropped") != std::string::npos;
    };
    std::set<uint32_t> view {kSlow}; // the tasks it has heard are connected
    uint32_t deliveries = 0, passingNotices = 0, answers = 0;
    bool queueDrained = false;
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        const Bytes p = slow.receive(100ms);
        if (p.empty()) {
            if (queueDrained || std::chrono::steady_clock::now() > giveUp)
                break;
            queueDrained = isDrained(); // what is left is then in the socket
            continue;
        }
        if (p[0] == 0x04) {
            ++deliveries;
        } else if (p[0] == 0x03) {
            ++answers;
            EXPECT_EQ(packet(0x03, 0), p);
            EXPECT_EQ(connected, view) << "what it missed comes first";
        } else {
            ASSERT_EQ(12u, p.size());
            ASSERT_EQ(0x05, p[0]);
            const uint32_t task = le32(p.data() + 4);
            passingNotices += task >= kPassing && task < kPassing + kPassingCount;
            if (le32(p.data() + 8) != 0)
                view.insert(task);
            else
                view.erase(task);
        }
    }
    EXPECT_EQ(GetParam().asksFirst ? 1u : 0u, answers);
    EXPECT_EQ(0u, passingNotices) << "nothing of tasks that came and went while its queue was full";
    EXPECT_EQ(connected, view);

    // 50 passing tasks and the one that came later registered unseen, and one it knew left.
    ASSERT_TRUE(queueDrained) << log;
    EXPECT_EQ(kFlood, deliveries + std::stoul(match[1].str())) << "every delivery is either made or counted";
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowReader,
                         ::testing::Values(SlowReaderCase {"ReadsAgain", false}, SlowReaderCase {"AsksFirst", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelayWire, TheLibraryDropsAMessageThatClaimsMoreThanItCarries)
{
    Party panel;
    ASSERT_EQ(0, panel.start(zorv::kTaskFpx));
    RawSocket gridd(socketPath());
    registerRaw(gridd, {0x01, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00});
    Bytes lying = {0x02, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00};
    Bytes message = ipcMessage(zorv::kTaskFpx, {0xAB, 0xCD});
    message[24] = 100; // payloadLength 100 behind 2 bytes
    lying.insert(lying.end(), message.begin(), message.end());
    ASSERT_TRUE(gridd.send(lying));
    Bytes honest = {0x02, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00};
    message = ipcMessage(zorv::kTaskFpx, {0x01, 0x02, 0x03});
    honest.insert(honest.end(), message.begin(), message.end());
    ASSERT_TRUE(gridd.send(honest));

    Bytes got;
    ASSERT_TRUE(panel.receive(got));
    EXPECT_EQ(31u, got.size()) << "only the honest message is handed up";
    EXPECT_EQ(1u, panel.client().droppedMalformed());
}

TEST_F(RelayWire, StopsOnSignalRemovingItsSocket)
{
    // Serving a client first also keeps ThreadSanitizer's runtime from losing a signal that arrives during the
    // process's first blocking call (it sets up its signal state there).
    RawSocket client(socketPath());
    ASSERT_EQ(kRegistered, registerRaw(client, packet(0x01, zorv::kTaskFpx)));
    const int status = m_relay.stop();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_FALSE(fileExists(socketPath()));
    EXPECT_NE(std::string::npos, relayLog().find("zorv-relay: stopped: "));
    EXPECT_NE(std::string::npos, relayLog().find("zorv-relay: listening on " + socketPath()));
}

TEST_F(RelayWire, ASecondRelayOnTheSameRootDoesNotTakeOver)
{
    ChildProcess second;
    ASSERT_TRUE(second.start(ZORV_RELAY_PATH, {"--root", m_root.path()}));
    const int status = second.wait(20000ms);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_TRUE(socketAccepts(socketPath(), SOCK_SEQPACKET)) << "the first one still serves";
}

TEST_F(RelayWire, TheRootComesFromTheEnvironmentWithoutOption)
{
    ASSERT_TRUE(m_relay.signal(SIGKILL));
    m_relay.wait(10000ms);
    ASSERT_TRUE(fileExists(socketPath())) << "a killed relay leaves its socket behind";
    ChildProcess relay;
    ASSERT_TRUE(relay.start(ZORV_RELAY_PATH, {}, {"ZORV_ROOT=" + m_root.path()}));
    EXPECT_TRUE(relay.waitForSocket(socketPath(), SOCK_SEQPACKET, 20000ms)) << "and a new one takes its place";
}

struct SlotCase {
    const char* name;
    const char* value; // nullptr: unset
    unsigned int slot;
};

class BoardSlot : public ::testing::TestWithParam<SlotCase> {
protected:
    void TearDown() override { ::unsetenv("ZORV_BOARD_SLOT"); }
};

TEST_P(BoardSlot, ComesFromTheEnvironment)
{
    if (GetParam().value == nullptr)
        ::unsetenv("ZORV_BOARD_SLOT");
    else
        ::setenv("ZORV_BOARD_SLOT", GetParam().value, 1);
    EXPECT_EQ(GetParam().slot, qcard_bit_self());
}

INSTANTIATE_TEST_SUITE_P(Values, BoardSlot,
                         ::testing::Values(SlotCase {"Unset", nullptr, 0}, SlotCase {"Empty", "", 0},
                                           SlotCase {"Three", "3", 3}, SlotCase {"Highest", "255", 255},
                                           SlotCase {"Hexadecimal", "0x10", 16}, SlotCase {"TooLarge", "256", 0},
                                           SlotCase {"Negative", "-1", 0}, SlotCase {"TrailingText", "2x", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::test
