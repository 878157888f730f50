// The daemon as a process in a temporary root: one instance at a time, held by the lock and not by the file.

#include "childprocess.h"
#include "temproot.h"
#include "waitfor.h"

#include <chrono>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using zorv::test::ChildProcess;

class DaemonStartUp : public ::testing::Test {
protected:
    std::string lockFile() const { return m_root.at("/var/run/gridd.pid"); }

    bool startDaemon(ChildProcess& p)
    {
        if (!p.start(GRIDD_PATH, {"-debug"}, {"ZORV_ROOT=" + m_root.path()}))
            return false;
        // Ready once the lock file holds its process id.
        const auto locked = [&] { return zorv::test::readFile(lockFile()) == std::to_string(p.pid()); };
        return zorv::test::waitFor([&] { return locked() || !p.running(); }, 20s) && locked();
    }

    // Every trace file of one process (gridd_info_<date>_<n>.<pid>.log).
    std::string traceOf(pid_t pid)
    {
        const std::string dir = m_root.at("/log/gridd");
        const std::string suffix = "." + std::to_string(pid) + ".log";
        std::string all;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                    all += zorv::test::readFile(dir + "/" + n);
            }
            ::closedir(d);
        }
        return all;
    }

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
    EXPECT_EQ(std::to_string(first.pid()), zorv::test::readFile(lockFile()));
    first.stop();
}

TEST_F(DaemonStartUp, AStaleLockFileDoesNotBlockAStart)
{
    ASSERT_TRUE(zorv::test::writeFile(lockFile(), "999999"));
    ChildProcess daemon;
    ASSERT_TRUE(startDaemon(daemon));
    EXPECT_TRUE(daemon.running());
    daemon.stop();
}

} // namespace
