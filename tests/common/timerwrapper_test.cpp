// The timer service: ids and growth of the queue, firing order against an ordered map over random timers,
// periodic timers, cancels from a callback and from another thread, and a clock set back. The loop runs on a
// clock of the test's own, so that time passes only when the test says so; and on the device's clock, which a
// set moves while the loop waits.

#include "TimerWrapper.h"

#include "devicepath.h"
#include "temproot.h"
#include "timertest.h"
#include "wallclock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kStartUs = 1700000000LL * 1000000;
using zorv::test::Fired;
using zorv::test::g_fired;
using zorv::test::kDeadline;
using zorv::test::micros;
using zorv::test::record;
using zorv::test::setFromAnotherProgram;

// The time of day the loop sees, moved by the test.
class TestClock {
public:
    CTimeValue now() const
    {
        const int64_t us = m_us.load();
        CTimeValue t;
        t.sec = static_cast<int32_t>(us / 1000000);
        t.usec = static_cast<int32_t>(us % 1000000);
        return t;
    }
    void advanceMs(int64_t ms) { m_us.fetch_add(ms * 1000); }
    void setUs(int64_t us) { m_us.store(us); }
    int64_t us() const { return m_us.load(); }

private:
    std::atomic<int64_t> m_us {kStartUs};
};

// The passes an idle loop may make from `since` on: one a second for its look at the clock, and one under way.
uint64_t idlePassesSince(std::chrono::steady_clock::time_point since)
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now()
                                                                                    - since)
                                     .count())
           + 1;
}

// A timer thread and what it fired.
class TimerThread {
protected:
    void start()
    {
        g_fired = &m_fired;
        ASSERT_TRUE(m_timer.Init());
    }
    void stop()
    {
        m_timer.Uninit();
        g_fired = nullptr;
    }

    // Until the loop has completed two more ticks: one whole tick has seen the clock as it is now, and the loop
    // has just begun to wait for what is due next.
    void waitForTicks()
    {
        const uint64_t start = m_timer.Ticks();
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (m_timer.Ticks() < start + 2 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        ASSERT_GE(m_timer.Ticks(), start + 2);
    }

    Fired m_fired;
    CTimer m_timer;
};

class TimerLoop : public ::testing::Test, protected TimerThread {
protected:
    void SetUp() override
    {
        m_timer.Queue().SetClock([this] { return m_clock.now(); });
        start();
    }
    void TearDown() override { stop(); }

    TestClock m_clock;
};

// ---------------------------------------------------------------------------------------------------------------
// Queue

TEST(TimerQueue, IdsStartAtOneAndTheLastFreedIsHandedOutNext)
{
    CTimerQueue q(64);
    EXPECT_EQ(1, q.Schedule(1000, 0, record, nullptr));
    EXPECT_EQ(2, q.Schedule(1000, 0, record, nullptr));
    EXPECT_EQ(3, q.Schedule(1000, 0, record, nullptr));
    EXPECT_TRUE(q.Cancel(1));
    EXPECT_TRUE(q.Cancel(3));
    EXPECT_EQ(3, q.Schedule(1000, 0, record, nullptr));
    EXPECT_EQ(1, q.Schedule(1000, 0, record, nullptr));
    EXPECT_EQ(4, q.Schedule(1000, 0, record, nullptr));
    EXPECT_EQ(4, q.GetCurSize());
}

TEST(TimerQueue, The63rdTimerGrowsTheQueueAndThe64thGetsId64)
{
    CTimerQueue q(64);
    for (int i = 1; i <= 62; ++i)
        ASSERT_EQ(i, q.Schedule(static_cast<unsigned>(i), 0, record, nullptr));
    EXPECT_EQ(64, q.GetCapacity());
    EXPECT_EQ(63, q.Schedule(63, 0, record, nullptr));
    EXPECT_EQ(128, q.GetCapacity());
    EXPECT_EQ(64, q.Schedule(64, 0, record, nullptr));
    for (int i = 65; i <= 200; ++i)
        ASSERT_EQ(i, q.Schedule(1, 0, record, nullptr));
    EXPECT_EQ(256, q.GetCapacity());
    // Still a heap after all that growth.
    for (int id = 1; id <= 200; id += 3)
        ASSERT_TRUE(q.Cancel(id));
    CTimeValue last;
    while (q.GetCurSize() > 0) {
        CTimerNode* first = q.Get(0);
        EXPECT_FALSE(IsEarlier(first->m_expiry, last));
        last = first->m_expiry;
        ASSERT_TRUE(q.Cancel(first->m_id));
    }
}

struct CancelCase {
    const char* name;
    int id;
};

class TimerQueueCancel : public ::testing::TestWithParam<CancelCase> {};

TEST_P(TimerQueueCancel, OfAnIdThatNamesNoQueuedTimerChangesNothing)
{
    CTimerQueue q(64);
    ASSERT_EQ(1, q.Schedule(1000, 0, record, nullptr));
    ASSERT_EQ(2, q.Schedule(1000, 0, record, nullptr));
    ASSERT_EQ(3, q.Schedule(1000, 0, record, nullptr));
    ASSERT_TRUE(q.Cancel(3)); // a stale id
    EXPECT_FALSE(q.Cancel(GetParam().id));
    EXPECT_EQ(2, q.GetCurSize());
    EXPECT_EQ(3, q.Schedule(1000, 0, record, nullptr)); // the free list is as it was
}

INSTANTIATE_TEST_SUITE_P(Ids, TimerQueueCancel,
                         ::testing::Values(CancelCase {"Zero", 0}, CancelCase {"Negative", -1},
                                           CancelCase {"AtTheCapacity", 64}, CancelCase {"Stale", 3},
                                           CancelCase {"NeverIssued", 40}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST(TimerQueue, APeriodicTimerOfNoIntervalIsRefused)
{
    CTimerQueue q(64);
    EXPECT_EQ(-1, q.Schedule(0, kTimerPeriodic, record, nullptr));
    EXPECT_EQ(0, q.GetCurSize());
    EXPECT_EQ(1, q.Schedule(0, 0, record, nullptr)); // once, due at once
}

TEST(TimerFunctions, RefuseANullCallbackOrOutPointerAndCancelAnythingQuietly)
{
    int id = 77;
    EXPECT_EQ(-1, TIMER_SetTimer(1000, 0, nullptr, nullptr, &id));
    EXPECT_EQ(77, id);
    EXPECT_EQ(-1, TIMER_SetTimer(1000, 0, record, nullptr, nullptr));
    EXPECT_EQ(0, TIMER_CancelTimer(12345));
    EXPECT_EQ(0, TIMER_CancelTimer(0));
    CTimer timer;
    EXPECT_EQ(-1, timer.CancelTimer(0));
    EXPECT_EQ(0, timer.CancelTimer(5));
    const int queued = timer.SetTimer(1000, 0, record, nullptr);
    EXPECT_EQ(1, timer.CancelTimer(queued));
}

// ---------------------------------------------------------------------------------------------------------------
// Loop

TEST_F(TimerLoop, FiresInExpiryOrderAsAnOrderedMapWouldOverRandomTimers)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<unsigned> interval(0, 6000);
    std::multimap<int64_t, int> oracle; // expiry in microseconds -> id
    for (int i = 0; i < 300; ++i) {
        const unsigned ms = interval(random) / 10 * 10; // many equal expiries
        const int id = m_timer.SetTimer(ms, 0, record, nullptr);
        ASSERT_GT(id, 0);
        oracle.emplace(m_clock.us() + static_cast<int64_t>(ms) * 1000, id);
    }
    std::map<int, int64_t> expiryOf;
    for (const auto& e : oracle)
        expiryOf[e.second] = e.first;

    std::uniform_int_distribution<int> step(0, 400);
    while (m_clock.us() < kStartUs + 6500 * 1000) {
        m_clock.advanceMs(step(random));
        const auto due = static_cast<size_t>(std::distance(oracle.begin(), oracle.upper_bound(m_clock.us())));
        ASSERT_TRUE(m_fired.waitUntil([due](const std::vector<int>& ids) { return ids.size() >= due; }));
        waitForTicks(); // and nothing more fires while the clock stands
        const std::vector<int> fired = m_fired.snapshot();
        ASSERT_EQ(due, fired.size());
        for (size_t i = 1; i < fired.size(); ++i)
            ASSERT_LE(expiryOf[fired[i - 1]], expiryOf[fired[i]]) << "position " << i;
        for (int id : fired)
            ASSERT_LE(expiryOf[id], m_clock.us());
    }
    std::vector<int> expected;
    for (const auto& e : oracle)
        expected.push_back(e.second);
    std::vector<int> fired = m_fired.snapshot();
    std::sort(fired.begin(), fired.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, fired);
    EXPECT_EQ(0, m_timer.Queue().GetCurSize()); // one-shot timers are dropped once fired
}

TEST_F(TimerLoop, APeriodicTimerFiresEveryIntervalUnderItsIdUntilCancelled)
{
    const int periodic = m_timer.SetTimer(1000, kTimerPeriodic, record, nullptr);
    const int once = m_timer.SetTimer(3000, 0, record, nullptr);
    for (size_t n = 1; n <= 3; ++n) {
        m_clock.advanceMs(999);
        waitForTicks();
        ASSERT_EQ(static_cast<long>(n - 1), m_fired.countOf(periodic));
        m_clock.advanceMs(1);
        ASSERT_TRUE(m_fired.waitUntil([&](const std::vector<int>& ids) {
            return static_cast<size_t>(std::count(ids.begin(), ids.end(), periodic)) == n;
        }));
    }
    ASSERT_TRUE(m_fired.waitUntil([&](const std::vector<int>& ids) {
        return std::count(ids.begin(), ids.end(), once) == 1;
    }));
    // The pass that fired them ends with the periodic one re-armed and the one-shot dropped; before that the queue
    // holds both, or neither while the periodic one is put back in its place.
    waitForTicks();
    EXPECT_EQ(1, m_timer.Queue().GetCurSize()); // the one-shot is gone, its id free again
    EXPECT_EQ(once, m_timer.SetTimer(5000, 0, record, nullptr));
    EXPECT_EQ(1, m_timer.CancelTimer(periodic));
    m_clock.advanceMs(3000);
    waitForTicks();
    EXPECT_EQ(3, m_fired.countOf(periodic));
}

// Callbacks that cancel: their own periodic timer, another timer due in the same tick, their own one-shot timer
// followed by a new timer that is given the same id.
struct CancelInCallback {
    CTimer* timer = nullptr;
    int own = 0;
    int other = 0;
    int replacement = 0;
};
CancelInCallback g_cancel;

void cancelOwn(int id, void*)
{
    g_fired->add(id);
    g_cancel.timer->CancelTimer(id);
}

void cancelOther(int id, void*)
{
    g_fired->add(id);
    g_cancel.timer->CancelTimer(g_cancel.other);
}

void cancelOwnAndReplace(int id, void*)
{
    g_fired->add(id);
    g_cancel.timer->CancelTimer(id);
    g_cancel.replacement = g_cancel.timer->SetTimer(500, 0, record, nullptr);
}

TEST_F(TimerLoop, ACallbackMayCancelItsOwnOrAnotherTimer)
{
    g_cancel = CancelInCallback {&m_timer, 0, 0, 0};
    const int own = m_timer.SetTimer(100, kTimerPeriodic, cancelOwn, nullptr);
    const int first = m_timer.SetTimer(200, 0, cancelOther, nullptr);
    g_cancel.other = m_timer.SetTimer(200, 0, record, nullptr);
    const int replaced = m_timer.SetTimer(300, 0, cancelOwnAndReplace, nullptr);
    m_clock.advanceMs(300);
    ASSERT_TRUE(m_fired.waitUntil([](const std::vector<int>& ids) { return ids.size() >= 3; }));
    waitForTicks();
    EXPECT_EQ((std::vector<int> {own, first, replaced}), m_fired.snapshot());
    EXPECT_EQ(replaced, g_cancel.replacement); // the id just freed, handed out again
    EXPECT_EQ(1, m_timer.Queue().GetCurSize());
    m_clock.advanceMs(500);
    ASSERT_TRUE(m_fired.waitUntil([](const std::vector<int>& ids) { return ids.size() >= 4; }));
    waitForTicks();
    EXPECT_EQ((std::vector<int> {own, first, replaced, replaced}), m_fired.snapshot());
    EXPECT_EQ(0, m_timer.Queue().GetCurSize());
}

TEST_F(TimerLoop, CancelsFromAnotherThreadWhileTimersFireLeaveNoTimerBehind)
{
    std::vector<int> ids;
    for (int i = 0; i < 200; ++i)
        ids.push_back(m_timer.SetTimer(static_cast<unsigned>(10 + i % 7 * 10), kTimerPeriodic, record, nullptr));
    std::atomic<bool> stop {false};
    std::thread clockMover([&] {
        while (!stop.load()) {
            m_clock.advanceMs(10);
            std::this_thread::yield();
        }
    });
    ASSERT_TRUE(m_fired.waitUntil([](const std::vector<int>& f) { return f.size() > 400; }));
    for (int id : ids)
        EXPECT_EQ(1, m_timer.CancelTimer(id));
    stop.store(true);
    clockMover.join();
    waitForTicks();
    const size_t after = m_fired.snapshot().size();
    m_clock.advanceMs(1000);
    waitForTicks();
    EXPECT_EQ(after, m_fired.snapshot().size());
    EXPECT_EQ(0, m_timer.Queue().GetCurSize());
}

TEST_F(TimerLoop, AClockSetBackRebasesThePendingTimersInsteadOfWaitingOutTheStep)
{
    const int once = m_timer.SetTimer(3000, 0, record, nullptr);
    const int periodic = m_timer.SetTimer(1000, kTimerPeriodic, record, nullptr);
    m_clock.advanceMs(500);
    waitForTicks();
    m_clock.advanceMs(-60 * 1000); // a minute back
    waitForTicks();                // the loop has seen it
    m_clock.advanceMs(999);
    waitForTicks();
    EXPECT_TRUE(m_fired.snapshot().empty());
    m_clock.advanceMs(1);
    ASSERT_TRUE(m_fired.waitUntil([&](const std::vector<int>& f) { return f == std::vector<int> {periodic}; }));
    m_clock.advanceMs(2000); // 3000 ms after the tick that saw the step
    ASSERT_TRUE(m_fired.waitUntil([&](const std::vector<int>& f) {
        return std::count(f.begin(), f.end(), once) == 1;
    }));
    // Due again 2000 ms after the step; the tick at 3000 fires it once and re-arms it from there.
    EXPECT_EQ(2, m_fired.countOf(periodic));
}

// An idle panel's cost: while no timer is due the loop waits instead of waking every 10 ms tick, and a timer
// scheduled meanwhile is not kept waiting for the later one.
TEST_F(TimerLoop, WaitsWhileNoTimerIsDue)
{
    m_timer.SetTimer(60 * 1000, 0, record, nullptr);
    waitForTicks();
    const uint64_t before = m_timer.Ticks();
    const auto begin = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Sound: the look a second; the fault, a pass every 10 ms tick, makes about 50.
    EXPECT_LE(m_timer.Ticks() - before, idlePassesSince(begin));
}

TEST_F(TimerLoop, ATimerScheduledWhileTheLoopWaitsIsNotKeptWaiting)
{
    m_timer.SetTimer(60 * 1000, 0, record, nullptr);
    waitForTicks();
    const int soon = m_timer.SetTimer(100, 0, record, nullptr);
    m_clock.advanceMs(100);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_fired.waitUntil([soon](const std::vector<int>& f) { return f == std::vector<int> {soon}; }));
    // Sound: at its due time, 100 ms on, as the loop's wait for it ends; the fault, a loop that sleeps on for the
    // later timer, fires it at its look a second later.
    EXPECT_LT(m_fired.last() - begin, std::chrono::milliseconds(500));
}

TEST_F(TimerLoop, AClockMovedForwardMakesTimersDue)
{
    const int a = m_timer.SetTimer(5000, 0, record, nullptr);
    const int b = m_timer.SetTimer(5000, 0, record, nullptr);
    m_clock.advanceMs(3600 * 1000);
    ASSERT_TRUE(m_fired.waitUntil([](const std::vector<int>& f) { return f.size() == 2; }));
    std::vector<int> fired = m_fired.snapshot();
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ((std::vector<int> {a, b}), fired);
}

// ---------------------------------------------------------------------------------------------------------------
// On the device's clock

void setHere(long long deviceUs)
{
    const timeval tv {static_cast<time_t>(deviceUs / 1000000), static_cast<suseconds_t>(deviceUs % 1000000)};
    ASSERT_EQ(0, zorv::setWallClock(tv));
}

struct SetCase {
    const char* name;
    void (*set)(long long deviceUs);
    bool directoryBefore; // the root has var/sim before the loop starts; without it the set makes it
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class TimerOnTheDeviceClock : public ::testing::TestWithParam<SetCase>, protected TimerThread {
protected:
    void SetUp() override
    {
        if (GetParam().directoryBefore) {
            ASSERT_TRUE(zorv::makeDirs(m_root.at("/var/sim"), 0755));
        }
        start();
        waitForTicks();
    }
    void TearDown() override { stop(); }

    // A timer, once the loop has seen it: the loop then waits for what is due, a second at a time.
    int schedule(unsigned int intervalMs)
    {
        const uint64_t before = m_timer.Ticks();
        const int id = m_timer.SetTimer(intervalMs, 0, record, nullptr);
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (m_timer.Ticks() == before && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        EXPECT_GT(m_timer.Ticks(), before);
        return id;
    }

    // The device's clock moved by `ms`: the steady clock before the set began and once it is done.
    void step(long long ms)
    {
        m_stepBegan = std::chrono::steady_clock::now();
        GetParam().set(micros(zorv::wallClockNow()) + ms * 1000);
        m_stepDone = std::chrono::steady_clock::now();
    }
    // From the step to the last firing; the step counts from its beginning or its end.
    long long msToFiring(std::chrono::steady_clock::time_point from)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_fired.last() - from).count();
    }

    std::chrono::steady_clock::time_point m_stepBegan, m_stepDone;

    zorv::test::TempRoot m_root;
};

// The loop waits a second at a time for a timer due later: only the set can wake it sooner.
TEST_P(TimerOnTheDeviceClock, AStepForwardFiresADueTimerAtOnce)
{
    const int id = schedule(5000);
    step(10 * 1000);
    ASSERT_TRUE(m_fired.waitUntil([id](const std::vector<int>& f) { return f == std::vector<int> {id}; }));
    // Sound: fired by the pass the set wakes, within milliseconds; the fault, a set not seen, fires it at the look
    // a second after the loop's last pass.
    EXPECT_LT(msToFiring(m_stepDone), 500);
}

TEST_P(TimerOnTheDeviceClock, AStepBackRebasesAtOnce)
{
    const int id = schedule(1500);
    step(-60 * 1000);
    ASSERT_TRUE(m_fired.waitUntil([id](const std::vector<int>& f) { return f == std::vector<int> {id}; }));
    // Due its interval after the step was seen (sound: 1500 ms and the milliseconds the pass takes), not a minute
    // later, nor its interval after the look a second later that a set not seen waits for (2500 ms).
    EXPECT_GE(msToFiring(m_stepBegan), 1500);
    EXPECT_LT(msToFiring(m_stepDone), 2000);
}

INSTANTIATE_TEST_SUITE_P(Sets, TimerOnTheDeviceClock,
                         ::testing::Values(SetCase {"ByThisProgram", setHere, true},
                                           SetCase {"ByAnotherProgram", setFromAnotherProgram, true},
                                           SetCase {"ByThisProgramInANewRoot", setHere, false},
                                           SetCase {"ByAnotherProgramInANewRoot", setFromAnotherProgram, false}),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return info.param.name; });

// The offset file's directory holds the simulation's other files, written all the time: they make no pass.
TEST(TimerOnTheDeviceClockIdle, OtherFilesBesideTheOffsetMakeNoPass)
{
    zorv::test::TempRoot root;
    ASSERT_TRUE(zorv::makeDirs(root.at("/var/sim"), 0755));
    CTimer timer;
    ASSERT_TRUE(timer.Init());
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (timer.Ticks() < 3 && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    const uint64_t before = timer.Ticks();
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(zorv::test::writeFile(root.at("/var/sim/leds.log"), std::to_string(i)));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Sound: the look a second; the fault, a pass for every file written, makes about 50.
    EXPECT_LE(timer.Ticks() - before, idlePassesSince(begin));
    timer.Uninit();
}

} // namespace
