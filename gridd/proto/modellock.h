#pragma once
// The one recursive lock over the data-model records. The change worker holds it for each handler run, the receive
// thread for each register access, the periodic task for each job, and the FPGA report and picture-send threads for
// each step, so that every reader sees whole records as one writer left them. The genlock lock is always taken after
// it.

#include "vntcutil.h"

namespace ZORV_VNTC {

CMutexThreadRecursive& ModelMutex();

class ModelGuard : public CMutexGuardT<CMutexThreadRecursive> {
public:
    ModelGuard() : CMutexGuardT<CMutexThreadRecursive>(ModelMutex()) {}
};

} // namespace ZORV_VNTC
