// Periodic jobs the daemon does not do yet: each logs once and changes nothing. They run on every pass, so a line
// a pass would flood the trace.

#include "mcuasyntask.h"
#include "pending.h"

#include <atomic>

namespace ZORV_VNTC {

#define VNTC_PENDING_JOB(name, what)                                                                             \
    void McuAsynTask::name()                                                                                     \
    {                                                                                                            \
        static std::atomic<bool> logged {false};                                                                 \
        if (!logged.exchange(true))                                                                              \
            VNTC_NOT_BUILT(what);                                                                                \
    }

VNTC_PENDING_JOB(OutputWatchJob, "periodic output watch")
VNTC_PENDING_JOB(InputBackupDelayJob, "periodic input-backup delay")
VNTC_PENDING_JOB(NoSignalDelayJob, "periodic no-signal delays")
VNTC_PENDING_JOB(DhcpFanJob, "periodic DHCP and fan check")
VNTC_PENDING_JOB(PcConnectionJob, "periodic PC connection watch")

#undef VNTC_PENDING_JOB

} // namespace ZORV_VNTC
