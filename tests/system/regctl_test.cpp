// zorv-regctl as a process against a stand-in for the daemon's task: the request bytes it sends through the relay,
// how it reads the answer, and what it prints and returns.

#include "relaytest.h"
#include "simtest.h"

#include "ipcheader.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kPcTask = 0x000B1100; // the tool's default task, slot 0

class Regctl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.startRelay(m_relay));
        ASSERT_EQ(0, m_gridd.start(fullTaskId(0, kTaskGridd)));
    }

    // The tool runs on its own thread while this one plays the daemon.
    std::future<ToolRun> start(const std::vector<std::string>& args)
    {
        return std::async(std::launch::async, [this, args] { return m_sim.regctl(args); });
    }

    // The next request that reaches the daemon's task: its envelope, then the frame.
    bool request(ipcHeaderInfo& envelope, std::vector<uint8_t>& frame)
    {
        std::vector<uint8_t> m;
        if (!m_gridd.receive(m, 20s))
            return false;
        envelope = decodeIpcHeader(m.data());
        frame.assign(m.begin() + kIpcHeaderSize, m.end());
        return true;
    }

    // An answer as the daemon sends it: to its relay task, the requester named in the envelope.
    void answer(const ipcHeaderInfo& request, const std::vector<uint8_t>& frame)
    {
        std::vector<uint8_t> m(kIpcHeaderSize + frame.size());
        ipcHeaderInfo h = request;
        h.result = frame.size() > 2 ? frame[2] : 0;
        h.payloadLength = static_cast<uint32_t>(frame.size());
        encodeIpcHeader(h, m.data());
        std::copy(frame.begin(), frame.end(), m.begin() + kIpcHeaderSize);
        ASSERT_EQ(0, m_gridd.send(fullTaskId(0, kTaskRelayGridd), m));
    }

    SimRoot m_sim;
    ChildProcess m_relay;
    Party m_gridd;
};

// The read request of register 0x13030000 with serial number 1, and its answer with the data 10 20.
const std::vector<uint8_t> kScreenRead = {0x55, 0xAA, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x03, 0x13, 0x00, 0x00, 0x6C, 0x55};
const std::vector<uint8_t> kScreenAnswer = {0xAA, 0x55, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                            0x00, 0x00, 0x00, 0x03, 0x13, 0x02, 0x00, 0x10, 0x20, 0x9E, 0x55};

TEST_F(Regctl, AReadGoesToTheDaemonThroughTheRelayAndPrintsTheAnswer)
{
    auto run = start({"--serial", "1", "read", "0x13030000", "0"});
    ipcHeaderInfo env;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(request(env, frame));
    EXPECT_EQ(kScreenRead, frame);
    EXPECT_EQ(kPcTask, env.uiid); // the relay names the sender
    EXPECT_EQ(28u, env.largeLabel);
    EXPECT_EQ(20u, env.payloadLength);
    EXPECT_EQ(48u, env.size);
    answer(env, kScreenAnswer);

    const ToolRun r = run.get();
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("ack=0 (done) register=0x13030000 length=2 data=1020\n"
              "frame=aa550001000000000000000000000313020010209e55\n",
              r.output);
}

TEST_F(Regctl, AWriteCarriesItsBytes)
{
    auto run = start({"--serial", "7", "write", "0x13000004", "01"});
    ipcHeaderInfo env;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(request(env, frame));
    EXPECT_EQ((std::vector<uint8_t> {0x55, 0xAA, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
                                     0x00, 0x04, 0x00, 0x00, 0x13, 0x01, 0x00, 0x01, 0x76, 0x55}),
              frame);
    // The write answer: no data, the check value over 16 bytes.
    answer(env, {0xAA, 0x55, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x13,
                 0x00, 0x00, 0x74, 0x55});
    const ToolRun r = run.get();
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(0u, r.output.find("ack=0 (done) register=0x13000004 length=0 data=\n"));
}

struct AnswerCase {
    const char* name;
    std::vector<std::vector<uint8_t>> answers; // sent in this order
    int status;
    const char* firstLine;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class RegctlAnswers : public Regctl, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RegctlAnswers, TheAnswerDecidesTheExitStatus)
{
    const AnswerCase& c = GetParam();
    auto run = start({"--serial", "1", "--timeout", "5000", "read", "0x13030000", "0"});
    ipcHeaderInfo env;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(request(env, frame));
    for (const auto& a : c.answers)
        answer(env, a);
    const ToolRun r = run.get();
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ(r.output.substr(0, r.output.find('\n')), c.firstLine);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RegctlAnswers,
    ::testing::Values(
        // "invalid register access"
        AnswerCase {"Refused",
                    {{0xAA, 0x55, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x13,
                      0x00, 0x00, 0x70, 0x55}},
                    1,
                    "ack=4 (refused: invalid register access) register=0x13030000 length=0 data="},
        AnswerCase {"WrongCheckValue",
                    {{0xAA, 0x55, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x13,
                      0x02, 0x00, 0x10, 0x20, 0x9F, 0x55}},
                    1,
                    "ack=0 (done) register=0x13030000 length=2 data=1020"},
        // A frame with another serial number, or the request itself coming back, is no answer.
        AnswerCase {"OnlyItsOwnSerialNumberCounts",
                    {{0xAA, 0x55, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x13,
                      0x00, 0x00, 0x6D, 0x55},
                     kScreenRead,
                     kScreenAnswer},
                    0,
                    "ack=0 (done) register=0x13030000 length=2 data=1020"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

struct AckCase {
    uint8_t ack;
    const char* meaning;
};

void PrintTo(const AckCase& c, std::ostream* os) { *os << "ack " << int(c.ack); }

class RegctlAcks : public Regctl, public ::testing::WithParamInterface<AckCase> {};

TEST_P(RegctlAcks, EachCodeIsPrintedWithWhatItMeans)
{
    const AckCase& c = GetParam();
    auto run = start({"--serial", "1", "read", "0x13030000", "0"});
    ipcHeaderInfo env;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(request(env, frame));
    // The screen read's answer without data, its ack and check value changed alike.
    std::vector<uint8_t> refusal = {0xAA, 0x55, c.ack, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x03, 0x13, 0x00, 0x00, 0x6C, 0x55};
    const unsigned check = 0x556C + c.ack;
    refusal[18] = static_cast<uint8_t>(check);
    refusal[19] = static_cast<uint8_t>(check >> 8);
    answer(env, refusal);
    const ToolRun r = run.get();
    EXPECT_EQ(c.ack == 0 ? 0 : 1, r.status);
    EXPECT_EQ("ack=" + std::to_string(c.ack) + " (" + c.meaning + ") register=0x13030000 length=0 data=",
              r.output.substr(0, r.output.find('\n')));
}

INSTANTIATE_TEST_SUITE_P(Codes, RegctlAcks,
                         ::testing::Values(AckCase {0, "done"}, AckCase {2, "the request's check value is wrong"},
                                           AckCase {4, "refused: invalid register access"},
                                           AckCase {6, "data length outside the register's bounds"},
                                           AckCase {7, "not allowed: access type or data"},
                                           AckCase {255, "refused with a code the protocol does not name"}));

TEST_F(Regctl, NoAnswerWithinTheTimeOutExitsWith2)
{
    const auto begin = std::chrono::steady_clock::now();
    auto run = start({"--timeout", "400", "read", "0x13030000", "2"});
    ipcHeaderInfo env;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(request(env, frame));
    const ToolRun r = run.get();
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("", r.output);
    // Sound: its whole time-out, counted from after `begin`; the fault, a tool that gives up early, less.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count(),
              400);
}

TEST_F(Regctl, WatchPrintsEveryFrameThatReachesTheTask)
{
    auto run = start({"--task", "0x0B1300", "--watch", "--count", "2", "--for", "20000"});
    ASSERT_TRUE(waitFor([&] { return m_gridd.client().isConnected(0x000B1300) == 0; }, 20s));
    // The genlock report through the relay task, then a message that is no frame, sent straight to the task.
    const std::vector<uint8_t> genlock = {0xAA, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x9D, 0x00, 0x00, 0x13, 0x01, 0x00, 0x02, 0x08, 0x56};
    ASSERT_EQ(0, m_gridd.send(fullTaskId(0, kTaskRelayGridd), ipcMessage(0x000B1300, genlock)));
    std::vector<uint8_t> other(kIpcHeaderSize + 2);
    ipcHeaderInfo h;
    h.largeLabel = 32;
    h.payloadLength = 2;
    encodeIpcHeader(h, other.data());
    other[28] = 0xAB;
    other[29] = 0xCD;
    ASSERT_EQ(0, m_gridd.send(0x000B1300, other));

    const ToolRun r = run.get();
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("from=0x000A3A00 label=28/1 bytes=21 header=aa55 ack=0 code=0 register=0x1300009D datalen=1 data=02 "
              "check=ok frame=aa55000000000000000000009d0000130100020856\n"
              "from=0x000A3A00 label=32/0 bytes=2 payload=abcd\n",
              r.output);
}

TEST(RegctlLink, WithoutARelayItExitsWith4AndBadArgumentsWith3)
{
    SimRoot sim;
    EXPECT_EQ(4, sim.regctl({"read", "0x13030000", "2"}).status);
    EXPECT_EQ(3, sim.regctl({"read", "0x13030000"}).status);
    EXPECT_EQ(3, sim.regctl({"write", "0x13030000", "abc"}).status);
    EXPECT_EQ(3, sim.regctl({"poke", "0x13030000", "2"}).status);
    EXPECT_EQ(3, sim.regctl({}).status);
}

} // namespace
} // namespace zorv::test
