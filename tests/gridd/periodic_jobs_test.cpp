// The periodic task's jobs, with the loop's passes stepped tick by tick as a loop of one pass a millisecond makes
// them: the output kept in step with the stored screen size, the end of a device mode, the input-backup hold-off,
// the no-signal delays and the word they write, the fan level by FPGA temperature, and the watch on PC software.

#include "changekeys.h"
#include "data_common.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuasyntask.h"
#include "mcuprocessthread.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kFpgaNoVideoSignal = 0x3040;

// A write of the no-video-signal word at the tick of its pass.
struct NovsWrite {
    uint32_t tick;
    uint16_t word;
    bool operator==(const NovsWrite& o) const { return tick == o.tick && word == o.word; }
};

void PrintTo(const NovsWrite& w, std::ostream* os)
{
    *os << "tick " << w.tick << " word " << std::hex << w.word << std::dec;
}

class PeriodicJobs : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        Data_Global::getInstance();
        task()->SetPanelCheckForTest([] { return false; });
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.emplace_back(b->m_key, Bytes(reinterpret_cast<const uint8_t*>(b->getData()),
                                                    reinterpret_cast<const uint8_t*>(b->getData()) + b->m_dataLen));
        });
        task()->BeginLoop();
        // The power-up is over; its own end is the power-up tests' matter.
        global()->power_up_done_flg = 1;
        clearFpgaWrites();
    }
    void TearDown() override
    {
        task()->SetPanelCheckForTest(nullptr);
        task()->SetFpgaTempForTest(nullptr);
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static McuAsynTask* task() { return McuAsynTask::instance(); }
    static Data_Global* global() { return Data_Global::getInstance(); }
    static uint32_t now() { return task()->Tim_GetSysTime(); }

    // Passes up to and including `tick`; `each` runs after every pass.
    void passesTo(uint32_t tick, const std::function<void()>& each = {})
    {
        while (now() < tick) {
            task()->RunOnePass();
            McuIProcessThread::instance()->ProcessPending();
            collectNovs();
            if (each)
                each();
        }
    }

    void collectNovs()
    {
        for (const FpgaWrite& w : fpgaWrites()) {
            if (w.index != 0 || w.addr != kFpgaNoVideoSignal || w.data.size() != 2)
                continue;
            const NovsWrite n {now(), static_cast<uint16_t>(w.data[0] | w.data[1] << 8)};
            // The word is common to the ten ports: one entry a tick and word.
            if (m_novs.empty() || !(m_novs.back() == n))
                m_novs.push_back(n);
        }
        clearFpgaWrites();
    }

    std::vector<std::string> boardLog(const std::string& call)
    {
        std::vector<std::string> out;
        std::istringstream lines(readFile(m_root.at("/var/sim/boards.log")));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(call + " ", 0) == 0)
                out.push_back(line);
        return out;
    }

    std::vector<std::pair<int32_t, Bytes>> messages()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

    std::mutex m_mutex;
    std::vector<std::pair<int32_t, Bytes>> m_messages;
    std::vector<NovsWrite> m_novs;
};

// --- output watch and device mode ------------------------------------------------------------------------------------

struct OutputCase {
    const char* name;
    Bytes size;          // the 8 bytes at 0xC20000, or none (erased)
    uint8_t counter;     // the output-change counter at 0xD17000 (the job has seen 0)
    uint8_t preview;     // pvw_output_change_flg
    Bytes message;       // the 11 bytes of the OutResParaKey message, or none
    Bytes storedSize;    // the 8 bytes at 0xC20000 afterwards
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputWatch : public PeriodicJobs, public ::testing::WithParamInterface<OutputCase> {};

// The output is 1920 x 1080 at 60 Hz.
TEST_P(OutputWatch, SendsTheStoredScreenSizeAsTheOutputResolution)
{
    const OutputCase& c = GetParam();
    OutputReSulution_T& out = Data_Screen::getInstance()->SolutionParaReg.OutputRes;
    out.OutResHor = 1920;
    out.OutResVer = 1080;
    out.OutResFrame = 6000;
    Data_Screen::getInstance()->pvw_output_change_flg = c.preview;
    if (!c.size.empty())
        writeFlash(zorv::kFlashScreenSize, c.size);
    writeFlash(zorv::kFlashOutputChangeCounter, {c.counter});
    global()->software_connt = 7;

    passesTo(1000);
    EXPECT_TRUE(messages().empty()) << "more than 1000 ticks first";
    passesTo(1001);
    const auto sent = messages();
    if (c.message.empty()) {
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(7u, global()->software_connt.load());
    } else {
        ASSERT_EQ(1u, sent.size());
        EXPECT_EQ(OutResParaKey, sent[0].first);
        EXPECT_EQ(c.message, sent[0].second);
        EXPECT_EQ(0u, global()->software_connt.load()) << "an output change from outside ends the PC connection";
    }
    EXPECT_EQ(c.storedSize, flash(zorv::kFlashScreenSize, 8));
}

const Bytes k1080 = {0x80, 0x07, 0x00, 0x00, 0x38, 0x04, 0x00, 0x00};

INSTANTIATE_TEST_SUITE_P(
    Sizes, OutputWatch,
    ::testing::Values(
        OutputCase {"InStep", k1080, 0, 0, {}, k1080},
        OutputCase {"InStepWithThePreviewLayout", k1080, 0, 1, {}, k1080},
        OutputCase {"CounterChangedAlone", k1080, 5, 0, {}, k1080},
        OutputCase {"CounterChangedWithThePreviewLayout", k1080, 5, 1, hexBytes("00 00 00 00 00 80 07 38 04 70 17"),
                    k1080},
        OutputCase {"SizeChanged", hexBytes("00 05 00 00 D0 02 00 00"), 0, 0,
                    hexBytes("00 00 00 00 00 00 05 D0 02 70 17"), hexBytes("00 05 00 00 D0 02 00 00")},
        OutputCase {"NarrowWidthRepaired", hexBytes("0A 00 00 00 38 04 00 00"), 0, 0,
                    hexBytes("00 00 00 00 00 80 00 38 04 70 17"), hexBytes("80 00 00 00 38 04 00 00")},
        OutputCase {"BothSidesRepaired", hexBytes("0F 00 00 00 00 00 00 00"), 0, 0,
                    hexBytes("00 00 00 00 00 80 00 80 00 70 17"), hexBytes("80 00 00 00 80 00 00 00")},
        // Erased flash names no size: the output is left alone and nothing is written.
        OutputCase {"NoSizeStored", {}, 0xFF, 0, {}, Bytes(8, 0xFF)},
        OutputCase {"SideBeyondSixteenBits", hexBytes("00 00 01 00 38 04 00 00"), 0, 0, {},
                    hexBytes("00 00 01 00 38 04 00 00")}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// A device mode set by a register write reads 0 again within 1000 ticks, and the no-signal state is judged anew.
TEST_F(PeriodicJobs, ADeviceModeLastsUntilTheNextOutputWatch)
{
    passesTo(500);
    global()->device_mode = 2;
    global()->VR_State.DispMode = 3;
    std::memset(global()->no_vs_state_old, 0, sizeof global()->no_vs_state_old);
    passesTo(1000);
    EXPECT_EQ(2, global()->device_mode);
    passesTo(1001);
    EXPECT_EQ(0, global()->device_mode);
    // No layer has a picture: the judgement without the device mode arms the no-signal word.
    passesTo(1032);
    EXPECT_EQ((std::vector<NovsWrite> {{1032, 0xFFFF}}), m_novs);
}

// --- input-backup hold-off ------------------------------------------------------------------------------------------

TEST_F(PeriodicJobs, TheInputBackupWaitsFifteenSecondsOnceHowEverOftenItIsHeldOff)
{
    // Backup on for A and B; layer 0 on A, which has no signal, B stable.
    InputBackupPara_t& b = global()->InputBackup;
    b.SetPara.Switch = 0x5B;
    for (BackupIputPara_t& row : b.SetPara.InputBackupPara)
        row.BackupPara.InputCode = 0xFF;
    b.SetPara.InputBackupPara[0].BackupPara.InputCode = 0x62;
    Data_Layer::getInstance()->InputSolutionSaveAllTimes[1].InSourceTimeState = 3;
    WinVal_T& w = Data_Layer::getInstance()->WindowParaReg.Win[0];
    w.Switch = 1;
    w.GrpNo = 0;
    ASSERT_EQ(1, global()->InputBackupSkipFlg) << "set before the loop";

    passesTo(10000);
    global()->InputBackupSkipFlg = 1; // held off again: the delay is not restarted
    passesTo(15001);
    EXPECT_EQ(1, global()->InputBackupSkipFlg);
    EXPECT_EQ(0, w.GrpNo);
    passesTo(15002);
    EXPECT_EQ(0, global()->InputBackupSkipFlg);
    EXPECT_EQ(1, w.GrpNo) << "the backup ran";

    // Held off after the run: another 15000 ticks from the pass that sees it.
    Data_Layer::getInstance()->InputSolutionSaveAllTimes[1].InSourceTimeState = 0;
    Data_Layer::getInstance()->InputSolutionSaveAllTimes[0].InSourceTimeState = 3;
    passesTo(16000);
    global()->InputBackupSkipFlg = 1;
    passesTo(31001);
    EXPECT_EQ(1, w.GrpNo);
    passesTo(31002);
    EXPECT_EQ(0, w.GrpNo);
}

// --- no-signal delays -----------------------------------------------------------------------------------------------

struct Request {
    uint32_t before; // written before the pass of this tick
    uint32_t value;
};

struct DelayCase {
    const char* name;
    std::vector<Request> requests; // of port 3
    uint32_t until;
    std::vector<uint32_t> writes; // ticks of the word's writes
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class NoSignalDelay : public PeriodicJobs, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(NoSignalDelay, WritesTheWordWhenTheDelayHasRunOut)
{
    const DelayCase& c = GetParam();
    global()->no_vs_state[3] = 1;
    size_t next = 0;
    while (now() < c.until) {
        while (next < c.requests.size() && c.requests[next].before == now() + 1)
            global()->novs_change_flg[3] = c.requests[next++].value;
        passesTo(now() + 1);
    }
    std::vector<uint32_t> ticks;
    for (const NovsWrite& w : m_novs) {
        EXPECT_EQ(0xFFFF, w.word);
        ticks.push_back(w.tick);
    }
    EXPECT_EQ(c.writes, ticks);
    EXPECT_EQ(0u, global()->novs_change_flg[3]) << "nothing pending afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, NoSignalDelay,
    ::testing::Values(DelayCase {"TwoIsThirtyTicks", {{100, 2}}, 400, {131}},
                      DelayCase {"ATickCount", {{100, 200}}, 400, {301}},
                      // 1 written directly runs out against the delay in force: 1600 ticks from tick 0.
                      DelayCase {"OneBeforeAnyOther", {{50, 1}}, 2000, {1601}},
                      DelayCase {"OneAfterARequest", {{100, 200}, {400, 1}}, 500, {301, 400}},
                      DelayCase {"ANewRequestArmsAnew", {{100, 200}, {150, 2}}, 400, {181}}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return info.param.name; });

// --- the no-signal output --------------------------------------------------------------------------------------------

struct NovsCase {
    const char* name;
    void (*setup)();
    std::vector<NovsWrite> writes; // through tick 2000, the judgement made before the pass of tick 101
};

void PrintTo(const NovsCase& c, std::ostream* os) { *os << c.name; }

class NoSignalOutput : public PeriodicJobs, public ::testing::WithParamInterface<NovsCase> {};

// The stored inputs are stable at 16666 us; window 0 shows group 0, window 1 group 1, window 2 group 2.
TEST_P(NoSignalOutput, FollowsThePictureAfterItsDelay)
{
    const NovsCase& c = GetParam();
    Data_Global* g = global();
    g->VR_State.DispMode = 3;
    for (int i = 0; i < 3; ++i) {
        ISfromFPGA_T& r = Data_Layer::getInstance()->InputSolutionSaveAllTimes[i];
        r.InSourceTimeState = 3;
        r.InSourceFramerate = 16666;
        WinVal_T& w = Data_Layer::getInstance()->WindowParaReg.Win[i];
        w.GrpNo = static_cast<uint8_t>(i);
        w.Switch = 0;
    }
    c.setup();
    passesTo(100);
    g->OutputNovsHandler();
    passesTo(2000);
    EXPECT_EQ(c.writes, m_novs);
}

void fromPicture()
{
    std::memset(Data_Global::getInstance()->no_vs_state, 0, 10);
    std::memset(Data_Global::getInstance()->no_vs_state_old, 0, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Judgements, NoSignalOutput,
    ::testing::Values(
        // A layer's input has just become valid: cleared after a hundredth of its frame value, 166 ticks.
        NovsCase {"APictureAppears", [] { Data_Layer::getInstance()->WindowParaReg.Win[0].Switch = 1; },
                  {{268, 0x0000}}},
        NovsCase {"Layer1AppearsWithLayer0Off", [] { Data_Layer::getInstance()->WindowParaReg.Win[1].Switch = 1; },
                  {{268, 0x0000}}},
        // The last valid layer loses its input: no signal 30 ticks later.
        NovsCase {"ThePictureIsLost",
                  [] {
                      fromPicture();
                      Data_Global::getInstance()->layer_source_state_old[0] = 3;
                      Data_Layer::getInstance()->WindowParaReg.Win[0].Switch = 1;
                      Data_Layer::getInstance()->InputSolutionSaveAllTimes[0].InSourceTimeState = 0;
                  },
                  {{132, 0xFFFF}}},
        NovsCase {"EveryLayerSwitchedOff",
                  [] {
                      fromPicture();
                      Data_Global::getInstance()->layer_source_state_old[0] = 0;
                  },
                  {{132, 0xFFFF}}},
        NovsCase {"AnOsdPictureWithoutLayers",
                  [] {
                      Data_Global::getInstance()->_OSDPara.OnOrOff = 1;
                      Data_Global::getInstance()->OsdDisplayEnable = 1;
                  },
                  {{132, 0x0000}}},
        NovsCase {"FrozenDisplay", [] { Data_Global::getInstance()->VR_State.DispMode = 1; }, {{132, 0x0000}}},
        // The device mode shows the picture until the output watch ends it; then no layer has one.
        NovsCase {"ADeviceMode", [] { Data_Global::getInstance()->device_mode = 1; }, {{132, 0x0000}, {1032, 0xFFFF}}},
        NovsCase {"BeforeThePowerUpIsDone",
                  [] {
                      Data_Global::getInstance()->power_up_done_flg = 0;
                      Data_Layer::getInstance()->WindowParaReg.Win[0].Switch = 1;
                  },
                  {}},
        NovsCase {"AValidLayerUnchanged",
                  [] {
                      fromPicture();
                      Data_Global::getInstance()->layer_source_state_old[0] = 3;
                      Data_Layer::getInstance()->WindowParaReg.Win[0].Switch = 1;
                  },
                  {}},
        // With the video bypass the state is applied against the delay in force: 1600 ticks from tick 0.
        NovsCase {"VideoBypass",
                  [] {
                      fromPicture();
                      Data_Global::getInstance()->VR_State.VideoBypass = 1;
                      Data_Global::getInstance()->layer_source_state_old[0] = 3;
                      Data_Layer::getInstance()->WindowParaReg.Win[0].Switch = 1;
                      Data_Layer::getInstance()->InputSolutionSaveAllTimes[0].InSourceTimeState = 0;
                  },
                  {{1601, 0xFFFF}}}),
    [](const ::testing::TestParamInfo<NovsCase>& info) { return info.param.name; });

// --- the fan ---------------------------------------------------------------------------------------------------------

struct FanCase {
    const char* name;
    std::vector<double> temperatures; // at the job's runs, 1001 ticks apart
    std::vector<std::string> levels;  // the levels set, as the board log's data
};

void PrintTo(const FanCase& c, std::ostream* os) { *os << c.name; }

class FanLevel : public PeriodicJobs, public ::testing::WithParamInterface<FanCase> {};

TEST_P(FanLevel, FollowsTheFirstRowThatHoldsTheTemperature)
{
    const FanCase& c = GetParam();
    size_t run = 0;
    task()->SetFpgaTempForTest([&] { return c.temperatures.at(run++); });
    passesTo(static_cast<uint32_t>(1001 * c.temperatures.size()));
    ASSERT_EQ(c.temperatures.size(), run);
    std::vector<std::string> levels;
    for (const std::string& line : boardLog("ll_input_set_fun_level")) {
        EXPECT_EQ(0u, line.find("ll_input_set_fun_level id=0x0000 len=1 result=0 data=")) << line;
        levels.push_back(line.substr(line.find("data=") + 5));
    }
    EXPECT_EQ(c.levels, levels);
}

// 25 is 0x19, 60 0x3c, 100 0x64.
INSTANTIATE_TEST_SUITE_P(
    Temperatures, FanLevel,
    ::testing::Values(FanCase {"Low", {50}, {"19"}}, FanCase {"Middle", {77}, {"3c"}}, FanCase {"High", {85}, {"64"}},
                      FanCase {"SetOnceWhileItHolds", {50, 60, 0}, {"19"}},
                      FanCase {"Rising", {50, 77, 85}, {"19", "3c", "64"}},
                      // 75 and 80 lie in two rows: the first decides, so the level does not swing on the border.
                      FanCase {"SeventyFiveKeepsLow", {50, 75, 75}, {"19"}},
                      FanCase {"SeventyFiveFromMiddleIsLow", {77, 75}, {"3c", "19"}},
                      FanCase {"EightyKeepsMiddle", {77, 80, 80}, {"3c"}},
                      FanCase {"EightyFromHighIsMiddle", {85, 80}, {"64", "3c"}},
                      FanCase {"OutsideEveryRow", {-273.6777, 1000.5, -0.1}, {}},
                      FanCase {"AFailedReadKeepsTheLevel", {85, -273.6777}, {"64"}}),
    [](const ::testing::TestParamInfo<FanCase>& info) { return info.param.name; });

// Without a readable temperature (the FPGA block reads as zeros) the fan is left alone.
TEST_F(PeriodicJobs, TheFanIsLeftAloneWithoutATemperature)
{
    passesTo(3003);
    EXPECT_TRUE(boardLog("ll_input_set_fun_level").empty());
}

// --- PC connection ---------------------------------------------------------------------------------------------------

struct PcCase {
    const char* name;
    std::vector<uint32_t> polls; // accesses of PC software before the pass of these ticks
    uint32_t gone;               // the first pass that finds it gone; 0 never (within the run)
};

void PrintTo(const PcCase& c, std::ostream* os) { *os << c.name; }

class PcWatch : public PeriodicJobs, public ::testing::WithParamInterface<PcCase> {};

TEST_P(PcWatch, PcSoftwareCountsAsGone15000TicksAfterItsLastAccess)
{
    const PcCase& c = GetParam();
    size_t next = 0;
    uint32_t gone = 0;
    bool seen = false;
    const uint32_t end = 40000;
    while (now() < end) {
        while (next < c.polls.size() && c.polls[next] == now() + 1) {
            ++global()->software_connt;
            ++next;
        }
        task()->RunOnePass();
        seen = seen || global()->software_connt.load() != 0;
        if (seen && gone == 0 && global()->software_connt.load() == 0)
            gone = now();
    }
    EXPECT_EQ(c.gone, gone);
}

INSTANTIATE_TEST_SUITE_P(Polls, PcWatch,
                         ::testing::Values(PcCase {"OneAccess", {100}, 15101},
                                           PcCase {"PollingEvery5000Ticks", {5000, 10000, 15000, 20000}, 35001},
                                           PcCase {"None", {}, 0}),
                         [](const ::testing::TestParamInfo<PcCase>& info) { return info.param.name; });

} // namespace
