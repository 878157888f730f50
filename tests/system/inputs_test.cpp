// An input taken away and brought back on the simulated device, with the daemon, the relay and the panel stand-in
// as real processes: the input backup moves the window to the paired input and back, and the no-signal word of the
// FPGA follows whether any window still has a picture, as the panel's log and the FPGA's write log show.

#include "registermap.h"
#include "relaytest.h"
#include "simtest.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

// The main thread looks at the power-up state every 5 s, and inputs settle 15 s after power-up before a backup may
// switch; each wait allows for that and for a slow emulator.
constexpr auto kWait = 60s;

// With the usual fit the default working scene shows group C (DVI-1) in window 0; C and D are a backup pair.
constexpr uint8_t kGroupC = 2;
constexpr uint8_t kGroupD = 3;

class DaemonInputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dev.start({"-debug"}, {"ZORV_FPGA_WRITE_LOG=1"}))
            << "no ready report reached the panel:\n"
            << readFile(m_sim.panelLog());
    }

    std::vector<LoggedMessage> panel() const { return m_dev.panel(); }

    // The daemon's reports to the panel at `reg` (header 0xAA 0x55), their data in order.
    std::vector<std::vector<uint8_t>> reports(uint32_t reg) const
    {
        std::vector<std::vector<uint8_t>> out;
        for (const LoggedMessage& m : framesAt(panel(), reg))
            if (m.from == kGriddTask && m.payload.size() > 2 && m.payload[0] == 0xAA && m.payload[1] == 0x55)
                out.push_back(m.data());
        return out;
    }

    // The group of window 0 as the last report of its entry names it; 0xFF before any.
    uint8_t reportedGroupOfWindow0() const
    {
        const auto r = reports(zorv::reg::layerReport(0));
        return r.empty() || r.back().size() < 3 ? 0xFF : r.back()[2];
    }

    // The stable timing of a group as the panel was last told.
    bool reportedStable(uint8_t group) const
    {
        const auto r = reports(zorv::reg::inputStatusReport(group));
        return !r.empty() && r.back().size() > 2 && r.back()[2] == 3;
    }

    // The no-signal words the daemon wrote to the FPGA (register 0x3040), in order: "ffff" or "0000".
    std::vector<std::string> noSignalWords() const
    {
        std::vector<std::string> out;
        std::istringstream lines(readFile(m_sim.at("/var/fpga/writes.log")));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream f(line);
            std::string index, addr, length, bytes;
            if (f >> index >> addr >> length >> bytes && index == "0" && addr == "0x00003040")
                out.push_back(bytes);
        }
        return out;
    }

    std::string lastNoSignalWord() const
    {
        const auto w = noSignalWords();
        return w.empty() ? "" : w.back();
    }

    uint8_t windowGroupInFlash() const { return fileBytes(m_sim.at("/var/flash.bin"), 0xE800 + 16 + 2, 1).at(0); }

    void signal(uint8_t group, bool on)
    {
        const std::string g = "g" + std::to_string(group);
        const ToolRun r =
            on ? m_sim.devsim({"signal", g, "1920", "1080", "16666"}) : m_sim.devsim({"signal", g, "off"});
        ASSERT_EQ(0, r.status) << r.output;
    }

    std::string state() const
    {
        std::ostringstream s;
        s << "window 0 reported on group " << int(reportedGroupOfWindow0()) << ", no-signal words:";
        for (const std::string& w : noSignalWords())
            s << " " << w;
        return s.str();
    }

    SimDevice m_dev;
    const SimRoot& m_sim = m_dev.sim();
};

TEST_F(DaemonInputs, AnInputTakenAwayAndBackMovesTheWindowAndTheNoSignalOutput)
{
    // Both inputs of the pair have a signal: window 0 shows C with a picture.
    signal(kGroupC, true);
    signal(kGroupD, true);
    ASSERT_TRUE(waitFor([&] { return reportedStable(kGroupC) && reportedStable(kGroupD); }, kWait))
        << readFile(m_sim.panelLog());
    ASSERT_TRUE(waitFor([&] { return lastNoSignalWord() == "0000"; }, kWait)) << state();

    // PC software switches the input backup on for C and D.
    ToolRun r = m_sim.regctl({"--timeout", "5000", "write", "0x13120000", "5b"});
    ASSERT_EQ(0, r.status) << r.output;
    r = m_sim.regctl({"--timeout", "5000", "write", "0x13120016", "00"});
    ASSERT_EQ(0, r.status) << r.output;
    ASSERT_TRUE(waitFor([&] {
        const std::vector<uint8_t> b = fileBytes(m_sim.at("/var/flash.bin"), 0x10600, 23);
        return b.size() == 23 && b[0] == 0x5B && b[22] == 0x6A;
    }, kWait)) << "the backup record stored with pair C/D enabled";

    // C goes away: the window goes over to D, which has a picture.
    signal(kGroupC, false);
    EXPECT_TRUE(waitFor([&] { return reportedGroupOfWindow0() == kGroupD && windowGroupInFlash() == kGroupD; },
                        kWait))
        << state();
    EXPECT_TRUE(waitFor([&] { return lastNoSignalWord() == "0000"; }, kWait)) << state();
    EXPECT_EQ((std::vector<uint8_t> {kGroupC, 0, 0, 0, 1}), fileBytes(m_sim.at("/var/flash.bin"), 0x10600 + 28, 5))
        << "window 0 shows the backup of C";

    // D goes away too: no window has a picture, the output shows no signal.
    const size_t before = noSignalWords().size();
    signal(kGroupD, false);
    EXPECT_TRUE(waitFor([&] { return noSignalWords().size() > before && lastNoSignalWord() == "ffff"; }, kWait))
        << state();
    EXPECT_EQ(kGroupD, reportedGroupOfWindow0()) << "no backup with a signal to go to";

    // C comes back: the window returns to C and the picture with it.
    signal(kGroupC, true);
    EXPECT_TRUE(waitFor([&] { return reportedGroupOfWindow0() == kGroupC && windowGroupInFlash() == kGroupC; },
                        kWait))
        << state();
    EXPECT_TRUE(waitFor([&] { return lastNoSignalWord() == "0000"; }, kWait)) << state();
    // The window is on its own group again: the state names D, the backup that failed, with the flag cleared.
    EXPECT_TRUE(waitFor([&] {
        return fileBytes(m_sim.at("/var/flash.bin"), 0x10600 + 28, 5) == std::vector<uint8_t> {kGroupD, 0, 0, 0, 0};
    }, kWait)) << m_dev.flashHex(0x10600 + 28, 5);
}

// The pair A/B as PC software sets it up, and its backup failing before A's signal is back: window 0 returns to A
// and the state PC software reads says it shows its own group. The filter hands a lost signal on at once and a
// found one at the end of its pass, so B lost and A found close together reach the backup in this order too.
TEST_F(DaemonInputs, TheWindowBackOnItsOwnGroupReadsAsNoBackup)
{
    constexpr uint8_t kGroupA = 0, kGroupB = 1;
    constexpr uint32_t kBackupRecord = 0x13120000;
    constexpr uint32_t kLayerState0 = kBackupRecord + 28;
    signal(kGroupA, true);
    signal(kGroupB, true);
    ASSERT_TRUE(waitFor([&] { return reportedStable(kGroupA) && reportedStable(kGroupB); }, kWait))
        << readFile(m_sim.panelLog());
    ToolRun r = m_dev.write(zorv::reg::layerReport(0) + 2, "000061"); // group A, source code 0x61
    ASSERT_EQ(0, r.status) << r.output;
    ASSERT_TRUE(m_dev.readsBack(zorv::reg::layerReport(0) + 2, 1, "00"));
    // On, rows A/B (0x61, 0x62) and C/D (0x69, 0x6A) enabled, the mosaic row not.
    r = m_dev.write(kBackupRecord, "5b03" + std::string(28, '0') + "610062016902ff03e007ff07");
    ASSERT_EQ(0, r.status) << r.output;

    signal(kGroupA, false);
    EXPECT_TRUE(waitFor([&] { return reportedGroupOfWindow0() == kGroupB; }, kWait)) << state();
    EXPECT_EQ("0000000001", m_dev.readData(kLayerState0, 5)) << "window 0 shows the backup of A";

    signal(kGroupB, false);
    ASSERT_TRUE(waitFor([&] { return !reportedStable(kGroupB); }, kWait)) << "the daemon took B's loss";
    signal(kGroupA, true);
    EXPECT_TRUE(waitFor([&] { return reportedGroupOfWindow0() == kGroupA && windowGroupInFlash() == kGroupA; },
                        kWait))
        << state();
    EXPECT_EQ("0100000000", m_dev.readData(kLayerState0, 5)) << "window 0 on its own group";
    EXPECT_EQ("0100000000", m_dev.flashHex(0x10600 + 28, 5));
}

} // namespace
} // namespace zorv::test
