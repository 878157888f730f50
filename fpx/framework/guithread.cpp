#include "guithread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

namespace {

struct Queued {
    QObject* context;
    std::function<void()> work;
};

// The work posted for the objects of each thread, oldest first, and the objects whose deletion drops theirs. Made
// once and never destroyed: threads may post while the program ends.
struct Inboxes {
    std::mutex mutex;
    std::unordered_map<QThread*, std::deque<Queued>> byThread;
    std::unordered_set<QObject*> watched;
};

Inboxes& inboxes()
{
    static Inboxes* table = new Inboxes;
    return *table;
}

// One wake-up of the thread, one work: the oldest. Wake-ups are posted in the order the work was put in, one each,
// and a deleted object's wake-ups go with its work, so the oldest is the work this wake-up was posted for.
void runOldest()
{
    std::function<void()> work;
    {
        std::lock_guard<std::mutex> lock(inboxes().mutex);
        auto found = inboxes().byThread.find(QThread::currentThread());
        if (found == inboxes().byThread.end() || found->second.empty())
            return;
        work = std::move(found->second.front().work);
        found->second.pop_front();
    }
    work();
}

// `gone` is being deleted: its work still queued goes unrun.
void dropFor(QObject* gone)
{
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(inboxes().mutex);
        inboxes().watched.erase(gone);
        for (auto& entry : inboxes().byThread) {
            std::deque<Queued>& queue = entry.second;
            for (auto it = queue.begin(); it != queue.end();) {
                if (it->context == gone) {
                    dropped.push_back(std::move(it->work));
                    it = queue.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    // Outside the lock: a dropped work's last copy may end a waiter's wait, or post again.
}

} // namespace

bool enqueue(QObject* context, std::function<void()> work)
{
    if (context == nullptr)
        return false;
    std::function<void()> refused;
    {
        std::lock_guard<std::mutex> lock(inboxes().mutex);
        // The calls Qt carries capture nothing: there is nothing of ours in them for the other thread to read
        // before it has taken this lock.
        if (inboxes().watched.insert(context).second)
            QObject::connect(
                context, &QObject::destroyed, context, [](QObject* gone) { dropFor(gone); }, Qt::DirectConnection);
        std::deque<Queued>& queue = inboxes().byThread[context->thread()];
        queue.push_back(Queued {context, std::move(work)});
        // Posted under the lock, so that wake-ups and work keep one order.
        if (QMetaObject::invokeMethod(context, [] { runOldest(); }, Qt::QueuedConnection))
            return true;
        refused = std::move(queue.back().work);
        queue.pop_back();
    }
    return false; // `refused` goes outside the lock
}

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
