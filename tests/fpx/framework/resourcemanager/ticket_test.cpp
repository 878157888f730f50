// Request tickets and their groups against the service: one answer under "Root", groups joined with parellel,
// follow-up steps, and the release of a group once it is reported.

#include "restexchange.h"

#include <gtest/gtest.h>

namespace {

using ResourceManager::PTicket;
using ResourceManager::Ticket;
using zorv::resttest::RestExchangeTest;

// What a commit callback received. The number of calls is kept besides the result so that a second
// report can be noticed.
struct Report {
    int calls = 0;
    bool ok = false;
    PResultSet root;
};

// Gives the tests one prepared answer, one failing path and one slow path. "/api/v1/fine" is not
// configured here; the tests expect success from it.
class TicketTest : public RestExchangeTest {
protected:
    void SetUp() override
    {
        RestExchangeTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // half-configured service.
        ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/screens/4/gamma", R"({"code":0,"data":{"g":1}})"));
        ASSERT_TRUE(m_standIn.setFaults("* /api/v1/bad status=500\n* /api/v1/slow delay=100\n"));
    }

    // Makes a ticket without sending it; sending starts with commit. Without an id no placeholder
    // is set, so a URL that contains "{id}" needs the last argument.
    PTicket ticket(const char* method, const char* url, const std::string& key, const char* id = nullptr)
    {
        auto p = package(method, url);
        if (id)
            p.addPlaceHolders("id", id);
        return std::make_shared<Ticket>(kTunnel, p, key);
    }

    // The callback holds its own shared_ptr to the report, so the report stays valid for as long
    // as a ticket keeps the callback. The release test reads the use count for the same reason.
    static std::function<void(bool, PResultSet)> into(const std::shared_ptr<Report>& report)
    {
        return [report](bool ok, PResultSet root) {
            ++report->calls;
            report->ok = ok;
            report->root = root;
        };
    }

    // Waits until the first call, at most 10 s, and tells whether it came. A report that has
    // already been called returns true at once, so each commit needs a fresh one.
    static bool reported(const std::shared_ptr<Report>& report)
    {
        return zorv::fpxtest::waitFor([&] { return report->calls > 0; }, 10000);
    }
};

// Follows one ticket from its commit to its report, first for an answer that succeeds and then for
// one that fails.
TEST_F(TicketTest, OneAnswerUnderRootWithTheIdOfItsRequest)
{
    auto report = std::make_shared<Report>();
    PTicket t = ticket("get", "/api/v1/device/screens/{id}/gamma", "ScreenGamma", "4");
    EXPECT_EQ("4", t->id());
    t->commit(into(report));
    // The ticket is Sent as soon as commit returns; the answer has not been handled yet.
    EXPECT_EQ(Ticket::Sent, t->state());
    ASSERT_TRUE(reported(report));
    EXPECT_TRUE(report->ok);
    EXPECT_EQ(ResultSet::rootKey, report->root->key());
    ASSERT_EQ(1u, report->root->getList().size());
    EXPECT_EQ("4", report->root->findPath("ScreenGamma", "id")->getString());
    // The answer is reached by ticket key, then by the request's id as a number, then by a dotted
    // path inside the answer's body, where "g" is 1.
    EXPECT_EQ(1, report->root->findPath("ScreenGamma", 4ULL, "data.g")->getInt());
    EXPECT_EQ(Ticket::Succeeded, t->state());

    // A failed answer has the same shape, without the id.
    report = std::make_shared<Report>();
    // The id is given although the URL has no place for it, so its absence from the failed result
    // below is not due to a missing argument.
    t = ticket("get", "/api/v1/bad", "Bad", "4");
    t->commit(into(report));
    ASSERT_TRUE(reported(report));
    EXPECT_FALSE(report->ok);
    // A path that does not exist gives a result of type Null and not a null pointer, so it can be
    // used without a check.
    EXPECT_EQ(ResultSet::Null, report->root->findPath("Bad", "id")->type());
    EXPECT_EQ(ResultSet::String, report->root->findPath("Bad", "error")->type());
    EXPECT_EQ(Ticket::Failed, t->state());

}

// Runs twice, with a second request that succeeds and with one that fails, as a single failure
// must make the whole group's result false while both answers are still delivered.
TEST_F(TicketTest, AGroupIsSentInAddressOrderAndReportedOnceWithEveryAnswer)
{
    for (const char* second : {"/api/v1/fine", "/api/v1/bad"}) {
        // The records of both rounds accumulate, so the requests of this round are found relative
        // to this count.
        const size_t before = m_standIn.records().size();
        auto report = std::make_shared<Report>();
        PTicket a = ticket("put", "/api/v1/slow", "A");
        PTicket b = ticket("put", second, "B");
        // Joining is enough: just a is committed, yet both requests go out and share one report.
        a->parellel(b);
        a->commit(into(report));
        ASSERT_TRUE(reported(report));
        // Reported after the slower answer, with both under "Root".
        ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return m_standIn.records().size() == before + 2; }));
        // Gives a possible second report the chance to be delivered before the calls are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(1, report->calls);
        EXPECT_EQ(std::string(second) == "/api/v1/fine", report->ok) << second;
        EXPECT_EQ(1u, report->root->getList("A").size());
        EXPECT_EQ(1u, report->root->getList("B").size());
        const auto records = m_standIn.records();
        // The sending order follows the addresses of the ticket objects and not the order of
        // joining, and addresses vary from run to run, so the expected first path must be worked
        // out here.
        const bool aFirst = a.get() < b.get();
        EXPECT_EQ(aFirst ? "/api/v1/slow" : second, records[before].path);
    }
}

// Checks when a follow-up step runs: after its own ticket's answer and before the group's report,
// so that tickets added by the step still count.
TEST_F(TicketTest, AFollowUpJoinsTheGroupBeforeItIsReported)
{
    auto report = std::make_shared<Report>();
    PResultSet seenByStep;
    PTicket first = ticket("get", "/api/v1/device/screens/{id}/gamma", "ScreenGamma", "4");
    first->then([&](PResultSet answer, PTicket next) {
        seenByStep = answer;
        EXPECT_EQ(0, report->calls);
        // The slow path makes the order visible: a report sent without waiting for this ticket
        // would lack the "FollowUp" entry.
        next->parellel(ticket("put", "/api/v1/slow", "FollowUp"));
    });
    first->commit(into(report));
    ASSERT_TRUE(reported(report));
    ASSERT_TRUE(seenByStep);
    EXPECT_EQ("ScreenGamma", seenByStep->key());
    EXPECT_TRUE(report->ok);
    EXPECT_EQ(1u, report->root->getList("ScreenGamma").size());
    EXPECT_EQ(1u, report->root->getList("FollowUp").size());
    EXPECT_EQ(2u, m_standIn.records().size());

    // A step that adds nothing: the group is reported right after it.
    report = std::make_shared<Report>();
    // Declared outside the callbacks and captured by reference, so it must outlive the tickets
    // that run them.
    bool stepRan = false;
    PTicket alone = ticket("put", "/api/v1/fine", "Alone");
    alone->then([&](PResultSet, PTicket) { stepRan = true; });
    alone->commit(into(report));
    ASSERT_TRUE(reported(report));
    EXPECT_TRUE(stepRan);
    EXPECT_TRUE(report->ok);

    // A failed ticket runs no step.
    report = std::make_shared<Report>();
    stepRan = false;
    // The failure ends the chain: the callback is told false, and the step, which relies on an
    // answer, is passed over.
    PTicket failing = ticket("get", "/api/v1/bad", "Bad");
    failing->then([&](PResultSet, PTicket) { stepRan = true; });
    failing->commit(into(report));
    ASSERT_TRUE(reported(report));
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(report->ok);
}

// Checks ownership once a group is done: the group must drop its members and its callback, or
// tickets that refer to each other would never be freed.
TEST_F(TicketTest, AReportedGroupIsReleasedAndNotReportedAgain)
{
    auto report = std::make_shared<Report>();
    PTicket a = ticket("put", "/api/v1/fine", "A");
    // The only strong pointer outside the group dies with this lambda, so from here on the partner
    // lives through the group alone.
    std::weak_ptr<Ticket> b = [&] {
        PTicket other = ticket("put", "/api/v1/fine", "B");
        a->parellel(other);
        return other;
    }();
    a->commit(into(report));
    ASSERT_TRUE(reported(report));
    // Only the caller's pointer holds its ticket now; its partner and the callback are gone.
    EXPECT_TRUE(b.expired());
    // One reference means that the copy inside the callback has been destroyed together with the
    // callback.
    EXPECT_EQ(1, report.use_count());
    // Committing a finished ticket again has no effect: no further report comes and the service
    // still counts just the two requests of the group.
    a->commit(into(report));
    QCoreApplication::processEvents();
    EXPECT_EQ(1, report->calls);
    EXPECT_EQ(2u, m_standIn.records().size());
    std::weak_ptr<Ticket> seen = a;
    a.reset();
    EXPECT_TRUE(seen.expired());
}

// Destroying a ticket that was never committed must neither send nor leak it.
TEST_F(TicketTest, AnUncommittedTicketSendsNothing)
{
    std::weak_ptr<Ticket> seen;
    {
        PTicket t = ticket("put", "/api/v1/fine", "A");
        seen = t;
        EXPECT_EQ(Ticket::New, t->state());
    }
    EXPECT_TRUE(seen.expired());
    auto report = std::make_shared<Report>();
    // This later request proves that nothing else was sent: once its report has come, the service
    // must hold exactly one record. The ticket is a temporary, so a committed ticket also stays
    // alive without a pointer held by the caller.
    ticket("put", "/api/v1/sentinel", "S")->commit(into(report));
    ASSERT_TRUE(reported(report));
    ASSERT_EQ(1u, m_standIn.records().size());
    EXPECT_EQ("/api/v1/sentinel", m_standIn.records()[0].path);
}

} // namespace
