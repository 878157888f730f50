#pragma once
// The device's time of day. On the device this is the system clock; on the host the device's clock is the host
// clock plus an offset kept in $ZORV_ROOT/var/sim/clock.offset, so that setting the device's date never sets the
// host's; the file is read again only when it changes (its directory is watched). Tests may replace the source.

#include <functional>
#include <sys/time.h>

namespace zorv {

// Time of day of the device (seconds and microseconds since the epoch).
timeval wallClockNow();

// Sets the device's time of day; 0 on success, -1 on failure.
int setWallClock(const timeval& now);

// Replaces the time source (tests); an empty function restores the device clock.
void setWallClockSource(std::function<timeval()> source);

} // namespace zorv
