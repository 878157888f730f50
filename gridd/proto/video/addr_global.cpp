#include "addr_global.h"

#include "pending.h"
#include "singleton.h"

namespace ZORV_VNTC {

VNTC_SINGLETON(Addr_GlobalData)

JSHL_Type_e Addr_GlobalData::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    VNTC_NOT_BUILT("register block GlobalData");
    if (msg != nullptr)
        msg->proto.m_ucAck = JSHL_invalidCMD;
    return JSHL_invalidCMD;
}

} // namespace ZORV_VNTC
