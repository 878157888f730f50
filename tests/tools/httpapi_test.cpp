// zorv-httpapi as a person or a test meets it: what it records of each request, what it answers, the faults it
// plays on demand, and its start and stop.

#include "httpapi.h"
#include "httpapistandin.h"
#include "temproot.h"
#include "waitfor.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using zorv::test::HttpApiStandIn;

class HttpApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(standIn.start(ZORV_HTTPAPI_PATH, root.path())); }

    httplib::Client client() const
    {
        httplib::Client c("127.0.0.1", standIn.port());
        c.set_read_timeout(5, 0);
        return c;
    }

    zorv::test::TempRoot root;
    HttpApiStandIn standIn;
};

TEST_F(HttpApiTest, RecordsMethodTargetHeadersAndBodyOfEveryRequest)
{
    auto c = client();
    const httplib::Headers headers {{"X-Probe", "one two"}};
    ASSERT_TRUE(c.Put("/api/v1/device/screens/5/gamma?b=x%20y&a=1%262", headers, "{\"value\":\"\xc3\xa4\"}",
                      "application/json;charset=utf-8"));
    ASSERT_TRUE(c.Delete("/api/v1/device/inputs/3/backup"));
    // Records are waited for, not assumed to be there once the answers are; the size check after
    // it guards the indexing below.
    ASSERT_TRUE(standIn.waitForRecords(2));
    const auto records = standIn.records();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("PUT", records[0].method);
    // The target as it came, percent-encoding and query order untouched.
    EXPECT_EQ("/api/v1/device/screens/5/gamma?b=x%20y&a=1%262", records[0].target);
    EXPECT_EQ("/api/v1/device/screens/5/gamma", records[0].path);
    EXPECT_EQ("b=x%20y&a=1%262", records[0].query);
    EXPECT_EQ("one two", records[0].header("X-Probe"));
    // Asked for in lower case although httplib sends Content-Type, so the lookup must not depend
    // on the case of the name.
    EXPECT_EQ("application/json;charset=utf-8", records[0].header("content-type"));
    EXPECT_EQ("{\"value\":\"\xc3\xa4\"}", records[0].body);
    // The client sent no such header; httplib's server side adds one of this name to a request by
    // itself, and a record should hold only what came over the wire.
    EXPECT_FALSE(records[0].hasHeader("REMOTE_ADDR"));
    EXPECT_EQ("DELETE", records[1].method);
    EXPECT_EQ("", records[1].query);
}

// One row of the answer table. method is what the client sends and fileMethod whose file exists,
// so a row can set them apart to show that one method's file does not answer another.
struct AnswerCase {
    // Serves as the suffix of the generated test's name, so it must be unique and made of letters
    // and digits.
    const char* name;
    const char* method;
    const char* fileMethod; // the method whose answer file is written; nullptr: none
    int status;
    const char* body;
    const char* path = nullptr; // nullptr: a resource without a standing answer
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class HttpApiAnswerTest : public HttpApiTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(HttpApiAnswerTest, AnswersFromItsFilesElseAsAServiceWould)
{
    const AnswerCase& c = GetParam();
    const std::string path = c.path ? c.path : "/api/v1/device/screens/1/gamma";
    if (c.fileMethod) {
        // Every file gets this same text, so a row expecting it proves that the answer came from
        // the file and not from a built-in default.
        ASSERT_TRUE(standIn.setAnswer(c.fileMethod, path, R"({"code":0,"data":["a.rcfgx","b.rcfgx"]})"));
    }
    auto cl = client();
    // Any method but GET is sent as a PUT; a row with another method needs a branch of its own
    // here.
    const auto response =
        std::string(c.method) == "GET" ? cl.Get(path.c_str()) : cl.Put(path.c_str(), "{}", "application/json");
    ASSERT_TRUE(response);
    EXPECT_EQ(c.status, response->status);
    EXPECT_EQ(c.body, response->body);
    EXPECT_EQ("application/json", response->get_header_value("Content-Type"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpApiAnswerTest,
    ::testing::Values(AnswerCase {"GetFromItsFile", "GET", "GET", 200, R"({"code":0,"data":["a.rcfgx","b.rcfgx"]})"},
                      AnswerCase {"GetWithoutAFile", "GET", nullptr, 404, R"({"code":404,"message":"no such resource"})"},
                      AnswerCase {"GetBesideAnotherMethodsFile", "GET", "PUT", 404,
                                  R"({"code":404,"message":"no such resource"})"},
                      AnswerCase {"PutFromItsFile", "PUT", "PUT", 200, R"({"code":0,"data":["a.rcfgx","b.rcfgx"]})"},
                      AnswerCase {"PutWithoutAFile", "PUT", nullptr, 200, R"({"code":0})"},
                      AnswerCase {"CabinetFilesWithoutAFileAreNone", "GET", nullptr, 200, R"({"code":0,"data":[]})",
                                  "/api/v1/device/cabinets/cfgfile"},
                      AnswerCase {"CabinetFilesFromTheirFile", "GET", "GET", 200,
                                  R"({"code":0,"data":["a.rcfgx","b.rcfgx"]})", "/api/v1/device/cabinets/cfgfile"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(HttpApiTest, APathThatLeavesItsFolderIsRefused)
{
    // A file beside the answers that a "..", once decoded, would reach.
    ASSERT_TRUE(zorv::test::writeFile(root.path() + "/etc/sim/GET.json", "{\"secret\":1}"));
    auto c = client();
    // A plain "..", a percent-encoded one, an empty segment and a single dot. The second is caught
    // only if the check sees the decoded path. Status 400 tells a refusal from the 404 of a
    // resource that merely has no file.
    for (const char* path : {"/api/..", "/api/v1/%2E%2E", "/api//v1", "/./x"}) {
        const auto response = c.Get(path);
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(400, response->status) << path;
        EXPECT_EQ(std::string::npos, response->body.find("secret")) << path;
    }
}

TEST_F(HttpApiTest, FaultsAnswerWithTheStatusAfterTheDelay)
{
    // The first matching rule wins: GET /api/v1/a yields 500 although the last line says 200. The
    // line that is no rule must not spoil those around it.
    ASSERT_TRUE(standIn.setFaults("# one rule a line\n"
                                  "GET /api/v1/a status=500\n"
                                  "* /api/v1/b status=404 delay=300\n"
                                  "PUT * delay=200\n"
                                  "this is not a rule\n"
                                  "GET /api/v1/a status=200\n"));
    auto c = client();
    auto response = c.Get("/api/v1/a");
    ASSERT_TRUE(response);
    EXPECT_EQ(500, response->status);
    EXPECT_EQ(R"({"code":500,"message":"simulated error"})", response->body);

    // Taken before the request is sent, so the measured time includes the whole delay. Only a
    // lower bound is checked, as a slow machine may add to it.
    const auto started = std::chrono::steady_clock::now();
    response = c.Post("/api/v1/b", "{}", "application/json");
    ASSERT_TRUE(response);
    EXPECT_EQ(404, response->status);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);

    // The PUT rule has a delay but no status, so the answer still comes from the file.
    ASSERT_TRUE(standIn.setAnswer("PUT", "/api/v1/c", R"({"code":0,"data":7})"));
    response = c.Put("/api/v1/c", "{}", "application/json");
    ASSERT_TRUE(response);
    EXPECT_EQ(200, response->status);
    EXPECT_EQ(R"({"code":0,"data":7})", response->body);

    // faults.conf is read for every request: gone, the faults are gone.
    ASSERT_TRUE(standIn.setFaults(""));
    response = c.Get("/api/v1/a");
    ASSERT_TRUE(response);
    EXPECT_EQ(404, response->status);
}

TEST_F(HttpApiTest, SilenceHoldsTheAnswerAndStillStopsPromptly)
{
    ASSERT_TRUE(standIn.setFaults("* /api/v1/quiet silent\n"));
    httplib::Client c("127.0.0.1", standIn.port());
    c.set_read_timeout(1, 0);
    // The result is false when no response came within the 1 s read timeout; the request must be
    // recorded all the same.
    EXPECT_FALSE(c.Get("/api/v1/quiet"));
    ASSERT_TRUE(standIn.waitForRecords(1));
    // Held requests never keep it from stopping.
    std::thread held([&] {
        httplib::Client other("127.0.0.1", standIn.port());
        other.set_read_timeout(30, 0);
        other.Get("/api/v1/quiet");
    });
    // The second record shows that the request has arrived and is being held; stopping earlier
    // could miss the case under test.
    ASSERT_TRUE(standIn.waitForRecords(2));
    const auto started = std::chrono::steady_clock::now();
    const int status = standIn.process().stop(10000ms);
    held.join();
    // True only for a process that exited by itself, so one ended by a signal fails here.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(0, WEXITSTATUS(status));
    // Sound: tens of milliseconds; the fault, a held request that keeps the stand-in from stopping, holds it for the
    // stop's 10 s grace, or the held client's 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_FALSE(zorv::test::fileExists(root.path() + "/run/httpapi.ready"));
}

// No --port is passed, so the port can only come from the environment variable. The ready file
// must name that port, followed by a newline.
TEST(HttpApiStartTest, ListensOnThePortOfTheVariable)
{
    zorv::test::TempRoot root;
    const uint16_t port = zorv::test::freePort();
    zorv::test::ChildProcess process;
    ASSERT_TRUE(process.start(ZORV_HTTPAPI_PATH, {"--root", root.path(), "--quiet"},
                              {"ZORV_HTTPAPI_PORT=" + std::to_string(port)}));
    ASSERT_TRUE(process.waitForPath(root.path() + "/run/httpapi.ready", 10000ms));
    EXPECT_EQ(std::to_string(port) + "\n", zorv::test::readFile(root.path() + "/run/httpapi.ready"));
    httplib::Client c("127.0.0.1", port);
    const auto response = c.Get("/api/v1/device/hw");
    ASSERT_TRUE(response);
    EXPECT_EQ(404, response->status);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class HttpApiRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(HttpApiRefusalTest, RefusesToStart)
{
    zorv::test::TempRoot root;
    std::vector<std::string> args = GetParam().args;
    // The table's rows are built before any temporary root exists, so they carry the word ROOT and
    // the real path is put in here, in a copy because GetParam() is const.
    for (std::string& a : args) {
        if (a == "ROOT")
            a = root.path();
    }
    zorv::test::ChildProcess process;
    ASSERT_TRUE(process.start(ZORV_HTTPAPI_PATH, args, GetParam().env));
    // Nothing asks the process to stop: it has to give up by itself, with status 2 where an
    // orderly stop gives 0.
    const int status = process.wait(10000ms);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(2, WEXITSTATUS(status));
}

// Each row has one thing wrong. "80x" starts with a valid number, so a parser that stops at the
// first non-digit would let it through; 70000 is a number but above 65535, the highest port.
INSTANTIATE_TEST_SUITE_P(
    Usage, HttpApiRefusalTest,
    ::testing::Values(RefusalCase {"TheMachinesOwnRoot", {"--root", "/", "--port", "0"}, {}},
                      RefusalCase {"NoRoot", {"--port", "0"}, {"ZORV_ROOT="}},
                      RefusalCase {"APortThatIsNoNumber", {"--root", "ROOT", "--port", "80x"}, {}},
                      RefusalCase {"AVariableThatIsNoPort", {"--root", "ROOT"}, {"ZORV_HTTPAPI_PORT=70000"}},
                      RefusalCase {"AnUnknownOption", {"--root", "ROOT", "--verbose"}, {}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// faults.conf lines and the answer files, by themselves.
TEST(HttpApiRulesTest, FaultLinesAndTheirMatch)
{
    std::vector<std::string> errors;
    const auto rules = zorv::httpapi::parseFaults("GET /a status=503 delay=10\n"
                                                  "  # a comment\n\n"
                                                  "* * silent # the rest\n"
                                                  "GET\n"
                                                  "GET /b status=99\n"
                                                  "GET /b delay=-1\n"
                                                  "GET /b loud\n",
                                                  errors);
    ASSERT_EQ(2u, rules.size());
    // The four are the GET without a path, status=99, delay=-1 and the unknown word loud. Comments
    // and blank lines count neither as rules nor as errors.
    EXPECT_EQ(4u, errors.size());
    // Both rules match GET /a; the earlier one is taken, hence not silent. PUT /a fails the first
    // on its method and falls through to "* *".
    auto fault = zorv::httpapi::findFault(rules, "GET", "/a");
    ASSERT_TRUE(fault);
    EXPECT_EQ(503, fault->status);
    EXPECT_EQ(10, fault->delayMs);
    EXPECT_FALSE(fault->silent);
    fault = zorv::httpapi::findFault(rules, "PUT", "/a");
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->silent);
    EXPECT_FALSE(zorv::httpapi::findFault({}, "GET", "/a"));
}

TEST(HttpApiRulesTest, AnswerFilesStayInTheirFolder)
{
    using zorv::httpapi::answerFile;
    EXPECT_EQ("/r/api/v1/device/hw/GET.json", answerFile("/r", "GET", "/api/v1/device/hw"));
    // Only a whole segment of "." or ".." is refused; a name that merely begins with dots is an
    // ordinary folder.
    EXPECT_EQ("/r/x/..a/PUT.json", answerFile("/r", "PUT", "/x/..a"));
    // An empty result means the path is refused. Besides dot segments that covers a path without a
    // leading slash, an empty segment and a trailing slash.
    for (const char* path : {"", "/", "x", "/a/../b", "/..", "/a/.", "/a//b", "/a/"})
        EXPECT_EQ("", answerFile("/r", "GET", path)) << path;
    // The length is given because a plain literal would end at the NUL and pass as "/a". The four
    // bytes are the slash, a, NUL and b; C file calls would cut such a path short.
    EXPECT_EQ("", answerFile("/r", "GET", std::string("/a\0b", 4)));
}

} // namespace
