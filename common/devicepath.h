#pragma once
// Every absolute device path goes through here, so that a host run or a test can place the whole device tree
// under a temporary root ($ZORV_ROOT). On the device the variable is unset and paths stay as they are.

#include <string>
#include <sys/types.h>

namespace zorv {

// The root every device path is placed under: $ZORV_ROOT, or "" when it is unset or empty.
std::string deviceRoot();

// `absolutePath` (as the device names it, starting with "/") under the device root.
std::string devicePath(const std::string& absolutePath);

// Creates `path` and its missing parents with `mode`; true when the directory exists afterwards.
bool makeDirs(const std::string& path, mode_t mode);

} // namespace zorv
