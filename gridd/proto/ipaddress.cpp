/*
 * Converts between dotted IPv4 text and its four numeric parts. Parsing collects into a local
 * array and copies it out as the last step, so a failure at any part leaves the caller's values as
 * they were.
 */
#include "ipaddress.h"

#include <cstdio>
#include <cstring>

namespace ZORV_VNTC {

bool ParseDottedAddress(const char* text, uint16_t parts[4])
{
    if (text == nullptr || parts == nullptr)
        return false;
    // The library's buffers hold 16 bytes: nothing past them is read.
    const size_t len = ::strnlen(text, kIpTextSize);
    // Reaching the limit means no terminating zero among the 16 bytes.
    if (len == kIpTextSize)
        return false;
    uint16_t value[4] = {};
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= len || text[pos] != '.')
                return false;
            ++pos;
        }
        int digits = 0;
        unsigned v = 0;
        while (pos < len && text[pos] >= '0' && text[pos] <= '9') {
            // Three digits keep v at 999 or below; leading zeros stay decimal, so "010" gives 10.
            if (++digits > 3)
                return false;
            v = v * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
        }
        if (digits == 0 || v > 255)
            return false;
        value[part] = static_cast<uint16_t>(v);
    }
    // Refuses leftovers such as a fifth part.
    if (pos != len)
        return false;
    std::memcpy(parts, value, sizeof value);
    return true;
}

bool FormatDottedAddress(unsigned a, unsigned b, unsigned c, unsigned d, char (&text)[kIpTextSize])
{
    text[0] = '\0';
    if (a > 255 || b > 255 || c > 255 || d > 255)
        return false;
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a, b, c, d);
    return true;
}

} // namespace ZORV_VNTC
