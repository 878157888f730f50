// Change handlers whose work the daemon does not do yet: each logs and changes nothing.

#include "pending.h"
#include "tprocess.h"

namespace ZORV_VNTC {

#define VNTC_PENDING_HANDLER(name)                                                                               \
    void Tprocess::Sprocess_##name##Changed(ipcHeaderInfo*, int, char*) { VNTC_NOT_BUILT("change handler " #name); }

VNTC_PENDING_HANDLER(BasicData)
VNTC_PENDING_HANDLER(MenuData)
VNTC_PENDING_HANDLER(ScenePara)
VNTC_PENDING_HANDLER(SceneRename)
VNTC_PENDING_HANDLER(ScreenPara)
VNTC_PENDING_HANDLER(OutResPara)
VNTC_PENDING_HANDLER(ImageQulityPara)
VNTC_PENDING_HANDLER(ImageQulityParaAll)
VNTC_PENDING_HANDLER(SelfTest)
VNTC_PENDING_HANDLER(OSDPara)

#undef VNTC_PENDING_HANDLER

} // namespace ZORV_VNTC
