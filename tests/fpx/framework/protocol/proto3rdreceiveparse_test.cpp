// The report decoder: its table, the store of decoded values, the input-source maps, and the window, crop,
// screen, output and display-mode parsers, each against the calls the processor and the item store receive.

#include "proto3rdreceiveparse.h"

#include "fakes.h"
#include "fpxtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace ZORV;
using zorv::fpxtest::FakeMainMenu;
using zorv::fpxtest::FakeMenuAnalysis;
using zorv::fpxtest::FakeParaProcess;
using zorv::fpxtest::LogCapture;

// The item store as the crop parser reaches it directly.
class RecordingStore : public FakeMenuAnalysis {
public:
    // These calls land in the store's own log, apart from those the processor records, so a test
    // can compare the two lists. The index is logged as its number.
    bool UpdataItemCurValue(ENUM_MenuIndex index, QString value) override
    {
        log.add(QString("UpdataItemCurValue(%1,%2)").arg(index).arg(value));
        return true;
    }
};

// The bytes are copied into the message, so a temporary vector may be passed. The length is a
// field of its own, which lets a test make it differ from the data.
stMessageHandle message(uint32_t address, const std::vector<uint8_t>& bytes)
{
    stMessageHandle m;
    m.address = address;
    m.data = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    m.length = static_cast<uint32_t>(bytes.size());
    return m;
}

// Writes the low byte first: 1920 is 0x0780 and becomes 80 07. The vector must already reach to at
// + 1, since nothing is grown here.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    // Shifting the unsigned form keeps the two's complement bytes of a negative value: -100 is
    // 0xFFFFFF9C and is written 9C FF FF FF.
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// The decoder keeps its instance, table and source maps in statics, so the fixture clears them
// before and after a test; otherwise sources reported in one test would still be there in the
// next.
class ReportDecoder : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        Proto3rdReceiveParse::deleteInstance();
        Proto3rdReceiveParse::ResetMapsForTest();
        ParaProcess::bHaveSDI = false;
        // The fakes enter the pool before the decoder exists, because its table is built while the
        // instance is made and stays empty without the processor.
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_PARAPROCESS, &processor));
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MENUANALYSIS, &store));
        ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MAIN_MENU, &menu));
    }
    void TearDown() override
    {
        Proto3rdReceiveParse::deleteInstance();
        Proto3rdReceiveParse::ResetMapsForTest();
        FpxTest::TearDown();
    }
    int parse(const stMessageHandle& m)
    {
        // Makes the instance on first use and with it the table, which the static parse call then
        // looks addresses up in.
        Proto3rdReceiveParse::getInstance();
        return Proto3rdReceiveParse::Parse3rdToDisplay(&m);
    }
    // What reached the processor's store, without its reads.
    QStringList stores() const
    {
        // The processor's log mixes its calls, so the stores are picked out by name with their
        // order kept; tests compare that order too.
        QStringList out;
        for (const QString& c : processor.log.calls()) {
            if (c.startsWith("SetParaToXml"))
                out << c;
        }
        return out;
    }

    // Registered by address, so the calls the decoder makes can be read back from these same
    // objects.
    FakeParaProcess processor;
    RecordingStore store;
    FakeMainMenu menu;
};

TEST_F(ReportDecoder, TheTableHoldsItsRowsAndALaterRowOfAnAddressReplacesTheEarlier)
{
    int count = 0;
    const Function_Recive3rd_cmd* rows = Proto3rdReceiveParse::table(count);
    EXPECT_EQ(114, count);
    // The end mark sits one row past the count and is not part of the 114, so indexing with count
    // is valid here.
    EXPECT_EQ(Proto3rdReceiveParse::kTableEnd, rows[count].address);
    std::set<uint32_t> addresses;
    for (int i = 0; i < count; ++i)
        addresses.insert(rows[i].address);
    Proto3rdReceiveParse::getInstance();
    EXPECT_EQ(addresses.size(), Proto3rdReceiveParse::m_mapMenuIndexAndHander.size());
    EXPECT_EQ(113u, addresses.size()); // 0x1300002A has two rows

    // Both rows of the address fit the map's size, so the size cannot tell which one won. The log
    // line of the parser that ran does.
    LogCapture log;
    parse(message(0x1300002A, {1, 0}));
    EXPECT_EQ(1, log.count("Proto3rdReceiveParse::ParseSyncInfo not built yet"));
}

TEST_F(ReportDecoder, AnAddressWithoutARowStoresNothing)
{
    LogCapture log;
    EXPECT_EQ(Proto3rdReceiveParse::kNoParser, parse(message(0x13000005, {1})));
    EXPECT_TRUE(log.contains("No Hander! enMenuIndex: 0"));
    EXPECT_TRUE(log.contains("Proto3rd addr:[0x13000005], len:[1]"));
    EXPECT_TRUE(stores().isEmpty());
}

TEST_F(ReportDecoder, WithoutTheProcessorAtItsMakingTheTableStaysEmpty)
{
    // SetUp has already registered the processor, so the registry is emptied to take it away
    // before the first getInstance. The store is put back so that the processor alone is absent.
    zorv::fpxtest::resetRegistry();
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MENUANALYSIS, &store));
    LogCapture log;
    Proto3rdReceiveParse::getInstance();
    EXPECT_TRUE(log.contains("Get ENUM_PARAPROCESS obj is null"));
    EXPECT_TRUE(Proto3rdReceiveParse::m_mapMenuIndexAndHander.empty());
    // Coming later changes nothing: the table is built once.
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_PARAPROCESS, &processor));
    // A complete report of 1920 by 1080 at 6000, six bytes long, so the refusal comes from the
    // empty table and not from the length.
    EXPECT_EQ(Proto3rdReceiveParse::kNoParser, parse(message(0x13040003, {0x80, 7, 0x38, 4, 0x70, 0x17})));
    EXPECT_TRUE(stores().isEmpty());
}

TEST_F(ReportDecoder, ReportsWithFewerBytesThanTheirParserReadsChangeNothing)
{
    // Several lengths are just one byte short: 27 of the screen record's 28, 5 of the 6 in an
    // output resolution, 10 of the 11 a crop reaches into. The bytes are filled with 1, so a value
    // decoded in spite of this would show up among the stores.
    const struct {
        uint32_t address;
        size_t length;
    } shortOnes[] = {{0x13020010, 47}, {0x13020040, 10}, {0x13024014, 10}, {0x13030000, 27}, {0x13040003, 5},
                     {0x13040010, 8},  {0x13041401, 4},  {0x13000004, 0}, {0x020001F0, 7},  {0x02000001, 0}};
    LogCapture log;
    for (const auto& s : shortOnes) {
        EXPECT_EQ(Proto3rdReceiveParse::kOutOfRange, parse(message(s.address, std::vector<uint8_t>(s.length, 1))))
            << std::hex << s.address;
    }
    EXPECT_TRUE(stores().isEmpty());
    EXPECT_EQ(10, log.count("too short"));
    // The length field counts, not the bytes behind it.
    stMessageHandle m = message(0x13040003, {0x80, 7, 0x38, 4, 0x70, 0x17});
    m.length = 4;
    EXPECT_EQ(Proto3rdReceiveParse::kOutOfRange, parse(m));
    EXPECT_TRUE(stores().isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// The input-source maps

QList<int> numbers(const QMap<unsigned char, inputSource>& map)
{
    QList<int> out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out << it.value().number;
    return out;
}

TEST_F(ReportDecoder, TheSourcesReportedFillTheMapsUntilTheEndMark)
{
    Proto3rdReceiveParse::getInstance();
    // An entry's number is its place among the reported sources, while the mosaic map counts its
    // keys by itself. The third code, 0x30, is not taken there, so number 2 is absent and 0xE9,
    // number 5, sits at key 4.
    for (unsigned char code : {0x61, 0x62, 0x30, 0x69, 0x6A, 0xE9, 0xFE})
        EXPECT_EQ(0, Proto3rdReceiveParse::BuildMap(static_cast<ENUM_MenuIndex>(0), code));
    EXPECT_EQ((QList<int> {0, 1, 2, 3, 4, 5, 6}), numbers(Proto3rdReceiveParse::inputSourceCode));
    EXPECT_EQ((QList<unsigned char> {0, 1, 2, 3, 4, 5, 6}), Proto3rdReceiveParse::inputSourceCode.keys());
    EXPECT_EQ(0xFE, Proto3rdReceiveParse::inputSourceCode.value(6).SourceCode); // the end mark stays
    EXPECT_EQ((QList<int> {0, 1, 2, 3, 4}), numbers(Proto3rdReceiveParse::EDIDSourceCode));
    EXPECT_EQ((QList<int> {0, 1, 3, 4, 5}), numbers(Proto3rdReceiveParse::MosaicSourceCode));
    EXPECT_EQ(0xE9, Proto3rdReceiveParse::MosaicSourceCode.value(4).SourceCode);
    // SetUp left the flag false, so the reports above must have raised it.
    EXPECT_TRUE(ParaProcess::bHaveSDI);
    // Complete: a further report changes nothing.
    Proto3rdReceiveParse::BuildMap(static_cast<ENUM_MenuIndex>(0), 0x61);
    EXPECT_EQ(7, Proto3rdReceiveParse::inputSourceCode.size());
    EXPECT_EQ(5, Proto3rdReceiveParse::EDIDSourceCode.size());
}

TEST_F(ReportDecoder, WithoutAnSdiSourceTheEndMarkHidesTheSdiMenus)
{
    Proto3rdReceiveParse::getInstance();
    // Set beforehand so that the end mark has something to clear; from false the check below would
    // pass without any work done. 0xEA enters the mosaic map but not the EDID map, which keeps one
    // entry.
    ParaProcess::bHaveSDI = true;
    for (unsigned char code : {0x61, 0xEA, 0xFE})
        Proto3rdReceiveParse::BuildMap(static_cast<ENUM_MenuIndex>(0), code);
    EXPECT_FALSE(ParaProcess::bHaveSDI);
    EXPECT_EQ((QList<int> {0, 1}), numbers(Proto3rdReceiveParse::MosaicSourceCode));
    EXPECT_EQ(1, Proto3rdReceiveParse::EDIDSourceCode.size());
}

// ---------------------------------------------------------------------------------------------------------------
// Window, crop, screen and output parsers

struct ParserCase {
    const char* name;
    uint32_t address;
    std::vector<uint8_t> data;
    QMap<int, QString> values; // what the processor holds before
    QStringList stored;        // "index=value" in the order stored
    int result;
};

class ReportParsers : public ReportDecoder, public ::testing::WithParamInterface<ParserCase> {};

TEST_P(ReportParsers, StoreTheDecodedValuesInTheDeviceReportMode)
{
    const ParserCase& c = GetParam();
    // Some parsers look at held values first, so these go in before the parse: HDMI mode 1 is
    // stored when the processor holds 0 and skipped when it already holds 1, and a 1 in item 1040
    // holds back the whole screen record.
    for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
        processor.values.insert(static_cast<ENUM_MenuIndex>(it.key()), it.value());
    EXPECT_EQ(c.result, parse(message(c.address, c.data)));
    QStringList expected;
    for (const QString& s : c.stored) {
        // Turns "2110=1" into SetParaToXml(1,2110,0): the value comes first, then the item, then
        // the report mode. An entry such as "1023=" splits into an empty second part and so
        // expects an empty value.
        const QStringList kv = s.split('=');
        expected << QString("SetParaToXml(%1,%2,0)").arg(kv.value(1), kv.value(0));
    }
    EXPECT_EQ(expected, stores());
}

// Fields are packed without padding, so the first 32-bit value starts at the odd offset 5. The
// last byte is set too, so a parser has to reach the end of all 48 bytes to find 255.
std::vector<uint8_t> windowRecord()
{
    std::vector<uint8_t> b(48, 0);
    b[0] = 1;   // Switch
    b[1] = 1;   // WinNo
    b[2] = 3;   // GrpNo
    b[3] = 2;   // Priority
    b[4] = 0x61; // InputSource
    put32(b, 5, -100);
    put32(b, 9, 20);
    put32(b, 13, 1920);
    put32(b, 17, 1080);
    b[47] = 255;
    return b;
}

// The origin is signed 32-bit and the size unsigned 16-bit; the negative x shows that the sign
// survives decoding.
std::vector<uint8_t> screenRecord()
{
    std::vector<uint8_t> b(28, 0);
    b[0] = 4;
    put32(b, 16, -8);
    put32(b, 20, 16);
    put16(b, 24, 1920);
    put16(b, 26, 1080);
    return b;
}

// The rate is in hundredths, 5994 for 59.94. With at set, zero bytes come first: the bypass case
// uses 3 and gets 9 bytes, one more than the length refused as too short above.
std::vector<uint8_t> resolution(uint16_t w, uint16_t h, uint16_t r, size_t at = 0)
{
    std::vector<uint8_t> b(at + 6, 0);
    put16(b, at, w);
    put16(b, at + 2, h);
    put16(b, at + 4, r);
    return b;
}

std::vector<uint8_t> origin(int32_t x, int32_t y)
{
    std::vector<uint8_t> b(8, 0);
    put32(b, 0, x);
    put32(b, 4, y);
    return b;
}

// Both window cases carry the same record, so the address picks the window: 0x13020070 lies 48
// bytes, one record, after 0x13020040. Brightness goes from 0..255 to 0..100: 128 * 100 / 255 is
// 50.2 and is stored as 50, while 1 gives 0.39 and is stored as 0. The mapping values 5 and 4
// differ in their lowest bit, and that is enough to turn the item on or off.
const ParserCase kParserCases[] = {
    {"WindowOne", 0x13020040, windowRecord(), {},
     {"2110=1", "2111=3", "2115=-100", "2116=20", "2113=1920", "2114=1080", "2117=2", "2119=255"}, 0},
    {"WindowTwo", 0x13020070, windowRecord(), {},
     {"2120=1", "2121=3", "2125=-100", "2126=20", "2123=1920", "2124=1080", "2127=2", "2129=255"}, 0},
    {"Screen", 0x13030000, screenRecord(), {{1040, "0"}},
     {"1041=3840", "1042=2160", "1043=1920", "1044=1080", "1045=-8", "1046=16"}, 0},
    {"ScreenGated", 0x13030000, screenRecord(), {{1040, "1"}}, {}, 0},
    {"CabinetSize", 0x02100006, {0x80, 0, 0x40, 0}, {}, {"3235=128", "3236=64"}, 0},
    {"Output", 0x13040003, resolution(1920, 1080, 6000), {}, {"3241=6000", "3237=1920", "3238=1080"}, 0},
    {"OutputBypass", 0x13040010, resolution(3840, 2160, 5994, 3), {}, {"3246=5994", "3243=3840", "3244=2160"}, 0},
    {"HdmiModeChanged", 0x13042007, {1}, {{2352, "0"}}, {"2352=1"}, 0},
    {"HdmiModeSame", 0x13042007, {1}, {{2352, "1"}}, {}, 0},
    {"DisplayModeShown", 0x13000004, {4}, {{3390, "1"}}, {}, 0},
    {"DisplayModeNew", 0x13000004, {5}, {{3390, "1"}}, {"1023="}, 0},
    {"BypassOrigin", 0x020001F0, origin(-5, 300), {}, {"2105=-5", "2106=300"}, 0},
    {"BrightnessFull", 0x02000001, {0xFF}, {}, {"1=100"}, 0},
    {"BrightnessHalf", 0x02000001, {0x80}, {}, {"1=50"}, 0},
    {"BrightnessLeast", 0x02000001, {0x01}, {}, {"1=0"}, 0},
    {"MappingOn", 0x01000088, {5}, {}, {"2013=1"}, 0},
    {"MappingOff", 0x01000088, {4}, {}, {"2013=0"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportParsers, ::testing::ValuesIn(kParserCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportDecoder, EverySlotOfAWindowsCropWritesTheSameItemsStoreFirst)
{
    // The four 16-bit fields start at the odd offset 3 and end at byte 10; the rest of the 16
    // bytes stays zero.
    const auto crop = [](uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
        std::vector<uint8_t> b(16, 0);
        b[0] = 0x61;
        b[1] = 2;
        b[2] = 1;
        put16(b, 3, x);
        put16(b, 5, y);
        put16(b, 7, w);
        put16(b, 9, h);
        return b;
    };
    // Slots lie 16 bytes apart and windows 132. From 0x13024014, one window and five slots on is
    // 0x14 + 132 + 80 = 0xE8, and two windows on is 0x14 + 264 = 0x11C. The items step by 6 for a
    // window, from 3000 to 3006 and 3012, whatever the slot.
    EXPECT_EQ(0, parse(message(0x13024014, crop(10, 20, 640, 480))));
    EXPECT_EQ(0, parse(message(0x13024024, crop(1, 2, 3, 4))));
    // Window 1, slot 5; window 2, slot 0.
    EXPECT_EQ(0, parse(message(0x130240E8, crop(7, 8, 9, 10))));
    EXPECT_EQ(0, parse(message(0x1302411C, crop(11, 12, 13, 14))));
    const QStringList direct = store.log.calls();
    // A crop makes five calls, so the four reports start at positions 0, 5, 10 and 15. Width and
    // height are stored ahead of x and y, although the record holds x and y first.
    EXPECT_EQ((QStringList {"UpdataItemCurValue(3000,1)", "UpdataItemCurValue(3001,640)",
                            "UpdataItemCurValue(3002,480)", "UpdataItemCurValue(3003,10)",
                            "UpdataItemCurValue(3004,20)"}),
              direct.mid(0, 5));
    EXPECT_EQ("UpdataItemCurValue(3000,1)", direct.value(5)); // slot 1: the same items
    EXPECT_EQ("UpdataItemCurValue(3006,1)", direct.value(10));
    EXPECT_EQ("UpdataItemCurValue(3016,12)", direct.value(19));
    const QStringList reported = stores();
    ASSERT_EQ(20, reported.size());
    EXPECT_EQ((QStringList {"SetParaToXml(1,3000,0)", "SetParaToXml(3,3001,0)", "SetParaToXml(4,3002,0)",
                            "SetParaToXml(1,3003,0)", "SetParaToXml(2,3004,0)"}),
              reported.mid(5, 5));
    EXPECT_EQ("SetParaToXml(9,3007,0)", reported.value(11));
    EXPECT_EQ("SetParaToXml(11,3015,0)", reported.value(18));
}

TEST_F(ReportDecoder, TheHdmiOutputIsSelectedByItsLabels)
{
    // What is stored is the option's key, not its label: 1920 and 1080 make the label 1920*1080
    // with key 1, and 6000 makes 60 with key 2. The records must be in the store before the parse
    // for the labels to be found.
    ST_ItemInfo res;
    res.Index = static_cast<ENUM_MenuIndex>(2353);
    res.Params = {{"0", "1280*720"}, {"1", "1920*1080"}, {"2", "3840*2160"}};
    ST_ItemInfo rate;
    rate.Index = static_cast<ENUM_MenuIndex>(2354);
    rate.Params = {{"0", "50"}, {"1", "59.94"}, {"2", "60"}};
    store.records.insert(res.Index, res);
    store.records.insert(rate.Index, rate);
    EXPECT_EQ(0, parse(message(0x13041401, resolution(1920, 1080, 6000))));
    EXPECT_EQ((QStringList {"SetParaToXml(1,2353,0)", "SetParaToXml(2,2354,0)", "SetParaToXml(,2355,0)"}), stores());
    // Cleared so that the next comparison sees the stores of the second report alone.
    processor.log.clear();
    EXPECT_EQ(0, parse(message(0x13041401, resolution(3840, 2160, 5994))));
    EXPECT_EQ((QStringList {"SetParaToXml(2,2353,0)", "SetParaToXml(1,2354,0)", "SetParaToXml(,2355,0)"}), stores());
    // A resolution and a rate without an option change neither.
    processor.log.clear();
    // Neither 1024*768 nor 75 is among the labels, so items 2353 and 2354 are left as they were,
    // while 2355 is still written with an empty value.
    EXPECT_EQ(0, parse(message(0x13041401, resolution(1024, 768, 7500))));
    EXPECT_EQ((QStringList {"SetParaToXml(,2355,0)"}), stores());
}

TEST_F(ReportDecoder, TheBypassOriginAlsoGoesBackToTheDaemonAsAPanelChange)
{
    zorv::fpxtest::FakeProto3rd proto;
    // The protocol object is registered just for this test. The BypassOrigin case above runs
    // without it and still stores both values, so sending the change back is an addition to
    // storing it.
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_PROTOCOINTERFER_3RD, &proto));
    EXPECT_EQ(0, parse(message(0x020001F0, origin(-5, 300))));
    EXPECT_EQ((QStringList {"slot_ValueChanged(-5,2105)", "slot_ValueChanged(300,2106)"}), proto.log.calls());
}

} // namespace
