// The HTTP client (object 3008) and the request processing behind it, against zorv-httpapi: every request kind
// of the client through the tunnel "lcd" becomes its request at the service (or none, where a kind only prepares
// one), its success or failure callback runs once, on the GUI thread; the processing's forms without callbacks
// send nothing until their ticket is committed.

#include "action.h"
#include "httpservice.h"
#include "restexchange.h"

#include <QCoreApplication>
#include <QThread>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using zorv::fpxtest::LogCapture;
using zorv::resttest::Outcome;
using zorv::resttest::RestExchangeTest;
using Json = nlohmann::json;

// The application object belongs to the thread that created it, which here stands for the GUI
// thread.
bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// What the callbacks of one request saw.
struct Seen {
    // One counter for each callback of SendMsg, so that a test can see which one ran as well as
    // how often.
    int done = 0, result = 0, listDone = 0, listResult = 0, idDone = 0, idListDone = 0, fail = 0;
    // Starts true and is only ever and-ed, so one call on a wrong thread sticks. It is also true
    // when nothing ran, so it means something only beside a count.
    bool allOnGuiThread = true;
    std::string tunnel;
    quint64 id = 0;
    // -1 is in none of the bodies sent, so it marks a request whose callback gave no body.
    int firstValue = -1;   // the "a" of the request's (first) body as the callback got it
    size_t listSize = 0;
    PResultSet answer;

    // Waiting for this sum to leave 0 ends on a success or a failure alike, and a sum of 1 rules
    // out a second callback of any sort.
    int total() const { return done + result + listDone + listResult + idDone + idListDone + fail; }
};

// The value "a" tells the bodies apart: single requests carry 1, lists carry 1 and 2.
Parameters body(int a)
{
    Parameters p;
    p.values.insert<int>("a", a);
    return p;
}

class HttpServiceTest : public RestExchangeTest {
protected:
    void SetUp() override
    {
        RestExchangeTest::SetUp();
        // The client's fixed address, 127.0.0.1 at the service's port, is this test's stand-in.
        qputenv("ZORV_HTTPAPI_PORT", QByteArray::number(m_standIn.port()));
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so a variable left behind would lead later
        // tests to a port that is gone.
        qunsetenv("ZORV_HTTPAPI_PORT");
        RestExchangeTest::TearDown();
    }

    // Sends kind `kind` of `key` with id 5, the body {"a":1} and the list [{"a":1},{"a":2}]; `seen` counts what
    // comes back.
    bool send(int kind, const char* key, const std::shared_ptr<Seen>& seen)
    {
        // The callbacks hold only a weak pointer: one that arrives after its test has dropped the
        // Seen does nothing, instead of writing into memory that has been freed.
        std::weak_ptr<Seen> weak = seen;
        // All seven callbacks go through this wrapper, so the thread is checked in one place, on
        // whatever thread the callback really runs.
        const auto note = [weak](auto apply) {
            if (auto s = weak.lock()) {
                apply(*s);
                s->allOnGuiThread = s->allOnGuiThread && onGuiThread();
            }
        };
        QMap<QString, QString> map;
        map.insert(QStringLiteral("q"), QStringLiteral("1"));
        // Every callback is passed for every kind, although a kind uses one success callback at
        // most. A request sent down the wrong branch therefore raises a wrong counter instead of
        // going unnoticed.
        return m_service.SendMsg(
            key, static_cast<ZORV::methontype>(kind), 5, map, body(1), {body(1), body(2)},
            [note](Parameters p, std::string t) {
                note([&](Seen& s) { ++s.done, s.tunnel = t, s.firstValue = p.get<int>("a"); });
            },
            [note](Parameters p, std::string t, PResultSet r) {
                note([&](Seen& s) { ++s.result, s.tunnel = t, s.firstValue = p.get<int>("a"), s.answer = r; });
            },
            [note](std::vector<Parameters> v, std::string t) {
                note([&](Seen& s) { ++s.listDone, s.tunnel = t, s.listSize = v.size(); });
            },
            [note](std::vector<Parameters>, std::string, PResultSet) { note([&](Seen& s) { ++s.listResult; }); },
            [note](Parameters p, quint64 id, std::string t) {
                note([&](Seen& s) { ++s.idDone, s.tunnel = t, s.id = id, s.firstValue = p.get<int>("a"); });
            },
            [note](std::vector<Parameters> v, quint64 id, std::string t) {
                note([&](Seen& s) { ++s.idListDone, s.tunnel = t, s.id = id, s.listSize = v.size(); });
            },
            [note] { note([&](Seen& s) { ++s.fail; }); });
    }

    // A request that succeeds after the ones before it: once its callback has run, every earlier request has been
    // exchanged and its outcome delivered (one worker, one queue, in order).
    void barrier()
    {
        // Kind 4 is used because it sends a request and reports through the plain done callback,
        // so a single counter tells that the queue is worked off.
        auto seen = std::make_shared<Seen>();
        ASSERT_TRUE(send(4, "ScreenQuickTouch", seen));
        // Any callback ends the wait, so a failed barrier is reported at once by the check below
        // rather than after ten seconds. An ASSERT in this helper leaves only the helper; the
        // calling test carries on.
        ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return seen->total() > 0; }, 10000));
        ASSERT_EQ(1, seen->done);
    }

    // Built together with the fixture, thus before SetUp sets the port variable; requests are sent
    // only from the test bodies, when it is in place.
    ZORV::httpService m_service {ZORV::ENUM_COMMUNICATION_HTTP};
};

struct Kind {
    int kind;
    const char* key;
    const char* method; // nullptr: nothing is sent
    const char* path;
    const char* body;   // the JSON body; nullptr: none
    // Points to the counter in Seen that must become 1; null for the kinds that send nothing.
    // Comparing it with &Seen::idDone and the like also tells which other fields the callback
    // filled.
    int Seen::*callback;
};

// GoogleTest finds this by argument lookup and uses it to name the parameter in a failure;
// otherwise it would print the bytes of the struct.
void PrintTo(const Kind& k, std::ostream* os) { *os << "kind " << k.kind; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class HttpServiceKindTest : public HttpServiceTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(HttpServiceKindTest, EachKindBecomesItsRequestAndItsOneCallback)
{
    const Kind& k = GetParam();
    auto seen = std::make_shared<Seen>();
    ASSERT_TRUE(send(k.kind, k.key, seen));
    // Waiting for the request's own callback would not work for the kinds that have none. After
    // the barrier, everything the request could cause has happened, and its record, if there is
    // one, stands before the barrier's.
    barrier();
    const auto records = m_standIn.records();
    if (k.method == nullptr) {
        // Only prepared: the barrier is all the service saw, and no callback ran.
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(0, seen->total());
        return;
    }
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(k.method, records[0].method);
    EXPECT_EQ(k.path, records[0].path);
    if (k.body) {
        // Both sides are parsed, so spacing and the order of members do not matter.
        EXPECT_EQ(Json::parse(k.body), Json::parse(records[0].body));
    }
    // The expected counter is 1 and so is the sum over all counters, which together exclude any
    // other callback, the failure one included.
    EXPECT_EQ(1, (*seen).*k.callback);
    EXPECT_EQ(1, seen->total());
    EXPECT_TRUE(seen->allOnGuiThread);
    EXPECT_EQ("lcd", seen->tunnel);
    // Only the callbacks of the id kinds are handed the id; for the others the field stays 0 and
    // there is nothing to compare.
    if (k.callback == &Seen::idDone || k.callback == &Seen::idListDone) {
        EXPECT_EQ(5u, seen->id);
    }
    // List callbacks note the number of bodies and leave firstValue at -1; single ones do the
    // reverse.
    if (k.callback == &Seen::listDone || k.callback == &Seen::idListDone) {
        EXPECT_EQ(2u, seen->listSize);
    } else {
        EXPECT_EQ(1, seen->firstValue);
    }
}

// From kind 4 on the kinds come in pairs, first one body and then a list of bodies. Kinds 8 to 11
// put the id 5 of send() into the path, as in screens/5/gamut. The last argument names the cases
// Kind0 to Kind11 by their number, not by their position.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HttpServiceKindTest,
    ::testing::Values(
        Kind {0, "ScreenGamut", nullptr, nullptr, nullptr, nullptr},
        Kind {1, "ScreenGamut", nullptr, nullptr, nullptr, nullptr},
        Kind {2, "ScreenGamut", nullptr, nullptr, nullptr, nullptr},
        Kind {3, "Device_cfgfile", "GET", "/api/v1/device/cabinets/cfgfile", nullptr, &Seen::result},
        Kind {4, "ScreenQuickTouch", "PUT", "/api/v1/device/screens/autoconfiguration/base", R"({"a":1})", &Seen::done},
        Kind {5, "ScreenQuickTouch", "PUT", "/api/v1/device/screens/autoconfiguration/base", R"([{"a":1},{"a":2}])",
              &Seen::listDone},
        Kind {6, "ScreenAdvancedTouch", "POST", "/api/v1/device/screens/autoconfiguration/senior", R"({"a":1})",
              &Seen::done},
        Kind {7, "ScreenAdvancedTouch", "POST", "/api/v1/device/screens/autoconfiguration/senior",
              R"([{"a":1},{"a":2}])", &Seen::listDone},
        Kind {8, "ScreenGamut", "PUT", "/api/v1/device/screens/5/gamut", R"({"a":1})", &Seen::idDone},
        Kind {9, "ScreenGamut", "PUT", "/api/v1/device/screens/5/gamut", R"([{"a":1},{"a":2}])", &Seen::idListDone},
        Kind {10, "ScreenGamut", "POST", "/api/v1/device/screens/5/gamut", R"({"a":1})", &Seen::idDone},
        Kind {11, "ScreenGamut", "POST", "/api/v1/device/screens/5/gamut", R"([{"a":1},{"a":2}])",
              &Seen::idListDone}),
    [](const ::testing::TestParamInfo<Kind>& info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(HttpServiceTest, AFailedRequestOfEveryKindCallsOnlyItsFailureOnce)
{
    // Each line gives a method, or * for any, then a path and the status to answer with. The path
    // of kind 4, autoconfiguration/base, is left out so that the barrier still succeeds.
    ASSERT_TRUE(m_standIn.setFaults("PUT /api/v1/device/screens/5/gamut status=500\n"
                                    "POST /api/v1/device/screens/5/gamut status=500\n"
                                    "* /api/v1/device/screens/autoconfiguration/senior status=404\n"
                                    "GET /api/v1/device/cabinets/cfgfile status=500\n"));
    std::vector<std::shared_ptr<Seen>> seen;
    const std::vector<std::pair<int, const char*>> kinds = {{3, "Device_cfgfile"}, {6, "ScreenAdvancedTouch"},
                                                            {7, "ScreenAdvancedTouch"}, {8, "ScreenGamut"},
                                                            {9, "ScreenGamut"}, {10, "ScreenGamut"},
                                                            {11, "ScreenGamut"}};
    // All requests are queued before anything is waited for; one barrier behind them covers the
    // seven.
    for (const auto& k : kinds) {
        seen.push_back(std::make_shared<Seen>());
        ASSERT_TRUE(send(k.first, k.second, seen.back()));
    }
    barrier();
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].first);
        EXPECT_EQ(1, seen[i]->fail);
        // With fail at 1, a sum of 1 means that no success callback ran besides it.
        EXPECT_EQ(1, seen[i]->total());
        EXPECT_TRUE(seen[i]->allOnGuiThread);
    }
}

TEST_F(HttpServiceTest, TheAnswerOfAResultKindIsTheGroupUnderRoot)
{
    // Set before sending, as the service may answer as soon as the request is queued.
    ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/cabinets/cfgfile", R"({"code":0,"data":["a","b"]})"));
    auto seen = std::make_shared<Seen>();
    ASSERT_TRUE(send(3, "Device_cfgfile", seen));
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return seen->total() > 0; }, 10000));
    ASSERT_EQ(1, seen->result);
    ASSERT_TRUE(seen->answer);
    // The answer is filed under the request's key, so the path starts with "Device_cfgfile" and
    // then follows the JSON member "data"; the strings of the array keep their order.
    const auto names = seen->answer->findPath("Device_cfgfile", "data")->getList();
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("a", names[0]->getString());
    EXPECT_EQ("b", names[1]->getString());
}

TEST_F(HttpServiceTest, ARecordOfAnUnknownKindSendsNothingAndStillCountsAsTaken)
{
    // Created before the record is sent, so that the lines written during the call are caught.
    LogCapture log;
    ZORV::ST_Protocol4rdMsg record;
    record.key = "ScreenGamut";
    // The table of kinds above ends at 11, so 12 is the first value beyond it.
    record.methonType = static_cast<ZORV::methontype>(12);
    record.id = 7;
    int calls = 0;
    // Both callbacks raise the same counter, since neither may run.
    record.onIdDone = [&](Parameters, quint64, std::string) { ++calls; };
    record.onFail = [&] { ++calls; };
    // The return value says only that the record was taken, not that a request follows from it; a
    // null record is refused with false.
    EXPECT_TRUE(m_service.SendMsg(&record));
    EXPECT_TRUE(log.contains(QStringLiteral("httpService::AdapterInterface type: 12")));
    EXPECT_TRUE(log.contains(QStringLiteral("httpService::SendMsg: 7")));
    EXPECT_FALSE(m_service.SendMsg(nullptr));
    barrier();
    // The one record is the barrier's own.
    EXPECT_EQ(1u, m_standIn.records().size());
    EXPECT_EQ(0, calls);
}

TEST_F(HttpServiceTest, TheRecordGoesOutWhole)
{
    // Through the record form: key, kind, id, body and the callback of the kind.
    ZORV::ST_Protocol4rdMsg record;
    record.key = "Device_CabinetSingleBrightness";
    record.methonType = ZORV::PUT_ID_PARAMS;
    // The id is written in decimal into the path: 0xFFFFFF becomes 16777215.
    record.id = 0xFFFFFF;
    record.params.values.insert<int>("value", 127);
    int done = 0, fail = 0;
    record.onIdDone = [&](Parameters p, quint64 id, std::string t) {
        // Adds 1 only if body, id and tunnel are all as sent. A callback with a wrong argument
        // leaves the sum at 0, so the wait below runs out and fails.
        done += p.get<int>("value") == 127 && id == 0xFFFFFF && t == "lcd";
    };
    record.onFail = [&] { ++fail; };
    EXPECT_TRUE(m_service.SendMsg(&record));
    ASSERT_TRUE(m_standIn.waitForRecords(1));
    EXPECT_EQ("/api/v1/device/cabinets/16777215/brightness", lastRecord().path);
    EXPECT_EQ(Json::parse(R"({"value":127})"), Json::parse(lastRecord().body));
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return done + fail > 0; }, 10000));
    EXPECT_EQ(1, done);
    EXPECT_EQ(0, fail);
}

// The request processing's forms without callbacks: prepared, sent only once committed.
using ProcessingTest = RestExchangeTest;

TEST_F(ProcessingTest, UncommittedFormsSendNothingUntilCommitted)
{
    Parameters p;
    p.values.insert<int>("value", 3);
    p.values.insert<std::string>("name", "x");
    // A placeholder fills the path and stays out of the body: the id gives screens/9/gamut, while
    // the JSON has only "name" and "value".
    p.placeHolders.insert<std::string>("id", "9");
    QMap<QString, QString> query;
    query.insert(QStringLiteral("k"), QStringLiteral("v"));
    const std::string data = "raw bytes";
    // The five tickets are kept in the order in which they are committed later, so ticket i is
    // record i + 1; record 0 belongs to the sentinel. The last form, a null pointer with length 0,
    // stands for an empty body.
    std::vector<ResourceManager::PTicket> tickets = {
        Action::process("ScreenGamut", kTunnel, "put", p, query, {}),
        Action::process("ScreenQuickTouch", kTunnel, "post", std::vector<Parameters> {p, p}, {}, {}),
        Action::process("Device_cfgfile", kTunnel, "get", query, {}),
        Action::process("ScreenQuickTouch", kTunnel, "put", data.data(), static_cast<unsigned>(data.size()), p),
        Action::process("ScreenQuickTouch", kTunnel, "put", nullptr, 0, p),
    };
    // A committed request behind them: when it is in, they would have been too.
    auto sentinel = std::make_shared<Outcome>();
    commit(package("put", "/api/v1/sentinel"), sentinel);
    ASSERT_TRUE(waitDone(sentinel));
    // Only the sentinel has arrived, although the five tickets were made before it.
    ASSERT_EQ(1u, m_standIn.records().size());

    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (const auto& ticket : tickets) {
        outcomes.push_back(std::make_shared<Outcome>());
        std::weak_ptr<Outcome> weak = outcomes.back();
        ticket->commit([weak](bool ok, PResultSet) {
            if (auto o = weak.lock())
                ++o->calls, o->ok = ok;
        });
    }
    for (const auto& o : outcomes)
        ASSERT_TRUE(waitDone(o));
    const auto records = m_standIn.records();
    // The sentinel and the five tickets.
    ASSERT_EQ(6u, records.size());
    EXPECT_EQ("PUT", records[1].method);
    EXPECT_EQ("/api/v1/device/screens/9/gamut", records[1].path);
    EXPECT_EQ("k=v", records[1].query);
    EXPECT_EQ(Json::parse(R"({"name":"x","value":3})"), Json::parse(records[1].body));
    EXPECT_EQ("POST", records[2].method);
    EXPECT_EQ(Json::parse(R"([{"name":"x","value":3},{"name":"x","value":3}])"), Json::parse(records[2].body));
    EXPECT_EQ("GET", records[3].method);
    EXPECT_EQ("/api/v1/device/cabinets/cfgfile", records[3].path);
    EXPECT_EQ("", records[3].body);
    // Raw bytes as they are; the text values become the query, the others are left out.
    EXPECT_EQ("raw bytes", records[4].body);
    EXPECT_EQ("name=x", records[4].query);
    EXPECT_EQ("", records[5].body);
    EXPECT_EQ("name=x", records[5].query);
}

TEST_F(ProcessingTest, CommittedFormsCallOneCallbackWithTheRequestAsPassed)
{
    Parameters p;
    p.values.insert<int>("value", 4);
    p.values.insert<std::string>("text", "hello");
    int done = 0, fail = 0;
    std::string tunnel;
    int value = 0;
    // The lambdas refer to locals of this test, so each request is waited for before the next step
    // and before the test returns.
    Action::process(
        "ScreenQuickTouch", kTunnel, "put", p,
        [&](Parameters q, std::string t) { ++done, tunnel = t, value = q.get<int>("value"); }, [&] { ++fail; }, {},
        {});
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return done + fail > 0; }, 10000));
    EXPECT_EQ(1, done);
    EXPECT_EQ(0, fail);
    EXPECT_EQ(kTunnel, tunnel);
    EXPECT_EQ(4, value);
    EXPECT_EQ(Json::parse(R"({"text":"hello","value":4})"), Json::parse(lastRecord().body));

    // An empty body is the JSON null, sent as such.
    done = 0;
    // done was put back to 0 just before; with the 1 of the first request still in it, the wait
    // below would end at once and lastRecord() could be the old one. The failure count needs no
    // reset, since it must still be 0.
    Action::process("ScreenQuickTouch", kTunnel, "put", Parameters(), [&](Parameters, std::string) { ++done; },
                    [&] { ++fail; }, {}, {});
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return done + fail > 0; }, 10000));
    EXPECT_EQ("null", lastRecord().body);

    // From here on every PUT fails, whatever its path, so the list form has to report through its
    // failure callback.
    ASSERT_TRUE(m_standIn.setFaults("PUT * status=500\n"));
    done = 0;
    Action::process("ScreenQuickTouch", kTunnel, "put", std::vector<Parameters> {p},
                    [&](std::vector<Parameters>, std::string) { ++done; }, [&] { ++fail; }, {}, {});
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return done + fail > 0; }, 10000));
    EXPECT_EQ(0, done);
    EXPECT_EQ(1, fail);
}

TEST_F(ProcessingTest, ATextThatIsNoUtf8MakesNoRequest)
{
    Parameters p;
    // The byte 0xff occurs in no valid UTF-8 text. The length is given explicitly, so exactly
    // these two bytes are stored.
    p.values.insert<std::string>("name", std::string("\xff\xfe", 2));
    int calls = 0;
    // The body is serialised inside the call, so the error reaches the caller directly and not
    // through the failure callback.
    EXPECT_THROW(Action::process("ScreenQuickTouch", kTunnel, "put", p, [&](Parameters, std::string) { ++calls; },
                                 [&] { ++calls; }, {}, {}),
                 nlohmann::json::type_error);
    auto sentinel = std::make_shared<Outcome>();
    commit(package("put", "/api/v1/sentinel"), sentinel);
    ASSERT_TRUE(waitDone(sentinel));
    // The sentinel is alone at the service, so the call that threw had not queued a request before
    // it failed.
    EXPECT_EQ(1u, m_standIn.records().size());
    EXPECT_EQ(0, calls);
}

} // namespace
