// The REST protocol (object 3005) with the real HTTP client (3008) against zorv-httpapi: each mapped item's change
// becomes its request at the service (method, path, body), the items it reads come from the processor, the test
// pictures from its table; what it refuses sends nothing; the cabinet-file read fills the caller's text.

#include "fakes.h"
#include "httpservice.h"
#include "proto4rd.h"
#include "restexchange.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using zorv::fpxtest::LogCapture;
using zorv::resttest::RestExchangeTest;
using Json = nlohmann::json;

// Items are written as bare numbers in the tables below; the cast gives them the enum type that
// the protocol's calls and the processor's map are keyed by.
ZORV::ENUM_MenuIndex item(int index) { return static_cast<ZORV::ENUM_MenuIndex>(index); }

class Proto4rdTest : public RestExchangeTest {
protected:
    void SetUp() override
    {
        RestExchangeTest::SetUp();
        qputenv("ZORV_HTTPAPI_PORT", QByteArray::number(m_standIn.port()));
        // Client and processor must both be in the pool before initialize() looks them up: without
        // the client it returns false, and without the processor it starts but reads every item as
        // 0.
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_COMMUNICATION_HTTP, &m_service);
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, &m_processor);
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // protocol that did not start.
        ASSERT_TRUE(m_rest.initialize());
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the port is taken out again before a
        // later test could pick it up.
        qunsetenv("ZORV_HTTPAPI_PORT");
        RestExchangeTest::TearDown();
    }

    void setItems(const std::vector<std::pair<int, const char*>>& items)
    {
        for (const auto& i : items)
            m_processor.values.insert(item(i.first), QString::fromLatin1(i.second));
    }

    // The change of item 1002, which always sends: once the service has it, whatever was sent before is in.
    zorv::test::HttpApiStandIn::Record barrier()
    {
        // The count is taken before sending, so the wait is for exactly one record more. With none
        // so far it waits for 1, with two for 3.
        const size_t before = m_standIn.records().size();
        EXPECT_TRUE(m_rest.HandleMenuValueChanged(item(1002), QStringLiteral("0")));
        EXPECT_TRUE(m_standIn.waitForRecords(before + 1));
        return lastRecord();
    }

    // The protocol is declared last and is therefore destroyed first, while the client and the
    // processor it was started with still exist. Keep this order when adding members.
    ZORV::httpService m_service {ZORV::ENUM_COMMUNICATION_HTTP};
    zorv::fpxtest::FakeParaProcess m_processor;
    ZORV::Proto4rd m_rest {ZORV::ENUM_PROTOCOINTERFER_4RD};
};

// One row of the mapping test. `value` is what the change hands over, while `items` is what the
// processor already holds when the change comes; several requests are built from the items and not
// from the value.
struct Mapping {
    // Also becomes the last part of the test's name, so it has to be unique in the suite and made
    // of letters, digits or underscores.
    const char* name;
    int index;
    const char* value;
    std::vector<std::pair<int, const char*>> items;
    const char* method;
    const char* path;
    const char* body;
};

// Without this, googletest would describe a row by its raw bytes in listings and failure messages.
void PrintTo(const Mapping& m, std::ostream* os) { *os << m.name; }

class Proto4rdMappingTest : public Proto4rdTest, public ::testing::WithParamInterface<Mapping> {};

TEST_P(Proto4rdMappingTest, AChangeBecomesItsRequest)
{
    const Mapping& m = GetParam();
    // Stored before the change, because the handler reads the other items while it builds the
    // request.
    setItems(m.items);
    // Capturing starts before the change, so that a success line written early is not missed.
    LogCapture log;
    EXPECT_TRUE(m_rest.HandleMenuValueChanged(item(m.index), QString::fromLatin1(m.value)));
    // The request arrives some time after the handler has returned. This is an ASSERT because the
    // lines below read records[0].
    ASSERT_TRUE(m_standIn.waitForRecords(1));
    const auto records = m_standIn.records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(m.method, records[0].method);
    EXPECT_EQ(m.path, records[0].path);
    // Both sides are parsed, so neither key order nor spacing matters; the raw body is printed
    // when they differ.
    EXPECT_EQ(Json::parse(m.body), Json::parse(records[0].body)) << records[0].body;
    // The success is only logged, once, on the GUI thread's event loop.
    EXPECT_TRUE(zorv::fpxtest::waitFor([&] { return log.contains(QStringLiteral("str:")); }, 10000));
    EXPECT_EQ(1, log.count(QStringLiteral("str:")));
}

// Expected by two rows that reach the same picture by different items. Selection 7 of item 2326
// gives mode 10 in white, grey level 4 (2331) gives 195, spacing 3 (2332) gives spaceValue and
// speed 2 (2333) gives moveSpeed.
const char* const kWhiteLines10 =
    R"({"modeType":10,"red":255,"green":255,"blue":255,"gray":195,"lineWidth":1,"moveDirection":0,"moveSpeed":2,)"
    R"("spaceValue":3})";

// Values are cut or rounded on the way. Brightness 50 is 50 * 255 / 100 = 127.5, sent as 127. The
// grid's speed 258 goes out as 2, its low byte (258 - 256), and its spacing, which the row does
// not set, as 0. Gamma 2.25 becomes 2.3, but 0.95 becomes 0.9, since the nearest double lies just
// under 0.95. When grey or spacing changes, item 3391 picks the group (0 pure, 1 gradient) and
// that group's own item, 2326 or 2327, the picture. The cabinet colour takes all three parts from
// the items, as its change carries an empty value.
INSTANTIATE_TEST_SUITE_P(
    Rows, Proto4rdMappingTest,
    ::testing::Values(
        Mapping {"BrightnessHalf", 1, "50", {}, "PUT", "/api/v1/device/cabinets/16777215/brightness",
                 R"({"value":127})"},
        // Signed, and within 0 to 255: a negative percentage is no brightness, more than 100 the full one.
        Mapping {"BrightnessBelowZeroIsNone", 1, "-10", {}, "PUT", "/api/v1/device/cabinets/16777215/brightness",
                 R"({"value":0})"},
        Mapping {"BrightnessAboveFullIsFull", 1, "200", {}, "PUT", "/api/v1/device/cabinets/16777215/brightness",
                 R"({"value":255})"},
        Mapping {"Solid", 1002, "1", {}, "PUT", "/api/v1/device/cabinets/16777215/solid", R"({"type":0})"},
        Mapping {"DisplayNormal", 1021, "", {}, "PUT", "/api/v1/device/screens/255/displaymode", R"({"value":0})"},
        Mapping {"DisplayFreeze", 1022, "", {}, "PUT", "/api/v1/device/screens/255/displaymode", R"({"value":2})"},
        Mapping {"DisplayBlack", 1023, "", {}, "PUT", "/api/v1/device/screens/255/displaymode", R"({"value":1})"},
        Mapping {"LowLatencyOn", 1055, "1", {}, "PUT", "/api/v1/device/screens/255/lowlatency",
                 R"({"enable":true})"},
        Mapping {"LowLatencyOnlyForExactlyOne", 1055, "01", {}, "PUT", "/api/v1/device/screens/255/lowlatency",
                 R"({"enable":false})"},
        Mapping {"MappingLeadingBlankIsOff", 2013, " 1", {}, "PUT", "/api/v1/device/cabinets/16777215/mapping",
                 R"({"enable":false})"},
        Mapping {"QuickLayoutFromItsItems", 2001, "9", {{2000, "2"}, {2001, "3"}, {2002, "4"}, {2003, "1"}}, "PUT",
                 "/api/v1/device/screens/autoconfiguration/base",
                 R"({"rowCount":2,"colCount":3,"port1CabinetCount":4,"LayoutType":1})"},
        Mapping {"ConfigurationFileWholeValue", 2004, "3+cab.cfg", {}, "PUT",
                 "/api/v1/device/cabinets/16777215/sendcfgfile", R"({"fileName":"3+cab.cfg"})"},
        Mapping {"PurePicture", 2326, "7", {{2331, "4"}, {2332, "3"}, {2333, "2"}}, "PUT",
                 "/api/v1/device/screens/255/txtestpattern", kWhiteLines10},
        Mapping {"GradientPicture", 2327, "4", {{2331, "1"}}, "PUT", "/api/v1/device/screens/255/txtestpattern",
                 R"({"modeType":2,"red":255,"green":0,"blue":0,"gray":1,"lineWidth":0,"moveDirection":0,)"
                 R"("moveSpeed":0,"spaceValue":0})"},
        Mapping {"GridPicture", 2328, "0", {{2331, "2"}, {2333, "258"}}, "PUT",
                 "/api/v1/device/screens/255/txtestpattern",
                 R"({"modeType":5,"red":255,"green":255,"blue":255,"gray":65,"lineWidth":1,"moveDirection":0,)"
                 R"("moveSpeed":2,"spaceValue":0})"},
        // Grey level 0 is grey 0, not a wrapped subtraction; level 5 is past white and stays white.
        Mapping {"GreyLevelZeroIsBlack", 2326, "0", {{2331, "0"}}, "PUT", "/api/v1/device/screens/255/txtestpattern",
                 R"({"modeType":1,"red":0,"green":0,"blue":0,"gray":0,"lineWidth":0,"moveDirection":0,)"
                 R"("moveSpeed":0,"spaceValue":0})"},
        Mapping {"GreyLevelPastWhiteIsWhite", 2326, "0", {{2331, "5"}}, "PUT",
                 "/api/v1/device/screens/255/txtestpattern",
                 R"({"modeType":1,"red":0,"green":0,"blue":0,"gray":255,"lineWidth":0,"moveDirection":0,)"
                 R"("moveSpeed":0,"spaceValue":0})"},
        // A change of grey, spacing or speed sends the picture of the current pattern group again.
        Mapping {"GreySendsTheGradientAgain", 2331, "3", {{3391, "1"}, {2327, "0"}, {2331, "3"}}, "PUT",
                 "/api/v1/device/screens/255/txtestpattern",
                 R"({"modeType":3,"red":255,"green":0,"blue":0,"gray":130,"lineWidth":0,"moveDirection":0,)"
                 R"("moveSpeed":0,"spaceValue":0})"},
        Mapping {"SpacingSendsThePureColourAgain", 2332, "3", {{3391, "0"}, {2326, "7"}, {2331, "4"}, {2332, "3"},
                 {2333, "2"}}, "PUT", "/api/v1/device/screens/255/txtestpattern", kWhiteLines10},
        Mapping {"GammaRoundedToTenths", 2389, "2.25", {}, "PUT", "/api/v1/device/cabinets/16777215/gamma",
                 R"({"type":3,"value":2.3})"},
        Mapping {"GammaJustBelow", 2389, "0.95", {}, "PUT", "/api/v1/device/cabinets/16777215/gamma",
                 R"({"type":3,"value":0.9})"},
        Mapping {"CabinetColour", 2392, "", {{2391, "10"}, {2392, "-3"}, {2393, "250"}}, "PUT",
                 "/api/v1/device/cabinets/16777215/rgbbrightness", R"({"r":10,"g":-3,"b":250})"}),
    [](const ::testing::TestParamInfo<Mapping>& info) { return info.param.name; });

TEST_F(Proto4rdTest, TheAdvancedLayoutIsOneRequestOfTenPortsInOrder)
{
    for (int k = 0; k < 10; ++k) {
        // Each port owns five consecutive items: rows, columns, the two offsets and the layout
        // type. Port 2 starts at 3161 and holds "3", "4", "20", "40" and "2"; port 9, the last,
        // ends at item 3200.
        const int first = 3151 + 5 * k;
        m_processor.values.insert(item(first), QString::number(k + 1));
        m_processor.values.insert(item(first + 1), QString::number(k + 2));
        m_processor.values.insert(item(first + 2), QString::number(10 * k));
        m_processor.values.insert(item(first + 3), QString::number(20 * k));
        // The remainder keeps the layout type within 0 to 2 while still varying it from port to
        // port.
        m_processor.values.insert(item(first + 4), QString::number(k % 3));
    }
    EXPECT_TRUE(m_rest.HandleMenuValueChanged(item(2387), QStringLiteral("1")));
    ASSERT_TRUE(m_standIn.waitForRecords(1));
    EXPECT_EQ("POST", lastRecord().method);
    EXPECT_EQ("/api/v1/device/screens/autoconfiguration/senior", lastRecord().path);
    const Json body = Json::parse(lastRecord().body);
    ASSERT_TRUE(body.is_array());
    ASSERT_EQ(10u, body.size());
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        // The list of pairs becomes a JSON object. portID counts from 0 and must equal the
        // element's place in the array, so swapped ports fail even if their values are right.
        EXPECT_EQ(Json({{"rowCount", k + 1}, {"colCount", k + 2}, {"offsetX", 10 * k}, {"offsetY", 20 * k},
                        {"layoutType", k % 3}, {"portID", k}}),
                  body[static_cast<size_t>(k)]);
    }
}

// A change that must not reach the service, with the return value and the log line that tell the
// kinds of refusal apart.
struct Refusal {
    const char* name;
    int index;
    const char* value;
    std::vector<std::pair<int, const char*>> items;
    // True for an index without a mapping, which counts as handled although nothing is sent; false
    // when a mapped item has a value or pattern group that cannot be used.
    bool result;
    const char* logLine;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class Proto4rdRefusalTest : public Proto4rdTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Proto4rdRefusalTest, SendsNothing)
{
    const Refusal& r = GetParam();
    setItems(r.items);
    LogCapture log;
    EXPECT_EQ(r.result, m_rest.HandleMenuValueChanged(item(r.index), QString::fromLatin1(r.value)));
    // Checked without waiting: the refusal is logged before the handler returns.
    EXPECT_TRUE(log.contains(QString::fromLatin1(r.logLine)));
    // Not finding a request right away would prove nothing, as it could still be under way. Once
    // the barrier's own request is in, a count of 1 means the refused change sent none; had it
    // sent one, there would be 2.
    barrier();
    ASSERT_EQ(1u, m_standIn.records().size());
    EXPECT_EQ("/api/v1/device/cabinets/16777215/solid", lastRecord().path);
}

// The pure and grid rows try selections past the end of their tables: 7 is still a pure picture in
// the mapping rows, 8 is not. A selection of -1 must be caught as well, before it is used as an
// index. In the last row item 3391 holds 4, which names no pattern group, so the speed change has
// no picture to send again.
INSTANTIATE_TEST_SUITE_P(
    Refusals, Proto4rdRefusalTest,
    ::testing::Values(Refusal {"StartUpsItemZero", 0, "123456", {}, true, "Protocol4rd no handle!"},
                      Refusal {"AnItemBetweenRows", 2012, "1", {}, true, "Protocol4rd no handle!"},
                      Refusal {"PureBeyondItsTable", 2326, "8", {}, false, "No this color"},
                      Refusal {"GridBeyondItsTable", 2328, "6", {}, false, "No this color"},
                      Refusal {"NegativeSelection", 2327, "-1", {}, false, "No this color"},
                      Refusal {"NoPatternGroup", 2333, "1", {{3391, "4"}}, false, "type is fail!"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(Proto4rdTest, AFailedRequestLogsItsRowsFailure)
{
    // The fault is one line of text, method and path followed by the status to answer, and has to
    // be in place before the change.
    ASSERT_TRUE(m_standIn.setFaults("PUT /api/v1/device/cabinets/16777215/brightness status=500\n"));
    LogCapture log;
    // True although the service will answer 500: the result only says that the request was handed
    // on, and the failure shows up later in the log.
    EXPECT_TRUE(m_rest.HandleMenuValueChanged(item(1), QStringLiteral("40")));
    ASSERT_TRUE(zorv::fpxtest::waitFor(
        [&] { return log.contains(QStringLiteral("http return : brightness set faild error")); }, 10000));
    EXPECT_FALSE(log.contains(QStringLiteral("succeed, index:")));
}

TEST_F(Proto4rdTest, TheSlotLogsAndSends)
{
    LogCapture log;
    // The slot takes the value first and the index second, the reverse of HandleMenuValueChanged.
    m_rest.slot_ValueChanged(QStringLiteral("1"), item(1055));
    EXPECT_TRUE(log.contains(QStringLiteral("4rd Send")));
    ASSERT_TRUE(m_standIn.waitForRecords(1));
    EXPECT_EQ("/api/v1/device/screens/255/lowlatency", lastRecord().path);
}

TEST_F(Proto4rdTest, TheCabinetFilesAreAppendedToTheLastTextHandedOver)
{
    ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/cabinets/cfgfile", R"({"code":0,"data":["a","b"]})"));
    QString empty, prefixed = QStringLiteral("x");
    // The protocol keeps the pointer after the call returns and writes through it when the answer
    // comes, so the caller's text must live until then.
    EXPECT_EQ(1, m_rest.GetValueByIndexSYN(item(1001), &empty));
    EXPECT_TRUE(empty.isEmpty()); // later, not during the call
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return !empty.isEmpty(); }, 10000));
    // The names are joined by "+", with none left after the last.
    EXPECT_EQ(QStringLiteral("a+b"), empty);
    EXPECT_EQ("GET", lastRecord().method);

    EXPECT_EQ(1, m_rest.GetValueByIndexSYN(item(1001), &empty));
    // Another index reads nothing but makes its text the one the answer fills.
    EXPECT_EQ(0, m_rest.GetValueByIndexSYN(item(1000), &prefixed));
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return prefixed != QStringLiteral("x"); }, 10000));
    EXPECT_EQ(QStringLiteral("xa+b"), prefixed);
    // The second answer went only to the text handed over last; the one given when that request
    // started keeps its first result.
    EXPECT_EQ(QStringLiteral("a+b"), empty);
    // Three calls but two requests, since index 1000 returned 0 and sent nothing.
    EXPECT_EQ(2u, m_standIn.records().size());
}

TEST_F(Proto4rdTest, AnEmptyListOnlyTakesTheTrailingJoin)
{
    // The stand-in's own answer: no files.
    LogCapture log;
    // The text ends in the join character on purpose. An empty list appends no name, yet the
    // trailing "+" is still cut, so "x+" becomes "x" even though that "+" was the caller's own.
    QString text = QStringLiteral("x+");
    EXPECT_EQ(1, m_rest.GetValueByIndexSYN(item(1001), &text));
    ASSERT_TRUE(zorv::fpxtest::waitFor([&] { return log.contains(QStringLiteral("succeed GetValueByIndexSYN!")); },
                                       10000));
    EXPECT_EQ(QStringLiteral("x"), text);

    // From here the same read fails: the call still returns 1, the failure is only logged, and the
    // text stays as it was.
    ASSERT_TRUE(m_standIn.setFaults("GET /api/v1/device/cabinets/cfgfile status=500\n"));
    EXPECT_EQ(1, m_rest.GetValueByIndexSYN(item(1001), &text));
    ASSERT_TRUE(zorv::fpxtest::waitFor(
        [&] { return log.contains(QStringLiteral("http return : LOAD_CABFILE get faild error")); }, 10000));
    EXPECT_EQ(QStringLiteral("x"), text);
}

TEST(Proto4rdStartTest, WithoutTheClientItCannotStartAndSendsNothing)
{
    // This test does not use the fixture, so it empties the registry itself; a client left there
    // would let initialize() succeed.
    zorv::fpxtest::resetRegistry();
    LogCapture log;
    ZORV::Proto4rd rest(ZORV::ENUM_PROTOCOINTERFER_4RD);
    EXPECT_FALSE(rest.initialize());
    EXPECT_TRUE(log.contains(QStringLiteral("get http socket fail!")));
    EXPECT_FALSE(rest.HandleMenuValueChanged(item(1002), QStringLiteral("0")));

    // The client without the processor: started, every item read as 0.
    ZORV::httpService service(ZORV::ENUM_COMMUNICATION_HTTP);
    // Registering the client is enough for the same object to start on a second initialize(), so a
    // failed start is not final.
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_COMMUNICATION_HTTP, &service);
    EXPECT_TRUE(rest.initialize());
    EXPECT_TRUE(log.contains(QStringLiteral("4rd get ENUM_PARAPROCESS faild!")));
    EXPECT_FALSE(rest.HandleMenuValueChanged(item(2331), QStringLiteral("1"))); // no pattern group
    EXPECT_TRUE(rest.BuildHandshake(nullptr, {}));
    EXPECT_FALSE(rest.conditionCheckTaskId(1));
    // The pool was given the address of a local object, so it is emptied before `service` goes out
    // of scope.
    zorv::fpxtest::resetRegistry();
}

TEST(Proto4rdValuesTest, GreyBrightnessAndGammaStayInTheirRanges)
{
    // From level 2 on the grey is 65 * (level - 1): 65, 130, 195. Level 5 would be 260 and is held
    // at 255; level 1 is 1, and zero or less is 0.
    struct {
        int64_t level;
        uint32_t grey;
    } const greys[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 65}, {3, 130}, {4, 195}, {5, 255}, {1000000, 255}};
    for (const auto& g : greys)
        EXPECT_EQ(g.grey, ZORV::Proto4rd::greyValue(g.level)) << g.level;
    // percent * 255 / 100 with the fraction cut, so 1 gives 2 (2.55). The last row's product would
    // not fit in 32 bits, so it also checks that a huge percentage ends at 255 without wrapping.
    struct {
        int64_t percent;
        int32_t value;
    } const brightness[] = {{-10, 0}, {0, 0}, {1, 2}, {50, 127}, {100, 255}, {101, 255}, {2147483647, 255}};
    for (const auto& b : brightness)
        EXPECT_EQ(b.value, ZORV::Proto4rd::brightnessValue(b.percent)) << b.percent;
    // Text that is no number, and infinity, give 0. A huge value is held at 214748364.7, which is
    // the largest signed 32-bit integer counted in tenths.
    EXPECT_DOUBLE_EQ(2.2, ZORV::Proto4rd::gammaValue(QStringLiteral("2.2")));
    EXPECT_DOUBLE_EQ(0.0, ZORV::Proto4rd::gammaValue(QStringLiteral("gamma")));
    EXPECT_DOUBLE_EQ(0.0, ZORV::Proto4rd::gammaValue(QStringLiteral("inf")));
    EXPECT_DOUBLE_EQ(214748364.7, ZORV::Proto4rd::gammaValue(QStringLiteral("1e30")));
}

} // namespace
