#include "data_common.h"

#include "driverutil.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cstdio>
#include <cstring>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr uint8_t kFlashArea = kFlashParamAreaNumber;
constexpr uint8_t kSyncModeSourceNum = 8;

template <class Record>
void readRecord(uint32_t offset, Record& record)
{
    uint8_t bytes[sizeof(Record)];
    std::memset(bytes, 0, sizeof bytes);
    DriverUtil::getInstance()->ReadBytesFromFlash(kFlashArea, offset, sizeof bytes, bytes);
    std::memcpy(&record, bytes, sizeof bytes);
}

void logAddress(const char* text, const GeneralVal_T& v)
{
    char ip[32];
    std::snprintf(ip, sizeof ip, "%d.%d.%d.%d", v.IpAdr[0], v.IpAdr[1], v.IpAdr[2], v.IpAdr[3]);
    VNTC_LOG(kTraceInfo, text << ip);
}

uint8_t repairedLoadPVW(uint8_t stored) { return stored > 10 && stored != 255 ? 0 : stored; }

} // namespace

GeneralVal_T DefaultGeneralRecord()
{
    GeneralVal_T v;
    std::memset(&v, 0, sizeof v);
    v.SourceEffect = 0;
    v.SourceEffectTime = 50;
    v.DispMode = 0;
    v.TestPatten = 255;
    for (int i = 0; i < 4; ++i) {
        v.IpAdr[i] = 255;
        v.SubMask[i] = 255;
        v.GateWay[i] = 255;
    }
    v.DhcpEn = 0;
    v.SceneNo = 0;
    v.SyncModeState = 0;
    v.SyncModeSel = 0;
    v.SysMode = 0;
    v.FtbSupport = 1;
    v.FtbTime = 0;
    v.TestBriValue = 2;
    v.TestSpaceValue = 4;
    v.TestSpdValue = 2;
    v.SplicSwitch = 0;
    v.AudioOutputSelect = 0;
    v.AudioVolume = 50;
    v.VideoBypass = 0;
    return v;
}

VNTC_SINGLETON(Data_Global)

Data_Global::Data_Global() : VR_State(DefaultGeneralRecord()) {}

void Data_Global::ReadVsOpData(storage_type_t storage_type, void*)
{
    VNTC_LOG(kTraceInfo, "ReadVsOpData enter storage_type_t=:" << static_cast<int>(storage_type));
    switch (storage_type) {
    case BasicSavedReg_Data:
        DriverUtil::getInstance()->ReadBytesFromFlash(kFlashArea, kFlashBasicRecord, kFlashBasicRecordLength,
                                                      Data_Preset::getInstance()->BasicHardWareReg);
        break;
    case MenuSavedValue_Data:
        DriverUtil::getInstance()->ReadBytesFromFlash(kFlashArea, kFlashMenuRecord, kFlashMenuRecordLength,
                                                      Data_Preset::getInstance()->MenuPara);
        break;
    case VRState_Data:
        VNTC_LOG(kTraceInfo, "===============Read VRState_Data:==================");
        readRecord(kFlashGeneralRecord, VR_State);
        break;
    case ScrPara_Data: {
        ScreenPara_T& screen = Data_Screen::getInstance()->Screen2ParaReg;
        VNTC_LOG(kTraceInfo, "%%%%%%%%%%%%%%%%%%%%%%%% SF1_ScreenParaADDR X=:" << screen.ScrNo[0].ScrStartX);
        readRecord(kFlashScreenRecord, screen);
        VNTC_LOG(kTraceInfo, "%%%%%%%%%%%%%%%%%%%%%%%% SF1_ScreenParaADDR X=:" << screen.ScrNo[0].ScrStartX);
        break;
    }
    case OutputResPara_Data:
        readRecord(kFlashOutputResRecord, Data_Screen::getInstance()->SolutionParaReg);
        break;
    default:
        break;
    }
}

void Data_Global::InitParaTableFromFlash()
{
    ReadVsOpData(BasicSavedReg_Data, nullptr);

    readRecord(kFlashGeneralRecord, VR_State);
    logAddress("InitParaTableFromFlash : read flash ipaddr:", VR_State);
    ReadVsOpData(VRState_Data, nullptr);

    GeneralVal_T& v = VR_State;
    if (v.SourceEffect > 1)
        v.SourceEffect = 0;
    if (v.SourceEffectTime < 50 || v.SourceEffectTime > 200)
        v.SourceEffectTime = 50;

    _LoadScene_T load;
    readRecord(kFlashLoadSceneRecord, load);
    v.SceneNo = repairedLoadPVW(load.LoadPVW);

    if (v.SyncModeState > 1)
        v.SyncModeState = 0;
    VNTC_LOG(kTraceInfo, "--------------- InitParaTableFromFlash : read flash VR_State.SyncModeSel:"
                             << v.SyncModeSel << "------------");
    if (v.SyncModeSel > 7) {
        const uint8_t old = v.SyncModeSel;
        v.SyncModeSel = 3;
        VNTC_LOG(kTraceInfo, "---------------  VR_State.SyncModeSel is:" << old << " more than SYNC_MODE_SOURCE_NUM :"
                                                                       << kSyncModeSourceNum << "------------");
    }

    v.SysMode = 0;
    v.DispMode = NormalDisp;
    v.TestPatten = 5;
    v.TestBriValue = 3;
    v.TestSpaceValue = 5;
    v.TestSpdValue = 3;
    v.FtbSupport = 1;

    if (v.FtbTime > 200)
        v.FtbTime = 0;
    if (v.AudioOutputSelect > 4 && v.AudioOutputSelect != 0xF0)
        v.AudioOutputSelect = 0;
    if (v.AudioVolume > 100)
        v.AudioVolume = 50;
    if (v.VideoBypass > 1)
        v.VideoBypass = 0;

    VNTC_LOG(kTraceInfo, "InitParaTableFromFlash : RK7P  000.");
    Init_IP();

    uint8_t bytes[sizeof(GeneralVal_T)];
    std::memcpy(bytes, &VR_State, sizeof bytes);
    DriverUtil::getInstance()->WriteDataToFlash(kFlashArea, kFlashGeneralRecord, sizeof bytes, bytes);

    VNTC_LOG(kTraceInfo, "InitParaTableFromFlash : RK7P  111.");
    UpdateInputPara();
    VNTC_LOG(kTraceInfo, "InitParaTableFromFlash : RK7P  222.");

    ReadVsOpData(ScrPara_Data, nullptr);
    UpdateScreenPara();

    InitInputBackupPara();

    _LoadScene_T& stored = Data_Preset::getInstance()->LoadScene;
    readRecord(kFlashLoadSceneRecord, stored);
    stored.LoadPVW = repairedLoadPVW(stored.LoadPVW);
}

VNTC_SINGLETON(Data_Preset)

Data_Preset::Data_Preset() = default;

} // namespace ZORV_VNTC
