// The tool runner every system test reads the device through: a tool that never ends must not block the test; nor
// must the probe of a socket that a program listens on without accepting.

#include "simtest.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

// Host shells stand in for a tool here: no emulator in front of them.
class RunTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* emulator = std::getenv("ZORV_TEST_EMULATOR"))
            m_emulator = emulator;
        ::unsetenv("ZORV_TEST_EMULATOR");
    }
    void TearDown() override
    {
        if (!m_emulator.empty())
            ::setenv("ZORV_TEST_EMULATOR", m_emulator.c_str(), 1);
    }

private:
    std::string m_emulator;
};

TEST_F(RunTool, GivesTheExitStatusAndWhatTheToolPrinted)
{
    const ToolRun r = runTool("sh", {"-c", "echo 0102; echo lost >&2; exit 3"});
    EXPECT_EQ(3, r.status);
    EXPECT_EQ("0102\n", r.output);
    // -1 here; 127 from the child under the emulator, whose spawn cannot report a failed exec.
    EXPECT_NE(0, runTool("zorv-no-such-tool", {}).status);
}

// A tool stuck after it printed: what it printed is kept, and it is killed at its bound.
struct StuckCase {
    const char* name;
    const char* script;
};

class StuckTool : public RunTool, public ::testing::WithParamInterface<StuckCase> {
};

TEST_P(StuckTool, IsKilledAtItsBoundAndItsRunFails)
{
    const auto start = std::chrono::steady_clock::now();
    const ToolRun r = runTool("sh", {"-c", GetParam().script}, 500ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ("01\n", r.output);
    // Sound: killed at its bound, 0.5 s; the fault, a run left waiting for the child's end of the output or for
    // the tool's exit, the 30 s of its sleep.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 10000);
}

const StuckCase kStuckCases[] = {
    // Its child, the sleep, holds the output open.
    {"HoldingItsOutputOpen", "echo 01; sleep 30"},
    // The end of its output is not its exit.
    {"HavingClosedItsOutput", "echo 01; exec >&-; sleep 30"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StuckTool, ::testing::ValuesIn(kStuckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A program that listens and accepts nothing (stuck), its backlog full: a connect to it waits until it accepts. The
// probe gives up instead, so that a wait for the socket fails at its bound rather than hanging. It runs in a child
// here, which is killed if it does not come back.
TEST(SocketProbe, AListenerThatAcceptsNothingIsNotWaitedFor)
{
    TempRoot root;
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const std::string path = root.at("/stuck.sock");
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const auto* a = reinterpret_cast<const sockaddr*>(&addr);
    const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_LE(0, listener);
    ASSERT_EQ(0, ::bind(listener, a, sizeof addr));
    ASSERT_EQ(0, ::listen(listener, 0));
    std::vector<int> waiting;
    for (;;) {
        const int c = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_LE(0, c);
        if (::connect(c, a, sizeof addr) != 0) {
            ::close(c);
            break;
        }
        waiting.push_back(c);
        ASSERT_LT(waiting.size(), 100u) << "the backlog never filled";
    }

    const pid_t probe = ::fork();
    ASSERT_LE(0, probe);
    if (probe == 0)
        ::_exit(socketAccepts(path, SOCK_SEQPACKET) ? 1 : 0);
    int status = 0;
    // Sound: the probe gives up within its second; the fault, a connect that waits for an accept, never ends.
    const bool ended = waitFor([&] { return ::waitpid(probe, &status, WNOHANG) == probe; }, 10s);
    if (!ended) {
        ::kill(probe, SIGKILL);
        ::waitpid(probe, &status, 0);
    }
    EXPECT_TRUE(ended) << "the probe waited for a listener that accepts nothing";
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "it did not say that nothing accepts";
    for (int c : waiting)
        ::close(c);
    ::close(listener);
}

} // namespace
} // namespace zorv::test
