// The request entry points (GET, PUT, POST), the adapter and the action framework, on their own: this program
// defines the request processing they end in itself (in place of the library's), recording what each entry point
// hands it and answering with a ticket, so the wrappers, ids and follow-up steps are seen apart from the request
// they become. What the real processing makes of the same forms at the service: processing_test.cpp.

#include "action.h"
#include "actionmanager.h"
#include "fpxtest.h"
#include "httpadapter.h"
#include "httptunnel.h"
#include "tunnelmanager.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// One call of the request processing.
struct ProcessCall {
    // Tells which overload of process was reached, since the overloads differ only in their
    // parameters. The overload that takes a byte pointer and a length records "bytes".
    std::string row; // "values", "list", "valuesResult", "listResult", "valuesNoCallback", "listNoCallback", "maps"
    std::string urlKey;
    std::string tunnelName;
    std::string method;
    QMap<QString, QString> parameters;
    QMap<QString, QString> placeholders;
    // A call fills either p or list, according to its row. The "maps" row fills neither, so both
    // stay default constructed there.
    Parameters p;
    std::vector<Parameters> list;
    // Of the four success callbacks, only the one whose type matches the overload is set. The
    // others stay empty, and calling an empty one throws std::bad_function_call, so a test must
    // pick the member that fits the row.
    std::function<void(Parameters, std::string)> onDone;
    std::function<void(std::vector<Parameters>, std::string)> onListDone;
    std::function<void(Parameters, std::string, PResultSet)> onResult;
    std::function<void(std::vector<Parameters>, std::string, PResultSet)> onListResult;
    std::function<void()> onFail;
    // The very pointer that was returned to the entry point, kept so that a test can compare
    // identity.
    ResourceManager::PTicket ticket;
};

// Filled by the process definitions below and emptied by ActionTest::take, oldest call first. It
// is global because process is a free function and knows nothing of the fixture.
std::deque<ProcessCall> g_calls;

// Sets the fields that all overloads have in common. The caller adds the values and callbacks of
// its own form before passing the call to recorded.
ProcessCall made(const char* row, std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                 QMap<QString, QString> const& parameters, QMap<QString, QString> const& placeholders)
{
    ProcessCall c;
    c.row = row;
    c.urlKey = urlKey;
    c.tunnelName = tunnelName;
    c.method = method;
    c.parameters = parameters;
    c.placeholders = placeholders;
    return c;
}

// Takes the call by value and sets the ticket before queueing it, so the queued copy and the
// returned pointer share one Ticket. The ticket is not committed here: a callback runs only when a
// test calls it.
ResourceManager::PTicket recorded(ProcessCall call)
{
    call.ticket = std::make_shared<ResourceManager::Ticket>();
    g_calls.push_back(call);
    return call.ticket;
}

} // namespace

namespace Action {

// The signature must agree with the one the entry points were compiled against. With other
// parameter types this would be a separate overload, and their calls would not end up here.
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, std::function<void(Parameters, std::string)> onDone,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    ProcessCall c = made("values", urlKey, tunnelName, method, parameters, placeholders);
    c.p = p;
    c.onDone = onDone;
    c.onFail = onFail;
    return recorded(c);
}

// The list twin of the form above: the values go to list and the callback to onListDone, so a test
// for this row calls onListDone and not onDone.
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list,
                                 std::function<void(std::vector<Parameters>, std::string)> onDone,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    ProcessCall c = made("list", urlKey, tunnelName, method, parameters, placeholders);
    c.list = list;
    c.onListDone = onDone;
    c.onFail = onFail;
    return recorded(c);
}

// Differs from the "values" form only in the success callback, which also takes a PResultSet. The
// row name is what lets the table tell the two apart.
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, std::function<void(Parameters, std::string, PResultSet)> onResult,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    ProcessCall c = made("valuesResult", urlKey, tunnelName, method, parameters, placeholders);
    c.p = p;
    c.onResult = onResult;
    c.onFail = onFail;
    return recorded(c);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list,
                                 std::function<void(std::vector<Parameters>, std::string, PResultSet)> onResult,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    ProcessCall c = made("listResult", urlKey, tunnelName, method, parameters, placeholders);
    c.list = list;
    c.onListResult = onResult;
    c.onFail = onFail;
    return recorded(c);
}

// Without callbacks, onDone and onFail stay empty in the record, so a test of this row can look at
// the pieces but cannot play an answer.
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, QueryMap const& parameters, PlaceHolderMap const& placeholders)
{
    ProcessCall c = made("valuesNoCallback", urlKey, tunnelName, method, parameters, placeholders);
    c.p = p;
    return recorded(c);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    ProcessCall c = made("listNoCallback", urlKey, tunnelName, method, parameters, placeholders);
    c.list = list;
    return recorded(c);
}

// Receives no Parameters at all. A get with an id and values but no callback also ends here, so of
// those values only the placeholders, already merged into the map, can be seen.
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 QueryMap const& parameters, PlaceHolderMap const& placeholders)
{
    return recorded(made("maps", urlKey, tunnelName, method, parameters, placeholders));
}

// The buffer and its length are left unnamed and are not recorded. Both maps are passed as empty
// because this form has none.
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 char const*, unsigned int, Parameters const& p)
{
    ProcessCall c = made("bytes", urlKey, tunnelName, method, {}, {});
    c.p = p;
    return recorded(c);
}

} // namespace Action

namespace {

using Map = QMap<QString, QString>;

// Gives each test an empty call queue, one set of values and a list, and reads the recorded calls
// back through take.
class ActionTest : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        // The queue outlives a test, and some tests leave calls in it: the debug line test makes
        // four and takes none. Without the clear, the next take would count those too.
        g_calls.clear();
        values.values.insert<int>("value", 5);
        // Must follow the insert, because the list copies values: its first element holds the 5,
        // its second is empty.
        list = {values, Parameters()};
    }

    // Removes and returns the one pending call. It insists on exactly one, so an entry point that
    // calls the processing twice or not at all is noticed, and each request must be taken before
    // the next one is checked.
    ProcessCall take()
    {
        EXPECT_EQ(1u, g_calls.size());
        // EXPECT_EQ does not stop the function, and front on an empty deque is undefined. The
        // default call returned instead has empty callbacks and a null ticket.
        if (g_calls.empty())
            return ProcessCall();
        ProcessCall c = g_calls.front();
        g_calls.pop_front();
        return c;
    }

    Parameters values;
    std::vector<Parameters> list;
};

// An entry point, what it must hand the request processing: row, method, query, placeholders.
struct EntryCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // The table is built before a fixture exists, so the entry point is wrapped in a function that
    // gets the fixture's values and list when the test runs.
    std::function<ResourceManager::PTicket(const Parameters&, const std::vector<Parameters>&)> call;
    const char* row;
    const char* method;
    Map parameters;
    Map placeholders;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryPointTest : public ActionTest, public ::testing::WithParamInterface<EntryCase> {};

// Runs one table row: makes the call, takes the record and compares each piece. The key "Key" and
// the tunnel "lcd" are fixed here, so every row has to use these two.
TEST_P(EntryPointTest, HandsTheRequestProcessingItsPieces)
{
    const EntryCase& c = GetParam();
    const ResourceManager::PTicket ticket = c.call(values, list);
    const ProcessCall call = take();
    // Compares pointers, not contents: the entry point must return the ticket the processing gave
    // it, not one of its own.
    EXPECT_EQ(call.ticket, ticket);
    EXPECT_EQ(c.row, call.row);
    EXPECT_EQ("Key", call.urlKey);
    EXPECT_EQ("lcd", call.tunnelName);
    EXPECT_EQ(c.method, call.method);
    EXPECT_EQ(c.parameters, call.parameters);
    EXPECT_EQ(c.placeholders, call.placeholders);
}

// Accepts any arguments, so it converts to every callback type and cannot by itself choose between
// overloads that differ in their callback. Ids(noop) and ListIds(noop) name the type that carries
// an id.
const auto noop = [](auto...) {};
using Ids = std::function<void(Parameters, unsigned long long, std::string)>;
using ListIds = std::function<void(std::vector<Parameters>, unsigned long long, std::string)>;

// Each row gives the call, then the expected row, method, query and placeholders. The id 0 must
// arrive as "0" and not count as absent, and 18446744073709551615, the largest 64-bit unsigned
// value, would come out as -1 if it passed through a signed type.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryPointTest,
    ::testing::Values(
        EntryCase {"Get", [](auto&, auto&) { return Action::get("Key", "lcd"); }, "maps", "get", {}, {}},
        EntryCase {"GetValues", [](auto& p, auto&) { return Action::get("Key", "lcd", p); }, "valuesNoCallback", "get",
                   {}, {}},
        EntryCase {"GetValuesResult",
                   [](auto& p, auto&) { return Action::get("Key", "lcd", p, noop, [] {}); }, "valuesResult", "get", {},
                   {}},
        EntryCase {"GetListResult", [](auto&, auto& l) { return Action::get("Key", "lcd", l, noop, [] {}); },
                   "listResult", "get", {}, {}},
        EntryCase {"GetId", [](auto&, auto&) { return Action::get("Key", "lcd", 0ULL); }, "maps", "get", {},
                   {{"id", "0"}}},
        EntryCase {"GetIdQuery",
                   [](auto&, auto&) { return Action::get("Key", "lcd", 18446744073709551615ULL, Map {{"q", "1"}}); },
                   "maps", "get", {{"q", "1"}}, {{"id", "18446744073709551615"}}},
        EntryCase {"GetIdValues", [](auto& p, auto&) { return Action::get("Key", "lcd", 42ULL, p); }, "maps", "get", {},
                   {{"id", "42"}}},
        EntryCase {"GetIdValuesDone", [](auto& p, auto&) { return Action::get("Key", "lcd", 42ULL, p, Ids(noop), [] {}); },
                   "values", "get", {}, {{"id", "42"}}},
        EntryCase {"GetIdListDone",
                   [](auto&, auto& l) { return Action::get("Key", "lcd", 42ULL, l, ListIds(noop), [] {}); }, "list",
                   "get", {}, {{"id", "42"}}},
        EntryCase {"Put", [](auto& p, auto&) { return Action::put("Key", "lcd", p); }, "valuesNoCallback", "put", {}, {}},
        EntryCase {"Post", [](auto& p, auto&) { return Action::post("Key", "lcd", p); }, "valuesNoCallback", "post", {},
                   {}},
        EntryCase {"PutList", [](auto&, auto& l) { return Action::put("Key", "lcd", l); }, "listNoCallback", "put", {},
                   {}},
        EntryCase {"PostList", [](auto&, auto& l) { return Action::post("Key", "lcd", l); }, "listNoCallback", "post",
                   {}, {}},
        EntryCase {"PutDone", [](auto& p, auto&) { return Action::put("Key", "lcd", p, noop, [] {}); }, "values", "put",
                   {}, {}},
        EntryCase {"PostListDone", [](auto&, auto& l) { return Action::post("Key", "lcd", l, noop, [] {}); }, "list",
                   "post", {}, {}},
        // The id of this one travels in the query.
        EntryCase {"PutIdValues", [](auto& p, auto&) { return Action::put("Key", "lcd", 7ULL, p); }, "valuesNoCallback",
                   "put", {{"id", "7"}}, {}},
        EntryCase {"PutIdDone", [](auto& p, auto&) { return Action::put("Key", "lcd", 7ULL, p, Ids(noop), [] {}); },
                   "values", "put", {}, {{"id", "7"}}},
        EntryCase {"PostIdDone", [](auto& p, auto&) { return Action::post("Key", "lcd", 7ULL, p, Ids(noop), [] {}); },
                   "values", "post", {}, {{"id", "7"}}},
        EntryCase {"PutIdListDone",
                   [](auto&, auto& l) { return Action::put("Key", "lcd", 7ULL, l, ListIds(noop), [] {}); }, "list",
                   "put", {}, {{"id", "7"}}},
        EntryCase {"PostIdListDone",
                   [](auto&, auto& l) { return Action::post("Key", "lcd", 7ULL, l, ListIds(noop), [] {}); }, "list",
                   "post", {}, {{"id", "7"}}},
        EntryCase {"PutNext", [](auto& p, auto&) { return Action::put("Key", "lcd", p, std::string("n"), [] {}); },
                   "values", "put", {}, {}},
        // The id of the follow-up forms reaches only the follow-up.
        EntryCase {"PostIdNext",
                   [](auto& p, auto&) { return Action::post("Key", "lcd", 7ULL, p, std::string("n"), [] {}); }, "values",
                   "post", {}, {}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

TEST_F(ActionTest, PlaceholdersOfTheValuesJoinTheIdAndMayReplaceIt)
{
    Parameters p;
    // The same key as the id argument: the map ends with "9", not "42", so the values are merged
    // after the id.
    p.placeHolders.insert<std::string>("id", "9");
    // Two bytes that are one character in UTF-8. Read as Latin-1 they would become two characters
    // and the comparison below would fail.
    p.placeHolders.insert<std::string>("type", "\xc3\xa4");
    Action::get("Key", "lcd", 42ULL, p);
    EXPECT_EQ((Map {{"id", "9"}, {"type", QString::fromUtf8("\xc3\xa4")}}), take().placeholders);

    Parameters wrong;
    // Placeholders have to be stored as std::string. An int is not converted but ends in
    // std::bad_cast, in the form without callbacks and in the one with them.
    wrong.placeHolders.insert<int>("id", 9);
    EXPECT_THROW(Action::get("Key", "lcd", 42ULL, wrong), std::bad_cast);
    EXPECT_THROW(Action::get("Key", "lcd", 42ULL, wrong, Ids(noop), [] {}), std::bad_cast);
    // The exception leaves the entry point before the processing is reached, so no half-built
    // request is queued.
    EXPECT_TRUE(g_calls.empty());
}

// The processing knows only callbacks without an id, so the entry point wraps the caller's
// callback and supplies the id itself. The test plays the processing's part by calling the
// recorded wrapper.
TEST_F(ActionTest, TheIdFormsPassTheirIdToTheSuccessCallback)
{
    Parameters seen;
    unsigned long long seenId = 0;
    std::string seenTunnel;
    Action::put("Key", "lcd", 42ULL, values,
                Ids([&](Parameters q, unsigned long long id, std::string tunnel) {
                    seen = q;
                    seenId = id;
                    seenTunnel = tunnel;
                }),
                [] {});
    const ProcessCall call = take();
    // Called with two arguments, the values and the tunnel. The caller's callback gets three, with
    // the 42 in between.
    call.onDone(call.p, "lcd");
    EXPECT_EQ(42ULL, seenId);
    EXPECT_EQ("lcd", seenTunnel);
    EXPECT_EQ(5, seen.values.at("value").cast<int>());

    std::vector<Parameters> seenList;
    Action::get("Key", "lcd", 3ULL, list, ListIds([&](std::vector<Parameters> l, unsigned long long id, std::string) {
                    seenList = l;
                    seenId = id;
                }),
                [] {});
    take().onListDone(list, "lcd");
    EXPECT_EQ(3ULL, seenId);
    EXPECT_EQ(2u, seenList.size());

    // An empty callback is found out when it is called.
    Action::post("Key", "lcd", 1ULL, values, Ids(), [] {});
    EXPECT_THROW(take().onDone(values, "lcd"), std::bad_function_call);
}

// The digit after "put" depends on the form: 1 for values with callbacks, 0 for values without, 2
// for a list. The post call is there to show that it writes no such line.
TEST_F(ActionTest, TheIdFormsOfPutWriteTheirDebugLines)
{
    zorv::fpxtest::LogCapture log;
    Action::put("Key", "lcd", 42ULL, values, Ids(noop), [] {});
    Action::put("Key", "lcd", 43ULL, values);
    Action::put("Key", "lcd", 44ULL, list, ListIds(noop), [] {});
    Action::post("Key", "lcd", 45ULL, values, Ids(noop), [] {});
    EXPECT_TRUE(log.contains("PTicket  put1, id: \"42\""));
    EXPECT_TRUE(log.contains("PTicket  put0, id: \"43\""));
    EXPECT_TRUE(log.contains("PTicket  put2, id: \"44\""));
    // The search includes the quotes around the id, so a 45 elsewhere in the log, in a time for
    // instance, does not count as a match.
    EXPECT_FALSE(log.contains("\"45\""));
}

// An action that records what it was invoked with.
class RecordingAction : public Action::ActionBase {
public:
    // The vector is borrowed, not owned, and must outlive every action that points to it. The
    // tests pass static vectors, since the registry can hold factories and actions beyond a single
    // test.
    explicit RecordingAction(std::vector<Parameters>* seen) : m_seen(seen) {}
    std::shared_ptr<Action::ActionBase> invoke(Parameters const& params) override
    {
        m_seen->push_back(params);
        // Needs the action to be owned by a shared_ptr already. The factories below ensure that
        // with std::make_shared.
        return shared_from_this();
    }
    // Takes the action out of the registry's live ones. invoke does not do this, so an action
    // found through the registry can stay live after it has run.
    void cancel() override { Action::ActionManager::getInstance()->remove(shared_from_this()); }

private:
    std::vector<Parameters>* m_seen;
};

TEST_F(ActionTest, AFollowUpGetsTheValuesWithTheTunnelAndTheIdAddedWhereAbsent)
{
    static std::vector<Parameters> seen;
    // The static vector keeps its contents when the test is repeated in one process, and the
    // counts below start from zero.
    seen.clear();
    Action::ActionManager::getInstance()->regist("recordFollowUp", [] {
        return std::make_shared<RecordingAction>(&seen);
    });
    zorv::fpxtest::LogCapture log;

    Action::put("Key", "lcd", 42ULL, values, std::string("recordFollowUp"), [] {});
    ProcessCall call = take();
    // The put3 line belongs to the success step, not to the request, so it must not show up before
    // onDone has run.
    EXPECT_FALSE(log.contains("put3"));
    call.onDone(call.p, "lcd");
    ASSERT_EQ(1u, seen.size());
    // The tunnel's name reaches the follow-up under the key "deviceKey".
    EXPECT_EQ("lcd", seen[0].values.at("deviceKey").cast<std::string>());
    EXPECT_EQ(42ULL, seen[0].values.at("id").cast<unsigned long long>());
    EXPECT_EQ(5, seen[0].values.at("value").cast<int>());
    EXPECT_TRUE(log.contains("PTicket  put3, id: \"42\""));
    // The caller's values are untouched.
    EXPECT_EQ(0u, values.values.count("deviceKey"));

    // Entries the values already hold are kept, of whatever type.
    Parameters own = values;
    // A bool where a number would go shows that only the presence of the key counts: the 42 must
    // not replace it. In the same way "mine" must win over the tunnel name "lcd".
    own.values.insert<bool>("id", true);
    own.values.insert<std::string>("deviceKey", "mine");
    Action::post("Key", "lcd", 42ULL, own, std::string("recordFollowUp"), [] {});
    call = take();
    call.onDone(call.p, "lcd");
    ASSERT_EQ(2u, seen.size());
    EXPECT_TRUE(seen[1].values.at("id").cast<bool>());
    EXPECT_EQ("mine", seen[1].values.at("deviceKey").cast<std::string>());

    // Without an id, only the tunnel is added.
    Action::post("Key", "lcd", values, std::string("recordFollowUp"), [] {});
    call = take();
    call.onDone(call.p, "lcd");
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(0u, seen[2].values.count("id"));
    EXPECT_EQ("lcd", seen[2].values.at("deviceKey").cast<std::string>());

    // A failure runs only the failure callback: no action is made.
    bool failed = false;
    // Taken after the three follow-ups above, which may still be live. The checks below therefore
    // compare with this count and not with zero.
    const size_t live = Action::ActionManager::getInstance()->liveCount();
    Action::put("Key", "lcd", values, std::string("recordFollowUp"), [&] { failed = true; });
    take().onFail();
    EXPECT_TRUE(failed);
    EXPECT_EQ(live, Action::ActionManager::getInstance()->liveCount());

    // An unregistered follow-up ends the step quietly.
    Action::put("Key", "lcd", values, std::string("nobodyRegisteredThis"), [] {});
    call = take();
    call.onDone(call.p, "lcd");
    // Still the three from before: the unknown name made no action, and the success callback
    // returned without throwing.
    EXPECT_EQ(3u, seen.size());
    EXPECT_EQ(live, Action::ActionManager::getInstance()->liveCount());
}

// The action framework by itself.
class CountingAction : public Action::CommunicateAciton {
public:
    void handleResult(bool ok, std::shared_ptr<ResultSet>, Parameters params) override
    {
        // Records -1 when the parameters have no mark, so at is asked only for a key that is
        // there.
        results.push_back({ok, params.values.count("mark") ? params.values.at("mark").cast<int>() : -1});
    }
    std::vector<std::pair<bool, int>> results;
    int invoked = 0;
    // Counts the call and keeps its parameters, then hands over to the base class so that its own
    // behaviour stays in play.
    std::shared_ptr<Action::ActionBase> invoke(Parameters const& params) override
    {
        ++invoked;
        lastInvoke = params;
        return Action::CommunicateAciton::invoke(params);
    }
    Parameters lastInvoke;
};

Parameters marked(int mark)
{
    Parameters p;
    p.values.insert<int>("mark", mark);
    return p;
}

TEST(ActionManagerTest, FactoriesByNameAndTheLiveActions)
{
    Action::ActionManager* registry = Action::ActionManager::getInstance();
    EXPECT_EQ(registry, Action::ActionManager::getInstance());
    // The registry is one object for the whole program and may already hold live actions, so every
    // count below is relative to this one.
    const size_t live = registry->liveCount();
    EXPECT_FALSE(registry->find("unregistered"));
    EXPECT_EQ(live, registry->liveCount());

    int made = 0;
    EXPECT_TRUE(registry->regist("counting", [&] {
        ++made;
        return std::make_shared<CountingAction>();
    }));
    // A taken name is refused and the first factory stays. The two finds below show it: they
    // return real actions and raise made to 2, where the second factory would return null.
    EXPECT_FALSE(registry->regist("counting", [] { return std::shared_ptr<Action::ActionBase>(); }));
    const auto a = registry->find("counting");
    const auto b = registry->find("counting");
    EXPECT_EQ(2, made);
    EXPECT_NE(a, b);
    // Each find runs the factory and adds the result to the live actions, hence one entry for a
    // and one for b.
    EXPECT_EQ(live + 2, registry->liveCount());

    // remove takes every entry of that very action.
    EXPECT_TRUE(registry->regist("same", [a] { return a; }));
    // This factory returns the existing a, which is listed a second time: a, b, a makes live + 3.
    // Removing a then drops both of its entries at once and leaves live + 1.
    registry->find("same");
    EXPECT_EQ(live + 3, registry->liveCount());
    registry->remove(a);
    EXPECT_EQ(live + 1, registry->liveCount());
    // Removing an action that is no longer listed changes nothing.
    registry->remove(a);
    EXPECT_EQ(live + 1, registry->liveCount());
    b->cancel();
    EXPECT_EQ(live, registry->liveCount());

    EXPECT_THROW(registry->regist(nullptr, [] { return std::shared_ptr<Action::ActionBase>(); }), std::logic_error);
    // An empty factory is accepted at registration and fails only when find calls it. The last
    // count shows that the failed find leaves no live entry behind.
    EXPECT_TRUE(registry->regist("emptyFactory", {}));
    EXPECT_THROW(registry->find("emptyFactory"), std::bad_function_call);
    EXPECT_EQ(live, registry->liveCount());
}

TEST(ActionManagerTest, ACommunicatingActionRunsItsFollowUpAfterItsResult)
{
    Action::ActionManager* registry = Action::ActionManager::getInstance();
    std::shared_ptr<CountingAction> followUp;
    // Keeps a pointer to the action the factory makes, so the test can look inside the follow-up
    // that next creates.
    registry->regist("followUp", [&] {
        followUp = std::make_shared<CountingAction>();
        return followUp;
    });
    const auto first = std::make_shared<CountingAction>();
    // Recorded, not run.
    EXPECT_TRUE(first->next("followUp", marked(1)));
    // The factory has already run, so next creates the follow-up at once and puts off only its
    // invoke.
    ASSERT_TRUE(followUp);
    EXPECT_EQ(0, followUp->invoked);
    // An unknown name keeps the recorded follow-up.
    EXPECT_FALSE(first->next("unregistered", marked(2)));

    std::vector<std::pair<bool, int>> finished;
    first->finished([&](bool ok, Parameters const& p) { finished.push_back({ok, p.values.at("mark").cast<int>()}); });
    // Three marks keep the paths apart: 3 comes with the result and reaches handleResult and the
    // finished callback, 1 was given to next and reaches the follow-up, and 2 went to the unknown
    // name and must not appear.
    first->resultCB(false, ResultSet::fromJson("{}"), marked(3));
    EXPECT_EQ((std::vector<std::pair<bool, int>> {{false, 3}}), first->results);
    // The follow-up runs also after a failure, with the parameters given to next.
    EXPECT_EQ(1, followUp->invoked);
    EXPECT_EQ(1, followUp->lastInvoke.values.at("mark").cast<int>());
    EXPECT_EQ((std::vector<std::pair<bool, int>> {{false, 3}}), finished);

    const auto alone = std::make_shared<CountingAction>();
    // Neither a follow-up nor a finished callback is set, and the result set is null: handleResult
    // still gets its call.
    alone->resultCB(true, nullptr, marked(4));
    EXPECT_EQ((std::vector<std::pair<bool, int>> {{true, 4}}), alone->results);
    // CountingAction does not override process, so this is the answer of the base class.
    EXPECT_FALSE(alone->process(Parameters()));
}

// RecordingAction derives from ActionBase directly, whose next invokes the follow-up immediately.
// CommunicateAciton, in the test above, waits for a result.
TEST(ActionManagerTest, ThePlainNextRunsTheFollowUpAtOnce)
{
    static std::vector<Parameters> seen;
    seen.clear();
    Action::ActionManager::getInstance()->regist("recordNow", [] { return std::make_shared<RecordingAction>(&seen); });
    // Shares the vector with the follow-up but is never invoked itself, so the single entry below
    // can only come from the follow-up.
    const auto base = std::make_shared<RecordingAction>(&seen);
    EXPECT_TRUE(base->next("recordNow", marked(8)));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(8, seen[0].values.at("mark").cast<int>());
    EXPECT_FALSE(base->next("unregistered", marked(9)));
    EXPECT_EQ(1u, seen.size());
}

TEST(ActionManagerTest, ActionsNotOwnedByASharedPointerRefuseInvokeAndCancel)
{
    // No shared_ptr owns this object, so shared_from_this throws std::bad_weak_ptr. The qualified
    // call below goes straight to the base class, past the counting override.
    CountingAction onTheStack;
    EXPECT_THROW(onTheStack.Action::CommunicateAciton::invoke(Parameters()), std::bad_weak_ptr);
    EXPECT_THROW(onTheStack.cancel(), std::bad_weak_ptr);
}

// The adapter: one tunnel per name in the registry, connected to the adapter's host and port.
TEST_F(ActionTest, AdaptersOfOneNameShareOneTunnelAtTheirAddress)
{
    ZORV::httpadapter unbound;
    // An empty host and an empty name are each refused as a whole: the valid parts of the same
    // call are not kept either, as the empty name and host below show.
    unbound.SetAddress("", 8001, "lcd-adapter");
    unbound.SetAddress("127.0.0.1", 8001, "");
    EXPECT_EQ("", unbound.name());
    EXPECT_EQ("", unbound.host());

    ZORV::httpadapter first;
    first.SetAddress("127.0.0.1", 8001, "lcd-adapter");
    first.SetAddress("", 9000, "other"); // refused: the binding stays
    EXPECT_EQ("lcd-adapter", first.name());
    EXPECT_EQ(8001, first.port());
    // A request goes out before the tunnel is looked up, so this test does not say whether
    // SetAddress alone creates one.
    first.get("Device_Hwinfo");
    const ZORV::PTunnel tunnel = ZORV::TunnelManager::getInstance()->find("lcd-adapter", ZORV::HTTP);
    ASSERT_TRUE(tunnel);
    // The cast is unchecked. It relies on the lookup having asked for the HTTP kind.
    EXPECT_EQ("http://127.0.0.1:8001", static_cast<ZORV::HTTPTunnel*>(tunnel.get())->baseAddress());
    // Also empties the queue, which the next take needs in order to find exactly one call.
    EXPECT_EQ("lcd-adapter", take().tunnelName);

    ZORV::httpadapter second;
    second.SetAddress("127.0.0.1", 8001, "lcd-adapter");
    second.put("ScreenGamma", 3, values, [](Parameters, quint64, std::string) {}, [] {});
    EXPECT_EQ(tunnel, ZORV::TunnelManager::getInstance()->find("lcd-adapter", ZORV::HTTP));
    const ProcessCall call = take();
    EXPECT_EQ("ScreenGamma", call.urlKey);
    EXPECT_EQ((Map {{"id", "3"}}), call.placeholders);

    // A rebinding moves the shared tunnel.
    second.SetAddress("localhost", 18001, "lcd-adapter");
    second.post("Device_Rename", values, [](Parameters, std::string) {}, [] {});
    take();
    // The pointer was fetched before the rebinding, so the same tunnel object has changed its
    // address. The first adapter, bound to the same name, shares that move.
    EXPECT_EQ("http://localhost:18001", static_cast<ZORV::HTTPTunnel*>(tunnel.get())->baseAddress());
}

TEST_F(ActionTest, TheAdaptersPutWithAnIdLogsItFirst)
{
    ZORV::httpadapter adapter;
    adapter.SetAddress("127.0.0.1", 8001, "lcd-adapter");
    zorv::fpxtest::LogCapture log;
    adapter.put("ScreenGamma", 12, values, [](Parameters, quint64, std::string) {}, [] {});
    take();
    const QStringList lines = log.lines();
    // indexOf on a string list compares whole lines, and gives -1 when there is no such line. The
    // adapter writes the id without quotes, the put below it with quotes.
    const int adapterLine = lines.indexOf("ResourceManager::PTicket id: 12");
    const int putLine = lines.indexOf("PTicket  put1, id: \"12\"");
    // Needed beside the order check: with the adapter's line absent, -1 would still be less than
    // the put line's index and the next check would pass.
    EXPECT_GE(adapterLine, 0);
    EXPECT_GT(putLine, adapterLine);
}

} // namespace
