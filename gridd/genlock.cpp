#include "genlock.h"

namespace ZORV_VNTC {

Genlock* Genlock::m_pInstance = nullptr;
std::mutex Genlock::m_lock;

Genlock* Genlock::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Genlock();
    }
    return m_pInstance;
}

void Genlock::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace ZORV_VNTC
