#pragma once
// What the timer service's tests share: a record of what fired, which the callbacks (on the timer thread) and the
// test read alike, and the device's clock set as another program of the simulation sets it.

#include "devicepath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/time.h>
#include <vector>

namespace zorv::test {

// How long a test waits for what the loop is to do before it gives up: a hang guard, far beyond any sound wait.
constexpr auto kDeadline = std::chrono::seconds(10);

// What fired, in order, for the callbacks (which run on the timer thread) and the test to share, with when it fired
// by the steady clock: taken on the timer thread, so that a test thread the machine keeps waiting adds no delay of
// its own to a timing.
struct Fired {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> ids;
    std::chrono::steady_clock::time_point lastAt {};

    void add(int id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ids.push_back(id);
        lastAt = std::chrono::steady_clock::now();
        changed.notify_all();
    }
    std::chrono::steady_clock::time_point last()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lastAt;
    }
    template <class Pred>
    bool waitUntil(Pred pred)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kDeadline, [&] { return pred(ids); });
    }
    std::vector<int> snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ids;
    }
    long countOf(int id)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::count(ids.begin(), ids.end(), id);
    }
};

// Where the callback `record` adds what fired.
inline Fired* g_fired = nullptr;

inline void record(int id, void*) { g_fired->add(id); }

inline long long micros(const timeval& tv) { return static_cast<long long>(tv.tv_sec) * 1000000LL + tv.tv_usec; }

// What another program of the simulation leaves when it sets the date: the offset from the host's clock, in
// microseconds, in a file put in place whole.
inline void setFromAnotherProgram(long long deviceUs)
{
    timeval host {};
    ::gettimeofday(&host, nullptr);
    const std::string path = zorv::devicePath("/var/sim/clock.offset");
    ASSERT_TRUE(zorv::makeDirs(zorv::devicePath("/var/sim"), 0755));
    FILE* f = std::fopen((path + ".new").c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fprintf(f, "%lld\n", deviceUs - micros(host));
    ASSERT_EQ(0, std::fclose(f));
    ASSERT_EQ(0, std::rename((path + ".new").c_str(), path.c_str()));
}

} // namespace zorv::test
