/*
 * Exercises running a program from an argument list: the exit status and output handed back,
 * arguments passed on literally, the log the host keeps of commands, and a callback put in the
 * runner's place. Each test first creates its own temporary device root, since the runner writes
 * its log below it. The replacement outlives the call that installs it, so the test using one has
 * to remove it again.
 */
#include "commandrunner.h"
#include "temproot.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandRunner, CollectsOutputAndExitStatus)
{
    zorv::test::TempRoot root;
    zorv::CommandResult echo = zorv::runCommand({"echo", "hello", "world"});
    EXPECT_EQ(0, echo.status);
    EXPECT_EQ("hello world\n", echo.output);

    zorv::CommandResult failing = zorv::runCommand({"sh", "-c", "exit 3"});
    EXPECT_EQ(3, failing.status);

    zorv::CommandResult missing = zorv::runCommand({"zorv-no-such-program"});
    EXPECT_NE(0, missing.status);
    EXPECT_EQ(-1, zorv::runCommand({}).status);
}

TEST(CommandRunner, ArgumentsReachTheProgramUninterpreted)
{
    zorv::test::TempRoot root;
    // A shell would run touch after the semicolon and substitute both id forms; here the text must
    // come back from printf unchanged and leave no file behind.
    const std::string hostile = "x; touch " + root.path() + "/owned $(id) `id`";
    zorv::CommandResult r = zorv::runCommand({"printf", "%s", hostile});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(hostile, r.output);
    EXPECT_FALSE(zorv::test::fileExists(root.path() + "/owned"));
}

TEST(CommandRunner, MachineChangingCommandsAreOnlyRecordedOnTheHost)
{
    zorv::test::TempRoot root;
    EXPECT_EQ(0, zorv::runCommand({"reboot", "-f"}).status);
    EXPECT_EQ(0, zorv::runCommand({"sysconfig", "set", "HW_Version", "V2"}).status);
    zorv::runCommand({"true"});
    // Comparing the whole log checks the order and the joining by single spaces, and that a
    // harmless command is recorded too.
    EXPECT_EQ("reboot -f\nsysconfig set HW_Version V2\ntrue\n",
              zorv::test::readFile(root.at("/var/sim/commands.log")));
}

TEST(CommandRunner, ReplacementSeesTheArgvAndCanBeRemoved)
{
    zorv::test::TempRoot root; // the host runner records every command under the device root
    std::vector<std::string> seen;
    zorv::setCommandRunner([&seen](const std::vector<std::string>& argv) {
        seen = argv;
        zorv::CommandResult r;
        r.status = 7;
        r.output = "FPGA V1.2";
        return r;
    });
    zorv::CommandResult r = zorv::runCommand({"fpga", "-v"});
    // The callback holds a reference to the local vector, so it must be gone before this test
    // returns. The final echo shows that real programs run again.
    zorv::setCommandRunner(nullptr);
    EXPECT_EQ(7, r.status);
    EXPECT_EQ("FPGA V1.2", r.output);
    EXPECT_EQ((std::vector<std::string> {"fpga", "-v"}), seen);
    EXPECT_EQ("x\n", zorv::runCommand({"echo", "x"}).output);
}

} // namespace
