// The power-up of the periodic task: 0 -> 2 once the FPGA's flag file exists, -> 3 once the panel is connected and
// the one-time steps ran, -> 4 once the panel was told the current settings; the power-up delay and the output
// enable of the second FPGA.

#include "data_common.h"
#include "data_osdbkglogo.h"
#include "fpgareportthread.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuasyntask.h"
#include "registermap.h"
#include "mcukrxthread.h"
#include "mcuprocessthread.h"
#include "modellock.h"
#include "qipc.h"
#include "startupreports.h"
#include "stubutil.h"
#include "tprocess_ctl.h"
#include "temproot.h"
#include "waitfor.h"
#include "zorv_board.h"
#include "zorv_fpga.h"
#include "zorv_sysconf.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {


using Report = SentFrame;

int countAt(const std::vector<Report>& all, uint32_t reg)
{
    int n = 0;
    for (const Report& r : all)
        n += r.reg == reg ? 1 : 0;
    return n;
}

class PeriodicPowerUp : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        // The data model exists before the daemon's threads start, as in the daemon.
        Data_Global::getInstance();
        Data_Layer::getInstance();
        Data_Screen::getInstance();
        Data_OSDBKGLOGO::getInstance();
        InputSource::getInstance();
        StartupReports::getInstance();
        task()->SetPanelCheckForTest([this] { return m_panel.load(); });
    }
    void TearDown() override
    {
        task()->StopAndJoin();
        if (StubUtil::getInstance()->fpgaReports())
            StubUtil::getInstance()->fpgaReports()->StopAndJoin();
        task()->SetPanelCheckForTest(nullptr);
        GriddHarness::TearDown();
    }

    static McuAsynTask* task() { return McuAsynTask::instance(); }
    static uint8_t state() { return Data_Global::getInstance()->fpga_load_finish.load(); }
    void fpgaLoaded() { ASSERT_TRUE(writeFile(m_root.at("/etc/init.d/flag_fpgaload"), "")); }

    static void passesTo(uint32_t tick)
    {
        while (task()->Tim_GetSysTime() < tick)
            task()->RunOnePass();
    }

    // Writes of the second FPGA, as (address, byte).
    std::vector<std::pair<uint32_t, uint8_t>> secondFpgaWrites()
    {
        std::vector<std::pair<uint32_t, uint8_t>> out;
        for (const FpgaWrite& w : fpgaWrites())
            if (w.index == 1 && w.data.size() == 1)
                out.emplace_back(w.addr, w.data[0]);
        return out;
    }

    void poweredUpTo3()
    {
        fpgaLoaded();
        m_panel = true;
        task()->BeginPowerUp();
        ASSERT_TRUE(task()->PowerUpPoll());
        ASSERT_EQ(kPowerUpLinked, state());
    }

    // Waits for the task's thread to reach a power-up state.
    static bool waitForState(uint8_t wanted)
    {
        return waitFor([wanted] { return state() == wanted; }, std::chrono::seconds(30));
    }

    std::atomic<bool> m_panel {false};
};

TEST_F(PeriodicPowerUp, WaitsForTheFpgaFlagFile)
{
    m_panel = true;
    task()->BeginPowerUp();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(task()->PowerUpPoll());
    EXPECT_EQ(kPowerUpStart, state());
    EXPECT_EQ(0, Data_Global::getInstance()->qipc_fpx_alive);
    EXPECT_TRUE(fpgaWrites().empty());
}

TEST_F(PeriodicPowerUp, FlagFileWithoutPanelStaysAt2)
{
    fpgaLoaded();
    task()->BeginPowerUp();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(task()->PowerUpPoll());
    EXPECT_EQ(kPowerUpFpgaLoaded, state());
    EXPECT_EQ(0, Data_Global::getInstance()->qipc_fpx_alive);
    EXPECT_TRUE(fpgaWrites().empty()) << "no one-time step ran";

    // Frames stay ignored in state 2.
    deliver(ipcMessage(kPcTask, requestFrame(1, 0, 0x13000004, {0x00})));
    EXPECT_TRUE(sent().empty());
}

TEST_F(PeriodicPowerUp, PanelConnectedRunsTheOneTimeSteps)
{
    poweredUpTo3();
    Data_Global* global = Data_Global::getInstance();
    EXPECT_EQ(1, global->qipc_fpx_alive);
    EXPECT_EQ(1, global->HwVersion[0]);

    // The hardware version bytes: 1, then the board's.
    bool version = false;
    for (const FpgaWrite& w : fpgaWrites())
        if (w.index == 0 && w.addr == kFpgaHwVersion) {
            EXPECT_EQ((Bytes {0x01, global->HwVersion[1]}), w.data);
            version = true;
        }
    EXPECT_TRUE(version);
    // The report thread runs: an input report reaches the filter.
    ASSERT_TRUE(StubUtil::getInstance()->fpgaReports());
    task()->TakeFilterListForTest();
    uint8_t packet[ZORV_FPGA_REPORT_SIZE] = {0x10, 0, 0, 0x00, 0x30, 0x01, 0x00};
    packet[9 + 2] = 3;
    // The report thread binds the socket at its first receive: until then a send fails.
    ASSERT_TRUE(waitFor([&] { return zorv_fpga_send_report(packet, sizeof packet) == 0; }, std::chrono::seconds(30)));
    std::vector<_input_para_t> got;
    ASSERT_TRUE(waitFor([&] { return !(got = task()->TakeFilterListForTest()).empty(); }, std::chrono::seconds(30)));
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(3, +got[0].ch);
    EXPECT_TRUE(task()->PowerUpPoll()) << "state 3 ends the wait";
}

TEST_F(PeriodicPowerUp, PanelIsToldTheSettingsThenState4)
{
    poweredUpTo3();
    ASSERT_TRUE(writeFile(m_root.at("/usr/zorv/etc/osd/3_osd_all.bmp"), "BM"));
    GeneralVal_T& v = Data_Global::getInstance()->VR_State;
    const uint16_t ip[4] = {192, 168, 0, 10}, mask[4] = {255, 255, 255, 0};
    std::memcpy(v.IpAdr, ip, sizeof ip);
    std::memcpy(v.SubMask, mask, sizeof mask);
    const uint8_t gw[4] = {192, 168, 0, 1};
    std::memcpy(v.GateWay, gw, sizeof gw);
    task()->BeginLoop();
    clearSent();

    passesTo(kPanelLinkPeriod);
    EXPECT_EQ(kPowerUpLinked, state());
    EXPECT_TRUE(sent().empty());
    passesTo(kPanelLinkPeriod + 1);
    EXPECT_EQ(kPowerUpPanelSent, state());

    // The settings set in its order, then the IP report that goes with state 4.
    std::vector<uint32_t> order;
    std::vector<Report> all = decodeFrames(sent());
    for (const Report& r : all) {
        const bool picture = r.reg >= zorv::reg::picturePresentReport(0) && r.reg <= zorv::reg::picturePresentReport(7);
        using namespace zorv::reg;
        if (r.reg == kIpReport || r.reg == kScreenReport || r.reg == kOutputResolutionReport
            || r.reg == kInputMosaicReport || picture)
            order.push_back(r.reg);
        if (picture) {
            EXPECT_EQ(Bytes {static_cast<uint8_t>(r.reg == zorv::reg::picturePresentReport(3) ? 1 : 0)}, r.data);
        }
        if (r.reg == zorv::reg::kIpReport) {
            EXPECT_EQ(hexBytes("C0 00 A8 00 00 00 0A 00 FF 00 FF 00 FF 00 00 00 C0 A8 00 01"), r.data);
        }
    }
    const std::vector<uint32_t> expected = {zorv::reg::kIpReport,
                                            zorv::reg::kScreenReport,
                                            zorv::reg::kOutputResolutionReport,
                                            zorv::reg::kInputMosaicReport,
                                            zorv::reg::picturePresentReport(0),
                                            zorv::reg::picturePresentReport(1),
                                            zorv::reg::picturePresentReport(2),
                                            zorv::reg::picturePresentReport(3),
                                            zorv::reg::picturePresentReport(4),
                                            zorv::reg::picturePresentReport(5),
                                            zorv::reg::picturePresentReport(6),
                                            zorv::reg::picturePresentReport(7),
                                            zorv::reg::kIpReport};
    EXPECT_EQ(expected, order);

    // Sent once: the next runs have nothing to do.
    clearSent();
    passesTo(5 * kPanelLinkPeriod);
    EXPECT_EQ(0, countAt(decodeFrames(sent()), zorv::reg::kIpReport));
    EXPECT_EQ(kPowerUpPanelSent, state());
}

TEST_F(PeriodicPowerUp, SettingsRepeatedUntilThePanelIsFoundAgain)
{
    poweredUpTo3();
    m_panel = false; // the panel went away after the power-up found it
    task()->BeginLoop();
    clearSent();

    passesTo(kPanelLinkPeriod + 1);
    EXPECT_EQ(kPowerUpPanelSent, state());
    EXPECT_EQ(2, countAt(decodeFrames(sent()), zorv::reg::kIpReport)) << "the settings set and the state-4 report";
    clearSent();
    passesTo(2 * (kPanelLinkPeriod + 1));
    EXPECT_EQ(1, countAt(decodeFrames(sent()), zorv::reg::kIpReport)) << "the set again, while the panel is not found";

    m_panel = true;
    clearSent();
    passesTo(3 * (kPanelLinkPeriod + 1));
    EXPECT_EQ(1, countAt(decodeFrames(sent()), zorv::reg::kIpReport)) << "found: the set once more, then marked sent";
    clearSent();
    passesTo(6 * (kPanelLinkPeriod + 1));
    EXPECT_EQ(0, countAt(decodeFrames(sent()), zorv::reg::kIpReport));
}

// The panel restarted while the daemon runs: the new one has lost what the daemon tells a panel once. The passes
// are the ones the sleeping loop makes, each at the tick of its next due job.
class PeriodicPanelRestart : public PeriodicPowerUp {
protected:
    void SetUp() override
    {
        PeriodicPowerUp::SetUp();
        task()->SetPanelCheckForTest([this] {
            m_lockedChecks += ModelMutexT::HeldByThisThread() != 0 ? 1 : 0;
            return m_panel.load();
        });
    }

    // The sleeping loop's passes up to tick `end`; their count.
    int restUntil(uint64_t end)
    {
        int passes = 0;
        for (;;) {
            const uint32_t left = task()->TicksToNextJob();
            if (left == McuAsynTask::kNoJobDue || m_tick + left > end)
                break;
            m_tick += left;
            task()->RunPassAt(m_tick);
            ++passes;
        }
        return passes;
    }

    // Reports to the panel of each register of the settings set.
    std::vector<int> setReports()
    {
        const std::vector<Report> all = decodeFrames(sent());
        std::vector<int> counts;
        for (uint32_t reg : {zorv::reg::inputStatusReport(0), zorv::reg::kOutputResolutionReport,
                             zorv::reg::kInputMosaicReport, zorv::reg::kGenlockStatusReport,
                             zorv::reg::picturePresentReport(0), zorv::reg::picturePresentReport(7),
                             zorv::reg::kIpReport})
            counts.push_back(countAt(all, reg));
        return counts;
    }

    uint64_t m_tick = 0;
    std::atomic<int> m_lockedChecks {0};
};

TEST_F(PeriodicPanelRestart, TheSetGoesAgainOnceWhenThePanelIsBack)
{
    poweredUpTo3();
    task()->BeginLoop();
    clearSent();
    restUntil(20000);
    ASSERT_EQ(kPowerUpPanelSent, state());
    // The set as the first panel got it, without the IP report of state 4.
    std::vector<int> once = setReports();
    --once.back();
    ASSERT_EQ(0, std::count(once.begin(), once.end(), 0));
    const std::vector<int> none(once.size(), 0);
    clearSent();

    // At rest, with the panel there, the task sleeps about a second between passes.
    EXPECT_LE(restUntil(m_tick + 10000), 12);
    EXPECT_EQ(none, setReports());

    // Gone: seen at the next of those passes; nothing is sent to it, and the task wakes to look for it.
    m_panel = false;
    restUntil(m_tick + 3000);
    EXPECT_EQ(none, setReports()) << "nothing sent while the panel is gone";
    EXPECT_LE(task()->TicksToNextJob(), kPanelLinkPeriod + 1);
    // Back: the new panel gets the set at the next look.
    m_panel = true;
    restUntil(m_tick + kPanelLinkPeriod + 1);
    EXPECT_EQ(once, setReports());

    clearSent();
    EXPECT_LE(restUntil(m_tick + 10000), 12) << "asleep again between the passes of each second";
    EXPECT_EQ(none, setReports()) << "sent once";

    // A second restart: once more.
    m_panel = false;
    restUntil(m_tick + 2000);
    m_panel = true;
    restUntil(m_tick + 2000);
    EXPECT_EQ(once, setReports());
    EXPECT_EQ(0, m_lockedChecks.load()) << "the link asked with the model lock held";
}

// Sends to the panel that the link cannot make: sends first to first + count - 1 fail (-1: every one from first).
// The hardware version of the board voltage reaches the FPGA behind the byte 1, a version 4 as 3.
struct HwVersionCase {
    const char* name;
    int reading; // the main board's hardware reading
    uint8_t version;
    const char* stored;
    Bytes fpga;
};

void PrintTo(const HwVersionCase& c, std::ostream* os) { *os << c.name; }

class PeriodicHwVersion : public PeriodicPowerUp, public ::testing::WithParamInterface<HwVersionCase> {};

TEST_P(PeriodicHwVersion, ReachesTheFpgaAndTheSystemConfiguration)
{
    const HwVersionCase& c = GetParam();
    ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"),
                          "input 0x0000 HDMI14\noutput 0x0001\nmcu hw_adc=" + std::to_string(c.reading) + "\n"));
    ASSERT_EQ(0, ll_initial()) << "the board library takes the file, as at the daemon's start";
    poweredUpTo3();
    EXPECT_EQ(c.version, Data_Global::getInstance()->HwVersion[1]);
    std::vector<Bytes> written;
    for (const FpgaWrite& w : fpgaWrites())
        if (w.index == 0 && w.addr == kFpgaHwVersion)
            written.push_back(w.data);
    EXPECT_EQ(std::vector<Bytes> {c.fpga}, written);
    EXPECT_NE(std::string::npos,
              readFile(m_root.at("/var/sim/commands.log")).find(std::string("sysconfig set HW_Version ") + c.stored));
}

INSTANTIATE_TEST_SUITE_P(Readings, PeriodicHwVersion,
                         ::testing::Values(HwVersionCase {"B3IsWrittenAs3", 3300, 4, "B3", {0x01, 0x03}},
                                           HwVersionCase {"B0", 2600, 2, "B0", {0x01, 0x02}},
                                           HwVersionCase {"A2", 1500, 0, "A2", {0x01, 0x00}},
                                           HwVersionCase {"BX", 3600, 1, "BX", {0x01, 0x01}}),
                         [](const ::testing::TestParamInfo<HwVersionCase>& info) { return info.param.name; });

struct StartupFailureCase {
    const char* name;
    int first;
    int count;
};

void PrintTo(const StartupFailureCase& c, std::ostream* os) { *os << c.name; }

class PeriodicStartupReports : public PeriodicPowerUp, public ::testing::WithParamInterface<StartupFailureCase> {
protected:
    void SetUp() override
    {
        PeriodicPowerUp::SetUp();
        ZORV_VNTC::McuKRXThread::SetSendHookForTest([this](uint32_t task, const uint8_t* bytes, size_t length) {
            SentMessage m;
            m.task = task;
            m.envelope = zorv::decodeIpcHeader(bytes);
            m.payload.assign(bytes + 28, bytes + length);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m.envelope.uiid == kFpxTask) {
                const int n = m_panelSends++;
                if (n >= m_first && (m_count < 0 || n < m_first + m_count))
                    return ZORV_QIPC_SEND_NO_LINK;
            }
            m_delivered.push_back(std::move(m));
            return ZORV_QIPC_SEND_OK;
        });
    }

    void failSends(int first, int count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_first = first;
        m_count = count;
    }

    // The registers that reached the panel, each at the place of its last arrival.
    std::vector<uint32_t> lastOfEach()
    {
        std::vector<uint32_t> out;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Report& r : decodeFrames(m_delivered)) {
            out.erase(std::remove(out.begin(), out.end(), r.reg), out.end());
            out.push_back(r.reg);
        }
        return out;
    }

    std::vector<Report> delivered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return decodeFrames(m_delivered);
    }

    // What the main thread does when it finds state 4.
    static void readyReport()
    {
        uint8_t expected = kPowerUpPanelSent;
        ASSERT_TRUE(Data_Global::getInstance()->fpga_load_finish.compare_exchange_strong(expected, kPowerUpReady));
        const uint8_t one = 1;
        Tprocess_ctl::SendParaToFpx(zorv::reg::kReadyReport, &one, 1);
    }

    std::mutex m_mutex;
    std::vector<SentMessage> m_delivered;
    int m_panelSends = 0;
    int m_first = 0;
    int m_count = 0;
};

TEST_P(PeriodicStartupReports, ThePanelGetsEveryStartupReportOnceTheLinkWorks)
{
    const StartupFailureCase& c = GetParam();
    failSends(c.first, c.count);
    ASSERT_TRUE(writeFile(m_root.at("/usr/zorv/etc/osd/3_osd_all.bmp"), "BM"));
    poweredUpTo3(); // the one-time steps report the input status
    task()->BeginLoop();
    passesTo(kPanelLinkPeriod + 1);
    ASSERT_EQ(kPowerUpPanelSent, state()) << "the power-up goes on whatever the panel got";
    readyReport();
    // One kept report is tried at each run of the panel link.
    passesTo(static_cast<uint32_t>(c.count + 3) * (kPanelLinkPeriod + 1));

    using namespace zorv::reg;
    // The one-time steps report the preview flag (output resolutions), the 3D emitter and the OSD record (the
    // working-scene load), and the genlock status after the inputs.
    const std::vector<uint32_t> expected = {kPreviewOutputFlagReport, k3DLauncherStateReport,
                                            k3DLauncherDelayReport,  kOsdReport,
                                            kScreenReport,           kOutputResolutionReport,
                                            kInputMosaicReport,      inputStatusReport(0),
                                            kGenlockStatusReport,
                                            picturePresentReport(0), picturePresentReport(1),
                                            picturePresentReport(2), picturePresentReport(3),
                                            picturePresentReport(4), picturePresentReport(5),
                                            picturePresentReport(6), picturePresentReport(7),
                                            kIpReport,               kReadyReport};
    EXPECT_EQ(expected, lastOfEach());
    const std::vector<Report> got = delivered();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(kReadyReport, got.back().reg) << "the ready report comes last";
    EXPECT_EQ(Bytes {1}, got.back().data);
    for (const Report& r : got) {
        if (r.reg == picturePresentReport(3)) {
            EXPECT_EQ(Bytes {1}, r.data);
        }
    }
    EXPECT_FALSE(StartupReports::getInstance()->Pending());

    // After the start-up a failed report is only logged, as any other.
    failSends(0, -1);
    const size_t before = got.size();
    const uint8_t absent = 0;
    Tprocess_ctl::SendParaToFpx(picturePresentReport(5), &absent, 1);
    EXPECT_FALSE(StartupReports::getInstance()->Pending());
    failSends(0, 0);
    passesTo(task()->Tim_GetSysTime() + 3 * (kPanelLinkPeriod + 1));
    EXPECT_EQ(before, delivered().size());
}

INSTANTIATE_TEST_SUITE_P(Failures, PeriodicStartupReports,
                         ::testing::Values(StartupFailureCase {"None", 0, 0},
                                           StartupFailureCase {"TheFirstSend", 0, 1},
                                           StartupFailureCase {"ThirtyFromTheFirst", 0, 30},
                                           StartupFailureCase {"ThirtyFromTheSettingsSet", 2, 30},
                                           StartupFailureCase {"TheReadyReport", 15, 3}),
                         [](const ::testing::TestParamInfo<StartupFailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PeriodicStartupReports, KeptReportsAreGivenUpWhenTheLinkNeverWorks)
{
    failSends(0, -1);
    poweredUpTo3();
    task()->BeginLoop();
    passesTo(kPanelLinkPeriod + 1);
    readyReport();
    EXPECT_TRUE(StartupReports::getInstance()->Pending());
    passesTo((StartupReports::kMaxStalledRuns + 2) * (kPanelLinkPeriod + 1));
    EXPECT_FALSE(StartupReports::getInstance()->Pending());
    EXPECT_TRUE(delivered().empty());

    // The start-up is over: the link works again and nothing old comes back.
    failSends(0, 0);
    passesTo(task()->Tim_GetSysTime() + 3 * (kPanelLinkPeriod + 1));
    EXPECT_TRUE(delivered().empty());
}

struct DelayCase {
    const char* label;
    const char* bootScreen; // seconds of power-up delay
    bool windowOn;
    uint8_t deviceMode;
    std::vector<std::pair<uint32_t, uint8_t>> atStart; // second-FPGA writes of the loop's start
    uint32_t doneTick;                                  // the pass that ends the power-up delay
    std::vector<std::pair<uint32_t, uint8_t>> atDone;   // second-FPGA writes of that pass
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.label; }

class PeriodicPowerUpDelay : public PeriodicPowerUp, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(PeriodicPowerUpDelay, OutputsEnabled)
{
    const DelayCase& c = GetParam();
    ASSERT_EQ(0, zorv_sysconf_write_defaults());
    ASSERT_EQ(0, sysconf_openenv());
    ASSERT_EQ(0, sysconf_setenv("boot_screen", c.bootScreen));
    sysconf_closeenv();
    Data_Layer::getInstance()->WindowParaReg.Win[1].Switch = c.windowOn ? 1 : 0;

    task()->BeginLoop();
    EXPECT_EQ(c.atStart, secondFpgaWrites());
    EXPECT_EQ(1, Data_Global::getInstance()->InputBackupSkipFlg);
    Data_Global::getInstance()->device_mode = c.deviceMode;
    clearFpgaWrites();

    passesTo(c.doneTick - 1);
    EXPECT_TRUE(secondFpgaWrites().empty());
    EXPECT_EQ(0, Data_Global::getInstance()->power_up_done_flg);
    passesTo(c.doneTick);
    EXPECT_EQ(c.atDone, secondFpgaWrites());
    EXPECT_EQ(1, Data_Global::getInstance()->power_up_done_flg);
    // Every output port is judged anew: its state is taken and an action armed.
    const Data_Global* global = Data_Global::getInstance();
    for (int port = 0; port < kNoSignalPorts; ++port) {
        EXPECT_EQ(global->no_vs_state[port], global->no_vs_state_old[port]) << port;
        EXPECT_NE(0u, global->novs_change_flg[port]) << port;
    }

    clearFpgaWrites();
    passesTo(c.doneTick + 2000);
    EXPECT_TRUE(secondFpgaWrites().empty()) << "the end of the delay runs once";
}

const std::pair<uint32_t, uint8_t> kPowerOn1 {kFpgaPowerOn, 1}, kPowerOn0 {kFpgaPowerOn, 0},
    kEnable {kFpgaOutputEnable, kOutputEnabled};

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodicPowerUpDelay,
    ::testing::Values(DelayCase {"no delay, a window on", "0", true, 0, {kPowerOn0}, 5001, {kEnable}},
                      DelayCase {"no delay, no window on", "0", false, 0, {kPowerOn0}, 1, {kEnable}},
                      DelayCase {"no delay, a device mode set", "0", true, 2, {kPowerOn0}, 1, {kEnable}},
                      DelayCase {"3 s delay", "3", true, 0, {kPowerOn1, kEnable}, 3001, {kPowerOn0}},
                      DelayCase {"3 s delay, no window on", "3", false, 0, {kPowerOn1, kEnable}, 3001, {kPowerOn0}}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return "case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------------------------------------------
// The task's own thread

TEST_F(PeriodicPowerUp, ThreadStopsWhileWaitingForThePanel)
{
    fpgaLoaded();
    ASSERT_EQ(0, task()->Init());
    ASSERT_TRUE(waitForState(kPowerUpFpgaLoaded));
    task()->StopAndJoin();
    EXPECT_EQ(kPowerUpFpgaLoaded, state());
}

TEST_F(PeriodicPowerUp, ThreadPowersUpTo4)
{
    // A stored working scene with every window off: the default one, with every record.
    Data_Preset::getInstance()->SaveScene(zorv::kWorkingSceneSlot, 0, 0);
    writeFlash(zorv::kFlashWorkingSceneWindows, Bytes(sizeof(WinValues_T), 0));
    fpgaLoaded();
    m_panel = true;
    ASSERT_EQ(0, task()->Init());
    ASSERT_TRUE(waitForState(kPowerUpPanelSent));
    task()->StopAndJoin();
    EXPECT_GE(countAt(decodeFrames(sent()), zorv::reg::kIpReport), 2);
    EXPECT_EQ(1, Data_Global::getInstance()->power_up_done_flg) << "no window on: outputs enabled at once";
}

// Between passes the thread sleeps: a report still reaches the change queue within its batch, and a stop ends
// the sleep.
TEST_F(PeriodicPowerUp, SleepingThreadTakesReportsAndStops)
{
    fpgaLoaded();
    m_panel = true;
    ASSERT_EQ(0, task()->Init());
    ASSERT_TRUE(waitForState(kPowerUpPanelSent));
    auto* r = new _input_para_t;
    std::memset(r, 0, sizeof *r);
    r->ch = 1;
    r->fpga_reg.timing_state = 1;
    task()->addMessageToList(r);
    EXPECT_TRUE(waitFor([] { return McuIProcessThread::instance()->PendingCount() > 0; }, std::chrono::seconds(30)));
    task()->StopAndJoin();
}

} // namespace
