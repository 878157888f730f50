// Requests that fail: each kind ends in the failure callback once, on the GUI thread, and leaves nothing behind;
// many requests in flight keep their order; every request ends within its time-out.

#include "restexchange.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using zorv::resttest::Outcome;
using zorv::resttest::RestExchangeTest;

struct Failure {
    const char* name;
    const char* faults;   // faults.conf of the service
    const char* method;
    const char* url;
    const char* tunnel;   // nullptr: the test's own
    bool closedPort;      // over a tunnel to a port where nothing listens
    bool emptyPackage;
    bool sent;            // whether the service sees the request
    const char* errorText; // part of the error child's text; "" when there is no such text to look for
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class FailureTest : public RestExchangeTest, public ::testing::WithParamInterface<Failure> {
protected:
    // A request that succeeds after the one under test: once its callback has run, every outcome posted before
    // it has been delivered (one worker, one queue, in order).
    void drain()
    {
        auto sentinel = std::make_shared<Outcome>();
        commit(package("put", "/api/v1/sentinel"), sentinel);
        ASSERT_TRUE(waitDone(sentinel));
        ASSERT_TRUE(sentinel->ok);
    }
};

TEST_P(FailureTest, TheFailureCallbackRunsOnceOnTheGuiThreadAndNothingStays)
{
    const Failure& f = GetParam();
    ASSERT_TRUE(m_standIn.setFaults(f.faults));
    std::string tunnel = f.tunnel ? f.tunnel : kTunnel;
    if (f.closedPort) {
        tunnel = "refused";
        ZORV::TunnelManager::getInstance()->create(tunnel, ZORV::HTTP)->connectTo(
            "127.0.0.1", zorv::resttest::closedPort(), nullptr, nullptr);
    }
    auto p = f.emptyPackage ? Communicator_New::Zorv4th_New::HttpPackage(nullptr) : package(f.method, f.url);
    p.options.insert<int>("timeout", 1);
    auto outcome = std::make_shared<Outcome>();
    auto probe = std::make_shared<int>(0);
    std::weak_ptr<int> probeSeen = probe;
    QElapsedTimer clock;
    clock.start();
    std::weak_ptr<ResourceManager::Ticket> ticketSeen = commit(p, outcome, "Key", tunnel, std::move(probe));
    // The callback never runs inside the commit.
    EXPECT_EQ(0, outcome->calls);

    ASSERT_TRUE(waitDone(outcome));
    // Sound: failures are reported in milliseconds, the time-out after its 1 s; the fault, the request's own time-out
    // not honoured, fails only after the default 3 s.
    EXPECT_LT(clock.elapsed(), 2500);
    drain();
    EXPECT_EQ(1, outcome->calls);
    EXPECT_FALSE(outcome->ok);
    EXPECT_TRUE(outcome->onGuiThread);
    ASSERT_TRUE(outcome->result);
    const PResultSet answer = outcome->result->findPath("Key", "error");
    EXPECT_EQ(ResultSet::String, answer->type());
    EXPECT_NE(std::string::npos, answer->getString().find(f.errorText)) << answer->getString();
    EXPECT_EQ(f.sent ? 2u : 1u, m_standIn.records().size());
    // The ticket and everything its callback held are gone once the group is reported.
    EXPECT_TRUE(ticketSeen.expired());
    EXPECT_TRUE(probeSeen.expired());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureTest,
    ::testing::Values(
        Failure {"NotFound", "", "get", "/api/v1/device/none", nullptr, false, false, true, "Not Found"},
        Failure {"ServerError", "GET /api/v1/device/hw status=500\n", "get", "/api/v1/device/hw", nullptr, false, false,
                 true, "Internal Server Error"},
        Failure {"TimeOut", "* /api/v1/device/hw silent\n", "put", "/api/v1/device/hw", nullptr, false, false, true,
                 "cancel"},
        Failure {"RefusedConnection", "", "get", "/api/v1/device/hw", nullptr, true, false, false, "refused"},
        Failure {"UnregisteredTunnel", "", "get", "/api/v1/device/hw", "nobody", false, false, false,
                 "no HTTP tunnel \"nobody\""},
        Failure {"NoTunnelName", "", "get", "/api/v1/device/hw", "", false, false, false, "no tunnel"},
        Failure {"AnEmptyPackage", "", "get", "", nullptr, false, true, false, "no request"},
        Failure {"NoSuchMethod", "", "fetch", "/api/v1/device/hw", nullptr, false, false, false, "invalid method"}),
    [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });

class FlowTest : public RestExchangeTest {};

TEST_F(FlowTest, ManyRequestsInFlightKeepTheirOrder)
{
    ASSERT_TRUE(m_standIn.setFaults("* /api/v1/slow delay=40\n* /api/v1/bad status=500\n"));
    constexpr int kRequests = 30;
    std::vector<int> order;
    std::vector<bool> oks;
    for (int i = 0; i < kRequests; ++i) {
        const char* url = i % 3 == 0 ? "/api/v1/slow" : i % 3 == 1 ? "/api/v1/bad" : "/api/v1/fast";
        auto p = package(i % 2 ? "put" : "post", url);
        p.setRequestData(QByteArray::number(i));
        auto ticket = std::make_shared<ResourceManager::Ticket>(kTunnel, p, "Key");
        ticket->commit([&order, &oks, i](bool ok, PResultSet) {
            order.push_back(i);
            oks.push_back(ok);
        });
    }
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return order.size() == kRequests; }, 20000));
    std::vector<int> expected(kRequests);
    for (int i = 0; i < kRequests; ++i)
        expected[i] = i;
    EXPECT_EQ(expected, order);
    for (int i = 0; i < kRequests; ++i)
        EXPECT_EQ(i % 3 != 1, oks[i]) << i;
    const auto records = m_standIn.records();
    ASSERT_EQ(static_cast<size_t>(kRequests), records.size());
    for (int i = 0; i < kRequests; ++i)
        EXPECT_EQ(std::to_string(i), records[i].body);
}

TEST_F(FlowTest, ASilentServiceHoldsTheNextRequestForOneTimeOutOnly)
{
    ASSERT_TRUE(m_standIn.setFaults("* /api/v1/quiet silent\n"));
    auto held = package("get", "/api/v1/quiet");
    held.options.insert<int>("timeout", 1);
    auto first = std::make_shared<Outcome>();
    commit(held, first);
    auto second = std::make_shared<Outcome>();
    commit(package("put", "/api/v1/next"), second);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitDone(second));
    EXPECT_EQ(1, first->calls);
    EXPECT_FALSE(first->ok);
    EXPECT_TRUE(second->ok);
    EXPECT_GE(clock.elapsed(), 900);
    // Sound: the held request's 1 s, then an answer in milliseconds; the fault, its own time-out not honoured (the
    // default 3 s) or the next request waiting out a time-out of its own, gives 3 s or more.
    EXPECT_LT(clock.elapsed(), 2500);
}

TEST_F(FlowTest, ATimeOutOfZeroOrLessIsTheDefaultOfThreeSeconds)
{
    ASSERT_TRUE(m_standIn.setFaults("* /api/v1/quiet silent\n"));
    auto p = package("get", "/api/v1/quiet");
    p.options.insert<int>("timeout", -1);
    auto outcome = std::make_shared<Outcome>();
    QElapsedTimer clock;
    clock.start();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome, 10000));
    EXPECT_FALSE(outcome->ok);
    EXPECT_GE(clock.elapsed(), 2900);
    // Sound: the 3 s; the fault, a request that is never aborted, ends only with the wait above.
    EXPECT_LT(clock.elapsed(), 6000);
}

TEST_F(FlowTest, AnAbandonedRequestsOutcomeIsDropped)
{
    ASSERT_TRUE(m_standIn.setFaults("* /api/v1/slow delay=200\n"));
    bool called = false;
    {
        // Sent outside a group: only the caller holds it, and lets it go while it is in flight.
        auto ticket = std::make_shared<ResourceManager::Ticket>(kTunnel, package("get", "/api/v1/slow"), "Key");
        ticket->send();
        EXPECT_EQ(ResourceManager::Ticket::Sent, ticket->state());
        ticket->then([&](PResultSet, std::shared_ptr<ResourceManager::Ticket>) { called = true; });
    }
    auto after = std::make_shared<Outcome>();
    commit(package("put", "/api/v1/after"), after);
    ASSERT_TRUE(waitDone(after));
    EXPECT_FALSE(called);
    EXPECT_EQ(2u, m_standIn.records().size());
}

} // namespace
