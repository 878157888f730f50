// The menu-change sender: every row of its table, from the item and the value the user stored to the frames the
// daemon link queues (or the result and nothing sent); the dispatch; and the holding back of knob steps.

#include "senderharness.h"

#include "proto3rdpackage.h"
#include "proto3rdreceiveparse.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zorv::fpxtest;
using ZORV::Proto3rdSend;

// Feeds menu items and values to the static sender and compares the frames on the test link, the
// answer code and, in places, the log. Most cases are tables: a RowCase goes through the item
// dispatch, a CoreCase calls one handler directly, and a SequenceCase plays knob steps, commits
// and timer ticks in order. The fixtures fill the static maps that turn a menu option into an
// input card and a source code, and clear them afterwards. A held-back step lives in static sender
// state (mSendFlg, mSendDate, mSendIndexLast), so the order of steps within a test decides what is
// sent.
struct RowCase {
    std::string name;
    int index;
    QString value;
    QMap<int, QString> store; // other items the handler reads back
    int result;
    std::vector<SentFrame> frames;
};

// GoogleTest finds this by argument type and prints the name; without it a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// A row that is expected to answer 0. The store comes last, so rows whose handler reads no other
// item can leave it out.
RowCase frames(std::string name, int index, QString value, std::vector<SentFrame> out, QMap<int, QString> store = {})
{
    return RowCase {std::move(name), index, std::move(value), std::move(store), 0, std::move(out)};
}

// A row that sends nothing and answers `result`.
RowCase nothing(std::string name, int index, QString value, int result, QMap<int, QString> store = {})
{
    return RowCase {std::move(name), index, std::move(value), std::move(store), result, {}};
}

// Passes no device type, so writeFrame's default applies; card and emitter differ only in giving 1
// and 4.
SentFrame w(uint32_t reg, std::initializer_list<int> data) { return writeFrame(reg, data); }
// A receiving-card register.
SentFrame card(uint32_t reg, std::initializer_list<int> data) { return writeFrame(reg, data, 1); }
// One of the two 3D emitter registers.
SentFrame emitter(uint32_t reg, std::initializer_list<int> data) { return writeFrame(reg, data, 4); }

// Builds the frame without writeFrame, for payloads that come as a vector. The cast keeps the low
// byte of each number, and the remaining SentFrame fields stay at their defaults.
SentFrame bytes(uint32_t reg, const std::vector<int>& data)
{
    SentFrame f;
    f.reg = reg;
    for (int b : data)
        f.data.append(static_cast<char>(b));
    return f;
}

// Width, height, x and y, in that order of item numbers. The same four items lie 10 higher for
// PIP1 and 20 higher for PIP2.
const QMap<int, QString> kMainWindow {{2103, "1920"}, {2104, "1080"}, {2105, "0"}, {2106, "0"}};
const QMap<int, QString> kPip1Window {{2113, "640"}, {2114, "480"}, {2115, "-100"}, {2116, "50"}};
const QMap<int, QString> kPip2Window {{2123, "3840"}, {2124, "2160"}, {2125, "32768"}, {2126, "-32768"}};
// The register wants x, y, width, height, so not the order of the items. Each is four bytes, low
// byte first: 1920 is 0x0780 and goes out as 80 07 00 00.
const std::vector<SentFrame> kMainGeometry {
    w(0x13020015, {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x07, 0, 0, 0x38, 0x04, 0, 0})};
// The start x of -100 is 0xFFFFFF9C in two's complement, sent as 9C FF FF FF.
const std::vector<SentFrame> kPip1Geometry {
    w(0x13020045, {0x9C, 0xFF, 0xFF, 0xFF, 0x32, 0, 0, 0, 0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0})};
// 32768 no longer fits a signed 16-bit number while -32768 just does. Sent as 00 80 00 00 and 00
// 80 FF FF, they differ only in the upper half, so a handler working in 16 bits would mix them up.
const std::vector<SentFrame> kPip2Geometry {
    w(0x13020075, {0, 0x80, 0, 0, 0, 0x80, 0xFF, 0xFF, 0x00, 0x0F, 0, 0, 0x70, 0x08, 0, 0})};

// The crops of the three windows and the sources they show: MAIN option 1 (HDMI 1), PIP1 option 0 (DVI 1), PIP2
// option 3 (DVI 2).
const QMap<int, QString> kCrops {
    {2101, "1"},  {3000, "1"},   {3001, "960"}, {3002, "540"}, {3003, "10"}, {3004, "20"},
    {2111, "0"},  {3006, "0"},   {3007, "640"}, {3008, "480"}, {3009, "0"},  {3010, "0"},
    {2121, "3"},  {3012, "1"},   {3013, "100"}, {3014, "100"}, {3015, "100"}, {3016, "5"}};
// The payload is the source code, the option's card number, the switch, then x, y, width and
// height as 16-bit numbers: 960 is C0 03. The three registers used here fit 0x13024014 + 132 per
// window + 16 per option; for PIP2 and option 3 that is 0x14 + 264 + 48 = 0x14C.
const std::vector<SentFrame> kMainCrop {w(0x13024024, {0x61, 1, 1, 10, 0, 20, 0, 0xC0, 0x03, 0x1C, 0x02})};
// The switch is off here, yet the position and size are still part of the frame.
const std::vector<SentFrame> kPip1Crop {w(0x13024098, {0x69, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0xE0, 0x01})};
const std::vector<SentFrame> kPip2Crop {w(0x1302414C, {0x6A, 3, 1, 100, 0, 5, 0, 100, 0, 100, 0})};

// Brightness, contrast, saturation and hue of one input, as the reset row reads them back. In its
// frame contrast is followed by a 0 byte and hue takes two bytes, so -10 becomes F6 FF.
const QMap<int, QString> kQualityHdmi1 {{3025, "50"}, {3026, "60"}, {3027, "70"}, {3028, "-10"}};
// Values at and beyond the edge of a byte: 255 stays 0xFF, the saturation 300 keeps its low byte
// 0x2C, and the hue 180 fits its two bytes as B4 00.
const QMap<int, QString> kQualityDvi2 {{3061, "255"}, {3062, "0"}, {3063, "300"}, {3064, "180"}};

const QMap<int, QString> kNetwork {{2375, "192.168.0.10"}, {2376, "255.255.255.0"}, {2377, "192.168.0.1"}};

// The advanced layout: port p has p + 1 rows, 8 columns, offsets 100 p and 0, route 3.
QMap<int, QString> layoutItems()
{
    QMap<int, QString> items;
    for (int p = 1; p <= 10; ++p) {
        // Five consecutive items for each port, so port 1 starts at 3151 and port 10 at 3196.
        const int base = 3151 + 5 * (p - 1);
        items.insert(base, QString::number(p + 1));
        items.insert(base + 1, "8");
        items.insert(base + 2, QString::number(100 * p));
        items.insert(base + 3, "0");
        // The route is stored as the path of its icon; the digit before ".png" is the route number
        // that layoutFrames expects as 3.
        items.insert(base + 4, ":/resource/image/041_ScreenTracesWay3.png");
    }
    return items;
}

std::vector<SentFrame> layoutFrames()
{
    std::vector<SentFrame> out;
    for (int p = 1; p <= 10; ++p) {
        // Port 3, for example, has 4 rows and an offset of 300, which the frame carries as 2C 01.
        const int rows = p + 1, offset = 100 * p;
        // The registers of neighbouring ports lie 64 apart, so port 1 is written at 0x02810056.
        // The product rows * 8 is at most 88, so its upper byte can be a constant 0.
        out.push_back(bytes(0x02810016 + 64 * p, {rows, 8, rows * 8, 0, offset & 0xFF, offset >> 8, 0, 0}));
        out.push_back(bytes(0x02810011 + 64 * p, {3}));
    }
    // The switch comes last, after two frames for each of the ten ports, and so has index 20 in
    // the list.
    out.push_back(w(0x02810000, {0xB9}));
    return out;
}

// The value a fills four bytes in each of four registers and b is a single byte in a fifth. The
// order counts, because the refusal test cuts this sequence off after each length.
std::vector<SentFrame> hotBackup(int a, int b)
{
    return {w(0x02000018, {a, a, a, a}), w(0x02000098, {a, a, a, a}), w(0x02000100, {a, a, a, a}),
            w(0x02000104, {a, a, a, a}), w(0x0200009D, {b})};
}

// One frame for each of four inputs whose registers lie 0x10 apart. The sense is inverted: the
// item's "0" writes 1 and its "1" writes 0.
std::vector<SentFrame> hdcp(int off)
{
    return {w(0x13019004, {off}), w(0x13019014, {off}), w(0x13019024, {off}), w(0x13019034, {off})};
}

// The rows append the route number and ".png", which makes it easy to try a number just outside
// the accepted ones.
const QString kRouteIcon = ":/resource/image/041_ScreenTracesWay";

// The sources the daemon reported, in an order that keeps option numbers apart from input cards: DVI 1 is option
// 0, HDMI 1 option 1, HDMI 2 option 2, DVI 2 option 3; no SDI.
class Rows : public SenderTest, public ::testing::WithParamInterface<RowCase> {
protected:
    void SetUp() override
    {
        SenderTest::SetUp();
        using ZORV::inputSource;
        // The key is the menu's option number, the value the input card and its source code.
        // Option 4 is missing on purpose: the SDI rows of the table expect nothing to be sent.
        ZORV::Proto3rdReceiveParse::inputSourceCode = {
            {0, inputSource {0, 0x69}}, {1, inputSource {1, 0x61}}, {2, inputSource {2, 0x62}},
            {3, inputSource {3, 0x6A}}, {5, inputSource {5, 0xE9}}};
        // The EDID and mosaic menus number the same inputs differently: option 0 is HDMI 1 here
        // but DVI 1 in the map above. A handler that looked in the wrong map would send another
        // source code.
        ZORV::Proto3rdReceiveParse::EDIDSourceCode = {{0, inputSource {1, 0x61}}, {1, inputSource {2, 0x62}},
                                                      {2, inputSource {0, 0x69}}, {3, inputSource {3, 0x6A}}};
        ZORV::Proto3rdReceiveParse::MosaicSourceCode = {
            {0, inputSource {1, 0x61}}, {1, inputSource {2, 0x62}}, {2, inputSource {0, 0x69}}};
        // The mosaic row names two inputs by option: strCurValue "0" is HDMI 1 and strPerBase "2"
        // is DVI 1, which is why the mosaic frames carry 0x61 first and 0x69 second.
        ZORV::ST_ItemInfo mosaic;
        mosaic.Index = static_cast<ZORV::ENUM_MenuIndex>(3074);
        mosaic.strCurValue = "0";
        mosaic.strPerBase = "2";
        items.records.insert(mosaic.Index, mosaic);
        // The pool is given the address of this fixture's own member, so the item lookups of the
        // handlers end at the record inserted above.
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, &items);
    }

    void TearDown() override
    {
        // The maps are static; left filled, they would give the next test sources it never
        // reported.
        ZORV::Proto3rdReceiveParse::inputSourceCode.clear();
        ZORV::Proto3rdReceiveParse::EDIDSourceCode.clear();
        ZORV::Proto3rdReceiveParse::MosaicSourceCode.clear();
        SenderTest::TearDown();
    }

    FakeMenuAnalysis items;
    zorv::test::TempRoot root; // a configuration store without network defaults
};

TEST_P(Rows, TurnTheStoredValueIntoFrames)
{
    const RowCase& c = GetParam();
    // The other items have to be in the store before the change, since a handler for one field of
    // a window sends the whole window.
    storeValues(c.store);
    LogCapture log;
    EXPECT_EQ(c.result, change(c.index, c.value));
    EXPECT_EQ(c.frames, sent());
    // Rows that expect no frame would also pass if the item had no handler at all; these two log
    // checks rule that out.
    EXPECT_FALSE(log.contains(QStringLiteral("No Hander!")));
    EXPECT_FALSE(log.contains(QStringLiteral("not built yet")));
    // The current item is recorded whether or not the row sent anything.
    EXPECT_EQ(c.index, Proto3rdSend::mSendIndexCur);
}

// Every row of the table, in its order.
INSTANTIATE_TEST_SUITE_P(
    Table, Rows,
    ::testing::Values(
        // The receiving cards' brightness: a percentage as 0 to 255, the product wrapping to a byte.
        frames("Brightness100", 1, "100", {card(0x02000001, {0xFF})}),
        frames("Brightness50", 1, "50", {card(0x02000001, {0x7F})}),
        frames("Brightness1", 1, "1", {card(0x02000001, {0x02})}),
        frames("Brightness0", 1, "0", {card(0x02000001, {0x00})}),
        frames("Brightness101", 1, "101", {card(0x02000001, {0x01})}),
        frames("SolidifyAnyValue", 1002, "x", {card(0x01000011, {0x00})}),
        frames("CabinetRows", 2000, "12", {w(0x02810016, {12})}),
        frames("CabinetRowsLowByte", 2000, "300", {w(0x02810016, {0x2C})}),
        frames("CabinetColumns", 2001, "8", {w(0x02810017, {8})}),
        frames("PortCapacity", 2002, "300", {w(0x02810018, {0x2C, 0x01})}),
        frames("RouteIcon7", 2003, kRouteIcon + "7.png", {w(0x02810011, {7})}),
        nothing("RouteIcon8", 2003, kRouteIcon + "8.png", 2),
        frames("RoutePlain3", 2003, "3", {w(0x02810011, {3})}),
        frames("AdvancedOn", 2380, "1", {w(0x02810000, {0xA8})}),
        frames("AdvancedOff", 2380, "0", {w(0x02810000, {0xB8})}),
        nothing("EthernetPort3", 2381, "Port3", 0), nothing("EthernetPort0", 2381, "Port0", 2),
        nothing("EthernetPort11", 2381, "Port11", 2), nothing("EthernetPortNoNumber", 2381, "Port", 2),
        frames("AdvancedApply", 2387, "", layoutFrames(), layoutItems()),
        // 2013 stands twice; its handler runs once.
        frames("MappingOff", 2013, "0", {card(0x01000088, {0xFF})}),
        frames("MappingOn", 2013, "1", {card(0x01000088, {0x05})}),
        frames("CabinetFile104", 2004, "3+104.rcfgx", {w(0x0FF00103, {1})}),
        frames("CabinetFile105", 2005, "7", {w(0x0FF00107, {1})}),
        frames("CabinetFile106", 2006, "0+106.rcfgx", {w(0x0FF00100, {1})}),
        frames("CabinetFile107", 2007, "1+a+b", {w(0x0FF00101, {1})}),
        frames("CabinetFile108", 2008, "4+108", {w(0x0FF00104, {1})}),
        frames("CabinetFile109", 2009, "5+109", {w(0x0FF00105, {1})}),
        frames("CabinetFile110", 2010, "6+110", {w(0x0FF00106, {1})}),
        frames("CabinetFile111", 2011, "name", {w(0x0FF00100, {1})}),
        frames("EdidHdmi1", 3021, "1920x1080x60", {w(0x13014200, {0x61, 1, 0x80, 0x07, 0x38, 0x04, 0x70, 0x17})}),
        frames("EdidHdmi2", 3033, "3840x2160x30", {w(0x13014200, {0x62, 2, 0x00, 0x0F, 0x70, 0x08, 0xB8, 0x0B})}),
        frames("EdidDvi1", 3045, "1920x1080x59.94",
               {w(0x13014200, {0x69, 0, 0x80, 0x07, 0x38, 0x04, 0x6A, 0x17})}),
        nothing("EdidDvi2TwoParts", 3057, "1920x1080", 0),
        // The quality rows address the option number of their input's source.
        frames("BrightnessHdmi1", 3025, "128", {w(0x13050015, {0x80})}),
        frames("BrightnessHdmi2", 3037, "128", {w(0x13050029, {0x80})}),
        frames("BrightnessDvi1", 3049, "128", {w(0x13050001, {0x80})}),
        frames("BrightnessDvi2", 3061, "128", {w(0x1305003D, {0x80})}),
        nothing("BrightnessSdiNotReported", 3066, "128", 0),
        frames("ContrastHdmi1", 3026, "40", {w(0x13050016, {40})}),
        frames("ContrastHdmi2", 3038, "40", {w(0x1305002A, {40})}),
        frames("ContrastDvi1", 3050, "40", {w(0x13050002, {40})}),
        frames("ContrastDvi2", 3062, "40", {w(0x1305003E, {40})}),
        nothing("ContrastSdiNotReported", 3067, "40", 0),
        frames("SaturationHdmi1", 3027, "70", {w(0x13050018, {70})}),
        frames("SaturationHdmi2", 3039, "70", {w(0x1305002C, {70})}),
        frames("SaturationDvi1", 3051, "70", {w(0x13050004, {70})}),
        frames("SaturationDvi2", 3063, "70", {w(0x13050040, {70})}),
        nothing("SaturationSdiNotReported", 3068, "70", 0),
        frames("HueHdmi1", 3028, "-10", {w(0x13050019, {0xF6, 0xFF})}),
        frames("HueHdmi2", 3040, "-10", {w(0x1305002D, {0xF6, 0xFF})}),
        frames("HueDvi1", 3052, "-10", {w(0x13050005, {0xF6, 0xFF})}),
        frames("HueDvi2", 3064, "180", {w(0x13050041, {0xB4, 0x00})}),
        nothing("HueSdiNotReported", 3069, "5", 0),
        frames("QualityResetHdmi1", 3029, "1",
               {w(0x13050000, {0x61, 50, 60, 0, 70, 0xF6, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
               kQualityHdmi1),
        frames("QualityResetHdmi2Defaults", 3041, "1",
               {w(0x13050014, {0x62, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})}),
        frames("QualityResetDvi1", 3053, "1",
               {w(0x13050028, {0x69, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}),
        frames("QualityResetDvi2", 3065, "1",
               {w(0x1305003C, {0x6A, 0xFF, 0, 0, 0x2C, 0xB4, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0})},
               kQualityDvi2),
        nothing("QualityResetSdiNotReported", 3070, "1", 0),
        frames("ColorRangeHdmi1On", 2302, "1", {w(0x13050013, {1})}),
        frames("ColorRangeHdmi2On", 2307, "1", {w(0x13050027, {1})}),
        frames("ColorRangeHdmi2Two", 2307, "2", {w(0x13050027, {0})}),
        frames("ColorRangeDvi1Off", 2312, "0", {w(0x1305003B, {0})}),
        frames("ColorRangeDvi2On", 2317, "1", {w(0x1305004F, {1})}),
        // Side by side: HDMI 1 (option 0 of the mosaic row) left, DVI 1 (option 2) right at x 1920.
        frames("InputMosaicSideBySide", 3075, "",
               {bytes(0x13060000, {2, 1, 1, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0x61, 1, 0, 0, 0, 0, 0x80, 0x07, 0x38, 0x04, 0, 0, 0, 0, 0, 0,
                                   0x69, 0, 0x80, 0x07, 0, 0, 0x80, 0x07, 0x38, 0x04, 0, 0, 0, 0, 0, 0})},
               {{3071, "1"}, {3072, "1920"}, {3073, "1080"}}),
        frames("InputMosaicStacked", 3075, "",
               {bytes(0x13060000, {2, 1, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0x61, 1, 0, 0, 0, 0, 0x80, 0x07, 0x38, 0x04, 0, 0, 0, 0, 0, 0,
                                   0x69, 0, 0, 0, 0x38, 0x04, 0x80, 0x07, 0x38, 0x04, 0, 0, 0, 0, 0, 0})},
               {{3071, "0"}, {3072, "1920"}, {3073, "1080"}}),
        frames("OsdOff", 1008, "0", {w(0x13411000, {0})}), frames("OsdOn", 1008, "2", {w(0x13411000, {1})}),
        frames("OsdChoice", 1009, "3", {w(0x13411003, {3})}),
        frames("OsdHorStartMinus1", 1010, "-1", {w(0x13411020, {0xFF, 0xFF, 0xFF, 0xFF})}),
        frames("OsdVerStart", 1011, "100", {w(0x13411024, {100, 0, 0, 0})}),
        frames("OsdPriority", 1012, "2", {w(0x13411001, {2})}),
        frames("StatusMainOff", 2100, "0", {w(0x13020010, {0})}),
        frames("StatusPip1On", 2110, "1", {w(0x13020040, {1})}),
        frames("StatusPip2Off", 2120, "0", {w(0x13020070, {0})}),
        frames("StatusPip2AnyOtherText", 2120, "on", {w(0x13020070, {1})}),
        frames("SourceMainHdmi1", 2101, "1", {w(0x13020012, {1, 0, 0x61})}),
        frames("SourcePip1Dvi1", 2111, "0", {w(0x13020042, {0, 0, 0x69})}),
        // An option the daemon did not report names no input: nothing goes out, and the value is refused.
        nothing("SourcePip2NotReported", 2121, "4", 2),
        frames("WidthMain", 2103, "1920", kMainGeometry, kMainWindow),
        frames("WidthPip1", 2113, "640", kPip1Geometry, kPip1Window),
        frames("WidthPip2", 2123, "3840", kPip2Geometry, kPip2Window),
        frames("HeightMain", 2104, "1080", kMainGeometry, kMainWindow),
        frames("HeightPip1", 2114, "480", kPip1Geometry, kPip1Window),
        frames("HeightPip2", 2124, "2160", kPip2Geometry, kPip2Window),
        frames("XMain", 2105, "0", kMainGeometry, kMainWindow),
        frames("XPip1", 2115, "-100", kPip1Geometry, kPip1Window),
        frames("XPip2", 2125, "32768", kPip2Geometry, kPip2Window),
        frames("YMain", 2106, "0", kMainGeometry, kMainWindow),
        frames("YPip1", 2116, "50", kPip1Geometry, kPip1Window),
        frames("YPip2", 2126, "-32768", kPip2Geometry, kPip2Window),
        // A geometry item that is no number is sent as 0.
        frames("GeometryNotANumber", 2103, "wide", {w(0x13020015, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
               {{2104, ""}, {2105, "x"}, {2106, "1.5"}}),
        frames("PriorityMain", 2107, "3", {w(0x13020013, {3})}),
        frames("PriorityPip1LowByte", 2117, "300", {w(0x13020043, {0x2C})}),
        frames("PriorityPip2", 2127, "1", {w(0x13020073, {1})}),
        frames("OpacityMain", 2109, "50", {w(0x1302003F, {50})}),
        frames("OpacityPip1", 2119, "100", {w(0x1302006F, {100})}),
        frames("OpacityPip2NotANumber", 2129, "half", {w(0x1302009F, {0})}),
        // A crop carries all five values of its window.
        frames("CropSwitchMain", 3000, "1", kMainCrop, kCrops),
        frames("CropSwitchPip1", 3006, "0", kPip1Crop, kCrops),
        frames("CropSwitchPip2", 3012, "1", kPip2Crop, kCrops),
        frames("CropWidthMain", 3001, "960", kMainCrop, kCrops),
        frames("CropWidthPip1", 3007, "640", kPip1Crop, kCrops),
        frames("CropWidthPip2", 3013, "100", kPip2Crop, kCrops),
        frames("CropHeightMain", 3002, "540", kMainCrop, kCrops),
        frames("CropHeightPip1", 3008, "480", kPip1Crop, kCrops),
        frames("CropHeightPip2", 3014, "100", kPip2Crop, kCrops),
        frames("CropXMain", 3003, "10", kMainCrop, kCrops),
        frames("CropXPip1", 3009, "0", kPip1Crop, kCrops),
        frames("CropXPip2", 3015, "100", kPip2Crop, kCrops),
        frames("CropYMain", 3004, "20", kMainCrop, kCrops),
        frames("CropYPip1", 3010, "0", kPip1Crop, kCrops),
        frames("CropYPip2", 3016, "5", kPip2Crop, kCrops),
        frames("OutputRate60", 2015, "60", {w(0x13040007, {0x70, 0x17})}),
        frames("OutputRate5994", 2015, "59.94", {w(0x13040007, {0x6A, 0x17})}),
        frames("OutputRate23976", 2015, "23.976", {w(0x13040007, {0x5D, 0x09})}),
        frames("SceneSave", 1036, "3", {w(0x13510102, {3})}),
        frames("SceneLoad", 1037, "4", {w(0x13510100, {4})}),
        frames("SceneDelete", 1038, "3", {w(0x13510104, {0, 3})}),
        frames("SceneCopy", 1039, "2_5", {w(0x13510106, {0, 2, 0, 5})}),
        frames("SceneCopySourceOnly", 1039, "7", {w(0x13510106, {0, 7, 0, 0})}),
        frames("SplicingOn", 1040, "1", {w(0x13000053, {0xA8})}),
        frames("SplicingOff", 1040, "0", {w(0x13000053, {0x00})}),
        frames("LoadAreaWidth", 1043, "1920", {w(0x13030010, {2, 0, 0, 0, 1, 0, 0, 0, 0x80, 0x07, 0x38, 0x04})},
               {{1044, "1080"}, {1045, "2"}, {1046, "1"}}),
        frames("LoadAreaHeight", 1044, "1080", {w(0x13030010, {2, 0, 0, 0, 1, 0, 0, 0, 0x80, 0x07, 0x38, 0x04})},
               {{1043, "1920"}, {1045, "2"}, {1046, "1"}}),
        frames("LoadAreaX", 1045, "-1", {w(0x13030010, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x40, 0, 0x20, 0})},
               {{1043, "64"}, {1044, "32"}, {1046, "0"}}),
        frames("LoadAreaY", 1046, "1", {w(0x13030010, {2, 0, 0, 0, 1, 0, 0, 0, 0x80, 0x07, 0x38, 0x04})},
               {{1043, "1920"}, {1044, "1080"}, {1045, "2"}}),
        // The reset row itself sends nothing.
        nothing("MosaicReset", 1047, "", 0),
        frames("ColourTemperatureRed", 2391, "200", {card(0x02000002, {200})}),
        frames("ColourTemperatureGreen", 2392, "256", {card(0x02000003, {0})}),
        frames("ColourTemperatureBlue", 2393, "blue", {card(0x02000004, {0})}),
        frames("TransitionCut", 1019, "1", {w(0x13000001, {0x00})}),
        frames("TransitionFade", 1019, "0", {w(0x13000001, {0x01})}),
        nothing("TransitionOther", 1019, "2", 3),
        frames("TransitionDuration25", 1020, "2.5", {w(0x13000002, {0xFA, 0x00})}),
        frames("TransitionDuration03", 1020, "0.3", {w(0x13000002, {0x1E, 0x00})}),
        frames("Normal", 1021, "anything", {w(0x13000004, {0x03, 0x05})}),
        frames("Freeze", 1022, "anything", {w(0x13000004, {0x04})}),
        frames("FadeToBlack", 1023, "", {w(0x13000004, {0x05})}),
        frames("FadeDuration25", 1024, "2.5", {w(0x13000033, {0xFA, 0x00})}),
        frames("FadeDuration03", 1024, "0.3", {w(0x13000033, {0x1E, 0x00})}),
        frames("TestPure", 2326, "2", {w(0x13000004, {0x06, 0x02})}),
        frames("TestGradient", 2327, "2", {w(0x13000004, {0x06, 0x22})}),
        frames("TestGrid", 2328, "2", {w(0x13000004, {0x06, 0x12})}),
        nothing("TestNoColour", 2326, "255", 2), nothing("TestNoColourMinus1", 2328, "-1", 2),
        frames("TestBrightness", 2331, "50", {w(0x13000042, {50})}),
        frames("TestSpacing", 2332, "4", {w(0x13000043, {4})}),
        frames("TestSpeed", 2333, "9", {w(0x13000044, {9})}),
        frames("DeviceBackupOff", 1048, "0", hotBackup(0x00, 0x5A)),
        frames("DeviceBackupOn", 1048, "1", hotBackup(0x80, 0xA5)),
        frames("DeviceBackupOther", 1048, "2", hotBackup(0x80, 0x5A)),
        frames("HdcpOff", 1054, "0", hdcp(0x01)), frames("HdcpOn", 1054, "1", hdcp(0x00)),
        frames("LowLatencyOff", 1055, "0", {w(0x02000074, {0x00})}),
        frames("LowLatencyOn", 1055, "1", {w(0x02000074, {0x78})}),
        frames("HdmiModeDvi", 2352, "0", {w(0x13042007, {0})}),
        frames("HdmiModeHdmi", 2352, "1", {w(0x13042007, {1})}), nothing("HdmiModeOther", 2352, "2", 3),
        frames("HdmiOutputResolution", 2355, "1920x1080x60", {w(0x13041401, {0x80, 0x07, 0x38, 0x04, 0x70, 0x17})}),
        frames("HdmiOutputResolution23976", 2355, "1920x1080x23.976",
               {w(0x13041401, {0x80, 0x07, 0x38, 0x04, 0x5D, 0x09})}),
        nothing("HdmiOutputResolutionTwoParts", 2355, "1920x1080", 2),
        frames("GenlockOn", 2350, "1", {w(0x1300002A, {1})}), frames("GenlockOff", 2350, "0", {w(0x1300002A, {0})}),
        frames("GenlockSource", 2351, "3", {w(0x1300002B, {3})}),
        frames("HotBackupOn", 2340, "1", {w(0x13120000, {0x5B})}),
        frames("HotBackupOff", 2340, "0", {w(0x13120000, {0xFF})}),
        frames("HotBackupHdmi", 2341, "1", {w(0x13120010, {0x61, 0, 0x62, 1})}),
        frames("HotBackupHdmiNone", 2341, "0", {w(0x13120010, {0x61, 0, 0xFF, 1})}),
        frames("HotBackupDvi", 2342, "1", {w(0x13120014, {0x69, 0, 0x6A, 1})}),
        frames("HotBackupDviNone", 2342, "0", {w(0x13120014, {0x69, 0, 0xFF, 1})}),
        frames("HotBackupMosaic", 2343, "1", {w(0x13120018, {0xE0, 0, 0xE0, 1})}),
        frames("ThreeDOff", 2359, "0", {w(0x02000039, {0x28})}), frames("ThreeDOn", 2359, "1", {w(0x02000039, {0xA8})}),
        frames("ThreeDFormat0", 2360, "0", {w(0x02000042, {0x28})}),
        frames("ThreeDFormat1", 2360, "1", {w(0x02000042, {0x08})}),
        frames("ThreeDFormat2", 2360, "2", {w(0x02000042, {0x18})}),
        frames("ThreeDLeftFirst", 2361, "0", {w(0x02000041, {100})}),
        frames("ThreeDRightFirst", 2361, "1", {w(0x02000041, {50})}),
        frames("ThreeDRightEyeStart", 3077, "300", {w(0x02000089, {0x2C, 0x01, 0x14, 0x00})}, {{3214, "20"}}),
        frames("ThreeDDelay", 3078, "8", {emitter(0x02000002, {0xE8, 0x03, 0x00})}),
        frames("ThreeDDelayTop", 3078, "20000", {emitter(0x02000002, {0xA0, 0x25, 0x26})}),
        frames("ThreeDEmitter", 3079, "1", {emitter(0x02000001, {1})}),
        frames("ThreeDEmitterOff", 3079, "0", {emitter(0x02000001, {0})}),
        frames("AudioOutputDevice", 2356, "4", {w(0x1300009E, {0xF0})}),
        frames("AudioOutput2", 2356, "2", {w(0x1300009E, {0x02})}),
        frames("AudioVolume", 2357, "50", {w(0x1300009F, {50})}),
        frames("AudioHdmi1Own", 3080, "0", {w(0x13019005, {1})}),
        frames("AudioHdmi2Own", 3081, "0", {w(0x13019015, {1})}),
        frames("AudioHdmi2External", 3081, "1", {w(0x13019015, {2})}),
        frames("AudioDvi1Own", 3082, "0", {w(0x13019025, {0})}),
        frames("AudioDvi1External", 3082, "1", {w(0x13019025, {2})}),
        frames("AudioDvi2", 3083, "0", {w(0x13019035, {0})}), frames("AudioSdi", 3084, "2", {w(0x13019045, {2})}),
        frames("AudioOpt11", 3085, "0", {w(0x13019055, {0})}),
        frames("AudioOpt12", 3086, "1", {w(0x13019065, {2})}),
        frames("AudioMosaic", 3087, "0", {w(0x13019075, {0})}),
        frames("Opt2Copy", 1057, "0", {w(0x020001DA, {0})}), frames("Opt2Backup", 1057, "1", {w(0x020001DA, {4})}),
        frames("SelfTest", 1059, "1", {w(0x13800000, {0})}),
        frames("FactoryResetKeepAddress", 1061, "1", {w(0x01000002, {0})}),
        frames("FactoryResetKeepUserData", 1062, "1", {w(0x01000002, {2})}),
        frames("FactoryResetAll", 1063, "1", {w(0x01000002, {1})}),
        frames("CommunicationUsb", 1065, "USBPreferred", {w(0x022000C0, {0})}),
        frames("CommunicationLowerCase", 1065, "usbpreferred", {w(0x022000C0, {1})}),
        frames("Dhcp", 2374, "1", {w(0x1300001A, {0xA8})}), frames("Manual", 2374, "0", {w(0x1300001A, {0x00})}),
        frames("NetApply", 2378, "", {w(0x13000006, {0xC0, 0, 0xA8, 0, 0, 0, 0x0A, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0,
                                                       0xC0, 0xA8, 0x00, 0x01})},
               kNetwork),
        nothing("NetApplyGatewayElsewhere", 2378, "", 2,
                {{2375, "192.168.1.5"}, {2376, "255.255.255.0"}, {2377, "192.168.2.1"}}),
        // No defaults in the configuration store: nothing to reset to.
        nothing("NetReset", 2379, "", 2),
        frames("FiberConverterOn", 1068, "1", {w(0x020001DF, {1})}),
        frames("FiberConverterOff", 1068, "0", {w(0x020001DF, {0})}),
        frames("SendingCardOn", 1069, "1", {w(0x1300002C, {0x10})}),
        frames("SendingCardOff", 1069, "2", {w(0x1300002C, {0x00})}),
        frames("SendingCardToSender", 3397, "1", {w(0x020001F8, {0xA5})}),
        frames("SendingCardToSenderOff", 3397, "0", {w(0x020001F8, {0x00})}),
        frames("MainStartToSender", 3398, "", {w(0x020001F0, {100, 0, 0, 0, 50, 0, 0, 0})},
               {{2105, "100"}, {2106, "50"}}),
        frames("MainStartToSender2", 3399, "", {w(0x020001F0, {0x9C, 0xFF, 0xFF, 0xFF, 50, 0, 0, 0})},
               {{2105, "-100"}, {2106, "50"}})),
    [](const auto& info) { return info.param.name; });

TEST_F(Rows, MultiFrameHandlersStopAtTheFirstFrameTheLinkRefuses)
{
    // The frame counts have to match the lists built by hotBackup and hdcp. A handler that gains a
    // frame needs its count raised here, or the last refusal goes untested.
    const struct {
        int index;
        int frames;
    } cases[] = {{1048, 5}, {1054, 4}};
    for (const auto& c : cases) {
        // Tries each possible point of refusal, from the very first frame to the last one.
        for (int accepted = 0; accepted < c.frames; ++accepted) {
            SCOPED_TRACE(std::to_string(c.index) + " after " + std::to_string(accepted));
            // Clearing comes with the new limit, because accept is compared with the frames
            // already on the link, not with those still to come.
            link->frames.clear();
            link->accept = accepted;
            LogCapture log;
            EXPECT_EQ(Proto3rdSend::kSendFailed, change(c.index, "1"));
            EXPECT_EQ(static_cast<size_t>(accepted), link->frames.size());
            // One failure line means the handler gave up at the refused frame and did not try the
            // rest.
            EXPECT_EQ(1, log.count("SendMsg Faild!"));
        }
    }
}

TEST_F(Rows, TheAdvancedLayoutGoesOnPastARefusedPortAndAnswersForTheSwitch)
{
    storeValues(layoutItems());
    // Attempts count from 0 with two frames for each port, so 0 is the geometry of port 1 and 7 is
    // the route of port 4.
    link->refuseAt = {0, 7};
    // The answer is 0 although two port frames were lost, because the last frame, the switch, got
    // through.
    EXPECT_EQ(0, change(2387, ""));
    std::vector<SentFrame> expected = layoutFrames();
    // The later index is erased first; the other way round, frame 7 would have moved to place 6.
    expected.erase(expected.begin() + 7);
    expected.erase(expected.begin());
    EXPECT_EQ(expected, sent());
    link->frames.clear();
    // The attempt counter runs on from the first change, hence the offset. Attempt 20 of this
    // round is the switch, so the ten ports arrive complete and the answer is still a failure.
    link->refuseAt = {link->attempts + 20};
    EXPECT_EQ(Proto3rdSend::kSendFailed, change(2387, ""));
    EXPECT_EQ(20u, link->frames.size());
}

TEST_F(Rows, ARefusedFrameGivesTheHandlersFailureLine)
{
    // The handlers word their failure differently, "Faild!" in some and "Fail" or "fail" in
    // others, so each item is listed with its own line.
    const struct {
        int index;
        const char* line;
    } cases[] = {{1, "SendMsg Faild!"}, {1008, "SendMsg Fail"}, {1012, "SendMsg fail"}, {3397, "SendMsg fail"},
                 {2352, "SendMsg fail"}, {2391, "SendMsg Faild!"}};
    link->accept = 0;
    for (const auto& c : cases) {
        // Created anew for each item, so a line logged by the previous handler cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(Proto3rdSend::kSendFailed, change(c.index, "1")) << c.index;
        EXPECT_TRUE(log.lines().contains(c.line)) << c.index;
    }
}

// Before the daemon reported its sources, or for an option it did not report, nothing names an input: nothing is
// sent, and the lookups add nothing to the maps.
TEST_F(Rows, OptionsTheMapsDoNotHoldSendNothing)
{
    // SetUp has just filled these maps; emptying them gives the state before the first report.
    ZORV::Proto3rdReceiveParse::inputSourceCode.clear();
    ZORV::Proto3rdReceiveParse::EDIDSourceCode.clear();
    ZORV::Proto3rdReceiveParse::MosaicSourceCode.clear();
    // The items themselves hold sensible values, so a missing source is the only reason left for
    // not sending.
    storeValues(kCrops);
    storeValues({{3071, "1"}, {3072, "1920"}, {3073, "1080"}});
    for (int index : {2101, 2111, 3000, 3007, 3016, 3021, 3075, 3025, 3038, 3051, 3064, 3029}) {
        // The source rows and the mosaic row report a refusal. The crop, EDID and quality rows
        // send just as little but answer done.
        const bool refused = index == 3075 || index == 2101 || index == 2111;
        EXPECT_EQ(refused ? Proto3rdSend::kRefused : Proto3rdSend::kDone, change(index, "0")) << index;
    }
    EXPECT_TRUE(link->frames.empty());
    // Reading a QMap with operator[] inserts a default entry for a missing key. A map that grew
    // here would make an unknown option look reported the next time.
    EXPECT_TRUE(ZORV::Proto3rdReceiveParse::inputSourceCode.isEmpty());
    EXPECT_TRUE(ZORV::Proto3rdReceiveParse::EDIDSourceCode.isEmpty());
    EXPECT_TRUE(ZORV::Proto3rdReceiveParse::MosaicSourceCode.isEmpty());
    // 255 is the answer for a source code that no entry holds; the quality handlers refuse it as a
    // card number.
    EXPECT_EQ(255, Proto3rdSend::GetKeyByValue(0x61));
}

TEST_F(Rows, ACropSourceBeyondTheEightOfAWindowSendsNothing)
{
    // The option is in the map, so the lookup succeeds. What stops it is the window's own limit:
    // options 0 to 7 have a place in the crop registers, 8 does not.
    ZORV::Proto3rdReceiveParse::inputSourceCode.insert(8, ZORV::inputSource {8, 0x30});
    storeValues(kCrops);
    storeValues({{2101, "8"}});
    LogCapture log;
    // Called directly, because the menu row would turn the refusal into done. The empty texts show
    // that the refusal does not depend on the crop values passed in.
    EXPECT_EQ(Proto3rdSend::kRefused,
              Proto3rdSend::InterceptionValueChanged(ZORV::WINDOW_MAIN, "", "", "", "", "", QString()));
    EXPECT_TRUE(log.contains("Invalid Source Name:8"));
    // No entry has this key, so here the lookup itself fails, unlike option 8 above.
    storeValues({{2101, "255"}});
    EXPECT_EQ(Proto3rdSend::kRefused,
              Proto3rdSend::InterceptionValueChanged(ZORV::WINDOW_MAIN, "", "", "", "", "", QString()));
    // The windows are numbered 0 to 2, so 3 is the first invalid one.
    EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::InterceptionValueChanged(static_cast<ZORV::EnWindowIndex>(3), "",
                                                                             "", "", "", "", QString()));
    EXPECT_TRUE(link->frames.empty());
}

TEST_F(Rows, KnobStepsOnACropSendTheFirstAtOnceAndTheNewestByTheTimer)
{
    storeValues(kCrops);
    // 100 goes out at once. 101 is held and starts the timer, then 102 and 103 each replace the
    // held value without restarting it.
    for (const char* x : {"100", "101", "102", "103"})
        ASSERT_EQ(0, knobStep(3015, x));
    EXPECT_EQ(1u, link->frames.size());
    EXPECT_EQ(1, proto->resets);
    proto->fire();
    const std::vector<SentFrame> out = sent();
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(kPip2Crop[0], out[0]);
    SentFrame last = kPip2Crop[0];
    // Byte 3 is the low byte of x, behind the source code, the card number and the switch. 103
    // fits in it, so the high byte stays 0.
    last.data[3] = 103; // x, the other four as stored
    EXPECT_EQ(last, out[1]);
}

TEST_F(Rows, TheSdiQualityRowsReachTheCoreOnceSdiIsReported)
{
    // Fills the gap that SetUp leaves at option 4; from here on the SDI items find a card number.
    ZORV::Proto3rdReceiveParse::inputSourceCode.insert(4, ZORV::inputSource {4, 0x30});
    EXPECT_EQ(0, change(3066, "90"));
    // The reset frame reads the brightness back from the store, so its 90 is the value of the
    // change just before it. Swapping the two changes would alter the expected bytes.
    EXPECT_EQ(0, change(3070, "1"));
    // Each card has a block of 20 registers: card 4 starts at 0x13050000 + 80 = 0x13050050, with
    // its brightness one further on.
    const std::vector<SentFrame> expected {
        w(0x13050001 + 4 * 20, {90}), w(0x13050050, {0x30, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0})};
    EXPECT_EQ(expected, sent());
}

TEST_F(Rows, TheSplicingSwitchIsKept)
{
    EXPECT_EQ(ZORV::MOSAIC_CLOSE, Proto3rdSend::GetOpenMosaicFlag());
    change(1040, "1");
    EXPECT_EQ(ZORV::MOSAIC_OPEN, Proto3rdSend::GetOpenMosaicFlag());
    // Any text other than "1" counts as off, so this closes what the line above opened.
    change(1040, "on");
    EXPECT_EQ(ZORV::MOSAIC_CLOSE, Proto3rdSend::GetOpenMosaicFlag());
}

TEST_F(Rows, TheSendersNothingCallsWriteTheLoadAreaOneFieldAtATime)
{
    // These calls bypass the menu rows. Where a row writes x, y, width and height in one frame of
    // twelve bytes from 0x13030010, each of these writes its own part: x at offset 0, y at 4,
    // width at 8 and height at 10.
    EXPECT_EQ(0, Proto3rdSend::LoadAreaWidthChanged("1920"));
    EXPECT_EQ(0, Proto3rdSend::LoadAreaHeightChanged("1080"));
    // The start positions are signed and four bytes wide, so -2 becomes FE FF FF FF, while width
    // and height take two bytes.
    EXPECT_EQ(0, Proto3rdSend::LoadAreaInitialXChanged("-2"));
    EXPECT_EQ(0, Proto3rdSend::LoadAreaInitialYChanged("7"));
    EXPECT_EQ((std::vector<SentFrame> {w(0x13030018, {0x80, 0x07}), w(0x1303001A, {0x38, 0x04}),
                                       w(0x13030010, {0xFE, 0xFF, 0xFF, 0xFF}), w(0x13030014, {7, 0, 0, 0})}),
              sent());
}

TEST_F(Rows, TheFactoryItemFileIsCopiedOverTheBackupWithoutAShell)
{
    const std::string factory = root.at("/usr/zorv/etc/fpx/config/config_factory.xml");
    const std::string backup = root.at("/usr/zorv/etc/fpx/config/config_backup.xml");
    // Neither file exists yet, and a missing source has to be reported as a failure.
    EXPECT_FALSE(Proto3rdSend::CopyConfigFile());
    ASSERT_TRUE(zorv::test::writeFile(factory, "<factory/>"));
    // An older backup is put in place first, to show that the copy replaces its content.
    ASSERT_TRUE(zorv::test::writeFile(backup, "<old/>"));
    EXPECT_TRUE(Proto3rdSend::CopyConfigFile());
    EXPECT_EQ("<factory/>", zorv::test::readFile(backup));
}

TEST_F(SenderTest, AnItemWithoutAHandlerSendsNothing)
{
    LogCapture log;
    // The log is shared by the five items, but the expected line contains the number, so each item
    // is checked for itself.
    for (int index : {1058, 2102, 2108, 0, 3433}) {
        EXPECT_EQ(Proto3rdSend::kNoHandler, change(index, "1"));
        EXPECT_TRUE(log.contains(QStringLiteral("No Hander! enMenuIndex: %1").arg(index))) << index;
        // The current item is set even when the dispatch finds nothing to run.
        EXPECT_EQ(index, Proto3rdSend::mSendIndexCur);
    }
    EXPECT_TRUE(link->frames.empty());
}

TEST_F(SenderTest, ARowRefusedByTheLinkAnswersDoneAndSaysSoInTheLog)
{
    link->accept = 0;
    LogCapture log;
    // The menu row answers done even though its single frame was refused; the two log lines below
    // are all that shows it.
    EXPECT_EQ(Proto3rdSend::kDone, change(2120, "1"));
    EXPECT_EQ(1, link->refused);
    EXPECT_TRUE(log.contains("CommunicationClientInterface SendMsg fail"));
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
    // The core itself answers 3.
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::PriorityValueChanged(ZORV::WINDOW_PIP1, "1"));
    // The link still refuses everything, so the direct calls show the failure code that a row can
    // hide.
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::ColorRangeChanged(ZORV::CARD_DVI2, "1"));
}

// Holds a callable instead of an item number, because the handlers behind the rows take a card or
// a window and differ in their signatures.
struct CoreCase {
    std::string name;
    std::function<int()> run;
    int result;
    std::vector<SentFrame> frames;
};

// Keeps failure output readable: a std::function has no useful printed form.
void PrintTo(const CoreCase& c, std::ostream* os) { *os << c.name; }

// Fills no source maps: these handlers are given the card number directly, so the option lookup
// plays no part.
class Cores : public SenderTest, public ::testing::WithParamInterface<CoreCase> {};

TEST_P(Cores, SendOneFrameForTheirCardOrWindow)
{
    const CoreCase& c = GetParam();
    // The call has to come before sent(), since it is what puts the frames on the link.
    EXPECT_EQ(c.result, c.run());
    EXPECT_EQ(c.frames, sent());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cores,
    ::testing::Values(
        CoreCase {"Brightness128", [] { return Proto3rdSend::BrightnessValueChanged(2, "128"); }, 0,
                  {w(0x13050029, {0x80})}},
        CoreCase {"BrightnessLowByte", [] { return Proto3rdSend::BrightnessValueChanged(0, "257"); }, 0,
                  {w(0x13050001, {0x01})}},
        CoreCase {"ContrastNotANumber", [] { return Proto3rdSend::ContrastValueChanged(7, "high"); }, 0,
                  {w(0x13050002 + 7 * 20, {0x00})}},
        CoreCase {"Saturation", [] { return Proto3rdSend::SaturationValueChanged(3, "64"); }, 0,
                  {w(0x13050004 + 3 * 20, {0x40})}},
        CoreCase {"HueMinus10", [] { return Proto3rdSend::HueValueChanged(1, "-10"); }, 0,
                  {w(0x13050019, {0xF6, 0xFF})}},
        CoreCase {"Hue180", [] { return Proto3rdSend::HueValueChanged(0, "180"); }, 0,
                  {w(0x13050005, {0xB4, 0x00})}},
        // An input that is not present: nothing goes out, whichever quality item it is.
        CoreCase {"BrightnessNoCard", [] { return Proto3rdSend::BrightnessValueChanged(255, "10"); }, 2, {}},
        CoreCase {"ContrastNoCard", [] { return Proto3rdSend::ContrastValueChanged(255, "10"); }, 2, {}},
        CoreCase {"SaturationNoCard", [] { return Proto3rdSend::SaturationValueChanged(255, "10"); }, 2, {}},
        CoreCase {"HueNoCard", [] { return Proto3rdSend::HueValueChanged(255, "10"); }, 2, {}},
        CoreCase {"ColorRangeNoCard",
                  [] { return Proto3rdSend::ColorRangeChanged(static_cast<ZORV::EnInputSourceCardNo>(255), "1"); },
                  2,
                  {}},
        CoreCase {"WindowBeyondPip2",
                  [] { return Proto3rdSend::WindowValueChanged(static_cast<ZORV::EnWindowIndex>(3), "1"); }, 2, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SenderTest, AWindowNumberBeyondTheThreeIsNamedInTheLog)
{
    LogCapture log;
    EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::WindowValueChanged(static_cast<ZORV::EnWindowIndex>(3), "1"));
    EXPECT_TRUE(log.contains("enWindowIndex invalid!: 3"));
    // No access to the store was recorded, so the window number is checked before any of its items
    // is read.
    EXPECT_TRUE(store->log.calls().isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Knob steps

TEST_F(SenderTest, KnobStepsOnOneItemSendTheFirstAtOnceAndOnlyTheNewestOfTheRest)
{
    // The x item is left out, as each knob step supplies it; the other three complete the geometry
    // frame.
    storeValues({{2103, "1920"}, {2104, "1080"}, {2106, "0"}});
    ASSERT_EQ(0, knobStep(2105, "10"));
    EXPECT_EQ(1u, link->frames.size()); // the first step at once
    ASSERT_EQ(0, knobStep(2105, "11"));
    // The second step is the first one to be held, so this is the moment the timer is started.
    EXPECT_EQ(1, proto->resets);
    EXPECT_TRUE(Proto3rdSend::mSendFlg);
    ASSERT_EQ(0, knobStep(2105, "12"));
    EXPECT_EQ(1, proto->resets); // the timer runs already
    EXPECT_EQ(1u, link->frames.size());
    // Stands for the timer running out: the held frame goes to the link, and both the flag and the
    // held data are released.
    proto->fire();
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    EXPECT_EQ(nullptr, Proto3rdSend::mSendDate);
    const std::vector<SentFrame> out = sent();
    ASSERT_EQ(2u, out.size());
    // The first payload byte is the low byte of x, enough to tell the steps 10, 11 and 12 apart.
    EXPECT_EQ(0x0A, static_cast<uint8_t>(out[0].data[0]));
    EXPECT_EQ(0x0C, static_cast<uint8_t>(out[1].data[0])); // 11 was never sent
    proto->fire();
    EXPECT_EQ(2u, link->frames.size()); // nothing held: the timer sends nothing
}

TEST_F(SenderTest, ContrastTurnedThroughFourValuesSendsTheFirstAndTheLast)
{
    // The cores of the per-input rows: the row names its item before the core runs.
    ZORV::g_bRotateFlg = true;
    for (const char* value : {"40", "41", "42", "43"}) {
        // Holding back depends on the current item being the same as the last one sent. The
        // register follows the card argument instead: 0x13050002 + 20 for card 1 is 0x13050016.
        Proto3rdSend::mSendIndexCur = static_cast<ZORV::ENUM_MenuIndex>(3038);
        ASSERT_EQ(0, Proto3rdSend::ContrastValueChanged(1, value));
    }
    // The flag is global, so it is cleared as soon as the steps are done. The timer still delivers
    // the held value afterwards.
    ZORV::g_bRotateFlg = false;
    proto->fire();
    EXPECT_EQ((std::vector<SentFrame> {w(0x13050016, {40}), w(0x13050016, {43})}), sent());
}

// A sequence of knob steps, commits (OK, or a row left: no knob step) and send-timer ticks, and the frames the link
// carries, in order: whatever is held back, the last frame of each register carries the newest values.
enum class Step { Knob, Commit, Timer };

// The defaults let a timer tick be written without an item or a value.
struct SequenceStep {
    Step step;
    int index = 0;
    const char* value = "";
};

// The frames are the complete traffic in order, so a superfluous frame fails the case just as a
// missing one does.
struct SequenceCase {
    std::string name;
    std::vector<SequenceStep> steps;
    std::vector<SentFrame> frames;
};

// Prints the case by name instead of the bytes of its two vectors.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// Knob and commit carry the same data and differ in what happens to a held value: a commit is sent
// at once, whatever is waiting.
SequenceStep knob(int index, const char* value) { return {Step::Knob, index, value}; }
SequenceStep commit(int index, const char* value) { return {Step::Commit, index, value}; }
const SequenceStep kTimer {Step::Timer};

// Writes each value as four bytes, low byte first, whatever the byte order of the machine running
// the test.
SentFrame le32s(uint32_t reg, std::initializer_list<int32_t> values)
{
    SentFrame f;
    f.reg = reg;
    for (int32_t v : values) {
        // The cast to unsigned makes the shift well defined for negative numbers: -100 is
        // 0xFFFFFF9C and yields 9C, FF, FF, FF.
        for (int shift = 0; shift < 32; shift += 8)
            f.data.append(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF));
    }
    return f;
}

// The main window's and PIP 1's place and size: x, y, width, height.
SentFrame mainGeometry(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return le32s(0x13020015, {x, y, width, height});
}
// The register lies 0x30 above the main window's, so a step here never shares a frame with one on
// the main window.
SentFrame pip1Geometry(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return le32s(0x13020045, {x, y, width, height});
}
// HDMI 1's brightness and contrast (input card 1).
SentFrame brightness(int value) { return w(0x13050015, {value}); }
// One register beyond the brightness. It is a write of its own, so a contrast step cannot absorb a
// held brightness.
SentFrame contrast(int value) { return w(0x13050016, {value}); }
// The main window's crop of HDMI 1, on: x, y, width, height.
SentFrame mainCrop(int x, int y, int width, int height)
{
    // Splits each number into low and high byte by hand: a width of 900 is 0x0384 and becomes 84
    // 03.
    return w(0x13024024, {0x61, 1, 1, x & 0xFF, x >> 8, y & 0xFF, y >> 8, width & 0xFF, width >> 8, height & 0xFF,
                          height >> 8});
}

// Each case ends with a timer tick, which would reveal a value still held after it should have
// been dropped. In the last case 40 goes at once and 41 is held; contrast 60 pushes 41 out and
// follows it; 61 is held; the commit of 62 takes its place, and the tick finds nothing. Where the
// timer fired before the commit, the value 41 appears twice, because a commit is sent even when it
// repeats the last value.
const SequenceCase kSequences[] = {
    {"OkCommitsANewerValueThanTheHeldOne",
     {knob(3025, "40"), knob(3025, "41"), commit(3025, "42"), kTimer},
     {brightness(40), brightness(42)}},
    {"OkCommitsTheHeldValue", {knob(3025, "40"), knob(3025, "41"), commit(3025, "41"), kTimer},
     {brightness(40), brightness(41)}},
    {"TheTimerSentTheHeldValueBeforeOk",
     {knob(3025, "40"), knob(3025, "41"), kTimer, commit(3025, "41")},
     {brightness(40), brightness(41), brightness(41)}},
    // Width and start x of one window are one register: the step on x carries the held width with it.
    {"AnotherItemOfTheSameWindowRewritesTheHeldStep",
     {knob(2103, "101"), knob(2103, "102"), knob(2105, "5"), kTimer},
     {mainGeometry(0, 0, 101, 100), mainGeometry(5, 0, 102, 100)}},
    {"AnotherItemOfTheSameCropRewritesTheHeldStep",
     {knob(3001, "900"), knob(3001, "901"), knob(3003, "5"), kTimer},
     {mainCrop(10, 20, 900, 540), mainCrop(5, 20, 901, 540)}},
    // Another register: the held step goes first.
    {"AnotherWindowSendsTheHeldStepFirst",
     {knob(2105, "1"), knob(2105, "2"), knob(2116, "9"), kTimer},
     {mainGeometry(1, 0, 100, 100), mainGeometry(2, 0, 100, 100), pip1Geometry(-100, 9, 640, 480)}},
    {"AnotherQualityItemSendsTheHeldStepFirst",
     {knob(3025, "40"), knob(3025, "41"), knob(3026, "60"), knob(3026, "61"), commit(3026, "62"), kTimer},
     {brightness(40), brightness(41), contrast(60), contrast(62)}},
};

// Starts each sequence from the same stored windows, crop and single source, so the full frames
// can be written out in the table.
class KnobSequences : public SenderTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    void SetUp() override
    {
        SenderTest::SetUp();
        // HDMI 1 is option 1 of the reported sources, the main window shows it.
        ZORV::Proto3rdReceiveParse::inputSourceCode = {{1, ZORV::inputSource {1, 0x61}}};
        // The 100 by 100 window at 0, 0 is where the unchanged fields of the main geometry frames
        // come from.
        storeValues({{2103, "100"}, {2104, "100"}, {2105, "0"}, {2106, "0"}});
        storeValues(kPip1Window);
        // Option 1 for the main window leads to the source code 0x61 and card 1 through the map
        // above, which is what mainCrop expects.
        storeValues({{2101, "1"}, {3000, "1"}, {3001, "960"}, {3002, "540"}, {3003, "10"}, {3004, "20"}});
    }

    void TearDown() override
    {
        // Static, so the entry would otherwise still be there in the next test.
        ZORV::Proto3rdReceiveParse::inputSourceCode.clear();
        SenderTest::TearDown();
    }
};

TEST_P(KnobSequences, EndWithTheNewestValueOnTheLink)
{
    for (const SequenceStep& s : GetParam().steps) {
        const QString value = QString::fromLatin1(s.value);
        // knobStep and change differ in the rotate state alone as far as this table goes: the
        // first may be held back, the second is sent directly.
        if (s.step == Step::Knob)
            EXPECT_EQ(0, knobStep(s.index, value)) << s.index;
        else if (s.step == Step::Commit)
            EXPECT_EQ(0, change(s.index, value)) << s.index;
        else
            proto->fire();
    }
    // Compared after the whole sequence and not after each step, so the table states the order of
    // the traffic but not which step caused a frame.
    EXPECT_EQ(GetParam().frames, sent());
    // Nothing may stay held at the end, or the next knob step on that item would meet stale data.
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    EXPECT_EQ(nullptr, Proto3rdSend::mSendDate);
}

// The names become part of the test names, so they have to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, KnobSequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return info.param.name; });

TEST_F(SenderTest, OnlyTheCoalescingHandlersTrackTheLastItem)
{
    storeValues({{2103, "200"}, {2104, "100"}, {2105, "0"}, {2106, "0"}});
    knobStep(2105, "1");
    // Set by the immediate send; this is what the next step on item 2105 is compared with.
    EXPECT_EQ(2105, Proto3rdSend::mSendIndexLast);
    knobStep(2107, "2"); // priority sends at once and leaves the last item alone
    EXPECT_EQ(2105, Proto3rdSend::mSendIndexLast);
    // The window's first step and the priority, neither of them held.
    EXPECT_EQ(2u, link->frames.size());
    // The priority change in between did not break the series: the last item is still 2105, so
    // this step waits for the timer.
    knobStep(2105, "2"); // still the same item: held
    EXPECT_EQ(2u, link->frames.size());
    EXPECT_TRUE(Proto3rdSend::mSendFlg);
}

TEST_F(SenderTest, AFailedImmediateSendLeavesTheLastItemSoTheNextStepGoesOutAtOnce)
{
    storeValues({{2103, "200"}, {2104, "100"}, {2106, "0"}});
    // With no room on the link, even the first step, which is never held, fails.
    link->accept = 0;
    LogCapture log;
    EXPECT_EQ(Proto3rdSend::kDone, knobStep(2105, "1")); // the row answers 0 ...
    // Goes round the dispatch to see the handler's own answer, and so has to set by hand what the
    // dispatch would: the rotate flag and the current item.
    EXPECT_EQ(Proto3rdSend::kSendFailed, [] {
        ZORV::g_bRotateFlg = true;
        Proto3rdSend::mSendIndexCur = static_cast<ZORV::ENUM_MenuIndex>(2105);
        const int r = Proto3rdSend::WindowValueChanged(ZORV::WINDOW_MAIN, "1"); // ... the core 3
        ZORV::g_bRotateFlg = false;
        return r;
    }());
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
    // The last item is recorded only after a successful send. Had it become 2105 here, the next
    // step would be held although nothing had gone out yet.
    EXPECT_EQ(0, Proto3rdSend::mSendIndexLast);
    // Lifts the limit again; INT_MAX is more than a test can reach.
    link->accept = INT_MAX;
    knobStep(2105, "2");
    // The single frame is the step just made; the refused ones were not kept for another try.
    EXPECT_EQ(1u, link->frames.size());
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
}

TEST_F(SenderTest, TheTimerReleasesAHeldWriteTheLinkRefuses)
{
    storeValues({{2103, "200"}, {2104, "100"}, {2106, "0"}});
    knobStep(2105, "1");
    knobStep(2105, "2");
    // The limit counts frames already on the link. The first step has used it up, so the frame
    // sent by the timer is refused.
    link->accept = 1;
    proto->fire();
    EXPECT_EQ(1, link->refused);
    // The held write is dropped even though it failed; otherwise the flag would stay set with no
    // timer running to clear it.
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    EXPECT_EQ(nullptr, Proto3rdSend::mSendDate);
}

// ---------------------------------------------------------------------------------------------------------------
// The instance, its collaborators and the read helpers

TEST_F(SenderTest, OneInstanceFindsItsCollaborators)
{
    EXPECT_EQ(sender, Proto3rdSend::getInstance());
    EXPECT_EQ(link, Proto3rdSend::m_pCommunication);
    EXPECT_EQ(proto, Proto3rdSend::m_pInter);
    EXPECT_EQ(store, Proto3rdSend::m_pParaProcess);
    EXPECT_EQ(ZORV::ENUM_PROTO3RD_SEND, sender->objectIndex());
    // The instance is reached through getInstance and does not enter itself in the object pool.
    EXPECT_FALSE(ZORV::ZorvObject::IsExistFromPool(ZORV::ENUM_PROTO3RD_SEND));
    // The handshake answers true even for a null pointer and an empty argument.
    EXPECT_TRUE(sender->BuildHandshake(nullptr, {}));
}

TEST_F(SenderTest, WithoutCollaboratorsNothingIsSentAndNothingCrashes)
{
    // The order matters: the collaborators are looked up when the instance is made, so the old one
    // has to go and the registry be emptied before getInstance is called again.
    Proto3rdSend::deleteInstance();
    resetRegistry();
    LogCapture log;
    sender = Proto3rdSend::getInstance();
    EXPECT_TRUE(log.contains("Proto3rdSend getQipc OBJ faild!"));
    EXPECT_TRUE(log.contains("Proto3rdSend Proto3rd OBJ faild!"));
    EXPECT_TRUE(log.contains("Inter OBJ faild!"));
    EXPECT_TRUE(log.contains("ParaProcess OBJ faild!"));
    // This handler needs nothing but the link, so it gets as far as sending and fails there. The
    // window handler below has to read the store first and refuses without it.
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::PriorityValueChanged(ZORV::WINDOW_MAIN, "1"));
    EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::WindowValueChanged(ZORV::WINDOW_MAIN, "1"));
    // Without the third-protocol object there is no timer to hold a step for.
    ZORV::g_bRotateFlg = true;
    // Equal current and last items are the condition for holding a step. With no timer to release
    // it, the handler has to send directly instead, which fails for lack of a link.
    Proto3rdSend::mSendIndexCur = Proto3rdSend::mSendIndexLast = static_cast<ZORV::ENUM_MenuIndex>(3025);
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::BrightnessValueChanged(0, "1"));
    ZORV::g_bRotateFlg = false;
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    // The test link object still exists; it is just no longer registered, so nothing can reach it.
    EXPECT_TRUE(link->frames.empty());
}

TEST_F(SenderTest, TheLinkStateReadsGoOutInOrderAndStopAtTheFirstRefusal)
{
    EXPECT_EQ(0, Proto3rdSend::GetNetLinkState(QString()));
    ASSERT_EQ(3u, link->frames.size());
    // The register as it stands in the raw frame, low byte first: "1f 00 00 02" is 0x0200001F.
    const char* const registers[] = {"1f 00 00 02", "9f 00 00 02", "26 01 00 02"};
    for (int i = 0; i < 3; ++i) {
        // The raw frame is cut by offset: the register starts at byte 12, the length at byte 16,
        // and the two bytes at 10 are 0 for a read.
        EXPECT_EQ(registers[i], link->frames[i].mid(12, 4).toHex(' ').toStdString());
        EXPECT_EQ("00 00 01 00", link->frames[i].mid(10, 2).toHex(' ').toStdString() + " " +
                                      link->frames[i].mid(16, 2).toHex(' ').toStdString()); // a read of one byte
    }
    // Each of the three reads is refused once in turn.
    for (int accepted = 0; accepted < 3; ++accepted) {
        link->frames.clear();
        link->accept = accepted;
        LogCapture log;
        EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::GetNetLinkState(QString()));
        EXPECT_EQ(static_cast<size_t>(accepted), link->frames.size());
        // The log line carries the number of the refused read, counting from 1, so it tells how
        // far the sequence got.
        EXPECT_TRUE(log.contains(QStringLiteral("SendMsg Faild%1!").arg(accepted + 1)));
    }
}

TEST_F(SenderTest, TheCabinetValueIsAReadOfFourBytes)
{
    EXPECT_EQ(0, Proto3rdSend::GetCabinetValue(QString()));
    ASSERT_EQ(1u, link->frames.size());
    // The register 0x02100006 followed by the length 4, both low byte first.
    EXPECT_EQ("06 00 10 02 04 00", link->frames[0].mid(12, 6).toHex(' ').toStdString());
    link->accept = 0;
    LogCapture log;
    EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::GetCabinetValue(QString()));
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
}

} // namespace
