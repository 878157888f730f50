// Layer operations the daemon does not do yet: each logs and changes nothing.

#include "data_layer.h"
#include "pending.h"

namespace ZORV_VNTC {

void Data_Layer::InputSrcChangedModify(uint8_t) { VNTC_NOT_BUILT("InputSrcChangedModify"); }

} // namespace ZORV_VNTC
