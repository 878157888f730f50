#pragma once
// The signal an input channel of the video FPGA measures: its 14-byte report in the channel's register block and
// the report packet the FPGA sends when it changes.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace zorv::devsim {

// FPGA input channels: 0 to 5 the board inputs, 6 and 7 the optical inputs, 8 the mosaic, 10 the genlock
// reference. Channel c has its register block at 0x10000 + c x 0x1000.
constexpr uint32_t kInputChannelMax = 10;
constexpr uint32_t kInputBlockBase = 0x10000;
constexpr uint32_t kInputBlockStride = 0x1000;
constexpr uint8_t kReportPackType = 0x10; // a register report
constexpr size_t kReportDataSize = 64;    // register bytes a report packet carries, from its address on
constexpr uint8_t kTimingStable = 3;

inline uint32_t inputBlockAddress(uint32_t channel) { return kInputBlockBase + channel * kInputBlockStride; }

// One measurement, as the FPGA lays it out (14 bytes, little-endian).
struct InputTiming {
    uint8_t seqNum = 0;
    uint8_t interlaceMode = 0;
    uint8_t timingState = kTimingStable; // 3 stable; 0 no signal; 1 and 2 not yet stable
    uint16_t activeWidth = 0;
    uint16_t activeHeight = 0;           // lines per field when interlaced
    uint16_t frameRate = 0;              // the frame period in microseconds (16666 for 60 Hz)
    uint16_t deCountRise = 0;
    uint16_t deCountFall = 0;
    uint8_t frameAttribute = 0;
};

constexpr size_t kInputTimingSize = 14;
std::array<uint8_t, kInputTimingSize> encodeInputTiming(const InputTiming& timing);

// The FPGA channel of input group `group` as the daemon numbers its sources for the boards of
// etc/sim/boards.conf: the board inputs in the order the board library lists them (each valid board one group,
// its channel by board position and port), then the two optical inputs and the mosaic source. False with `error`
// for a group beyond the table or a board without an FPGA channel.
bool channelOfGroup(uint32_t group, uint32_t& channel, std::string& error);

// Writes `timing` into the channel's register block (its sequence number one above the one there) and, unless
// `report` is false, sends the report packet: kind 0x10, the block address and the 64 register bytes from there.
// A report is retried until the daemon's report thread receives (it binds the socket at its first receive) or
// `wait` has passed. 0 done; 1 the registers are written but nobody took the report; 2 the registers could not
// be written. `error` says what went wrong.
int setInputSignal(uint32_t channel, InputTiming timing, bool report, std::chrono::milliseconds wait,
                   std::string& error);

// What the genlock phase comparator of the video FPGA measures against its reference: the 12-byte block at 0x2000
// (little-endian), which the FPGA also reports when it changes.
constexpr uint32_t kGenlockBlock = 0x2000;
constexpr size_t kGenlockBlockSize = 12;
constexpr uint8_t kGenlockReferenceInput = 0; // the reference code of channel 10; channel c is c + 1

struct GenlockMeasure {
    uint8_t source = kGenlockReferenceInput; // the reference measured
    uint8_t stable = 1;
    uint8_t en = 1;      // the phase calculation runs
    uint32_t cycle = 0;  // reference frame period in 5 ns ticks
    uint32_t num = 0;    // phase difference between reference and output frame in 5 ns ticks
    uint8_t phase = 0;   // the sign of the difference: 2 one way, anything else the other
};

std::array<uint8_t, kGenlockBlockSize> encodeGenlockMeasure(const GenlockMeasure& m);

// The reference code of FPGA input channel `channel` as the genlock block names it.
uint8_t genlockSourceOf(uint32_t channel);

// Writes `measure` into the genlock block and, unless `report` is false, sends the report packet of the block;
// results and retries as setInputSignal.
int setGenlockMeasure(const GenlockMeasure& measure, bool report, std::chrono::milliseconds wait, std::string& error);

} // namespace zorv::devsim
