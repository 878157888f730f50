// Change handlers whose work the daemon does not do yet: each logs and changes nothing.

#include "pending.h"
#include "tprocess.h"

namespace ZORV_VNTC {

#define VNTC_PENDING_HANDLER(name)                                                                               \
    void Tprocess::Sprocess_##name##Changed(ipcHeaderInfo*, int, char*) { VNTC_NOT_BUILT("change handler " #name); }

VNTC_PENDING_HANDLER(GenlockPara)
VNTC_PENDING_HANDLER(FtbTime)
VNTC_PENDING_HANDLER(SourceEffect)
VNTC_PENDING_HANDLER(IpPara)
VNTC_PENDING_HANDLER(ImageCtrl)
VNTC_PENDING_HANDLER(TestImagePara)
VNTC_PENDING_HANDLER(SplicingPara)
VNTC_PENDING_HANDLER(AudioOutputSetPara)
VNTC_PENDING_HANDLER(GriddBypassPara)
VNTC_PENDING_HANDLER(3DPara)

#undef VNTC_PENDING_HANDLER

} // namespace ZORV_VNTC
