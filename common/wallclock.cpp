#include "wallclock.h"

#include "devicepath.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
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
// The offset in microseconds, re-read only when the offset file changes.
struct OffsetCache {
    std::string path;
    timespec mtime {};
    off_t size = -1;
    ino_t inode = 0;
    long long offsetUs = 0;
};
OffsetCache g_offset;

std::string offsetPath() { return devicePath("/var/sim/clock.offset"); }

void remember(const std::string& path, const struct stat& st, long long offsetUs)
{
    g_offset.path = path;
    g_offset.mtime = st.st_mtim;
    g_offset.size = st.st_size;
    g_offset.inode = st.st_ino;
    g_offset.offsetUs = offsetUs;
}

long long currentOffsetUs()
{
    const std::string path = offsetPath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        g_offset.path = path;
        g_offset.size = -1;
        g_offset.offsetUs = 0;
        return 0;
    }
    if (path == g_offset.path && st.st_size == g_offset.size && st.st_ino == g_offset.inode
        && st.st_mtim.tv_sec == g_offset.mtime.tv_sec && st.st_mtim.tv_nsec == g_offset.mtime.tv_nsec)
        return g_offset.offsetUs;
    long long value = 0;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        if (std::fscanf(f, "%lld", &value) != 1)
            value = 0;
        std::fclose(f);
    }
    remember(path, st, value);
    return value;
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
    // Two sets within one timestamp tick can leave a file of the same size and mtime: remember what was written
    // rather than trust the next stat to notice.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        remember(path, st, offset);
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
