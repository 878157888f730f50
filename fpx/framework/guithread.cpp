#include "guithread.h"

#include <QCoreApplication>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ZORV {
namespace GuiThread {

namespace {

// One lock and one condition for every waited hand-over, so that a stop wakes them all.
std::mutex g_mutex;
std::condition_variable g_changed;
bool g_stopped = false;
int g_waiting = 0;

} // namespace

namespace detail {

bool stopped()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_stopped;
}

bool Call::begin()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (m_state != Pending)
        return false;
    m_state = Running;
    return true;
}

void Call::finish()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        m_state = Finished;
    }
    g_changed.notify_all();
}

void Call::abandon()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (m_state == Pending)
            m_state = Abandoned;
    }
    g_changed.notify_all();
}

Wait Call::wait(int boundMs, const std::atomic<bool>* stop)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs < 0 ? 0 : boundMs);
    std::unique_lock<std::mutex> lock(g_mutex);
    ++g_waiting;
    struct Leave {
        ~Leave() { --g_waiting; } // under the lock: it is held again whenever the wait returns
    } leave;
    while (true) {
        if (m_state == Finished)
            return Wait::Done;
        if (m_state == Abandoned)
            return Wait::Stopped;
        if (m_state == Pending) {
            if (g_stopped || (stop != nullptr && stop->load())) {
                m_state = Withdrawn;
                return Wait::Stopped;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                m_state = Withdrawn;
                return Wait::TimedOut;
            }
            g_changed.wait_until(lock, deadline);
        } else {
            g_changed.wait(lock); // running: the GUI thread ends it
        }
    }
}

} // namespace detail

void stopWaiting()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_stopped = true;
    }
    g_changed.notify_all();
}

void wakeWaiters()
{
    {
        // Taken so that a waiter between its check of the stop flag and its wait cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(g_mutex);
    }
    g_changed.notify_all();
}

void stopWaitingOnQuit(QCoreApplication* app)
{
    if (app != nullptr)
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { stopWaiting(); });
}

void resumeWaitingForTest()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_stopped = false;
}

int waitingForTest()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_waiting;
}

} // namespace GuiThread
} // namespace ZORV
