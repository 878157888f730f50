#include "inputSource.h"

#include "pending.h"

namespace ZORV_VNTC {

InputSource* InputSource::m_pInstance = nullptr;
std::mutex InputSource::m_lock;

InputSource* InputSource::getInstance()
{
    if (m_pInstance == nullptr) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pInstance == nullptr)
            m_pInstance = new InputSource();
    }
    return m_pInstance;
}

void InputSource::InputBoardInit() { VNTC_NOT_BUILT("input board detection"); }

void InputSource::InputMcuPackDeal(int, const unsigned char*) { VNTC_NOT_BUILT("input-board report"); }

} // namespace ZORV_VNTC
