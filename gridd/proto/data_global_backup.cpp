// Input backup: pairs of inputs that stand in for each other. A layer, or a region of the input mosaic, whose
// input has no stable signal is switched to the paired group when that one is stable, and back the same way.

#include "data_common.h"

#include "addr_global.h"
#include "driverutil.h"
#include "inputSource.h"
#include "mcuasyntask.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {

constexpr uint8_t kBackupOn = 0x5B;
constexpr uint8_t kNoBackup = 0xFF;   // a row's backup code: the row has no backup
constexpr int kLayerPairAB = 0;
constexpr int kLayerPairCD = 1;
constexpr int kMosaicPairs = 2;
constexpr uint8_t kBackupRows = 3;
constexpr int kMosaicRegions = 2;
constexpr en_input_group_t kNoGroup = EN_INPUT_INVALID;

bool hasStoredRecord(int32_t group) { return group >= 0 && group < EN_INPUT_GROUP_NUM; }

// A group's input has a stable signal when its stored input record says so.
bool stable(int32_t group)
{
    return hasStoredRecord(group)
           && Data_Layer::getInstance()->InputSolutionSaveAllTimes[group].InSourceTimeState == kTimingStable;
}

// The source code of a group as a byte; 255 for a group without a source.
uint8_t codeOfGroup(int32_t group)
{
    const source_t* s = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(group));
    return s != nullptr ? static_cast<uint8_t>(s->src_code) : static_cast<uint8_t>(EN_SC_UNDEFINE);
}

bool rowEnabled(const _InputBackupPara_t& b, int row)
{
    return b.SetPara.InputBackupPara[row].BackupPara.InputCode != kNoBackup;
}

// A switch flips the substitution state. Going to the backup, the state names the group left, the layer's or
// region's own; coming back, the backup that failed, with the flag cleared.
void switchedFrom(BackupPara_t& state, int32_t left)
{
    state.BackupInput = left;
    state.BackupFlg = state.BackupFlg != 0 ? 0 : 1;
}

// Without a usable backup nothing switches. A layer or region on its own group notes the group without a signal;
// one that shows a backup keeps its state, which still names its own group: cleared here, the switch back would
// raise the flag again, and a restart would take the layer to the backup that failed.
void noUsableBackup(BackupPara_t& state, int32_t g)
{
    if (state.BackupFlg == 0)
        state.BackupInput = g;
}

// A substitution state from flash: a flag other than 0 and 1 means nothing, and is cleared with its group.
void repairState(BackupPara_t& state)
{
    if (state.BackupFlg > 1) {
        state.BackupInput = 0;
        state.BackupFlg = 0;
    }
}

} // namespace

en_input_group_t Data_Global::FindInputBackupGroup(en_input_group_t group)
{
    switch (group) {
    case EN_INPUT_A:
        return rowEnabled(InputBackup, kLayerPairAB) ? EN_INPUT_B : kNoGroup;
    case EN_INPUT_B:
        return rowEnabled(InputBackup, kLayerPairAB) ? EN_INPUT_A : kNoGroup;
    case EN_INPUT_C:
        return rowEnabled(InputBackup, kLayerPairCD) ? EN_INPUT_D : kNoGroup;
    case EN_INPUT_D:
        return rowEnabled(InputBackup, kLayerPairCD) ? EN_INPUT_C : kNoGroup;
    default:
        return kNoGroup;
    }
}

en_input_group_t Data_Global::FindMosaicBackupGroup(en_input_group_t group)
{
    if (!rowEnabled(InputBackup, kMosaicPairs))
        return kNoGroup;
    switch (group) {
    case EN_INPUT_A:
        return EN_INPUT_C;
    case EN_INPUT_B:
        return EN_INPUT_D;
    case EN_INPUT_C:
        return EN_INPUT_A;
    case EN_INPUT_D:
        return EN_INPUT_B;
    default:
        return kNoGroup;
    }
}

void Data_Global::InitInputBackupPara()
{
    DriverUtil::getInstance()->ReadRecordFromFlash(zorv::kFlashInputBackupRecord, InputBackup);
    _InputBackupSetPara_t& set = InputBackup.SetPara;
    if (set.Switch != 0 && set.Switch != kBackupOn)
        set.Switch = 0;
    set.GroupTotalNum = kBackupRows;
    const int32_t mosaic = InputSource::getInstance()->InputMosaicGroup;
    const int32_t mains[kBackupRows] = {EN_INPUT_A, EN_INPUT_C, mosaic};
    const int32_t backups[kBackupRows] = {EN_INPUT_B, EN_INPUT_D, mosaic};
    for (int row = 0; row < kBackupRows; ++row) {
        BackupIputPara_t& r = set.InputBackupPara[row];
        r.InputPara.InputCardNo = static_cast<uint8_t>(mains[row]);
        r.InputPara.InputCode = codeOfGroup(mains[row]);
        r.BackupPara.InputCardNo = static_cast<uint8_t>(backups[row]);
        // A backup code of 0 is what an unset row holds: no backup.
        if (r.BackupPara.InputCode == 0)
            r.BackupPara.InputCode = kNoBackup;
    }

    // Every substitution in force when the record was stored is undone in the live records.
    WinVal_T* win = Data_Layer::getInstance()->WindowParaReg.Win;
    for (int layer = 0; layer < kWindowCount; ++layer) {
        BackupPara_t& state = InputBackup.LayerBackup[layer];
        repairState(state);
        if (state.BackupFlg == 1) {
            if (hasStoredRecord(state.BackupInput))
                win[layer].GrpNo = static_cast<uint8_t>(state.BackupInput);
            state.BackupFlg = 0;
        }
    }
    for (int region = 0; region < kMosaicRegions; ++region) {
        BackupPara_t& state = InputBackup.MosaicBackup[region];
        repairState(state);
        if (state.BackupFlg == 1) {
            if (hasStoredRecord(state.BackupInput)) {
                MosaicPara.InputPara[region].CardNo = static_cast<uint8_t>(state.BackupInput);
                MosaicPara.InputPara[region].SourceCode = codeOfGroup(state.BackupInput);
            }
            state.BackupFlg = 0;
        }
    }
    for (int row = 0; row < kBackupRows; ++row) {
        const BackupIputPara_t& r = set.InputBackupPara[row];
        VNTC_LOG(kTraceInfo, "InputCode" << r.InputPara.InputCode);
        VNTC_LOG(kTraceInfo, "InputCardNo" << r.InputPara.InputCardNo);
        VNTC_LOG(kTraceInfo, "InputCode" << r.BackupPara.InputCode);
        VNTC_LOG(kTraceInfo, "InputCardNo" << r.BackupPara.InputCardNo);
    }
    // Inputs settle after start-up before a backup may switch.
    InputBackupSkipFlg = 1;
    McuAsynTask::instance()->Wake();
}

void Data_Global::InputBackupHandler()
{
    VNTC_LOG(kTraceInfo, "======== InputBackupHandler InputBackupSkipFlg = " << InputBackupSkipFlg << "======");
    if (InputBackupSkipFlg != 0 || InputBackup.SetPara.Switch != kBackupOn)
        return;
    InputSource* in = InputSource::getInstance();
    Data_Layer* layers = Data_Layer::getInstance();
    // A layer or region switched, to the backup or back; the group a layer on its own group was last found without
    // a signal is not worth a store on its own.
    bool switched = false;

    for (int region = 0; region < kMosaicRegions; ++region) {
        MosaicPara_t& p = MosaicPara.InputPara[region];
        const int32_t g = p.CardNo;
        // A region without an input group (an unused region names none) can have no backup.
        if (!hasStoredRecord(g) || stable(g))
            continue;
        BackupPara_t& state = InputBackup.MosaicBackup[region];
        const en_input_group_t b = FindMosaicBackupGroup(static_cast<en_input_group_t>(g));
        VNTC_LOG(kTraceInfo, "======== mosaic backup_group = " << b << "======");
        // The backup's source is looked up before anything changes.
        const source_t* src = b != kNoGroup && stable(b) ? in->GetSourceByGroup(b) : nullptr;
        if (b != kNoGroup && stable(b) && src == nullptr)
            VNTC_LOG(kTraceError, "=========== mosaic backup_group = " << b << " Src code error ============");
        if (src != nullptr) {
            p.CardNo = static_cast<uint8_t>(b);
            p.SourceCode = static_cast<uint8_t>(src->src_code);
            VNTC_LOG(kTraceInfo, "======== mosaic backup_group = " << p.CardNo << " ========");
            switchedFrom(state, g);
            switched = true;
            InputMosaicHandler();
        } else {
            noUsableBackup(state, g);
        }
        Tprocess_ctl::SendInputMosaicNotify(MosaicPara);
    }

    WinVal_T* win = layers->WindowParaReg.Win;
    for (uint8_t layer = 0; layer < kWindowCount; ++layer) {
        const int32_t g = win[layer].GrpNo;
        if (!hasStoredRecord(g) || stable(g))
            continue;
        BackupPara_t& state = InputBackup.LayerBackup[layer];
        const en_input_group_t b = FindInputBackupGroup(static_cast<en_input_group_t>(g));
        VNTC_LOG(kTraceInfo, "======== EffectWindow backup_group = " << b << " Grep no=" << g << "======");
        const source_t* src = b != kNoGroup && stable(b) ? in->GetSourceByGroup(b) : nullptr;
        if (b != kNoGroup && stable(b) && src == nullptr)
            VNTC_LOG(kTraceError, "=========== Src backup_group = " << b << " Src code error ============");
        if (src != nullptr) {
            win[layer].GrpNo = static_cast<uint8_t>(b);
            win[layer].InputSource = static_cast<uint8_t>(src->src_code);
            switchedFrom(state, g);
            switched = true;
            layers->WindowsUpdate(layer, 1);
            layers->WindowCutReport(layer);
        } else {
            noUsableBackup(state, g);
        }
        Tprocess_ctl::SendLayerNotify(layer, win[layer]);
    }

    // Stored, and flagged for PC software, only when the substitution state changed.
    if (!switched)
        return;
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashInputBackupRecord, InputBackup, "input backup record");
    uint8_t* flags = Addr_GlobalData::getInstance()->GlobalData;
    flags[kChangeFlagAny] = 1;
    flags[kChangeFlagWindows] = 1;
    VNTC_LOG(kTraceInfo, "======== Backup input para storage ===== =====");
    layers->StoreWindowRecord();
}

void Data_Global::UpdateInputBackupPara()
{
    std::memset(InputBackup.LayerBackup, 0, sizeof InputBackup.LayerBackup);
    std::memset(InputBackup.MosaicBackup, 0, sizeof InputBackup.MosaicBackup);
    InputBackupHandler();
}

void Data_Global::UpdateInputBackupPara(uint8_t mode, uint8_t num)
{
    if (mode != 0)
        std::memset(InputBackup.MosaicBackup, 0, sizeof InputBackup.MosaicBackup);
    else if (WindowInRange(num, "UpdateInputBackupPara"))
        std::memset(&InputBackup.LayerBackup[num], 0, sizeof InputBackup.LayerBackup[num]);
    InputBackupHandler();
}

} // namespace ZORV_VNTC
