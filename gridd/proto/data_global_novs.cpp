// The window-record copy (the windows as a window change or a scene load last set them, which the input backup
// leaves alone) and the no-signal output: the output shows the FPGA's no-video-signal state while no switched-on
// layer has an input with a stable signal and no OSD picture is shown.

#include "data_common.h"

#include "driverutil.h"
#include "inputSource.h"
#include "mcuasyntask.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kFpgaNoVideoSignal = 0x3040; // 2 bytes: 0xFFFF no signal, 0x0000 picture
constexpr uint16_t kNoPictureLost = 0xFFFF;     // verdicts: no picture, just lost
constexpr uint16_t kNoPicture = 0;              //           no picture, still lost
constexpr uint16_t kPicture = 1;                //           a picture that has not just appeared
constexpr uint32_t kArmDefault = 2;             // novs_change_flg: arm the default delay of 30 ticks
constexpr uint32_t kArmAsIs = 1;                //                  the delay armed last
constexpr uint8_t kNormalDisplay = 3;
constexpr int kPorts = 10;
constexpr uint16_t kFramePeriod60Hz = 16666;

uint8_t timingStateOf(int32_t group)
{
    if (group < 0 || group >= EN_INPUT_GROUP_NUM)
        return 0;
    return Data_Layer::getInstance()->InputSolutionSaveAllTimes[group].InSourceTimeState;
}

// The frame value of a group's stored record; a layer whose group has none counts as 60 Hz.
uint16_t frameValueOf(int32_t group)
{
    if (group < 0 || group >= EN_INPUT_GROUP_NUM)
        return kFramePeriod60Hz;
    return Data_Layer::getInstance()->InputSolutionSaveAllTimes[group].InSourceFramerate;
}

// Stable when the input of either mosaic region is.
uint8_t mosaicState(const _InputMosaicPara_t& m)
{
    InputSource* in = InputSource::getInstance();
    for (const MosaicPara_t& region : m.InputPara) {
        const en_input_group_t g = in->GetGroupBySrcCode(static_cast<en_source_code_t>(region.SourceCode));
        if (timingStateOf(g) == kTimingStable)
            return kTimingStable;
    }
    return 0;
}

} // namespace

void Data_Global::SaveWinParaToCpy()
{
    const WinVal_T* w = Data_Layer::getInstance()->WindowParaReg.Win;
    VNTC_LOG(kTraceInfo, "Save WinParaToCpy...... Switch:" << w[0].Switch << " :" << w[1].Switch << " :" << w[2].Switch
                                                           << " :");
    VNTC_LOG(kTraceInfo, "Save WinParaToCpy...... GrpNo:" << w[0].GrpNo << " :" << w[1].GrpNo << " :" << w[2].GrpNo
                                                          << " :");
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWindowCopy, Data_Layer::getInstance()->WindowParaReg,
                                                  "window-record copy");
}

void Data_Global::GetCpyWinPara(uint8_t* para_ptr)
{
    VNTC_LOG(kTraceInfo, "Get WinParaToCpy......");
    if (para_ptr == nullptr)
        return;
    // A copy that cannot be read leaves the caller's bytes as they were.
    uint8_t copy[zorv::kFlashWindowCopyLength];
    if (DriverUtil::getInstance()->ReadBytesFromFlash(zorv::kFlashParamAreaNumber, zorv::kFlashWindowCopy,
                                                      sizeof copy, copy)
        == 0)
        std::memcpy(para_ptr, copy, sizeof copy);
}

void Data_Global::SaveDefaultWinParaToCpy(const uint8_t* para_ptr)
{
    VNTC_LOG(kTraceInfo, "SaveDefault WinParaToCpy......");
    if (para_ptr == nullptr)
        return;
    DriverUtil::getInstance()->WriteDataToFlash(zorv::kFlashParamAreaNumber, zorv::kFlashWindowCopy,
                                                zorv::kFlashWindowCopyLength, para_ptr, "window-record copy");
}

uint16_t Data_Global::PgmValidCheck()
{
    const WinVal_T* win = Data_Layer::getInstance()->WindowParaReg.Win;
    // A layer is judged by the input it shows; layer 0 showing the mosaic by the mosaic's regions.
    for (int layer = 0; layer < kWindowCount; ++layer)
        layer_source_state[layer] = timingStateOf(win[layer].GrpNo);
    if (win[0].Switch == 1 && (win[0].InputSource & 0xF8) == 0xE0)
        layer_source_state[0] = mosaicState(MosaicPara);

    const bool osd = _OSDPara.OnOrOff != 0 && OsdDisplayEnable != 0;
    int first = -1;
    for (int layer = 0; layer < kWindowCount && first < 0; ++layer)
        if (win[layer].Switch != 0 && layer_source_state[layer] == kTimingStable)
            first = layer;

    if (first < 0 && !osd) {
        const bool changed = std::memcmp(layer_source_state, layer_source_state_old, sizeof layer_source_state) != 0;
        std::memcpy(layer_source_state_old, layer_source_state, sizeof layer_source_state);
        return changed ? kNoPictureLost : kNoPicture;
    }
    uint16_t verdict = kPicture;
    if (first >= 0) {
        if (layer_source_state[first] != layer_source_state_old[first]) {
            layer_source_state_old[first] = layer_source_state[first];
            verdict = frameValueOf(win[first].GrpNo);
        }
    } else {
        std::memcpy(layer_source_state_old, layer_source_state, sizeof layer_source_state);
    }
    return osd ? kPicture : verdict;
}

void Data_Global::OutputNovsHandler()
{
    uint16_t verdict = kPicture;
    VNTC_LOG(kTraceInfo, "OutputNovsHandler start");
    if (device_mode != 0 || VR_State.DispMode != kNormalDisplay) {
        std::memset(no_vs_state, 0, sizeof no_vs_state);
    } else if (power_up_done_flg != 0) {
        verdict = PgmValidCheck();
        VNTC_LOG(kTraceInfo, "valid == " << verdict);
        const uint8_t state = verdict == kNoPicture || verdict == kNoPictureLost ? 1 : 0;
        std::memset(no_vs_state, state, sizeof no_vs_state);
    }
    bool armed = false;
    for (int port = 0; port < kPorts; ++port) {
        if (no_vs_state[port] == no_vs_state_old[port])
            continue;
        no_vs_state_old[port] = no_vs_state[port];
        if (verdict != kNoPicture && verdict != kPicture && verdict != kNoPictureLost) {
            // About ten frame periods, in ticks, for a frame value in microseconds.
            novs_change_flg[port] = verdict / 100u;
            armed = true;
        } else if (!(verdict == kPicture && novs_change_flg[port] != 0)) {
            novs_change_flg[port] = VR_State.VideoBypass == 1 ? kArmAsIs : kArmDefault;
            armed = true;
        }
    }
    if (armed)
        McuAsynTask::instance()->Wake();
    VNTC_LOG(kTraceInfo, "OutputNovsHandler end");
}

void Data_Global::FpgaSendNovs(uint8_t, uint8_t vs_state)
{
    novs_word = vs_state != 0 ? 0xFFFF : 0x0000;
    const uint8_t bytes[2] = {static_cast<uint8_t>(novs_word), static_cast<uint8_t>(novs_word >> 8)};
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaVideo, kFpgaNoVideoSignal, sizeof bytes, bytes);
    if (frist_config == 0) {
        frist_config = 1;
        AudioOutputSetHandler();
    }
}

} // namespace ZORV_VNTC
