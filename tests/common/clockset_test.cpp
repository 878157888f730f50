// Sets of the device's clock by another program of the simulation, made at every moment of the timer loop's sleep
// and wake, again and again: each is seen by the pass it wakes, none is left to the look the loop makes every second.
// The kernel tells each watch of the offset file's directory in turn; here many other programs wait on it too, and
// the kernel wakes each as it tells it, so that the loop's notice may be told a while before the clock's own reading
// is, as a loaded machine can have it.

#include "TimerWrapper.h"

#include "temproot.h"
#include "timertest.h"
#include "wallclock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using zorv::test::Fired;
using zorv::test::micros;

// Other programs waiting on the directory beside the loop, a thread each: as many as the user's inotify instances
// allow without taking more than half of them (this program runs alone).
class OtherWatchers {
public:
    explicit OtherWatchers(const std::string& dir) : m_stop(::eventfd(0, EFD_CLOEXEC))
    {
        int limit = 128;
        std::ifstream("/proc/sys/fs/inotify/max_user_instances") >> limit;
        const int wanted = std::min(64, limit / 2);
        for (int i = 0; i < wanted; ++i) {
            const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (fd < 0)
                break;
            // The event the loop's notice waits for, and only that: each other wakes once a set.
            ::inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO);
            m_fds.push_back(fd);
        }
        for (int fd : m_fds)
            m_threads.emplace_back([this, fd] { wait(fd); });
    }
    ~OtherWatchers()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stop, &one, sizeof one); // a counter: never full here
        for (std::thread& t : m_threads)
            t.join();
        for (int fd : m_fds)
            ::close(fd);
        ::close(m_stop);
    }
    size_t count() const { return m_fds.size(); }

private:
    // Takes what the watch was told as it comes, until the stop.
    void wait(int fd) const
    {
        alignas(inotify_event) char buffer[4096];
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop, POLLIN, 0}};
        while (::poll(fds, 2, -1) >= 0 && (fds[1].revents & POLLIN) == 0)
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
    }

    int m_stop;
    std::vector<int> m_fds;
    std::vector<std::thread> m_threads;
};

TEST(ClockSetsAtEveryMoment, EachIsSeenByThePassItWakes)
{
    zorv::test::TempRoot root;
    ASSERT_TRUE(zorv::makeDirs(root.at("/var/sim"), 0755));
    Fired fired;
    zorv::test::g_fired = &fired;

    // Sound: the pass the set wakes fires the timer within milliseconds of the set (tens on a loaded machine). The
    // fault, a set the pass does not see, leaves it to the look the loop makes a second after the pass the timer
    // woke: at least 1000 ms after the timer was set, 700 ms after the set where it came within 300 ms of that. A
    // set the machine held back longer could meet the look either way and tells nothing: it is counted, not judged.
    constexpr auto kSeen = std::chrono::milliseconds(500);
    constexpr auto kLateSet = std::chrono::milliseconds(300);
    constexpr int kSetsPerRound = 20, kMissesShown = 3;
    // Under the emulator of the cross build every wake of the other watchers' threads is many times slower: fewer
    // rounds there, where the race is less likely met anyway.
    const char* emulator = std::getenv("ZORV_TEST_EMULATOR");
    const int rounds = emulator != nullptr && *emulator != '\0' ? 10 : 50;
    std::mt19937 random(47);
    int missed = 0, late = 0, judged = 0;
    for (int round = 0; round < rounds && missed < kMissesShown; ++round) {
        // New watches a round, the loop's notice among them: the kernel tells them in an order of its own, which puts
        // the notice before or after the clock's own reading, with more or fewer of the others between.
        const OtherWatchers others(root.at("/var/sim"));
        CTimer timer;
        ASSERT_TRUE(timer.Init());
        for (int i = 0; i < kSetsPerRound && missed < kMissesShown; ++i) {
            // The timer wakes the loop; the set comes while it passes, goes to sleep or sleeps.
            const auto scheduled = Clock::now();
            const int id = timer.SetTimer(5000, 0, zorv::test::record, nullptr);
            // Spun, not slept: a sleep's own slack would leave out the first moments of the wake.
            const auto phase = std::chrono::microseconds(random() % 2000);
            for (const auto from = Clock::now(); Clock::now() - from < phase;) {
            }
            zorv::test::setFromAnotherProgram(micros(zorv::wallClockNow()) + 10 * 1000 * 1000);
            const auto set = Clock::now();
            ASSERT_TRUE(fired.waitUntil([id](const std::vector<int>& f) { return !f.empty() && f.back() == id; }));
            if (set - scheduled > kLateSet) {
                ++late;
                continue;
            }
            ++judged;
            const auto took = fired.last() - set;
            if (took >= kSeen) {
                ++missed;
                ADD_FAILURE() << "round " << round << ", set " << i << ": a step of 10 s forward fired a timer due "
                              << "in 5 s " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                              << " ms after the set (" << others.count() << " other watchers)";
            }
        }
        timer.Uninit();
    }
    zorv::test::g_fired = nullptr;
    RecordProperty("late_sets", late);
    EXPECT_GT(judged, late) << "too few sets came soon enough after their timer to tell a miss";
}

} // namespace
