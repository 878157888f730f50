// Sets of the device's clock by another program of the simulation, made at every moment of the timer loop's sleep
// and wake, again and again: each is seen by the pass it wakes, none is left to the look the loop makes every second.
// The kernel tells each watch of the offset file's directory in turn; here many others watch it too, so that the
// loop's notice may be told a while before the clock's own reading is, as a loaded machine can have it.

#include "TimerWrapper.h"

#include "temproot.h"
#include "timertest.h"
#include "wallclock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using zorv::test::Fired;
using zorv::test::micros;

// Watchers of the directory beside the loop's own, as many as the user's inotify instances allow without taking
// more than half of them (this program runs alone).
class OtherWatchers {
public:
    explicit OtherWatchers(const std::string& dir)
    {
        int limit = 128;
        std::ifstream("/proc/sys/fs/inotify/max_user_instances") >> limit;
        const int wanted = std::min(64, limit / 2);
        for (int i = 0; i < wanted; ++i) {
            const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (fd < 0)
                break;
            ::inotify_add_watch(fd, dir.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM);
            m_fds.push_back(fd);
        }
    }
    ~OtherWatchers()
    {
        for (int fd : m_fds)
            ::close(fd);
    }
    size_t count() const { return m_fds.size(); }
    // Takes what they were told, so that their queues stay short.
    void drain() const
    {
        alignas(inotify_event) char buffer[4096];
        for (int fd : m_fds)
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
    }

private:
    std::vector<int> m_fds;
};

TEST(ClockSetsAtEveryMoment, EachIsSeenByThePassItWakes)
{
    zorv::test::TempRoot root;
    ASSERT_TRUE(zorv::makeDirs(root.at("/var/sim"), 0755));
    const OtherWatchers others(root.at("/var/sim"));
    RecordProperty("other_watchers", static_cast<int>(others.count()));
    Fired fired;
    zorv::test::g_fired = &fired;

    // Sound: the pass the set wakes fires the timer within milliseconds (tens on a loaded machine). The fault, a set
    // the pass does not see, leaves it to the look the loop makes a second after its last pass: about 1000 ms.
    constexpr auto kSeen = std::chrono::milliseconds(500);
    constexpr int kRounds = 20, kSetsPerRound = 100, kMissesShown = 3;
    std::mt19937 random(47);
    int missed = 0;
    for (int round = 0; round < kRounds && missed < kMissesShown; ++round) {
        // A new loop a round: its notice is a new watch, told before or after the clock's own reading by turns.
        auto timer = std::make_unique<CTimer>();
        ASSERT_TRUE(timer->Init());
        for (int i = 0; i < kSetsPerRound && missed < kMissesShown; ++i) {
            // The timer wakes the loop; the set comes while it passes, goes to sleep or sleeps.
            const int id = timer->SetTimer(5000, 0, zorv::test::record, nullptr);
            const auto phase = std::chrono::microseconds(random() % 2000);
            for (const auto from = Clock::now(); Clock::now() - from < phase;) {
            }
            const auto set = Clock::now();
            zorv::test::setFromAnotherProgram(micros(zorv::wallClockNow()) + 10 * 1000 * 1000);
            ASSERT_TRUE(fired.waitUntil([id](const std::vector<int>& f) { return !f.empty() && f.back() == id; }));
            const auto took = Clock::now() - set;
            if (took >= kSeen) {
                ++missed;
                ADD_FAILURE() << "round " << round << ", set " << i << ": a step of 10 s forward fired a timer due in 5 s "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                              << " ms after the set (" << others.count() << " other watchers)";
            }
            others.drain();
        }
        timer->Uninit();
    }
    zorv::test::g_fired = nullptr;
}

} // namespace
