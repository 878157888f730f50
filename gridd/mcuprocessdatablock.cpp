#include "mcuprocessdatablock.h"

#include "vntcutil.h"

namespace ZORV_VNTC {

bool MCUProcessDataBlock::setData(const void* data, int length)
{
    return CopyIntoBlock(m_data, kMaxData, m_dataLen, data, length);
}

} // namespace ZORV_VNTC
