#include "msgthread.h"

#include <chrono>

MsgThread::MsgThread(int interval, QObject* parent) : QThread(parent), m_interval(interval) {}

MsgThread::~MsgThread()
{
    setStop(true);
    wait();
    // QThread::wait may see the end of run() without a lock the thread sanitizer follows; this one it does.
    std::lock_guard<std::mutex> lock(m_mutex);
}

bool MsgThread::stop() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stop;
}

void MsgThread::setStop(bool stop)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = stop;
    }
    m_cv.notify_all();
}

int MsgThread::interval() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_interval;
}

void MsgThread::setInterval(int interval)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_interval = interval;
}

void MsgThread::IsHighSpeed(bool highSpeed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_highSpeed = highSpeed;
}

void MsgThread::SetIdleCheck(std::function<bool()> idle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_idle = std::move(idle);
}

void MsgThread::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
    }
    m_cv.notify_all();
}

bool MsgThread::PausedForTest() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paused;
}

void MsgThread::on_BegionRunEvent() { emit begionRunEvent(); }

void MsgThread::postTick(bool last)
{
    // Counted and posted under the tick lock, which the delivery takes before it touches the count or the event
    // that brought it.
    std::lock_guard<std::mutex> lock(m_tickMutex);
    if (last)
        m_lastPending = true;
    else
        ++m_ticksPending;
    if (!m_deliveryPosted)
        m_deliveryPosted = QMetaObject::invokeMethod(this, "deliverTicks", Qt::QueuedConnection);
}

void MsgThread::deliverTicks()
{
    int ticks = 0;
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(m_tickMutex);
        ticks = m_ticksPending;
        last = m_lastPending;
        m_ticksPending = 0;
        m_lastPending = false;
        m_deliveryPosted = false;
    }
    for (int i = 0; i < ticks; ++i)
        emit doInfo(false);
    if (last)
        emit doInfo(true);
}

void MsgThread::run()
{
    emit begionRunEvent();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        lock.unlock();
        postTick(false);
        lock.lock();
        m_cv.wait_for(lock, std::chrono::milliseconds(m_interval), [this] { return m_stop; });
        if (m_stop)
            break;
        // Cleared before the look: work queued after it wakes us, work queued before it is seen.
        m_woken = false;
        std::function<bool()> idle = m_idle;
        if (!idle)
            continue;
        lock.unlock();
        const bool empty = idle();
        lock.lock();
        if (empty) {
            m_paused = true;
            m_cv.wait(lock, [this] { return m_woken || m_stop; });
            m_paused = false;
        }
    }
    lock.unlock();
    postTick(true);
    // The last of run() under the lock the destructor takes.
    lock.lock();
}
