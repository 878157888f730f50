// The factory defaults: default records written into the data model and flash, the working scene cleared, and the
// device restarted, which loads them. The live records are not applied to the FPGA, the inputs or the outputs here:
// the restart does that. The reset runs on the change worker after the request that asked for it was answered.

#include "commandrunner.h"
#include "data_common.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "inputSource.h"
#include "modellock.h"
#include "vntcmessagestruct.h"
#include "vntctrace.h"

#include <cstring>
#include <string>
#include <vector>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

// Mode 0 keeps the network settings and the stored scenes; 2 leaves out applying the address and the restart.
constexpr uint8_t kKeepNetworkAndScenes = 0;
constexpr uint8_t kNoRestart = 2;

constexpr uint16_t kDefaultScreenSize = 128;
constexpr uint8_t kNoCode = static_cast<uint8_t>(EN_SC_UNDEFINE);

template <class Record>
void store(uint32_t offset, const Record& record, const char* what)
{
    DriverUtil::getInstance()->WriteRecordToFlash(offset, record, what);
}

void defaultGeneralRecord(GeneralVal_T& v, uint8_t mode)
{
    if (mode != kKeepNetworkAndScenes) {
        const uint16_t ip[4] = {192, 168, 0, 10};
        const uint16_t mask[4] = {255, 255, 255, 0};
        const uint8_t gw[4] = {192, 168, 0, 1};
        std::memcpy(v.IpAdr, ip, sizeof ip);
        std::memcpy(v.SubMask, mask, sizeof mask);
        std::memcpy(v.GateWay, gw, sizeof gw);
        v.VideoBypass = 0;
    }
    v.SourceEffect = v.VideoBypass == 0 ? 1 : 0;
    v.SourceEffectTime = 50;
    v.TestBriValue = 3;
    v.TestSpaceValue = 6;
    v.TestSpdValue = 4;
    v.SceneNo = 255;
    v.SyncModeState = 0;
    v.SyncModeSel = 3;
    v.SysMode = 0;
    v.FtbSupport = 1;
    v.FtbTime = 0;
    v.DispMode = NormalDisp;
    v.SplicSwitch = 0;
    std::memset(v.SplicName, 0, sizeof v.SplicName);
    v.AudioOutputSelect = 1;
    v.AudioVolume = 100;
}

void default3D(_3D_Para_t& p)
{
    p.Enable = 0;
    p.LeftOrRightFirst = 100;
    p.VideoType = k3DSideBySide;
    p.StartPosRight[0] = 960;
    p.StartPosRight[1] = 960;
    p.LauncherState = 0;
    // 875000, little-endian
    p.LauncherDelayCnt[0] = 0xF8;
    p.LauncherDelayCnt[1] = 0x59;
    p.LauncherDelayCnt[2] = 0x0D;
}

void defaultInputSettings(InputSetPara_T& s)
{
    for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
        s.InRes[g] = InResPara_T {3840, 1080, 6000};
        s.InPlus[g].HdcpOff = 1;
        s.InPlus[g].AudioSet = g < 2 ? 1 : 0;
    }
}

void defaultOutputs(OutResPara_T& r)
{
    r.OutputRes.ResType = 0;
    r.OutputRes.ResSizeNum = 10;
    r.OutputRes.ResFrameNum = 0;
    r.OutputRes.OutResHor = kDefaultScreenSize;
    r.OutputRes.OutResVer = kDefaultScreenSize;
    r.OutputRes.OutResFrame = 6000;
    r.MvrRes.ResType = 0;
    r.MvrRes.OutResHor = 1920;
    r.MvrRes.OutResVer = 1080;
    r.MvrRes.OutResFrame = 6000;
}

uint8_t sourceCodeOf(en_input_group_t group)
{
    const source_t* s = InputSource::getInstance()->GetSourceByGroup(group);
    return s != nullptr ? static_cast<uint8_t>(s->src_code) : kNoCode;
}

// Backup pairs A/B and C/D and the mosaic group with itself, every backup off.
void defaultInputBackup(_InputBackupPara_t& b)
{
    const auto mosaic = InputSource::getInstance()->InputMosaicGroup;
    const uint8_t mosaicGroup = static_cast<uint8_t>(mosaic);
    b.SetPara.Switch = 0;
    b.SetPara.GroupTotalNum = 3;
    b.SetPara.InputBackupPara[0] = BackupIputPara_t {{sourceCodeOf(EN_INPUT_A), 0}, {kNoCode, 1}};
    b.SetPara.InputBackupPara[1] = BackupIputPara_t {{sourceCodeOf(EN_INPUT_C), 2}, {kNoCode, 3}};
    b.SetPara.InputBackupPara[2] = BackupIputPara_t {{sourceCodeOf(mosaic), mosaicGroup}, {kNoCode, mosaicGroup}};
    for (BackupPara_t& layer : b.LayerBackup)
        layer = BackupPara_t {0, 0};
    for (BackupPara_t& region : b.MosaicBackup)
        region = BackupPara_t {0, 0};
}

// A shell command while the records are whole: register accesses go on meanwhile.
void run(const std::vector<std::string>& argv)
{
    ModelReleased released;
    const CommandResult r = runCommand(argv);
    VNTC_LOG(kTraceInfo, "ReturnToDefaultVideo: " << argv[0] << " status " << r.status);
}

} // namespace

int Data_Global::ReturnToDefaultVideo(unsigned char mode)
{
    VNTC_LOG(kTraceInfo, "ReturnToDefaultVideo mode:" << mode);
    defaultGeneralRecord(VR_State, mode);
    store(kFlashGeneralRecord, VR_State, "general record");

    default3D(_3DPara);
    store(kFlash3DRecord, _3DPara, "3D record");
    store(kFlashWorkingScene3D, _3DPara, "3D record");

    InputSource* inputs = InputSource::getInstance();
    defaultInputSettings(inputs->InSetPara);
    store(kFlashInputSetRecord, inputs->InSetPara, "input settings");

    Data_Screen* screen = Data_Screen::getInstance();
    defaultOutputs(screen->SolutionParaReg);
    store(kFlashOutputResRecord, screen->SolutionParaReg, "output resolutions");

    screen->pvw_output_change_flg = 0;
    store(kFlashPreviewOutputFlag, screen->pvw_output_change_flg, "preview-output flag");

    const uint16_t width = screen->SolutionParaReg.OutputRes.OutResHor;
    const uint16_t height = screen->SolutionParaReg.OutputRes.OutResVer;
    // Width then height, little-endian u32 each.
    uint8_t screenSize[kFlashScreenSizeLength] = {};
    BXR_ENCDW(screenSize, width);
    BXR_ENCDW(screenSize + 4, height);
    DriverUtil::getInstance()->WriteDataToFlash(kFlashParamAreaNumber, kFlashScreenSize, sizeof screenSize,
                                                screenSize, "screen size");

    ScreenPara_T& scr = screen->Screen2ParaReg;
    scr.ScrTotal = 1;
    scr.ScrRow = 1;
    scr.ScrCols = 1;
    scr.ScrNo[0] = ScreenPos_T {0, 0, width, height};
    VNTC_LOG(kTraceInfo, "%%%%%%%%%%%%%%%%%%%%%%%% SF1_ScreenParaADDR X=:" << scr.ScrNo[0].ScrStartX << " :"
                                                                        << scr.ScrNo[0].ScrStartY);
    store(kFlashScreenRecord, scr, "screen record");

    defaultInputBackup(InputBackup);
    store(kFlashInputBackupRecord, InputBackup, "input backup");

    // The live record too, so that a later store of it does not bring back the scene cleared here.
    Data_Preset* preset = Data_Preset::getInstance();
    preset->LoadScene = _LoadScene_T {255, 255};
    store(kFlashLoadSceneRecord, preset->LoadScene, "scene-load record");

    preset->SaveScene(kWorkingSceneSlot, 0, 1);
    if (mode != kKeepNetworkAndScenes) {
        for (uint8_t n = 0; n < kStoredSceneCount; ++n)
            preset->SaveScene(n, 0, 0);
        if (mode != kNoRestart)
            IpChangedHandler();
    }

    run({"sync"});
    Data_Basic::getInstance()->Sys_Delay(kSyncSettleMs);
    if (mode == kNoRestart)
        return 0;
    run({"reboot", "-f"});
    return 0;
}

} // namespace ZORV_VNTC
