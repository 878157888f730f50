#include "modellock.h"

namespace ZORV_VNTC {

namespace {

// Levels of the model mutex the thread holds; only the thread itself reads and writes its count.
thread_local int t_levels = 0;

} // namespace

int ModelMutexT::Lock()
{
    const int rc = m_mutex.Lock();
    if (rc == 0)
        ++t_levels;
    return rc;
}

int ModelMutexT::UnLock()
{
    if (t_levels == 0)
        return -1; // not held by this thread
    const int rc = m_mutex.UnLock();
    if (rc == 0)
        --t_levels;
    return rc;
}

int ModelMutexT::TryLock()
{
    const int rc = m_mutex.TryLock();
    if (rc == 0)
        ++t_levels;
    return rc;
}

int ModelMutexT::HeldByThisThread() { return t_levels; }

ModelMutexT& ModelMutex()
{
    static ModelMutexT mutex;
    return mutex;
}

ModelReleased::ModelReleased()
{
    ModelMutexT& mutex = ModelMutex();
    while (ModelMutexT::HeldByThisThread() > 0 && mutex.UnLock() == 0)
        ++m_levels;
}

ModelReleased::~ModelReleased()
{
    ModelMutexT& mutex = ModelMutex();
    for (int i = 0; i < m_levels; ++i)
        mutex.Lock();
}

} // namespace ZORV_VNTC
