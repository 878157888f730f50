#pragma once
// What the host tools share about the bytes they exchange with the daemon: third-protocol frames built and read
// on their own (bytes in, record out, no I/O), IPC messages around them, and the one-line text form in which the
// tools print and log every message they receive.

#include "ipcheader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::tools {

// One frame as it travels, field by field.
struct Frame {
    uint8_t header0 = 0x55;
    uint8_t header1 = 0xAA;
    uint8_t ack = 0;
    uint8_t labels = 0;      // the sender's serial number, echoed in the answer
    uint8_t source = 0;
    uint8_t destination = 0; // the device's own address is 0
    uint8_t deviceType = 0;
    uint8_t port = 0;
    uint16_t board = 0;
    uint8_t code = 0;        // 0 read, 1 write
    uint8_t reserved = 0;
    uint32_t registerAddress = 0;
    uint16_t dataLength = 0; // a read names the bytes it wants here and carries none
    std::vector<uint8_t> data;
    uint16_t check = 0;
};

// A read request of `length` bytes at `registerAddress`: 20 bytes, no data.
Frame readRequest(uint32_t registerAddress, uint16_t length, uint8_t serial);
// A write request carrying `data`.
Frame writeRequest(uint32_t registerAddress, const std::vector<uint8_t>& data, uint8_t serial);

// The frame's bytes: its fields, `data`, and a freshly computed check value (dataLength is written as given, so
// a read request keeps the length it asks for).
std::vector<uint8_t> encodeFrame(const Frame& frame);

struct DecodedFrame {
    Frame frame;
    bool checkOk = false;      // the last two bytes hold the sum of the bytes from offset 2 before them
    bool lengthMatches = false; // the frame is exactly 20 + dataLength bytes
};

// Reads a received frame; false when it is shorter than 20 bytes. `data` holds the bytes behind offset 18 that
// the frame really carries, never more than dataLength.
bool decodeFrame(const uint8_t* bytes, size_t length, DecodedFrame& out);

// What the ack code of an answer means, in a few words ("done" for 0); codes the protocol does not name get a
// text that says so.
const char* ackMeaning(uint8_t ack);

// A message for the relay: envelope naming `uiid`, the labels, and `payload` behind it.
std::vector<uint8_t> ipcMessage(uint32_t uiid, uint16_t largeLabel, uint16_t smallLabel,
                                const std::vector<uint8_t>& payload);

// One received message (envelope and payload, `length` bytes) as one line of text, without a line end:
//   from=0x000A3A00 label=28/0 bytes=21 header=aa55 ack=0 code=0 register=0x14000000 datalen=1 data=01 check=ok
//   frame=aa550000...
// Messages that are no frame (another large label, or too short) show "payload=<hex>" after the byte count.
std::string describeMessage(const uint8_t* message, size_t length);
// The same line appended to `line`.
void appendMessage(std::string& line, const uint8_t* message, size_t length);

// Lower-case hex without separators.
std::string toHex(const uint8_t* bytes, size_t length);
void appendHex(std::string& text, const uint8_t* bytes, size_t length);
inline std::string toHex(const std::vector<uint8_t>& bytes) { return toHex(bytes.data(), bytes.size()); }

// Hex text to bytes: pairs of hex digits, optionally prefixed "0x" and separated by blanks, ':' or ','. False for
// anything else (odd digit count, other characters).
bool parseHex(const std::string& text, std::vector<uint8_t>& out);

// A decimal or 0x-hexadecimal number no greater than `max`.
bool parseNumber(const std::string& text, uint32_t max, uint32_t& out);

// A full task id: `value` as it is when it names a slot (bits 24 to 31), else `value` in board slot `slot`.
uint32_t taskInSlot(uint32_t value, uint32_t slot);

} // namespace zorv::tools
