#include "data_osdbkglogo.h"

#include "singleton.h"

namespace ZORV_VNTC {

VNTC_SINGLETON(Data_OSDBKGLOGO)

} // namespace ZORV_VNTC
