#include "modellock.h"

namespace ZORV_VNTC {

CMutexThreadRecursive& ModelMutex()
{
    static CMutexThreadRecursive mutex;
    return mutex;
}

} // namespace ZORV_VNTC
