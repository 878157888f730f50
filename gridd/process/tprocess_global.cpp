// Change handlers of the device-wide settings: genlock, fade-to-black time, source-switch effect, network, display
// mode, test pattern, splicing, audio output, video bypass and 3D. Each stores the new value in the general record
// (or the 3D record), runs the data-model logic of that setting and stores the record; some report the new value to
// the panel when the change came from elsewhere.

#include "commandrunner.h"
#include "data_common.h"
#include "driverutil.h"
#include "genlock.h"
#include "handlerutil.h"
#include "registermap.h"
#include "tprocess.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstddef>
#include <cstring>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr uint16_t kFtbTimeMax = 200; // fade-to-black time, units of 10 ms

Data_Global* global() { return Data_Global::getInstance(); }
GeneralVal_T& generalRecord() { return Data_Global::getInstance()->VR_State; }

void storeGeneralRecord()
{
    DriverUtil::getInstance()->WriteRecordToFlash(kFlashGeneralRecord, generalRecord(), "general record");
}

uint8_t* recordBytes(GeneralVal_T& v) { return reinterpret_cast<uint8_t*>(&v); }

// Begin and end banner of one handler in the trace.
class Banner {
public:
    explicit Banner(const char* words) : m_words(words)
    {
        VNTC_LOG(kTraceInfo, HandlerBanner((std::string("Begin ") + m_words).c_str()));
    }
    ~Banner() { VNTC_LOG(kTraceInfo, HandlerBanner((std::string("End ") + m_words).c_str())); }
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

private:
    const char* m_words;
};

void resetReportedGenlockState()
{
    Genlock* genlock = Genlock::getInstance();
    CMutexGuardT<CMutexThreadRecursive> lock(genlock->m_genlockMutex);
    genlock->g_genlock_state_last = GENLOCK_STATE_IDLE;
}

} // namespace

void Tprocess::Sprocess_GenlockParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    Banner banner("Genlock Para");
    _SyncPara_t para = PayloadAs<_SyncPara_t>(data);
    GeneralVal_T& vr = generalRecord();
    VNTC_LOG(kTraceInfo, "is_enable" << para.is_enable);
    VNTC_LOG(kTraceInfo, "group" << para.group);
    VNTC_LOG(kTraceInfo, "SyncModeState" << vr.SyncModeState);
    VNTC_LOG(kTraceInfo, "SyncModeSel" << vr.SyncModeSel);
    // In video bypass only the reference input can lead the output.
    if (vr.VideoBypass == 1 && para.group != 0) {
        VNTC_LOG(kTraceError, HandlerBanner("BypassMode Genlock Para Error Not GenlockSrc!!!"));
        para.group = 0;
    }
    if (para.is_enable == vr.SyncModeState && para.group == vr.SyncModeSel)
        return;
    if (!Tprocess_ctl::IsFromFpx(ipcHeader))
        Tprocess_ctl::SendSyncNotify(para);
    const bool groupChanged = para.group != vr.SyncModeSel;
    vr.SyncModeSel = para.group;
    vr.SyncModeState = para.is_enable;
    global()->GenlockChangeHandler();
    // The panel hears the new reference's state at the next measurement.
    if (groupChanged && vr.VideoBypass != 1)
        resetReportedGenlockState();
    storeGeneralRecord();
}

void Tprocess::Sprocess_FtbTimeChanged(ipcHeaderInfo*, int, char* data)
{
    Banner banner("Ftb Time Para");
    const uint16_t time = PayloadAs<uint16_t>(data);
    // The record holds up to 2 s; a longer fade would hold the change worker for as long as 11 minutes.
    if (time > kFtbTimeMax) {
        VNTC_LOG(kTraceError, "fade-to-black time out of range, not stored: " << time);
        return;
    }
    generalRecord().FtbTime = time;
    storeGeneralRecord();
}

void Tprocess::Sprocess_SourceEffectChanged(ipcHeaderInfo*, int, char* data)
{
    Banner banner("Source Effect Para");
    const _SourceEffect_t para = PayloadAs<_SourceEffect_t>(data);
    generalRecord().SourceEffect = para.is_enable;
    generalRecord().SourceEffectTime = para.change_time;
    storeGeneralRecord();
}

void Tprocess::Sprocess_IpParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    Banner banner("IP Para");
    GeneralVal_T& vr = generalRecord();
    std::memcpy(recordBytes(vr) + offsetof(GeneralVal_T, IpAdr), data, sizeof(_IpPara_t));
    global()->IpChangedHandler();
    storeGeneralRecord();
    // What flash holds is what counts; a record that cannot be read back is kept as it is rather than zeroed.
    GeneralVal_T stored;
    if (DriverUtil::getInstance()->ReadRecordFromFlash(kFlashGeneralRecord, stored) == 0)
        vr = stored;
    else
        VNTC_LOG(kTraceError, "general record not read back");
    VNTC_LOG(kTraceInfo, "after write flash ,read again ipaddr:" << IpAddressText(vr));
    if (Tprocess_ctl::IsFromFpx(ipcHeader))
        return;
    Tprocess_ctl::SendIpModeNotify(vr.DhcpEn);
    if (vr.DhcpEn != kDhcpOn)
        Tprocess_ctl::SendIpNotify(recordBytes(vr) + offsetof(GeneralVal_T, IpAdr));
}

void Tprocess::Sprocess_ImageCtrlChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    Banner banner("Image Ctrl Para");
    const _ImgCtrlPara_t para = PayloadAs<_ImgCtrlPara_t>(data);
    Data_Screen* screen = Data_Screen::getInstance();
    const OutputReSulution_T res = screen->SolutionParaReg.OutputRes;
    GeneralVal_T& vr = generalRecord();
    vr.DispMode = para.image_mode;
    vr.TestPatten = para.test_mode;
    uint8_t& oldMode = getInstance()->OldDispMode;
    // In video bypass the output follows the bypass source; the test pattern needs the daemon's own timing and
    // screen, and leaving it gives the bypass its screen back.
    if (vr.VideoBypass == 1 && vr.DispMode == TestPatten) {
        if (oldMode < TestPatten)
            screen->OutputResSet(0, res.OutResHor, res.OutResVer, res.OutResFrame);
        vr.VideoBypass = 0;
        screen->ScreenChangeHandler();
        vr.VideoBypass = 1;
    } else if (vr.VideoBypass == 1 && oldMode >= TestPatten) {
        screen->OutputResSet(0, res.OutResHor, res.OutResVer, res.OutResFrame);
        screen->ScreenChangeHandler();
    }
    oldMode = vr.DispMode;
    global()->DispModeChangedHandler();
    storeGeneralRecord();
    if (!Tprocess_ctl::IsFromFpx(ipcHeader))
        Tprocess_ctl::SendDispModeNotify(vr.DispMode);
}

void Tprocess::Sprocess_TestImageParaChanged(ipcHeaderInfo*, int, char* data)
{
    Banner banner("Test Image Para");
    const _TestPara_t para = PayloadAs<_TestPara_t>(data);
    GeneralVal_T& vr = generalRecord();
    vr.TestBriValue = para.TestBriValue;
    vr.TestSpaceValue = para.TestSpaceValue;
    vr.TestSpdValue = para.TestSpdValue;
    global()->TestPattenChangedHandler();
    storeGeneralRecord();
}

void Tprocess::Sprocess_SplicingParaChanged(ipcHeaderInfo*, int, char* data)
{
    Banner banner("Splicing Para");
    const _SplicPara_t para = PayloadAs<_SplicPara_t>(data);
    GeneralVal_T& vr = generalRecord();
    vr.SplicSwitch = para.Switch;
    std::memcpy(vr.SplicName, para.name, sizeof vr.SplicName);
    VNTC_LOG(kTraceInfo, "para->Switch : " << para.Switch << "  para->name :" << para.name[0] << para.name[1]
                                           << para.name[2] << para.name[3]);
    VNTC_LOG(kTraceInfo, "VR_State.SplicSwitch : " << vr.SplicSwitch << "  VR_State.name :" << vr.SplicName[0]
                                                   << vr.SplicName[1] << vr.SplicName[2] << vr.SplicName[3]);
    // The panel hears the splicing settings whoever changed them.
    uint8_t bytes[sizeof para];
    std::memcpy(bytes, &para, sizeof bytes);
    Tprocess_ctl::SendParaToFpx(reg::kSplicingReport, bytes, sizeof bytes);
    global()->SplicingParaChangedHandle();
    storeGeneralRecord();
}

void Tprocess::Sprocess_AudioOutputSetParaChanged(ipcHeaderInfo*, int, char* data)
{
    Banner banner("AudioOutputSet Para");
    const _AudioOutputSet_t para = PayloadAs<_AudioOutputSet_t>(data);
    GeneralVal_T& vr = generalRecord();
    vr.AudioOutputSelect = para.OutputSelect;
    vr.AudioVolume = para.Volume;
    VNTC_LOG(kTraceInfo, "VR_State.AudioOutputSelect == " << vr.AudioOutputSelect);
    VNTC_LOG(kTraceInfo, "VR_State.AudioVolume == " << vr.AudioVolume);
    global()->AudioOutputSetHandler();
    storeGeneralRecord();

    // The working scene keeps the output; the inputs' half of its audio record starts again from zero.
    AudioScenePara_t scene;
    std::memset(&scene, 0, sizeof scene);
    scene.Outputpara.OutputSelect = vr.AudioOutputSelect;
    scene.Outputpara.Volume = vr.AudioVolume;
    VNTC_LOG(kTraceInfo, "AudioParaTemp.Outputpara.OutputSelect == " << scene.Outputpara.OutputSelect);
    VNTC_LOG(kTraceInfo, "AudioParaTemp.Outputpara.Volume == " << scene.Outputpara.Volume);
    DriverUtil::getInstance()->WriteRecordToFlash(kFlashWorkingSceneAudio, scene, "audio record");
    SyncStorage();
}

void Tprocess::Sprocess_GriddBypassParaChanged(ipcHeaderInfo*, int, char* data)
{
    Banner banner("GriddBypass Para");
    const uint8_t bypass = PayloadAs<uint8_t>(data);
    GeneralVal_T& vr = generalRecord();
    const bool switchedOff = vr.VideoBypass != bypass && bypass == 0;
    vr.VideoBypass = bypass;
    global()->GriddBypassHandler();
    storeGeneralRecord();
    global()->InputMosaicHandler();
    // Back on the daemon's own timing, genlock locks again from the start.
    if (switchedOff) {
        resetReportedGenlockState();
        global()->ResetGenlockState();
    }
    Data_Screen::getInstance()->SendSolutionPara(0);
}

void Tprocess::Sprocess_3DParaChanged(ipcHeaderInfo*, int, char* data)
{
    Banner banner("3D Para");
    Data_Global* g = global();
    g->_3DParaOld = g->_3DPara;
    g->_3DPara = PayloadAs<_3D_Para_t>(data);

    // The emitter's launcher fields are the feature registers', as stored; the payload's are not used.
    uint8_t launcher[1 + sizeof g->_3DPara.LauncherDelayCnt];
    std::memset(launcher, 0, sizeof launcher);
    uint8_t* record = reinterpret_cast<uint8_t*>(&g->_3DPara);
    if (DriverUtil::getInstance()->ReadBytesFromFlash(kFlashParamAreaNumber, kFlash3DLauncher, sizeof launcher,
                                                      launcher)
        == 0)
        std::memcpy(record + offsetof(_3D_Para_t, LauncherState), launcher, sizeof launcher);
    const uint32_t delay = g->_3DPara.LauncherDelayCnt[0] | g->_3DPara.LauncherDelayCnt[1] << 8
                           | static_cast<uint32_t>(g->_3DPara.LauncherDelayCnt[2]) << 16;
    VNTC_LOG(kTraceInfo, "======== Read 3D Lun state: " << g->_3DPara.LauncherState << " cnt:" << delay
                                                         << " ================");
    if (std::memcmp(&g->_3DPara, &g->_3DParaOld, sizeof(_3D_Para_t)) == 0)
        return;

    const _3D_Para_t& p = g->_3DPara;
    VNTC_LOG(kTraceInfo, "Enable" << p.Enable);
    VNTC_LOG(kTraceInfo, "LeftOrRightFirst" << p.LeftOrRightFirst);
    VNTC_LOG(kTraceInfo, "VideoType" << p.VideoType);
    VNTC_LOG(kTraceInfo, "lift-right  StartPosRight" << static_cast<unsigned>(p.StartPosRight[0]));
    VNTC_LOG(kTraceInfo, "up-down  StartPosRight" << static_cast<unsigned>(p.StartPosRight[1]));
    VNTC_LOG(kTraceInfo, "3D lun  status :" << p.LauncherState);
    VNTC_LOG(kTraceInfo, "3D lun  delay cnt:" << delay);
    g->_3DChangedHandler();
    Data_Layer::getInstance()->WindowsUpdate(0, 1);
    DriverUtil::getInstance()->WriteRecordToFlash(kFlash3DRecord, g->_3DPara, "3D record");
    DriverUtil::getInstance()->WriteRecordToFlash(kFlashWorkingScene3D, g->_3DPara, "3D record");
    g->_3DParaOld = g->_3DPara;
}

} // namespace ZORV_VNTC
