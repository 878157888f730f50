#pragma once
// Full task ids of the tasks on this device's board slot.

#include "ipcheader.h"
#include "qipc.h"

#include <cstdint>

namespace ZORV_VNTC {

inline uint32_t SlotTask(uint32_t taskCode) { return zorv::fullTaskId(qcard_bit_self(), taskCode); }

} // namespace ZORV_VNTC
