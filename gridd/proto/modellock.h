#pragma once
// The one recursive lock over the data-model records. The change worker holds it for each handler run, the receive
// thread for each register access, the periodic task for each job, and the FPGA report and picture-send threads for
// each step, so that every reader sees whole records as one writer left them. The genlock lock is always taken after
// it.
//
// Nobody sleeps while holding it: a wait (the settle times of the hardware) gives up every level the waiting thread
// holds and takes them all back afterwards (`ModelReleased`), so that a register access is answered in milliseconds
// whatever a handler is waiting for. A record must therefore be whole whenever its writer waits.

#include "vntcutil.h"

namespace ZORV_VNTC {

// A recursive mutex that knows how many levels the calling thread holds.
class ModelMutexT {
public:
    int Lock();
    int UnLock();
    int TryLock();
    // The levels the calling thread holds, 0 when it holds none.
    static int HeldByThisThread();

private:
    CMutexThreadRecursive m_mutex;
};

ModelMutexT& ModelMutex();

class ModelGuard : public CMutexGuardT<ModelMutexT> {
public:
    ModelGuard() : CMutexGuardT<ModelMutexT>(ModelMutex()) {}
};

// For its lifetime the calling thread holds no level of the model mutex: all it held are given up on construction
// and taken back, as many as before, on destruction. Never made while a lock taken after the model mutex (genlock)
// is held, which would invert the order.
class ModelReleased {
public:
    ModelReleased();
    ~ModelReleased();
    ModelReleased(const ModelReleased&) = delete;
    ModelReleased& operator=(const ModelReleased&) = delete;

private:
    int m_levels = 0;
};

} // namespace ZORV_VNTC
