// Genlock operations the daemon does not do yet: each logs and changes nothing.

#include "genlock.h"
#include "pending.h"

namespace ZORV_VNTC {

void Genlock::genlock_set_rst(uint8_t, uint8_t) { VNTC_NOT_BUILT("genlock_set_rst"); }

} // namespace ZORV_VNTC
