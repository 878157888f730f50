// The daemon with its neighbours as real processes in a temporary root: relay, simulated device (panel stand-in and
// plinthd) and gridd. Its power-up from the FPGA flag and the panel's connection to the ready report, then a PC
// register read and an input signal measured by the FPGA, each followed to what reaches the panel.

#include "registermap.h"
#include "relaytest.h"
#include "simtest.h"

#include "ipcheader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

// The main thread looks at the power-up state every 5 s; each wait allows for that and for a slow emulator.
constexpr auto kPowerUpWait = 30s;

uint16_t checkValueOf(const std::vector<uint8_t>& frame)
{
    uint16_t sum = 0x5555;
    for (size_t i = 2; i + 2 < frame.size(); ++i)
        sum = static_cast<uint16_t>(sum + frame[i]);
    return sum;
}

bool checkValueHolds(const std::vector<uint8_t>& frame)
{
    return frame.size() >= 20 && checkValueOf(frame) == (frame[frame.size() - 2] | frame[frame.size() - 1] << 8);
}

// The read of the mosaic record (48 bytes) with serial number 0x21, as PC software sends it.
const std::vector<uint8_t> kMosaicRead = {0x55, 0xAA, 0x00, 0x21, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x06, 0x13, 0x30, 0x00, 0xBF, 0x55};

// The frame of the next message that reaches `party` and satisfies `wanted`; empty after `timeout`.
template <typename F>
std::vector<uint8_t> nextFrame(Party& party, F wanted, std::chrono::milliseconds timeout = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<uint8_t> m;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!party.receive(m, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())))
            break;
        std::vector<uint8_t> frame(m.begin() + kIpcHeaderSize, m.end());
        if (wanted(frame))
            return frame;
    }
    return {};
}

bool isAnswer(const std::vector<uint8_t>& f) { return f.size() >= 20 && f[0] == 0xAA && f[1] == 0x55; }

class DaemonPowerUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_device.prepare(false));
        ASSERT_TRUE(m_device.startRelay());
        ASSERT_TRUE(m_device.startPlinthd());
        ASSERT_TRUE(m_device.launchDaemon({"-debug"}));
        ASSERT_EQ(0, m_probe.start(0x000B1500));
        ASSERT_TRUE(waitFor([&] { return m_probe.client().isConnected(kGriddTask) == 0 || !m_daemon.running(); },
                            kPowerUpWait));
        ASSERT_TRUE(m_daemon.running());
    }

    void TearDown() override
    {
        m_probe.stop();
        m_device.stop();
    }

    // Every trace line the daemon wrote so far.
    std::string trace() const { return m_device.trace(); }

    std::vector<LoggedMessage> panel() const { return m_device.panel(); }

    // Flag file, then the panel, then the ready report; false (with a failure) when it does not come.
    bool powerUp()
    {
        if (m_sim.devsim({"flag-fpgaload"}).status != 0)
            return false;
        if (!m_device.startPanel())
            return false;
        const bool ready = waitFor([&] { return !framesAt(panel(), zorv::reg::kReadyReport).empty(); }, kPowerUpWait);
        m_readySeen = std::chrono::steady_clock::now();
        EXPECT_TRUE(ready) << "no ready report reached the panel; panel log:\n" << readFile(m_sim.panelLog());
        return ready;
    }

    // `party` sends a read through the relay and waits for the answer.
    bool readThrough(Party& party, const std::vector<uint8_t>& read = kMosaicRead)
    {
        if (party.send(fullTaskId(0, kTaskRelayFpx), ipcMessage(kGriddTask, read)) != 0)
            return false;
        return !nextFrame(party, isAnswer).empty();
    }

    // A read of the mosaic record as PC software sends it, with serial number 0x21.
    ToolRun readMosaic(uint32_t timeoutMs)
    {
        return m_sim.regctl({"--serial", "0x21", "--timeout", std::to_string(timeoutMs), "read", "0x13060000", "48"});
    }

    SimDevice m_device;
    const SimRoot& m_sim = m_device.sim();
    ChildProcess& m_daemon = m_device.daemon();
    Party m_probe;
    std::chrono::steady_clock::time_point m_readySeen;
};

TEST_F(DaemonPowerUp, FlagThenPanelLeadToOneReadyReport)
{
    // State 0: frames are not looked at.
    EXPECT_EQ(2, readMosaic(1500).status);

    // State 2 once the flag file is there; frames are still not looked at while the panel is missing.
    ASSERT_EQ(0, m_sim.devsim({"flag-fpgaload"}).status);
    ASSERT_TRUE(waitFor([&] { return trace().find("receive file /etc/init.d/flag_fpgaload") != std::string::npos; },
                        kPowerUpWait));
    EXPECT_EQ(2, readMosaic(1500).status);
    EXPECT_TRUE(framesAt(panel(), zorv::reg::kReadyReport).empty());

    // The panel connects: state 3, the settings go to the panel (state 4), then the ready report (state 5).
    ASSERT_TRUE(m_device.startPanel());
    ASSERT_TRUE(waitFor([&] { return !framesAt(panel(), zorv::reg::kReadyReport).empty(); }, kPowerUpWait))
        << readFile(m_sim.panelLog());
    const auto seen = std::chrono::steady_clock::now();

    const auto messages = panel();
    size_t readyAt = messages.size();
    size_t lastIpAt = messages.size();
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].registerAddress() == zorv::reg::kReadyReport && readyAt == messages.size())
            readyAt = i;
        if (messages[i].registerAddress() == zorv::reg::kIpReport)
            lastIpAt = i;
    }
    ASSERT_LT(readyAt, messages.size());
    const LoggedMessage& ready = messages[readyAt];
    EXPECT_EQ(kGriddTask, ready.from);
    EXPECT_EQ(std::vector<uint8_t>({0xAA, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x00, 0x00, 0x14, 0x01, 0x00, 0x01, 0x6B, 0x55}),
              ready.payload);
    // The IP report is the last step before state 4; the ready report follows it.
    ASSERT_LT(lastIpAt, messages.size()) << "no IP report reached the panel";
    EXPECT_LT(lastIpAt, readyAt);
    EXPECT_FALSE(framesAt(messages, zorv::reg::kInputMosaicReport).empty())
        << "the settings set lacks the mosaic record";

    // Frames are answered now.
    EXPECT_EQ(0, readMosaic(5000).status);

    // Exactly once: the ready loop comes round again within 5 s and sends nothing more. Sound: none more; the fault,
    // a ready report at each look, sends the next 5 s after the first, within the 6 s watched.
    const auto remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(seen + 6s - std::chrono::steady_clock::now());
    EXPECT_FALSE(waitFor([&] { return framesAt(panel(), zorv::reg::kReadyReport).size() > 1; }, remaining));
    EXPECT_EQ(1u, framesAt(panel(), zorv::reg::kReadyReport).size());
}

TEST_F(DaemonPowerUp, APcReadIsAnsweredAndCopiedToThePanel)
{
    ASSERT_TRUE(powerUp());
    const auto mosaicReports = framesAt(panel(), zorv::reg::kInputMosaicReport);
    ASSERT_FALSE(mosaicReports.empty());

    const ToolRun r = readMosaic(5000);
    ASSERT_EQ(0, r.status) << r.output;
    const std::vector<uint8_t> answer = bytesOf(fieldOf(r.output, "frame"));
    ASSERT_EQ(20u + 48u, answer.size());
    EXPECT_EQ(0xAA, answer[0]);
    EXPECT_EQ(0x55, answer[1]);
    EXPECT_EQ(0x00, answer[2]);  // ack
    EXPECT_EQ(0x21, answer[3]);  // the serial number
    EXPECT_EQ(48, answer[16] | answer[17] << 8);
    EXPECT_TRUE(checkValueHolds(answer));
    // The record's bytes: the same the daemon reported to the panel at power-up.
    EXPECT_EQ(mosaicReports.back().data(), std::vector<uint8_t>(answer.begin() + 18, answer.end() - 2));
    EXPECT_EQ(hexOf(mosaicReports.back().data()), fieldOf(r.output, "data"));

    // The request, exactly as the PC sent it, goes on to the panel.
    const std::vector<uint8_t> request = {0x55, 0xAA, 0x00, 0x21, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x06, 0x13, 0x30, 0x00, 0xBF, 0x55};
    ASSERT_TRUE(waitFor(
        [&] {
            for (const LoggedMessage& m : panel()) {
                if (m.payload == request)
                    return true;
            }
            return false;
        },
        10s))
        << readFile(m_sim.panelLog());
}

// The text of each trace line of `level`, after its file and line ("Error:main.cpp : 12 text" gives "text").
std::vector<std::string> linesAt(const std::string& trace, const std::string& level)
{
    std::vector<std::string> out;
    std::istringstream lines(trace);
    std::string line;
    const std::string mark = "] " + level + ":";
    while (std::getline(lines, line)) {
        const size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        const size_t number = line.find(" : ", at);
        const size_t text = number == std::string::npos ? std::string::npos : line.find(' ', number + 3);
        out.push_back(text == std::string::npos ? line.substr(at + mark.size()) : line.substr(text + 1));
    }
    return out;
}

bool startsWithAny(const std::string& text, const std::vector<std::string>& heads)
{
    for (const std::string& h : heads)
        if (text.compare(0, h.size(), h) == 0)
            return true;
    return false;
}

TEST_F(DaemonPowerUp, ANewDevicesErasedFlashIsNoErrorInItsTrace)
{
    ASSERT_TRUE(powerUp());
    const std::string all = trace();

    // The Error lines a new device's start writes by design: the EDID of an input kind that has none, a window
    // whose source names no group, the function count of the default scene's header.
    const std::vector<std::string> errors = linesAt(all, "Error");
    const std::vector<std::string> expected = {"Nonsupport Source", "=============ERROR Src_code->group ",
                                               "Support_FUNS8"};
    for (const std::string& e : errors)
        EXPECT_TRUE(startsWithAny(e, expected)) << "Error line of a new device: " << e;
    EXPECT_NE(errors.end(), std::find(errors.begin(), errors.end(), "Support_FUNS8"));

    // Its input settings were never written: each group's three values start from the defaults, and say why.
    const std::vector<std::string> infos = linesAt(all, "Info");
    for (int g = 0; g < 8; ++g) {
        for (const char* line : {"stored input width of group %d never written (erased flash), set to 3840",
                                 "stored input height of group %d never written (erased flash), set to 1080",
                                 "stored input frame rate of group %d never written (erased flash), set to 6000"}) {
            char text[128];
            std::snprintf(text, sizeof text, line, g);
            EXPECT_EQ(1, std::count(infos.begin(), infos.end(), text)) << text;
        }
    }
}

TEST_F(DaemonPowerUp, AnInputSignalReachesTheStoredRecordAndThePanel)
{
    ASSERT_TRUE(powerUp());

    // Group 0, the first HDMI 1.4 input (source code 0x61): 1920x1080, frame period 16666 us, stable.
    const ToolRun r = m_sim.devsim({"signal", "g0", "1920", "1080", "16666", "--wait", "20000"});
    ASSERT_EQ(0, r.status);

    const std::vector<uint8_t> record = {0x61, 0x00, 0x03, 0x80, 0x07, 0x38, 0x04, 0x1A, 0x41, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ASSERT_TRUE(waitFor(
        [&] {
            for (const LoggedMessage& m : framesAt(panel(), zorv::reg::inputStatusReport(0))) {
                if (m.data() == record)
                    return true;
            }
            return false;
        },
        kPowerUpWait))
        << readFile(m_sim.panelLog());
    // The stored input records of the working scene, group 0 first.
    EXPECT_TRUE(waitFor([&] { return fileBytes(m_sim.at("/var/flash.bin"), 0xF401, 32) == record; }, 10s));
}

TEST_F(DaemonPowerUp, CopiesReachTheFurtherApplicationsWhoeverLeftBefore)
{
    ASSERT_TRUE(powerUp());
    // Many PC programs come, read once and go, as configuration software started from a script does.
    for (uint32_t i = 0; i < 31; ++i) {
        Party pc;
        ASSERT_EQ(0, pc.start(0x000B3000 + i));
        ASSERT_TRUE(readThrough(pc)) << "PC program " << i;
    }
    // Then both further applications talk to the daemon, and the first of them goes away again.
    Party app120, app140;
    ASSERT_EQ(0, app120.start(0x00120000));
    ASSERT_TRUE(readThrough(app120));
    ASSERT_EQ(0, app140.start(0x00140000));
    ASSERT_TRUE(readThrough(app140));
    app120.stop();
    ASSERT_TRUE(waitFor([&] { return m_probe.client().isConnected(0x00120000) != 0; }, 10s));

    // A PC read (serial number 0x22) is answered and copied to the panel and to the application still there.
    std::vector<uint8_t> read = kMosaicRead;
    read[3] = 0x22;
    read[18] = 0xC0;
    Party pc;
    ASSERT_EQ(0, pc.start(0x000B3100));
    ASSERT_TRUE(readThrough(pc, read));
    EXPECT_EQ(read, nextFrame(app140, [&read](const std::vector<uint8_t>& f) { return f == read; }))
        << "no copy reached 0x140000";
    EXPECT_TRUE(waitFor(
        [&] {
            for (const LoggedMessage& m : panel())
                if (m.from == kGriddTask && m.payload == read)
                    return true;
            return false;
        },
        10s));
}

// Each register the panel was told, with the data it got last.
std::map<uint32_t, std::vector<uint8_t>> lastReports(const std::vector<LoggedMessage>& messages, uint32_t from)
{
    std::map<uint32_t, std::vector<uint8_t>> out;
    for (const LoggedMessage& m : messages)
        if (m.from == from && m.payload.size() >= 20 && m.payload[0] == 0xAA && m.payload[1] == 0x55)
            out[m.registerAddress()] = m.data();
    return out;
}

TEST_F(DaemonPowerUp, ThePanelGetsEveryStartupReportThoughTheFirstSendsFail)
{
    // A second device whose daemon cannot send its first 30 messages, beside the one of the fixture.
    SimDevice faulty;
    ASSERT_TRUE(faulty.prepare(true));
    ASSERT_TRUE(writeFile(faulty.at("/var/sim/faults.conf"), "ipc.send 30\n"));
    ASSERT_TRUE(faulty.startRelay());
    ASSERT_TRUE(faulty.startPlinthd());
    ASSERT_TRUE(faulty.startPanel());
    ASSERT_TRUE(faulty.launchDaemon({"-debug"}));
    ASSERT_TRUE(powerUp());
    const auto faultyPanel = [&] { return faulty.panel(); };
    ASSERT_TRUE(waitFor([&] { return !framesAt(faultyPanel(), zorv::reg::kReadyReport).empty(); }, kPowerUpWait))
        << readFile(faulty.sim().panelLog());

    // The same registers with the same data as the panel of the device without faults got, the ready report last.
    const auto expected = lastReports(panel(), kGriddTask);
    ASSERT_GE(expected.size(), 20u);
    const auto got = lastReports(faultyPanel(), kGriddTask);
    for (const auto& [reg, data] : expected) {
        const auto it = got.find(reg);
        ASSERT_NE(got.end(), it) << "register 0x" << std::hex << reg << " never reached the panel";
        EXPECT_EQ(data, it->second) << "register 0x" << std::hex << reg;
    }
    EXPECT_EQ(expected.size(), got.size());
    EXPECT_EQ(zorv::reg::kReadyReport, faultyPanel().back().registerAddress());
}

} // namespace
} // namespace zorv::test
