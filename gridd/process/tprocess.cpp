/*
 * Applies the project's singleton macro to the class of the change handlers.
 */
#include "tprocess.h"

#include "singleton.h"

namespace ZORV_VNTC {

VNTC_SINGLETON(Tprocess)

} // namespace ZORV_VNTC
