#include "tprocess.h"

namespace ZORV_VNTC {

Tprocess* Tprocess::m_pInstance = nullptr;
std::mutex Tprocess::m_lock;

Tprocess* Tprocess::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Tprocess();
    }
    return m_pInstance;
}

void Tprocess::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace ZORV_VNTC
