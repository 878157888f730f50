#include "addr_cmdregister.h"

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

} // namespace ZORV_VNTC
