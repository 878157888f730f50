/*
 * Formats a message once, stamps it with local time to the millisecond and writes it to stderr,
 * and to the file too while one is open.
 */
#include "relaylog.h"

#include <cstdarg>
#include <ctime>
#include <sys/time.h>

namespace zorv::relay {

RelayLog::~RelayLog()
{
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool RelayLog::open(const std::string& path)
{
    m_file = std::fopen(path.c_str(), "a");
    return m_file != nullptr;
}

void RelayLog::line(const char* format, ...)
{
    // Longer messages are cut to 511 characters; vsnprintf still terminates them.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    timeval now {};
    ::gettimeofday(&now, nullptr);
    tm local {};
    const time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);

    std::fprintf(stderr, "[%s.%03ld] zorv-relay: %s\n", stamp, static_cast<long>(now.tv_usec / 1000), text);
    if (m_file != nullptr) {
        std::fprintf(m_file, "[%s.%03ld] zorv-relay: %s\n", stamp, static_cast<long>(now.tv_usec / 1000), text);
        // Flushed per line, so a crash of the process loses no line already written.
        std::fflush(m_file);
    }
}

} // namespace zorv::relay
