#include "addr_featureregister.h"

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

} // namespace ZORV_VNTC
