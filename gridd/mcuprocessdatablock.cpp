/*
 * Keeps a change payload in a buffer fitted to its size; refused input leaves the earlier payload
 * and length as they were.
 */
#include "mcuprocessdatablock.h"

#include <cstring>

namespace ZORV_VNTC {

bool MCUProcessDataBlock::setData(const void* data, int length)
{
    if (length < 0 || length > kMaxData || (length > 0 && data == nullptr))
        return false;
    m_data.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + length);
    // The footprint counts capacity, so room left from a longer payload would weigh on the queue's
    // bound.
    m_data.shrink_to_fit();
    m_dataLen = length;
    return true;
}

} // namespace ZORV_VNTC
