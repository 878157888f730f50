// Register blocks the daemon does not serve yet: every access is refused ("invalid register access") and logged;
// and the self-test text, which stays empty.

#include "addr_cmdregister.h"
#include "addr_entries.h"
#include "addr_featureregister.h"
#include "addr_global.h"
#include "addr_selfchecking.h"
#include "pending.h"
#include "singleton.h"

#include <atomic>

namespace ZORV_VNTC {

namespace {
JSHL_Type_e refuse(KRX_proto3rd* frame, const char* block)
{
    VNTC_NOT_BUILT("register block " << block);
    if (frame != nullptr)
        frame->proto.m_ucAck = JSHL_invalidCMD;
    return JSHL_invalidCMD;
}
} // namespace

#define VNTC_PENDING_BLOCK(name)                                                                                 \
    JSHL_Type_e Ssh_cmd##name(KRX_proto3rd* frame, Fshl_cmd*, int) { return refuse(frame, #name); }              \
    JSHL_Type_e Ssh_print##name(KRX_proto3rd*) { return JSHL_OK; }

VNTC_PENDING_BLOCK(Global)
VNTC_PENDING_BLOCK(Picture)
VNTC_PENDING_BLOCK(PictureCtrl)
VNTC_PENDING_BLOCK(Selfchecking)
VNTC_PENDING_BLOCK(AutoTestReadBack)

#undef VNTC_PENDING_BLOCK

JSHL_Type_e Addr_CMDRegister::Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd*, int) { return refuse(frame, "CMDRegister"); }
JSHL_Type_e Addr_CMDRegister::Ssh_print(KRX_proto3rd*) { return JSHL_OK; }

JSHL_Type_e Addr_FeatureRegister::Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd*, int)
{
    return refuse(frame, "FeatureRegister");
}
JSHL_Type_e Addr_FeatureRegister::Ssh_print(KRX_proto3rd*) { return JSHL_OK; }

JSHL_Type_e Addr_GlobalData::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return refuse(msg, "GlobalData"); }

VNTC_SINGLETON(addr_selfchecking)

// No text: the caller's cleared buffer stays empty.
void addr_selfchecking::GetDevData(char*) { VNTC_NOT_BUILT("GetDevData"); }

// What a block that cannot be read gives: a temperature no fan row holds.
double addr_selfchecking::GetFpgaTemp()
{
    // Asked once a second: one line says it.
    static std::atomic<bool> logged {false};
    if (!logged.exchange(true))
        VNTC_NOT_BUILT("GetFpgaTemp");
    return -273.6777;
}

} // namespace ZORV_VNTC
