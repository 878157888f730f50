#include "data_imagequality.h"

#include "singleton.h"

namespace ZORV_VNTC {

VNTC_SINGLETON(Data_Imagequality)

} // namespace ZORV_VNTC
