// The bandwidth, frame-rate and port-state rules of the parameter processor.

#include "proto3rdreceiveparse.h"
#include "storeharness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ParaProcess;

// The tests name items by number, while the processor's calls take the enum. The cast also lets a
// number worked out at run time, such as a base plus a port, pass as an item.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// ---------------------------------------------------------------------------------------------------------------
// Frame rates

struct RateCase {
    unsigned rate;
    unsigned snapped;
};

class FrameRateSnap : public ::testing::TestWithParam<RateCase> {};

// Rates are in hundredths of a hertz. 5996 lies 2 from 5994 and snaps to it. 5997 lies 3 away, so
// it falls through to whole hertz and gives 6000. The fractional rate has to be tried first, or
// 5994 itself would round to 6000.
TEST_P(FrameRateSnap, TakesTheFractionalRateWithinTwoElseTheNearestWholeHertz)
{
    EXPECT_EQ(GetParam().snapped, ParaProcess::FrameRateAdj(static_cast<uint16_t>(GetParam().rate)));
}

// The rows sit on both sides of each decision: 4951 goes up to 5000 and 4949 down to 4900, while
// 2399 still reaches 2398 and 2401 does not. 65535 guards the top of the 16-bit range: adding 50
// for the rounding and keeping the sum in 16 bits would wrap to 49.
INSTANTIATE_TEST_SUITE_P(Rates, FrameRateSnap,
                         ::testing::Values(RateCase {5992, 5994}, RateCase {5993, 5994}, RateCase {5994, 5994},
                                           RateCase {5996, 5994}, RateCase {5997, 6000}, RateCase {2400, 2400},
                                           RateCase {2396, 2398}, RateCase {2399, 2398}, RateCase {2401, 2400},
                                           RateCase {5000, 5000}, RateCase {4951, 5000}, RateCase {4949, 4900},
                                           RateCase {12040, 12000}, RateCase {11990, 11988}, RateCase {2995, 2997},
                                           RateCase {4793, 4795}, RateCase {7191, 7193}, RateCase {0, 0},
                                           RateCase {65535, 65500}));

struct PeriodCase {
    unsigned periodUs;
    unsigned rate; // hundredths of a hertz
};

class FrameRateOfPeriod : public ::testing::TestWithParam<PeriodCase> {};

// A period in microseconds becomes hundredths of a hertz as 100,000,000 divided by the period. For
// 41708 that is 2397.6, so the result has to be rounded to 2398; cutting off the fraction would
// give 2397.
TEST_P(FrameRateOfPeriod, IsTheRoundedReciprocal)
{
    EXPECT_EQ(GetParam().rate, ParaProcess::FrameRateOfPeriod(GetParam().periodUs));
}

INSTANTIATE_TEST_SUITE_P(Periods, FrameRateOfPeriod,
                         ::testing::Values(PeriodCase {16666, 6000}, PeriodCase {16683, 5994},
                                           PeriodCase {41708, 2398}, PeriodCase {20000, 5000},
                                           PeriodCase {40000, 2500}, PeriodCase {8333, 12000},
                                           PeriodCase {0, 0})); // a period of 0 never divides

// ---------------------------------------------------------------------------------------------------------------
// Pixel rate

struct BandwidthCase {
    const char* name;
    uint32_t width, height;
    unsigned rate;
    // Pixels a second. A count equal to the limit still fits, which is why the table pairs a limit
    // with the same limit less one.
    uint32_t limit;
    // With 1, the count takes in 32 more columns and 20 more lines than the picture; with 0, it is
    // the picture alone.
    int blanking;
    bool exceeds;
};

// GoogleTest prints a failing parameter through this operator. Without it, the struct would be
// shown as raw bytes, and the failing row would be hard to find.
std::ostream& operator<<(std::ostream& os, const BandwidthCase& c) { return os << c.name; }

// The last rows probe the ends of the ranges. Rounding the odd width 0xFFFFFFFF up to even in 32
// bits would give 0, so the sum has to be made in a wider type. At rate 0 the count is 0, which
// does not exceed a limit of 0.
const BandwidthCase kBandwidth[] = {
    // (1920 + 32) x (1080 + 20) x 60 = 128,832,000
    {"FullHdWithBlankingAtTheLimit", 1920, 1080, 6000, 128832000, 1, false},
    {"FullHdWithBlankingOneAbove", 1920, 1080, 6000, 128831999, 1, true},
    // an odd width is rounded up to even: 1922 + 32 = 1954; 1954 x 1100 x 60 = 128,964,000
    {"OddWidthCountsRoundedUp", 1921, 1080, 6000, 128963999, 1, true},
    {"OddWidthAtItsLimit", 1921, 1080, 6000, 128964000, 1, false},
    {"WithoutBlanking", 1920, 1080, 6000, 124416000, 0, false},
    {"WithoutBlankingOneAbove", 1920, 1080, 6000, 124415999, 0, true},
    // 59.94 Hz: 1952 x 1100 x 59.94 = 128,703,168
    {"FractionalRate", 1920, 1080, 5994, 128703168, 1, false},
    {"FractionalRateOneAbove", 1920, 1080, 5994, 128703167, 1, true},
    {"FourKOverTheOutput", 3840, 2160, 6000, 403073280, 1, true},
    // The rate in single precision: (3840 + 32) x 2180 x 59.94 is 505,951,142.4 exactly, 505,951,136 as counted.
    {"SinglePrecisionRateBelowTheExactOne", 3840, 2160, 5994, 505951140, 1, false},
    {"SinglePrecisionRateAtItsLimit", 3840, 2160, 5994, 505951136, 1, false},
    {"SinglePrecisionRateOneAbove", 3840, 2160, 5994, 505951135, 1, true},
    // 3872 x 2180 x 29.97: 252,975,571.2 exactly, 252,975,568 counted; 4128 x 2180 x 59.94: 539,402,457.6 and
    // 539,402,432.
    {"SinglePrecisionAtHalfTheRate", 3840, 2160, 2997, 252975570, 1, false},
    {"SinglePrecisionTwentyFivePixelsApart", 4096, 2160, 5994, 539402440, 1, false},
    // a size of 70,000 columns: a 16-bit width would have wrapped to 4,464 and passed
    {"SizesBeyondSixteenBitsAreNotWrapped", 70000, 8192, 6000, 403073280, 1, true},
    {"HugeSizesDoNotOverflow", 0xFFFFFFFFu, 0xFFFFFFFFu, 65535, 0xFFFFFFFFu, 1, true},
    {"NothingAtRateZero", 4096, 4096, 0, 0, 1, false},
};

class Bandwidth : public ::testing::TestWithParam<BandwidthCase> {};

TEST_P(Bandwidth, ExceedsOnlyAboveTheLimit)
{
    const BandwidthCase& c = GetParam();
    // The casts lose no value as long as the table keeps its rates within 65535 and its blanking
    // within 255. A row beyond that would test another number than the one written in it.
    EXPECT_EQ(c.exceeds, ParaProcess::VideoBandwidthConstrain(c.width, c.height, static_cast<uint16_t>(c.rate),
                                                              c.limit, static_cast<uint8_t>(c.blanking)));
}

// The row's name becomes part of the test's name, so names must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, Bandwidth, ::testing::ValuesIn(kBandwidth),
                         [](const ::testing::TestParamInfo<BandwidthCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Output frame rate

struct OutputRateCase {
    const char* name;
    const char* workingMode;
    // The sizes are text because they go into the store as item values; the rates below are
    // numbers because they are passed as arguments.
    const char* width;
    const char* height;
    const char* threeD;   // item 2359
    const char* format3D; // item 2360
    // In hundredths of a hertz. The result is either the candidate, when it is accepted, or the
    // current rate unchanged.
    unsigned candidate, current, result;
};

std::ostream& operator<<(std::ostream& os, const OutputRateCase& c) { return os << c.name; }

// Half a percent of 6000 is 30, so 5970 is still accepted and 5969 is not. Working mode 2 drops
// this window but not the bandwidth check. 3840 x 1080 at 59.94 Hz is about 248.6 million pixels a
// second; counted twice for 3D it reaches about 497.2 million, the same as the refused 3840 x 2160
// row. Format 2 is exempt from the doubling.
const OutputRateCase kOutputRates[] = {
    {"WithinHalfAPercentIsTaken", "0", "1920", "1080", "0", "0", 5994, 6000, 5994},
    {"FarFromTheCurrentRateIsNot", "0", "1920", "1080", "0", "0", 5000, 6000, 6000},
    {"JustInsideTheWindow", "0", "1920", "1080", "0", "0", 5970, 6000, 5970},
    {"JustOutsideTheWindow", "0", "1920", "1080", "0", "0", 5969, 6000, 6000},
    {"SendingCardModeTakesAnyRateThatFits", "2", "1920", "1080", "0", "0", 5000, 6000, 5000},
    {"TooLargeAnOutputKeepsTheCurrentRate", "0", "3840", "2160", "0", "0", 5994, 6000, 6000},
    {"ThreeDCountsTheRateTwice", "0", "3840", "1080", "1", "0", 5994, 6000, 6000},
    {"FrameSequentialThreeDDoesNot", "0", "3840", "1080", "1", "2", 5994, 6000, 5994},
};

// StoreHarness is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base and make the class ambiguous.
class OutputRate : public StoreHarness, public ::testing::WithParamInterface<OutputRateCase> {};

// The row sets the five items before the call, so the result does not hang on what the harness
// stores by default.
TEST_P(OutputRate, IsTakenWhenCloseAndWithinTheBandwidth)
{
    const OutputRateCase& c = GetParam();
    set(3210, c.workingMode);
    set(3239, c.width);
    set(3240, c.height);
    set(2359, c.threeD);
    set(2360, c.format3D);
    EXPECT_EQ(c.result, processor->OutputFrameAdj(static_cast<uint16_t>(c.candidate),
                                                  static_cast<uint16_t>(c.current)));
}

INSTANTIATE_TEST_SUITE_P(Table, OutputRate, ::testing::ValuesIn(kOutputRates),
                         [](const ::testing::TestParamInfo<OutputRateCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Current layer

struct LayerCase {
    const char* name;
    const char* status[3];
    const char* priority[3];
    // Index of the layer, counted from 0, or 255 when no layer qualifies.
    int lowest;
};

std::ostream& operator<<(std::ostream& os, const LayerCase& c) { return os << c.name; }

// Priorities count downwards: in the second row layer 2 wins with 0 over 1 and 2. On a tie a later
// layer does not replace an earlier one, so the comparison has to be strict. In the third row
// layers 0 and 2 hold the lower priority 0 but are closed, which leaves layer 1 with its 2.
const LayerCase kLayers[] = {
    {"TieKeepsTheEarlierLayer", {"1", "1", "0"}, {"1", "1", "0"}, 0},
    {"LowestPriorityWins", {"1", "1", "1"}, {"2", "1", "0"}, 2},
    {"ClosedLayersDoNotCount", {"0", "1", "0"}, {"0", "2", "0"}, 1},
    {"NoLayerOpen", {"0", "0", "0"}, {"0", "1", "2"}, 255},
    {"MainLayerAbove254IsSkipped", {"1", "0", "0"}, {"255", "0", "0"}, 255},
    {"MainLayerAbove254LeavesThePictureInPicture", {"1", "1", "0"}, {"255", "254", "0"}, 1},
};

class LowestLayer : public StoreHarness, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LowestLayer, IsTheOpenLayerOfLeastPriority)
{
    // The items of a layer lie ten apart: layer 2 has its open state in 2120 and its priority in
    // 2127.
    for (int l = 0; l < 3; ++l) {
        set(2100 + 10 * l, GetParam().status[l]);
        set(2107 + 10 * l, GetParam().priority[l]);
    }
    EXPECT_EQ(GetParam().lowest, processor->GetLowLayerNum());
}

INSTANTIATE_TEST_SUITE_P(Table, LowestLayer, ::testing::ValuesIn(kLayers),
                         [](const ::testing::TestParamInfo<LayerCase>& i) { return std::string(i.param.name); });

// Layer 0 is open with priority 0 and would be the answer if the lookup worked. The result of 255
// shows that the method goes through the registry, even though it is called directly on an
// existing processor.
TEST_F(StoreHarness, NoLayerWithoutTheProcessorInTheRegistry)
{
    set(2100, "1");
    set(2107, "0");
    resetRegistry();
    // The store goes back into the emptied registry, so the 255 comes from the absent processor
    // and not from an absent store.
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get()));
    EXPECT_EQ(255, processor->GetLowLayerNum());
}

// ---------------------------------------------------------------------------------------------------------------
// Links and the advanced layout

TEST_F(StoreHarness, AnyLinkOfAnyPortGroupCounts)
{
    EXPECT_FALSE(processor->GetPortLinkStatus());
    // The numbers pick out the ends and the inside of the link groups starting at 3310, 3370 and
    // 3380. The item is set back to 0 before the next turn, so a true result can come from that
    // one link alone.
    for (int index : {3310, 3319, 3374, 3389}) {
        processor->SaveProcessData("1", item(index));
        EXPECT_TRUE(processor->GetPortLinkStatus()) << index;
        processor->SaveProcessData("0", item(index));
    }
    processor->SaveProcessData("1", item(3320)); // a backup port is no link
    EXPECT_FALSE(processor->GetPortLinkStatus());
}

// The vertical start of port q is item 3154 + 5 * q, so port 7 has 3189. One differing start makes
// the answer true for all ten ports: the method judges the whole layout, not just the port it is
// asked about.
TEST_F(StoreHarness, UnevenVerticalStartsOfTheAdvancedLayout)
{
    for (int q = 0; q < 10; ++q)
        set(3154 + 5 * q, "64");
    for (unsigned char port = 0; port < 10; ++port)
        EXPECT_FALSE(processor->GetAdvCfgPortAdjust(port));
    set(3154 + 5 * 7, "128");
    for (unsigned char port = 0; port < 10; ++port)
        EXPECT_TRUE(processor->GetAdvCfgPortAdjust(port)) << int(port);
}

struct LayoutCase {
    const char* name;
    // Field 0 is the rows, 1 the columns, 2 the horizontal start and 3 the vertical start, in the
    // order of the stored items.
    unsigned char port, field;
    // Stands in for the stored field during the check, so a new value can be judged before it is
    // written.
    unsigned short value;
    bool exceeds;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

// Cabinets of 128 x 128 at 60 Hz; port 0 drives 4 rows of 5 cabinets at (0, 0), port 1 2 x 2 at (640, 0).
const LayoutCase kLayouts[] = {
    {"AsStored", 0, 0, 4, false},
    {"RowsThatStillFit", 0, 0, 20, false},   // (896 + 32) x (2560 + 20) x 60
    {"RowsBeyondTheOutput", 0, 0, 60, true}, // (896 + 32) x (7680 + 20) x 60 = 428,736,000
    {"ColumnsBeyondTheOutput", 1, 1, 100, true}, // (640 + 12800 + 32) x 532 x 60
    // 512 rows of 128: 65,536 lines would have wrapped to 0 in 16 bits
    {"ProductsAreNotWrapped", 0, 0, 512, true},
    {"AStartFarRight", 1, 2, 30000, true},
    {"AStartThatFits", 1, 3, 100, false},
};

class AdvancedLayout : public StoreHarness, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AdvancedLayout, ExceedsTheOutputWithTheChangedField)
{
    // Cabinet width, cabinet height and frame rate have to be in place first, because the layout
    // is stored in cabinets and the limit is in pixels a second.
    processor->SaveProcessData("128", item(3235));
    processor->SaveProcessData("128", item(3236));
    processor->SaveProcessData("6000", item(3241));
    const char* stored[2][4] = {{"4", "5", "0", "0"}, {"2", "2", "640", "0"}};
    for (int q = 0; q < 10; ++q)
        for (int f = 0; f < 4; ++f)
            set(3151 + 5 * q + f, q < 2 ? stored[q][f] : "0");
    const LayoutCase& c = GetParam();
    EXPECT_EQ(c.exceeds, processor->GetAdvCfgAdjust(c.port, c.field, c.value));
}

INSTANTIATE_TEST_SUITE_P(Table, AdvancedLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// Code 97 is reported in slots 1 and 2, and the lower slot is returned. A code that was not
// reported gives 255, so callers must not use the result as a slot without checking it.
TEST_F(StoreHarness, TheSlotOfASourceCodeIsTheFirstReportedOne)
{
    auto& reported = ZORV::Proto3rdReceiveParse::inputSourceCode;
    reported.insert(0, {0, 105});
    reported.insert(1, {1, 97});
    reported.insert(2, {2, 97});
    EXPECT_EQ(1, ParaProcess::FindKeyByValue(97));
    EXPECT_EQ(0, ParaProcess::FindKeyByValue(105));
    EXPECT_EQ(255, ParaProcess::FindKeyByValue(48));
}

// ---------------------------------------------------------------------------------------------------------------
// Port indicators

struct PortCase {
    const char* name;
    int link, backup, backupOn, opt1Link, opt1BackupOn;
    bool opticalInput; // optical output 1 linked and an optical input stable
    int first;         // the state on the first home window
    const char* second; // the call on the second home page, "" none
};

std::ostream& operator<<(std::ostream& os, const PortCase& c) { return os << c.name; }

// The state counts up: 0 no link, 1 linked, 2 linked as a backup port, 3 with the backup in use. A
// link behind optical output 1 leaves the first window at 0 and shows on the second page. In the
// last row the backup is in use there, and the second page gets no call.
const PortCase kPorts[] = {
    {"NoLink", 0, 0, 0, 0, 0, false, 0, ""},
    {"LinkOnly", 1, 0, 0, 0, 0, false, 1, ""},
    {"LinkOfABackupPort", 1, 1, 0, 0, 0, false, 2, ""},
    {"LinkWithItsBackupInUse", 1, 1, 1, 0, 0, false, 3, ""},
    {"OpticalInputMirrorsTheState", 1, 1, 0, 0, 0, true, 2, "SetNetState(4,2)"},
    {"LinkBehindOpticalOutputOne", 0, 0, 0, 1, 0, false, 0, "SetNetState(4,1)"},
    {"BackupBehindOpticalOutputOne", 0, 1, 0, 1, 0, false, 0, "SetNetState(4,2)"},
    {"BackupBehindOpticalOutputOneInUse", 0, 1, 0, 1, 1, false, 0, ""},
};

class PortState : public StoreHarness, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortState, ShowsOnTheHomeWindows)
{
    const PortCase& c = GetParam();
    const unsigned char port = 4;
    // Per-port items are a base plus the port from 0, so port 4's link is 3310 + 4 = 3314.
    const auto put = [&](int base, int v) { processor->SaveProcessData(QString::number(v), item(base + port)); };
    put(3310, c.link);
    put(3320, c.backup);
    put(3330, c.backupOn);
    put(3370, c.opt1Link);
    put(3340, c.opt1BackupOn);
    // An optical input takes three things together: the source code in slot 3, the link of optical
    // output 1 in 3395, and the state of slot 3 in 3249 + 7 * 3 = 3270.
    if (c.opticalInput) {
        ZORV::Proto3rdReceiveParse::inputSourceCode.insert(3, {3, 0xE9});
        processor->SaveProcessData("1", item(3395));
        processor->SaveProcessData("3", item(3249 + 7 * 3));
    }
    processor->UpdatePortState(port);
    // The whole log is compared, so a second or repeated call on the window would fail as well as
    // a wrong state.
    EXPECT_EQ(QStringList {QStringLiteral("SetNetState(4,%1)").arg(c.first)}, window->log.calls());
    // An empty string in the table stands for an empty log, not for a call without text.
    EXPECT_EQ(*c.second ? QStringList {c.second} : QStringList(), window2->log.calls());
}

INSTANTIATE_TEST_SUITE_P(Table, PortState, ::testing::ValuesIn(kPorts),
                         [](const ::testing::TestParamInfo<PortCase>& i) { return std::string(i.param.name); });

// The two outputs report in different orders. Output 1 sends the ten port states, then the port
// name, then its own link; output 2 sends its own link first and the ten lights after it. The
// fiber page gets just the output's link in both cases.
TEST_F(StoreHarness, TheOpticalLinksOfBothOutputs)
{
    processor->SaveProcessData("1", item(3395));
    processor->SaveProcessData("1", item(3372)); // port 2 behind output 1 linked
    EXPECT_EQ(1, processor->UpdateOPTLinkState(0));
    QStringList expected;
    for (int p = 0; p < 10; ++p)
        expected << QStringLiteral("SetNetState(%1,%2)").arg(p).arg(p == 2 ? 1 : 0);
    expected << "SetPortName(OPT1)"
             << "SetOPTLinkState(0,1)";
    EXPECT_EQ(expected, window2->log.calls());
    EXPECT_EQ(QStringList {"SetOPTLinkState(0,1)"}, fiber->log.calls());

    // Cleared so that the second half compares the calls of output 2 alone.
    window2->log.clear();
    fiber->log.clear();
    // The port's light is still worked out while its output is unlinked: port 5 shows 3, for a
    // link with the backup in use, next to an output state of 0.
    processor->SaveProcessData("1", item(3385)); // port 5 behind output 2 linked, output 2 itself not
    processor->SaveProcessData("1", item(3355)); // ... with its backup in use
    processor->UpdateOPTLinkState(1);
    expected = QStringList {"SetOPTLinkState(1,0)"};
    for (int p = 0; p < 10; ++p)
        expected << QStringLiteral("SetLightState(%1,%2)").arg(p).arg(p == 5 ? 3 : 0);
    EXPECT_EQ(expected, window2->log.calls());
    EXPECT_EQ(QStringList {"SetOPTLinkState(1,0)"}, fiber->log.calls());
}

// The three calls collect in one log and are compared in order. With mode 0, a linked port that is
// no backup shows 2. With mode 1 it shows 1, and goes to 2 once 3327 marks port 7 as a backup.
TEST_F(StoreHarness, TheSecondOutputsBackupDisplayFollowsItsMode)
{
    processor->SaveProcessData("1", item(3387)); // port 7 behind output 2 linked
    set(1057, "0");                              // backup display inverted
    processor->UpdateOPT2PortBackUPState(7);
    set(1057, "1");
    processor->UpdateOPT2PortBackUPState(7);
    processor->SaveProcessData("1", item(3327));
    processor->UpdateOPT2PortBackUPState(7);
    EXPECT_EQ((QStringList {"SetLightState(7,2)", "SetLightState(7,1)", "SetLightState(7,2)"}),
              window2->log.calls());
}

// A stored 1 produces no call at start. A stored 0 is passed on through the protocol object as
// value 0 for item 1054.
TEST_F(StoreHarness, HdcpIsSwitchedOffAfterStartWhenItIsStoredOff)
{
    row(125);
    set(3088, "1");
    processor->HdcpPoweronHandle();
    EXPECT_TRUE(proto->log.calls().isEmpty());
    set(3088, "0");
    processor->HdcpPoweronHandle();
    EXPECT_EQ(QStringList {"slot_ValueChanged(0,1054)"}, proto->log.calls());
}

} // namespace
