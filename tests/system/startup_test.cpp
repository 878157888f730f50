// The daemon as a process in a temporary root: one instance at a time, held by the lock and not by the file.

#include "simtest.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using zorv::test::ChildProcess;

// Starts real daemon processes on a temporary root that is fresh for each test, and judges them by
// exit status, trace and the process id in the lock file. A start counts as done once that file
// names the new process, so both tests go through startDaemon before they check anything else.
class DaemonStartUp : public ::testing::Test {
protected:
    std::string lockFile() const { return m_root.at("/var/run/gridd.pid"); }

    bool startDaemon(ChildProcess& p)
    {
        if (!p.start(GRIDD_PATH, {"-debug"}, {"ZORV_ROOT=" + m_root.path()}))
            return false;
        // Ready once the lock file holds its process id.
        const auto locked = [&] { return zorv::test::readFile(lockFile()) == std::to_string(p.pid()); };
        // An early exit ends the wait at once instead of using up the 20 s; the second locked()
        // then turns that case into false.
        return zorv::test::waitFor([&] { return locked() || !p.running(); }, 20s) && locked();
    }

    std::string traceOf(pid_t pid) const { return zorv::test::traceOf(m_root.path(), pid); }

    zorv::test::TempRoot m_root;
};

TEST_F(DaemonStartUp, ASecondInstanceExitsWith1WhileTheFirstKeepsItsLock)
{
    ChildProcess first;
    ASSERT_TRUE(startDaemon(first));

    ChildProcess second;
    ASSERT_TRUE(second.start(GRIDD_PATH, {"-debug"}, {"ZORV_ROOT=" + m_root.path()}));
    const pid_t secondPid = second.pid();
    const int status = second.wait(20s);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_NE(std::string::npos, traceOf(secondPid).find("Process is already running")) << "pid " << secondPid;

    EXPECT_TRUE(first.running());
    // The losing instance must also leave the file's text alone, not just exit.
    EXPECT_EQ(std::to_string(first.pid()), zorv::test::readFile(lockFile()));
    first.stop();
}

TEST_F(DaemonStartUp, AStaleLockFileDoesNotBlockAStart)
{
    // Leftover text with no lock held on it; startDaemon succeeds only after the daemon has
    // replaced 999999 with its own id.
    ASSERT_TRUE(zorv::test::writeFile(lockFile(), "999999"));
    ChildProcess daemon;
    ASSERT_TRUE(startDaemon(daemon));
    EXPECT_TRUE(daemon.running());
    daemon.stop();
}

} // namespace
