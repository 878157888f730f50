#pragma once
// The relay's log: every line to stderr and appended to $ZORV_ROOT/log/relay.log.

#include <cstdio>
#include <string>

namespace zorv::relay {

class RelayLog {
public:
    RelayLog() = default;
    ~RelayLog();
    RelayLog(const RelayLog&) = delete;
    RelayLog& operator=(const RelayLog&) = delete;

    // Opens (appending) the log file; false when it cannot be opened (stderr still gets every line).
    bool open(const std::string& path);
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    FILE* m_file = nullptr;
};

} // namespace zorv::relay
