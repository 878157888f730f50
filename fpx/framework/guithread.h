#pragma once
// The one way work of another thread enters the GUI thread: a functor posted for a GUI-thread object, run there when
// control is back in the event loop. The key driver posts its key events this way and the daemon link's decoder
// hands its parses over the same way. Widgets, the item store, the processor and the registry are touched only by
// the GUI thread, so everything they do for another thread goes through here.
//
// The work itself never travels inside a Qt event: it waits in the inbox of the object's thread under a plain mutex,
// and the queued call that Qt carries to the object captures nothing; it wakes the thread, which takes the oldest
// work out under the same mutex. Qt's own queue lock is one the thread sanitizer cannot follow; this one it can, so
// what the posting thread wrote before the post is seen as written before the GUI thread runs the work or drops it.
//
// The waiting form is for a thread that needs the result before it goes on: it waits with a bound, gives up as soon
// as the program (or the waiting thread) stops, and refuses to run on the GUI thread itself, where the wait could
// never end. Work whose waiter gave up before it ran is not run.

#include <QObject>
#include <QThread>

class QCoreApplication;

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace ZORV {
namespace GuiThread {

namespace detail {

// Puts `work` in the inbox of the thread of `context` and posts `context` a wake-up; false, nothing queued, for a
// null context or when the wake-up cannot be posted.
bool enqueue(QObject* context, std::function<void()> work);

} // namespace detail

// Runs `work` on the thread of `context` (a GUI-thread object) once control is back in its event loop; false,
// nothing run, for a null context. Posts from one thread run in the order they were posted. Work still queued when
// `context` is deleted is dropped unrun (destroyed on the thread that deletes `context`).
template <class Work>
bool post(QObject* context, Work work)
{
    if (context == nullptr)
        return false;
    return detail::enqueue(context, std::function<void()>(std::move(work)));
}

enum class Wait {
    Done,     // the work ran to its end
    TimedOut, // the bound passed before it ran; it will not run
    Stopped,  // the program or the waiting thread stopped, or `context` went, before it ran; it will not run
    Refused,  // called on the GUI thread (or without a context): nothing posted
};

namespace detail {

// One waited hand-over: its state, shared by the waiting thread and the queued work under one lock of all calls.
class Call {
public:
    // On the GUI thread: whether the work may run now (its waiter has not given up); it is then running.
    bool begin();
    // On the GUI thread: the work has ended.
    void finish();
    // The queued work is gone without having run (its context was deleted).
    void abandon();
    // On the waiting thread: until the work has ended, or the bound or a stop has come first (it is then
    // withdrawn and will not run). A running work is waited for to its end: it runs on the GUI thread, which
    // waits for nobody.
    Wait wait(int boundMs, const std::atomic<bool>* stop);

private:
    enum State { Pending, Running, Finished, Withdrawn, Abandoned };
    State m_state = Pending;
};

// Held by every copy of the queued functor: when the last copy goes without having run, the call is abandoned.
class Ticket {
public:
    explicit Ticket(std::shared_ptr<Call> call) : m_call(std::move(call)) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket()
    {
        if (!m_ran)
            m_call->abandon();
    }
    Call& call() { return *m_call; }
    void ran() { m_ran = true; }

private:
    std::shared_ptr<Call> m_call;
    bool m_ran = false;
};

bool stopped();

} // namespace detail

// Runs `work` on the thread of `context` and waits for it at most `boundMs` milliseconds. Gives up (Stopped) when
// the program stops (stopWaiting) or when `stop`, the waiting thread's own stop flag, is set and the waiters are
// woken (wakeWaiters). Refused on the thread of `context`, where the wait could never end.
template <class Work>
Wait call(QObject* context, Work work, int boundMs, const std::atomic<bool>* stop = nullptr)
{
    if (context == nullptr || QThread::currentThread() == context->thread())
        return Wait::Refused;
    if (detail::stopped() || (stop != nullptr && stop->load()))
        return Wait::Stopped;
    auto shared = std::make_shared<detail::Call>();
    auto ticket = std::make_shared<detail::Ticket>(shared);
    const bool posted = post(context, [ticket, work]() mutable {
        ticket->ran();
        if (!ticket->call().begin())
            return;
        work();
        ticket->call().finish();
    });
    ticket.reset();
    if (!posted)
        return Wait::Refused;
    return shared->wait(boundMs, stop);
}

// Every wait gives up at once, now and from now on (the program is ending); the event loop's end calls it.
void stopWaiting();
// Wakes every waiting thread so that one whose stop flag was just set gives up.
void wakeWaiters();
// Makes stopWaiting follow the end of the application's event loop (aboutToQuit).
void stopWaitingOnQuit(QCoreApplication* app);
// Tests: waits are possible again.
void resumeWaitingForTest();
// Tests: how many threads are waiting for a hand-over now.
int waitingForTest();

} // namespace GuiThread
} // namespace ZORV
