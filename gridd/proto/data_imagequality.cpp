#include "data_imagequality.h"

namespace ZORV_VNTC {

Data_Imagequality* Data_Imagequality::m_pInstance = nullptr;
std::mutex Data_Imagequality::m_lock;

Data_Imagequality* Data_Imagequality::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Data_Imagequality();
    }
    return m_pInstance;
}

void Data_Imagequality::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace ZORV_VNTC
