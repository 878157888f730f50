// The self-test report for fixed platform figures, compared whole: the FPGA's self-test block in the host FPGA
// file, the processor figures fixed in net.conf, the main board in boards.conf, the production-test count in the
// system-configuration store. Then the register accesses of the block and the FPGA temperature.

#include "addr_selfchecking.h"
#include "data_common.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "temproot.h"
#include "vntctrace.h"
#include "zorv_board.h"
#include "zorv_fault.h"
#include "zorv_fpga.h"
#include "zorv_sysconf.h"

#include <cmath>
#include <string>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kSelfTest = 0x13800000;

const char kBoardsWithSdi[] = "input 0x0000 HDMI14\ninput 0x0100 HDMI14\ninput 0x0200 DVI\ninput 0x0300 DVI\n"
                              "input 0x0002 SDI3G\noutput 0x0001\n";
const char kBoardsWithoutSdi[] = "input 0x0000 HDMI14\ninput 0x0100 HDMI14\ninput 0x0200 DVI\noutput 0x0001\n";

// An FPGA that answers, version 19 C 1F A; supplies 0.95 V, 1.80 V and 1.20 V (out of its band); 39.99 degrees;
// display clock 148.50 MHz locked, monitor clock lost; DDR calibrated; MMCM locked; GTX 0 locked at 125 MHz, GTX 1
// in state 2 without a clock; the SDI FPGAs at 108.84 degrees and not measured, their version 1 19 B 5 11.
const Bytes kBlock = hexBytes("A5 07 03 19 0C 1F 0A 00 00 00 00 00 00 00 00 00"
                              " 28 A0 11 51 9A 99 66 66 01 01 02 3A 00 00 00 01"
                              " 01 D4 30 02 00 00 00 00 00 00 00 00 50 C3 00 00"
                              " 01 19 0B 05 11");

struct ReportCase {
    const char* name;
    const char* boards;
    const char* mcu;        // the boards.conf line of the main board
    Bytes block;            // empty: the FPGA cannot be read
    uint8_t hwVersion;
    const char* testCount;  // the store's line, or nullptr
    bool storeFails;
    bool boardCallsFail;
    std::string expected;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

const std::string kFpgaItems = "F_VERSION:19 C 1F A:--:--:--:normal;"
                               "F_CONNECT:1:--:--:--:normal;"
                               "F_VCCINT:0.95(V):--:--:--:normal;"
                               "F_VCCAUX:1.80(V):--:--:--:normal;"
                               "F_VCCBRAM:1.20(V):--:--:--:error;"
                               "F_TEMP:39.99(C):--:--:--:normal;"
                               "F_D_CLK_ST:1:--:--:--:normal;"
                               "F_DISP_CLK:148.50(MHz):--:--:--:normal;"
                               "F_M_CLK_ST:0:--:--:--:error;"
                               "F_MONIT_CLK:0.00(MHz):--:--:--:error;"
                               "F_DDR:1:--:--:--:normal;"
                               "F_MMCM_LK:1:--:--:--:normal;"
                               "F_GTX_LK_ST0:1:--:--:--:normal;"
                               "F_GTX_LK_FRE0:125.00(MHz):--:--:--:normal;"
                               "F_GTX_LK_ST1:2:--:--:--:error;"
                               "F_GTX_LK_FRE1:0.00(MHz):--:--:--:error;";
const std::string kArmItems = "A_MEM_PER:--:30(%):--:--:normal;"
                              "A_CPU_PER:--:12(%):--:--:normal;"
                              "A_EMMC_PER:--:20(%):--:--:normal;";
const std::string kHeader = "Test Item:FPGA:ARM:MCU:HARDWARE:Test Result;";

const ReportCase kReports[] = {
    {"EverythingAnswers", kBoardsWithSdi, "mcu temp=653 vol=5120 version=V3.2.1", kBlock, 3,
     "FACTORY_TEST_COUNT=17", false, false,
     kHeader + kFpgaItems + kArmItems +
         "M_VERSION:--:--:V3.2.1:--:normal;"
         "S_VERSION:1 19 B 5 11:--:--:--:normal;"
         "H_VERSION:--:--:B2:--:normal;"
         "M_TEMP_BD:--:--:--:65.3(C):normal;"
         "M_VCC_BD:--:--:--:5.12(V):normal;"
         "H_TEST_COUNT:--:--:--:17:normal;"
         "S0_TEMP:108.84(C):--:--:--:warning;"
         "S1_TEMP:0.00(C):--:--:--:normal;"},
    {"NothingAnswers", kBoardsWithoutSdi, "mcu temp=653 vol=5120 version=V3.2.1", {}, 7, "FACTORY_TEST_COUNT=17",
     true, true,
     kHeader +
         "F_VERSION:0 0 0 0:--:--:--:normal;"
         "F_CONNECT:1:--:--:--:error;"
         "F_VCCINT:0.00(V):--:--:--:error;"
         "F_VCCAUX:0.00(V):--:--:--:error;"
         "F_VCCBRAM:0.00(V):--:--:--:error;"
         "F_TEMP:-273.68(C):--:--:--:normal;"
         "F_D_CLK_ST:0:--:--:--:error;"
         "F_DISP_CLK:0.00(MHz):--:--:--:error;"
         "F_M_CLK_ST:0:--:--:--:error;"
         "F_MONIT_CLK:0.00(MHz):--:--:--:error;"
         "F_DDR:0:--:--:--:error;"
         "F_MMCM_LK:0:--:--:--:error;"
         "F_GTX_LK_ST0:0:--:--:--:error;"
         "F_GTX_LK_FRE0:0.00(MHz):--:--:--:error;"
         "F_GTX_LK_ST1:0:--:--:--:error;"
         "F_GTX_LK_FRE1:0.00(MHz):--:--:--:error;" +
         kArmItems +
         "M_VERSION:--:--::--:error;"
         "S_VERSION:N/A:--:--:--:normal;"
         "H_VERSION:--:--:B0:--:normal;"
         "M_TEMP_BD:--:--:--:0.0(C):error;"
         "M_VCC_BD:--:--:--:0.00(V):error;"
         "H_TEST_COUNT:--:--:--:0:normal;"
         "S0_TEMP:0.00(C):--:--:--:normal;"
         "S1_TEMP:0.00(C):--:--:--:normal;"},
    // 80.1 degrees and 6.001 V are past the board's limits; the longest version text; a count text longer than
    // its item can hold is cut to 150 characters.
    {"BoardPastItsLimits", kBoardsWithoutSdi, "mcu temp=801 vol=6001 version=ABCDEFGHIJKLMNOPQRSTUVWX", kBlock, 0,
     nullptr, false, false,
     kHeader + kFpgaItems + kArmItems +
         "M_VERSION:--:--:ABCDEFGHIJKLMNOPQRSTUVWX:--:normal;"
         "S_VERSION:N/A:--:--:--:normal;"
         "H_VERSION:--:--:A2:--:normal;"
         "M_TEMP_BD:--:--:--:80.1(C):error;"
         "M_VCC_BD:--:--:--:6.00(V):error;"
         "H_TEST_COUNT:--:--:--:" + std::string(150, '7') + ":normal;"
         "S0_TEMP:108.84(C):--:--:--:warning;"
         "S1_TEMP:0.00(C):--:--:--:normal;"},
    {"StoreWithoutTheCount", kBoardsWithoutSdi, "mcu temp=0 vol=0 version=V1", kBlock, 4, "OTHER_KEY=1", false,
     false,
     kHeader + kFpgaItems + kArmItems +
         "M_VERSION:--:--:V1:--:normal;"
         "S_VERSION:N/A:--:--:--:normal;"
         "H_VERSION:--:--:B3:--:normal;"
         "M_TEMP_BD:--:--:--:0.0(C):normal;"
         "M_VCC_BD:--:--:--:0.00(V):normal;"
         "H_TEST_COUNT:--:--:--:0:normal;"
         "S0_TEMP:108.84(C):--:--:--:warning;"
         "S1_TEMP:0.00(C):--:--:--:normal;"},
};

class SelfTest : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
        ASSERT_TRUE(writeFile(m_root.at("/etc/sim/net.conf"),
                              "arm_teamp=45\narm_mem=30\narm_cpu=12\narm_emmc=20\narm_program=0\n"));
        ASSERT_TRUE(writeFile(m_root.at("/etc/sysconf.env"), "FACTORY_TEST_COUNT=17\n"));
        useBoards(kBoardsWithSdi, "mcu temp=653 vol=5120 version=V3.2.1");
        useBlock(kBlock);
        Data_Global::getInstance()->HwVersion[1] = 3;
    }

    void useBoards(const char* boards, const char* mcu)
    {
        ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), std::string(boards) + mcu + "\n"));
        InputSource::deleteInstance();
        InputSource::getInstance()->InputBoardInit();
    }
    void useBlock(const Bytes& block) { ASSERT_EQ(0, WriteFPGABlock(0, 0x1000, 53, block.data())); }

    // The text as a register read of the whole buffer answers it, up to its first zero; the rest must be zeros.
    std::string readReport()
    {
        const Answer a = request(readFrame(1, kSelfTest, 4096));
        EXPECT_EQ(0, a.ack);
        EXPECT_EQ(4096u, a.data.size());
        const std::string all(a.data.begin(), a.data.end());
        const size_t end = all.find('\0');
        const std::string text = all.substr(0, end);
        if (end != std::string::npos) {
            EXPECT_EQ(std::string(all.size() - end, '\0'), all.substr(end));
        }
        return text;
    }
};

class SelfTestReport : public SelfTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SelfTestReport, IsTheTextOfTheFiguresWhole)
{
    const ReportCase& c = GetParam();
    ASSERT_EQ(53u, kBlock.size());
    useBoards(c.boards, c.mcu);
    useBlock(c.block.empty() ? Bytes(53, 0x5A) : c.block);
    if (c.block.empty())
        zorv_fault_arm(ZORV_FAULT_FPGA_READ, -1);
    Data_Global::getInstance()->HwVersion[1] = c.hwVersion;
    const std::string count =
        c.testCount != nullptr ? std::string(c.testCount) : "FACTORY_TEST_COUNT=" + std::string(200, '7');
    ASSERT_TRUE(writeFile(m_root.at("/etc/sysconf.env"), count + "\n"));
    if (c.storeFails)
        zorv_fault_arm(ZORV_FAULT_SYSCONF_OPEN, -1);
    if (c.boardCallsFail) {
        zorv_fault_arm(ZORV_FAULT_BOARD_TEMP, -1);
        zorv_fault_arm(ZORV_FAULT_BOARD_VOL, -1);
        zorv_fault_arm(ZORV_FAULT_BOARD_VERSION, -1);
    }
    EXPECT_EQ(c.expected, readReport());
}

INSTANTIATE_TEST_SUITE_P(Figures, SelfTestReport, ::testing::ValuesIn(kReports),
                         [](const ::testing::TestParamInfo<ReportCase>& i) { return std::string(i.param.name); });

struct AccessCase {
    const char* name;
    uint32_t sender;
    uint8_t code;
    uint32_t reg;
    Bytes data;
    uint16_t readLength;
    uint8_t ack;
    size_t answerLength;
    bool pushed; // the report goes to the panel
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class SelfTestAccess : public SelfTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(SelfTestAccess, AnswersAndPushes)
{
    const AccessCase& c = GetParam();
    const Answer a = c.code == 0 ? request(readFrame(1, c.reg, c.readLength), c.sender)
                                 : request(requestFrame(1, c.code, c.reg, c.data), c.sender);
    EXPECT_EQ(c.ack, a.ack);
    EXPECT_EQ(c.answerLength, a.data.size());
    clearSent();
    runChanges();
    std::vector<SentFrame> pushes;
    for (const SentFrame& f : decodeFrames(sent()))
        if (f.reg == zorv::reg::kSelfTestReport && f.uiid == kFpxTask)
            pushes.push_back(f);
    if (!c.pushed) {
        EXPECT_TRUE(pushes.empty());
        return;
    }
    ASSERT_EQ(1u, pushes.size());
    EXPECT_EQ(readReport(), std::string(pushes[0].data.begin(), pushes[0].data.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Accesses, SelfTestAccess,
    ::testing::Values(AccessCase {"PanelAsksForThePush", kFpxTask, 1, kSelfTest, {1}, 0, 0, 0, true},
                      AccessCase {"PcSoftwareCannotAskForIt", kPcTask, 1, kSelfTest, {1}, 0, 0, 0, false},
                      AccessCase {"TwoBytesAskForNothing", kFpxTask, 1, kSelfTest, {1, 1}, 0, 0, 0, false},
                      AccessCase {"OffsetOneAsksForNothing", kFpxTask, 1, kSelfTest + 1, {1}, 0, 0, 0, false},
                      AccessCase {"ReadPastTheTextIsZeros", kPcTask, 0, kSelfTest + 4000, {}, 96, 0, 96, false},
                      AccessCase {"ReadToTheLastByte", kPcTask, 0, kSelfTest + 4095, {}, 1, 0, 1, false},
                      AccessCase {"ReadBeyondTheBufferRefused", kPcTask, 0, kSelfTest + 4000, {}, 97, 4, 0, false},
                      AccessCase {"ReadFarBeyondRefused", kPcTask, 0, kSelfTest + 0x8000, {}, 1, 4, 0, false},
                      AccessCase {"ReadOfNothing", kPcTask, 0, kSelfTest, {}, 0, 0, 0, false},
                      AccessCase {"Code2Refused", kFpxTask, 2, kSelfTest, {1}, 0, 4, 0, false}),
    [](const ::testing::TestParamInfo<AccessCase>& i) { return std::string(i.param.name); });

TEST_F(SelfTest, EachReadMeasuresAnew)
{
    const std::string first = readReport();
    const Answer piece = request(readFrame(1, kSelfTest + 44, 36));
    EXPECT_EQ("F_VERSION:19 C 1F A:--:--:--:normal;", std::string(piece.data.begin(), piece.data.end()));
    // The display clock lost: 148.50 becomes 0.00 and normal error, three characters fewer; every later byte moves.
    Bytes block = kBlock;
    block[26] = 0;
    block[27] = 0;
    useBlock(block);
    const std::string second = readReport();
    EXPECT_EQ(first.size() - 3, second.size());
    EXPECT_NE(std::string::npos, second.find("F_DISP_CLK:0.00(MHz):--:--:--:error;"));
}

// The block's own lines, as those who read the logs know them: a refusal names the whole register in hex and the
// result, a request served is a debug line that names no offset.
TEST_F(SelfTest, TheTraceLinesOfItsAccesses)
{
    // Every level written, as with "-debug", for this test only.
    struct DebugTrace {
        DebugTrace() { set(3); }
        ~DebugTrace() { set(4); }
        static void set(int level)
        {
            g_logLevel = level;
            CTrace::instance()->reset_for_test();
        }
    } debug;
    ASSERT_EQ(4, request(requestFrame(1, 2, kSelfTest + 0x10, {1})).ack);
    ASSERT_EQ(0, request(readFrame(1, kSelfTest, 4)).ack);
    const std::string trace = readFile(CTrace::instance()->current_file_name());
    // The line that holds `text`, from its level on.
    auto lineWith = [&](const std::string& text) {
        const size_t at = trace.find(text);
        if (at == std::string::npos)
            return std::string();
        const size_t level = trace.rfind("] ", at);
        return trace.substr(level + 2, at + text.size() - level - 2);
    };
    const std::string refused = lineWith(" ssh cmd check and excute failed, register = 0x13800010 result = 7\n");
    EXPECT_EQ(0u, refused.find("Error:")) << refused;
    const std::string served = lineWith(" valid register access\n");
    EXPECT_EQ(0u, served.find("Debug:")) << served;
}

TEST_F(SelfTest, TheFpgaTemperatureFollowsItsSensor)
{
    // 41000 x 501.3743 / 65536 - 273.6777
    EXPECT_NEAR(39.98725, addr_selfchecking::getInstance()->GetFpgaTemp(), 1e-5);
    zorv_fault_arm(ZORV_FAULT_FPGA_READ, -1);
    EXPECT_DOUBLE_EQ(-273.6777, addr_selfchecking::getInstance()->GetFpgaTemp());
}

} // namespace
