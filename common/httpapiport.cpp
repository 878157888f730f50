/*
 * Reads the environment on each call and keeps no cached port.
 */
#include "httpapiport.h"

#include <cstdlib>

namespace zorv {

bool parseHttpApiPort(const std::string& text, uint16_t& port)
{
    // Five digits cap value at 99999, so the sum cannot overflow; 00080 passes as 80, but 000080
    // fails.
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535)
        return false;
    // Written only on success, so a failed parse leaves the caller's port untouched.
    port = static_cast<uint16_t>(value);
    return true;
}

uint16_t httpApiPort()
{
    const char* value = std::getenv("ZORV_HTTPAPI_PORT");
    uint16_t port = kHttpApiDefaultPort;
    if (value && parseHttpApiPort(value, port))
        return port;
    return kHttpApiDefaultPort;
}

} // namespace zorv
