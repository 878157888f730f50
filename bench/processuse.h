#pragma once
// What the benchmarks share: our programs started as child processes, and what a running process costs, read from
// /proc: processor time and wake-ups per thread.

#include <chrono>
#include <map>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace zorv::bench {

using Clock = std::chrono::steady_clock;

// Where `spawn` sends a child's standard output and error: "" keeps this program's, kQuiet drops them, any other
// path is appended to.
constexpr const char* kQuiet = "/dev/null";

// Starts a program (the first argument, a path) with this program's environment; its pid, -1 when it did not
// start.
pid_t spawn(const std::vector<std::string>& args, const std::string& output = std::string());
// The same, with `env` entries ("NAME=value") added to, or replacing, this program's environment.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output);
// SIGTERM, then waits for it; `pid` becomes -1.
void stopChild(pid_t& pid);
// Runs a program quietly to its end: its exit status, -1 when it did not exit normally.
int runToEnd(const std::vector<std::string>& args);

std::string fileText(const std::string& path);
// Removes the directory tree at `root` (a temporary device root).
void removeTree(const std::string& root);

template <typename F>
bool waitUntil(F condition, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The threads of process `pid`.
std::vector<pid_t> threadsOf(pid_t pid);

// What one thread has used so far: run time in nanoseconds (schedstat, which resolves far better than the clock
// ticks of /proc/PID/stat) and context switches, voluntary and not (each a wake-up or a preemption).
struct ThreadUse {
    std::string name;
    unsigned long long ns = 0;
    unsigned long long switches = 0;
};

std::map<pid_t, ThreadUse> useOf(pid_t pid);

// Processor time of the whole process so far, in seconds, from the user and system clock ticks of /proc/PID/stat.
double statSeconds(pid_t pid);

// A "kB" line of /proc/PID/status ("VmHWM:", "VmRSS:"), in KiB; -1 when it is missing.
long statusKib(pid_t pid, const char* key);

struct ProcessUse {
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;
};

// The use between two samples of the same process; threads that came or went between them count for their part.
// With a `label`, each thread's share is printed to standard error.
ProcessUse useBetween(const std::map<pid_t, ThreadUse>& before, const std::map<pid_t, ThreadUse>& after,
                      double seconds, const char* label);

} // namespace zorv::bench
