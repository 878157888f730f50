#pragma once
// The input-status report an input board sends the daemon over the IPC (large label 32, small label 0).

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace zorv::devsim {

// What the board measures on one input (16 bytes on the wire, little-endian).
struct BoardInputStatus {
    uint16_t id = 0;          // object id of the input in the board library
    uint16_t hActive = 1920;
    uint16_t vActive = 1080;
    uint16_t fieldTime = 16666; // microseconds
    uint8_t sta = 1;
    uint8_t inte = 0;
    uint8_t hdcp = 1;
    uint8_t dc = 8;
    uint8_t dr = 0;           // 0 full, 1 limited range
    uint8_t cs = 0;           // 1 YCbCr 4:4:4, 2 YCbCr 4:2:2, else RGB
    uint8_t hdr = 0;
    uint8_t gamut = 2;        // 1 BT.601, 2 BT.709
};

constexpr size_t kBoardReportSize = 16;
std::array<uint8_t, kBoardReportSize> encodeBoardReport(const BoardInputStatus& status);

// The status the board file gives input `id` now (its signal record), or the defaults of an input the file does
// not have (or that does not answer yet), with `id` set either way.
BoardInputStatus boardStatusOf(uint16_t id);

// Sets one field by its name in the signal record ("h_active", "v_active", "field_time", "sta", "inte", "hdcp",
// "dc", "dr", "cs", "hdr", "gamut") from "NAME=VALUE"; false for an unknown name or a value out of range.
bool setBoardField(BoardInputStatus& status, const std::string& assignment);

// Registers `task` (full id) with the relay, sends the report to the daemon's task of this board slot and leaves.
// 0 sent; 1 the daemon's task is not connected; 2 the relay is not reachable within `wait` or refused `task`.
int sendBoardReport(const BoardInputStatus& status, uint32_t task, std::chrono::milliseconds wait,
                    std::string& error);

} // namespace zorv::devsim
