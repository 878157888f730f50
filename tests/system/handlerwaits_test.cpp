// The daemon keeps answering PC software while its change handlers wait for the hardware: back-to-back whole-window
// writes (each handler waits for the mosaic to settle) and a source switch of the main window made as a soft
// transition (over a second of mixing), with relay, simulated device and gridd as real processes.

#include "registermap.h"
#include "relaytest.h"
#include "simtest.h"

#include "ipcheader.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kGriddTask = 0x000A3A00; // slot 0
constexpr uint32_t kPcTask = 0x000B1500;
constexpr uint32_t kWindows = 0x13020000;
constexpr auto kPowerUpWait = 30s;

// Answers come in a few milliseconds; the handlers' waits are 200 ms and more. The emulator of the cross build
// makes every step of the road several times slower.
std::chrono::milliseconds answerBound()
{
    const char* emulator = std::getenv("ZORV_TEST_EMULATOR");
    return emulator != nullptr && emulator[0] != '\0' ? 150ms : 50ms;
}

long long ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// A request as PC software sends it: header 55 AA, the serial number in the labels byte, little-endian fields and
// the check value 0x5555 plus the bytes from the ack on.
std::vector<uint8_t> requestFrame(uint8_t serial, uint8_t code, uint32_t reg, uint16_t length,
                                  const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> f = {0x55, 0xAA, 0, serial, 0, 0, 0, 0, 0, 0, code, 0};
    for (int shift = 0; shift < 32; shift += 8)
        f.push_back(static_cast<uint8_t>(reg >> shift));
    f.push_back(static_cast<uint8_t>(length));
    f.push_back(static_cast<uint8_t>(length >> 8));
    f.insert(f.end(), data.begin(), data.end());
    uint16_t sum = 0x5555;
    for (size_t i = 2; i < f.size(); ++i)
        sum = static_cast<uint16_t>(sum + f[i]);
    f.push_back(static_cast<uint8_t>(sum));
    f.push_back(static_cast<uint8_t>(sum >> 8));
    return f;
}

int32_t i32At(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8
                                | static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

struct Reply {
    bool answered = false;
    uint8_t ack = 0xFF;
    std::vector<uint8_t> data;
    Clock::duration took {};
    uint32_t reg = 0;
};

class HandlerWaits : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, m_sim.devsim({"prepare"}).status);
        // The general record with the source-switch effect on, over 50 x 10 ms; the rest erased (defaults).
        const uint8_t effect[3] = {1, 50, 0};
        const int fd = ::open(m_sim.at("/var/flash.bin").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(3, ::pwrite(fd, effect, sizeof effect, 0x2000 + 1));
        ::close(fd);

        ASSERT_TRUE(m_sim.startRelay(m_relay));
        ASSERT_TRUE(m_sim.startRole(m_plinthd, "plinthd"));
        ASSERT_TRUE(m_daemon.start(GRIDD_PATH, {}, {"ZORV_ROOT=" + m_sim.path()}));
        ASSERT_EQ(0, m_pc.start(kPcTask));
        ASSERT_TRUE(waitFor([&] { return m_pc.client().isConnected(kGriddTask) == 0 || !m_daemon.running(); },
                            kPowerUpWait));
        ASSERT_EQ(0, m_sim.devsim({"flag-fpgaload"}).status);
        ASSERT_TRUE(m_sim.startRole(m_panel, "panel"));
        ASSERT_TRUE(waitFor(
            [&] { return !framesAt(loggedMessages(m_sim.panelLog()), zorv::reg::kReadyReport).empty(); },
            kPowerUpWait))
            << "no ready report reached the panel";
    }

    void TearDown() override
    {
        m_pc.stop();
        m_daemon.stop();
        m_panel.stop();
        m_plinthd.stop();
        m_relay.stop();
    }

    // Sends one request through the relay; its serial number, 0 when it could not be sent.
    uint8_t send(uint8_t code, uint32_t reg, uint16_t length, const std::vector<uint8_t>& data = {})
    {
        m_serial = static_cast<uint8_t>(m_serial % 255 + 1);
        const std::vector<uint8_t> frame = requestFrame(m_serial, code, reg, length, data);
        m_sentAt[m_serial] = Clock::now();
        return m_pc.send(fullTaskId(0, kTaskRelayFpx), ipcMessage(kGriddTask, frame)) == 0 ? m_serial : 0;
    }

    // The answer to the request `serial` sent at `reg` (answer header, same serial number and register), timed
    // from its send; answers to other requests that come first are kept for their own turn.
    Reply answer(uint8_t serial, uint32_t reg)
    {
        const auto deadline = Clock::now() + 10s;
        std::vector<uint8_t> m;
        while (m_early.count(serial) == 0 && Clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (!m_pc.receive(m, left))
                break;
            if (m.size() < kIpcHeaderSize + 20)
                continue;
            const uint8_t* f = m.data() + kIpcHeaderSize;
            const size_t n = static_cast<size_t>(f[16] | f[17] << 8);
            if (f[0] != 0xAA || f[1] != 0x55 || m.size() < kIpcHeaderSize + 20 + n)
                continue;
            Reply r;
            r.answered = true;
            r.ack = f[2];
            r.data.assign(f + 18, f + 18 + n);
            r.took = Clock::now() - m_sentAt[f[3]];
            r.reg = le32(f + 12);
            m_early[f[3]] = r;
        }
        auto it = m_early.find(serial);
        if (it == m_early.end() || it->second.reg != reg)
            return Reply {};
        const Reply r = it->second;
        m_early.erase(it);
        return r;
    }

    Reply ask(uint8_t code, uint32_t reg, uint16_t length, const std::vector<uint8_t>& data = {})
    {
        const uint8_t serial = send(code, reg, length, data);
        return serial == 0 ? Reply {} : answer(serial, reg);
    }

    Reply read(uint32_t reg, uint16_t length) { return ask(0, reg, length); }
    Reply write(uint32_t reg, const std::vector<uint8_t>& data)
    {
        return ask(1, reg, static_cast<uint16_t>(data.size()), data);
    }

    // The source-switch mix enable of the video FPGA (0x3013), as the daemon left it in the register file.
    int mixEnable()
    {
        uint8_t v = 0;
        const int fd = ::open(m_sim.at("/var/fpga/dev0.bin").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const ssize_t n = ::pread(fd, &v, 1, 0x3013);
        ::close(fd);
        return n == 1 ? v : -1;
    }

    SimRoot m_sim;
    ChildProcess m_relay;
    ChildProcess m_plinthd;
    ChildProcess m_panel;
    ChildProcess m_daemon;
    Party m_pc;
    uint8_t m_serial = 0;
    std::map<uint8_t, Clock::time_point> m_sentAt;
    std::map<uint8_t, Reply> m_early;
};

TEST_F(HandlerWaits, TwentyWholeWindowWritesAndTheReadsAfterThemAreAnsweredAtOnce)
{
    const Reply current = read(kWindows + 0x40, 48);
    ASSERT_TRUE(current.answered);
    ASSERT_EQ(0, current.ack);
    ASSERT_EQ(48u, current.data.size());

    // Window 1 moved 20 times, each further right than it was, sent back to back with a read behind them; every
    // handler waits 200 ms for the mosaic.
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
    for (size_t i = 0; i < serials.size(); ++i) {
        const Reply w = answer(serials[i], kWindows + 0x40);
        ASSERT_TRUE(w.answered) << "write " << i + 1;
        EXPECT_EQ(0, w.ack);
        EXPECT_LT(ms(w.took), ms(answerBound())) << "write " << i + 1 << " waited for the handlers (ms)";
    }
    const Reply behind = answer(readBehind, kWindows);
    ASSERT_TRUE(behind.answered);
    EXPECT_EQ(160u, behind.data.size());
    EXPECT_LT(ms(behind.took), ms(answerBound())) << "the read behind the writes waited for their handlers (ms)";

    // Reads while the worker applies them, in order, and after the last one.
    const auto deadline = Clock::now() + 60s;
    int32_t last = -1;
    int reads = 0;
    while (last != 1160 && Clock::now() < deadline) {
        const Reply r = read(kWindows, 160);
        ASSERT_TRUE(r.answered);
        ASSERT_EQ(160u, r.data.size());
        ++reads;
        EXPECT_LT(ms(r.took), ms(answerBound())) << "read " << reads << " waited for a handler (ms)";
        const int32_t x = i32At(r.data, 16 + 48 + 5);
        EXPECT_GE(x, last) << "the writes are applied in order";
        last = x;
    }
    EXPECT_EQ(1160, last) << "the last write was applied";
    EXPECT_LE(5, reads) << "reads answered while the writes were applied";
}

TEST_F(HandlerWaits, AReadDuringASourceTransitionIsAnsweredAtOnceWithWholeRecords)
{
    const Reply before = read(kWindows, 160);
    ASSERT_TRUE(before.answered);
    ASSERT_EQ(160u, before.data.size());
    // The main window alone, and a switch between the two HDMI inputs (groups 0 and 1), neither of them the
    // mosaic: made as a transition.
    ASSERT_EQ(0, before.data[16 + 48]) << "window 1 is off";
    ASSERT_EQ(0, before.data[16 + 96]) << "window 2 is off";
    const uint8_t group = before.data[16 + 2] == 0 ? 1 : 0;
    ASSERT_EQ(0, mixEnable());

    const Reply w = write(kWindows + 0x12, {group, 0, 0});
    ASSERT_TRUE(w.answered);
    EXPECT_EQ(0, w.ack);
    ASSERT_TRUE(waitFor([&] { return mixEnable() == 1; }, 10s)) << "no transition";

    using Bytes = std::vector<uint8_t>;
    std::vector<Bytes> others; // windows 1 and 2 as each read saw them
    Clock::duration longest {};
    const auto deadline = Clock::now() + 30s;
    while (mixEnable() == 1 && Clock::now() < deadline) {
        const Reply r = read(kWindows, 160);
        ASSERT_TRUE(r.answered);
        ASSERT_EQ(160u, r.data.size());
        longest = std::max(longest, r.took);
        EXPECT_EQ(group, r.data[16 + 2]) << "window 0 shows the new group from the start";
        others.emplace_back(r.data.begin() + 64, r.data.end());
    }
    EXPECT_EQ(0, mixEnable()) << "the transition ended";
    EXPECT_LE(3u, others.size()) << "reads answered during the transition";
    EXPECT_LT(ms(longest), ms(answerBound())) << "a read waited for the transition (ms)";

    // Window 1 lends its layer to the old source, never its record: a read sees it as it was or as the layer
    // programming leaves it at the end (its source code following the source table).
    const Reply after = read(kWindows, 160);
    ASSERT_EQ(160u, after.data.size());
    const Bytes was(before.data.begin() + 64, before.data.end());
    const Bytes is(after.data.begin() + 64, after.data.end());
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_TRUE(others[i] == was || others[i] == is) << "read " << i << " saw windows 1 and 2 in between";
}

} // namespace
} // namespace zorv::test
