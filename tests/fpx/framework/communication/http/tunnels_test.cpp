// Tunnels without a service: the registry by name and kind, the HTTP tunnel's address, URL and header rules, and
// the request queue's own handling of packages and outcomes.

#include "fpxtest.h"
#include "httppackage.h"
#include "httptunnel.h"
#include "taskpool.h"
#include "tunnelmanager.h"
#include "udptunnel.h"
#include "websockettunnel.h"

#include <gtest/gtest.h>

namespace {

using Communicator_New::PTicket;
using Communicator_New::Zorv4th_New::HttpPackage;
using ZORV::TunnelManager;

// A package of another class than the HTTP package.
class OtherPackage : public Communicator_New::Package {};

// The tunnel registry is one object for the whole process, so an entry made by one test is still
// there for the next. The counter is shared by every base, which keeps the names apart: a first
// call with "made" gives "made-1", and a following one with "kind" gives "kind-2".
std::string unique(const char* base)
{
    static int n = 0;
    return std::string(base) + "-" + std::to_string(++n);
}

TEST(TunnelManagerTest, CreateMakesOnceFindNeverMakes)
{
    TunnelManager* registry = TunnelManager::getInstance();
    EXPECT_EQ(registry, TunnelManager::getInstance());
    const std::string name = unique("made");
    // This lookup has to come before the first create, while the fresh name has no entry yet.
    EXPECT_FALSE(registry->find(name, ZORV::HTTP));
    const ZORV::PTunnel first = registry->create(name, ZORV::HTTP);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, registry->create(name, ZORV::HTTP));
    EXPECT_EQ(first, registry->find(name, ZORV::HTTP));
    // The registry hands out the common tunnel type, so only a cast shows which class the factory
    // chose.
    EXPECT_NE(nullptr, dynamic_cast<ZORV::HTTPTunnel*>(first.get()));
    // The kind is part of the key: the same name under UDP is a different entry, and looking for
    // it does not make one.
    EXPECT_FALSE(registry->find(name, ZORV::UDP));
    // Index 0 counts as an index. It is written behind the name like the others, so this lookup
    // does not fall back to the plain name.
    EXPECT_FALSE(registry->find(name, 0, ZORV::HTTP));
}

TEST(TunnelManagerTest, AKindOutsideTheFactoryStaysNull)
{
    TunnelManager* registry = TunnelManager::getInstance();
    const std::string name = unique("kind");
    // Asked twice on purpose: the null result of the first call must not leave an entry behind
    // that changes the answer of the second.
    EXPECT_FALSE(registry->create(name, static_cast<ZORV::Type>(5)));
    EXPECT_FALSE(registry->create(name, static_cast<ZORV::Type>(5)));
    // The factory is also called directly, with a value below its range; 5 above tests the other
    // side.
    EXPECT_FALSE(ZORV::TunnelFactory(static_cast<ZORV::Type>(-1)));
    EXPECT_NE(nullptr, dynamic_cast<Communicator_New::UDPTunnel*>(ZORV::TunnelFactory(ZORV::UDP).get()));
    EXPECT_NE(nullptr, dynamic_cast<Communicator_New::WebsocketTunnel*>(ZORV::TunnelFactory(ZORV::WEBSOCKET).get()));
}

#ifndef NDEBUG
// Unlike 5 and -1, which give null, kind 1 ends the process. The check exists in debug builds
// only, hence the NDEBUG guard around the test. The "threadsafe" style starts the test program
// anew for the dying child instead of continuing in a fork of a process that may have other
// threads.
TEST(TunnelManagerDeathTest, KindOneIsAProgrammingError)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The second argument is a pattern searched for in what the dying child writes to stderr, so
    // the message has to name the function.
    EXPECT_DEATH(ZORV::TunnelFactory(static_cast<ZORV::Type>(1)), "TunnelFactory");
}
#endif

// Removing takes the entry out of the registry but does not end the tunnel, because the shared
// pointer held here keeps the object alive.
TEST(TunnelManagerTest, RemovedTunnelsLiveOnWithTheirHolders)
{
    TunnelManager* registry = TunnelManager::getInstance();
    const std::string name = unique("removed");
    const ZORV::PTunnel old = registry->create(name, ZORV::HTTP);
    EXPECT_TRUE(registry->removeOne(name, ZORV::HTTP));
    // The entry is gone after the first removal, so the same call now reports that there was
    // nothing to remove.
    EXPECT_FALSE(registry->removeOne(name, ZORV::HTTP));
    EXPECT_FALSE(registry->find(name, ZORV::HTTP));
    const ZORV::PTunnel fresh = registry->create(name, ZORV::HTTP);
    // The comparison means something only because the old tunnel is still held: had it been freed,
    // the new one could have been given the same address.
    EXPECT_NE(old, fresh);
    EXPECT_TRUE(old->isActived());
    EXPECT_FALSE(registry->removeOne(unique("never"), ZORV::HTTP));
}

// With the name "lcd-5", the indexed entries made here are "lcd-512", "lcd-5x3" and "lcd-5-4". All
// three begin with the name, which is what removal by prefix goes by.
TEST(TunnelManagerTest, IndexedNamesAndRemoveAllByPrefix)
{
    TunnelManager* registry = TunnelManager::getInstance();
    const std::string name = unique("lcd");
    // The index is written behind the name: ("x", 12) and ("x1", 2) are one entry.
    const ZORV::PTunnel twelve = registry->create(name, 12, ZORV::HTTP);
    // The digit 1 moves from the index into the name, and the joined text stays the same.
    EXPECT_EQ(twelve, registry->find(name + "1", 2, ZORV::HTTP));
    // This entry belongs to a longer name, not to an index of the first one, yet removeAll takes
    // it as well because it shares the prefix.
    const ZORV::PTunnel longer = registry->create(name + "x", 3, ZORV::HTTP);
    const ZORV::PTunnel negative = registry->create(name, -4, ZORV::HTTP);
    EXPECT_EQ(negative, registry->find(name + "-", 4, ZORV::HTTP)); // the minus sign is written too
    const std::string other = unique("other");
    // Its name has another beginning, so it must survive the removal below.
    const ZORV::PTunnel kept = registry->create(other, 1, ZORV::HTTP);

    // Nothing of the name by itself: nothing is removed, the indexed entries stay.
    EXPECT_FALSE(registry->removeAll(name));
    EXPECT_EQ(twelve, registry->find(name, 12, ZORV::HTTP));

    // The plain entry is what removeAll asks for first. With it present, the same call that just
    // returned false removes it together with the entries that have the name as prefix.
    registry->create(name, ZORV::HTTP);
    EXPECT_TRUE(registry->removeAll(name));
    EXPECT_FALSE(registry->find(name, ZORV::HTTP));
    EXPECT_FALSE(registry->find(name, 12, ZORV::HTTP));
    EXPECT_FALSE(registry->find(name + "x", 3, ZORV::HTTP));
    EXPECT_FALSE(registry->find(name, -4, ZORV::HTTP));
    EXPECT_EQ(kept, registry->find(other, 1, ZORV::HTTP));
}

// An HTTP tunnel has no connection to open: connectTo only records the address. Its false result
// therefore does not mean that the address was refused, and the tunnel counts as active both
// before and after.
TEST(HttpTunnelTest, ConnectToFixesTheBaseAddress)
{
    ZORV::HTTPTunnel tunnel;
    EXPECT_TRUE(tunnel.isActived());
    EXPECT_FALSE(tunnel.bind(8001));
    EXPECT_FALSE(tunnel.bind(QHostAddress::LocalHost, 8001));
    bool called = false;
    EXPECT_FALSE(tunnel.connectTo("127.0.0.1", 8001, [&](bool) { called = true; }, [&](int) { called = true; }));
    EXPECT_EQ("http://127.0.0.1:8001", tunnel.baseAddress());
    EXPECT_TRUE(tunnel.isActived());
    EXPECT_FALSE(tunnel.recieve([&](const QHostAddress&, quint16, PResultSet) { called = true; }));
    // The new address replaces the old one whole, scheme included, and no port is added to it.
    tunnel.setAddress("https://device");
    EXPECT_EQ("https://device", tunnel.baseAddress());
    // A callback could also have been queued for the event loop instead of being called at once.
    // Running the loop before the check covers both ways.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// send accepts a package by its class, not by its content: the foreign package gets an empty
// ticket, while an HTTP package with an unusable method still gets a valid one.
TEST(HttpTunnelTest, SendStampsTheAddressAndQueuesOnlyHttpPackages)
{
    ZORV::HTTPTunnel tunnel;
    tunnel.connectTo("127.0.0.1", 1, nullptr, nullptr);
    OtherPackage other;
    EXPECT_FALSE(tunnel.send(other, [](bool, PResultSet) {}));
    EXPECT_FALSE(tunnel.downloadFile(other, nullptr, nullptr));

    HttpPackage package;
    package.setUrl("/api/v1/device/hw");
    package.setMethod("GET"); // not a method of the worker: it is dropped there
    // A null callback is allowed and does not keep the ticket from being made.
    const PTicket ticket = tunnel.send(package, nullptr);
    ASSERT_TRUE(ticket);
    EXPECT_TRUE(ticket->valid);
    // The address is written into the caller's own package, which is why it can be read back here
    // after send.
    EXPECT_EQ("http://127.0.0.1:1", package.address());
    // The right package class is not enough for downloadFile, which returns false here too.
    EXPECT_FALSE(tunnel.downloadFile(package, nullptr, nullptr));
}

TEST(HttpTunnelTest, OtherTunnelsSendNothing)
{
    Communicator_New::UDPTunnel udp;
    Communicator_New::WebsocketTunnel ws;
    HttpPackage package;
    bool called = false;
    EXPECT_FALSE(udp.send(package, [&](bool, PResultSet) { called = true; }));
    EXPECT_FALSE(ws.send(package, [&](bool, PResultSet) { called = true; }));
    EXPECT_FALSE(ws.bind(QHostAddress::LocalHost, 1));
    // As in the connectTo test, pending events run first, so that a late callback would be
    // noticed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

// One call of composeUrl and its expected text. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores and must be unique in the suite. QMap sorts by
// key: parameters written as b, a are expected as a, b.
struct ComposeCase {
    const char* name;
    const char* url;
    QMap<QString, QString> parameters;
    QMap<QString, QString> placeholders;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and prints the short name instead of the
// raw bytes of the struct.
void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

class ComposeUrlTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeUrlTest, PlaceholdersThenTheQuery)
{
    const ComposeCase& c = GetParam();
    ZORV::HTTPTunnel tunnel;
    // No address was set on the tunnel, as the composition needs only its arguments. In
    // AValueStaysOneSegment the braces of the value "{b}/../x?y" become %7B and %7D, so the later
    // replacement of {b} by 2 finds only the real placeholder.
    EXPECT_EQ(c.expected, tunnel.composeUrl(c.url, c.parameters, c.placeholders));
}

// The encoding of every character is checked against Python in the wire tests; these are the composition rules.
INSTANTIATE_TEST_SUITE_P(
    Rules, ComposeUrlTest,
    ::testing::Values(
        ComposeCase {"NoParameters", "/device/pipeline/{id}/brightness", {}, {{"id", "3"}},
                     "/device/pipeline/3/brightness"},
        ComposeCase {"ParametersInNameOrder", "/device/pipeline/{id}/brightness", {{"b", "x y"}, {"a", "1&2"}},
                     {{"id", "3"}}, "/device/pipeline/3/brightness?a=1%262&b=x%20y"},
        ComposeCase {"ANameWithoutValueStays", "/device/outputs/{outputid}/enable", {}, {{"id", "1"}},
                     "/device/outputs/{outputid}/enable"},
        ComposeCase {"NoPlaceholders", "/device/cabinets/rvfirmware/{id}/{type}", {}, {},
                     "/device/cabinets/rvfirmware/{id}/{type}"},
        ComposeCase {"EveryOccurrence", "/{id}/{id}/{type}", {}, {{"id", "7"}, {"type", "rx"}}, "/7/7/rx"},
        ComposeCase {"CaseMatters", "/{ID}/{id}", {}, {{"id", "7"}}, "/{ID}/7"},
        // A value is one path segment: it cannot add segments, a query, or a name for a later placeholder.
        ComposeCase {"AValueStaysOneSegment", "/{a}/{b}", {}, {{"a", "{b}/../x?y"}, {"b", "2"}},
                     "/%7Bb%7D%2F..%2Fx%3Fy/2"},
        ComposeCase {"AQuestionMarkIsNotLookedFor", "/x?y=1", {{"z", "2"}}, {}, "/x?y=1?z=2"}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return info.param.name; });

// Headers as the caller gives them and as the request must hold them. Since "-" marks an absent
// header, a case cannot expect that text as a value.
struct HeaderCase {
    const char* name;
    QMap<QString, QString> headers;
    QMap<QByteArray, QByteArray> expected; // name -> value; a value of "-" must be absent
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class CreateRequestTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(CreateRequestTest, SetsTheHeadersAndTheDefaults)
{
    ZORV::HTTPTunnel tunnel;
    // createRequest returns a plain pointer that the caller owns; the unique_ptr frees it when an
    // assertion fails too.
    std::unique_ptr<QNetworkRequest> request(
        tunnel.createRequest("http://127.0.0.1:8001", "/api/v1/device/hw?a=1", GetParam().headers));
    EXPECT_EQ("http://127.0.0.1:8001/api/v1/device/hw?a=1", request->url().toString());
    for (auto e = GetParam().expected.cbegin(); e != GetParam().expected.cend(); ++e) {
        // Qt compares header names without regard to case, so "Content-Type" also finds a header
        // that was set as "content-TYPE".
        if (e.value() == "-")
            EXPECT_FALSE(request->hasRawHeader(e.key())) << e.key().toStdString();
        else
            EXPECT_EQ(e.value(), request->rawHeader(e.key())) << e.key().toStdString();
    }
}

// In the last case both headers still contain a name in braces and are dropped. Content-Type then
// falls back to its default, while X-Id has none and must be absent.
INSTANTIATE_TEST_SUITE_P(
    Headers, CreateRequestTest,
    ::testing::Values(
        HeaderCase {"Defaults", {}, {{"Content-Type", "application/json;charset=utf-8"}, {"User-Agent", "Zorv Vemask"}}},
        HeaderCase {"TheCallersInAnyCase",
                    {{"content-TYPE", "text/plain"}, {"user-agent", "probe/1"}, {"X-A", "\xc3\xa4"}},
                    {{"Content-Type", "text/plain"}, {"User-Agent", "probe/1"}, {"X-A", "\xc3\xa4"}}},
        HeaderCase {"AnUnfilledPlaceholderIsNotSent",
                    {{"Content-Type", "{type}"}, {"X-Id", "a{id}"}},
                    {{"Content-Type", "application/json;charset=utf-8"}, {"X-Id", "-"}}}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST(TaskPoolTest, PopOnAnEmptyQueueGivesNothing)
{
    TaskPool* pool = TaskPool::instance();
    EXPECT_EQ(pool, TaskPool::instance());
    // The pool is shared by the whole process, and earlier tests may have queued packages. The
    // queue has to run empty first, or pop would take one of theirs.
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return pool->pending() == 0; }));
    const TaskPool::Entry entry = pool->pop();
    EXPECT_FALSE(entry.first);
    EXPECT_FALSE(const_cast<HttpPackage&>(entry.second).hasAttributes());
    EXPECT_EQ(0u, pool->pending());
    EXPECT_TRUE(pool->loadFromCache("http://127.0.0.1:8001/api/v1/device/hw").isEmpty());
    pool->clearCache();

    OtherPackage other;
    // The ticket is a proper one, so it is the class of the package that keeps this entry out of
    // the queue.
    pool->push_back(std::make_shared<Communicator_New::Ticket>(), other);
    EXPECT_EQ(0u, pool->pending());
}

// The slot is called directly, without a request, so each outcome arrives before the call returns
// and the counters can be read at once.
TEST(TaskPoolTest, AnOutcomeReachesOnlyAValidTicketsCallback)
{
    TaskPool* pool = TaskPool::instance();
    int calls = 0;
    bool lastOk = false;
    auto ticket = std::make_shared<Communicator_New::Ticket>();
    ticket->callback = [&](bool ok, PResultSet) {
        ++calls;
        lastOk = ok;
    };
    pool->slot_taskFinished(true, ticket, ResultSet::fromJson("{}"), "http://a");
    // A failure is delivered like a success, and the different address does not matter: the count
    // reaches 2 and lastOk ends as false.
    pool->slot_taskFinished(false, ticket, ResultSet::fromJson("{}"), "http://other");
    EXPECT_EQ(2, calls);
    EXPECT_FALSE(lastOk);
    // Clearing the flag is enough to silence a ticket: the callback is still set, but the count
    // stays at 2.
    ticket->valid = false;
    pool->slot_taskFinished(true, ticket, ResultSet::fromJson("{}"), "http://a");
    EXPECT_EQ(2, calls);
    // A ticket without a callback, and no ticket at all, must be tolerated. There is nothing to
    // compare; the test passes if both calls return.
    auto empty = std::make_shared<Communicator_New::Ticket>();
    pool->slot_taskFinished(true, empty, ResultSet::fromJson("{}"), "http://a");
    pool->slot_taskFinished(true, nullptr, ResultSet::fromJson("{}"), "http://a");
}

} // namespace
