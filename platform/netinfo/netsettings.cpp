/*
 * Loads both key=value files into memory once, when a NetSettings is built, and answers lookups
 * from that copy. A later setNetState() therefore shows only in an object built after it. Writes
 * go to the state file; the configuration is only read here.
 */
#include "netsettings.h"

#include "devicepath.h"
#include "zorv_netinfo.h"

#include <cstring>

namespace zorv::platform {

std::string netConfPath() { return zorv::devicePath("/etc/sim/net.conf"); }
std::string netStatePath() { return zorv::devicePath("/var/sim/net.state"); }

NetSettings::NetSettings()
{
    // An unreadable file counts as empty: every key then falls back as if it were absent.
    if (!kvRead(netConfPath(), m_conf))
        m_conf.clear();
    if (!kvRead(netStatePath(), m_state))
        m_state.clear();
}

std::optional<std::string> NetSettings::get(const std::string& key) const
{
    if (auto v = kvLookup(m_state, key))
        return v;
    return kvLookup(m_conf, key);
}

int NetSettings::getInt(const std::string& key, int fallback) const
{
    const auto text = get(key);
    if (!text)
        return fallback;
    return kvParseInt(*text).value_or(fallback);
}

bool setNetState(const KvUpdates& updates) { return kvUpdate(netStatePath(), updates); }

bool isDottedAddress(const char* text)
{
    if (text == nullptr)
        return false;
    const size_t len = ::strnlen(text, ZORV_NETINFO_ADDR_MAX);
    // strnlen() stops at 16, so a length of 16 means the bytes looked at held no zero.
    if (len == ZORV_NETINFO_ADDR_MAX)
        return false; // no terminating zero within the buffer
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= len || text[pos] != '.')
                return false;
            ++pos;
        }
        int digits = 0;
        int value = 0;
        while (pos < len && text[pos] >= '0' && text[pos] <= '9') {
            // Three digits at most keep value within 999: "010" passes as 10, "0001" is refused.
            if (++digits > 3)
                return false;
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        if (digits == 0 || value > 255)
            return false;
    }
    return pos == len;
}

} // namespace zorv::platform
