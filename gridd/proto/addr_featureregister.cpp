#include "addr_featureregister.h"

#include "pending.h"

#include <mutex>

namespace ZORV_VNTC {

namespace {
std::mutex g_featureregisterLock;
Addr_FeatureRegister* g_featureregisterInstance = nullptr;
} // namespace

Addr_FeatureRegister* Addr_FeatureRegister::getInstance()
{
    std::lock_guard<std::mutex> lock(g_featureregisterLock);
    if (g_featureregisterInstance == nullptr)
        g_featureregisterInstance = new Addr_FeatureRegister();
    return g_featureregisterInstance;
}

void Addr_FeatureRegister::deleteInstance()
{
    std::lock_guard<std::mutex> lock(g_featureregisterLock);
    delete g_featureregisterInstance;
    g_featureregisterInstance = nullptr;
}

JSHL_Type_e Addr_FeatureRegister::Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd*, int)
{
    VNTC_NOT_BUILT("register block FeatureRegister");
    if (frame != nullptr)
        frame->proto.m_ucAck = JSHL_invalidCMD;
    return JSHL_invalidCMD;
}

JSHL_Type_e Addr_FeatureRegister::Ssh_print(KRX_proto3rd*) { return JSHL_OK; }

} // namespace ZORV_VNTC
