// Image-quality operations the daemon does not do yet: each logs and changes nothing.

#include "data_imagequality.h"
#include "pending.h"

namespace ZORV_VNTC {

void Data_Imagequality::IMQualityChangeHandler(uint8_t) { VNTC_NOT_BUILT("IMQualityChangeHandler"); }

} // namespace ZORV_VNTC
