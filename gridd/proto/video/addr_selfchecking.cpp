/*
 * Builds a text report on the health of the FPGA, processor, board and SDI parts, and serves it as
 * readable bytes. Dev_Selfchecking has GetDevData compose the whole report for each accepted read
 * and cuts out the requested range; a one-byte write from the panel queues a push instead.
 * GetDevData takes one snapshot of the FPGA block and passes it with a Report through the add
 * functions, whose call order is the order of the text. GetFpgaTemp reads the block separately,
 * independent of any report.
 */
#include "addr_selfchecking.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "driverutil.h"
#include "inputSource.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"
#include "zorv_board.h"
#include "zorv_netinfo.h"
#include "zorv_sysconf.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kSelfTestBase = 0x13800000;

// The block's lines name the whole register, in hex; a request served is a debug line.
constexpr LeafLines kSelfTestLines = [] {
    LeafLines l;
    l.refused = "ssh cmd check and excute failed";
    l.addrName = "register";
    l.addrInHex = true;
    l.accepted = "valid register access\n";
    l.acceptedNamesAddr = false;
    l.acceptedLevel = kTraceDebug;
    return l;
}();

#pragma pack(push, 1)
// The self-test block of the video FPGA.
struct _self_test_fpga_para_t {
    uint8_t fixed_value; // 0xA5 while the FPGA answers
    uint8_t fpga_version;
    uint8_t hardware_version;
    uint8_t version_year;
    uint8_t version_moth;
    uint8_t version_date;
    uint8_t version_hour;
    uint8_t reserve[9];
    uint16_t measured_temp;    // raw sensor reading, see kelvin()
    uint16_t measured_vccint;  // raw supply readings: 65536 is 3 V
    uint16_t measured_vccaux;
    uint16_t measured_vccbram;
    uint8_t mmcm_lock;
    uint8_t disp_clk_status;
    uint16_t disp_clk;         // hundredths of a MHz
    uint8_t monit_clk_status;
    uint16_t monit_clk;
    uint8_t ddr_calib_success;
    uint8_t gtx_lock_status0;
    uint16_t gtx_lock_fre0;
    uint8_t gtx_lock_status1;
    uint16_t gtx_lock_fre1;
    uint8_t reserve1[6];
    uint16_t sdi0_fpga_temp;   // raw sensor readings of the SDI FPGAs
    uint16_t sdi1_fpga_temp;
    uint8_t SDI_Version_Hw;
    uint8_t SDI_Version_Year;
    uint8_t SDI_Version_Month;
    uint8_t SDI_Version_Date;
    uint8_t SDI_Version_hour;
};
#pragma pack(pop)
static_assert(zorv::isFlashRecord<_self_test_fpga_para_t>, "the block moves as bytes");
static_assert(sizeof(_self_test_fpga_para_t) == 53, "self-test block size");
static_assert(offsetof(_self_test_fpga_para_t, measured_temp) == 16, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, mmcm_lock) == 24, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, disp_clk) == 26, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, monit_clk) == 29, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, ddr_calib_success) == 31, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, gtx_lock_fre0) == 33, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, gtx_lock_fre1) == 36, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, sdi0_fpga_temp) == 44, "self-test block layout");
static_assert(offsetof(_self_test_fpga_para_t, SDI_Version_Hw) == 48, "self-test block layout");

constexpr uint32_t kFpgaSelfTestBlock = 0x1000;
constexpr uint8_t kFpgaAnswers = 0xA5;
constexpr double kOverheated = 95.0;      // degrees Celsius, FPGA and SDI FPGAs
constexpr double kBoardOverheated = 80.0; // degrees Celsius
constexpr double kBoardOvervoltage = 6.0; // volts
// Keeps the low 14 bits of a two-byte board reading and drops the upper two.
constexpr unsigned kBoardReadingMask = 0x3FFF;
// Longer items are cut at 199 characters, which would lose the result word and the semicolon at
// the end.
constexpr size_t kItemSize = 200;
constexpr size_t kMcuVersionSize = 25; // 24 characters and the zero
// Keeps the production-test count's item within its buffer, with its result.
constexpr int kMaxTestCountText = 150;

_self_test_fpga_para_t readFpgaBlock()
{
    uint8_t bytes[sizeof(_self_test_fpga_para_t)] = {};
    // A failed read leaves zeros, which the report shows as errors.
    DriverUtil::getInstance()->FPGA_ReadBlock(kFpgaVideo, kFpgaSelfTestBlock, sizeof bytes, bytes);
    // Copying into the structure, instead of casting the byte buffer, avoids aliasing and
    // alignment trouble.
    _self_test_fpga_para_t block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// Linear conversion of the raw reading: 40000 gives 306.01 - 273.68, about 32.34 degrees, and 0
// gives -273.6777. The floating-point factor comes first, so the product cannot overflow an
// integer.
double celsius(uint16_t raw) { return raw * 501.3743 / 65536 - 273.6777; }
// For example, 39322 gives about 1.80 V and 20753 about 0.95 V.
double volts(uint16_t raw) { return raw / 65536.0 * 3.0; }
// Both limits belong to the range: a nominal 1.8 with tolerance 0.05 accepts about 1.75 to 1.85.
bool near(double value, double nominal, double tolerance)
{
    const double d = value - nominal;
    return d >= -tolerance && d <= tolerance;
}

const char* hardwareVersionName(uint8_t code)
{
    static const char* const kNames[] = {"A2", "A3", "B0", "B2", "B3"};
    // Codes 0 to 4 select a name, so 3 gives "B2". A higher code falls back to "B0", the same text
    // as code 2.
    return code < sizeof kNames / sizeof kNames[0] ? kNames[code] : "B0";
}

bool sdiInUse()
{
    InputSource* inputs = InputSource::getInstance();
    for (int i = 0; i < inputs->RealSourceNum; ++i) {
        // The lower four bits of src_code are shifted out before the comparison, so sources that
        // differ only there count as the same type. Groups without a source are skipped, and the
        // first match ends the search.
        const source_t* s = inputs->GetSourceByGroup(static_cast<en_input_group_t>(i));
        if (s != nullptr && (static_cast<uint32_t>(s->src_code) >> 4) == EN_SRC_TYPE_SDI3G)
            return true;
    }
    return false;
}

// The report, one item after the other, each formatted in its own buffer and traced.
class Report {
public:
    // The attribute lets the compiler check arguments against the format; the format is parameter
    // 2 because the object itself counts as the first. The item is also traced on its own, so the
    // trace has one line for each item.
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char item[kItemSize] = {};
        va_list args;
        va_start(args, format);
        std::vsnprintf(item, sizeof item, format, args);
        va_end(args);
        m_text += item;
        VNTC_LOG(kTraceInfo, item);
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

void addFpgaItems(Report& r, const _self_test_fpga_para_t& b)
{
    // The version bytes are printed in hex: a byte of 0x19 appears as 19, not 25.
    r.add("F_VERSION:%X %X %X %X:--:--:--:normal;", b.version_year, b.version_moth, b.version_date, b.version_hour);
    if (b.fixed_value == kFpgaAnswers)
        r.add("F_CONNECT:1:--:--:--:normal;");
    else
        r.add("F_CONNECT:1:--:--:--:error;");

    const double vccint = volts(b.measured_vccint);
    const double vccaux = volts(b.measured_vccaux);
    const double vccbram = volts(b.measured_vccbram);
    // Here and below, the measured value is printed in both cases and only the result word
    // changes. A supply that reads 0 V is outside its range and becomes an error.
    if (near(vccint, 0.95, 0.1))
        r.add("F_VCCINT:%0.2f(V):--:--:--:normal;", vccint);
    else
        r.add("F_VCCINT:%0.2f(V):--:--:--:error;", vccint);
    if (near(vccaux, 1.8, 0.05))
        r.add("F_VCCAUX:%0.2f(V):--:--:--:normal;", vccaux);
    else
        r.add("F_VCCAUX:%0.2f(V):--:--:--:error;", vccaux);
    if (near(vccbram, 0.95, 0.1))
        r.add("F_VCCBRAM:%0.2f(V):--:--:--:normal;", vccbram);
    else
        r.add("F_VCCBRAM:%0.2f(V):--:--:--:error;", vccbram);

    const double temp = celsius(b.measured_temp);
    // Strictly greater, so exactly 95 degrees is still normal. This item is marked as a warning,
    // unlike the failed supplies and clocks, which are errors.
    if (temp > kOverheated)
        r.add("F_TEMP:%0.2f(C):--:--:--:warning;", temp);
    else
        r.add("F_TEMP:%0.2f(C):--:--:--:normal;", temp);

    // Status bytes must be exactly 1; another nonzero value is an error too.
    if (b.disp_clk_status == 1)
        r.add("F_D_CLK_ST:%d:--:--:--:normal;", b.disp_clk_status);
    else
        r.add("F_D_CLK_ST:%d:--:--:--:error;", b.disp_clk_status);
    // A frequency is checked for being present, not against a nominal value: 14850 prints as
    // 148.50 MHz and is normal, as is any other nonzero reading.
    if (b.disp_clk != 0)
        r.add("F_DISP_CLK:%0.2f(MHz):--:--:--:normal;", b.disp_clk / 100.0);
    else
        r.add("F_DISP_CLK:%0.2f(MHz):--:--:--:error;", b.disp_clk / 100.0);
    if (b.monit_clk_status == 1)
        r.add("F_M_CLK_ST:%d:--:--:--:normal;", b.monit_clk_status);
    else
        r.add("F_M_CLK_ST:%d:--:--:--:error;", b.monit_clk_status);
    if (b.monit_clk != 0)
        r.add("F_MONIT_CLK:%0.2f(MHz):--:--:--:normal;", b.monit_clk / 100.0);
    else
        r.add("F_MONIT_CLK:%0.2f(MHz):--:--:--:error;", b.monit_clk / 100.0);
    if (b.ddr_calib_success == 1)
        r.add("F_DDR:%d:--:--:--:normal;", b.ddr_calib_success);
    else
        r.add("F_DDR:%d:--:--:--:error;", b.ddr_calib_success);
    if (b.mmcm_lock == 1)
        r.add("F_MMCM_LK:%d:--:--:--:normal;", b.mmcm_lock);
    else
        r.add("F_MMCM_LK:%d:--:--:--:error;", b.mmcm_lock);
    if (b.gtx_lock_status0 == 1)
        r.add("F_GTX_LK_ST0:%d:--:--:--:normal;", b.gtx_lock_status0);
    else
        r.add("F_GTX_LK_ST0:%d:--:--:--:error;", b.gtx_lock_status0);
    if (b.gtx_lock_fre0 != 0)
        r.add("F_GTX_LK_FRE0:%0.2f(MHz):--:--:--:normal;", b.gtx_lock_fre0 / 100.0);
    else
        r.add("F_GTX_LK_FRE0:%0.2f(MHz):--:--:--:error;", b.gtx_lock_fre0 / 100.0);
    if (b.gtx_lock_status1 == 1)
        r.add("F_GTX_LK_ST1:%d:--:--:--:normal;", b.gtx_lock_status1);
    else
        r.add("F_GTX_LK_ST1:%d:--:--:--:error;", b.gtx_lock_status1);
    if (b.gtx_lock_fre1 != 0)
        r.add("F_GTX_LK_FRE1:%0.2f(MHz):--:--:--:normal;", b.gtx_lock_fre1 / 100.0);
    else
        r.add("F_GTX_LK_FRE1:%0.2f(MHz):--:--:--:error;", b.gtx_lock_fre1 / 100.0);
}

void addProcessorItems(Report& r)
{
    arm_info_t info;
    // Cleared so that fields the call does not fill are reported as 0.
    std::memset(&info, 0, sizeof info);
    st_get_arm_info(&info);
    // The three load figures have no limits and carry the word normal at any value; the doubled
    // percent sign prints one.
    r.add("A_MEM_PER:--:%d(%%):--:--:normal;", info.mem);
    r.add("A_CPU_PER:--:%d(%%):--:--:normal;", info.cpu);
    r.add("A_EMMC_PER:--:%d(%%):--:--:normal;", info.emmc);
}

void addBoardItems(Report& r, const _self_test_fpga_para_t& b, bool sdi)
{
    char version[kMcuVersionSize] = {};
    const int versionResult = ll_get_mcu_version(version, static_cast<int>(sizeof version));
    // Ends the text even if the call used all 25 bytes, so that printing it stays within the
    // buffer.
    version[sizeof version - 1] = '\0';
    if (versionResult == 0)
        r.add("M_VERSION:--:--:%s:--:normal;", version);
    else
        r.add("M_VERSION:--:--:%s:--:error;", version);

    // The SDI version bytes come from the FPGA block and are shown only when an SDI source is
    // configured; otherwise the item stays in the report with N/A.
    if (sdi)
        r.add("S_VERSION:%X %X %X %X %X:--:--:--:normal;", b.SDI_Version_Hw, b.SDI_Version_Year,
              b.SDI_Version_Month, b.SDI_Version_Date, b.SDI_Version_hour);
    else
        r.add("S_VERSION:%s:--:--:--:normal;", "N/A");

    r.add("H_VERSION:--:--:%s:--:normal;", hardwareVersionName(Data_Global::getInstance()->HwVersion[1]));

    unsigned char temp[3] = {};
    const int tempResult = ll_get_temp(temp, static_cast<int>(sizeof temp));
    // Byte 1 is the low half and byte 2 the high half, in tenths of a degree: 0xF4 and 0x01 make
    // 0x1F4 = 500, thus 50.0. Byte 0 is not used.
    const double board = ((temp[2] << 8 | temp[1]) & kBoardReadingMask) / 10.0;
    // Only the low byte of the result tells of a failure, which makes the item an error whatever
    // the value is.
    if ((tempResult & 0xFF) != 0 || board > kBoardOverheated)
        r.add("M_TEMP_BD:--:--:--:%0.1f(C):error;", board);
    else
        r.add("M_TEMP_BD:--:--:--:%0.1f(C):normal;", board);

    unsigned char vol[5] = {};
    const int volResult = ll_get_vol(vol, static_cast<int>(sizeof vol));
    // Same scheme in bytes 3 and 4, but in thousandths of a volt: 0x88 and 0x13 make 0x1388 =
    // 5000, thus 5.00 V.
    const double supply = ((vol[4] << 8 | vol[3]) & kBoardReadingMask) / 1000.0;
    if ((volResult & 0xFF) != 0 || supply > kBoardOvervoltage)
        r.add("M_VCC_BD:--:--:--:%0.2f(V):error;", supply);
    else
        r.add("M_VCC_BD:--:--:--:%0.2f(V):normal;", supply);
}

void addTestCountItem(Report& r)
{
    const bool opened = sysconf_openenv() == 0;
    // The variable is asked for only when the environment could be opened; a failed opening and an
    // absent variable both lead to a count of 0.
    const char* count = opened ? sysconf_getenv("FACTORY_TEST_COUNT") : nullptr;
    if (count != nullptr)
        r.add("H_TEST_COUNT:--:--:--:%.*s:normal;", kMaxTestCountText, count);
    else
        r.add("H_TEST_COUNT:--:--:--:%d:normal;", 0);
    // Closing waits until the item is formatted, because count may point into the environment's
    // storage. It is paired with a successful opening.
    if (opened)
        sysconf_closeenv();
}

void addSdiTemperatures(Report& r, const _self_test_fpga_para_t& b)
{
    double s0 = celsius(b.sdi0_fpga_temp);
    double s1 = celsius(b.sdi1_fpga_temp);
    // Negative temperatures are shown as 0: a raw reading of 0 would otherwise print as -273.68.
    // Both items are added whether or not an SDI source is in use.
    if (s0 <= 0)
        s0 = 0.0;
    if (s1 <= 0)
        s1 = 0.0;
    if (s0 > kOverheated)
        r.add("S0_TEMP:%0.2f(C):--:--:--:warning;", s0);
    else
        r.add("S0_TEMP:%0.2f(C):--:--:--:normal;", s0);
    if (s1 > kOverheated)
        r.add("S1_TEMP:%0.2f(C):--:--:--:warning;", s1);
    else
        r.add("S1_TEMP:%0.2f(C):--:--:--:normal;", s1);
}

} // namespace

VNTC_SINGLETON(addr_selfchecking)

addr_selfchecking::addr_selfchecking()
{
    // No row is named for this block, so the index is made from one row in its default state.
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e addr_selfchecking::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    // All 32 bits are passed, in keeping with trace lines that name the whole register.
    return RunLeaf(this, msg, kSelfTestLines, 0xFFFFFFFF);
}

JSHL_Type_e addr_selfchecking::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e addr_selfchecking::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    // The trace texts are not passed here, unlike in Ssh_cmd, so AckResult works with its
    // defaults.
    return AckResult(msg, Dev_Selfchecking(msg));
}

JSHL_Type_e addr_selfchecking::Dev_Selfchecking(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t offset = frame.m_uiRegisterUnitAddress - kSelfTestBase;
    const uint32_t length = frame.m_usValidDataLength;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        // The text is built in its buffer of kTextBufferSize bytes: a read reaching past it is refused.
        if (!WithinRecord(offset, length, kTextBufferSize)) {
            VNTC_LOG(kTraceError, "self-test read beyond the report, offset = " << offset << " length = " << length);
            return JSHL_invalidTypeErr;
        }
        // The buffer must start as zeros: GetDevData looks for the first zero to find where to
        // append. Bytes requested behind the end of the text are answered as zeros.
        std::string text(kTextBufferSize, '\0');
        GetDevData(&text[0]);
        // The report is composed anew for each request, so parts fetched by separate reads can
        // hold different measurements.
        frame.m_data.insert(frame.m_data.end(), text.begin() + offset, text.begin() + offset + length);
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE) {
        // Only the panel asks for the report to be pushed; the written value says nothing.
        if (Tprocess_ctl::IsFromFpx(&msg->ipcHeader) && offset == 0 && length == 1)
            QueueChange(msg, SelfTestParaKey, uint8_t(0));
        // A write that does not meet the condition is acknowledged as well, without queueing
        // anything.
        return JSHL_OK;
    }
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

void addr_selfchecking::GetDevData(char* data)
{
    const bool sdi = sdiInUse();
    // One snapshot supplies the FPGA items, the SDI version and the SDI temperatures, so these
    // belong to the same moment.
    const _self_test_fpga_para_t block = readFpgaBlock();
    Report r;
    // Names the columns. Each item follows the same pattern of name, four columns and result, with
    // -- in the columns that do not apply, so a new item needs the same number of colons.
    r.add("Test Item:FPGA:ARM:MCU:HARDWARE:Test Result;");
    addFpgaItems(r, block);
    addProcessorItems(r);
    addBoardItems(r, block, sdi);
    addTestCountItem(r);
    addSdiTemperatures(r, block);

    // Text already in the buffer is kept and the report goes behind it; the bounded search also
    // copes with a buffer that holds no zero.
    const size_t used = ::strnlen(data, kTextBufferSize);
    // The last byte of the buffer stays 0: it ends the text for whoever sends it.
    const size_t room = used < kTextBufferSize - 1 ? kTextBufferSize - 1 - used : 0;
    // A report longer than the room is cut at its end, so the items added last are lost first.
    const size_t n = r.text().size() < room ? r.text().size() : room;
    std::memcpy(data + used, r.text().data(), n);
}

// Costs a read of the full 53-byte block for each call, as no earlier value is kept.
double addr_selfchecking::GetFpgaTemp() { return celsius(readFpgaBlock().measured_temp); }

JSHL_Type_e Ssh_cmdSelfchecking(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return addr_selfchecking::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printSelfchecking(KRX_proto3rd* frame) { return addr_selfchecking::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
