// Date, time of day and time zone of the store, on the device's clock seam.

#include "zorv_sysconf.h"

#include "wallclock.h"
#include "zorv_kvfile.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using namespace zorv::platform;

constexpr const char* kZoneKey = "timezone";
constexpr const char* kFactoryZone = "Asia/Shanghai";
// One less than the caller's buffer, so a zone name accepted by the setter comes back whole, with
// its terminating zero, from the getter.
constexpr size_t kMaxZoneName = ZORV_SYSCONF_DATE_TEXT_MAX - 1;
constexpr size_t kMaxSetText = 64; // longest date or time text looked at; real ones are built in 20 bytes

// "a<sep>b<sep>c" with decimal numbers of 1 to 9 digits and nothing else.
bool parseThree(const char* text, char sep, int out[3])
{
    if (text == nullptr)
        return false;
    // Looks at 65 characters at most, so an overlong text is refused without being scanned to its
    // end.
    const size_t len = ::strnlen(text, kMaxSetText + 1);
    if (len > kMaxSetText)
        return false;
    size_t pos = 0;
    for (int part = 0; part < 3; ++part) {
        if (part > 0) {
            if (pos >= len || text[pos] != sep)
                return false;
            ++pos;
        }
        int digits = 0;
        int value = 0;
        // Stopping at nine digits keeps the value at or below 999999999, which fits a 32-bit int;
        // a tenth digit is then refused below instead of overflowing.
        while (pos < len && text[pos] >= '0' && text[pos] <= '9' && digits < 9) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || (pos < len && text[pos] >= '0' && text[pos] <= '9'))
            return false;
        out[part] = value;
    }
    // Anything left after the third number, even a space or line break, makes the text malformed.
    return pos == len;
}

bool localNow(timeval& now, std::tm& local)
{
    now = zorv::wallClockNow();
    const time_t seconds = now.tv_sec;
    return ::localtime_r(&seconds, &local) != nullptr;
}

// Changes fields of the current local time and sets the clock to the result. The fields must come back unchanged
// from the round trip through mktime: a day past the month's end, a local time skipped by a daylight-saving change
// or a time_t overflow would otherwise set some other time.
template <typename Change, typename Same>
int setLocal(Change change, Same same)
{
    timeval now {};
    std::tm local {};
    if (!localNow(now, local))
        return -1;
    change(local);
    // Lets mktime work out whether daylight saving applies at the new time. The flag of the
    // current time could be wrong there, for instance when a winter date is changed to a summer
    // one, and would shift the result by an hour.
    local.tm_isdst = -1;
    const std::tm wanted = local;
    // mktime normalises the struct it is given, so it gets a copy and the requested fields stay
    // intact for the comparison.
    std::tm probe = local;
    const time_t target = std::mktime(&probe);
    if (target == static_cast<time_t>(-1))
        return -1;
    // For 2024-2-30 mktime yields 1 March: tm_mon comes back as 2 where 1 was wanted, so the set
    // fails before the clock is touched.
    std::tm back {};
    if (::localtime_r(&target, &back) == nullptr || !same(back, wanted))
        return -1;
    const timeval tv {target, now.tv_usec};
    return zorv::setWallClock(tv) == 0 ? 0 : -1;
}

bool validZoneName(const char* name)
{
    if (name == nullptr)
        return false;
    const size_t len = ::strnlen(name, kMaxZoneName + 1);
    if (len == 0 || len > kMaxZoneName || name[0] == '/' || std::strstr(name, "..") != nullptr)
        return false;
    for (size_t i = 0; i < len; ++i) {
        // None of these characters is "=" or a line break, so the name stays a single value on its
        // store line. "Asia/Shanghai" passes; a name with a space does not.
        const char c = name[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/'
                        || c == '_' || c == '+' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

extern "C" int sysconf_get_date_ymd(char* text)
{
    timeval now {};
    std::tm local {};
    if (text == nullptr || !localNow(now, local))
        return -1;
    // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5 print as "2024-3-5".
    std::snprintf(text, ZORV_SYSCONF_DATE_TEXT_MAX, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return 0;
}

extern "C" int sysconf_get_date_hms(char* text)
{
    timeval now {};
    std::tm local {};
    if (text == nullptr || !localNow(now, local))
        return -1;
    std::snprintf(text, ZORV_SYSCONF_DATE_TEXT_MAX, "%d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);
    return 0;
}

extern "C" int sysconf_get_date_tz(char* text)
{
    if (text == nullptr)
        return -1;
    std::vector<KvLine> lines;
    // A missing file reads as an empty store and so ends in the factory zone below; only a file
    // that exists but cannot be read gives -1.
    if (!kvRead(sysconfStorePath(), lines))
        return -1;
    const auto zone = kvLookup(lines, kZoneKey);
    std::snprintf(text, ZORV_SYSCONF_DATE_TEXT_MAX, "%s", zone ? zone->c_str() : kFactoryZone);
    return 0;
}

extern "C" int sysconf_set_date_ymd(const char* text)
{
    int f[3];
    // The fields are read only once parseThree has filled all three. The day is checked against 31
    // alone; the length of the month is left to the round trip in setLocal.
    if (!parseThree(text, '-', f) || f[0] < 1970 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31)
        return -1;
    return setLocal(
        [&](std::tm& t) {
            t.tm_year = f[0] - 1900;
            t.tm_mon = f[1] - 1;
            t.tm_mday = f[2];
        },
        [](const std::tm& a, const std::tm& b) {
            return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
        });
}

extern "C" int sysconf_set_date_hms(const char* text)
{
    int f[3];
    // No lower bounds are needed, because parseThree accepts no sign. A leap second of 60 is
    // refused.
    if (!parseThree(text, ':', f) || f[0] > 23 || f[1] > 59 || f[2] > 59)
        return -1;
    return setLocal(
        [&](std::tm& t) {
            t.tm_hour = f[0];
            t.tm_min = f[1];
            t.tm_sec = f[2];
        },
        [](const std::tm& a, const std::tm& b) {
            return a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
        });
}

extern "C" int sysconf_set_date_tz(const char* name)
{
    if (!validZoneName(name))
        return -1;
    return kvUpdate(sysconfStorePath(), {{kZoneKey, name}}) ? 0 : -1;
}
