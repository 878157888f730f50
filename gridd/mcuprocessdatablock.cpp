#include "mcuprocessdatablock.h"

#include <cstring>

namespace ZORV_VNTC {

bool MCUProcessDataBlock::setData(const void* data, int length)
{
    if (length < 0 || length > kMaxData || (length > 0 && data == nullptr))
        return false;
    if (length > 0)
        std::memcpy(m_data, data, static_cast<size_t>(length));
    m_dataLen = length;
    return true;
}

} // namespace ZORV_VNTC
