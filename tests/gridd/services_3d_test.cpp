// 3D output: the record as a start loads it, the FPGA's 3D block, when a change re-times the programme output,
// and where the right eye starts inside the scaled layer.

#include "data_common.h"
#include "flashlayout.h"
#include "scaler.h"
#include "windows_fixture.h"

#include <string>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// Drives the 3D functions of the global data object and compares the writes they cause in the
// video FPGA with expected addresses and bytes. Loading repairs a stored record and writes the 3D
// block, a change handler writes the block and may re-time the output, and a calculation writes
// the right eye's start position. The tests set the live and old records directly and call one
// function each, so the order of the writes is part of what they check.
constexpr uint32_t k3DBlock = 0x20070;
// The three-byte block written at 0x20070 ends just before this address, so the two writes do not
// overlap.
constexpr uint32_t kRightStart = 0x20073;

class ThreeD : public WindowsFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the output size is then set on top of whatever it
        // prepared.
        WindowsFixture::SetUp();
        // A programme output the output logic can time.
        OutputReSulution_T& out = Data_Screen::getInstance()->SolutionParaReg.OutputRes;
        out.OutResHor = 1920;
        out.OutResVer = 1080;
        out.OutResFrame = 6000;
    }

    // The writes of the video FPGA as address and bytes.
    std::vector<std::pair<uint32_t, Bytes>> videoWrites()
    {
        // Keeps the order of the writes and drops those with another index, so a comparison with a
        // list also fails on an extra, missing or swapped write.
        std::vector<std::pair<uint32_t, Bytes>> out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0)
                out.emplace_back(w.addr, w.data);
        return out;
    }
    bool outputTimed()
    {
        // One write to the video FPGA from 0x30000 up to but not including 0x31000 counts as
        // re-timing; the values written there are not checked.
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0 && w.addr >= 0x30000 && w.addr < 0x31000)
                return true;
        return false;
    }
};

struct LoadCase {
    const char* name;
    // Empty means that nothing is written and the load meets erased flash, where the record reads
    // as eleven bytes of 0xFF.
    Bytes stored;
    Bytes loaded;
    Bytes block; // the FPGA's enable, eye order, type
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ThreeDAtStart : public ThreeD, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ThreeDAtStart, RepairsTheStoredRecordAndWritesTheBlock)
{
    const LoadCase& c = GetParam();
    if (!c.stored.empty())
        writeFlash(zorv::kFlash3DRecord, c.stored);
    global()->Init3DPara();
    EXPECT_EQ(c.loaded, bytesOf(global()->_3DPara));
    // The old record starts equal to the repaired one, so the first later change is compared with
    // what is in use and not with the bad values in flash.
    EXPECT_EQ(c.loaded, bytesOf(global()->_3DParaOld));
    // The repaired record is not written back.
    EXPECT_EQ(c.stored.empty() ? Bytes(11, 0xFF) : c.stored, flash(zorv::kFlash3DRecord, 11));
    // The block goes out first and the latch, 0x04 at address 0, follows it; the other way round
    // the new block would miss that latch.
    const std::vector<std::pair<uint32_t, Bytes>> expected = {{k3DBlock, c.block}, {0x0000, {0x04}}};
    EXPECT_EQ(expected, videoWrites());
}

// Each field is repaired on its own and falls back to its default. A start of 4096 (00 10) is
// kept, while 4097 (01 10) becomes 960 (C0 03). A delay of 2500000 (A0 25 26) is kept, while
// 2500001 becomes 875000 (F8 59 0D). The launcher state is taken as stored, even 0xFF. Enable
// stays 0xA8 or 0x28, and anything else becomes 0; the FPGA gets 1 only for 0xA8.
INSTANTIATE_TEST_SUITE_P(
    Records, ThreeDAtStart,
    ::testing::Values(
        LoadCase {"ErasedFlashGivesTheDefaults", {}, hexBytes("00 64 28 C0 03 C0 03 FF F8 59 0D"),
                  hexBytes("00 64 28")},
        LoadCase {"OnIsKept", hexBytes("A8 32 08 00 10 00 01 05 A0 25 26"),
                  hexBytes("A8 32 08 00 10 00 01 05 A0 25 26"), hexBytes("01 32 08")},
        LoadCase {"OffIsKeptAndWritesNoEnable", hexBytes("28 64 18 10 00 20 00 00 00 00 00"),
                  hexBytes("28 64 18 10 00 20 00 00 00 00 00"), hexBytes("00 64 18")},
        LoadCase {"OtherEnableBecomesZero", hexBytes("55 64 28 10 00 20 00 00 00 00 00"),
                  hexBytes("00 64 28 10 00 20 00 00 00 00 00"), hexBytes("00 64 28")},
        // 4097 is one past the largest start; 2500001 (0x2625A1) one past the largest delay.
        LoadCase {"ValuesJustPastTheirRangeAreRepaired", hexBytes("A8 33 29 01 10 01 10 02 A1 25 26"),
                  hexBytes("A8 64 28 C0 03 C0 03 02 F8 59 0D"), hexBytes("01 64 28")}),
    [](const ::testing::TestParamInfo<LoadCase>& i) { return std::string(i.param.name); });

struct RetimeCase {
    const char* name;
    uint8_t oldEnable, oldType, newEnable, newType;
    bool retimed;
};

void PrintTo(const RetimeCase& c, std::ostream* os) { *os << c.name; }

class ThreeDChange : public ThreeD, public ::testing::WithParamInterface<RetimeCase> {};

TEST_P(ThreeDChange, RetimesTheProgrammeOutputOnlyWhenTheTimingDependsOnIt)
{
    const RetimeCase& c = GetParam();
    global()->_3DParaOld.Enable = c.oldEnable;
    global()->_3DParaOld.VideoType = c.oldType;
    // Starting from a copy leaves only the fields assigned below as possible differences between
    // the two records.
    global()->_3DPara = global()->_3DParaOld;
    global()->_3DPara.Enable = c.newEnable;
    global()->_3DPara.VideoType = c.newType;
    global()->_3DPara.LeftOrRightFirst = 50;
    global()->_3DChangedHandler();
    const std::vector<std::pair<uint32_t, Bytes>> writes = videoWrites();
    // At least two, because re-timing adds writes after the block and the latch; the check also
    // guards the indexing that follows.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(k3DBlock, writes[0].first);
    EXPECT_EQ((Bytes {static_cast<uint8_t>(c.newEnable == 0xA8 ? 1 : 0), 50, c.newType}), writes[0].second);
    EXPECT_EQ(0x0000u, writes[1].first);
    EXPECT_EQ(c.retimed, outputTimed());
    // The handler leaves the old record to its callers.
    EXPECT_EQ(c.oldEnable, global()->_3DParaOld.Enable);
}

// Re-timing follows when 3D is switched on or off, or when the type changes to or from 24 while it
// is on. Moving between 40 and 8 needs none, and while 3D is off the type does not matter.
INSTANTIATE_TEST_SUITE_P(
    Rule, ThreeDChange,
    ::testing::Values(RetimeCase {"SwitchedOn", 0x28, 40, 0xA8, 40, true},
                      RetimeCase {"SwitchedOff", 0xA8, 40, 0x28, 40, true},
                      RetimeCase {"SideBySideToTopBottomWhileOn", 0xA8, 40, 0xA8, 8, false},
                      RetimeCase {"SideBySideToNoOffsetWhileOn", 0xA8, 40, 0xA8, 24, true},
                      RetimeCase {"NoOffsetToTopBottomWhileOn", 0xA8, 24, 0xA8, 8, true},
                      RetimeCase {"NothingChanged", 0xA8, 40, 0xA8, 40, false},
                      RetimeCase {"TypeChangedWhileOff", 0x28, 40, 0x28, 24, false}),
    [](const ::testing::TestParamInfo<RetimeCase>& i) { return std::string(i.param.name); });

struct StartCase {
    const char* name;
    uint8_t type;
    uint16_t offsetH, offsetV;       // StartPosRight
    int32_t sourceW, sourceH;        // the pair's source rectangle
    uint16_t scaledW, scaledH;       // the input scaler's output
    uint16_t startH, startV;         // the output scaler's input start
    Bytes written;                   // horizontal then vertical start, little-endian
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class RightEyeStart : public ThreeD, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RightEyeStart, IsTheOffsetScaledAsThePicture)
{
    const StartCase& c = GetParam();
    global()->_3DPara.VideoType = c.type;
    global()->_3DPara.StartPosRight[0] = c.offsetH;
    global()->_3DPara.StartPosRight[1] = c.offsetV;
    scaler_pair_param_t pair {};
    // The rectangle starts at 0, 0, so its third and fourth values serve as the width and height
    // that the offset is divided by.
    pair.source_pos = _pos_t {0, 0, c.sourceW, c.sourceH};
    scaler_cal_param_t cal {};
    cal.scaler_in.vout_h_disp = c.scaledW;
    cal.scaler_in.vout_v_disp = c.scaledH;
    cal.scaler_out.vin_start_h_pos = c.startH;
    cal.scaler_out.vin_start_v_pos = c.startV;
    global()->_3DStartPosCal(pair, cal);
    // No latch: the layer's programming latches.
    const std::vector<std::pair<uint32_t, Bytes>> expected = {{kRightStart, c.written}};
    EXPECT_EQ(expected, videoWrites());
}

// Type 40 shifts only the horizontal start, type 8 only the vertical one and type 24 neither; the
// unused offset is non-zero in the first two cases to prove it is ignored. With a source width or
// height of 0 the scaled offset is left out instead of dividing by zero, so the output scaler's
// start, 100 (0x64), is written as it is.
INSTANTIATE_TEST_SUITE_P(
    Starts, RightEyeStart,
    ::testing::Values(
        // 100 + 960 x 960 / 1920 = 580 (0x244); the vertical start is the output scaler's.
        StartCase {"SideBySide", 40, 960, 700, 1920, 1080, 960, 1080, 100, 20, hexBytes("44 02 14 00")},
        // 10 + 540 x 540 / 1080 = 280 (0x118).
        StartCase {"TopBottom", 8, 700, 540, 1920, 1080, 1920, 540, 30, 10, hexBytes("1E 00 18 01")},
        StartCase {"NoOffset", 24, 960, 540, 1920, 1080, 960, 540, 30, 10, hexBytes("1E 00 0A 00")},
        // 100 + 1000 x 1280 / 1920 = 100 + 666.67: the quotient is truncated, 766 (0x2FE).
        StartCase {"QuotientTruncated", 40, 1000, 0, 1920, 1080, 1280, 1080, 100, 0, hexBytes("FE 02 00 00")},
        // 65000 + 4096 = 69096 kept to 16 bits: 3560 (0x0DE8).
        StartCase {"SumKeptTo16Bits", 40, 4096, 0, 1920, 1080, 1920, 1080, 65000, 0, hexBytes("E8 0D 00 00")},
        StartCase {"SourceWithoutWidth", 40, 960, 0, 0, 1080, 960, 540, 100, 20, hexBytes("64 00 14 00")},
        StartCase {"SourceWithoutHeight", 8, 0, 540, 1920, 0, 960, 540, 100, 20, hexBytes("64 00 14 00")}),
    [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

TEST_F(ThreeD, TheOffsetOfEachType)
{
    // Two different offsets show which one each type picks; an unknown type such as 0 gets 0, like
    // type 24.
    global()->_3DPara.StartPosRight[0] = 960;
    global()->_3DPara.StartPosRight[1] = 540;
    EXPECT_EQ(960, global()->Get3DStartPosRightByType(40));
    EXPECT_EQ(540, global()->Get3DStartPosRightByType(8));
    EXPECT_EQ(0, global()->Get3DStartPosRightByType(24));
    EXPECT_EQ(0, global()->Get3DStartPosRightByType(0));
}

} // namespace
