/*
 * Runs one body on a joinable pthread and ends it through a polled flag. After StopAndJoin the
 * object can be started again. The started mark is a plain bool, so Start and StopAndJoin must not
 * overlap.
 */
#include "griddthread.h"

#include "vntcresult.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

int GriddThread::Start(std::function<void()> body)
{
    if (m_started)
        return VNTC_OK;
    pthread_attr_t attr;
    int err = pthread_attr_init(&attr);
    if (err != 0) {
        VNTC_LOG(kTraceError, m_logPrefix << " pthread_attr_init() failed! errno=" << err);
        return VNTC_E_FAIL;
    }
    // Joinable so that tests can stop the thread; the daemon never does.
    err = pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_JOINABLE);
    if (err != 0) {
        pthread_attr_destroy(&attr);
        VNTC_LOG(kTraceError, m_logPrefix << " pthread_attr_setdetachstate() failed! err=" << err);
        return VNTC_E_FAIL;
    }
    // Set before pthread_create, as the new thread may read both at once.
    m_stop = false;
    m_body = std::move(body);
    err = pthread_create(&m_handle, &attr, &GriddThread::Run, this);
    pthread_attr_destroy(&attr);
    if (err != 0) {
        VNTC_LOG(kTraceError, m_logPrefix << " pthread_create() failed! err=" << err);
        return VNTC_E_FAIL;
    }
    // Set only on success, so a failed start can be retried and is never joined.
    m_started = true;
    return VNTC_OK;
}

void GriddThread::StopAndJoin(const std::function<void()>& wake)
{
    if (!m_started)
        return;
    // Raised before the wake, so a woken body finds it set.
    m_stop = true;
    if (wake)
        wake();
    pthread_join(m_handle, nullptr);
    m_started = false;
    m_stop = false;
}

void* GriddThread::Run(void* self)
{
    static_cast<GriddThread*>(self)->m_body();
    return nullptr;
}

} // namespace ZORV_VNTC
