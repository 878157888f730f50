/*
 * Encodes simulated FPGA measurements as little-endian register blocks, writes them into the
 * register space and can announce them with a report packet. A caller naming an input group first
 * turns it into a channel with channelOfGroup; the channel then picks the block address or the
 * genlock reference code. Both setters write their block and hand its address to sendBlockReport,
 * which reads the registers back instead of reusing the encoded bytes. The write therefore has to
 * come before the report, and the registers keep the new values even when nobody receives it.
 */
#include "inputsignal.h"

#include "zorv_board.h"
#include "zorv_fpga.h"

#include <thread>
#include <vector>

namespace zorv::devsim {

namespace {

constexpr int kVideoFpga = 0;
constexpr int kInfoTries = 4;          // the daemon reads a board's info up to four times
constexpr size_t kBoardsMax = 6;       // and looks at no more than six boards
constexpr size_t kBoardSourcesMax = 5; // the source table has 8 entries, three of them fixed
constexpr uint32_t kOpticalChannel1 = 6;
constexpr uint32_t kOpticalChannel2 = 7;
constexpr uint32_t kMosaicChannel = 8;
constexpr uint32_t kNoChannel = 255;
constexpr auto kReportRetry = std::chrono::milliseconds(20);

// Channel by board position (low byte of the object id) and port (high byte).
uint32_t channelOfBoard(uint16_t id)
{
    // Id 0x0100 is position 0, port 1 and gives channel 1; id 0x0002 is position 2, port 0 and
    // gives channel 4. Combinations not listed here yield kNoChannel.
    const unsigned position = id & 0xFF;
    const unsigned port = id >> 8;
    if (position == 0 && port <= 3)
        return port;
    if (position == 2 && port == 0)
        return 4;
    if (position == 3 && port == 0)
        return 5;
    return kNoChannel;
}

void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

// The fields are placed byte by byte because the 16-bit values start at odd offsets, where a copy
// of the struct would bring padding along. A width of 1920 (0x0780) becomes 0x80 in b[3] and 0x07
// in b[4].
std::array<uint8_t, kInputTimingSize> encodeInputTiming(const InputTiming& t)
{
    std::array<uint8_t, kInputTimingSize> b {};
    b[0] = t.seqNum;
    b[1] = t.interlaceMode;
    b[2] = t.timingState;
    put16(&b[3], t.activeWidth);
    put16(&b[5], t.activeHeight);
    put16(&b[7], t.frameRate);
    put16(&b[9], t.deCountRise);
    put16(&b[11], t.deCountFall);
    b[13] = t.frameAttribute;
    return b;
}

bool channelOfGroup(uint32_t group, uint32_t& channel, std::string& error)
{
    std::vector<uint32_t> channels;
    ll_initial();
    size_t boards = 0;
    for (ll_handle_t h = ll_find_input_next(0); h != 0 && boards < kBoardsMax; h = ll_find_input_next(h)) {
        uint16_t id = 0;
        if (ll_find_input_filter_all(h, &id) == 0)
            continue;
        // Counted before its info is read, so a board that never gives valid info still uses up
        // one of the six places, though it gets no group.
        ++boards;
        if (channels.size() == kBoardSourcesMax)
            continue;
        bool valid = false;
        for (int i = 0; i < kInfoTries && !valid; ++i) {
            en_if_type type {};
            ll_video_if_cap_t cap {};
            valid = ll_get_input_info(id, &type, &cap) == 0;
        }
        // A valid board without a channel still takes its group number, holding kNoChannel, so the
        // groups after it do not shift. Valid boards 0x0000 and 0x0002 give the table 0, 4, 6, 7,
        // 8: group 1 is channel 4 and group 2 the first optical input.
        if (valid)
            channels.push_back(channelOfBoard(id));
    }
    channels.push_back(kOpticalChannel1);
    channels.push_back(kOpticalChannel2);
    channels.push_back(kMosaicChannel);
    if (group >= channels.size()) {
        error = "no input group " + std::to_string(group) + " (the boards give groups 0 to "
                + std::to_string(channels.size() - 1) + ")";
        return false;
    }
    if (channels[group] == kNoChannel) {
        error = "the board of input group " + std::to_string(group) + " has no FPGA channel";
        return false;
    }
    channel = channels[group];
    return true;
}

namespace {

// Sends the report packet of the register block at `addr`: kind 0x10, the address and the 64 register bytes from
// there, retried until the daemon's report thread receives or `wait` has passed.
int sendBlockReport(uint32_t addr, std::chrono::milliseconds wait, std::string& error)
{
    uint8_t packet[ZORV_FPGA_REPORT_SIZE] = {};
    packet[0] = kReportPackType;
    put16(&packet[1], 0);
    put32(&packet[3], addr);
    put16(&packet[7], static_cast<uint16_t>(kReportDataSize));
    // The 9 header bytes are followed by 64 register bytes, more than either block written here,
    // so the registers behind it travel along. Read once before the loop: each retry sends the
    // same snapshot.
    if (ReadFPGABlock(kVideoFpga, addr, kReportDataSize, &packet[9]) != 0) {
        error = "cannot read the register block back";
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Sent before the deadline is looked at, so a wait of 0 still makes one attempt.
    while (zorv_fpga_send_report(packet, sizeof packet) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "the registers are set, but nobody received the report packet within "
                    + std::to_string(wait.count()) + " ms";
            return 1;
        }
        std::this_thread::sleep_for(kReportRetry);
    }
    return 0;
}

} // namespace

std::array<uint8_t, kGenlockBlockSize> encodeGenlockMeasure(const GenlockMeasure& m)
{
    std::array<uint8_t, kGenlockBlockSize> b {};
    b[0] = m.source;
    b[1] = m.stable;
    b[2] = m.en;
    put32(&b[3], m.cycle);
    put32(&b[7], m.num);
    b[11] = m.phase;
    return b;
}

uint8_t genlockSourceOf(uint32_t channel)
{
    return channel == kInputChannelMax ? kGenlockReferenceInput : static_cast<uint8_t>(channel + 1);
}

int setGenlockMeasure(const GenlockMeasure& measure, bool report, std::chrono::milliseconds wait, std::string& error)
{
    if (FPGA_UDP_Init() != 0) {
        error = "cannot open the FPGA register spaces";
        return 2;
    }
    const auto block = encodeGenlockMeasure(measure);
    if (WriteFPGABlock(kVideoFpga, kGenlockBlock, kGenlockBlockSize, block.data()) != 0) {
        error = "cannot write the genlock block";
        return 2;
    }
    return report ? sendBlockReport(kGenlockBlock, wait, error) : 0;
}

int setInputSignal(uint32_t channel, InputTiming timing, bool report, std::chrono::milliseconds wait,
                   std::string& error)
{
    if (channel > kInputChannelMax) {
        error = "no FPGA input channel " + std::to_string(channel);
        return 2;
    }
    if (FPGA_UDP_Init() != 0) {
        error = "cannot open the FPGA register spaces";
        return 2;
    }
    const uint32_t addr = inputBlockAddress(channel);
    uint8_t old[kInputTimingSize] = {};
    if (ReadFPGABlock(kVideoFpga, addr, kInputTimingSize, old) != 0) {
        error = "cannot read the input block";
        return 2;
    }
    // Replaces whatever the caller put there: the number counts on from the register, 255 wrapping
    // to 0. That is why the old block is read first, while the genlock block, which has no such
    // field, is written without reading.
    timing.seqNum = static_cast<uint8_t>(old[0] + 1);
    const auto block = encodeInputTiming(timing);
    if (WriteFPGABlock(kVideoFpga, addr, kInputTimingSize, block.data()) != 0) {
        error = "cannot write the input block";
        return 2;
    }
    return report ? sendBlockReport(addr, wait, error) : 0;
}

} // namespace zorv::devsim
