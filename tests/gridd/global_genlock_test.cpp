// Genlock: the start of locking against the measured reference (its rate within half a percent of the programme
// output, the clock bound), the control law on the FPGA's phase reports with the clock-chip requests it makes, the
// lock state and the status the panel is told, and the one-second wait that holds up nobody.

#include "data_common.h"
#include "fpgareportthread.h"
#include "genlock.h"
#include "griddharness.h"
#include "inputSource.h"
#include "modellock.h"
#include "mutexcheck.h"
#include "registermap.h"
#include "temproot.h"
#include "tprocess_ctl.h"
#include "waitfor.h"
#include "zorv_fpga.h"

#include <atomic>
#include <cmath>
#include <chrono>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

using namespace ZORV_VNTC;
using namespace zorv::test;
using namespace std::chrono_literals;

namespace {

// One frame period of the reference. The rate is 200 000 000 divided by the ticks, so 3333333 is
// slightly above 60 Hz; that is why the clock expected for it is 74250007 and not 74250000.
constexpr uint32_t k60HzCycle = 3333333;   // 5 ns ticks: 16 666 665 ns
constexpr uint32_t k5994HzCycle = 3336670; // 16 683 350 ns
constexpr uint32_t k50HzCycle = 4000000;

Data_Global* global() { return Data_Global::getInstance(); }
Genlock* genlock() { return Genlock::getInstance(); }
Data_Screen* screen() { return Data_Screen::getInstance(); }

class GenlockFixture : public GriddHarness {
protected:
    // Leaves a running programme output with nothing recorded yet. Setting the resolution asks for
    // a clock and writes registers itself, so the counts and lists are reset after it.
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        setPowerUpState(kPowerUpReady);
        ModelGuard model;
        global()->qipc_fpx_alive = 1;
        // The programme output at 1920 x 1080, 60 Hz: 1100 x 1125 clocks of two pixels, 74.25 MHz.
        OutputReSulution_T& out = screen()->SolutionParaReg.OutputRes;
        out.OutResHor = 1920;
        out.OutResVer = 1080;
        out.OutResFrame = 6000;
        screen()->OutputResSet(0, 1920, 1080, 6000);
        // The clock log is not emptied but remembered by its length; clockRequests() skips that
        // many entries.
        m_clockSeen = allClockRequests().size();
        clearFpgaWrites();
        clearSent();
    }

    // What the phase comparator measured: the block the start of locking reads.
    void measure(uint32_t cycle)
    {
        // The period sits in bytes 3 to 6, low byte first: 3333333 is 0x32DCD5 and becomes D5 DC
        // 32 00.
        const Bytes block = {0, 1, 1, static_cast<uint8_t>(cycle), static_cast<uint8_t>(cycle >> 8),
                             static_cast<uint8_t>(cycle >> 16), static_cast<uint8_t>(cycle >> 24), 0, 0, 0, 0, 0};
        // A failed ASSERT leaves this helper and not the test that called it; the test goes on,
        // marked as failed.
        ASSERT_EQ(0, WriteFPGABlock(0, kFpgaGenlockMeasure, static_cast<uint16_t>(block.size()), block.data()));
        // The test's own write must not turn up among the writes the start of locking is checked
        // for.
        clearFpgaWrites();
    }

    // Frequencies asked of the programme output's clock since SetUp.
    std::vector<uint32_t> clockRequests()
    {
        std::vector<uint32_t> all = allClockRequests();
        return std::vector<uint32_t>(all.begin() + static_cast<long>(m_clockSeen), all.end());
    }

    // Reads the simulated clock chip's log and keeps the lines for output select 2, in order. 7
    // and 11 are the lengths of "fre_hz=" and "out_select="; the number conversion stops at the
    // first character that is not a digit. A line without one of the two fields is passed over.
    std::vector<uint32_t> allClockRequests()
    {
        std::vector<uint32_t> out;
        std::istringstream lines(readFile(m_root.at("/var/sim/clock.log")));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t hz = line.find("fre_hz=");
            const size_t sel = line.find("out_select=");
            if (hz != std::string::npos && sel != std::string::npos && std::stoi(line.substr(sel + 11)) == 2)
                out.push_back(static_cast<uint32_t>(std::stoul(line.substr(hz + 7))));
        }
        return out;
    }

    // The genlock statuses the panel was sent since the last clear.
    Bytes statusReports()
    {
        Bytes out;
        // A frame counts if it goes to the panel's task, carries the status register and holds
        // exactly one byte. The bytes come out in the order sent, and an empty result means the
        // panel was told nothing.
        for (const SentFrame& f : decodeFrames(sent())) {
            if (f.reg == zorv::reg::kGenlockStatusReport && f.uiid == kFpxTask && f.data.size() == 1)
                out.push_back(f.data[0]);
        }
        return out;
    }

    // The writes of the genlock block and the latch, as "addr=value".
    std::vector<std::string> genlockWrites()
    {
        std::vector<std::string> out;
        // Keeps the reference selection, the phase calculation and the latch of FPGA 0, in the
        // order written, so a test can check that a value is latched before the next one follows.
        // "2002=01" starts the phase calculation and "2002=00" stops it.
        for (const FpgaWrite& w : fpgaWrites()) {
            if (w.index != 0 || (w.addr != 0 && w.addr != kFpgaGenlockSource && w.addr != kFpgaGenlockPhaseCalc))
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "%04x=%02x", w.addr, w.data.empty() ? 0 : w.data[0]);
            out.push_back(text);
        }
        return out;
    }

    // Genlock running on the reference input as a successful start leaves it, without its wait.
    void running(en_genlock_state state)
    {
        // Sets the fields directly and so makes no clock request and no register write. The phase
        // sums begin at 0 as after a fresh start. The last state told to the panel is not set
        // here; a test that depends on it sets it itself.
        ModelGuard model;
        global()->VR_State.SyncModeState = 1;
        global()->VR_State.SyncModeSel = 0;
        global()->genlock_state = 3;
        genlock()->g_genlock_switch = 1;
        genlock()->g_genlock_src = 0;
        genlock()->g_genlock_state = state;
        genlock()->gen_total_phase = 0;
        genlock()->gen_last_phase = 0;
    }

    // One FPGA genlock report as the report thread hands it over.
    static void report(uint32_t num, uint8_t phase, uint32_t cycle = k60HzCycle)
    {
        // The report is stored and handled under one hold of the lock, so the handler works on
        // exactly these values. num is the phase error in ticks of 5 ns, and phase gives its side:
        // 2 counts as late, 0 as early.
        ModelGuard model;
        global()->fpga_para = genlock_param_t {1, phase, cycle, num};
        global()->GenlockFpgaChangeHandler();
    }

    size_t m_clockSeen = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// The start of locking

struct OpenCase {
    // The line and frame totals together with the measured period give the clock: 1100 x 1125 x 60
    // Hz is 74.25 MHz. Where the reference is refused, the expected clock is 0 and is not looked
    // at.
    const char* name;
    uint16_t hsTotal;
    uint16_t vsTotal;
    uint16_t frame; // programme frame rate, hundredths of a hertz
    uint32_t cycle;
    bool threeD;
    bool accepted;
    uint32_t clock; // the request to the clock chip when accepted
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class GenlockOpen : public GenlockFixture, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(GenlockOpen, AcceptsAReferenceWithinHalfAPercentAndTheClockBound)
{
    const OpenCase& c = GetParam();
    {
        ModelGuard model;
        // The totals are set directly, past the resolution table, so the clock can be brought
        // close to its bound without a real mode of that size.
        screen()->OutputTiming.HsTotal = c.hsTotal;
        screen()->OutputTiming.VsTotal = c.vsTotal;
        screen()->SolutionParaReg.OutputRes.OutResFrame = c.frame;
        if (c.threeD) {
            global()->_3DPara.Enable = zorv::k3DOn;
            global()->_3DPara.VideoType = zorv::k3DTopBottom;
        }
        // 3 is the value that stands for a stable reference in these tests.
        global()->genlock_state = 3;
    }
    measure(c.cycle);
    {
        ModelGuard model;
        // Leftovers of an earlier run; they must be gone once locking starts again, or the first
        // correction would include them.
        genlock()->gen_total_phase = 123;
        genlock()->gen_last_phase = 45;
        // Switches genlock on with source 0, the reference input, and passes on the stable state
        // 3. The measured block must be in place before this call, because the rate check reads
        // it.
        genlock()->genlock_set_adj(1, 0, 3);
    }

    ModelGuard model;
    if (c.accepted) {
        EXPECT_EQ(GENLOCK_STATE_ADJ, genlock()->g_genlock_state);
        EXPECT_EQ(std::vector<uint32_t> {c.clock}, clockRequests());
        // The chip is asked for whole hertz, but the output keeps the fraction, about 74250007.4
        // for the 60 Hz case. Later corrections add to that fuller value.
        EXPECT_EQ(static_cast<double>(c.clock), std::floor(screen()->PgmOutputclock));
        // The phase calculation restarts, and so do its sums.
        EXPECT_EQ((std::vector<std::string> {"2000=00", "0000=01", "2002=00", "0000=01", "2002=01", "0000=01"}),
                  genlockWrites());
        EXPECT_EQ(0, genlock()->gen_total_phase);
        EXPECT_EQ(0, genlock()->gen_last_phase);
    } else {
        // The error is entered as already told as well, so the next report does not announce a
        // change. The reference is still selected and latched, but the phase calculation is not
        // touched.
        EXPECT_EQ(GENLOCK_STATE_ERROR, genlock()->g_genlock_state);
        EXPECT_EQ(GENLOCK_STATE_ERROR, genlock()->g_genlock_state_last);
        EXPECT_TRUE(clockRequests().empty()) << "the output keeps its clock";
        EXPECT_EQ((std::vector<std::string> {"2000=00", "0000=01"}), genlockWrites());
    }
}

INSTANTIATE_TEST_SUITE_P(
    References, GenlockOpen,
    ::testing::Values(
        OpenCase {"SixtyHertz", 1100, 1125, 6000, k60HzCycle, false, true, 74250007},
        OpenCase {"NtscRateOnSixtyHertz", 1100, 1125, 6000, k5994HzCycle, false, true, 74175750},
        OpenCase {"SixtyHertzOnNtscOutput", 1100, 1125, 5994, k60HzCycle, false, true, 74250007},
        OpenCase {"FiftyHertzOnSixty", 1100, 1125, 6000, k50HzCycle, false, false, 0},
        // In whole hertz the window of 60 Hz is 59 to 60.
        OpenCase {"FiftyNineHertz", 1100, 1125, 6000, 3389831, false, true, 73012489},
        OpenCase {"FiftyEightHertz", 1100, 1125, 6000, 3448276, false, false, 0},
        OpenCase {"SixtyOneHertz", 1100, 1125, 6000, 3278689, false, false, 0},
        OpenCase {"JustBelowTheClockBound", 2200, 3053, 6000, k60HzCycle, false, true, 402996040},
        OpenCase {"JustAboveTheClockBound", 2200, 3054, 6000, k60HzCycle, false, false, 0},
        OpenCase {"FrameSequential3DDoublesTheClock", 1100, 1125, 6000, k60HzCycle, true, true, 148500014},
        OpenCase {"NoMeasuredPeriod", 1100, 1125, 6000, 0, false, false, 0}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The control law on the reports

struct Step {
    // A report as sent and what it must lead to. num is in ticks of 5 ns, so 300 means 1500 ns.
    uint32_t num;
    uint8_t phase;
    uint32_t clock;          // the request it makes
    en_genlock_state state;  // and the state it leaves
    Bytes status;            // what the panel hears
};

TEST_F(GenlockFixture, EachReportCorrectsTheClockOfTheStepBefore)
{
    running(GENLOCK_STATE_ADJ);
    // From 74.25 MHz; each step adds 1100 x 1125 x incr_phase / 1e9 Hz. Step 1 is 300 ticks late after a fresh
    // start: incr_phase 900 + 0.03 + 75000.
    const Step steps[] = {
        {300, 2, 74250093, GENLOCK_STATE_LOCK, {EN_GENLOCK_LOCK}},
        {400, 0, 74249875, GENLOCK_STATE_ADJ, {EN_GENLOCK_ADJ}}, // 2000 ns is not inside the window
        {0, 2, 74249999, GENLOCK_STATE_LOCK, {EN_GENLOCK_LOCK}},
    };
    // clockRequests() returns everything since SetUp, so the expected list grows with the steps.
    // Comparing it whole also shows that the dropped report asked for nothing.
    std::vector<uint32_t> expected;
    for (const Step& s : steps) {
        // The statuses, in contrast, are checked step by step, so the list is emptied before the
        // two reports.
        clearSent();
        report(s.num, s.phase); // every second report counts: this one is dropped
        report(s.num, s.phase);
        expected.push_back(s.clock);
        EXPECT_EQ(expected, clockRequests()) << "num " << s.num;
        ModelGuard model;
        EXPECT_EQ(s.state, genlock()->g_genlock_state) << "num " << s.num;
        EXPECT_EQ(s.status, statusReports()) << "num " << s.num;
    }
    ModelGuard model;
    // The sum of the signed errors in nanoseconds: 1500 late, 2000 early, then 0. Step 2 gives
    // -1200 - 0.01 - 175000, about -218 Hz, and step 3 gives -0.01 + 100000, about +124 Hz.
    // Fractions are carried along between the steps: 74250093.93, 74249875.88, 74249999.63.
    EXPECT_EQ(-500, genlock()->gen_total_phase);
    EXPECT_EQ(k60HzCycle, genlock()->g_ref_vs_cnt_at_sysclk);
}

TEST_F(GenlockFixture, OnlyEverySecondReportReachesTheControlLaw)
{
    running(GENLOCK_STATE_ADJ);
    report(300, 2);
    EXPECT_TRUE(clockRequests().empty());
    report(300, 2);
    EXPECT_EQ(1u, clockRequests().size());
    // Carries other numbers than the fourth report, so the clock that follows tells which of the
    // two was used.
    report(400, 0);
    EXPECT_EQ(1u, clockRequests().size());
    report(0, 2);
    ASSERT_EQ(2u, clockRequests().size());
    // The fourth report, not the third, made the second step: on time after 1500 ns late, incr_phase
    // 0.03 - 75000; the third (2000 ns early) would have given 74249875.
    EXPECT_EQ(74250001u, clockRequests()[1]);
}

// A condition under which reports must not lead to corrections: the switch, the bypass or the
// genlock state itself.
struct QuietCase {
    const char* name;
    uint8_t syncOn;
    uint8_t bypass;
    en_genlock_state state;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class GenlockQuiet : public GenlockFixture, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(GenlockQuiet, ReportsChangeNothing)
{
    const QuietCase& c = GetParam();
    running(c.state);
    {
        ModelGuard model;
        global()->VR_State.SyncModeState = c.syncOn;
        global()->VR_State.VideoBypass = c.bypass;
        // With the last told state equal to the present one no status is owed. Left different, a
        // report would make the state be told again and the check for silence would fail.
        genlock()->g_genlock_state_last = c.state;
    }
    // Four reports, because just the second of a pair gets through; two of them therefore reach
    // the decision.
    for (int i = 0; i < 4; ++i)
        report(300, 2);
    EXPECT_TRUE(clockRequests().empty());
    EXPECT_TRUE(statusReports().empty());
    ModelGuard model;
    EXPECT_EQ(c.state, genlock()->g_genlock_state);
}

INSTANTIATE_TEST_SUITE_P(Reports, GenlockQuiet,
                         ::testing::Values(QuietCase {"GenlockOff", 0, 0, GENLOCK_STATE_ADJ},
                                           QuietCase {"VideoBypass", 1, 1, GENLOCK_STATE_ADJ},
                                           QuietCase {"InError", 1, 0, GENLOCK_STATE_ERROR},
                                           QuietCase {"Idle", 1, 0, GENLOCK_STATE_IDLE}),
                         [](const ::testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

// After a change of reference the panel is told the state again at the next report; an error is told as an error.
TEST_F(GenlockFixture, AStateToldAgainKeepsItsMeaning)
{
    running(GENLOCK_STATE_ERROR);
    {
        ModelGuard model;
        // A last told state that differs from the present one is what makes the next counted
        // report send the status. The two reports that follow give a single status, and the error
        // state asks for no clock.
        genlock()->g_genlock_state_last = GENLOCK_STATE_IDLE;
    }
    report(300, 2);
    report(300, 2);
    EXPECT_EQ(Bytes {EN_GENLOCK_ERR}, statusReports());
    EXPECT_TRUE(clockRequests().empty());
}

// The reports as the FPGA sends them, through the report thread, after genlock started on a 60 Hz reference.
TEST_F(GenlockFixture, InjectedReportsDriveTheClockAndTheStatus)
{
    {
        ModelGuard model;
        global()->VR_State.SyncModeState = 1;
        global()->genlock_state = 3;
    }
    measure(k60HzCycle);
    {
        ModelGuard model;
        // The start runs in full here, unlike running(), so the clock begins at 74250007.4 and the
        // later values lie about 7 Hz above those of the direct test.
        global()->GenlockChangeHandler();
    }
    EXPECT_EQ(Bytes {EN_GENLOCK_ADJ}, statusReports());
    EXPECT_EQ(std::vector<uint32_t> {74250007}, clockRequests());
    clearSent();

    FpgaReportThread thread;
    ASSERT_EQ(0, thread.Init());
    // Puts together a raw report and waits until the report thread has dealt with it. On return
    // its effects are there to be checked, without a fixed sleep.
    auto send = [&](uint32_t num, uint8_t phase) {
        Bytes p(ZORV_FPGA_REPORT_SIZE, 0);
        p[0] = 0x10;
        p[4] = 0x20; // address 0x2000
        p[7] = 64;
        // The same layout as in measure(), with the phase count in bytes 7 and 8, low byte first,
        // and the phase side in byte 11. 300 is 0x012C and goes in as 2C 01. The block is copied
        // in from byte 9 of the report.
        const Bytes block = {0, 1, 1, 0xD5, 0xDC, 0x32, 0x00, static_cast<uint8_t>(num),
                             static_cast<uint8_t>(num >> 8), 0, 0, phase};
        std::copy(block.begin(), block.end(), p.begin() + 9);
        // Read before the report is sent; read afterwards, it could already include this report
        // and the wait below would run to its limit.
        const uint32_t before = thread.HandledForTest();
        // Sending is tried again until it returns 0.
        ASSERT_TRUE(waitFor([&] { return zorv_fpga_send_report(p.data(), p.size()) == 0; }, 30s));
        ASSERT_TRUE(waitFor([&] { return thread.HandledForTest() != before; }, 30s));
    };
    // Sent twice because the first of a pair is dropped. The correction is the +93.9 Hz of the
    // direct test: 74250007.4 becomes 74250101.3.
    send(300, 2);
    send(300, 2);
    EXPECT_EQ((std::vector<uint32_t> {74250007, 74250101}), clockRequests());
    EXPECT_EQ(Bytes {EN_GENLOCK_LOCK}, statusReports());
    send(400, 0);
    send(400, 0);
    // The thread is joined before the final lists are read, so nothing more can be added to them.
    thread.StopAndJoin();
    EXPECT_EQ((std::vector<uint32_t> {74250007, 74250101, 74249883}), clockRequests());
    EXPECT_EQ((Bytes {EN_GENLOCK_LOCK, EN_GENLOCK_ADJ}), statusReports());
}

// ---------------------------------------------------------------------------------------------------------------
// The genlock settings and the panel's status

struct StatusCase {
    // The settings, the timing states of both kinds of reference and the genlock state go in
    // together; one status byte must come out.
    const char* name;
    uint8_t syncOn;
    uint8_t sel;       // 0 the reference input, k the group k - 1
    uint8_t bypass;
    uint8_t refState;  // timing state of the reference input
    uint8_t groupState; // timing state stored for every group
    en_genlock_state state;
    bool fewBoards;    // one board: groups 0 to 3 only
    uint8_t status;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class GenlockStatus : public GenlockFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(GenlockStatus, IsDerivedFromSettingsReferenceAndState)
{
    const StatusCase& c = GetParam();
    if (c.fewBoards) {
        // The board list is replaced and read again, after which groups 4 to 7 have no source. A
        // selection of 6, group 5, then points at nothing.
        ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), "input 0x0000 HDMI14\noutput 0x0001\n"));
        InputSource::getInstance()->InputBoardInit();
    }
    {
        ModelGuard model;
        global()->VR_State.SyncModeState = c.syncOn;
        global()->VR_State.SyncModeSel = c.sel;
        global()->VR_State.VideoBypass = c.bypass;
        global()->genlock_state = c.refState;
        // The groups share one stored state, so the outcome does not depend on how a group maps to
        // an input channel.
        for (ISfromFPGA_T& r : Data_Layer::getInstance()->InputSolutionSaveAllTimes)
            r.InSourceTimeState = c.groupState;
        genlock()->g_genlock_state = c.state;
        global()->SendSyncStatustoFPX();
    }
    EXPECT_EQ(Bytes {c.status}, statusReports());
    ModelGuard model;
    EXPECT_EQ(c.state, genlock()->g_genlock_state) << "the state is only read";
}

// The selected reference outweighs the genlock state: without a signal the status is an error even
// while the state still says locked. Under bypass the state is left out altogether, so a stable
// reference counts as locked although the state is an error. A selected group does not look at the
// reference input: selection 3 is locked with the input at 0. Selection 9 would be group 8, past
// the last group, and is an error.
INSTANTIATE_TEST_SUITE_P(
    Settings, GenlockStatus,
    ::testing::Values(StatusCase {"OffWhateverTheState", 0, 0, 0, 3, 3, GENLOCK_STATE_LOCK, false, EN_GENLOCK_CLOSE},
                      StatusCase {"Adjusting", 1, 0, 0, 3, 0, GENLOCK_STATE_ADJ, false, EN_GENLOCK_ADJ},
                      StatusCase {"Locked", 1, 0, 0, 3, 0, GENLOCK_STATE_LOCK, false, EN_GENLOCK_LOCK},
                      StatusCase {"InError", 1, 0, 0, 3, 0, GENLOCK_STATE_ERROR, false, EN_GENLOCK_ERR},
                      StatusCase {"ReferenceLost", 1, 0, 0, 0, 3, GENLOCK_STATE_LOCK, false, EN_GENLOCK_ERR},
                      StatusCase {"BypassByTheReferenceAlone", 1, 0, 1, 3, 0, GENLOCK_STATE_ERROR, false,
                                  EN_GENLOCK_LOCK},
                      StatusCase {"BypassWithoutReference", 1, 0, 1, 0, 3, GENLOCK_STATE_LOCK, false, EN_GENLOCK_ERR},
                      StatusCase {"GroupLocked", 1, 3, 0, 0, 3, GENLOCK_STATE_LOCK, false, EN_GENLOCK_LOCK},
                      StatusCase {"GroupWithoutSignal", 1, 3, 0, 3, 0, GENLOCK_STATE_LOCK, false, EN_GENLOCK_ERR},
                      StatusCase {"GroupWithoutSource", 1, 6, 0, 3, 3, GENLOCK_STATE_LOCK, true, EN_GENLOCK_ERR},
                      StatusCase {"SelectionBeyondTheGroups", 1, 9, 0, 3, 3, GENLOCK_STATE_LOCK, false,
                                  EN_GENLOCK_ERR}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// The same settings as in StatusCase, but applied: besides the status, the register writes and the
// state they leave are given.
struct ApplyCase {
    const char* name;
    uint8_t syncOn;
    uint8_t sel;
    uint8_t bypass;
    uint8_t refState;
    uint8_t groupState;
    bool fewBoards;
    std::vector<std::string> writes;
    en_genlock_state state;
    uint8_t status;
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class GenlockApply : public GenlockFixture, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(GenlockApply, SwitchesToTheSelectedReference)
{
    const ApplyCase& c = GetParam();
    if (c.fewBoards) {
        ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), "input 0x0000 HDMI14\noutput 0x0001\n"));
        InputSource::getInstance()->InputBoardInit();
    }
    // A good 60 Hz reference is measured in each case, so a refusal comes from the settings and
    // signal states and not from the rate.
    measure(k60HzCycle);
    {
        ModelGuard model;
        global()->VR_State.SyncModeState = c.syncOn;
        global()->VR_State.SyncModeSel = c.sel;
        global()->VR_State.VideoBypass = c.bypass;
        global()->genlock_state = c.refState;
        for (ISfromFPGA_T& r : Data_Layer::getInstance()->InputSolutionSaveAllTimes)
            r.InSourceTimeState = c.groupState;
        global()->GenlockChangeHandler();
    }
    EXPECT_EQ(c.writes, genlockWrites());
    EXPECT_EQ(Bytes {c.status}, statusReports());
    ModelGuard model;
    EXPECT_EQ(c.state, genlock()->g_genlock_state);
    // The switch follows the setting even when the start ends in an error.
    EXPECT_EQ(c.syncOn, genlock()->g_genlock_switch);
}

// Switching off just stops the phase calculation and leaves the selected source as it is. A
// reference that is not stable is selected all the same, then the calculation is stopped and not
// started again. Under bypass the source alone is written and the state is locked at once. The
// source code is 0 for the reference input, the channel plus 1 for a group, and ff for a group
// without a source.
INSTANTIATE_TEST_SUITE_P(
    Settings, GenlockApply,
    ::testing::Values(
        ApplyCase {"Off", 0, 0, 0, 3, 3, false, {"2002=00", "0000=01"}, GENLOCK_STATE_IDLE, EN_GENLOCK_CLOSE},
        ApplyCase {"ReferenceNotStable", 1, 0, 0, 0, 3, false, {"2000=00", "0000=01", "2002=00", "0000=01"},
                   GENLOCK_STATE_ERROR, EN_GENLOCK_ERR},
        ApplyCase {"ReferenceStable",
                   1,
                   0,
                   0,
                   3,
                   0,
                   false,
                   {"2000=00", "0000=01", "2002=00", "0000=01", "2002=01", "0000=01"},
                   GENLOCK_STATE_ADJ,
                   EN_GENLOCK_ADJ},
        ApplyCase {"BypassNeedsNoClockWork", 1, 0, 1, 3, 0, false, {"2000=00", "0000=01"}, GENLOCK_STATE_LOCK,
                   EN_GENLOCK_LOCK},
        // Group 2 is FPGA channel 2: reference code 3.
        ApplyCase {"GroupWithoutSignal", 1, 3, 0, 3, 0, false, {"2000=03", "0000=01", "2002=00", "0000=01"},
                   GENLOCK_STATE_ERROR, EN_GENLOCK_ERR},
        // A group without a source has nothing to lock to, whatever its stored record says.
        ApplyCase {"GroupWithoutSource", 1, 6, 0, 3, 3, true, {"2000=ff", "0000=01", "2002=00", "0000=01"},
                   GENLOCK_STATE_ERROR, EN_GENLOCK_ERR}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// A restart names the source it concerns and whether that source is stable. It must act on the
// running source alone, which running() sets to 0.
struct RestartCase {
    const char* name;
    uint8_t switchOn;
    en_genlock_state before;
    uint8_t src; // of the restart
    uint8_t stable;
    en_genlock_state after;
    std::vector<std::string> writes;
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class GenlockRestart : public GenlockFixture, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(GenlockRestart, ActsOnlyOnTheRunningReference)
{
    const RestartCase& c = GetParam();
    measure(k60HzCycle);
    running(c.before);
    {
        ModelGuard model;
        // Set after running(), which turns the switch on, so that the case decides about it.
        genlock()->g_genlock_switch = c.switchOn;
        genlock()->g_genlock_state_last = c.before;
        genlock()->genlock_set_rst(c.src, c.stable);
    }
    EXPECT_EQ(c.writes, genlockWrites());
    ModelGuard model;
    EXPECT_EQ(c.after, genlock()->g_genlock_state);
}

// The calculation is stopped and started with a latch after each write. The source register is not
// written, because the reference stays the same.
const std::vector<std::string> kRestarted = {"2002=00", "0000=01", "2002=01", "0000=01"};
const std::vector<std::string> kStopped = {"2002=00", "0000=01"};

// Source 0 matches the running one and 255 matches whichever is running, so both restart, even out
// of the error state. Source 3 is not the running one and leaves state and registers alone. So do
// a switch that is off and the idle state, where there is no locking to restart.
INSTANTIATE_TEST_SUITE_P(
    Restarts, GenlockRestart,
    ::testing::Values(RestartCase {"StableRestartsLocking", 1, GENLOCK_STATE_LOCK, 0, 1, GENLOCK_STATE_ADJ, kRestarted},
                      RestartCase {"AnySourceMatches", 1, GENLOCK_STATE_ERROR, 255, 1, GENLOCK_STATE_ADJ, kRestarted},
                      RestartCase {"NotStableIsAnError", 1, GENLOCK_STATE_ADJ, 0, 0, GENLOCK_STATE_ERROR, kStopped},
                      RestartCase {"AnotherSource", 1, GENLOCK_STATE_LOCK, 3, 0, GENLOCK_STATE_LOCK, {}},
                      RestartCase {"SwitchOff", 0, GENLOCK_STATE_LOCK, 0, 0, GENLOCK_STATE_LOCK, {}},
                      RestartCase {"Idle", 1, GENLOCK_STATE_IDLE, 0, 0, GENLOCK_STATE_IDLE, {}}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

// Goes through three resets in turn, with the sent frames cleared between them: a stable reference
// starts adjusting again, an unstable one gives an error, and with genlock off nothing is sent.
TEST_F(GenlockFixture, ResetAfterAnOutputChangeReportsWhatTheRestartLeft)
{
    measure(k60HzCycle);
    running(GENLOCK_STATE_LOCK);
    {
        ModelGuard model;
        global()->ResetGenlockState();
    }
    EXPECT_EQ(Bytes {EN_GENLOCK_ADJ}, statusReports());

    clearSent();
    {
        ModelGuard model;
        // The switch is still on and the state is the one the first reset left, so the change of
        // the reference alone accounts for the error.
        global()->genlock_state = 1; // the reference is not stable
        global()->ResetGenlockState();
    }
    EXPECT_EQ(Bytes {EN_GENLOCK_ERR}, statusReports());
    {
        ModelGuard model;
        EXPECT_EQ(GENLOCK_STATE_ERROR, genlock()->g_genlock_state);
    }

    clearSent();
    {
        ModelGuard model;
        global()->VR_State.SyncModeState = 0;
        global()->ResetGenlockState();
    }
    EXPECT_TRUE(statusReports().empty()) << "genlock off: nothing to restart";
}

// ---------------------------------------------------------------------------------------------------------------
// The one-second wait

// The worker starts genlock as the change worker does, holding the model lock, which the wait gives up; the report
// thread's side is played here without it.
TEST_F(GenlockFixture, TheWaitHoldsTheGenlockLockAgainstNobody)
{
    measure(k60HzCycle);
    {
        ModelGuard model;
        global()->genlock_state = 3;
        global()->VR_State.SyncModeState = 1;
    }
    genlock(); // created before the threads, as at power-up
    // Atomic because the worker sets it while this thread polls it; it tells whether the start has
    // returned.
    std::atomic<bool> done {false};
    std::thread worker([&] {
        ModelGuard model;
        genlock()->genlock_set_adj(1, 0, 3);
        done = true;
    });
    // The source is written before the wait.
    ASSERT_TRUE(waitFor([&] { return !genlockWrites().empty(); }, 10s));
    // Waits until another thread could take the genlock mutex. The second condition ends the wait
    // as well if the start finishes without having let go, and the next line then reports it.
    ASSERT_TRUE(waitFor([&] { return freeForOtherThread(genlock()->m_genlockMutex) || done; }, 10s));
    EXPECT_FALSE(done) << "the genlock lock came free only after the wait";
    // The start is still under way here, although its lock is free.
    EXPECT_TRUE(genlock()->OpenPending());
    // Reports meanwhile measured the old timing: they pass through without a correction.
    for (int i = 0; i < 2; ++i) {
        // Two reports, since a single one would be dropped in any case and would prove nothing.
        // With 300 ticks late they would ask for a new clock in the adjusting state.
        global()->fpga_para = genlock_param_t {1, 2, k60HzCycle, 300};
        global()->GenlockFpgaChangeHandler();
    }
    EXPECT_FALSE(done);
    // The fields below are read without a lock, which is sound once the worker has ended.
    worker.join();
    // One request means that the two reports added none; a correction would have left a second
    // entry.
    EXPECT_TRUE(clockRequests().size() == 1u) << "only the start's own clock";
    EXPECT_EQ(GENLOCK_STATE_ADJ, genlock()->g_genlock_state);
    EXPECT_FALSE(genlock()->OpenPending());
}

// The start gives up its lock while it waits, so another setting can get in between. When it
// resumes it has to notice this and drop its own result.
TEST_F(GenlockFixture, ASettingMadeDuringTheWaitIsNotUndoneByIt)
{
    measure(k60HzCycle);
    genlock(); // created before the threads, as at power-up
    std::atomic<bool> done {false};
    std::thread worker([&] {
        ModelGuard model;
        genlock()->genlock_set_adj(1, 0, 3);
        done = true;
    });
    // Returns as soon as the start is in its wait; the check of done afterwards makes sure that
    // the switch-off really falls into it.
    ASSERT_TRUE(waitFor([&] { return genlock()->OpenPending() || done; }, 10s));
    EXPECT_FALSE(done);
    // Called from this thread while the worker is waiting. It takes effect at once and does not
    // queue behind the start.
    genlock()->genlock_set_adj(0, 0, 0); // switched off meanwhile
    worker.join();
    // Had the start carried on after its wait, the state would be adjusting and the clock log
    // would hold one request.
    EXPECT_EQ(GENLOCK_STATE_IDLE, genlock()->g_genlock_state);
    EXPECT_TRUE(clockRequests().empty()) << "the earlier start was given up";
}

} // namespace
