#pragma once
// In-process harness for the daemon's tests: a fresh device root with an erased flash and an open FPGA link, the
// data model built anew, every FPGA write and every message the link sends recorded in order.

#include "ipcheader.h"
#include "temproot.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <vector>

namespace ZORV_VNTC {
class McuKRXThread;
}

namespace zorv::test {

using Bytes = std::vector<uint8_t>;

Bytes hexBytes(const std::string& text);

struct FpgaWrite {
    int index; // 0 the video FPGA, 1 the second device
    uint32_t addr;
    Bytes data;
};

struct SentMessage {
    uint32_t task;          // IPC destination handed to the library
    ipcHeaderInfo envelope; // the 28 bytes in front
    Bytes payload;          // the frame
};

// A request frame as a peer builds it: 0x55 0xAA, little-endian fields, check value from the ack on.
Bytes requestFrame(uint8_t labels, uint8_t code, uint32_t reg, const Bytes& data, uint8_t destination = 0,
                   uint8_t deviceType = 0);
// Envelope (large label 28, small label 0, sender `uiid`) and payload as the relay delivers them.
Bytes ipcMessage(uint32_t uiid, const Bytes& payload, uint16_t largeLabel = 28, uint16_t smallLabel = 0);
// A read request: code 0, `length` bytes asked for, no data.
Bytes readFrame(uint8_t labels, uint32_t reg, uint16_t length);

// One third-protocol frame the link sent (an answer or a report), decoded.
struct SentFrame {
    uint32_t task; // IPC destination
    uint32_t uiid; // the envelope's final receiver
    uint8_t ack;
    uint8_t code;
    uint32_t reg;
    Bytes data;
};
std::vector<SentFrame> decodeFrames(const std::vector<SentMessage>& sent);

// The answer to one request: its ack and data; ack 0xFF when nothing was answered.
struct Answer {
    uint8_t ack;
    Bytes data;
};

constexpr uint32_t kFpxTask = 0x0A3900;     // slot 0
constexpr uint32_t kPcTask = 0x0B1100;      // a PC configuration program
constexpr uint32_t kRelayTask = 0x070400;

class GriddHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Power-up state the link and the report thread check.
    void setPowerUpState(uint8_t state);

    // A message arriving from the relay, handled as the wait thread does.
    void deliver(const Bytes& message);
    // Delivers one request frame from `sender` and returns the answer the link sent first; clears what was sent.
    Answer request(const Bytes& frame, uint32_t sender = kPcTask);

    // Runs the change handlers of every queued change message on this thread.
    int runChanges();
    // Detects the input boards of the default board file and builds the source table from them.
    void buildSourceTable();

    std::vector<FpgaWrite> fpgaWrites();
    void clearFpgaWrites();
    std::vector<SentMessage> sent();
    void clearSent();
    // Flash bytes at `addr`.
    Bytes flash(uint32_t addr, uint32_t length);
    void writeFlash(uint32_t addr, const Bytes& bytes);

    TempRoot m_root;
    std::shared_ptr<ZORV_VNTC::McuKRXThread> m_link;

private:
    static void onFpgaWrite(void* self, int index, uint32_t addr, const uint8_t* data, uint16_t len);

    std::mutex m_mutex;
    std::vector<FpgaWrite> m_fpgaWrites;
    std::vector<SentMessage> m_sent;
};

} // namespace zorv::test
