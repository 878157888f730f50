#include "wallclock.h"
#include "temproot.h"

#include <gtest/gtest.h>

namespace {

long long micros(const timeval& tv) { return static_cast<long long>(tv.tv_sec) * 1000000LL + tv.tv_usec; }

TEST(WallClock, SettingTheDeviceClockKeepsAnOffsetAndLeavesTheHostClock)
{
    zorv::test::TempRoot root;
    timeval host {};
    ::gettimeofday(&host, nullptr);
    timeval target {host.tv_sec - 86400 * 400, 250000}; // more than a year back
    ASSERT_EQ(0, zorv::setWallClock(target));
    EXPECT_TRUE(zorv::test::fileExists(root.at("/var/sim/clock.offset")));

    const long long device = micros(zorv::wallClockNow());
    // Sound: read microseconds after the set; the fault, an offset not applied, reads the host's clock, 400 days on.
    EXPECT_GE(device, micros(target));
    EXPECT_LT(device, micros(target) + 60 * 1000000LL);

    timeval hostAfter {};
    ::gettimeofday(&hostAfter, nullptr);
    EXPECT_GE(micros(hostAfter), micros(host));
}

TEST(WallClock, AReplacedSourceIsUsedUntilRemoved)
{
    zorv::test::TempRoot root;
    zorv::setWallClockSource([] { return timeval {1000, 5}; });
    const timeval fixed = zorv::wallClockNow();
    zorv::setWallClockSource(nullptr);
    EXPECT_EQ(1000, fixed.tv_sec);
    EXPECT_EQ(5, fixed.tv_usec);
    EXPECT_GT(zorv::wallClockNow().tv_sec, 1000000000);
}

} // namespace
