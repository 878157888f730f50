#include "addr_global.h"

#include "pending.h"

namespace ZORV_VNTC {

Addr_GlobalData* Addr_GlobalData::m_pInstance = nullptr;
std::mutex Addr_GlobalData::m_lock;

Addr_GlobalData* Addr_GlobalData::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Addr_GlobalData();
    }
    return m_pInstance;
}

void Addr_GlobalData::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

JSHL_Type_e Addr_GlobalData::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    VNTC_NOT_BUILT("register block GlobalData");
    if (msg != nullptr)
        msg->proto.m_ucAck = JSHL_invalidCMD;
    return JSHL_invalidCMD;
}

} // namespace ZORV_VNTC
