// The report decoder: its table, the store of decoded values, the input-source maps, and the window, crop,
// screen, output and display-mode parsers, each against the calls the processor and the item store receive.

#include "proto3rdreceiveparse.h"

#include "devcheckitems.h"
#include "fakes.h"
#include "fpxtest.h"
#include "keypadevent.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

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
    bool UpdataItemCurValue(ENUM_MenuIndex index, QString value) override
    {
        log.add(QString("UpdataItemCurValue(%1,%2)").arg(index).arg(value));
        return true;
    }
};

stMessageHandle message(uint32_t address, const std::vector<uint8_t>& bytes)
{
    stMessageHandle m;
    m.address = address;
    m.data = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    m.length = static_cast<uint32_t>(bytes.size());
    return m;
}

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

class ReportDecoder : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        Proto3rdReceiveParse::deleteInstance();
        Proto3rdReceiveParse::ResetMapsForTest();
        ParaProcess::bHaveSDI = false;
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
        Proto3rdReceiveParse::getInstance();
        return Proto3rdReceiveParse::Parse3rdToDisplay(&m);
    }
    // What reached the processor's store, without its reads.
    QStringList stores() const
    {
        QStringList out;
        for (const QString& c : processor.log.calls()) {
            if (c.startsWith("SetParaToXml"))
                out << c;
        }
        return out;
    }

    FakeParaProcess processor;
    RecordingStore store;
    FakeMainMenu menu;
};

TEST_F(ReportDecoder, TheTableHoldsItsRowsAndALaterRowOfAnAddressReplacesTheEarlier)
{
    int count = 0;
    const Function_Recive3rd_cmd* rows = Proto3rdReceiveParse::table(count);
    EXPECT_EQ(114, count);
    EXPECT_EQ(Proto3rdReceiveParse::kTableEnd, rows[count].address);
    std::set<uint32_t> addresses;
    for (int i = 0; i < count; ++i)
        addresses.insert(rows[i].address);
    Proto3rdReceiveParse::getInstance();
    EXPECT_EQ(addresses.size(), Proto3rdReceiveParse::m_mapMenuIndexAndHander.size());
    EXPECT_EQ(113u, addresses.size()); // 0x1300002A has two rows

    // One report of 0x1300002A runs its parser once: the second store of either value would follow the first.
    EXPECT_EQ(0, parse(message(0x1300002A, {1, 2})));
    EXPECT_EQ((QStringList {"SetParaToXml(2,2351,0)", "SetParaToXml(1,2350,0)"}), stores());
}

// Every row's parser is built: none logs that it is not.
TEST_F(ReportDecoder, EveryRowHasItsParser)
{
    int count = 0;
    const Function_Recive3rd_cmd* rows = Proto3rdReceiveParse::table(count);
    zorv::test::TempRoot root; // the self-test report asks the device's tools, of which this root has none
    LogCapture log;
    for (int i = 0; i < count; ++i)
        parse(message(rows[i].address, std::vector<uint8_t>(64, 0)));
    EXPECT_EQ(0, log.count("not built yet"));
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
    zorv::fpxtest::resetRegistry();
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MENUANALYSIS, &store));
    LogCapture log;
    Proto3rdReceiveParse::getInstance();
    EXPECT_TRUE(log.contains("Get ENUM_PARAPROCESS obj is null"));
    EXPECT_TRUE(Proto3rdReceiveParse::m_mapMenuIndexAndHander.empty());
    // Coming later changes nothing: the table is built once.
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_PARAPROCESS, &processor));
    EXPECT_EQ(Proto3rdReceiveParse::kNoParser, parse(message(0x13040003, {0x80, 7, 0x38, 4, 0x70, 0x17})));
    EXPECT_TRUE(stores().isEmpty());
}

TEST_F(ReportDecoder, ReportsWithFewerBytesThanTheirParserReadsChangeNothing)
{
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
    for (unsigned char code : {0x61, 0x62, 0x30, 0x69, 0x6A, 0xE9, 0xFE})
        EXPECT_EQ(0, Proto3rdReceiveParse::BuildMap(static_cast<ENUM_MenuIndex>(0), code));
    EXPECT_EQ((QList<int> {0, 1, 2, 3, 4, 5, 6}), numbers(Proto3rdReceiveParse::inputSourceCode));
    EXPECT_EQ((QList<unsigned char> {0, 1, 2, 3, 4, 5, 6}), Proto3rdReceiveParse::inputSourceCode.keys());
    EXPECT_EQ(0xFE, Proto3rdReceiveParse::inputSourceCode.value(6).SourceCode); // the end mark stays
    EXPECT_EQ((QList<int> {0, 1, 2, 3, 4}), numbers(Proto3rdReceiveParse::EDIDSourceCode));
    EXPECT_EQ((QList<int> {0, 1, 3, 4, 5}), numbers(Proto3rdReceiveParse::MosaicSourceCode));
    EXPECT_EQ(0xE9, Proto3rdReceiveParse::MosaicSourceCode.value(4).SourceCode);
    EXPECT_TRUE(ParaProcess::bHaveSDI);
    // Complete: a further report changes nothing.
    Proto3rdReceiveParse::BuildMap(static_cast<ENUM_MenuIndex>(0), 0x61);
    EXPECT_EQ(7, Proto3rdReceiveParse::inputSourceCode.size());
    EXPECT_EQ(5, Proto3rdReceiveParse::EDIDSourceCode.size());
}

TEST_F(ReportDecoder, WithoutAnSdiSourceTheEndMarkHidesTheSdiMenus)
{
    Proto3rdReceiveParse::getInstance();
    ParaProcess::bHaveSDI = true;
    for (unsigned char code : {0x61, 0xEA, 0xFE})
        Proto3rdReceiveParse::BuildMap(static_cast<ENUM_MenuIndex>(0), code);
    EXPECT_FALSE(ParaProcess::bHaveSDI);
    EXPECT_EQ((QList<int> {0, 1}), numbers(Proto3rdReceiveParse::MosaicSourceCode));
    EXPECT_EQ(1, Proto3rdReceiveParse::EDIDSourceCode.size());
}

// ---------------------------------------------------------------------------------------------------------------
// The parsers, report by report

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
    for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
        processor.values.insert(static_cast<ENUM_MenuIndex>(it.key()), it.value());
    EXPECT_EQ(c.result, parse(message(c.address, c.data)));
    QStringList expected;
    for (const QString& s : c.stored) {
        const QStringList kv = s.split('=');
        expected << QString("SetParaToXml(%1,%2,0)").arg(kv.value(1), kv.value(0));
    }
    EXPECT_EQ(expected, stores());
}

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

std::vector<uint8_t> sourceRecord(uint8_t code, uint8_t state, uint16_t w, uint16_t h, uint16_t rate,
                                  size_t size = 32)
{
    std::vector<uint8_t> b(32, 0);
    b[0] = code;
    b[1] = 1;
    b[2] = state;
    put16(b, 3, w);
    put16(b, 5, h);
    put16(b, 7, rate);
    b[9] = 0x77; // timing fields the parser does not read
    b[26] = 2;
    b.resize(size, 0x55);
    return b;
}

std::vector<uint8_t> qualityRecord(int16_t hue, size_t size = 20)
{
    std::vector<uint8_t> b(20, 0);
    b[0] = 0x61;
    b[1] = 60;
    b[2] = 55;
    b[3] = 9; // sharpness, not read
    b[4] = 40;
    put16(b, 5, static_cast<uint16_t>(hue));
    b.resize(size, 0x55);
    return b;
}

std::vector<uint8_t> mosaicRecord(uint8_t rows, uint8_t cols, uint8_t c1, uint8_t c2)
{
    std::vector<uint8_t> b(48, 0);
    b[0] = 2;
    b[2] = rows;
    b[3] = cols;
    b[16] = c1;
    put16(b, 22, 3840);
    put16(b, 24, 1080);
    b[32] = c2;
    return b;
}

std::vector<uint8_t> ethernetRecord()
{
    return {0xC0, 0, 0xA8, 0, 0, 0, 0x0A, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xC0, 0xA8, 0, 1};
}

std::vector<uint8_t> osdRecord(uint8_t priority)
{
    std::vector<uint8_t> b(64, 0);
    b[0] = 1;
    b[1] = priority;
    b[3] = 5;
    put32(b, 32, -20);
    put32(b, 36, 40);
    return b;
}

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

    // Inputs: source records (slot k from 3247 + 7k), short ones refused, longer ones read as far as the record.
    {"SourceSlot1", 0x13010021, sourceRecord(0x61, 3, 1920, 1080, 60), {},
     {"3254=97", "3255=1", "3256=3", "3257=1920", "3258=1080", "3259=60", "3260=2"}, 0},
    {"SourceSlot8OverLong", 0x13010101, sourceRecord(0x30, 0, 720, 576, 50, 96), {},
     {"3303=48", "3304=1", "3305=0", "3306=720", "3307=576", "3308=50", "3309=2"}, 0},
    {"SourceShort", 0x13010001, sourceRecord(0x61, 3, 1920, 1080, 60, 26), {}, {}, 2},
    {"QualityInput1", 0x13050014, qualityRecord(-10), {}, {"3037=60", "3038=55", "3039=40", "3040=-10"}, 0},
    {"QualityInput4OverLong", 0x13050050, qualityRecord(180, 160), {},
     {"3066=60", "3067=55", "3068=40", "3069=180"}, 0},
    {"QualityInput5", 0x13050064, qualityRecord(0), {}, {}, 3},
    {"QualityShort", 0x13050000, qualityRecord(0, 6), {}, {}, 2},
    // Without mosaic sources both regions read as entry 0; a layout that is neither 1x2 nor 2x1 reads as "0".
    {"MosaicTwoByOne", 0x13060000, mosaicRecord(2, 1, 0x61, 0x62), {},
     {"3071=0", "3072=3840", "3073=1080", "3074=0/0"}, 0},
    {"MosaicOneByTwo", 0x13060000, mosaicRecord(1, 2, 0x61, 0x62), {},
     {"3071=1", "3072=3840", "3073=1080", "3074=0/0"}, 0},
    {"MosaicUnknownLayout", 0x13060000, mosaicRecord(3, 3, 0, 0), {},
     {"3071=0", "3072=3840", "3073=1080", "3074=0/0"}, 0},
    {"MosaicShort", 0x13060000, std::vector<uint8_t>(32, 1), {}, {}, 2},
    {"AudioOutput", 0x1300009E, {2, 50}, {}, {"2356=2", "2357=50"}, 0},
    {"AudioOutputOfTheWindow", 0x1300009E, {0xF0, 7}, {}, {"2356=4", "2357=7"}, 0},
    {"AudioOutputUnknown", 0x1300009E, {9, 7}, {}, {"2356=", "2357=7"}, 0},
    {"AudioOutputShort", 0x1300009E, {1}, {}, {}, 2},
    {"AudioVolume", 0x1300009F, {33}, {}, {"2357=33"}, 0},
    {"AudioInput0Own", 0x13019015, {1}, {}, {"3080=0"}, 0},
    {"AudioInput1Embedded", 0x13019025, {2}, {}, {"3081=1"}, 0},
    {"AudioInput2On", 0x13019035, {1}, {}, {"3082=1"}, 0},
    {"AudioInput7Off", 0x13019085, {0}, {}, {"3087=0"}, 0},
    {"AudioInputBad", 0x13019045, {3}, {}, {}, 2},
    {"GenlockLocked", 0x1300009D, {2}, {}, {"3393=2"}, 0},
    {"GenlockBad", 0x1300009D, {5}, {}, {}, 3},
    {"SyncChanged", 0x1300002A, {1, 2}, {{2350, "0"}, {2351, "0"}}, {"2351=2", "2350=1"}, 0},
    {"SyncSame", 0x1300002A, {1, 2}, {{2350, "1"}, {2351, "2"}}, {}, 0},
    {"SyncShort", 0x1300002A, {1}, {}, {}, 2},

    // Ports: 4 + 4 + 2 ports per block of ten items, or 8 + 2.
    {"NetLinkGroup1", 0x0200009F, {0x05}, {}, {"3314=1", "3315=0", "3316=1", "3317=0"}, 0},
    {"NetLinkGroup2", 0x02000126, {0xFF}, {}, {"3318=1", "3319=1"}, 0},
    {"NetLinkEmpty", 0x0200001F, {}, {}, {}, 2},
    {"NetBackup", 0x02000018, {0x80, 0, 0x80, 0}, {}, {"3320=1", "3321=0", "3322=1", "3323=0"}, 0},
    {"NetBackupGroup2", 0x02000100, {0, 0x80}, {}, {"3328=0", "3329=1"}, 0},
    {"NetBackupShort", 0x02000098, {0x80, 0x80}, {}, {}, 2},
    {"NetBackupOn", 0x0200001E, {0x0A}, {}, {"3330=1", "3331=1", "3332=0", "3333=0"}, 0},
    {"NetBackupOnGroup1", 0x0200009E, {0x80}, {}, {"3334=0", "3335=0", "3336=0", "3337=1"}, 0},
    {"Opt1BackupOnGroup2", 0x020001F8, {0x02}, {}, {"3348=1", "3349=0"}, 0},
    {"Opt2BackupOnGroup2", 0x020001FB, {0x08}, {}, {"3358=0", "3359=1"}, 0},
    {"Opt2BackupOnGroup0", 0x020001F9, {0x22}, {}, {"3350=1", "3351=0", "3352=1", "3353=0"}, 0},
    {"PortActivity", 0x020001E0, {0x81}, {},
     {"3360=1", "3361=0", "3362=0", "3363=0", "3364=0", "3365=0", "3366=0", "3367=1"}, 0},
    {"PortActivityGroup1", 0x020001E1, {0x02}, {}, {"3368=0", "3369=1"}, 0},
    {"Opt1LinkGroup1", 0x020001F3, {0x02}, {}, {"3378=0", "3379=1"}, 0},
    {"Opt2Link", 0x020001F4, {0x01}, {},
     {"3380=1", "3381=0", "3382=0", "3383=0", "3384=0", "3385=0", "3386=0", "3387=0"}, 0},
    {"OptLink", 0x020001D7, {0x02}, {}, {"3395=0", "3396=1"}, 0},
    {"Ethernet", 0x13000006, ethernetRecord(), {}, {"2375=192.168.0.10", "2376=255.255.255.0", "2377=192.168.0.1"}, 0},
    {"EthernetShort", 0x13000006, std::vector<uint8_t>(19, 1), {}, {}, 2},
    {"DhcpOn", 0x1300001A, {0xA8}, {}, {"2374=1"}, 0},
    {"DhcpOff", 0x1300001A, {0x00}, {}, {"2374=0"}, 0},

    // Device state.
    {"StartedUp", 0x14000000, {1}, {}, {"3427=1"}, 0},
    {"StartedAgain", 0x14000000, {2}, {}, {"3428=2"}, 0},
    {"StartedBad", 0x14000000, {3}, {}, {}, 0},
    {"FactoryResetKeepIp", 0x01000002, {0}, {}, {"1061="}, 0},
    {"FactoryResetAll", 0x01000002, {1}, {}, {"1063="}, 0},
    {"FactoryResetKeepData", 0x01000002, {2}, {}, {"1062="}, 0},
    {"FactoryResetBad", 0x01000002, {5}, {}, {}, 0},
    {"SoftConfig", 0x0200004A, {}, {}, {"3211=1"}, 0},
    {"WorkModeController", 0x1300002C, {0}, {}, {"1067="}, 0},
    {"WorkModeSendingCard", 0x1300002C, {16}, {}, {"1069="}, 0},
    {"WorkModeBad", 0x1300002C, {3}, {}, {}, 0},
    {"CalibrateOn", 0x0200009C, {0xA8}, {}, {"3408=1"}, 0},
    {"CalibrateOff", 0x0200009C, {0}, {}, {"3408=0"}, 0},
    {"CalibrateBad", 0x0200009C, {5}, {}, {}, 0},
    {"CabinetFileLoaded", 0x0FF00000, {1}, {}, {"3429="}, 0},
    {"CabinetFileNot", 0x0FF00000, {0}, {}, {}, 0},
    {"LowLatencyOn", 0x02000074, {0x78}, {}, {"1055=1"}, 0},
    {"LowLatencyOff", 0x02000074, {0x01}, {}, {"1055=0"}, 0},
    {"OsdOnTop", 0x13411000, osdRecord(14), {}, {"1008=1", "1009=5", "1010=-20", "1011=40", "1012=1"}, 0},
    {"OsdBelow", 0x13411000, osdRecord(3), {}, {"1008=1", "1009=5", "1010=-20", "1011=40", "1012=0"}, 0},
    {"OsdShort", 0x13411000, std::vector<uint8_t>(39, 1), {}, {}, 2},
    {"OsdPicture5", 0x13412005, {1}, {}, {"3417=1"}, 0},
    {"OsdPicture0", 0x13412000, {0}, {}, {"3412=0"}, 0},
    {"Emitter3D", 0x02002001, {1}, {}, {"3079=1"}, 0},
    {"Delay3D", 0x02002002, {0xE8, 0x03, 0x00}, {}, {"3078=8"}, 0},
    {"Delay3DLargest", 0x02002002, {0xFF, 0xFF, 0xFF}, {}, {"3078=134217"}, 0},
    {"Delay3DShort", 0x02002002, {0xFF, 0xFF}, {}, {}, 2},
    {"Status3DOn", 0x02000039, {0xA8}, {}, {"2359=1"}, 0},
    {"Status3DOff", 0x02000039, {0x01}, {}, {"2359=0"}, 0},
    {"Format3D0", 0x02000042, {0x28}, {}, {"2360=0"}, 0},
    {"Format3D1", 0x02000042, {0x08}, {}, {"2360=1"}, 0},
    {"Format3DOther", 0x02000042, {0x33}, {}, {"2360=2"}, 0},
    {"EyePriority0", 0x02000041, {0x64}, {}, {"2361=0"}, 0},
    {"EyePriority1", 0x02000041, {0x32}, {}, {"2361=1"}, 0},
    {"EyePriorityBad", 0x02000041, {0x10}, {}, {}, 0},
    {"RightEyeX", 0x02000089, {0x80, 0x07}, {}, {"3077=1920"}, 0},
    {"RightEyeY", 0x0200008B, {0x38, 0x04, 0x99}, {}, {"3077=1080"}, 0},
    {"RightEyeShort", 0x02000089, {0x80}, {}, {}, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReportParsers, ::testing::ValuesIn(kParserCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportDecoder, EverySlotOfAWindowsCropWritesTheSameItemsStoreFirst)
{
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
    EXPECT_EQ(0, parse(message(0x13024014, crop(10, 20, 640, 480))));
    EXPECT_EQ(0, parse(message(0x13024024, crop(1, 2, 3, 4))));
    // Window 1, slot 5; window 2, slot 0.
    EXPECT_EQ(0, parse(message(0x130240E8, crop(7, 8, 9, 10))));
    EXPECT_EQ(0, parse(message(0x1302411C, crop(11, 12, 13, 14))));
    const QStringList direct = store.log.calls();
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
    processor.log.clear();
    EXPECT_EQ(0, parse(message(0x13041401, resolution(3840, 2160, 5994))));
    EXPECT_EQ((QStringList {"SetParaToXml(2,2353,0)", "SetParaToXml(1,2354,0)", "SetParaToXml(,2355,0)"}), stores());
    // A resolution and a rate without an option change neither.
    processor.log.clear();
    EXPECT_EQ(0, parse(message(0x13041401, resolution(1024, 768, 7500))));
    EXPECT_EQ((QStringList {"SetParaToXml(,2355,0)"}), stores());
}

TEST_F(ReportDecoder, TheBypassOriginAlsoGoesBackToTheDaemonAsAPanelChange)
{
    zorv::fpxtest::FakeProto3rd proto;
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_PROTOCOINTERFER_3RD, &proto));
    EXPECT_EQ(0, parse(message(0x020001F0, origin(-5, 300))));
    EXPECT_EQ((QStringList {"slot_ValueChanged(-5,2105)", "slot_ValueChanged(300,2106)"}), proto.log.calls());
}

TEST_F(ReportDecoder, TheMosaicRegionsAreFoundInTheMosaicSourcesTheLaterOfTwoEqualOnes)
{
    Proto3rdReceiveParse::getInstance();
    // Mosaic entries 0 to 3: 0x61, 0x62, 0xE9, 0x61 again.
    for (unsigned char code : {0x61, 0x62, 0x30, 0xE9, 0x61, 0xFE})
        Proto3rdReceiveParse::BuildMap(static_cast<ENUM_MenuIndex>(0), code);
    EXPECT_EQ(0, parse(message(0x13060000, mosaicRecord(1, 2, 0x62, 0xE9))));
    EXPECT_EQ("SetParaToXml(1/2,3074,0)", stores().value(3));
    EXPECT_EQ("SetParaToXml(1,3071,0)", stores().value(0));
    processor.log.clear();
    EXPECT_EQ(0, parse(message(0x13060000, mosaicRecord(2, 1, 0x61, 0x6A))));
    EXPECT_EQ("SetParaToXml(3/0,3074,0)", stores().value(3)); // the later 0x61; no entry of 0x6A
}

TEST_F(ReportDecoder, SourceRecordsFileTheirSourcesIntoTheMapsUntilTheEndMark)
{
    EXPECT_EQ(0, parse(message(0x13010001, sourceRecord(0x61, 3, 1920, 1080, 60))));
    EXPECT_EQ(0, parse(message(0x13010021, sourceRecord(0xE9, 0, 0, 0, 0))));
    EXPECT_EQ(0, parse(message(0x13010041, sourceRecord(0xFE, 0, 0, 0, 0))));
    EXPECT_EQ(0, parse(message(0x13010061, sourceRecord(0x62, 3, 1920, 1080, 60))));
    EXPECT_EQ(3, Proto3rdReceiveParse::inputSourceCode.size());
    EXPECT_EQ(2, Proto3rdReceiveParse::MosaicSourceCode.size());
    EXPECT_EQ(0xE9, Proto3rdReceiveParse::MosaicSourceCode.value(1).SourceCode);
    // The record after the end mark is stored all the same.
    EXPECT_EQ("SetParaToXml(98,3268,0)", stores().value(21));
}

// ---------------------------------------------------------------------------------------------------------------
// The self-test report

// The daemon's report text: a header, then one item per part; "--" where a column has no value.
const char kSelfTestReport[] = "Test Item:FPGA:ARM:MCU:HARDWARE:Test Result;"
                               "F_VERSION:1 2 3 4:--:--:--:normal;"
                               "A_MEM_PER:--:35(%):--:--:normal;"
                               "F_TEMP:71.50(C):--:--:--:%1;";

// Records the keypad events that reach it.
class KeyWitness : public QWidget {
public:
    QList<QPair<int, int>> keys; // (type, key)

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == KeypadEvent::kEventType) {
            auto* key = static_cast<KeypadEvent*>(e);
            keys << qMakePair(static_cast<int>(key->type()), static_cast<int>(key->key()));
            return true;
        }
        return QWidget::event(e);
    }
};

class SelfTestReport : public ReportDecoder {
protected:
    void SetUp() override
    {
        ReportDecoder::SetUp();
        std::lock_guard<std::mutex> lock(devCheckItemsMutex());
        devCheckItems().clear();
    }
    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> lock(devCheckItemsMutex());
            devCheckItems().clear();
        }
        ReportDecoder::TearDown();
    }
    void tools(const std::string& conf)
    {
        ASSERT_TRUE(zorv::test::writeFile(root.at("/etc/sim/tools.conf"), conf));
    }
    int selfTest(const QString& text, bool withNul = true)
    {
        QByteArray bytes = text.toLatin1();
        if (withNul)
            bytes.append('\0').append("after the end");
        return parse(message(0x13800000, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    }
    // "key=value/status" of every entry, in key order.
    QStringList entries() const
    {
        std::lock_guard<std::mutex> lock(devCheckItemsMutex());
        QStringList out;
        const QMap<QString, ListItemInfo>& items = devCheckItems();
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            out << it.key() + "=" + it.value().value + "/" + it.value().status;
        return out;
    }

    zorv::test::TempRoot root;
};

const std::string kSoundTools = "[fpga -v]\nFPGA version : V1.0.6\n[fpga r v 0x101f 1]\n0x101f : 0x01\n"
                                "[stm32 -v]\nmcu version : 20240318\n";

TEST_F(SelfTestReport, ItemsFillTheListByPositionAndTheLocalChecksFollow)
{
    tools(kSoundTools);
    EXPECT_EQ(0, selfTest(QString::fromLatin1(kSelfTestReport).arg("warning")));
    EXPECT_EQ((QStringList {"0=1 2 3 4/normal", "1=35(%)/normal", "2=71.50(C)/warning", "3=normal/normal",
                            "4=normal/normal", "5=normal/normal"}),
              entries());
}

TEST_F(SelfTestReport, WithoutTheToolsTheLocalChecksReportErrors)
{
    // No tools.conf: neither "fpga" nor "stm32" is there. The counting filters still print 0.
    EXPECT_EQ(0, selfTest(QString::fromLatin1(kSelfTestReport).arg("normal")));
    EXPECT_EQ((QStringList {"0=1 2 3 4/normal", "1=35(%)/normal", "2=71.50(C)/normal", "3=error/error",
                            "4=error/error", "5=error/error"}),
              entries());
}

TEST_F(SelfTestReport, AnFpgaWithoutWorkingMemoryAndAnOldMcuAreErrors)
{
    tools("[fpga -v]\nFPGA version : V1.0.6\n[fpga r v 0x101f 1]\n0x101f : 0x00\n[stm32 -v]\nmcu version : 1999\n");
    EXPECT_EQ(0, selfTest("Test Item:FPGA:ARM:MCU:HARDWARE:Test Result;", false));
    EXPECT_EQ((QStringList {"0=normal/normal", "1=error/error", "2=error/error"}), entries());
}

TEST_F(SelfTestReport, OnlyTheValueAndStatusOfAnEntryChangeAndEmptyOrValuelessPartsAreSkipped)
{
    tools(kSoundTools);
    {
        std::lock_guard<std::mutex> lock(devCheckItemsMutex());
        devCheckItems()["0"] = ListItemInfo {"F_VERSION", "", ""};
    }
    // Part 2 has no value in any column, part 3 is a single field: entries 1 and 2 stay unmade.
    EXPECT_EQ(0, selfTest("header;F_VERSION:--:7:--:--:normal;NOTHING:--:--:--:--;lonely;;"));
    std::lock_guard<std::mutex> lock(devCheckItemsMutex());
    EXPECT_EQ("F_VERSION", devCheckItems().value("0").name);
    EXPECT_EQ("7", devCheckItems().value("0").value);
    EXPECT_FALSE(devCheckItems().contains("1"));
    EXPECT_FALSE(devCheckItems().contains("2"));
    EXPECT_EQ("normal", devCheckItems().value("5").value); // the local checks after the empty parts
}

TEST_F(SelfTestReport, AtTheProductionTestsSelfCheckStepTheVerdictIsPostedAsKey20)
{
    tools(kSoundTools);
    KeyWitness window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(&window, QApplication::activeWindow());

    menu.step = 1;
    selfTest(QString::fromLatin1(kSelfTestReport).arg("warning"));
    selfTest(QString::fromLatin1(kSelfTestReport).arg("normal"));
    menu.step = 2;
    selfTest(QString::fromLatin1(kSelfTestReport).arg("warning"));
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ((QList<QPair<int, int>> {{ZORV::KEY_PRESS, 20}, {ZORV::KEY_RELEASE, 20}}), window.keys);
}

} // namespace
