// Output timing: the FPGA timing record and the clock-chip request of one output, from the standard table, by CVT,
// padded for the programme output's lowest clock; and the handling of a changed output resolution.

#include "data_common.h"
#include "data_screen.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "registermap.h"
#include "temproot.h"
#include "zorv_devfile.h"
#include "zorv_fault.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;
using namespace zorv::reg;

namespace {

// Calls the output methods of the Data_Screen singleton and reads the effects back from the
// recorded FPGA writes, the clock log, the sent frames, the flash and the singleton's own fields.
// The first half gives OutputResSet a size and rate, or a bare clock, and compares the timing
// record and chip request. The second half fills the resolutions in memory with setResolutions,
// then runs OutputChangeHandler or SendSolutionPara. Those resolutions, flags and switches must be
// set before the call. Recorded writes and frames pile up until cleared, so a test that calls
// twice clears them in between.
constexpr uint32_t kTimingBlock0 = 0x30000;
constexpr uint32_t kTimingBlock1 = 0x31000;

// One parsed line of the clock log. In these tests outSelect 2 goes with the programme output and
// 1 with the preview output.
struct ClockRequest {
    unsigned long hz;
    int outSelect;
};

using Report = SentFrame;

// Keeps the order of sending and gives an empty vector when nothing matches, so callers assert the
// size before they index the result.
std::vector<Report> reportsAt(const std::vector<Report>& all, uint32_t reg)
{
    std::vector<Report> out;
    for (const Report& r : all)
        if (r.reg == reg)
            out.push_back(r);
    return out;
}

class OutputTiming : public GriddHarness {
protected:
    Data_Screen* screen() { return Data_Screen::getInstance(); }

    // The clock-chip requests the device file recorded, in order.
    std::vector<ClockRequest> clockRequests()
    {
        // Parses the log line by line and skips a line that lacks either key. The -1 preset
        // therefore never reaches a caller, and an empty log gives an empty vector.
        std::vector<ClockRequest> out;
        std::istringstream lines(readFile(m_root.at("/var/sim/clock.log")));
        std::string line;
        while (std::getline(lines, line)) {
            ClockRequest r {0, -1};
            const size_t hz = line.find("fre_hz=");
            const size_t sel = line.find("out_select=");
            if (hz == std::string::npos || sel == std::string::npos)
                continue;
            // The offsets 7 and 11 are the lengths of "fre_hz=" and "out_select=". The number
            // parsers stop at the first character that is not a digit, so text after the value
            // does no harm, but a key without a number makes them throw.
            r.hz = std::stoul(line.substr(hz + 7));
            r.outSelect = std::stoi(line.substr(sel + 11));
            out.push_back(r);
        }
        return out;
    }

    // Matches the start address of a write exactly and drops writes whose index is not 0. A block
    // written from another start address, such as the latch at block + 0x20, is not counted here.
    std::vector<FpgaWrite> videoWritesAt(uint32_t addr)
    {
        std::vector<FpgaWrite> out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 0 && w.addr == addr)
                out.push_back(w);
        return out;
    }

    // Fills the resolution fields directly, without flash or FPGA, so a test starts its call with
    // no writes of its own. OutputRes is the programme output and MvrRes the preview output. Rates
    // are in hundredths of a hertz.
    void setResolutions(uint16_t pgmW, uint16_t pgmH, uint16_t pgmF, uint16_t mvrW, uint16_t mvrH, uint16_t mvrF)
    {
        OutResPara_T& r = screen()->SolutionParaReg;
        r.OutputRes.OutResHor = pgmW;
        r.OutputRes.OutResVer = pgmH;
        r.OutputRes.OutResFrame = pgmF;
        r.MvrRes.OutResHor = mvrW;
        r.MvrRes.OutResVer = mvrH;
        r.MvrRes.OutResFrame = mvrF;
    }
};

struct TimingCase {
    const char* label;
    uint8_t output;
    // The rate is in hundredths of a hertz: 6000 is 60 Hz and 5994 is 59.94 Hz.
    uint16_t hor, ver, frame;
    uint8_t videoType3D; // 0: 3D off
    // One byte for sync polarity, then nine 16-bit values, low byte first: total, sync, DE start
    // and DE end, each horizontal then vertical, and last the frame period in microseconds. For
    // 1080p60, 4C 04 is 1100, half of 2200; DE ends at 96 + 960 = 1056 (20 04) and 41 + 1080 =
    // 1121 (61 04); 1A 41 is 16666.
    const char* record;  // the 19 bytes written to the output block
    // Follows from the record's totals with the halved width: 1100 x 1125 x 60 = 74250000.
    unsigned long clockHz;
};

// GoogleTest finds this overload by the argument's type and prints the label in a failure instead
// of the raw bytes of the struct.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.label; }

class OutputTimingRows : public OutputTiming, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(OutputTimingRows, WritesRecordLatchAndClock)
{
    const TimingCase& c = GetParam();
    // The 3D settings must be in place before OutputResSet, which takes no 3D argument.
    if (c.videoType3D != 0) {
        Data_Global::getInstance()->_3DPara.Enable = 0xA8;
        Data_Global::getInstance()->_3DPara.VideoType = c.videoType3D;
    }
    screen()->OutputResSet(c.output, c.hor, c.ver, c.frame);

    const uint32_t block = c.output == 0 ? kTimingBlock0 : kTimingBlock1;
    const std::vector<FpgaWrite> all = fpgaWrites();
    // Stops the test unless there are exactly two writes, since the lines below index both of
    // them.
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(0, all[0].index);
    EXPECT_EQ(block, all[0].addr);
    EXPECT_EQ(hexBytes(c.record), all[0].data);
    // The record has to come before the latch: the order of the two writes is part of what is
    // checked, not just their presence.
    EXPECT_EQ(block + 0x20, all[1].addr);
    EXPECT_EQ(Bytes {0x01}, all[1].data);

    const std::vector<ClockRequest> clocks = clockRequests();
    ASSERT_EQ(1u, clocks.size());
    EXPECT_EQ(c.clockHz, clocks[0].hz);
    EXPECT_EQ(c.output == 0 ? 2 : 1, clocks[0].outSelect);

    if (c.output == 0) {
        // Compares the kept record byte for byte with the one sent, which holds only while
        // _OutputResPara has no padding and the same 19-byte layout.
        Bytes kept(sizeof(_OutputResPara));
        std::memcpy(kept.data(), &screen()->OutputTiming, kept.size());
        EXPECT_EQ(hexBytes(c.record), kept);
        EXPECT_DOUBLE_EQ(static_cast<double>(c.clockHz), screen()->PgmOutputclock);
    } else {
        // A preview change must leave the programme clock alone; here it still has its starting
        // value of 0.
        EXPECT_EQ(0.0, screen()->PgmOutputclock);
    }
}

// The tests are named by index because labels contain spaces, which GoogleTest does not accept in
// test names. Adding a row in the middle renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputTimingRows,
    ::testing::Values(
        // Table row 23: totals 2200 x 1125, sync 44 / 5, DE start 192 / 41; horizontal values halved.
        TimingCase {"1080p60", 0, 1920, 1080, 6000, 0,
                    "00 4C 04 65 04 16 00 05 00 60 00 29 00 20 04 61 04 1A 41", 74250000},
        // Not in the table: CVT with reduced blanking, 2208 x 1186 in all.
        TimingCase {"2048x1152 by CVT", 0, 2048, 1152, 6000, 0,
                    "00 50 04 A2 04 10 00 05 00 38 00 0B 00 38 04 8B 04 1A 41", 78560640},
        // 528 x 628 x 60 is below 40 MHz: padded to 1069 clocks of 624 lines.
        TimingCase {"800x600 padded on the programme output", 0, 800, 600, 6000, 0,
                    "00 2D 04 70 02 0A 00 02 00 14 00 04 00 A4 01 5C 02 1A 41", 40023360},
        TimingCase {"800x600 from the table on the preview output", 1, 800, 600, 6000, 0,
                    "00 10 02 74 02 40 00 04 00 6C 00 1B 00 FC 01 73 02 1A 41", 19895040},
        // Row 3 carries both polarity bits.
        TimingCase {"1024x768 with inverted syncs", 1, 1024, 768, 6000, 0,
                    "03 A0 02 26 03 44 00 06 00 94 00 23 00 94 02 23 03 1A 41", 32497920},
        // 59.94 Hz: a period of 16683 us.
        TimingCase {"720p59.94", 1, 1280, 720, 5994, 0,
                    "00 39 03 EE 02 14 00 05 00 82 00 19 00 02 03 E9 02 2B 41", 37087875},
        // Frame-sequential 3D doubles the rate; 1080p120 is no row, so CVT at 120 Hz.
        TimingCase {"1080p60 in 3D one above the other", 0, 1920, 1080, 6000, 8,
                    "00 10 04 78 04 10 00 05 00 38 00 29 00 F8 03 61 04 8D 20", 142771200},
        TimingCase {"3D does not touch the preview output", 1, 1920, 1080, 6000, 8,
                    "00 4C 04 65 04 16 00 05 00 60 00 29 00 20 04 61 04 1A 41", 74250000}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return "case" + std::to_string(info.index); });

struct RefusedCase {
    uint16_t hor, ver, frame;
};

// Prints the case as, for example, 1920x1080@0, with the rate still in hundredths of a hertz.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.hor << "x" << c.ver << "@" << c.frame; }

class OutputTimingRefused : public OutputTiming, public ::testing::WithParamInterface<RefusedCase> {};

// A frame rate of 0 has no frame period and a picture below 16 pixels no sync: nothing is programmed.
TEST_P(OutputTimingRefused, ProgramsNothing)
{
    const RefusedCase& c = GetParam();
    screen()->OutputResSet(0, c.hor, c.ver, c.frame);
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(clockRequests().empty());
    // A refused request must also leave the stored clock untouched, not just skip the hardware.
    EXPECT_EQ(0.0, screen()->PgmOutputclock);
}

// The rows break one limit at a time: rate 0, width 15, height 15. The last breaks all three
// together.
INSTANTIATE_TEST_SUITE_P(Cases, OutputTimingRefused,
                         ::testing::Values(RefusedCase {1920, 1080, 0}, RefusedCase {15, 1080, 6000},
                                           RefusedCase {1920, 15, 6000}, RefusedCase {0, 0, 0}));

TEST_F(OutputTiming, SmallestSizeIsProgrammed)
{
    // The other side of the limit in the refused cases: 16 is accepted in both directions where 15
    // is not.
    screen()->OutputResSet(1, 16, 16, 6000);
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock1).size());
    EXPECT_EQ(1u, clockRequests().size());
}

TEST_F(OutputTiming, GenlockClockProgramsOnlyTheChip)
{
    // The overload with a single double takes a clock in hertz instead of a resolution. The chip
    // gets whole hertz with the fraction cut off, not rounded, so 74250123.9 is requested as
    // 74250123, while PgmOutputclock keeps the full value.
    screen()->OutputResSet(74250123.9);
    EXPECT_TRUE(fpgaWrites().empty());
    const std::vector<ClockRequest> clocks = clockRequests();
    ASSERT_EQ(1u, clocks.size());
    EXPECT_EQ(74250123ul, clocks[0].hz);
    EXPECT_EQ(2, clocks[0].outSelect);
    EXPECT_DOUBLE_EQ(74250123.9, screen()->PgmOutputclock);
}

TEST_F(OutputTiming, GenlockClockKeptWhenTheChipFails)
{
    // With the clock request made to fail, nothing reaches the log, yet PgmOutputclock takes the
    // new value. It therefore tells what was asked for, not what the chip runs at.
    zorv_fault_arm(ZORV_FAULT_CLOCK_IOCTL, 1);
    screen()->OutputResSet(74000000.0);
    EXPECT_TRUE(clockRequests().empty());
    EXPECT_DOUBLE_EQ(74000000.0, screen()->PgmOutputclock);
}

// ---------------------------------------------------------------------------------------------------------------
// Output and screen change handling

TEST_F(OutputTiming, ProgrammeChangeClearsThePreviewFlag)
{
    setResolutions(1920, 1080, 6000, 1280, 720, 6000);
    // The flag is set both in memory and in flash, so the checks below show that the handler
    // clears the two copies and reports the new value.
    screen()->pvw_output_change_flg = 1;
    writeFlash(zorv::kFlashPreviewOutputFlag, {0x01});

    screen()->OutputChangeHandler(0, 0);

    EXPECT_EQ(0, screen()->pvw_output_change_flg);
    EXPECT_EQ(Bytes {0x00}, flash(zorv::kFlashPreviewOutputFlag, 1));
    const std::vector<Report> all = decodeFrames(sent());
    const std::vector<Report> flag = reportsAt(all, zorv::reg::kPreviewOutputFlagReport);
    ASSERT_EQ(1u, flag.size());
    EXPECT_EQ(Bytes {0x00}, flag[0].data);
    EXPECT_EQ(kFpxTask, flag[0].uiid);
    // The programme resolution goes up as width, height and rate.
    const std::vector<Report> res = reportsAt(all, zorv::reg::kOutputResolutionReport);
    ASSERT_EQ(1u, res.size());
    // Low byte first: 0x0780 is 1920, 0x0438 is 1080 and 0x1770 is 6000.
    EXPECT_EQ(hexBytes("80 07 38 04 70 17"), res[0].data);
}

TEST_F(OutputTiming, FirstProgrammeChangeAlsoProgramsThePreview)
{
    setResolutions(1920, 1080, 6000, 1280, 720, 6000);
    screen()->OutputChangeHandler(0, 0);
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock0).size());
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock1).size());
    EXPECT_EQ(1u, reportsAt(decodeFrames(sent()), zorv::reg::kOutputResolutionReport).size());

    // Later changes leave the preview alone and report the resolutions instead.
    clearFpgaWrites();
    // Without both clears, the counts below would include the first call's writes and reports.
    clearSent();
    screen()->OutputChangeHandler(0, 0);
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock0).size());
    EXPECT_TRUE(videoWritesAt(kTimingBlock1).empty());
    EXPECT_EQ(2u, reportsAt(decodeFrames(sent()), zorv::reg::kOutputResolutionReport).size());
}

TEST_F(OutputTiming, PreviewLayoutRunsBothOutputsAtThePreviewResolution)
{
    setResolutions(1920, 1080, 6000, 1280, 720, 6000);
    // With the flag at 1 the preview resolution decides for both outputs, so the programme's 1920
    // x 1080 must not show up in any record below.
    screen()->pvw_output_change_flg = 1;
    screen()->OutputChangeHandler(1, 0);

    // 1280 x 720 at 60 Hz on both outputs: row 7 on the preview; 825 x 750 x 60 is below 40 MHz, so the
    // programme output runs it padded to 896 clocks of 744 lines.
    ASSERT_EQ(1u, videoWritesAt(kTimingBlock0).size());
    ASSERT_EQ(1u, videoWritesAt(kTimingBlock1).size());
    // 0x0380 is 896 and 0x02E8 is 744. The picture keeps its size: 20 + 640 = 660 (94 02) and 4 +
    // 720 = 724 (D4 02).
    EXPECT_EQ(hexBytes("00 80 03 E8 02 0A 00 02 00 14 00 04 00 94 02 D4 02 1A 41"),
              videoWritesAt(kTimingBlock0)[0].data);
    EXPECT_EQ(hexBytes("00 39 03 EE 02 14 00 05 00 82 00 19 00 02 03 E9 02 1A 41"),
              videoWritesAt(kTimingBlock1)[0].data);

    // Splicing off: the screen is the whole preview-sized output.
    const ScreenPos_T& scr = screen()->Screen2ParaReg.ScrNo[0];
    EXPECT_EQ(0, +scr.ScrStartX);
    EXPECT_EQ(0, +scr.ScrStartY);
    EXPECT_EQ(1280, +scr.ScrWidth);
    EXPECT_EQ(720, +scr.ScrHeight);
    const Bytes stored = flash(zorv::kFlashScreenRecord, zorv::kFlashScreenRecordLength);
    // The record ends with width and height, low byte first: 0x0500 is 1280 and 0x02D0 is 720.
    EXPECT_EQ(hexBytes("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                       "00 00 00 00 00 00 00 00 00 05 D0 02"),
              stored);
    EXPECT_EQ(Bytes {0x01}, flash(zorv::kFlashPreviewOutputFlag, 1));
    const std::vector<Report> scrReports = reportsAt(decodeFrames(sent()), zorv::reg::kScreenReport);
    ASSERT_EQ(1u, scrReports.size());
    // The report carries the same bytes as the flash record, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(stored, scrReports[0].data);
}

TEST_F(OutputTiming, PreviewChangeReprogramsTheProgrammeOnlyWhenTheFlagChanged)
{
    setResolutions(1920, 1080, 6000, 1280, 720, 6000);
    // The first argument names the changed output, 0 for programme and 1 for preview; the second
    // is the change mode.
    screen()->OutputChangeHandler(1, 1); // the first call finds the flag changed from "none"
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock0).size());
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock1).size());
    EXPECT_FALSE(videoWritesAt(0x20000).empty()) << "the layers are re-programmed";

    clearFpgaWrites();
    screen()->OutputChangeHandler(1, 1);
    EXPECT_TRUE(videoWritesAt(kTimingBlock0).empty());
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock1).size());
    EXPECT_TRUE(videoWritesAt(0x20000).empty()) << "same flag, change mode 1: the preview scaler only";
    EXPECT_FALSE(videoWritesAt(0x23000).empty());

    clearFpgaWrites();
    screen()->OutputChangeHandler(1, 0); // change mode 0 re-programs the layers in any case
    EXPECT_FALSE(videoWritesAt(0x20000).empty());
}

TEST_F(OutputTiming, ErasedPreviewFlagCountsAsOff)
{
    setResolutions(1920, 1080, 6000, 1280, 720, 6000);
    screen()->pvw_output_change_flg = 0xFF; // erased flash
    screen()->OutputChangeHandler(1, 1);
    EXPECT_EQ(0, screen()->pvw_output_change_flg);
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock0).size());
    EXPECT_EQ(1u, videoWritesAt(kTimingBlock1).size());
    // The width is the programme's 1920, not the preview's 1280, which shows that 0xFF did not
    // select the preview layout.
    EXPECT_EQ(1920, +screen()->Screen2ParaReg.ScrNo[0].ScrWidth);
}

TEST_F(OutputTiming, SplicingKeepsTheScreenPosition)
{
    setResolutions(1920, 1080, 6000, 1280, 720, 6000);
    Data_Global::getInstance()->VR_State.SplicSwitch = 1;
    // A reference to the live record, so the checks after the call read what the handler left
    // there. With splicing off, the handler would set the screen to the whole output.
    ScreenPos_T& scr = screen()->Screen2ParaReg.ScrNo[0];
    scr.ScrStartX = 100;
    scr.ScrStartY = 50;
    scr.ScrWidth = 640;
    scr.ScrHeight = 480;
    screen()->OutputChangeHandler(0, 0);
    EXPECT_EQ(100, +scr.ScrStartX);
    EXPECT_EQ(50, +scr.ScrStartY);
    EXPECT_EQ(640, +scr.ScrWidth);
    EXPECT_EQ(480, +scr.ScrHeight);
}

// ---------------------------------------------------------------------------------------------------------------
// Reports of the resolutions

struct SolutionCase {
    const char* label;
    uint8_t flag;
    uint8_t sendScreen;
    std::vector<uint32_t> regs; // reports in order
};

void PrintTo(const SolutionCase& c, std::ostream* os) { *os << c.label; }

// Covers the four combinations of preview flag and screen request.
class OutputSolutionReports : public OutputTiming, public ::testing::WithParamInterface<SolutionCase> {};

TEST_P(OutputSolutionReports, InOrder)
{
    const SolutionCase& c = GetParam();
    setResolutions(1920, 1080, 6000, 1280, 720, 5000);
    screen()->pvw_output_change_flg = c.flag;
    screen()->SendSolutionPara(c.sendScreen);
    std::vector<uint32_t> regs;
    for (const Report& r : decodeFrames(sent()))
        regs.push_back(r.reg);
    // Comparing whole vectors checks the order and the number of reports, so an extra report fails
    // too.
    EXPECT_EQ(c.regs, regs);
}

// The order depends on the flag: with it off the screen report comes before the resolution, with
// it on it comes after. The preview resolution is reported only when the flag and the screen
// request are both set.
INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputSolutionReports,
    ::testing::Values(SolutionCase {"programme", 0, 0, {kOutputResolutionReport}},
                      SolutionCase {"programme and screen", 0, 1, {kScreenReport, kOutputResolutionReport}},
                      SolutionCase {"preview layout", 1, 0, {kOutputResolutionReport}},
                      SolutionCase {"preview layout and screen", 1, 1,
                                    {kOutputResolutionReport, kScreenReport, kPreviewResolutionReport}}));

struct BypassCase {
    const char* label;
    // Each corner is x then y, two bytes each, low byte first: D0 07 B0 04 is 2000, 1200.
    Bytes endCorner;   // flash 0xA3B2EC
    Bytes startCorner; // flash 0xA3B128
    const char* reported;
};

void PrintTo(const BypassCase& c, std::ostream* os) { *os << c.label; }

class OutputBypassReport : public OutputTiming, public ::testing::WithParamInterface<BypassCase> {};

TEST_P(OutputBypassReport, SendsTheBypassArea)
{
    const BypassCase& c = GetParam();
    setResolutions(3840, 1080, 6000, 1280, 720, 6000);
    // The bypass report depends on this switch; with the switch left alone, the last test expects
    // none.
    Data_Global::getInstance()->VR_State.VideoBypass = 1;
    writeFlash(zorv::kFlashBypassCornerEnd, c.endCorner);
    writeFlash(zorv::kFlashBypassCornerStart, c.startCorner);
    screen()->SendSolutionPara(0);
    const std::vector<Report> all = decodeFrames(sent());
    // The bypass area must go out before the output resolution, and nothing else may be sent.
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(zorv::reg::kBypassResolutionReport, all[0].reg);
    EXPECT_EQ(hexBytes(c.reported), all[0].data);
    // The resolution report itself keeps the output's own size.
    EXPECT_EQ(zorv::reg::kOutputResolutionReport, all[1].reg);
    // 0x0F00 is 3840, the output's own width, even when the bypass area is 1920 wide.
    EXPECT_EQ(hexBytes("00 0F 38 04 70 17"), all[1].data);
}

// The reported area is end corner minus start corner, sent after three zero bytes and followed by
// the rate. If the corners give no usable area, the whole output size is sent instead. In the last
// row the width would be 1920, but 120 - 120 leaves no height, so both values fall back to 3840 x
// 1080.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputBypassReport,
    ::testing::Values(
        // 2000 - 80 = 1920 wide, 1200 - 120 = 1080 high.
        BypassCase {"corners", {0xD0, 0x07, 0xB0, 0x04}, {0x50, 0x00, 0x78, 0x00}, "00 00 00 80 07 38 04 70 17"},
        BypassCase {"erased corners", {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF},
                    "00 00 00 00 0F 38 04 70 17"},
        BypassCase {"no height", {0xD0, 0x07, 0x78, 0x00}, {0x50, 0x00, 0x78, 0x00}, "00 00 00 00 0F 38 04 70 17"}));

TEST_F(OutputTiming, NoBypassReportWithoutBypass)
{
    setResolutions(1920, 1080, 6000, 1280, 720, 6000);
    screen()->SendSolutionPara(0);
    EXPECT_TRUE(reportsAt(decodeFrames(sent()), zorv::reg::kBypassResolutionReport).empty());
}

} // namespace
