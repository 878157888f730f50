#include "data_screen.h"

namespace ZORV_VNTC {

Data_Screen* Data_Screen::m_pInstance = nullptr;
std::mutex Data_Screen::m_lock;

Data_Screen* Data_Screen::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new Data_Screen();
    }
    return m_pInstance;
}

void Data_Screen::deleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

} // namespace ZORV_VNTC
