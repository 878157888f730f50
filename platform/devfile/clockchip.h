#pragma once
// The clock chip as the host plays it: a request record in, one line of clock.log out.

#include "zorv_clockchip.h"

#include <string>

namespace zorv::devfile {

// Whether `request` asks for a clock configuration of the chip, which is all the driver programs.
bool isClockConfiguration(const i2cdev_ioctl_access_t& request);

// The line clock.log records for `request`.
std::string clockLine(const i2cdev_ioctl_access_t& request);

} // namespace zorv::devfile
