/*
 * Loads the stored flash records into the data-model singletons at start-up and repairs the
 * general record before the rest of the start-up uses it. ReadVsOpData maps a storage type to the
 * place its record has in Data_Global, Data_Preset or Data_Screen. InitParaTableFromFlash calls it
 * in a fixed order: the general record is read, corrected and written back first, then the input,
 * screen and backup set-up follow. DefaultGeneralRecord gives VR_State defined values until that
 * load has run.
 */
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
// Used only in the trace text; the range itself is the 0 to 7 of the SyncModeSel row below, so
// change both together.
constexpr uint8_t kSyncModeSourceNum = 8;

template <class Record>
void readRecord(uint32_t offset, Record& record)
{
    DriverUtil::getInstance()->ReadRecordFromFlash(offset, record);
}

// Scene numbers up to 10 and the value 255 pass, the rest become 0: 10 stays 10, 11 gives 0.
uint8_t repairedLoadPVW(uint8_t stored) { return stored > 10 && stored != 255 ? 0 : stored; }

void traceSyncSourceRepair(unsigned old)
{
    VNTC_LOG(kTraceInfo, "---------------  VR_State.SyncModeSel is:" << old << " more than SYNC_MODE_SOURCE_NUM :"
                                                                   << kSyncModeSourceNum << "------------");
}

// A field of the general record that the loader brings into range at every start: a value outside lo..hi (and
// other than `keep`) becomes `fallback`. A row whose range is its fallback alone sets the field at every start.
struct GeneralRepair {
    size_t offset;
    size_t size; // 1 or 2 bytes
    unsigned lo;
    unsigned hi;
    unsigned fallback;
    int keep; // one more value that stays as it is, or -1
    void (*trace)(unsigned old);
};

// Offset and size come from the field itself, so a row follows any change of the record's layout.
#define VNTC_REPAIR(field, lo, hi, fallback, keep, trace)                                                        \
    GeneralRepair { offsetof(GeneralVal_T, field), sizeof(GeneralVal_T::field), lo, hi, fallback, keep, trace }
// The fallbacks differ in places from DefaultGeneralRecord: a default TestPatten of 255 becomes 5
// at the next load, and an out-of-range SyncModeSel becomes 3, not 0.
const GeneralRepair kGeneralRepairs[] = {
    VNTC_REPAIR(SourceEffect, 0, 1, 0, -1, nullptr),
    VNTC_REPAIR(SourceEffectTime, 50, 200, 50, -1, nullptr),
    VNTC_REPAIR(SyncModeState, 0, 1, 0, -1, nullptr),
    VNTC_REPAIR(SyncModeSel, 0, 7, 3, -1, &traceSyncSourceRepair),
    VNTC_REPAIR(SysMode, 0, 0, 0, -1, nullptr),
    VNTC_REPAIR(DispMode, NormalDisp, NormalDisp, NormalDisp, -1, nullptr),
    VNTC_REPAIR(TestPatten, 5, 5, 5, -1, nullptr),
    VNTC_REPAIR(TestBriValue, 3, 3, 3, -1, nullptr),
    VNTC_REPAIR(TestSpaceValue, 5, 5, 5, -1, nullptr),
    VNTC_REPAIR(TestSpdValue, 3, 3, 3, -1, nullptr),
    VNTC_REPAIR(FtbSupport, 1, 1, 1, -1, nullptr),
    VNTC_REPAIR(FtbTime, 0, 200, 0, -1, nullptr),
    VNTC_REPAIR(AudioOutputSelect, 0, 4, 0, 0xF0, nullptr),
    VNTC_REPAIR(AudioVolume, 0, 100, 50, -1, nullptr),
    VNTC_REPAIR(VideoBypass, 0, 1, 0, -1, nullptr),
};
#undef VNTC_REPAIR

void repairGeneralRecord(GeneralVal_T& v)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&v);
    for (const GeneralRepair& r : kGeneralRepairs) {
        // Cleared first because a 1-byte field fills only the low byte; this and the write below
        // rely on little-endian order.
        uint16_t value = 0;
        std::memcpy(&value, bytes + r.offset, r.size);
        // AudioOutputSelect 0xF0 lies outside 0 to 4 but equals keep and stays, while 5 becomes 0.
        // A keep of -1 matches nothing, as value is never negative.
        if ((value >= r.lo && value <= r.hi) || static_cast<int>(value) == r.keep)
            continue;
        if (r.trace != nullptr)
            r.trace(value);
        const uint16_t fallback = static_cast<uint16_t>(r.fallback);
        std::memcpy(bytes + r.offset, &fallback, r.size);
    }
}

} // namespace

std::string IpAddressText(const GeneralVal_T& v)
{
    char ip[32];
    std::snprintf(ip, sizeof ip, "%d.%d.%d.%d", v.IpAdr[0], v.IpAdr[1], v.IpAdr[2], v.IpAdr[3]);
    return ip;
}

GeneralVal_T DefaultGeneralRecord()
{
    GeneralVal_T v;
    // Fields not set below stay 0, so no undefined byte can reach flash when the record is
    // written.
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

// Only fills the record: values arrive unrepaired, so reading VRState_Data again after start-up
// brings back whatever flash holds.
void Data_Global::ReadVsOpData(storage_type_t storage_type, void*)
{
    VNTC_LOG(kTraceInfo, "ReadVsOpData enter storage_type_t=:" << static_cast<int>(storage_type));
    switch (storage_type) {
    case BasicSavedReg_Data:
        // The target is a plain array of 392 bytes, which the length constant must not exceed.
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
    VNTC_LOG(kTraceInfo, "InitParaTableFromFlash : read flash ipaddr:" << IpAddressText(VR_State));
    ReadVsOpData(VRState_Data, nullptr);

    _LoadScene_T load;
    readRecord(kFlashLoadSceneRecord, load);
    // The load-scene record decides the scene number, so this must follow the last read of
    // VR_State, which would overwrite it.
    VR_State.SceneNo = repairedLoadPVW(load.LoadPVW);
    VNTC_LOG(kTraceInfo, "--------------- InitParaTableFromFlash : read flash VR_State.SyncModeSel:"
                             << VR_State.SyncModeSel << "------------");
    repairGeneralRecord(VR_State);

    VNTC_LOG(kTraceInfo, "InitParaTableFromFlash : RK7P  000.");
    Init_IP();

    // Stores the repaired values and the scene number, along with any change Init_IP made to
    // VR_State.
    DriverUtil::getInstance()->WriteRecordToFlash(kFlashGeneralRecord, VR_State, "general record");

    VNTC_LOG(kTraceInfo, "InitParaTableFromFlash : RK7P  111.");
    UpdateInputPara();
    VNTC_LOG(kTraceInfo, "InitParaTableFromFlash : RK7P  222.");

    ReadVsOpData(ScrPara_Data, nullptr);
    UpdateScreenPara();

    // Returns layers and mosaic regions stored while on a backup to their own group in the live
    // records; reloading those records afterwards would undo this.
    InitInputBackupPara();

    _LoadScene_T& stored = Data_Preset::getInstance()->LoadScene;
    readRecord(kFlashLoadSceneRecord, stored);
    // Repaired in memory only; flash keeps the old number, so the next start repairs it again.
    stored.LoadPVW = repairedLoadPVW(stored.LoadPVW);
}

VNTC_SINGLETON(Data_Preset)

Data_Preset::Data_Preset() = default;

} // namespace ZORV_VNTC
