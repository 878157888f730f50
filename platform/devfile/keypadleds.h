#pragma once
// The key LEDs as the host plays them: each LED request is one line of var/sim/leds.log, and var/sim/leds.state
// holds what the 16 LEDs show.

#include <cstdint>
#include <string>

namespace zorv::devfile {

// Applies one 76-byte LED request to var/sim/leds.state and logs it; false (errno EINVAL) for a record that is not
// an LED request (word 0 not 76, word 1 not 6, word 10 neither on nor off), which changes nothing.
bool applyLedRequest(const uint8_t* record);

// The line leds.log gets for a request: "mask=0x<4 hex> switch=on|off record=<the 76 bytes in hex>\n".
std::string ledLogLine(const uint8_t* record);

} // namespace zorv::devfile
