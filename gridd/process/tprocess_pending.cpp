// Change handlers whose work the daemon does not do yet: each logs and changes nothing.

#include "pending.h"
#include "tprocess.h"

namespace ZORV_VNTC {

#define VNTC_PENDING_HANDLER(name)                                                                               \
    void Tprocess::Sprocess_##name##Changed(ipcHeaderInfo*, int, char*) { VNTC_NOT_BUILT("change handler " #name); }


#undef VNTC_PENDING_HANDLER

} // namespace ZORV_VNTC
