// Register blocks the daemon does not serve yet: every access is refused ("invalid register access") and logged.

#include "addr_entries.h"
#include "addr_global.h"
#include "pending.h"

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
VNTC_PENDING_BLOCK(Inputinterface)
VNTC_PENDING_BLOCK(Inputbackup)
VNTC_PENDING_BLOCK(Picture)
VNTC_PENDING_BLOCK(PictureCtrl)

#undef VNTC_PENDING_BLOCK

JSHL_Type_e Addr_GlobalData::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return refuse(msg, "GlobalData"); }

} // namespace ZORV_VNTC
