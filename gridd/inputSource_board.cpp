// What the daemon asks of the input boards beyond detection and EDID: the colour space an input reports, HDCP, the
// fan level, the hardware version the main board's voltage gives, and the reset of the output board.

#include "inputSource.h"

#include "changekeys.h"
#include "commandrunner.h"
#include "imagequality.h"
#include "data_common.h"
#include "mcuprocessdatablock.h"
#include "mcuprocessthread.h"
#include "modellock.h"
#include "vntctrace.h"

#include <cstring>
#include <memory>

namespace ZORV_VNTC {

namespace {

// The input-status report of a board: 16 bytes, little-endian.
constexpr int kBoardReportSize = 16;
constexpr size_t kReportId = 0;
constexpr size_t kReportHActive = 2;
constexpr size_t kReportVActive = 4;
constexpr size_t kReportFieldTime = 6;
constexpr size_t kReportSta = 8;
constexpr size_t kReportInte = 9;
constexpr size_t kReportHdcp = 10;
constexpr size_t kReportDc = 11;
constexpr size_t kReportDr = 12;
constexpr size_t kReportCs = 13;
constexpr size_t kReportHdr = 14;
constexpr size_t kReportGamut = 15;

// The signal record's codes: colour format, and colorimetry.
constexpr uint8_t kFormatYuv444 = 1;
constexpr uint8_t kFormatYuv422 = 2;
constexpr uint8_t kGamutBt601 = 1;
constexpr uint8_t kGamutBt709 = 2;

uint16_t u16At(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Hardware versions by the main board's voltage reading; neighbours share their bounds and the first row wins.
struct hware_vol_t {
    const char* Name;
    uint8_t HW_Version;
    uint16_t VolMin;
    uint16_t VolMax;
};
constexpr hware_vol_t HwareVerList[] = {
    {"A2", 0, 1241, 1805}, {"A3", 1, 1805, 2376}, {"B0", 2, 2376, 2892},
    {"B2", 3, 2892, 3274}, {"B3", 4, 3274, 3597}, {"BX", 1, 3597, 4095},
};
constexpr size_t kHwRowCount = sizeof HwareVerList / sizeof HwareVerList[0];
constexpr uint16_t kHwReadingFallback = 1563; // inside A2: what a board that cannot be read is taken for
constexpr size_t kSlotRecordSize = 6;
constexpr size_t kSlotVoltage = 4;

// Only inputs on a board have a board to ask; the optical and mosaic sources carry id 0 without one.
bool onBoard(const source_t& s)
{
    const uint32_t code = static_cast<uint32_t>(s.src_code);
    return !IsMosaicCode(code) && (code & 0xF8) != static_cast<uint32_t>(EN_SC_OPT_1);
}

} // namespace

uint8_t InputColourSpace(uint8_t cs, uint8_t dr, uint8_t gamut)
{
    const bool pair = (dr == 0 || dr == 1) && (gamut == kGamutBt601 || gamut == kGamutBt709);
    const bool limited = dr == 1;
    const bool bt709 = gamut == kGamutBt709;
    switch (cs) {
    case kFormatYuv422:
        if (!pair)
            return EN_CSC_YUV422_BT709_LIMIT;
        return bt709 ? (limited ? EN_CSC_YUV422_BT709_LIMIT : EN_CSC_YUV422_BT709_FULL)
                     : (limited ? EN_CSC_YUV422_BT601_LIMIT : EN_CSC_YUV422_BT601_FULL);
    case kFormatYuv444:
        if (!pair)
            return EN_CSC_YUV444_BT709_LIMIT;
        return bt709 ? (limited ? EN_CSC_YUV444_BT709_LIMIT : EN_CSC_YUV444_BT709_FULL)
                     : (limited ? EN_CSC_YUV444_BT601_LIMIT : EN_CSC_YUV444_BT601_FULL);
    default:
        return limited ? EN_CSC_RGB_LIMIT : EN_CSC_RGB_FULL;
    }
}

void InputSource::InputMcuPackDeal(int length, const unsigned char* data)
{
    // Sixteen bytes make a report; a shorter payload would be read past its end.
    if (data == nullptr || length < kBoardReportSize) {
        VNTC_LOG(kTraceError, "input-board report too short, dropped, length = " << length);
        return;
    }
    // The report arrives on the wait thread: the source table and the input records are read whole.
    ModelGuard model;
    const uint16_t id = u16At(data + kReportId);
    const uint8_t dr = data[kReportDr], cs = data[kReportCs], gamut = data[kReportGamut];
    VNTC_LOG(kTraceInfo, "id = " << id);
    VNTC_LOG(kTraceInfo, "h_active = " << u16At(data + kReportHActive));
    VNTC_LOG(kTraceInfo, "v_active = " << u16At(data + kReportVActive));
    VNTC_LOG(kTraceInfo, "field_time = " << u16At(data + kReportFieldTime));
    VNTC_LOG(kTraceInfo, "sta = " << data[kReportSta]);
    VNTC_LOG(kTraceInfo, "inte = " << data[kReportInte]);
    VNTC_LOG(kTraceInfo, "hdcp = " << data[kReportHdcp]);
    VNTC_LOG(kTraceInfo, "dc = " << data[kReportDc]);
    VNTC_LOG(kTraceInfo, "dr = " << dr);
    VNTC_LOG(kTraceInfo, "cs = " << cs);
    VNTC_LOG(kTraceInfo, "hdr = " << data[kReportHdr]);
    VNTC_LOG(kTraceInfo, "gamut = " << gamut);

    // The report names its input by the board object id; the fixed sources share id 0 and are no board's.
    int index = -1;
    const int count = RealSourceNum < kSourceTableSize ? RealSourceNum : kSourceTableSize;
    for (int i = 0; i < count && index < 0; ++i)
        if (gsource[i].id == id && onBoard(gsource[i]))
            index = i;
    if (index < 0)
        return;
    const uint8_t group = static_cast<uint8_t>(index);
    const uint8_t csc = InputColourSpace(cs, dr, gamut);
    const uint8_t board = ReadCscFromMcu(group);
    const uint8_t stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes[group].ColorSpace;
    VNTC_LOG(kTraceInfo, "************* Upload csc = " << csc << " MCU read csc:" << board << " system csc:" << stored
                                                      << "*********************");
    if (csc == board && csc == stored)
        return;
    input_csc_para_t change {group, csc};
    auto block = std::make_unique<MCUProcessDataBlock>();
    block->m_key = InputColorSpaceKey;
    block->setData(&change, sizeof change);
    McuIProcessThread::instance()->addMessageToList(block.release());
}

uint8_t InputSource::ReadCscFromMcu(uint8_t group)
{
    const int count = RealSourceNum < kSourceTableSize ? RealSourceNum : kSourceTableSize;
    if (group >= count) {
        VNTC_LOG(kTraceError, "ReadCscFromMcu: no source at index " << group);
        return EN_CSC_RGB_FULL;
    }
    const source_t& s = gsource[group];
    VNTC_LOG(kTraceInfo, "group = " << group);
    VNTC_LOG(kTraceInfo, "id = " << s.id);
    VNTC_LOG(kTraceInfo, "src_code = " << s.src_code);
    if (!onBoard(s))
        return EN_CSC_RGB_FULL;
    ll_video_signal_t signal;
    std::memset(&signal, 0, sizeof signal);
    if (ll_get_input_status(s.id, &signal) != 0)
        return EN_CSC_RGB_FULL;
    VNTC_LOG(kTraceInfo, "itu = " << signal.gamut);
    VNTC_LOG(kTraceInfo, "range = " << signal.dr);
    VNTC_LOG(kTraceInfo, "format = " << signal.cs);
    return InputColourSpace(signal.cs, signal.dr, signal.gamut);
}

void InputSource::InputHdcpSet(uint8_t group, uint8_t hdcp_off)
{
    VNTC_LOG(kTraceInfo, "InputHdcpSet 000, group=" << group);
    const source_t* src = GetSourceByGroup(static_cast<en_input_group_t>(group));
    VNTC_LOG(kTraceInfo, "InputHdcpSet 111, group=" << group);
    VNTC_LOG(kTraceInfo, "InputHdcpSet 112 ");
    if (src == nullptr) {
        VNTC_LOG(kTraceError, "InputHdcpSet,p_src == NULL ");
    } else {
        VNTC_LOG(kTraceInfo, "InputHdcpSet p_src->src_code= " << src->src_code);
        const uint32_t type = SourceCodeType(static_cast<uint32_t>(src->src_code));
        if (type == EN_SRC_TYPE_DVI || type == EN_SRC_TYPE_HDMI || type == EN_SRC_TYPE_HDMI1_4) {
            // The board's switch is "HDCP on".
            const uint8_t value = hdcp_off ^ 1;
            VNTC_LOG(kTraceInfo, "InputHdcpSet 222 ");
            VNTC_LOG(kTraceInfo, "id == " << src->id << "  hdcp == " << value);
            if (ll_input_set_hdcp_switch(src->id, &value, 1) != 0)
                VNTC_LOG(kTraceError, "SeHDCP error");
        }
    }
    VNTC_LOG(kTraceInfo, "InputHdcpSet 333 ");
}

uint8_t InputSource::SetMcuFunSpeed(uint8_t hub, uint8_t Speed)
{
    if (ll_input_set_fun_level(hub, &Speed, 1) != 0) {
        VNTC_LOG(kTraceError, "***************** Set Fun Level error *******************");
        return 1;
    }
    return 0;
}

uint8_t InputSource::GetHwVersion()
{
    uint8_t record[kSlotRecordSize] = {};
    uint16_t reading = kHwReadingFallback;
    if (ll_get_slot_num(record) != 0)
        VNTC_LOG(kTraceError, "Get Hw vol error!!default A2!!");
    else
        reading = u16At(record + kSlotVoltage);
    VNTC_LOG(kTraceInfo, "Find Hware Vol adc is : " << reading);

    const hware_vol_t* found = nullptr;
    for (size_t i = 0; i < kHwRowCount && found == nullptr; ++i)
        if (HwareVerList[i].VolMin <= reading && reading <= HwareVerList[i].VolMax)
            found = &HwareVerList[i];
    uint8_t version = 0;
    const char* name = HwareVerList[kHwRowCount - 1].Name;
    if (found != nullptr) {
        VNTC_LOG(kTraceInfo, "Find Device Hware is : " << found->Name);
        version = found->HW_Version;
        name = found->Name;
    } else {
        VNTC_LOG(kTraceInfo, "Find Device Hware error !!!! ");
    }
    // The name is one of the table's; it goes to the tool as one argument, never through a shell.
    zorv::runCommand({"sysconfig", "set", "HW_Version", name});
    return version;
}

void InputSource::OutputRest()
{
    const uint8_t one = 1;
    VNTC_LOG(kTraceInfo, "OutputRest = " << one);
    if (ll_output_set_reset(_output.id, &one, 1) != 0)
        VNTC_LOG(kTraceError, "OutputRest error");
}

} // namespace ZORV_VNTC
