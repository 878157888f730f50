/*
 * Formats bytes as hex text, copies data into bounded blocks and wraps the system's clock, sleep,
 * random and environment calls. The functions stand alone, except that get_process_name cuts its
 * answer out of the command line cached by get_exec_name. State kept between calls is the home
 * variable's name and the random engine, each under its own mutex, and the command line, filled
 * once.
 */
#include "vntcutil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <sys/time.h>
#include <unistd.h>

namespace ZORV_VNTC {

int Bytes2String(const char* bytes, int length, char* text, int capacity)
{
    if (text != nullptr && capacity > 0)
        text[0] = '\0';
    if (bytes == nullptr || text == nullptr || length <= 0)
        return 0;
    // Two bytes need 6 characters plus the NUL, so 7 is the smallest capacity that fits; a longer
    // dump is refused whole, not cut.
    const long needed = 3L * length;
    if (needed >= capacity)
        return 0;
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[3 * i] = digits[b >> 4];
        text[3 * i + 1] = digits[b & 0x0F];
        text[3 * i + 2] = ' ';
    }
    text[needed] = '\0';
    return static_cast<int>(needed);
}

bool CopyIntoBlock(unsigned char* block, int capacity, int32_t& stored, const void* data, int length)
{
    if (length < 0 || length > capacity || (length > 0 && data == nullptr))
        return false;
    if (length > 0)
        std::memcpy(block, data, static_cast<size_t>(length));
    stored = length;
    return true;
}

uint32_t GetTickCount()
{
    timeval tv {};
    ::gettimeofday(&tv, nullptr);
    // Unsigned subtraction of two ticks still gives the elapsed time across the wrap, for spans
    // under about 49 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u);
}

void Sleep(unsigned int ms)
{
    timespec req {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec rem {};
    while (::nanosleep(&req, &rem) != 0) {
        // After a signal rem holds the time not yet slept; going on with it avoids starting the
        // full wait again.
        if (errno == EINTR)
            req = rem;
    }
}

void Delay(int ms)
{
    if (ms <= 0)
        return;
    ::usleep(static_cast<useconds_t>(ms) * 1000u);
}

int GenerateLabel()
{
    static std::mutex m;
    static std::minstd_rand engine(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(::time(nullptr)));
    std::lock_guard<std::mutex> lock(m);
    return static_cast<int>(engine() % 255u);
}

namespace {
std::mutex g_homeMutex;
std::string g_homeVar = "HOME";
} // namespace

void set_home_env(const char* name)
{
    if (name == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_homeMutex);
    g_homeVar.assign(name, ::strnlen(name, 512));
}

std::string get_home_env()
{
    std::string var;
    {
        std::lock_guard<std::mutex> lock(g_homeMutex);
        var = g_homeVar;
    }
    const char* value = std::getenv(var.c_str());
    return value != nullptr ? std::string(value) : std::string("/tmp/vanto");
}

const char* get_exec_name()
{
    static char cmdline[256];
    static std::once_flag once;
    // /proc separates the arguments with NULs, so the cached text reads as a C string ending after
    // the program's own path. If the open fails it stays empty, with no second try.
    std::call_once(once, [] {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/cmdline", static_cast<int>(::getpid()));
        if (FILE* f = std::fopen(path, "r")) {
            size_t n = std::fread(cmdline, 1, sizeof cmdline - 1, f);
            cmdline[n] = '\0';
            std::fclose(f);
        }
    });
    return cmdline;
}

std::string get_process_name()
{
    const char* exec = get_exec_name();
    const char* slash = std::strrchr(exec, '/');
    if (slash == nullptr)
        return "defproc";
    return std::string(slash + 1);
}

} // namespace ZORV_VNTC
