/*
 * Exercises the named fault switches through arm, take, peek and cut: a positive count fails that
 * many takes, -1 keeps failing until the switch is armed with 0, and a file under the root can set
 * switches up as well. The switches belong to the whole process, so the fixture clears them before
 * and after each test. A cut ends the process that reaches it, so that test forks a child and
 * counts the bytes it sent through a pipe.
 */
#include "zorv_fault.h"

#include "temproot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FaultSwitches : public ::testing::Test {
protected:
    void SetUp() override { zorv_fault_clear_all(); }
    void TearDown() override { zorv_fault_clear_all(); }
    zorv::test::TempRoot m_root;
};

TEST_F(FaultSwitches, ACountFailsExactlyThatManyCalls)
{
    ASSERT_EQ(0, zorv_fault_arm("flash.write", 2));
    EXPECT_EQ(1, zorv_fault_take("flash.write"));
    // Taking another name gives 0 and uses up nothing of flash.write, whose second failure is
    // still due.
    EXPECT_EQ(0, zorv_fault_take("flash.read"));
    EXPECT_EQ(1, zorv_fault_take("flash.write"));
    EXPECT_EQ(0, zorv_fault_take("flash.write"));
    EXPECT_EQ(0, zorv_fault_peek("flash.write"));
}

TEST_F(FaultSwitches, MinusOneFailsUntilTurnedOff)
{
    ASSERT_EQ(0, zorv_fault_arm("fpga.link", -1));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(1, zorv_fault_take("fpga.link"));
    zorv_fault_arm("fpga.link", 0);
    EXPECT_EQ(0, zorv_fault_take("fpga.link"));
    EXPECT_EQ(-1, zorv_fault_arm("", 1));
    EXPECT_EQ(-1, zorv_fault_arm(nullptr, 1));
}

TEST_F(FaultSwitches, TheFileArmsAProcessBeforeItStarts)
{
    ASSERT_TRUE(zorv::test::writeFile(m_root.at("/var/sim/faults.conf"), "ipc.send 1\nsysconf.open -1\n"));
    zorv_fault_clear_all(); // read again at the next consultation
    EXPECT_EQ(1, zorv_fault_take("ipc.send"));
    EXPECT_EQ(0, zorv_fault_take("ipc.send"));
    EXPECT_EQ(1, zorv_fault_take("sysconf.open"));
    // Peek gives the remaining count: still -1 after a take, where a used-up switch shows 0.
    EXPECT_EQ(-1, zorv_fault_peek("sysconf.open"));
}

// A cut switch lets the calls before the chosen one go ahead and ends the process at it; an unarmed one never does.
TEST_F(FaultSwitches, ACutEndsTheProcessAtTheChosenCall)
{
    for (int chosen : {1, 3}) {
        int pipeFds[2];
        ASSERT_EQ(0, ::pipe(pipeFds));
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            zorv_fault_cut("flash.cut"); // not armed: goes ahead
            zorv_fault_arm("flash.cut", chosen);
            // The byte is sent after the cut returns, so the pipe holds one byte for each call
            // that went ahead. With chosen at 3, calls 1 and 2 are sent and the third ends the
            // child, which leaves 2 bytes.
            for (char call = 1; call <= 5; ++call) {
                zorv_fault_cut("flash.cut");
                if (::write(pipeFds[1], &call, 1) != 1)
                    ::_exit(1);
            }
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        ::close(pipeFds[1]);
        // Every byte until the child's end closes the pipe.
        ssize_t calls = 0;
        char done[8] = {};
        for (ssize_t n; (n = ::read(pipeFds[0], done + calls, sizeof done - static_cast<size_t>(calls))) > 0;)
            calls += n;
        ::close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(ZORV_FAULT_CUT_STATUS, WEXITSTATUS(status)) << chosen;
        EXPECT_EQ(chosen - 1, calls) << "the calls that went ahead";
    }
}

} // namespace
