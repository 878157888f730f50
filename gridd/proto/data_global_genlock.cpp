// The genlock settings of the general record and the FPGA's genlock reports, joined to the genlock control and to
// the genlock status the panel shows.

#include "data_common.h"
#include "genlock.h"
#include "inputSource.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

namespace {

using Guard = CMutexGuardT<CMutexThreadRecursive>;

bool bypassOn() { return Data_Global::getInstance()->VR_State.VideoBypass == 1; }

// The source of the input group that genlock selection `sel` (1 to 8) names, or null.
source_t* selectedSource(uint8_t sel)
{
    const unsigned group = sel - 1u;
    if (sel == 0 || group >= EN_INPUT_GROUP_NUM)
        return nullptr;
    return InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(group));
}

// The timing state of the selected reference: the reference input's, or that of the selected group's input. A
// group without a source has no signal to lock to.
uint8_t referenceTimingState()
{
    const Data_Global* global = Data_Global::getInstance();
    const uint8_t sel = global->VR_State.SyncModeSel;
    if (sel == 0)
        return global->genlock_state;
    if (selectedSource(sel) == nullptr)
        return 0;
    return Data_Layer::getInstance()->InputSolutionSaveAllTimes[sel - 1].InSourceTimeState;
}

// The status of genlock as the panel shows it, from the settings, the reference and the control state.
uint8_t derivedStatus()
{
    const Data_Global* global = Data_Global::getInstance();
    if (global->VR_State.SyncModeState == 0)
        return EN_GENLOCK_CLOSE;
    if (bypassOn())
        return global->genlock_state != 0 ? EN_GENLOCK_LOCK : EN_GENLOCK_ERR;
    const en_genlock_state state = Genlock::getInstance()->g_genlock_state;
    if (referenceTimingState() != 0 && state == GENLOCK_STATE_ADJ)
        return EN_GENLOCK_ADJ;
    if (referenceTimingState() != 0 && state == GENLOCK_STATE_LOCK)
        return EN_GENLOCK_LOCK;
    return EN_GENLOCK_ERR;
}

// The status of a control state alone.
uint8_t statusOfState(en_genlock_state state)
{
    switch (state) {
    case GENLOCK_STATE_ADJ:
        return EN_GENLOCK_ADJ;
    case GENLOCK_STATE_LOCK:
        return EN_GENLOCK_LOCK;
    case GENLOCK_STATE_IDLE:
        return EN_GENLOCK_CLOSE;
    default:
        return EN_GENLOCK_ERR;
    }
}

} // namespace

void Data_Global::GenlockChangeHandler()
{
    VNTC_LOG(kTraceInfo, "===================GenlockSwitchChangeHandler===============");
    Genlock* genlock = Genlock::getInstance();
    const uint8_t on = VR_State.SyncModeState;
    const uint8_t sel = VR_State.SyncModeSel;
    if (sel == 0) {
        genlock->genlock_set_adj(on, 0, genlock_state);
    } else if (const source_t* source = selectedSource(sel)) {
        genlock->genlock_set_adj(on, static_cast<uint8_t>(source->input_ch + 1), referenceTimingState());
    } else {
        VNTC_LOG(kTraceError, "genlock group " << sel - 1 << " has no source");
        genlock->genlock_set_adj(on, kGenlockNoSource, 0);
    }
    const uint8_t status = derivedStatus();
    Tprocess_ctl::SendGenlockNotify(status);
    VNTC_LOG(kTraceInfo, "=============== genlock status  to fpx:" << status);
}

void Data_Global::GenlockFpgaChangeHandler()
{
    // Only every second report reaches the control law: the output needs a frame to follow a correction.
    ++config_filter;
    if (config_filter <= 1) {
        ++config_filter;
        return;
    }
    config_filter = 0;
    if (bypassOn())
        return;

    Genlock* genlock = Genlock::getInstance();
    Guard lock(genlock->m_genlockMutex);
    if (genlock->OpenPending()) {
        VNTC_LOG(kTraceInfo, "genlock report dropped: locking restarts");
        return;
    }
    const en_genlock_state state = genlock->g_genlock_state;
    if (VR_State.SyncModeState != 0 && (state == GENLOCK_STATE_ADJ || state == GENLOCK_STATE_LOCK)) {
        const double fk = genlock->genlock_phase_calc(fpga_para);
        if (fk != 0)
            Data_Screen::getInstance()->OutputResSet(fk);
    }
    VNTC_LOG(kTraceInfo, "g_genlock_state_last = " << static_cast<int>(genlock->g_genlock_state_last));
    VNTC_LOG(kTraceInfo, "g_genlock_state = " << static_cast<int>(genlock->g_genlock_state));
    if (genlock->g_genlock_state != genlock->g_genlock_state_last && qipc_fpx_alive != 0) {
        genlock->g_genlock_state_last = genlock->g_genlock_state;
        Tprocess_ctl::SendGenlockNotify(statusOfState(genlock->g_genlock_state));
    }
}

void Data_Global::ResetGenlockState()
{
    if (VR_State.SyncModeState == 0)
        return;
    Genlock* genlock = Genlock::getInstance();
    if (referenceTimingState() == kTimingStable) {
        genlock->genlock_set_rst(kGenlockNoSource, 1);
        const en_genlock_state state = genlock->g_genlock_state;
        const bool running = state == GENLOCK_STATE_ADJ || state == GENLOCK_STATE_LOCK;
        Tprocess_ctl::SendGenlockNotify(running ? statusOfState(state) : uint8_t(EN_GENLOCK_ERR));
    } else {
        genlock->genlock_set_rst(kGenlockNoSource, 0);
        Tprocess_ctl::SendGenlockNotify(EN_GENLOCK_ERR);
    }
}

void Data_Global::SendSyncStatustoFPX()
{
    VNTC_LOG(kTraceInfo, "===================SendSyncStatustoFPX===============");
    const uint8_t status = derivedStatus();
    Tprocess_ctl::SendGenlockNotify(status);
    VNTC_LOG(kTraceInfo, "=============== send genlock status  to fpx:" << status);
}

} // namespace ZORV_VNTC
