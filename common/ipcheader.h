#pragma once
// The 28-byte envelope in front of every message on the platform IPC, and the task ids and labels that both
// programs use. Every multi-byte field is little-endian on the wire.

#include <cstddef>
#include <cstdint>

struct ipcHeaderInfo {
    uint32_t uiid = 0;          // task id of the other end: the sender on receipt, the final receiver on sending
    uint32_t labelCount = 0;
    uint32_t size = 0;          // 28 plus the payload, as the sender filled it
    uint32_t result = 0;        // in answers and reports the frame's ack byte
    uint32_t detail = 0;
    uint16_t smallLabel = 0;
    uint16_t largeLabel = 0;
    uint32_t payloadLength = 0; // payload bytes behind the envelope
};

static_assert(sizeof(ipcHeaderInfo) == 28, "envelope size");
static_assert(offsetof(ipcHeaderInfo, uiid) == 0, "envelope layout");
static_assert(offsetof(ipcHeaderInfo, labelCount) == 4, "envelope layout");
static_assert(offsetof(ipcHeaderInfo, size) == 8, "envelope layout");
static_assert(offsetof(ipcHeaderInfo, result) == 12, "envelope layout");
static_assert(offsetof(ipcHeaderInfo, detail) == 16, "envelope layout");
static_assert(offsetof(ipcHeaderInfo, smallLabel) == 20, "envelope layout");
static_assert(offsetof(ipcHeaderInfo, largeLabel) == 22, "envelope layout");
static_assert(offsetof(ipcHeaderInfo, payloadLength) == 24, "envelope layout");

namespace zorv {

constexpr size_t kIpcHeaderSize = 28;

// IPC task codes; the board slot goes into bits 24 to 31 of a full task id.
constexpr uint32_t kTaskGridd = 0x0A3A00;
constexpr uint32_t kTaskFpx = 0x0A3900;
constexpr uint32_t kTaskPlinthd = 0x0A4200;
constexpr uint32_t kTaskRelayFpx = 0x070300;   // fpx sends through this relay task
constexpr uint32_t kTaskRelayGridd = 0x070400; // gridd sends through this relay task
constexpr uint32_t kTaskApp120 = 0x120000;     // further applications that receive copies of accepted requests
constexpr uint32_t kTaskApp140 = 0x140000;
constexpr uint32_t kTaskCodeMask = 0x00FFFFFF;

constexpr uint32_t fullTaskId(uint32_t slot, uint32_t taskCode) { return (slot << 24) | (taskCode & kTaskCodeMask); }

// Large labels of IPC messages.
constexpr uint16_t kLabelThirdProto = 28;   // small label 0/1 a frame, 3 "data interrupt" (logged only)
constexpr uint16_t kLabelUsbDisk = 29;      // small labels 4/5: USB-disk backup or restore request
constexpr uint16_t kLabelUpgrade = 7;       // small labels 4/5: upgrade progress and upgrade done
constexpr uint16_t kLabelInputBoard = 32;   // small label 0: input-board status report

// Small labels under large label 28.
constexpr uint16_t kSmallLabelFrame = 0;          // a frame; reports carry it
constexpr uint16_t kSmallLabelFrameOther = 1;     // a frame too
constexpr uint16_t kSmallLabelDataInterrupt = 3;  // only logged
// Small label of an input-board report under large label 32.
constexpr uint16_t kSmallLabelBoardStatus = 0;

// Writes the envelope as 28 little-endian bytes.
inline void encodeIpcHeader(const ipcHeaderInfo& h, uint8_t* out)
{
    auto put32 = [out](size_t at, uint32_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
        out[at + 2] = static_cast<uint8_t>(v >> 16);
        out[at + 3] = static_cast<uint8_t>(v >> 24);
    };
    put32(0, h.uiid);
    put32(4, h.labelCount);
    put32(8, h.size);
    put32(12, h.result);
    put32(16, h.detail);
    out[20] = static_cast<uint8_t>(h.smallLabel);
    out[21] = static_cast<uint8_t>(h.smallLabel >> 8);
    out[22] = static_cast<uint8_t>(h.largeLabel);
    out[23] = static_cast<uint8_t>(h.largeLabel >> 8);
    put32(24, h.payloadLength);
}

// Reads an envelope from 28 little-endian bytes.
inline ipcHeaderInfo decodeIpcHeader(const uint8_t* in)
{
    auto get32 = [in](size_t at) {
        return static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8
               | static_cast<uint32_t>(in[at + 2]) << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
    };
    ipcHeaderInfo h;
    h.uiid = get32(0);
    h.labelCount = get32(4);
    h.size = get32(8);
    h.result = get32(12);
    h.detail = get32(16);
    h.smallLabel = static_cast<uint16_t>(in[20] | in[21] << 8);
    h.largeLabel = static_cast<uint16_t>(in[22] | in[23] << 8);
    h.payloadLength = get32(24);
    return h;
}

} // namespace zorv
