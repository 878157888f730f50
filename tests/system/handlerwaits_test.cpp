// The daemon keeps answering PC software while its change handlers wait for the hardware: back-to-back whole-window
// writes (each handler waits for the mosaic to settle) and a source switch of the main window made as a soft
// transition (over a second of mixing), with relay, simulated device and gridd as real processes.

#include "registermap.h"
#include "simtest.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kWindows = 0x13020000;

// Sound: an answer comes in a few milliseconds (11 at most, under the emulator and beside 15 busy processes as
// well); the fault, an answer held behind a handler's wait for the hardware, takes that wait: 200 ms for the
// mosaic, over a second through the transition.
constexpr auto kAnswerBound = 100ms;

long long ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

int32_t i32At(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8
                                | static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

class HandlerWaits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_device.prepare(false));
        // The general record with the source-switch effect on, over 50 x 10 ms; the rest erased (defaults).
        const uint8_t effect[3] = {1, 50, 0};
        const int fd = ::open(m_device.at("/var/flash.bin").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(3, ::pwrite(fd, effect, sizeof effect, 0x2000 + 1));
        ::close(fd);

        ASSERT_TRUE(m_device.startRelay());
        ASSERT_TRUE(m_device.startPlinthd());
        ASSERT_TRUE(m_device.launchDaemon());
        ASSERT_EQ(0, m_pc.start());
        ASSERT_TRUE(waitFor([&] { return m_pc.daemonConnected() || !m_device.daemon().running(); }, kSimWait));
        ASSERT_EQ(0, m_device.sim().devsim({"flag-fpgaload"}).status);
        ASSERT_TRUE(m_device.startPanel());
        ASSERT_TRUE(m_device.waitForReady(0)) << "no ready report reached the panel";
    }

    void TearDown() override
    {
        m_pc.stop();
        m_device.stop();
    }

    uint8_t send(uint8_t code, uint32_t reg, uint16_t length, const std::vector<uint8_t>& data = {})
    {
        return m_pc.send(code, reg, length, data);
    }
    PcReply answer(uint8_t serial, uint32_t reg) { return m_pc.answer(serial, reg); }
    PcReply read(uint32_t reg, uint16_t length) { return m_pc.read(reg, length); }
    PcReply write(uint32_t reg, const std::vector<uint8_t>& data) { return m_pc.write(reg, data); }

    // The source-switch mix enable of the video FPGA (0x3013), as the daemon left it in the register file.
    int mixEnable()
    {
        uint8_t v = 0;
        const int fd = ::open(m_device.at("/var/fpga/dev0.bin").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const ssize_t n = ::pread(fd, &v, 1, 0x3013);
        ::close(fd);
        return n == 1 ? v : -1;
    }

    SimDevice m_device;
    PcSoftware m_pc;
};

TEST_F(HandlerWaits, TwentyWholeWindowWritesAndTheReadsAfterThemAreAnsweredAtOnce)
{
    const PcReply current = read(kWindows + 0x40, 48);
    ASSERT_TRUE(current.answered);
    ASSERT_EQ(0, current.ack);
    ASSERT_EQ(48u, current.data.size());

    // Window 1 moved 20 times, each further right than it was, sent back to back with a read behind them; every
    // handler waits 200 ms for the mosaic, and a later write replaces the one still queued.
    ASSERT_LT(i32At(current.data, 5), 1000);
    std::vector<uint8_t> window = current.data;
    window[1] = 1; // WinNo: the window the block replaces
    std::vector<uint8_t> serials;
    for (int i = 1; i <= 20; ++i) {
        const int32_t x = 1000 + 8 * i;
        for (int b = 0; b < 4; ++b)
            window[5 + static_cast<size_t>(b)] = static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * b));
        serials.push_back(send(1, kWindows + 0x40, 48, window));
    }
    const uint8_t readBehind = send(0, kWindows, 160);
    Clock::duration longestWrite {};
    for (size_t i = 0; i < serials.size(); ++i) {
        const PcReply w = answer(serials[i], kWindows + 0x40);
        ASSERT_TRUE(w.answered) << "write " << i + 1;
        EXPECT_EQ(0, w.ack);
        EXPECT_LT(ms(w.took), ms(kAnswerBound)) << "write " << i + 1 << " waited for the handlers (ms)";
        longestWrite = std::max(longestWrite, w.took);
    }
    const PcReply behind = answer(readBehind, kWindows);
    ASSERT_TRUE(behind.answered);
    EXPECT_EQ(160u, behind.data.size());
    EXPECT_LT(ms(behind.took), ms(kAnswerBound)) << "the read behind the writes waited for their handlers (ms)";

    // Reads while the worker applies them, in order, and after the last one.
    const auto applying = Clock::now();
    const auto deadline = applying + 60s;
    int32_t last = -1;
    int reads = 0;
    Clock::duration longestRead {};
    while (last != 1160 && Clock::now() < deadline) {
        const PcReply r = read(kWindows, 160);
        ASSERT_TRUE(r.answered);
        ASSERT_EQ(160u, r.data.size());
        ++reads;
        EXPECT_LT(ms(r.took), ms(kAnswerBound)) << "read " << reads << " waited for a handler (ms)";
        longestRead = std::max(longestRead, r.took);
        const int32_t x = i32At(r.data, 16 + 48 + 5);
        EXPECT_GE(x, last) << "the writes are applied in order";
        last = x;
    }
    EXPECT_EQ(1160, last) << "the last write was applied";
    const Clock::duration applied = Clock::now() - applying;
    std::printf("20 window writes answered within %lld ms, the read behind them in %lld ms, %d reads while they were "
                "applied within %lld ms; the last applied after %lld ms\n",
                ms(longestWrite), ms(behind.took), reads, ms(longestRead), ms(applied));
    // Not twenty handler runs of 200 ms each: the first, and the last in place of the rest. Sound: the last is in
    // place within 0.2 s; the fault, each write applied in its turn, holds the answers for room and still has
    // 1.4 s of them to apply after the last answer.
    EXPECT_LT(ms(applied), ms(1s)) << "the writes were applied one by one (ms)";
}

TEST_F(HandlerWaits, AReadDuringASourceTransitionIsAnsweredAtOnceWithWholeRecords)
{
    const PcReply before = read(kWindows, 160);
    ASSERT_TRUE(before.answered);
    ASSERT_EQ(160u, before.data.size());
    // The main window alone, and a switch between the two HDMI inputs (groups 0 and 1), neither of them the
    // mosaic: made as a transition.
    ASSERT_EQ(0, before.data[16 + 48]) << "window 1 is off";
    ASSERT_EQ(0, before.data[16 + 96]) << "window 2 is off";
    const uint8_t group = before.data[16 + 2] == 0 ? 1 : 0;
    ASSERT_EQ(0, mixEnable());

    const PcReply w = write(kWindows + 0x12, {group, 0, 0});
    ASSERT_TRUE(w.answered);
    EXPECT_EQ(0, w.ack);
    ASSERT_TRUE(waitFor([&] { return mixEnable() == 1; }, 10s)) << "no transition";

    using Bytes = std::vector<uint8_t>;
    std::vector<Bytes> others; // windows 1 and 2 as each read saw them
    Clock::duration longest {};
    const auto deadline = Clock::now() + 30s;
    while (mixEnable() == 1 && Clock::now() < deadline) {
        const PcReply r = read(kWindows, 160);
        ASSERT_TRUE(r.answered);
        ASSERT_EQ(160u, r.data.size());
        longest = std::max(longest, r.took);
        EXPECT_EQ(group, r.data[16 + 2]) << "window 0 shows the new group from the start";
        others.emplace_back(r.data.begin() + 64, r.data.end());
    }
    EXPECT_EQ(0, mixEnable()) << "the transition ended";
    std::printf("%zu reads during the transition, answered within %lld ms\n", others.size(), ms(longest));
    EXPECT_LE(3u, others.size()) << "reads answered during the transition";
    EXPECT_LT(ms(longest), ms(kAnswerBound)) << "a read waited for the transition (ms)";

    // Window 1 lends its layer to the old source, never its record: a read sees it as it was or as the layer
    // programming leaves it at the end (its source code following the source table).
    const PcReply after = read(kWindows, 160);
    ASSERT_EQ(160u, after.data.size());
    const Bytes was(before.data.begin() + 64, before.data.end());
    const Bytes is(after.data.begin() + 64, after.data.end());
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_TRUE(others[i] == was || others[i] == is) << "read " << i << " saw windows 1 and 2 in between";
}

} // namespace
} // namespace zorv::test
