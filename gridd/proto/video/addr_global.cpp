#include "addr_global.h"

#include "singleton.h"

namespace ZORV_VNTC {

VNTC_SINGLETON(Addr_GlobalData)

} // namespace ZORV_VNTC
