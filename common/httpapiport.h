#pragma once
// The TCP port of the device's HTTP API service on the loopback address. The device serves it on 8001; a host run
// or a test moves it with $ZORV_HTTPAPI_PORT, which the panel's REST client and the host stand-in both read.

#include <cstdint>
#include <string>

namespace zorv {

constexpr uint16_t kHttpApiDefaultPort = 8001;

// A port number 1 to 65535 written in decimal digits only; false for anything else.
bool parseHttpApiPort(const std::string& text, uint16_t& port);

// $ZORV_HTTPAPI_PORT when it holds a port number, else 8001.
uint16_t httpApiPort();

} // namespace zorv
