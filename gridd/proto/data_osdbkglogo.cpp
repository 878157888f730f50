#include "data_osdbkglogo.h"

namespace ZORV_VNTC {

Data_OSDBKGLOGO* Data_OSDBKGLOGO::m_pInstance = nullptr;
std::mutex Data_OSDBKGLOGO::m_lock;

Data_OSDBKGLOGO* Data_OSDBKGLOGO::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Data_OSDBKGLOGO();
    }
    return m_pInstance;
}

void Data_OSDBKGLOGO::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace ZORV_VNTC
