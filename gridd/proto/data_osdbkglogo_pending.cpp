// Operations of the OSD picture store that the daemon does not do yet: each logs and changes nothing.

#include "data_osdbkglogo.h"
#include "pending.h"
#include "vntcresult.h"

namespace ZORV_VNTC {

// Without the thread the stored pictures are not loaded, which is what a failed start gives: power-up goes on.
int Data_OSDBKGLOGO::CreatSendPicThread()
{
    VNTC_NOT_BUILT("CreatSendPicThread");
    return VNTC_E_FAIL;
}

} // namespace ZORV_VNTC
