// The panel ends with requests pending: the worker is stopped and joined, the request in flight is dropped, and
// the program exits at once with status 0 (the sanitizers would make it fail on a leak or a race at exit). And a
// program whose first network object is the worker's leaves at any point of its work with the worker stopped
// before Qt's network-configuration thread, and no thread running on into the static destructors.

#include "httpapistandin.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/wait.h>
#include <vector>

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

TEST(RestExitTest, TheWorkerAndQtsNetworkThreadStopInOrderWhereverTheProgramLeaves)
{
    zorv::test::TempRoot root;
    zorv::test::HttpApiStandIn standIn;
    ASSERT_TRUE(standIn.start(ZORV_HTTPAPI_PATH, root.path()));
    ASSERT_TRUE(standIn.setFaults("* * delay=4\n"));
    // From before the worker runs to outcomes posted and not yet delivered, a millisecond apart.
    std::vector<std::string> failed;
    int runs = 0;
    for (int leaveMs = 0; leaveMs <= 40; ++leaveMs, ++runs) {
        zorv::test::ChildProcess program;
        ASSERT_TRUE(program.start(RESTEXIT_PATH, {"anytime", std::to_string(leaveMs)},
                                  {"ZORV_ROOT=" + root.path(), "ZORV_HTTPAPI_PORT=" + std::to_string(standIn.port())}));
        const int status = program.wait(20000ms);
        const std::string run = "leaving after " + std::to_string(leaveMs) + " ms: ";
        if (status == -1)
            failed.push_back(run + "did not end");
        else if (!WIFEXITED(status))
            failed.push_back(run + "signal " + std::to_string(WTERMSIG(status)));
        else if (WEXITSTATUS(status) != 0)
            failed.push_back(run + "exit " + std::to_string(WEXITSTATUS(status)));
    }
    EXPECT_TRUE(failed.empty()) << failed.size() << " of " << runs << " runs:\n" << ::testing::PrintToString(failed);
    standIn.process().signal(SIGKILL);
}

} // namespace
