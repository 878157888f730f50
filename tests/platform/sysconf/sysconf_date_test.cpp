/*
 * Runs the store's date, time and zone functions against a temporary root. The getters are checked
 * with a fixed clock source, the setters by what the getters and zorv::wallClockNow() then report,
 * and refusals also by the absence of the clock offset file. Conversions follow the process's TZ,
 * so the fixture puts zone and clock source back between tests. Checks that read a running clock
 * allow a few seconds or compare just the leading part of the text.
 */
#include "zorv_sysconf.h"

#include "forkchild.h"
#include "temproot.h"
#include "wallclock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <ctime>
#include <string>

namespace {

using zorv::test::fileExists;

// The date functions convert with the process's zone; each case names its own.
void useZone(const char* tz)
{
    ::setenv("TZ", tz, 1);
    ::tzset();
}

// The clock source and TZ belong to the whole process and would outlast a test, so TearDown resets
// both, while the root is new for each test.
class SysconfDate : public ::testing::Test {
protected:
    // "UTC0" is a POSIX zone rule that spells out its own offset, so the conversion needs no zone
    // files on the machine.
    void SetUp() override { useZone("UTC0"); }
    void TearDown() override
    {
        // A fixed source left in place would freeze the clock for the setter tests that follow.
        zorv::setWallClockSource(nullptr);
        useZone("UTC0");
    }
    // The buffer is cleared first, so a getter that fails without writing yields "" and not stray
    // bytes. EXPECT is used because ASSERT cannot return from a function that has a result.
    std::string ymd()
    {
        char text[ZORV_SYSCONF_DATE_TEXT_MAX];
        std::memset(text, 0, sizeof text);
        EXPECT_EQ(0, sysconf_get_date_ymd(text));
        return text;
    }
    std::string hms()
    {
        char text[ZORV_SYSCONF_DATE_TEXT_MAX];
        std::memset(text, 0, sizeof text);
        EXPECT_EQ(0, sysconf_get_date_hms(text));
        return text;
    }
    std::string tz()
    {
        char text[ZORV_SYSCONF_DATE_TEXT_MAX];
        std::memset(text, 0, sizeof text);
        EXPECT_EQ(0, sysconf_get_date_tz(text));
        return text;
    }
    std::string offsetFile() const { return m_root.at("/var/sim/clock.offset"); }

    // The tests find the offset file under this root, so one test's clock setting does not reach
    // the next.
    zorv::test::TempRoot m_root;
};

// One instant in UTC with the texts expected for it in `zone`. The texts carry no leading zeros:
// five past nine is "9:5:0".
struct ClockCase {
    const char* name;
    time_t utc;
    const char* zone;
    const char* ymd;
    const char* hms;
};
// gtest finds this by argument-dependent lookup and then prints the case's name instead of its raw
// bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class SysconfDateTexts : public SysconfDate, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SysconfDateTexts, GettersShowTheDeviceClockInLocalTime)
{
    const ClockCase c = GetParam();
    useZone(c.zone);
    // The 999999 microseconds catch rounding: in the last-second case, rounding up would show
    // 2025-1-1 and 0:0:0. The case is captured by value, so the source holds its own copy.
    zorv::setWallClockSource([c] { return timeval {c.utc, 999999}; });
    EXPECT_EQ(c.ymd, ymd());
    EXPECT_EQ(c.hms, hms());
}

// POSIX zone signs run against common usage: JST-9 is nine hours ahead of UTC and EST5 five
// behind. Midnight UTC on the 15th is therefore 19:00 on the 14th in EST5. The morning case is
// 32700 seconds after midnight, which is 9 h 5 min.
INSTANTIATE_TEST_SUITE_P(
    Cases, SysconfDateTexts,
    ::testing::Values(ClockCase {"Midnight", 1710460800, "UTC0", "2024-3-15", "0:0:0"}, // 2024-03-15 00:00:00 UTC
                      ClockCase {"Morning", 1710493500, "UTC0", "2024-3-15", "9:5:0"},
                      ClockCase {"EastOfUtc", 1710460800, "JST-9", "2024-3-15", "9:0:0"},
                      ClockCase {"WestOfUtcTheDayBefore", 1710460800, "EST5", "2024-3-14", "19:0:0"},
                      ClockCase {"LastSecondOfTheYear", 1735689599, "UTC0", "2024-12-31", "23:59:59"}));

// The time set through the store is the time the daemon's clock (wallClockNow + localtime) then reads.
TEST_F(SysconfDate, SettersMoveTheDeviceClockAndLeaveTheHostClock)
{
    const time_t hostBefore = std::time(nullptr);
    ASSERT_EQ(0, sysconf_set_date_hms("12:0:0"));
    ASSERT_EQ(0, sysconf_set_date_ymd("2024-3-15"));
    EXPECT_TRUE(fileExists(offsetFile()));

    const time_t expected = 1710504000; // 2024-03-15 12:00:00 UTC
    const time_t device = zorv::wallClockNow().tv_sec;
    // The device clock keeps running after it is set, so the check allows five seconds from noon
    // on.
    EXPECT_GE(device, expected);
    EXPECT_LT(device, expected + 5);
    EXPECT_EQ("2024-3-15", ymd());
    // rfind(text, 0) looks at position 0 alone, so this is a prefix test that leaves the running
    // seconds out.
    EXPECT_EQ(0u, hms().rfind("12:0:", 0));

    // A setter that moved the host clock to the date given above would push this reading outside
    // the minute allowed.
    const time_t hostAfter = std::time(nullptr);
    EXPECT_GE(hostAfter, hostBefore);
    EXPECT_LT(hostAfter, hostBefore + 60);

    // Another process of the device reads the same clock.
    const pid_t child = zorv::test::startChild([expected] {
        // The child reports through its exit status, because a gtest failure recorded in the child
        // would not reach this process.
        const time_t seen = zorv::wallClockNow().tv_sec;
        return seen >= expected && seen < expected + 5 ? 0 : 1;
    });
    EXPECT_EQ(0, zorv::test::waitChild(child));
}

// The register block's full write: zone, then date, then time, back to back.
TEST_F(SysconfDate, DateAndTimeSetBackToBackBothHold)
{
    ASSERT_EQ(0, sysconf_set_date_tz("Europe/London"));
    ASSERT_EQ(0, sysconf_set_date_ymd("2031-7-4"));
    ASSERT_EQ(0, sysconf_set_date_hms("9:5:0"));
    EXPECT_EQ("2031-7-4", ymd());
    EXPECT_EQ(0u, hms().rfind("9:5:", 0));
    EXPECT_EQ("Europe/London", tz());

    // Now the other order, time before date, so each setter is shown to keep what the other one
    // set. Starting at 23:59:30 leaves half a minute before the day rolls over under the reads
    // below.
    ASSERT_EQ(0, sysconf_set_date_hms("23:59:30"));
    ASSERT_EQ(0, sysconf_set_date_ymd("2028-2-29")); // a leap day
    EXPECT_EQ("2028-2-29", ymd());
    EXPECT_EQ(0u, hms().rfind("23:59:", 0));
}

// A setter that kept the UTC time of day, 23:30, under the new date would land 86400 seconds late,
// well outside the window.
TEST_F(SysconfDate, TheDateSetKeepsTheTimeOfDayInTheLocalZone)
{
    useZone("JST-9");
    ASSERT_EQ(0, sysconf_set_date_hms("8:30:0"));
    ASSERT_EQ(0, sysconf_set_date_ymd("2024-3-15"));
    const time_t expected = 1710459000; // 2024-03-15 08:30 at UTC+9 is 2024-03-14 23:30 UTC
    const time_t device = zorv::wallClockNow().tv_sec;
    EXPECT_GE(device, expected);
    EXPECT_LT(device, expected + 5);
}

TEST_F(SysconfDate, MalformedOrImpossibleTextsSetNothing)
{
    // mktime alone would accept several of these by carrying over, turning 2024-2-30 into
    // 2024-3-1, so -1 requires a check of the fields themselves.
    const char* dates[] = {"2024-2-30", "2023-2-29", "2024-13-1", "2024-0-10", "2024-4-31", "2024-3-0", "2024-3",
                           "2024-3-15-1", "x-1-1", "2024-3-15x", " 2024-3-15", "2024/3/15", "-2024-3-15",
                           "1969-12-31", "2024--3-15", "", nullptr, "2024-3-1234567890"};
    const char* times[] = {"24:0:0", "12:60:0", "12:0:60", "-1:0:0", "12:0", "12:0:0:0", "12-0-0", "a:b:c",
                           "12:0:0 ", "", nullptr};
    for (const char* d : dates) {
        SCOPED_TRACE(d != nullptr ? d : "(null)");
        EXPECT_EQ(-1, sysconf_set_date_ymd(d));
    }
    for (const char* t : times) {
        SCOPED_TRACE(t != nullptr ? t : "(null)");
        EXPECT_EQ(-1, sysconf_set_date_hms(t));
    }
    // The root started empty, so an offset file here could come only from one of the refused
    // texts.
    EXPECT_FALSE(fileExists(offsetFile()));
    EXPECT_EQ(-1, sysconf_get_date_ymd(nullptr));
    EXPECT_EQ(-1, sysconf_get_date_hms(nullptr));
    EXPECT_EQ(-1, sysconf_get_date_tz(nullptr));
}

TEST_F(SysconfDate, LeadingZerosAreAccepted)
{
    ASSERT_EQ(0, sysconf_set_date_ymd("2024-03-05"));
    ASSERT_EQ(0, sysconf_set_date_hms("07:08:09"));
    // The zeros are accepted on input but do not come back: "03" is read as "3".
    EXPECT_EQ("2024-3-5", ymd());
    EXPECT_EQ(0u, hms().rfind("7:8:", 0));
}

TEST_F(SysconfDate, ADateTheClockCannotHoldIsRefused)
{
    // time_t has 32 bits on the device's ARM build: the clock ends in January 2038 there.
    const int expected = sizeof(time_t) == 4 ? -1 : 0;
    EXPECT_EQ(expected, sysconf_set_date_ymd("2040-1-1"));
    // The offset file has to exist exactly when the date was accepted, so a refusal leaves no
    // half-made setting behind.
    EXPECT_EQ(sizeof(time_t) != 4, fileExists(offsetFile()));
}

TEST_F(SysconfDate, TheZoneIsKeptByName)
{
    EXPECT_EQ("Asia/Shanghai", tz()); // nothing stored yet
    // The last name in this list is the one the refused names further down must leave in place.
    const char* zones[] = {"Etc/GMT+12", "America/Los_Angeles", "Europe/London", "Pacific/Kiritimati"};
    for (const char* zone : zones) {
        ASSERT_EQ(0, sysconf_set_date_tz(zone));
        EXPECT_EQ(zone, tz());
    }
    // One character more than the longest accepted name. The string must stay alive while
    // `refused` holds its c_str().
    const std::string tooLong(50, 'A');
    const char* refused[] = {"", "../../etc/passwd", "/etc/localtime", "Europe/Lon don", "Asia/Tokyo\n",
                             tooLong.c_str(), nullptr};
    for (const char* name : refused) {
        SCOPED_TRACE(name != nullptr ? name : "(null)");
        EXPECT_EQ(-1, sysconf_set_date_tz(name));
    }
    EXPECT_EQ("Pacific/Kiritimati", tz());
    // No zone has this name, yet it is accepted: names are judged by form and length, not looked
    // up among the zones that exist.
    EXPECT_EQ(0, sysconf_set_date_tz(std::string(49, 'A').c_str())); // the longest name a getter buffer holds
    EXPECT_EQ(std::string(49, 'A'), tz());
}

} // namespace
