// The panel ends with requests pending: the worker is stopped and joined, the request in flight is dropped, and
// the program exits at once with status 0 (the sanitizers would make it fail on a leak or a race at exit).

#include "httpapistandin.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

TEST(RestExitTest, TheProgramEndsCleanlyWithRequestsPending)
{
    zorv::test::TempRoot root;
    zorv::test::HttpApiStandIn standIn;
    ASSERT_TRUE(standIn.start(ZORV_HTTPAPI_PATH, root.path()));
    ASSERT_TRUE(standIn.setFaults("* * silent\n"));
    zorv::test::ChildProcess program;
    ASSERT_TRUE(program.start(RESTEXIT_PATH, {},
                              {"ZORV_ROOT=" + root.path(), "ZORV_HTTPAPI_PORT=" + std::to_string(standIn.port()),
                               "QT_QPA_PLATFORM=offscreen"}));
    const auto started = std::chrono::steady_clock::now();
    // Each request waits up to 60 s for its answer: only a stop of the worker lets the program end sooner.
    const int status = program.wait(20000ms);
    ASSERT_NE(-1, status) << "the program did not end";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 15s);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(1u, standIn.records().size());
    standIn.process().signal(SIGKILL);
}

} // namespace
