// What the daemon asks of the input boards beyond detection: the colour space an input reports, HDCP, the fan
// level, the hardware version from the main board's voltage, and the output reset; with the board library's host
// form playing the boards of etc/sim/boards.conf and logging every set call.

#include "changekeys.h"
#include "data_common.h"
#include "griddharness.h"
#include "imagequality.h"
#include "inputSource.h"
#include "mcuprocessthread.h"
#include "zorv_board.h"
#include "zorv_fault.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// --- the colour-space rule ---------------------------------------------------------------------------------------

struct CscCase {
    uint8_t cs;    // 1 YCbCr 4:4:4, 2 YCbCr 4:2:2, else RGB
    uint8_t dr;    // 0 full, 1 limited
    uint8_t gamut; // 1 BT.601, 2 BT.709
    uint8_t csc;
};

// GoogleTest picks this up by argument-dependent lookup to show the parameter in failure messages.
// The unary plus promotes each uint8_t to int, which would otherwise print as a character.
void PrintTo(const CscCase& c, std::ostream* os)
{
    *os << "cs " << +c.cs << " dr " << +c.dr << " gamut " << +c.gamut;
}

// The rule takes all it needs from its three arguments, so this fixture has no harness, board or
// source table.
class ColourSpaceRule : public ::testing::TestWithParam<CscCase> {};

TEST_P(ColourSpaceRule, GivesTheInputColourSpace)
{
    const CscCase& c = GetParam();
    EXPECT_EQ(c.csc, InputColourSpace(c.cs, c.dr, c.gamut));
}

// For both YCbCr formats a dr and gamut pair outside the four known ones gives limited BT.709, as
// {1, 2, 1} shows. For RGB the gamut has no effect and dr 1 alone gives limited, so {0, 2, 2} is
// full. A cs of 3 counts as RGB.
INSTANTIATE_TEST_SUITE_P(
    Signals, ColourSpaceRule,
    ::testing::Values(CscCase {2, 0, 1, EN_CSC_YUV422_BT601_FULL}, CscCase {2, 0, 2, EN_CSC_YUV422_BT709_FULL},
                      CscCase {2, 1, 1, EN_CSC_YUV422_BT601_LIMIT}, CscCase {2, 1, 2, EN_CSC_YUV422_BT709_LIMIT},
                      CscCase {2, 0, 0, EN_CSC_YUV422_BT709_LIMIT}, // another pair: limited BT.709
                      CscCase {1, 0, 1, EN_CSC_YUV444_BT601_FULL}, CscCase {1, 0, 2, EN_CSC_YUV444_BT709_FULL},
                      CscCase {1, 1, 1, EN_CSC_YUV444_BT601_LIMIT}, CscCase {1, 1, 2, EN_CSC_YUV444_BT709_LIMIT},
                      CscCase {1, 2, 1, EN_CSC_YUV444_BT709_LIMIT}, CscCase {0, 0, 1, EN_CSC_RGB_FULL},
                      CscCase {0, 1, 2, EN_CSC_RGB_LIMIT}, CscCase {0, 2, 2, EN_CSC_RGB_FULL},
                      CscCase {3, 1, 0, EN_CSC_RGB_LIMIT}, CscCase {0, 0, 0, EN_CSC_RGB_FULL}));

// --- the boards ------------------------------------------------------------------------------------------------------

class BoardServices : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        // Queued changes end in this recorder instead of the daemon's own handler. The payload
        // bytes are copied, so the checks do not depend on the block living on after the call.
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            m_keys.push_back(b->m_key);
            m_payloads.emplace_back(reinterpret_cast<const uint8_t*>(b->getData()),
                                    reinterpret_cast<const uint8_t*>(b->getData()) + b->m_dataLen);
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, while the thread object is a singleton that outlives
        // it. Without the reset, a later dispatch would call into a destroyed fixture.
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    // The boards of `conf` as the source table's.
    void fit(const std::string& conf)
    {
        // The configuration must be written before InputBoardInit runs. A failed ASSERT here
        // leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), conf));
        in()->InputBoardInit();
    }

    static InputSource* in() { return InputSource::getInstance(); }
    // Returns a reference to the daemon's live entry, so a test can assign the colour space the
    // daemon believes in.
    static ISfromFPGA_T& stored(int g) { return Data_Layer::getInstance()->InputSolutionSaveAllTimes[g]; }

    // Gives the matching log lines in the order they were written. The space added after the name
    // keeps out calls whose longer name starts the same way.
    std::vector<std::string> boardLog(const std::string& call)
    {
        std::vector<std::string> out;
        std::istringstream lines(readFile(m_root.at("/var/sim/boards.log")));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(call + " ", 0) == 0)
                out.push_back(line);
        return out;
    }

    // A 16-byte report of board input `id` with its colour fields.
    static Bytes report(uint16_t id, uint8_t cs, uint8_t dr, uint8_t gamut)
    {
        Bytes r(16, 0);
        // The id is stored low byte first: 0x0100 becomes 00 01.
        r[0] = static_cast<uint8_t>(id);
        r[1] = static_cast<uint8_t>(id >> 8);
        r[2] = 0x80;
        r[3] = 0x07;
        r[12] = dr;
        r[13] = cs;
        r[15] = gamut;
        return r;
    }

    // Queued changes reach the recorder when this runs, so call it before looking at m_keys or
    // m_payloads.
    int runAll() { return McuIProcessThread::instance()->ProcessPending(); }

    // Filled in step with m_payloads: entry i of both belongs to the same dispatched block.
    std::vector<int32_t> m_keys;
    std::vector<Bytes> m_payloads;
};

// No input has id 0x0300, which the UnknownInput row relies on. Group 0 reads as colour space 4
// and group 1 as 0, the values the report rows compare with.
const char kFit[] = "input 0x0000 HDMI14 cs=1 dr=0 gamut=2\n"  // group 0: YCbCr 4:4:4 BT.709 full
                    "input 0x0100 HDMI14\n"                    // group 1: RGB full
                    "input 0x0200 DVI\n"
                    "output 0x0001\n";

struct ReportCase {
    const char* name;
    int length;
    uint16_t id;
    uint8_t cs, dr, gamut;
    uint8_t storedCsc; // of the group the id belongs to
    int group;         // the group of the queued change; -1 none
    // The queued value is the one the report works out to, not the board's: in TheBoardDiffers the
    // board says RGB full (0), yet 4 is queued.
    uint8_t csc;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class BoardReports : public BoardServices, public ::testing::WithParamInterface<ReportCase> {};

// A colour-space change is queued unless the report, the board and the daemon agree.
TEST_P(BoardReports, QueueAColourSpaceChangeWhenTheyDisagree)
{
    const ReportCase& c = GetParam();
    fit(kFit);
    // Both groups get the stored value, so a report wrongly matched to either one in the
    // UnknownInput row would show up as a queued change: 9 reported against 0 stored.
    stored(0).ColorSpace = c.storedCsc;
    stored(1).ColorSpace = c.storedCsc;
    const Bytes r = report(c.id, c.cs, c.dr, c.gamut);
    // The length travels apart from the bytes. The ShortReport row still hands over a full 16-byte
    // buffer, and the stated 15 alone makes the report be ignored.
    in()->InputMcuPackDeal(c.length, r.data());
    runAll();
    if (c.group < 0) {
        EXPECT_TRUE(m_keys.empty());
        return;
    }
    // ASSERT rather than EXPECT, because the next checks index the first element.
    ASSERT_EQ(1u, m_keys.size());
    EXPECT_EQ(InputColorSpaceKey, m_keys[0]);
    // The payload is five bytes: group, colour space and three zeros. TheReportDiffers turns (2,
    // 1, 2) into 9 for group 0, giving 00 09 00 00 00.
    EXPECT_EQ((Bytes {static_cast<uint8_t>(c.group), c.csc, 0, 0, 0}), m_payloads[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, BoardReports,
    ::testing::Values(ReportCase {"AllAgree", 16, 0x0000, 1, 0, 2, 4, -1, 0},
                      ReportCase {"OnlyTheDaemonDiffers", 16, 0x0000, 1, 0, 2, 0, 0, 4},
                      ReportCase {"TheReportDiffers", 16, 0x0000, 2, 1, 2, 4, 0, 9},
                      ReportCase {"TheBoardDiffers", 16, 0x0100, 1, 0, 2, 4, 1, 4},
                      ReportCase {"AllRgbFull", 16, 0x0100, 0, 0, 2, 0, -1, 0},
                      ReportCase {"UnknownInput", 16, 0x0300, 2, 1, 2, 0, -1, 0},
                      ReportCase {"ShortReport", 15, 0x0000, 2, 1, 2, 4, -1, 0},
                      ReportCase {"LongerPayload", 40, 0x0000, 2, 1, 2, 4, 0, 9}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// The optical and mosaic sources carry object id 0 without having a board: a report of id 0 reaches no source
// when no board has that id.
TEST_F(BoardServices, AReportOfIdZeroIsNoFixedSources)
{
    fit("input 0x0100 HDMI14\noutput 0x0001\n");
    ASSERT_EQ(0xE9, +in()->gsource[1].src_code);
    ASSERT_EQ(0, +in()->gsource[1].id);
    // Stored 3 differs from the 9 this report works out to, so matching id 0 to the fixed source
    // would queue a change and fail the test.
    stored(1).ColorSpace = 3;
    in()->InputMcuPackDeal(16, report(0x0000, 2, 1, 2).data());
    runAll();
    EXPECT_TRUE(m_keys.empty());
    EXPECT_EQ(0, in()->ReadCscFromMcu(1)) << "nothing asked of a board for a fixed source";
}

TEST_F(BoardServices, ReadingTheColourSpaceOfABoard)
{
    fit(kFit);
    EXPECT_EQ(EN_CSC_YUV444_BT709_FULL, in()->ReadCscFromMcu(0));
    EXPECT_EQ(EN_CSC_RGB_FULL, in()->ReadCscFromMcu(1));
    EXPECT_EQ(EN_CSC_RGB_FULL, in()->ReadCscFromMcu(6)) << "past the table";
    EXPECT_EQ(EN_CSC_RGB_FULL, in()->ReadCscFromMcu(200));
    // The armed count of 1 fails a single status read. Group 0 is used because its real value is
    // not RGB full, which makes the fallback visible; the read after it succeeds again.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_BOARD_STATUS, 1));
    EXPECT_EQ(EN_CSC_RGB_FULL, in()->ReadCscFromMcu(0)) << "a board that cannot be read";
    EXPECT_EQ(EN_CSC_YUV444_BT709_FULL, in()->ReadCscFromMcu(0));
}

struct HdcpCase {
    const char* name;
    uint8_t group;
    // The sense is inverted on the way to the board: 1 here must be logged as data=00, and 0 as
    // data=01.
    uint8_t hdcpOff;
    const char* line; // the board call, or "" for none
};

void PrintTo(const HdcpCase& c, std::ostream* os) { *os << c.name; }

class HdcpSwitch : public BoardServices, public ::testing::WithParamInterface<HdcpCase> {};

// The board's switch is "HDCP on": an input switched off gets 0.
TEST_P(HdcpSwitch, ReachesOnlyDviAndHdmiBoards)
{
    const HdcpCase& c = GetParam();
    // Uses the harness's default table, in which groups 0 and 1 are HDMI, 3 is DVI, 4 SDI, 5
    // optical and 7 the mosaic, with no source at 8.
    buildSourceTable();
    in()->InputHdcpSet(c.group, c.hdcpOff);
    const std::vector<std::string> calls = boardLog("ll_input_set_hdcp_switch");
    if (std::string(c.line).empty()) {
        EXPECT_TRUE(calls.empty());
    } else {
        // Exactly one call is expected, so a repeated write to the board fails as well.
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.line, calls[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HdcpSwitch,
    ::testing::Values(HdcpCase {"Hdmi14Off", 0, 1, "ll_input_set_hdcp_switch id=0x0000 len=1 result=0 data=00"},
                      HdcpCase {"Hdmi14On", 1, 0, "ll_input_set_hdcp_switch id=0x0100 len=1 result=0 data=01"},
                      HdcpCase {"DviOff", 3, 1, "ll_input_set_hdcp_switch id=0x0300 len=1 result=0 data=00"},
                      HdcpCase {"Sdi", 4, 1, ""}, HdcpCase {"Optical", 5, 1, ""}, HdcpCase {"Mosaic", 7, 0, ""},
                      HdcpCase {"NoSource", 8, 1, ""}),
    [](const ::testing::TestParamInfo<HdcpCase>& info) { return info.param.name; });

TEST_F(BoardServices, FanLevelAndOutputReset)
{
    buildSourceTable();
    EXPECT_EQ(0, in()->SetMcuFunSpeed(0, 60));
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_BOARD_FAN, 1));
    // A board error of -3 comes back to the caller as plain 1. The refused call is still logged,
    // and its single line shows that it is not retried. The level is logged in hex: 60 is 3c and
    // 100 is 64.
    EXPECT_EQ(1, in()->SetMcuFunSpeed(0, 100));
    EXPECT_EQ((std::vector<std::string> {"ll_input_set_fun_level id=0x0000 len=1 result=0 data=3c",
                                         "ll_input_set_fun_level id=0x0000 len=1 result=-3 data=64"}),
              boardLog("ll_input_set_fun_level"));

    in()->OutputRest();
    EXPECT_EQ((std::vector<std::string> {"ll_output_set_reset id=0x0001 len=1 result=0 data=01"}),
              boardLog("ll_output_set_reset"));
}

struct HwCase {
    const char* name;
    int reading; // the main board's hardware reading; -1 the reading fails
    // Kept apart from the stored name because the name does not determine it: BX goes with version
    // 1 at 3600 but with version 0 outside every row.
    uint8_t version;
    const char* stored;
};

void PrintTo(const HwCase& c, std::ostream* os) { *os << c.name; }

class HardwareVersion : public BoardServices, public ::testing::WithParamInterface<HwCase> {};

// The first row whose range holds the reading names the version; the name is stored through the system
// configuration tool.
TEST_P(HardwareVersion, ComesFromTheBoardVoltage)
{
    const HwCase& c = GetParam();
    std::string conf = "input 0x0000 HDMI14\noutput 0x0001\n";
    // A negative reading adds no mcu line and arms a one-time slot fault instead, so the version
    // must come from the failure path.
    if (c.reading >= 0)
        conf += "mcu hw_adc=" + std::to_string(c.reading) + "\n";
    else
        ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_BOARD_SLOT, 1));
    fit(conf);
    EXPECT_EQ(c.version, in()->GetHwVersion());
    // The whole command log is compared, so the store must be the only command run and must run
    // once.
    EXPECT_EQ(std::string("sysconfig set HW_Version ") + c.stored + "\n",
              readFile(m_root.at("/var/sim/commands.log")));
}

// 1805 lies on a bound two rows share, and the earlier row, A2, wins. A failed reading yields A2
// with version 0, the same as a real A2 board, whereas a reading outside every row is stored as
// BX.
INSTANTIATE_TEST_SUITE_P(
    Readings, HardwareVersion,
    ::testing::Values(HwCase {"LowestA2", 1241, 0, "A2"}, HwCase {"SharedBoundIsA2", 1805, 0, "A2"},
                      HwCase {"A3", 2000, 1, "A3"}, HwCase {"B0", 2600, 2, "B0"}, HwCase {"B2", 3000, 3, "B2"},
                      HwCase {"B3", 3300, 4, "B3"}, HwCase {"BxIsVersion1", 3600, 1, "BX"},
                      HwCase {"AboveEveryRow", 4096, 0, "BX"}, HwCase {"BelowEveryRow", 100, 0, "BX"},
                      HwCase {"UnreadableIsA2", -1, 0, "A2"}),
    [](const ::testing::TestParamInfo<HwCase>& info) { return info.param.name; });

} // namespace
