#pragma once
// The device's time of day. On the device this is the system clock; on the host the device's clock is the host
// clock plus an offset kept in $ZORV_ROOT/var/sim/clock.offset, so that setting the device's date never sets the
// host's; the file is read again only when it changes (its directory is watched). Tests may replace the source.

#include <functional>
#include <memory>
#include <sys/time.h>

namespace zorv {

// Time of day of the device (seconds and microseconds since the epoch).
timeval wallClockNow();

// Sets the device's time of day; 0 on success, -1 on failure.
int setWallClock(const timeval& now);

// Replaces the time source (tests); an empty function restores the device clock.
void setWallClockSource(std::function<timeval()> source);

// Tells a thread that sleeps until something is due by the device's clock that the clock was set, by this process
// or another (setting the date or time): the kernel tells when the system clock is set, and on the host the offset
// file of the root the clock was last read or set in is watched as well (its directory; while that is missing,
// the nearest one above it under the root). For one thread.
class WallClockSetNotice {
public:
    WallClockSetNotice();
    ~WallClockSetNotice();
    WallClockSetNotice(const WallClockSetNotice&) = delete;
    WallClockSetNotice& operator=(const WallClockSetNotice&) = delete;

    // To poll for reading: readable once take() has something; -1 when no notice could be had at all.
    int fd() const;
    // Takes what made the descriptor readable and watches on; true when the clock may have been set since the
    // last call (the clock is then to be read again), false when only something else happened.
    bool take();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace zorv
