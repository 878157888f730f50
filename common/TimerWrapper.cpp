/*
 * Runs callbacks after a delay or at an interval, on one thread of its own. A timer set through
 * the functions at the end becomes a node in a heap ordered by expiry, with a slot table leading
 * from its id to its place there. Each pass of the thread reads the clock, takes what is due, runs
 * the callbacks with the queue unlocked and re-arms or drops their timers; then it sleeps until
 * the next expiry, a wake-up or a clock change.
 */
#include "TimerWrapper.h"

#include "wallclock.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

constexpr int kTickMs = 10; // the timers' resolution: the loop looks at the queue at most every 10 ms
// While no timer is due the loop waits; a set of the device's clock wakes it, and it looks at the clock at least
// this often all the same, for a set that could not be watched.
constexpr int kMaxIdleMs = 1000;
constexpr int kGrowStep = 64;

} // namespace

// One carry is enough while the base has fewer than 1000000 microseconds: 10.600000 s plus 1500 ms
// gives 11 s and 1100000 us, which becomes 12.100000 s.
CTimeValue AddInterval(const CTimeValue& base, unsigned int intervalMs)
{
    CTimeValue t;
    t.sec = static_cast<int32_t>(base.sec + static_cast<int32_t>(intervalMs / 1000));
    t.usec = static_cast<int32_t>(base.usec + static_cast<int32_t>((intervalMs % 1000) * 1000));
    if (t.usec >= 1000000) {
        t.usec -= 1000000;
        t.sec += 1;
    }
    return t;
}

int GetTimeOfDay(CTimeValue& now)
{
    const timeval tv = zorv::wallClockNow();
    now.sec = static_cast<int32_t>(tv.tv_sec);
    now.usec = static_cast<int32_t>(tv.tv_usec);
    return 0;
}

void CTimerNode::Set(int id, unsigned int intervalMs, int repeat, TimerCallback callback, void* userData)
{
    m_id = id;
    m_intervalMs = intervalMs;
    m_repeat = repeat;
    m_callback = callback;
    m_userData = userData;
}

// Holds the queue's lock for one operation, released on every way out (an allocation failure included).
class CTimerQueue::Guard {
public:
    explicit Guard(CMutexThreadRecursive& lock) : m_lock(lock) { m_lock.Lock(); }
    ~Guard() { m_lock.UnLock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    CMutexThreadRecursive& m_lock;
};

// Slot 0 is never an id, so the least capacity of 2 leaves one usable id. The free list starts as
// a chain: with capacity 4, slots 1 to 3 hold -2, -3 and -4, and a head equal to the capacity
// marks its end.
CTimerQueue::CTimerQueue(int capacity)
    : m_capacity(capacity > 1 ? capacity : 2), m_heap(static_cast<size_t>(m_capacity), nullptr),
      m_slots(static_cast<size_t>(m_capacity))
{
    for (int i = 0; i < m_capacity; ++i)
        m_slots[static_cast<size_t>(i)] = -(i + 1);
}

CTimerQueue::~CTimerQueue()
{
    for (int i = 0; i < m_count.load(); ++i)
        FreeNode(m_heap[static_cast<size_t>(i)]);
}

CTimeValue CTimerQueue::Now() const
{
    if (m_clock)
        return m_clock();
    CTimeValue now;
    GetTimeOfDay(now);
    return now;
}

void CTimerQueue::SetClock(TimerClock clock)
{
    Guard guard(m_lock);
    m_clock = std::move(clock);
}

int CTimerQueue::GetCapacity()
{
    Guard guard(m_lock);
    return m_capacity;
}

int CTimerQueue::Schedule(unsigned int intervalMs, int repeat, TimerCallback callback, void* userData)
{
    Guard guard(m_lock);
    if (repeat == kTimerPeriodic && intervalMs == 0)
        return -1;
    if (m_freeHead < 0)
        return -1;
    if (m_freeHead >= m_capacity)
        GrowHeap();
    const int id = m_freeHead;
    auto* node = new CTimerNode;
    node->Set(id, intervalMs, repeat, callback, userData);
    node->m_expiry = AddInterval(Now(), intervalMs);
    m_freeHead = -m_slots[static_cast<size_t>(id)];
    Insert(node);
    return id;
}

bool CTimerQueue::Cancel(int id)
{
    Guard guard(m_lock);
    if (id < 1 || id >= m_capacity)
        return false;
    const int position = m_slots[static_cast<size_t>(id)];
    if (position < 0 || position >= m_count.load() || m_heap[static_cast<size_t>(position)]->m_id != id)
        return false;
    FreeNode(Remove(position));
    // The timer's callback may be running right now. The flag keeps FinishFiring off the deleted
    // node, and off a new timer that was given the same id. Cancelling does not wait for that
    // callback to end.
    if (id == m_firingId)
        m_firingCancelled = true;
    return true;
}

int CTimerQueue::ReSchedule(CTimerNode* node)
{
    Guard guard(m_lock);
    if (node == nullptr || node->m_id < 1 || node->m_id >= m_capacity)
        return 0;
    const int id = node->m_id;
    const int position = m_slots[static_cast<size_t>(id)];
    if (position < 0 || position >= m_count.load() || m_heap[static_cast<size_t>(position)] != node)
        return 0;
    Remove(position);
    // The id just freed is at the head of the free list: the node takes it back.
    m_freeHead = -m_slots[static_cast<size_t>(id)];
    Insert(node);
    return id;
}

CTimerNode* CTimerQueue::Get(int position)
{
    Guard guard(m_lock);
    if (position < 0 || position >= m_count.load())
        return nullptr;
    return m_heap[static_cast<size_t>(position)];
}

long CTimerQueue::MsUntilNext(const CTimeValue& now)
{
    Guard guard(m_lock);
    if (m_count.load() == 0)
        return -1;
    const CTimeValue& next = m_heap[0]->m_expiry;
    const long long us = (static_cast<long long>(next.sec) - now.sec) * 1000000LL + (next.usec - now.usec);
    if (us <= 0)
        return 0;
    // Rounded up so that the wait does not end before the timer is due: 1500 us gives 2 ms.
    const long long ms = (us + 999) / 1000;
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<long>(ms);
}

bool CTimerQueue::TakeDue(const CTimeValue& now, Firing& firing)
{
    Guard guard(m_lock);
    if (m_count.load() == 0)
        return false;
    const CTimerNode* node = m_heap[0];
    if (IsEarlier(now, node->m_expiry))
        return false;
    // What the callback needs is copied out, as the node may be deleted while it runs. The node
    // stays queued meanwhile, so its id remains taken and can be cancelled.
    firing.id = node->m_id;
    firing.callback = node->m_callback;
    firing.userData = node->m_userData;
    m_firingId = node->m_id;
    m_firingCancelled = false;
    return true;
}

void CTimerQueue::FinishFiring(const CTimeValue& now)
{
    Guard guard(m_lock);
    const int id = m_firingId;
    m_firingId = 0;
    if (m_firingCancelled || id == 0)
        return;
    // The heap may have changed during the callback, so the node is found through its slot, not
    // assumed to be at the top.
    CTimerNode* node = m_heap[static_cast<size_t>(m_slots[static_cast<size_t>(id)])];
    if (node->m_repeat == kTimerPeriodic) {
        // Counted from the pass's time, not the old expiry: a late timer does not catch up on
        // missed periods, and it cannot be taken twice in one pass.
        node->m_expiry = AddInterval(now, node->m_intervalMs);
        ReSchedule(node);
    } else {
        Cancel(id);
    }
}

void CTimerQueue::Rebase(const CTimeValue& now)
{
    Guard guard(m_lock);
    const int count = m_count.load();
    for (int i = 0; i < count; ++i) {
        CTimerNode* node = m_heap[static_cast<size_t>(i)];
        node->m_expiry = AddInterval(now, node->m_intervalMs);
    }
    // With every expiry changed, the heap is rebuilt from the last parent back to the root, so
    // that the subtrees below each step are in order already. With 5 timers it starts at position
    // 1.
    for (int i = count / 2 - 1; i >= 0; --i)
        ReHeapDown(m_heap[static_cast<size_t>(i)], i, 2 * i + 1);
}

void CTimerQueue::Insert(CTimerNode* node)
{
    // The node already has its id, so this holds just when it took the last free one: with
    // capacity 64, the 63rd timer meets a count of 62. GrowHeap overwrites the head of the free
    // list and relies on that list being used up.
    if (m_count.load() + 2 >= m_capacity)
        GrowHeap();
    const int hole = m_count.load();
    ReHeapUp(node, hole, hole == 0 ? 0 : (hole - 1) / 2);
    m_count.fetch_add(1);
}

CTimerNode* CTimerQueue::Remove(int position)
{
    CTimerNode* removed = m_heap[static_cast<size_t>(position)];
    FreeId(removed->m_id);
    // Lowered before the sift, because ReHeapDown takes the count as the end of the heap.
    const int last = m_count.fetch_sub(1) - 1;
    CTimerNode* moved = m_heap[static_cast<size_t>(last)];
    m_heap[static_cast<size_t>(last)] = nullptr;
    if (position != last) {
        // The last node fills the gap. It may come from another branch, so it can be earlier than
        // the gap's parent and have to move up instead of down.
        const int parent = (position - 1) / 2;
        if (position > 0 && IsEarlier(moved->m_expiry, m_heap[static_cast<size_t>(parent)]->m_expiry))
            ReHeapUp(moved, position, parent);
        else
            ReHeapDown(moved, position, 2 * position + 1);
    }
    return removed;
}

void CTimerQueue::ReHeapUp(CTimerNode* node, int hole, int parent)
{
    while (hole > 0 && IsEarlier(node->m_expiry, m_heap[static_cast<size_t>(parent)]->m_expiry)) {
        Copy(hole, m_heap[static_cast<size_t>(parent)]);
        hole = parent;
        parent = (hole - 1) / 2;
    }
    Copy(hole, node);
}

void CTimerQueue::ReHeapDown(CTimerNode* node, int hole, int child)
{
    const int count = m_count.load();
    const auto expiry = [this](int position) { return m_heap[static_cast<size_t>(position)]->m_expiry; };
    while (child < count) {
        // The earlier child; of two equal ones the left.
        if (child + 1 < count && IsEarlier(expiry(child + 1), expiry(child)))
            ++child;
        if (!IsEarlier(expiry(child), node->m_expiry))
            break;
        Copy(hole, m_heap[static_cast<size_t>(child)]);
        hole = child;
        child = 2 * hole + 1;
    }
    Copy(hole, node);
}

// Heap and slot table change together here; a node placed without its slot could no longer be
// found by its id.
void CTimerQueue::Copy(int position, CTimerNode* node)
{
    m_heap[static_cast<size_t>(position)] = node;
    m_slots[static_cast<size_t>(node->m_id)] = position;
}

void CTimerQueue::GrowHeap()
{
    const int old = m_capacity;
    const int grown = old + kGrowStep;
    m_heap.resize(static_cast<size_t>(grown), nullptr);
    m_slots.resize(static_cast<size_t>(grown));
    for (int i = old; i < grown; ++i)
        m_slots[static_cast<size_t>(i)] = -(i + 1);
    m_capacity = grown;
    m_freeHead = old;
}

void CTimerQueue::FreeId(int id)
{
    m_slots[static_cast<size_t>(id)] = -m_freeHead;
    m_freeHead = id;
}

void CTimerQueue::FreeNode(CTimerNode* node) { delete node; }

// ---------------------------------------------------------------------------------------------------------------

CTimer g_timer;

// The counter adds up writes until it is read, so wake-ups sent while the thread is busy are kept
// and collapse into one. Without a descriptor the loop still runs, on its time limits alone.
CTimer::CTimer() : m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), m_queue(64) {}

CTimer::~CTimer()
{
    Uninit();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CTimer::wake()
{
    const uint64_t one = 1;
    if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0) {
        // The counter is full: the loop has a wake-up waiting already.
    }
}

bool CTimer::Init()
{
    if (m_running)
        return true;
    // An earlier Uninit leaves the flag set, which would end the new thread at once.
    m_stop.store(false);
    if (pthread_create(&m_startedThread, nullptr, &CTimer::ThreadProc, this) != 0)
        return false;
    m_thread = m_startedThread;
    m_running = true;
    return true;
}

// The flag is set before the wake-up so that the woken thread sees it. Timers still queued stay
// queued for a later Init. A callback must not call this, as the thread would be joining itself.
void CTimer::Uninit()
{
    m_stop.store(true);
    wake();
    if (m_running) {
        pthread_join(m_thread, nullptr);
        m_running = false;
    }
}

int CTimer::SetTimer(unsigned int intervalMs, int repeat, TimerCallback callback, void* userData)
{
    const int id = m_queue.Schedule(intervalMs, repeat, callback, userData);
    // The loop may be waiting for a later timer.
    if (id > 0)
        wake();
    return id;
}

// Gives 1 when cancelled, 0 when no such timer is queued. The loop needs no wake-up: at worst it
// wakes early and finds nothing due.
int CTimer::CancelTimer(int id)
{
    if (id == 0)
        return -1;
    return m_queue.Cancel(id) ? 1 : 0;
}

void* CTimer::ThreadProc(void* timer)
{
    if (timer != nullptr)
        static_cast<CTimer*>(timer)->Run();
    return nullptr;
}

CTimer::Woken CTimer::waitFor(int ms, zorv::WallClockSetNotice* clockSet)
{
    // A negative descriptor is ignored by poll, so a missing one needs no case of its own. An
    // interrupted poll counts as time passed and leads to an ordinary pass.
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {clockSet != nullptr ? clockSet->fd() : -1, POLLIN, 0}};
    if (m_stop.load() || ::poll(fds, 2, ms) <= 0)
        return Woken::Time;
    if ((fds[0].revents & POLLIN) != 0) {
        // Reading sets the counter back to 0; otherwise it would end every later wait at once.
        uint64_t count = 0;
        if (::read(m_wakeFd, &count, sizeof count) < 0) {
            // Another pass took it.
        }
        return Woken::Wake;
    }
    return Woken::ClockNotice;
}

void CTimer::waitUntilDue(zorv::WallClockSetNotice& clockSet)
{
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps this limit true when the device's clock is set, and unrelated notices
    // do not push it back.
    const Clock::time_point lookAgain = Clock::now() + std::chrono::milliseconds(kMaxIdleMs);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(lookAgain - Clock::now()).count();
        const long until = left > 0 ? static_cast<long>(left) : 0;
        const long due = m_queue.MsUntilNext(m_queue.Now());
        // With 1000 ms left, no timer (-1) gives 1000, one due in 5000 ms also 1000, in 250 ms
        // 250, and in 3 ms the tick of 10.
        const long idle = due < 0 || due > until ? until : due < kTickMs ? kTickMs : due;
        // Woken by something else than the clock in the watched directory: the wait goes on.
        if (waitFor(static_cast<int>(idle), &clockSet) != Woken::ClockNotice || clockSet.take())
            return;
    }
}

void CTimer::Run()
{
    zorv::WallClockSetNotice clockSet;
    // Zero stands for no pass yet, so the first pass is not taken for a clock set back.
    CTimeValue previous;
    waitFor(kTickMs, nullptr);
    while (!m_stop.load()) {
        const CTimeValue now = m_queue.Now();
        if ((previous.sec != 0 || previous.usec != 0) && IsEarlier(now, previous)) {
            // The clock was set back: timers would otherwise wait out the step as well.
            m_queue.Rebase(now);
        } else {
            CTimerQueue::Firing firing;
            while (m_queue.TakeDue(now, firing)) {
                if (firing.callback != nullptr)
                    firing.callback(firing.id, firing.userData);
                m_queue.FinishFiring(now);
            }
        }
        previous = now;
        m_ticks.fetch_add(1);
        // The notice follows the clock's root, which this pass may have read first; a set it took meanwhile is
        // looked at at once.
        if (!clockSet.take())
            waitUntilDue(clockSet);
    }
}

int TIMER_Initialize()
{
    if (!g_timer.Init())
        return -2;
    // At exit the thread stops before the static objects it reads (the clock seam's) are destroyed.
    static const bool stopsAtExit = std::atexit([] { g_timer.Uninit(); }) == 0;
    (void)stopsAtExit;
    return 0;
}

int TIMER_UnInitialize()
{
    g_timer.Uninit();
    return 0;
}

// The id is stored after the timer is queued, so a short timer's callback can run before
// `*timerId` is written and should use the id it is passed. A refused timer leaves -1 there.
int TIMER_SetTimer(unsigned int intervalMs, int repeat, TimerCallback callback, void* userData, int* timerId)
{
    if (callback == nullptr || timerId == nullptr)
        return -1;
    *timerId = g_timer.SetTimer(intervalMs, repeat, callback, userData);
    return *timerId > 0 ? 0 : -1;
}

int TIMER_CancelTimer(int timerId)
{
    g_timer.CancelTimer(timerId);
    return 0;
}
