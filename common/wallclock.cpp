#include "wallclock.h"

#include "devicepath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {
namespace {

std::mutex g_clockMutex;
std::function<timeval()> g_source;

timeval hostNow()
{
    timeval tv {};
    ::gettimeofday(&tv, nullptr);
    return tv;
}

#ifdef ZORV_PLATFORM_HOST
// The offset in microseconds, re-read only when the offset file changes. Other processes of the simulation set it
// too; the directory that holds the file is watched, so that a reading costs no look-up of the file: a set made
// before it (in this process or, through any exchange, in another) has queued its event by then.
struct OffsetCache {
    std::string path;   // the offset file the cache holds, "" for none yet
    int watchFd = -1;   // inotify descriptor, -1 when there is none (the file is then looked at every time)
    int watch = -1;     // the watch on the file's directory, -1 when there is none
    bool stale = true;  // the file must be read before the offset is used
    timespec mtime {};  // without a watch: what the file was when it was read
    off_t size = -1;
    ino_t inode = 0;
    long long offsetUs = 0;
};
OffsetCache g_offset;

constexpr char kOffsetName[] = "clock.offset";

std::string offsetDir() { return devicePath("/var/sim"); }
std::string offsetPath() { return offsetDir() + "/" + kOffsetName; }

void remember(const struct stat& st, long long offsetUs)
{
    g_offset.mtime = st.st_mtim;
    g_offset.size = st.st_size;
    g_offset.inode = st.st_ino;
    g_offset.offsetUs = offsetUs;
    g_offset.stale = false;
}

// A child of a fork shares the parent's inotify description: reading it there would take the parent's events.
void forgetWatchInChild()
{
    if (g_offset.watchFd >= 0)
        ::close(g_offset.watchFd);
    g_offset.watchFd = -1;
    g_offset.watch = -1;
    g_offset.path.clear();
}

// Watches the directory of the offset file, when it exists; the file is read again at the next reading, since it
// may have changed before the watch began.
void addWatch()
{
    if (g_offset.watchFd < 0)
        return;
    g_offset.watch = ::inotify_add_watch(g_offset.watchFd, offsetDir().c_str(),
                                         IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE
                                             | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    g_offset.stale = true;
}

// A new root: the cache starts anew for its offset file.
void follow(const std::string& path)
{
    static const bool atFork = ::pthread_atfork(nullptr, nullptr, &forgetWatchInChild) == 0;
    (void)atFork;
    if (g_offset.watchFd < 0)
        g_offset.watchFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (g_offset.watchFd >= 0 && g_offset.watch >= 0)
        ::inotify_rm_watch(g_offset.watchFd, g_offset.watch);
    g_offset.watch = -1;
    g_offset.path = path;
    g_offset.size = -1;
    addWatch();
}

// Takes the queued events; true when one may concern the offset file (or the watch has gone).
bool offsetEventsQueued()
{
    bool concerns = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(g_offset.watchFd, buffer, sizeof buffer);
        if (n <= 0)
            return concerns;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((e->mask & IN_Q_OVERFLOW) != 0 || (e->wd == g_offset.watch && (e->mask & IN_IGNORED) != 0)) {
                if ((e->mask & IN_IGNORED) != 0)
                    g_offset.watch = -1;
                concerns = true;
            } else if (e->len > 0 && std::strcmp(e->name, kOffsetName) == 0) {
                concerns = true;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
}

// Reads the file unless, without a watch, its size and time show it unchanged.
void readOffset(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        g_offset.size = -1;
        g_offset.offsetUs = 0;
        g_offset.stale = false;
        return;
    }
    if (!g_offset.stale && st.st_size == g_offset.size && st.st_ino == g_offset.inode
        && st.st_mtim.tv_sec == g_offset.mtime.tv_sec && st.st_mtim.tv_nsec == g_offset.mtime.tv_nsec)
        return;
    long long value = 0;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        if (std::fscanf(f, "%lld", &value) != 1)
            value = 0;
        std::fclose(f);
    }
    remember(st, value);
}

long long currentOffsetUs()
{
    const std::string path = offsetPath();
    if (path != g_offset.path)
        follow(path);
    if (g_offset.watch >= 0) {
        if (offsetEventsQueued())
            g_offset.stale = true;
        if (g_offset.stale)
            readOffset(path);
        return g_offset.offsetUs;
    }
    // No watch (no directory yet, or no inotify): the file is looked at every time, and watched once it is there.
    readOffset(path);
    if (g_offset.size >= 0) {
        addWatch();
        if (g_offset.watch < 0)
            g_offset.stale = false;
    }
    return g_offset.offsetUs;
}
#endif

} // namespace

timeval wallClockNow()
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    if (g_source)
        return g_source();
    timeval tv = hostNow();
#ifdef ZORV_PLATFORM_HOST
    long long us = static_cast<long long>(tv.tv_sec) * 1000000LL + tv.tv_usec + currentOffsetUs();
    tv.tv_sec = static_cast<time_t>(us / 1000000LL);
    tv.tv_usec = static_cast<suseconds_t>(us % 1000000LL);
    if (tv.tv_usec < 0) {
        tv.tv_usec += 1000000;
        tv.tv_sec -= 1;
    }
#endif
    return tv;
}

int setWallClock(const timeval& now)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
#ifdef ZORV_PLATFORM_HOST
    const timeval host = hostNow();
    const long long offset = (static_cast<long long>(now.tv_sec) - host.tv_sec) * 1000000LL
                             + (static_cast<long long>(now.tv_usec) - host.tv_usec);
    const std::string dir = devicePath("/var/sim");
    makeDirs(dir, 0755);
    const std::string path = offsetPath();
    const std::string tmp = path + ".tmp." + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (f == nullptr)
        return -1;
    std::fprintf(f, "%lld\n", offset);
    if (std::fclose(f) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return -1;
    }
    // With a watch, this set's own event has the file read at the next reading. Without one, size and time tell a
    // change, and two sets within one timestamp tick can leave both alike: what was written is remembered.
    struct stat st {};
    if (path == g_offset.path && g_offset.watch < 0 && ::stat(path.c_str(), &st) == 0)
        remember(st, offset);
    return 0;
#else
    return ::settimeofday(&now, nullptr) == 0 ? 0 : -1;
#endif
}

void setWallClockSource(std::function<timeval()> source)
{
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_source = std::move(source);
}

} // namespace zorv
