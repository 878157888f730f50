#include "addr_cmdregister.h"

#include "pending.h"

#include <mutex>

namespace ZORV_VNTC {

namespace {
std::mutex g_cmdregisterLock;
Addr_CMDRegister* g_cmdregisterInstance = nullptr;
} // namespace

Addr_CMDRegister* Addr_CMDRegister::getInstance()
{
    std::lock_guard<std::mutex> lock(g_cmdregisterLock);
    if (g_cmdregisterInstance == nullptr)
        g_cmdregisterInstance = new Addr_CMDRegister();
    return g_cmdregisterInstance;
}

void Addr_CMDRegister::deleteInstance()
{
    std::lock_guard<std::mutex> lock(g_cmdregisterLock);
    delete g_cmdregisterInstance;
    g_cmdregisterInstance = nullptr;
}

JSHL_Type_e Addr_CMDRegister::Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd*, int)
{
    VNTC_NOT_BUILT("register block CMDRegister");
    if (frame != nullptr)
        frame->proto.m_ucAck = JSHL_invalidCMD;
    return JSHL_invalidCMD;
}

JSHL_Type_e Addr_CMDRegister::Ssh_print(KRX_proto3rd*) { return JSHL_OK; }

} // namespace ZORV_VNTC
