#include "data_layer.h"

namespace ZORV_VNTC {

Data_Layer* Data_Layer::m_pInstance = nullptr;
std::mutex Data_Layer::m_lock;

Data_Layer* Data_Layer::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Data_Layer();
    }
    return m_pInstance;
}

void Data_Layer::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace ZORV_VNTC
