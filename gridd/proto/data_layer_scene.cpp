// The working-scene load: the records of slot 10 become the live windows, crops, image quality, mosaic, audio and
// 3D settings (the OSD settings too at start-up) and are programmed into the FPGA. The start-up run recomputes the pixel crops and stores the
// records back; a reload (a scene was loaded or the working scene cleared) freezes the picture while it programs
// and tells the panel every record it loaded.

#include "data_layer.h"

#include "data_common.h"
#include "data_imagequality.h"
#include "data_osdbkglogo.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "inputSource.h"
#include "registermap.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <algorithm>
#include <cstring>

namespace ZORV_VNTC {

namespace {

constexpr uint8_t kAllLayers = 3;
// The audio outputs: off, the audio of window 1 to 3, or the fixed channel; the volume in percent.
constexpr uint8_t kHighestAudioOutput = 4;
constexpr uint8_t kFixedAudioChannel = 0xF0;
constexpr uint8_t kHighestVolume = 100;
constexpr uint8_t kDefaultVolume = 50;

template <class Record>
void take(const uint8_t* slot, uint32_t offset, Record& record)
{
    static_assert(zorv::isFlashRecord<Record>, "records move as bytes");
    std::memcpy(&record, slot + offset, sizeof record);
}

void readWorkingSlot(uint8_t (&slot)[zorv::kFlashSceneSlotLength])
{
    std::memset(slot, 0, sizeof slot);
    DriverUtil::getInstance()->ReadBytesFromFlash(zorv::kFlashParamAreaNumber, zorv::kFlashWorkingScene, sizeof slot,
                                                  slot);
}

// By value: the fields lie unaligned in their packed records.
template <class Field>
void reportField(uint32_t reg, Field field)
{
    uint8_t bytes[sizeof(Field)];
    std::memcpy(bytes, &field, sizeof bytes);
    Tprocess_ctl::SendParaToFpx(reg, bytes, static_cast<int>(sizeof bytes));
}

void report3D(const _3D_Para_t& d)
{
    using namespace zorv::reg;
    reportField(k3DEnableReport, d.Enable);
    reportField(k3DEyeOrderReport, d.LeftOrRightFirst);
    reportField(k3DVideoTypeReport, d.VideoType);
    if (d.VideoType == zorv::k3DSideBySide)
        reportField(k3DRightStartXReport, d.StartPosRight[0]);
    else if (d.VideoType == zorv::k3DTopBottom)
        reportField(k3DRightStartYReport, d.StartPosRight[1]);
}

void reportLauncher(const _3D_Para_t& d)
{
    reportField(zorv::reg::k3DLauncherStateReport, d.LauncherState);
    uint8_t count[sizeof d.LauncherDelayCnt];
    std::memcpy(count, d.LauncherDelayCnt, sizeof count);
    Tprocess_ctl::SendParaToFpx(zorv::reg::k3DLauncherDelayReport, count, static_cast<int>(sizeof count));
}

// The slot's audio becomes part of the general record: a stored value out of range is repaired as the general
// record's own are at start.
void repairAudio(AudioScenePara_t& audio)
{
    uint8_t& output = audio.Outputpara.OutputSelect;
    if (output > kHighestAudioOutput && output != kFixedAudioChannel) {
        VNTC_LOG(kTraceError, "scene audio output out of range, set to 0, output = " << output);
        output = 0;
    }
    uint8_t& volume = audio.Outputpara.Volume;
    if (volume > kHighestVolume) {
        VNTC_LOG(kTraceError, "scene audio volume out of range, set to " << kDefaultVolume << ", volume = " << volume);
        volume = kDefaultVolume;
    }
}

// The groups below the mosaic group have a record of their own; the mosaic group and those after it have none.
int groupsBelowMosaic()
{
    const int mosaic = static_cast<int>(InputSource::getInstance()->InputMosaicGroup);
    return std::clamp(mosaic, 0, static_cast<int>(EN_INPUT_GROUP_NUM));
}

} // namespace

void Data_Layer::UpLoadPVWScene()
{
    const bool startUp = power_on_flg == 0;
    Data_Global* global = Data_Global::getInstance();
    Data_Imagequality* quality = Data_Imagequality::getInstance();
    VNTC_LOG(kTraceInfo, "load PVW scene begin......");
    if (!startUp)
        Freeze_FPGA(kAllLayers, 1);

    uint8_t slot[zorv::kFlashSceneSlotLength];
    readWorkingSlot(slot);
    // A slot that does not hold a scene (a device whose working scene was never stored) would load whatever the
    // flash holds: it gets the default scene, stored so that later changes persist with a valid header. So does a
    // slot marked saved whose records do not hold (a save cut off after its marker by an older daemon).
    const bool marked = slot[zorv::kSceneHeaderValidMarker] == zorv::kSceneValidMarker;
    const bool holds = marked && Data_Preset::SlotRecordsHold(slot);
    if (!marked)
        VNTC_LOG(kTraceWarning, "working scene not valid, marker = " << slot[zorv::kSceneHeaderValidMarker]
                                                                      << ", the default scene is loaded");
    else if (!holds)
        VNTC_LOG(kTraceError, "working scene marked valid but its records do not hold, the default scene is loaded");
    if (!holds) {
        Data_Preset::getInstance()->SaveScene(zorv::kWorkingSceneSlot, 0, 1);
        // The defaults carry no input records; the slot keeps those the daemon has measured.
        StoreInputRecords();
        readWorkingSlot(slot);
    }
    take(slot, zorv::kSceneSlotWindows, WindowParaReg);
    take(slot, zorv::kSceneSlotImageQuality, quality->IMParaReg);
    take(slot, zorv::kSceneSlotWindowCuts, WindowCorpsParaReg);
    take(slot, zorv::kSceneSlotCropFractions, WindowCoefParaReg);
    take(slot, zorv::kSceneSlotMosaic, global->MosaicPara);
    AudioScenePara_t audio;
    take(slot, zorv::kSceneSlotAudio, audio);
    repairAudio(audio);
    global->_3DParaOld = global->_3DPara;
    take(slot, zorv::kSceneSlot3D, global->_3DPara);
    // At start-up the OSD record is the one the working scene stored; a reload keeps the live one, which the slot
    // then holds again in place of the one a scene load copied over it, so that a restart shows what is shown now.
    if (startUp)
        take(slot, zorv::kSceneSlotOsd, global->_OSDPara);
    else
        DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneOsd, global->_OSDPara, "OSD record");

    global->SaveWinParaToCpy();
    if (!startUp)
        global->UpdateInputBackupPara();
    global->VR_State.AudioOutputSelect = audio.Outputpara.OutputSelect;
    global->VR_State.AudioVolume = audio.Outputpara.Volume;

    const int groups = groupsBelowMosaic();
    for (uint8_t i = 0; i < kWindowCount; ++i) {
        WindowsUpdate(i, 1);
        if (!startUp) {
            Tprocess_ctl::SendLayerNotify(i, WindowParaReg.Win[i]);
            WindowCutReport(i);
        } else {
            for (int g = 0; g < groups; ++g)
                WinCorpUpdata(static_cast<uint8_t>(g), &WindowCorpsParaReg.WinCut[i], &WindowCoefParaReg[i]);
            StoreWindowCuts();
            StoreWindowRecord();
        }
    }
    if (!startUp)
        Tprocess_ctl::SendAudioOutputNotify(_AudioOutputSet_t {audio.Outputpara.OutputSelect, audio.Outputpara.Volume});

    global->_3DChangedHandler();
    global->_3DParaOld = global->_3DPara;
    if (!startUp)
        report3D(global->_3DPara);
    reportLauncher(global->_3DPara);
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlash3DRecord, global->_3DPara, "3D record");

    for (int g = 0; g < groups; ++g) {
        quality->IMQualityChangeHandler(static_cast<uint8_t>(g));
        if (!startUp)
            Tprocess_ctl::SendImageQulityNotify(static_cast<uint8_t>(g), quality->IMParaReg.ImageQulityParaReg[g]);
    }
    global->InputMosaicHandler();
    if (Data_OSDBKGLOGO::getInstance()->OSDLoadOverFlag)
        global->_OSDChangeHandler();
    reportField(zorv::reg::kOsdReport, global->_OSDPara);

    if (!startUp) {
        global->UpdateInputBackupPara();
        Tprocess_ctl::SendInputMosaicNotify(global->MosaicPara);
        Sys_Delay(kReloadSettleMs);
        Freeze_FPGA(kAllLayers, 0);
    } else {
        DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneImageQuality, quality->IMParaReg,
                                                      "image quality record");
    }
    power_on_flg = 1;
    VNTC_LOG(kTraceInfo, "load PVW scene end......");
}

} // namespace ZORV_VNTC
