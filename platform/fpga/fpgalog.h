#pragma once
// The text lines the host FPGA library leaves behind for tests and system tests, and the appends that write them.

#include "zorv_fpga.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorv::fpga {

// Writes all `length` bytes with as few write calls as the kernel allows; on an O_APPEND file one call lands whole.
bool writeAll(int fd, const uint8_t* data, size_t length);
bool writeAll(int fd, const std::string& text);

// "<index> 0x<addr> <length> <bytes in hex>", or "stream" in place of the bytes for the picture data port.
std::string writeLogLine(int index, uint32_t addr, const uint8_t* data, uint16_t length, bool stream);

// One receiving-card packet: the link and port arguments, every head field and the data in hex.
std::string cardLine(int link, const RECVCARD_MESG_T& head, uint8_t port, const uint8_t* data);

} // namespace zorv::fpga
