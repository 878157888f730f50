#pragma once
// Constants of the third-protocol frame, which both programs write and read byte for byte:
// header(2) ack labels source destination devicetype port board(2) code reserved register(4) length(2) data check(2).

#include <cstddef>
#include <cstdint>

namespace zorv {

constexpr uint8_t kFrameRequestByte0 = 0x55; // requests start 0x55 0xAA
constexpr uint8_t kFrameRequestByte1 = 0xAA;
constexpr uint8_t kFrameAnswerByte0 = 0xAA;  // answers and reports start 0xAA 0x55
constexpr uint8_t kFrameAnswerByte1 = 0x55;
constexpr uint16_t kFrameReportHeader = 0xAA55; // as held in memory: written high byte first

constexpr size_t kFrameOverhead = 20;      // a frame without data
constexpr size_t kFrameDataOffset = 18;
constexpr size_t kFrameCheckStart = 2;     // the check value covers the ack through the last data byte
constexpr uint16_t kFrameCheckSeed = 0x5555;
constexpr size_t kFrameMaxSize = 65536;    // the largest frame an answer buffer holds
constexpr size_t kFrameMaxData = kFrameMaxSize - kFrameOverhead; // the most data one answer carries

constexpr size_t kFrameOffAck = 2;
constexpr size_t kFrameOffLabels = 3;
constexpr size_t kFrameOffSource = 4;
constexpr size_t kFrameOffDestination = 5;
constexpr size_t kFrameOffDeviceType = 6;
constexpr size_t kFrameOffPort = 7;
constexpr size_t kFrameOffBoard = 8;
constexpr size_t kFrameOffCode = 10;
constexpr size_t kFrameOffReserved = 11;
constexpr size_t kFrameOffRegister = 12;
constexpr size_t kFrameOffLength = 16;

constexpr uint8_t kFrameCodeRead = 0;
constexpr uint8_t kFrameCodeWrite = 1;

// The check value of `count` bytes: a 16-bit sum seeded with 0x5555.
inline uint16_t frameCheckValue(const uint8_t* bytes, size_t count)
{
    uint16_t sum = kFrameCheckSeed;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

} // namespace zorv
