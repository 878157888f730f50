#include "changework.h"

#include "changekeys.h"
#include "data_common.h"
#include "handlerutil.h"
#include "hardwarewaits.h"
#include "modellock.h"
#include "tprocess_ctl.h"

#include <cstdint>
#include <cstring>

namespace ZORV_VNTC {

namespace {

// The waits a handler makes on a road that the message, the records or the general record's settings choose
// (the transition's and the fade's lengths, whether genlock is on). Called with the model lock held.
using Road = unsigned (*)(const char* payload);

const GeneralVal_T& settings() { return Data_Global::getInstance()->VR_State; }
const WinVal_T& window0() { return Data_Layer::getInstance()->WindowParaReg.Win[0]; }

// The soft source transition of the main window, while the source-switch effect is on.
unsigned transitionMs()
{
    const GeneralVal_T& v = settings();
    if (v.SourceEffect == 0 || v.VideoBypass != 0)
        return 0;
    const unsigned effectTime = v.SourceEffectTime;
    return 2 * kMixSettleMs + 3 * kLayerSettleMs + kMixSteps * (effectTime * 10u / kMixSteps);
}

unsigned genlockRestart(const char*) { return settings().SyncModeState != 0 ? kGenlockOpenSettleMs : 0; }

unsigned genlockSwitchedOn(const char* payload)
{
    return PayloadAs<_SyncPara_t>(payload).is_enable != 0 ? kGenlockOpenSettleMs : 0;
}

// A load, or the working scene cleared, reloads the working scene.
unsigned sceneReload(const char* payload)
{
    const auto op = PayloadAs<_SceneOpe_T>(payload);
    const bool reload =
        op.ope_type == EN_SCENE_LOAD || (op.ope_type == EN_SCENE_CLEAR && op.scene_type == EN_SCENE_PVW);
    return reload ? kReloadSettleMs : 0;
}

unsigned dhcpSwitch(const char* payload)
{
    return PayloadAs<_IpPara_t>(payload).DhcpEn == kDhcpOn ? kDhcpSwitchSettleMs : 0;
}

// Black entered or left.
unsigned fade(const char* payload)
{
    if (PayloadAs<_ImgCtrlPara_t>(payload).image_mode != KillDisp && Data_Global::getInstance()->BlackDisp_flag == 0)
        return 0;
    const unsigned fadeTime = settings().FtbTime;
    return 2 * kFadeSettleMs + kFadeSteps * (fadeTime * 10u / kFadeSteps);
}

// The main window's source: a soft transition, or the mosaic left.
unsigned mainWindowSource(const char* payload)
{
    if (PayloadAs<_WindowSourcePara_T>(payload).WinNo != 0)
        return 0;
    return IsWindowMosaicCode(window0().InputSource) ? kMosaicSettleMs : transitionMs();
}

// The main window's record that changes its source only makes a soft transition.
unsigned mainWindowSourceOnly(const char* payload)
{
    const auto p = PayloadAs<WinVal_T>(payload);
    WinVal_T now = window0();
    if (p.WinNo != 0 || p.GrpNo == now.GrpNo)
        return 0;
    now.GrpNo = p.GrpNo;
    now.InputSource = p.InputSource;
    return std::memcmp(&now, &p, sizeof p) == 0 ? transitionMs() : 0;
}

unsigned mosaicLeft(const char*) { return IsWindowMosaicCode(window0().InputSource) ? kMosaicSettleMs : 0; }

struct KeyWork {
    int32_t key;
    unsigned fixedMs; // the settle times every run of the handler waits
    Road road;        // and those of the road it takes
};

// One row a key, in key order. The programme output's first change since the start times the preview output too,
// and so does a preview change while the preview is shown on the programme output; the display mode from black
// shows the cards, fades back and releases them, and a test pattern in video bypass times the output again; the
// 3D settings time the programme and the preview output; a whole window waits for the mosaic unless it moves onto
// it.
constexpr KeyWork kKeyWork[] = {
    {BasicDataKey, 0, nullptr},
    {MenuDataKey, 0, nullptr},
    {SceneParaKey, 0, &sceneReload},
    {SceneRenameKey, 0, nullptr},
    {InputSourceKey, 0, &genlockRestart},
    {InputColorSpaceKey, 0, nullptr},
    {InputHdcpKey, 0, nullptr},
    {InputAudioKey, 0, nullptr},
    {InputResParaKey, 0, nullptr},
    {InputMosaicParaKey, 0, nullptr},
    {InputBackupParaKey, 0, nullptr},
    {ScreenParaKey, 0, nullptr},
    {OutResParaKey, 3 * kOutputSettleMs, &genlockRestart},
    {GenlockParaKey, 0, &genlockSwitchedOn},
    {FtbTimeKey, 0, nullptr},
    {ImageQulityParaKey, 0, nullptr},
    {ImageQulityParaAllKey, 0, nullptr},
    {SourceEffectKey, 0, nullptr},
    {IpParaKey, 0, &dhcpSwitch},
    {ImageCtrlKey, 3 * kCardSettleMs + kOutputSettleMs, &fade},
    {TestImageParaKey, 0, nullptr},
    {SplicingParaKey, 0, nullptr},
    {AudioOutputSetKey, 0, nullptr},
    {GriddBypassParaKey, 0, &genlockRestart},
    {_3DParaKey, 3 * kOutputSettleMs, &genlockRestart},
    {WindowSwitchParaKey, 0, nullptr},
    {WindowSourceParaKey, 0, &mainWindowSource},
    {WindowPosParaKey, 0, nullptr},
    {WindowPriorityKey, 0, nullptr},
    {WindowTransparencyKey, 0, nullptr},
    {WindowCutParaKey, 0, nullptr},
    {AllWindowCutParaKey, 0, nullptr},
    {WindowAllParaKey, kMosaicSettleMs, &mainWindowSourceOnly},
    {AllWindowParaKey, 0, &mosaicLeft},
    {SelfTestParaKey, 0, nullptr},
    {OSDParaInfoKey, 0, nullptr},
};

constexpr bool rowsInKeyOrder()
{
    for (int k = 0; k < TotalKeyNum; ++k)
        if (kKeyWork[k].key != k)
            return false;
    return true;
}
static_assert(sizeof kKeyWork / sizeof kKeyWork[0] == TotalKeyNum && rowsInKeyOrder(), "one row a key, in order");

// The work of the daemon that keeps its place among the changes is the factory reset, which waits for the flash
// before its restart.
constexpr unsigned kFactoryResetMs = kSyncSettleMs;

} // namespace

unsigned ChangeWorkMs(const MCUProcessDataBlock& block)
{
    if (block.m_work)
        return block.m_key == BasicDataKey ? kFactoryResetMs : 0; // else: what replaced window changes still count
    const int32_t key = block.m_key;
    // A key without a handler, or a message too short for its record, is dropped by the change table.
    if (key < 0 || key >= TotalKeyNum || block.getDataLen() < ChangeKeyRecordLength(key))
        return kHandlerWorkMs;
    const KeyWork& row = kKeyWork[key];
    unsigned ms = kHandlerWorkMs + row.fixedMs;
    if (row.road != nullptr) {
        ModelGuard model;
        ms += row.road(reinterpret_cast<const char*>(block.getData()));
    }
    return ms;
}

} // namespace ZORV_VNTC
