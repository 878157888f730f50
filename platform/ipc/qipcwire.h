#pragma once
// Packets between the IPC library and the relay on the SOCK_SEQPACKET socket $ZORV_ROOT/run/qipc.sock. Each
// packet starts with two little-endian u32, op and task; what follows depends on the op. The full description is
// in platform/README.md, so that a party in any language can be written from it.

#include "ipcheader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorv::ipc {

constexpr uint32_t kOpRegister = 1;  // client: own task id; relay answer: task 0 ok, 1 refused
constexpr uint32_t kOpSend = 2;      // client: destination id, then the message
constexpr uint32_t kOpQuery = 3;     // client: task asked about; relay answer: task 0 connected, 1 not
constexpr uint32_t kOpDeliver = 4;   // relay: sender id, then the message
constexpr uint32_t kOpPresence = 5;  // relay: a task id, then u32 1 connected / 0 gone

constexpr uint32_t kAnswerYes = 0;
constexpr uint32_t kAnswerNo = 1;

constexpr size_t kPacketHeaderSize = 8;
constexpr size_t kPresenceSize = 12;
constexpr size_t kMaxPayload = 65536;                               // the senders' buffers hold 64 KiB behind the envelope
constexpr size_t kMaxMessage = zorv::kIpcHeaderSize + kMaxPayload;  // 65564
constexpr size_t kMaxPacket = kPacketHeaderSize + kMaxMessage;

inline void put32(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t get32(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16
           | static_cast<uint32_t>(in[3]) << 24;
}

inline void putHeader(uint8_t* out, uint32_t op, uint32_t task)
{
    put32(out, op);
    put32(out + 4, task);
}

// Sends to these relay task codes (any slot) are routed by the envelope's uiid.
inline bool isRelayTask(uint32_t task)
{
    const uint32_t code = task & zorv::kTaskCodeMask;
    return code == zorv::kTaskRelayFpx || code == zorv::kTaskRelayGridd;
}

// The task a message that `sender` sends to `destination` ends at. A relay task delivers to the task the envelope
// names; the panel names itself there on the frames it sends down through its relay task 0x070300, which go to
// the daemon of its slot.
inline uint32_t finalReceiver(uint32_t destination, const uint8_t* message, uint32_t sender)
{
    if (!isRelayTask(destination))
        return destination;
    const uint32_t named = get32(message);
    if (named == sender && (destination & zorv::kTaskCodeMask) == zorv::kTaskRelayFpx)
        return zorv::fullTaskId(sender >> 24, zorv::kTaskGridd);
    return named;
}

// $ZORV_ROOT/run/qipc.sock
std::string relaySocketPath();

} // namespace zorv::ipc
