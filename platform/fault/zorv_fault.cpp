/*
 * Keeps a process-wide table of named counters that decide whether a platform call fails or ends
 * the process. Each entry point validates the name, takes the lock and loads the file if that has
 * not happened yet, so settings from the file and from zorv_fault_arm() meet in one map. Take and
 * cut use counts up, peek only looks, and clearing returns everything to the unread state.
 */
#include "zorv_fault.h"

#include "devicepath.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

constexpr size_t kMaxName = 64;

struct Switches {
    std::mutex mutex;
    std::map<std::string, int> counts;
    std::atomic<bool> fileRead {false};
    // Stays true after the counts run down to 0; only zorv_fault_clear_all() resets it.
    std::atomic<bool> anyArmed {false}; // lets the hot paths skip the lock while nothing is set
};

Switches& switches()
{
    static Switches s;
    return s;
}

void readFileLocked(Switches& s)
{
    if (s.fileRead)
        return;
    // Set before opening, so a missing file is not tried again on every call.
    s.fileRead = true;
    const std::string path = zorv::devicePath("/var/sim/faults.conf");
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return;
    char name[kMaxName + 1];
    int count = 0;
    // The width 64 must match kMaxName. Reading stops at the first entry that is not a name and a
    // number; of duplicates the last one counts.
    while (std::fscanf(f, "%64s %d", name, &count) == 2) {
        s.counts[name] = count;
        if (count != 0)
            s.anyArmed = true;
    }
    std::fclose(f);
}

bool validName(const char* name) { return name != nullptr && name[0] != '\0' && std::strlen(name) <= kMaxName; }

} // namespace

extern "C" int zorv_fault_arm(const char* name, int count)
{
    if (!validName(name))
        return -1;
    Switches& s = switches();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Loading first lets the count set here override the file's.
    readFileLocked(s);
    s.counts[name] = count;
    if (count != 0)
        s.anyArmed = true;
    return 0;
}

extern "C" int zorv_fault_take(const char* name)
{
    if (!validName(name))
        return 0;
    Switches& s = switches();
    if (s.fileRead && !s.anyArmed.load(std::memory_order_relaxed))
        return 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    readFileLocked(s);
    auto it = s.counts.find(name);
    if (it == s.counts.end() || it->second == 0)
        return 0;
    // Negative counts are not used up, so they fail every call.
    if (it->second > 0)
        --it->second;
    return 1;
}

extern "C" void zorv_fault_cut(const char* name)
{
    if (!validName(name))
        return;
    Switches& s = switches();
    if (s.fileRead && !s.anyArmed.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(s.mutex);
    readFileLocked(s);
    auto it = s.counts.find(name);
    if (it == s.counts.end() || it->second == 0)
        return;
    // With a count of 3, two calls return and the third brings it to 0 and exits.
    if (it->second > 0 && --it->second > 0)
        return;
    // No destructor, no buffered output: what the process had not yet done never happens, as in a power cut.
    ::_exit(ZORV_FAULT_CUT_STATUS);
}

extern "C" int zorv_fault_peek(const char* name)
{
    if (!validName(name))
        return 0;
    Switches& s = switches();
    std::lock_guard<std::mutex> lock(s.mutex);
    readFileLocked(s);
    auto it = s.counts.find(name);
    return it == s.counts.end() ? 0 : it->second;
}

extern "C" void zorv_fault_clear_all(void)
{
    Switches& s = switches();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.counts.clear();
    s.fileRead = false;
    s.anyArmed = false;
}
