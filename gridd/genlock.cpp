#include "genlock.h"

#include "singleton.h"

namespace ZORV_VNTC {

VNTC_SINGLETON(Genlock)

} // namespace ZORV_VNTC
