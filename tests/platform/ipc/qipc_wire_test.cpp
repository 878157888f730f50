// The relay's packets byte for byte, its life as a process, and the board slot.

#include "qipc.h"
#include "relaytest.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sys/wait.h>

namespace zorv::test {
namespace {

using Bytes = std::vector<uint8_t>;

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
    ASSERT_TRUE(panel.send({0x02, 0x00, 0x00}));                                      // shorter than a header
    ASSERT_TRUE(panel.send({0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));      // no such op
    registerRaw(panel, {0x01, 0x00, 0x00, 0x00, 0x00, 0x39, 0x0A, 0x00});
    gridd.receive(); // the panel's presence
    ASSERT_TRUE(panel.send({0x02, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00, 0x00, 0x3A, 0x0A}));  // envelope cut short
    ASSERT_TRUE(panel.send({0x03, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00}));
    EXPECT_EQ((Bytes {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), panel.receive());
    EXPECT_TRUE(gridd.receive(200ms).empty()) << "nothing of it was delivered";
}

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
