// The tool runner every system test reads the device through: a tool that never ends must not block the test.

#include "simtest.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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

TEST_F(RunTool, AToolThatDoesNotEndIsKilledAtItsBoundAndItsRunFails)
{
    // What it printed before it stuck is kept; its child holding the output open does not keep the run waiting.
    const auto start = std::chrono::steady_clock::now();
    const ToolRun r = runTool("sh", {"-c", "echo 01; sleep 30"}, 500ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(-1, r.status);
    EXPECT_EQ("01\n", r.output);
    // Sound: killed at its bound, 0.5 s; the fault, a run left waiting for the child's end of the output, 30 s.
    EXPECT_LT(took, 10s);
}

} // namespace
} // namespace zorv::test
