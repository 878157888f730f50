#pragma once
// Thin wrappers over a POSIX mutex, shared by both programs. The base holds exactly one mutex and nothing else;
// the derived classes choose its type. All operations return 0 on success and -1 when the pthread call fails.
//
// Below them the panel's timer service: a min-heap of timers looked at by one thread with a resolution of 10 ms,
// for what must be timed outside the Qt event loop (long presses, LED blinking). The thread waits while no timer is
// due, so that an idle panel does not wake it every tick, and wakes when the device's clock is set, which may make
// timers due or call for their re-basing. Callbacks run on the timer thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <pthread.h>
#include <vector>

namespace zorv {
class WallClockSetNotice;
}

class CMutexThreadBase {
public:
    CMutexThreadBase(const CMutexThreadBase&) = delete;
    CMutexThreadBase& operator=(const CMutexThreadBase&) = delete;

    int Lock() { return pthread_mutex_lock(&m_mutex) == 0 ? 0 : -1; }
    int UnLock() { return pthread_mutex_unlock(&m_mutex) == 0 ? 0 : -1; }
    int TryLock() { return pthread_mutex_trylock(&m_mutex) == 0 ? 0 : -1; }

protected:
    // The derived class initialises the mutex with its type.
    CMutexThreadBase() = default;
    ~CMutexThreadBase() { pthread_mutex_destroy(&m_mutex); }

    void initialise(int type)
    {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, type);
        pthread_mutex_init(&m_mutex, &attr);
        pthread_mutexattr_destroy(&attr);
    }

    pthread_mutex_t m_mutex;
};

// The same thread may lock it again; it is free once unlocked as often as locked.
class CMutexThreadRecursive : public CMutexThreadBase {
public:
    CMutexThreadRecursive() { initialise(PTHREAD_MUTEX_RECURSIVE); }
};

// A plain mutex with the default type.
class CMutexThread : public CMutexThreadBase {
public:
    CMutexThread() { initialise(PTHREAD_MUTEX_DEFAULT); }
};

static_assert(sizeof(CMutexThreadBase) == sizeof(pthread_mutex_t), "the wrapper holds only its mutex");

// ---------------------------------------------------------------------------------------------------------------
// Timer service

// A point in time as the time of day gives it.
struct CTimeValue {
    int32_t sec = 0;
    int32_t usec = 0;
};

// Strictly earlier: earlier second, or the same second and fewer microseconds.
inline bool IsEarlier(const CTimeValue& a, const CTimeValue& b)
{
    return a.sec < b.sec || (a.sec == b.sec && a.usec < b.usec);
}

// `base` plus `intervalMs` milliseconds, carrying into the seconds.
CTimeValue AddInterval(const CTimeValue& base, unsigned int intervalMs);

// The device's time of day (the host simulation's clock seam); returns 0.
int GetTimeOfDay(CTimeValue& now);

using TimerCallback = void (*)(int timerId, void* userData);

// What the queue reads the current time from; tests put a clock of their own here.
using TimerClock = std::function<CTimeValue()>;

// Repeat value of a periodic timer; any other value fires once.
constexpr int kTimerPeriodic = -1;

// One scheduled timer.
class CTimerNode {
public:
    void Set(int id, unsigned int intervalMs, int repeat, TimerCallback callback, void* userData);
    int GetTimerId() const { return m_id < 0 ? 0 : m_id; }
    int GetTimes() const { return m_repeat; }

    int m_id = 0;
    int m_repeat = 0;
    CTimeValue m_expiry;
    unsigned int m_intervalMs = 0;
    TimerCallback m_callback = nullptr;
    void* m_userData = nullptr;
};

// The timers by expiry, with ids from a free list: id slot i holds the heap position of timer i, or, while i is
// free, the negated next free id. Every public operation holds the queue's lock for its whole length.
class CTimerQueue {
public:
    explicit CTimerQueue(int capacity);
    ~CTimerQueue();
    CTimerQueue(const CTimerQueue&) = delete;
    CTimerQueue& operator=(const CTimerQueue&) = delete;

    // The new timer's id, due at now + interval; -1 when no id is free, or for a periodic timer of 0 ms, which
    // would be due again within the tick that fires it.
    int Schedule(unsigned int intervalMs, int repeat, TimerCallback callback, void* userData);
    bool Cancel(int id);
    // Re-queues a queued node whose expiry was changed; its id, or 0 when it is not the node its id names.
    int ReSchedule(CTimerNode* node);
    // The node at heap position `position` (0 is the earliest), or null.
    CTimerNode* Get(int position);
    int GetCurSize() const { return m_count.load(std::memory_order_relaxed); }
    int GetCapacity();

    // One firing of the polling thread. TakeDue takes the earliest timer when it is due at `now` and marks it as
    // firing; FinishFiring re-arms or drops it after its callback, unless the callback (or another thread)
    // cancelled it meanwhile, which already removed it.
    struct Firing {
        int id = 0;
        TimerCallback callback = nullptr;
        void* userData = nullptr;
    };
    bool TakeDue(const CTimeValue& now, Firing& firing);
    // Milliseconds from `now` until the earliest timer is due (0: due already), -1 with no timer queued.
    long MsUntilNext(const CTimeValue& now);
    void FinishFiring(const CTimeValue& now);
    // After the clock was set back: every timer is due its interval after `now`.
    void Rebase(const CTimeValue& now);

    CTimeValue Now() const;
    void SetClock(TimerClock clock);

private:
    class Guard;

    void Insert(CTimerNode* node);
    CTimerNode* Remove(int position);
    void ReHeapUp(CTimerNode* node, int hole, int parent);
    void ReHeapDown(CTimerNode* node, int hole, int child);
    void Copy(int position, CTimerNode* node);
    void GrowHeap();
    void FreeId(int id);
    static void FreeNode(CTimerNode* node);

    int m_capacity;
    std::atomic<int> m_count {0};
    std::vector<CTimerNode*> m_heap;
    std::vector<int> m_slots;
    int m_freeHead = 1;
    CMutexThreadRecursive m_lock;
    int m_firingId = 0;
    bool m_firingCancelled = false;
    TimerClock m_clock;
};

// The timer thread over one queue.
class CTimer {
public:
    CTimer();
    ~CTimer();
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    bool Init();
    void Uninit();
    int SetTimer(unsigned int intervalMs, int repeat, TimerCallback callback, void* userData);
    int CancelTimer(int id);
    CTimerQueue& Queue() { return m_queue; }

    static void* ThreadProc(void* timer);
    void Run();

    // Passes the loop has completed, each of which looked at the clock and fired what was due (tests wait for
    // whole passes instead of for time).
    uint64_t Ticks() const { return m_ticks.load(); }

private:
    enum class Woken { Time, Wake, ClockNotice };
    // Waits `ms`, or until the stop or a timer scheduled (the wake-up descriptor), or until `clockSet` has
    // something.
    Woken waitFor(int ms, zorv::WallClockSetNotice* clockSet);
    // After a pass: until the earliest timer is due, the device's clock is set, a timer is scheduled or the clock
    // is to be looked at again.
    void waitUntilDue(zorv::WallClockSetNotice& clockSet);
    void wake();

    pthread_t m_thread {};
    pthread_t m_startedThread {};
    bool m_running = false;
    std::atomic<bool> m_stop {false};
    std::atomic<uint64_t> m_ticks {0};
    int m_wakeFd = -1; // an event counter: the stop and every timer scheduled
    CTimerQueue m_queue;
};

// The process's one timer service.
extern CTimer g_timer;

int TIMER_Initialize();
int TIMER_UnInitialize();
int TIMER_SetTimer(unsigned int intervalMs, int repeat, TimerCallback callback, void* userData, int* timerId);
int TIMER_CancelTimer(int timerId);
