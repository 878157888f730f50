// Register blocks the daemon does not serve yet: every access is refused ("invalid register access") and logged.

#include "addr_entries.h"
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

VNTC_PENDING_BLOCK(Inputinterface)
VNTC_PENDING_BLOCK(Inputbackup)

#undef VNTC_PENDING_BLOCK

} // namespace ZORV_VNTC
