// The daemon's global settings with its neighbours as real processes: genlock locking on the FPGA's measurements
// of the reference (clock-chip requests and the status the panel is told), the change flags PC software polls with
// the heartbeat the panel hears, and the device's date set and read over the register protocol.

#include "registermap.h"
#include "simtest.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kPanelRelay = 0x00070300;
constexpr auto kPowerUpWait = 30s; // the ready loop looks every 5 s; a slow emulator needs the rest

// One frame that reached the panel.
struct PanelFrame {
    std::vector<uint8_t> bytes;
    bool report() const { return bytes.size() >= 20 && bytes[0] == 0xAA && bytes[1] == 0x55; }
    uint32_t reg() const { return le32(&bytes[12]); }
    std::vector<uint8_t> data() const
    {
        const size_t n = static_cast<size_t>(bytes[16] | bytes[17] << 8);
        const size_t carried = std::min(n, bytes.size() - 20);
        return std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 18 + static_cast<long>(carried));
    }
};

class DaemonGlobals : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_device.prepare(false));
        ASSERT_TRUE(m_device.startRelay());
        ASSERT_TRUE(m_device.startPlinthd());
        ASSERT_TRUE(m_device.launchDaemon({"-debug"}));
        ASSERT_EQ(0, m_sim.devsim({"flag-fpgaload"}).status);
        // The test plays the panel, so that it can also write as the panel does.
        ASSERT_EQ(0, m_panel.start(kPanelTask));
        ASSERT_TRUE(waitFor(
            [&] { return !reports(zorv::reg::kReadyReport).empty() || !m_device.daemon().running(); },
            kPowerUpWait))
            << "no ready report";
    }

    void TearDown() override
    {
        m_panel.stop();
        m_device.stop();
    }

    // Every frame that reached the panel so far.
    std::vector<PanelFrame> panel()
    {
        std::vector<uint8_t> message;
        while (m_panel.receive(message, 0ms)) {
            if (message.size() >= zorv::kIpcHeaderSize + 20)
                m_frames.push_back(
                    PanelFrame {std::vector<uint8_t>(message.begin() + zorv::kIpcHeaderSize, message.end())});
        }
        return m_frames;
    }

    // The data of the reports at `reg` that reached the panel.
    std::vector<std::vector<uint8_t>> reports(uint32_t reg)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const PanelFrame& f : panel()) {
            if (f.report() && f.reg() == reg)
                out.push_back(f.data());
        }
        return out;
    }

    bool reported(uint32_t reg, const std::vector<uint8_t>& data)
    {
        for (const auto& d : reports(reg)) {
            if (d == data)
                return true;
        }
        return false;
    }

    // Frequencies asked of the programme output's clock.
    std::vector<uint32_t> clockRequests() const
    {
        std::vector<uint32_t> out;
        std::istringstream lines(readFile(m_sim.at("/var/sim/clock.log")));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t hz = line.find("fre_hz=");
            const size_t sel = line.find("out_select=");
            if (hz != std::string::npos && sel != std::string::npos && std::stoi(line.substr(sel + 11)) == 2)
                out.push_back(static_cast<uint32_t>(std::stoul(line.substr(hz + 7))));
        }
        return out;
    }
    bool clockAsked(uint32_t hz) const
    {
        for (uint32_t r : clockRequests()) {
            if (r == hz)
                return true;
        }
        return false;
    }

    ToolRun devsim(std::vector<std::string> args) const
    {
        args.insert(args.end(), {"--wait", "20000"});
        return m_sim.devsim(args);
    }
    ToolRun regctl(const std::vector<std::string>& args) const
    {
        std::vector<std::string> all = {"--timeout", "10000"};
        all.insert(all.end(), args.begin(), args.end());
        return m_sim.regctl(all);
    }

    SimDevice m_device;
    const SimRoot& m_sim = m_device.sim();
    Party m_panel;
    std::vector<PanelFrame> m_frames;
};

// Measurements injected as the FPGA sends them: the start of locking on a 60 Hz reference, then two phase reports
// each (the daemon uses every second one), 1500 ns late and then 2000 ns early.
TEST_F(DaemonGlobals, GenlockLocksOnTheReferencesMeasurements)
{
    // The reference input has a stable signal; the panel hears its record as input 8.
    ASSERT_EQ(0, devsim({"signal", "ch10", "1920", "1080", "16666"}).status);
    ASSERT_TRUE(waitFor(
        [&] {
            for (const auto& d : reports(zorv::reg::inputStatusReport(8)))
                if (d.size() == 32 && d[0] == 0xFE && d[2] == 3)
                    return true;
            return false;
        },
        kPowerUpWait));
    ASSERT_EQ(0, devsim({"signal", "ch10", "genlock", "3333333", "0", "0", "--no-report"}).status);

    // PC software switches genlock on with the reference input.
    const ToolRun on = regctl({"write", "0x1300002A", "0100"});
    ASSERT_EQ(0, on.status) << on.output;
    ASSERT_TRUE(waitFor([&] { return reported(zorv::reg::kGenlockStatusReport, {3}); }, kPowerUpWait))
        << "genlock adjusting";
    EXPECT_TRUE(reported(zorv::reg::kSyncReport, {1, 0}));
    // 1100 x 1125 clocks a frame, one frame per 16 666 665 ns.
    EXPECT_TRUE(clockAsked(74250007));

    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(0, devsim({"signal", "ch10", "genlock", "3333333", "300", "2"}).status);
    ASSERT_TRUE(waitFor([&] { return reported(zorv::reg::kGenlockStatusReport, {2}); }, kPowerUpWait))
        << "genlock locked";
    EXPECT_TRUE(waitFor([&] { return clockAsked(74250101); }, 10s));

    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(0, devsim({"signal", "ch10", "genlock", "3333333", "400", "0"}).status);
    ASSERT_TRUE(waitFor([&] { return clockAsked(74249883); }, kPowerUpWait));
    EXPECT_TRUE(waitFor([&] { return reports(zorv::reg::kGenlockStatusReport).back() == std::vector<uint8_t> {3}; },
                        10s))
        << "adjusting again";
    // One request each: the start and the two corrections, nothing for the dropped reports.
    const std::vector<uint32_t> all = clockRequests();
    const auto start = std::find(all.begin(), all.end(), 74250007u);
    EXPECT_EQ((std::vector<uint32_t> {74250007, 74250101, 74249883}), std::vector<uint32_t>(start, all.end()));
}

// The panel moves window 0; PC software polls the change flags, which the poll clears, and its poll of the change
// switch is the heartbeat the panel hears.
TEST_F(DaemonGlobals, PanelChangesAreFlaggedForPcSoftwareAndItsPollsReachThePanel)
{
    // Flags the power-up raised go first.
    ASSERT_EQ(0, regctl({"read", "0x13001000", "10"}).status);

    const std::vector<uint8_t> position = {0x10, 0, 0, 0, 0x20, 0, 0, 0, 0x00, 0x04, 0, 0, 0x00, 0x02, 0, 0};
    std::vector<uint8_t> frame = {0x55, 0xAA, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0x01, 0x00, 0x15, 0x00, 0x02, 0x13,
                                  static_cast<uint8_t>(position.size()), 0x00};
    frame.insert(frame.end(), position.begin(), position.end());
    uint16_t sum = 0x5555;
    for (size_t i = 2; i < frame.size(); ++i)
        sum = static_cast<uint16_t>(sum + frame[i]);
    frame.push_back(static_cast<uint8_t>(sum));
    frame.push_back(static_cast<uint8_t>(sum >> 8));
    ASSERT_EQ(0, m_panel.send(kPanelRelay, ipcMessage(kGriddTask, frame)));

    std::string flags;
    ASSERT_TRUE(waitFor(
        [&] {
            const ToolRun r = regctl({"read", "0x13001000", "10"});
            flags = fieldOf(r.output, "data");
            return r.status == 0 && flags != "00000000000000000000";
        },
        kPowerUpWait));
    EXPECT_EQ("00000000010000000001", flags) << "something changed, and it was the windows";
    EXPECT_EQ("00000000000000000000", fieldOf(regctl({"read", "0x13001000", "10"}).output, "data"));

    const size_t beats = reports(zorv::reg::kHeartbeatReport).size();
    ASSERT_EQ(0, regctl({"read", "0x13001004", "1"}).status);
    EXPECT_TRUE(waitFor([&] { return reports(zorv::reg::kHeartbeatReport).size() > beats; }, kPowerUpWait));
    EXPECT_EQ(std::vector<uint8_t> {0}, reports(zorv::reg::kHeartbeatReport).back());
}

TEST_F(DaemonGlobals, TheDateIsSetOnTheDevicesClockAndReadBack)
{
    const time_t hostBefore = std::time(nullptr);
    // 2031-12-24 23:58:10, zone 15 (Europe/Berlin).
    const ToolRun w = regctl({"write", "0x13000300", "EF070C18173A0A0F00"});
    ASSERT_EQ(0, w.status) << w.output;
    const ToolRun r = regctl({"read", "0x13000300", "9"});
    ASSERT_EQ(0, r.status) << r.output;
    const std::vector<uint8_t> date = bytesOf(fieldOf(r.output, "data"));
    ASSERT_EQ(9u, date.size());
    EXPECT_EQ((std::vector<uint8_t> {0xEF, 0x07, 0x0C, 0x18, 0x17, 0x3A}),
              std::vector<uint8_t>(date.begin(), date.begin() + 6));
    // Sound: the seconds set, 10, and the seconds to the read's answer (10 at most, its time-out); the fault, the
    // seconds not carried into the device's clock, reads the host's, outside the range half the time.
    EXPECT_GE(date[6], 10);
    EXPECT_LE(date[6], 40);
    EXPECT_EQ((std::vector<uint8_t> {0x0F, 0x00}), std::vector<uint8_t>(date.begin() + 7, date.end()));
    struct stat st {};
    EXPECT_EQ(0, ::stat(m_sim.at("/var/sim/clock.offset").c_str(), &st)) << "the device clock is an offset";
    // Sound: the seconds the test took; the fault, the host clock set, years.
    EXPECT_LT(std::abs(std::time(nullptr) - hostBefore), 120) << "the host clock is not touched";
}

} // namespace
} // namespace zorv::test
