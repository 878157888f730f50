#include "wallclock.h"

#include "devicepath.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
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
    // The clock of this root from now on, for the next reading and for whoever waits for a set (its watch).
    if (path != g_offset.path)
        follow(path);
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

// ---------------------------------------------------------------------------------------------------------------

struct WallClockSetNotice::State {
    int poll = -1;     // epoll over the two below
    int realTime = -1; // a timer on the system clock that a set of that clock cancels
#ifdef ZORV_PLATFORM_HOST
    int inotify = -1;
    int watch = -1;
    std::string offset;  // the offset file watched for
    std::string awaited; // the name in the watched directory that leads to it (the file's own name, or a directory)
#endif

    void listen(int fd) const
    {
        epoll_event e {};
        e.events = EPOLLIN;
        if (poll >= 0 && fd >= 0)
            ::epoll_ctl(poll, EPOLL_CTL_ADD, fd, &e);
    }

    // A set of the system clock cancels the timer, which is due so late that it never expires by itself.
    void armRealTime()
    {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        constexpr time_t kFarSeconds = 366 * 86400;
        itimerspec due {};
        due.it_value.tv_sec = now.tv_sec < std::numeric_limits<time_t>::max() - kFarSeconds
                                  ? now.tv_sec + kFarSeconds
                                  : std::numeric_limits<time_t>::max();
        if (::timerfd_settime(realTime, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &due, nullptr) != 0) {
            ::close(realTime);
            realTime = -1;
        }
    }

    // True when the system clock was set (or the far timer expired after all): re-armed.
    bool takeRealTime()
    {
        if (realTime < 0)
            return false;
        uint64_t expired = 0;
        const ssize_t n = ::read(realTime, &expired, sizeof expired);
        if (n == static_cast<ssize_t>(sizeof expired) || (n < 0 && errno == ECANCELED)) {
            armRealTime();
            return true;
        }
        return false;
    }

#ifdef ZORV_PLATFORM_HOST
    // Watches the offset file's directory, or, while it is missing, the nearest directory above it under the root
    // for the step that leads to it.
    void follow(const std::string& path)
    {
        if (watch >= 0)
            ::inotify_rm_watch(inotify, watch);
        watch = -1;
        offset = path;
        const std::string tail = std::string("/var/sim/") + kOffsetName;
        if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
            return;
        const std::string root = path.substr(0, path.size() - tail.size());
        const struct {
            std::string dir;
            const char* next;
        } steps[] = {{root + "/var/sim", kOffsetName}, {root + "/var", "sim"}, {root, "var"}};
        // A directory made after the watch below it failed and before the one above it began is told to nobody:
        // it is looked for once the watch is there, and the watch moves down to it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            for (const auto& step : steps) {
                if (step.dir.empty())
                    break;
                // In the file's own directory only what can change the file; above it only a directory coming.
                const uint32_t mask = step.next == kOffsetName
                                          ? IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE
                                          : IN_CREATE | IN_MOVED_TO;
                watch = ::inotify_add_watch(inotify, step.dir.c_str(),
                                            mask | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
                if (watch >= 0) {
                    awaited = step.next;
                    break;
                }
            }
            struct stat st {};
            if (watch < 0 || awaited == kOffsetName || ::stat(nextDir(root).c_str(), &st) != 0)
                return;
            ::inotify_rm_watch(inotify, watch);
            watch = -1;
        }
    }

    // The directory the watch above the file's own waits for.
    std::string nextDir(const std::string& root) const
    {
        return awaited == "sim" ? root + "/var/sim" : root + "/var";
    }

    // The queued events: whether one concerns the clock, and whether the watch must move.
    void takeEvents(bool& set, bool& move)
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(inotify, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if ((e->mask & IN_Q_OVERFLOW) != 0) {
                    set = move = true;
                    continue;
                }
                if (e->wd != watch)
                    continue;
                if ((e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
                    if ((e->mask & IN_IGNORED) != 0)
                        watch = -1;
                    set = move = true;
                } else if (e->len > 0 && awaited == e->name) {
                    set = true;
                    move = move || awaited != kOffsetName;
                }
            }
        }
    }
#endif
};

WallClockSetNotice::WallClockSetNotice() : m_state(new State)
{
    State& s = *m_state;
    s.poll = ::epoll_create1(EPOLL_CLOEXEC);
    s.realTime = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (s.realTime >= 0)
        s.armRealTime();
    s.listen(s.realTime);
#ifdef ZORV_PLATFORM_HOST
    s.inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    s.listen(s.inotify);
#endif
}

WallClockSetNotice::~WallClockSetNotice()
{
    State& s = *m_state;
#ifdef ZORV_PLATFORM_HOST
    if (s.inotify >= 0)
        ::close(s.inotify);
#endif
    if (s.realTime >= 0)
        ::close(s.realTime);
    if (s.poll >= 0)
        ::close(s.poll);
}

int WallClockSetNotice::fd() const { return m_state->poll; }

bool WallClockSetNotice::take()
{
    State& s = *m_state;
    bool set = s.takeRealTime();
#ifdef ZORV_PLATFORM_HOST
    if (s.inotify < 0)
        return set;
    bool move = s.watch < 0;
    s.takeEvents(set, move);
    std::lock_guard<std::mutex> lock(g_clockMutex);
    const std::string path = g_offset.path;
    if (move || path != s.offset) {
        const bool otherFile = path != s.offset;
        const int watch = s.watch;
        const std::string awaited = s.awaited;
        s.follow(path);
        // A watch that moved may have missed the set that made it move.
        set = set || otherFile || s.watch != watch || s.awaited != awaited;
    }
    // The kernel tells each watch of a set in turn: the readings' own may not have been told yet, and a reading
    // now would give the old offset and leave the set to the next look. The next reading reads the file.
    if (set)
        g_offset.stale = true;
#endif
    return set;
}

} // namespace zorv
