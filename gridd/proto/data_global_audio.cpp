// The video bypass and the audio output of the general record. The audio choice is made again whenever a layer is
// programmed or the audio settings change, so that the output follows the source of the chosen window.

#include "data_common.h"
#include "driverutil.h"
#include "inputSource.h"
#include "vntctrace.h"

#include <algorithm>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kFpgaVideoBypass = 0x3030; // 1 byte, the general record's VideoBypass
constexpr uint32_t kFpgaAudioOutput = 0x4000; // the audio source (FPGA input channel), then the volume 0 to 128

constexpr uint8_t kAudioSelectOff = 0;
constexpr uint8_t kAudioSelectFixed = 0xF0;
constexpr uint8_t kAudioWindowCount = 3; // selections 1 to 3 name the windows
constexpr uint8_t kAudioSourceNone = 255;
constexpr uint8_t kAudioSourceFixed = 15; // the fixed audio channel
constexpr uint8_t kAudioSetOwn = 1;       // the input's own audio
constexpr uint8_t kAudioSetFixed = 2;
constexpr unsigned kMaxVolume = 100;
constexpr unsigned kFpgaFullVolume = 128;

// The audio of the input that window `w` shows, or none.
uint8_t windowAudio(uint8_t w)
{
    const WinVal_T& win = Data_Layer::getInstance()->WindowParaReg.Win[w];
    const uint8_t g = win.GrpNo;
    // Only groups 0 to 7 have audio settings.
    if (g >= EN_INPUT_GROUP_NUM) {
        VNTC_LOG(kTraceError, "AudioOutputSetHandler: window " << w << " shows no input group, grpNo == " << g);
        return kAudioSourceNone;
    }
    InputSource* inputs = InputSource::getInstance();
    const uint8_t audioSet = inputs->InSetPara.InPlus[g].AudioSet;
    VNTC_LOG(kTraceInfo, "grpNo == " << g);
    VNTC_LOG(kTraceInfo, "AudioSet == " << audioSet);
    if (audioSet == 0 || win.Switch != 1)
        return kAudioSourceNone;
    if (audioSet == kAudioSetFixed)
        return kAudioSourceFixed;
    if (audioSet != kAudioSetOwn)
        return 0;
    const source_t* source = inputs->GetSourceByGroup(static_cast<en_input_group_t>(g));
    if (source == nullptr) {
        VNTC_LOG(kTraceError, "AudioOutputSetHandler: group " << g << " has no source, no audio");
        return kAudioSourceNone;
    }
    return static_cast<uint8_t>(source->input_ch);
}

} // namespace

void Data_Global::GriddBypassHandler()
{
    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, kFpgaVideoBypass, VR_State.VideoBypass);
    Data_Basic::getInstance()->FPGA_Para_Apply(EN_BASIC_PARA);
    OutputNovsHandler();
    // In bypass the preview shows what window 0 shows.
    Data_Layer::getInstance()->PvwWindowsUpdate(Data_Screen::getInstance()->pvw_output_change_flg);
}

void Data_Global::AudioOutputSetHandler()
{
    VNTC_LOG(kTraceInfo, "AudioOutputSetHandler start!!!!!!!!!!!!!");
    const uint8_t select = VR_State.AudioOutputSelect;
    VNTC_LOG(kTraceInfo, "VR_State.AudioOutputSelect == " << select);
    uint8_t source = kAudioSourceNone;
    if (select == kAudioSelectFixed)
        source = kAudioSourceFixed;
    else if (select != kAudioSelectOff && select <= kAudioWindowCount)
        source = windowAudio(static_cast<uint8_t>(select - 1));
    // Any other selection (4 passes the start-up check) names no window: no audio.

    // A volume above 100 would not fit the FPGA's 0 to 128.
    const unsigned volume = std::min<unsigned>(VR_State.AudioVolume, kMaxVolume) * kFpgaFullVolume / kMaxVolume;
    const uint8_t audio[2] = {source, static_cast<uint8_t>(volume)};
    VNTC_LOG(kTraceInfo, "VR_State.AudioVolume == " << VR_State.AudioVolume);
    VNTC_LOG(kTraceInfo, "audio_para[0] == " << audio[0]);
    VNTC_LOG(kTraceInfo, "audio_para[1] == " << audio[1]);
    // Before the power-up delay is over the first no-signal set-up writes it.
    if (power_up_done_flg != 0) {
        DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaVideo, kFpgaAudioOutput, sizeof audio, audio);
        Data_Basic::getInstance()->FPGA_Para_Apply(EN_BASIC_PARA);
    }
    VNTC_LOG(kTraceInfo, "AudioOutputSetHandler end!!!!!!!!!!!!!");
}

} // namespace ZORV_VNTC
