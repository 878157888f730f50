// The change handlers of the device-wide settings: what each stores, applies and reports, for a change made on the
// panel and for one made by PC software.

#include "windows_fixture.h"

#include "commandrunner.h"
#include "data_common.h"
#include "flashlayout.h"
#include "genlock.h"
#include "modellock.h"
#include "registermap.h"
#include "tprocess.h"
#include "zorv_fault.h"
#include "zorv_flash.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kGeneral = zorv::kFlashGeneralRecord;

// Fixture for the handler tests. A test sets the live state and posts a record with change(), then
// compares four outcomes: the live state, the flash image, the reports to the panel and the
// recorded FPGA writes or commands.
class GlobalHandlers : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        OutputReSulution_T& out = Data_Screen::getInstance()->SolutionParaReg.OutputRes;
        out.OutResHor = 1920;
        out.OutResVer = 1080;
        out.OutResFrame = 6000;
        global()->VR_State.FtbTime = 0;
        global()->qipc_fpx_alive = 1;
        zorv::setCommandRunner([this](const std::vector<std::string>& argv) {
            std::lock_guard<std::mutex> lock(m_commandMutex);
            m_commands.push_back(argv);
            return zorv::CommandResult {0, ""};
        });
    }
    void TearDown() override
    {
        // Drops the runner that points into this object before the base teardown and the
        // destruction of m_commands.
        zorv::setCommandRunner(nullptr);
        WindowsFixture::TearDown();
    }

    // Posts the record under its key as if `from` had sent it, then runs the queued change, so the
    // handler's effects can be checked on return. The default sender is the PC software; tests
    // pass kFpxTask for a change made on the panel.
    template <class Record>
    void change(int32_t key, const Record& r, uint32_t from = kPcTask)
    {
        post(key, r, from);
        runChanges();
    }

    // The general record as flash holds it.
    GeneralVal_T storedGeneral()
    {
        // Whatever flash holds is copied out, written or not. On an erased record the fields read
        // as 0xFF bytes, so generalStored() is the check for whether a write took place.
        GeneralVal_T v;
        const Bytes b = flash(kGeneral, sizeof v);
        std::memcpy(&v, b.data(), sizeof v);
        return v;
    }
    // Erased flash reads 0xFF, so a single differing byte among the first 161 counts as a write.
    bool generalStored() { return flash(kGeneral, 161) != Bytes(161, 0xFF); }

    // Reports to the panel at `reg`, their data.
    std::vector<Bytes> reportData(uint32_t reg)
    {
        // Payloads keep the order of sending and the list is empty when nothing was sent, so one
        // comparison with an expected list checks number, order and content.
        std::vector<Bytes> out;
        for (const SentFrame& f : reportsAt(reg))
            out.push_back(f.data);
        return out;
    }

    size_t timingWrites()
    {
        size_t n = 0;
        // The conditional binds more loosely than &&, so a write adds 1 only if both index and
        // address match.
        for (const FpgaWrite& w : fpgaWrites())
            n += w.index == 0 && w.addr == 0x30020 ? 1 : 0; // the programme output's timing latch
        return n;
    }

    std::vector<std::vector<std::string>> commands()
    {
        // Returns a copy made under the lock, because the runner may be called from a thread other
        // than the test's.
        std::lock_guard<std::mutex> lock(m_commandMutex);
        return m_commands;
    }

private:
    std::mutex m_commandMutex;
    std::vector<std::vector<std::string>> m_commands;
};

// ---------------------------------------------------------------------------------------------------------------
// Genlock

struct SyncCase {
    const char* name;
    uint8_t bypass;
    _SyncPara_t stored;
    // The pair as posted; `after` differs from it when the handler corrects the group.
    _SyncPara_t written;
    uint32_t from;
    _SyncPara_t after;
    // Expected payloads of the sync reports, an empty list for none.
    std::vector<Bytes> syncReports;
    bool flashWritten;
    // The test seeds this state with LOCK, so LOCK here means the handler left it alone.
    en_genlock_state lastAfter;
};

// GoogleTest picks this overload up to print the parameter, showing the case name instead of raw
// bytes.
void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class SyncHandler : public GlobalHandlers, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(SyncHandler, StoresAChangedPairAndTellsThePanelOfOthersChanges)
{
    const SyncCase& c = GetParam();
    global()->VR_State.VideoBypass = c.bypass;
    global()->VR_State.SyncModeState = c.stored.is_enable;
    global()->VR_State.SyncModeSel = c.stored.group;
    global()->genlock_state = 0; // the reference without signal: no wait for a measurement
    for (ISfromFPGA_T& r : layer()->InputSolutionSaveAllTimes)
        r.InSourceTimeState = 0;
    // LOCK differs from both IDLE and ERROR, so a state that was reset can be told from one that
    // was not touched.
    Genlock::getInstance()->g_genlock_state_last = GENLOCK_STATE_LOCK;

    change(GenlockParaKey, c.written, c.from);

    EXPECT_EQ(c.after.is_enable, global()->VR_State.SyncModeState);
    EXPECT_EQ(c.after.group, global()->VR_State.SyncModeSel);
    EXPECT_EQ(c.syncReports, reportData(zorv::reg::kSyncReport));
    EXPECT_EQ(c.flashWritten, generalStored());
    // Without a write the stored record is still erased and its fields would mean nothing.
    if (c.flashWritten) {
        EXPECT_EQ(c.after.is_enable, storedGeneral().SyncModeState);
        EXPECT_EQ(c.after.group, storedGeneral().SyncModeSel);
        EXPECT_EQ(1u, reportData(zorv::reg::kGenlockStatusReport).size()) << "the status follows the new setting";
    }
    EXPECT_EQ(c.lastAfter, Genlock::getInstance()->g_genlock_state_last);
}

// The bypass correction comes before the comparison with the stored pair. Posting {1, 3} in bypass
// becomes {1, 0}; with {1, 0} already stored, nothing is written or reported. Posting {1, 2} over
// {0, 0} also becomes {1, 0}, but that is a change, so it is stored and reported in its corrected
// form.
INSTANTIATE_TEST_SUITE_P(
    Keys, SyncHandler,
    ::testing::Values(
        // In video bypass only the reference input can lead.
        SyncCase {"BypassTakesTheReferenceInput", 1, {0, 0}, {1, 2}, kPcTask, {1, 0}, {{1, 0}}, true,
                  GENLOCK_STATE_ERROR},
        SyncCase {"UnchangedPairDoesNothing", 0, {1, 2}, {1, 2}, kPcTask, {1, 2}, {}, false, GENLOCK_STATE_LOCK},
        SyncCase {"BypassCorrectionToTheStoredPair", 1, {1, 0}, {1, 3}, kPcTask, {1, 0}, {}, false,
                  GENLOCK_STATE_LOCK},
        SyncCase {"PanelChangeIsNotReportedBack", 0, {0, 0}, {0, 3}, kFpxTask, {0, 3}, {}, true,
                  GENLOCK_STATE_IDLE},
        // A new reference: the panel hears its state afresh at the next measurement.
        SyncCase {"NewGroupForgetsTheReportedState", 0, {1, 0}, {1, 3}, kPcTask, {1, 3}, {{1, 3}}, true,
                  GENLOCK_STATE_IDLE},
        SyncCase {"SwitchedOffKeepsTheGroup", 0, {1, 3}, {0, 3}, kPcTask, {0, 3}, {{0, 3}}, true,
                  GENLOCK_STATE_IDLE}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Single settings of the general record

TEST_F(GlobalHandlers, FadeTimeAndSourceEffectAreStored)
{
    change(FtbTimeKey, uint16_t {200});
    // Unary + passes a promoted copy to the macro rather than a reference to the record's member.
    EXPECT_EQ(200, +storedGeneral().FtbTime);
    change(FtbTimeKey, uint16_t {0x0096});
    EXPECT_EQ(150, +global()->VR_State.FtbTime);
    EXPECT_EQ(150, +storedGeneral().FtbTime);
    // Longer than the record holds: the fade would hold the change worker for minutes.
    change(FtbTimeKey, uint16_t {201});
    // 200 was accepted above and 201 is refused, not clamped: the live value and the stored one
    // both stay at 150.
    EXPECT_EQ(150, +global()->VR_State.FtbTime);
    EXPECT_EQ(150, +storedGeneral().FtbTime);

    change(SourceEffectKey, _SourceEffect_t {1, 150});
    EXPECT_EQ(1, storedGeneral().SourceEffect);
    EXPECT_EQ(150, +storedGeneral().SourceEffectTime);
    // The sent list is not cleared in this test, so the check spans all four changes above.
    EXPECT_TRUE(sent().empty()) << "neither is reported";
}

struct IpCase {
    const char* name;
    // Mode byte of the posted record, 0 for a static address; the mode report must carry it
    // unaltered.
    uint8_t dhcp;
    uint32_t from;
    bool modeReported;
    bool addressReported;
};

void PrintTo(const IpCase& c, std::ostream* os) { *os << c.name; }

class IpHandler : public GlobalHandlers, public ::testing::WithParamInterface<IpCase> {};

TEST_P(IpHandler, StoresReloadsAndReportsWhatTheDhcpModeLeavesToReport)
{
    const IpCase& c = GetParam();
    const _IpPara_t ip {{192, 168, 1, 20}, {255, 255, 255, 0}, {192, 168, 1, 1}, c.dhcp};
    change(IpParaKey, ip, c.from);

    // The network settings occupy 21 bytes from offset 6 of the general record. Comparing them
    // with the raw bytes of the posted record checks the layout as well as the values, and it
    // applies to all three cases, whoever made the change.
    const Bytes stored = flash(kGeneral + 6, 21);
    EXPECT_EQ(bytesOf(ip), stored);
    EXPECT_EQ(192, +global()->VR_State.IpAdr[0]);
    const std::vector<Bytes> mode = reportData(zorv::reg::kIpModeReport);
    const std::vector<Bytes> address = reportData(zorv::reg::kIpReport);
    EXPECT_EQ(c.modeReported ? std::vector<Bytes> {{c.dhcp}} : std::vector<Bytes> {}, mode);
    // The address report carries the first 20 of the 21 stored bytes.
    EXPECT_EQ(c.addressReported ? std::vector<Bytes> {Bytes(stored.begin(), stored.begin() + 20)}
                                : std::vector<Bytes> {},
              address);
}

INSTANTIATE_TEST_SUITE_P(Keys, IpHandler,
                         ::testing::Values(IpCase {"PcDhcpOnlyTheMode", 0xA8, kPcTask, true, false},
                                           IpCase {"PcStaticModeThenAddress", 0, kPcTask, true, true},
                                           IpCase {"PanelNothing", 0, kFpxTask, false, false}),
                         [](const ::testing::TestParamInfo<IpCase>& info) { return std::string(info.param.name); });

// A general record that cannot be read back is kept as the handler made it, not replaced by zeros.
TEST_F(GlobalHandlers, NetworkSettingsSurviveAFailedReadBack)
{
    // A marker outside the posted record: it would turn 0 if a zeroed buffer replaced the live
    // state after the failed read.
    global()->VR_State.SplicSwitch = 1;
    // Armed just before the change so that the handler's own reads meet the fault. If arming
    // failed, the test would pass without exercising anything, hence the ASSERT.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_READ, 3));
    change(IpParaKey, _IpPara_t {{10, 1, 2, 3}, {255, 0, 0, 0}, {10, 1, 2, 254}, 0});
    EXPECT_EQ(10, +global()->VR_State.IpAdr[0]);
    EXPECT_EQ(1, global()->VR_State.SplicSwitch);
    // The mode is static and the sender is the PC, so the address report is still due despite the
    // failed read.
    EXPECT_EQ(1u, reportData(zorv::reg::kIpReport).size());
}

struct ModeCase {
    const char* name;
    uint8_t bypass;
    uint8_t before; // the display mode applied first
    uint8_t mode;
    size_t timings; // programme timings the second change sets
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class DisplayModeHandler : public GlobalHandlers, public ::testing::WithParamInterface<ModeCase> {};

// In video bypass the output runs on the bypass source's timing; the test pattern needs the daemon's own.
TEST_P(DisplayModeHandler, SetsTheOwnTimingAroundTheTestPatternInBypass)
{
    const ModeCase& c = GetParam();
    global()->VR_State.VideoBypass = c.bypass;
    // The first mode goes through the handler too, so the second change starts from a state the
    // handler itself produced. Clearing the records afterwards leaves only the second change to be
    // counted, and the pattern numbers 5 and 7 differ so that a stored 7 must come from it.
    change(ImageCtrlKey, _ImgCtrlPara_t {c.before, 5});
    clearFpgaWrites();
    clearSent();

    change(ImageCtrlKey, _ImgCtrlPara_t {c.mode, 7});

    EXPECT_EQ(c.timings, timingWrites());
    // Setting the own timing must not leave the bypass setting altered.
    EXPECT_EQ(c.bypass, global()->VR_State.VideoBypass);
    EXPECT_EQ(c.mode, storedGeneral().DispMode);
    EXPECT_EQ(7, storedGeneral().TestPatten);
    EXPECT_EQ(std::vector<Bytes> {{c.mode}}, reportData(zorv::reg::kDisplayModeReport));
}

// A timing is set only when bypass is on and the change crosses into or out of the test pattern.
// Staying in the pattern, freezing, or working without bypass sets none.
INSTANTIATE_TEST_SUITE_P(
    Keys, DisplayModeHandler,
    ::testing::Values(ModeCase {"BypassIntoTestPattern", 1, NormalDisp, TestPatten, 1},
                      ModeCase {"BypassOutOfTestPattern", 1, TestPatten, NormalDisp, 1},
                      ModeCase {"BypassTestPatternAgain", 1, TestPatten, TestPatten, 0},
                      ModeCase {"BypassFreeze", 1, NormalDisp, FreezeDisp, 0},
                      ModeCase {"NoBypass", 0, NormalDisp, TestPatten, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(GlobalHandlers, DisplayModeFromThePanelIsNotReportedBack)
{
    change(ImageCtrlKey, _ImgCtrlPara_t {FreezeDisp, 5}, kFpxTask);
    // Shows that the change was applied, so the missing report below is not due to an ignored
    // change.
    EXPECT_EQ(1u, global()->FreezeDisp_flag);
    EXPECT_TRUE(reportData(zorv::reg::kDisplayModeReport).empty());
}

TEST_F(GlobalHandlers, TestPatternLevelsApplyInTheTestMode)
{
    // The test mode is entered first, and its FPGA writes are cleared so that only those of the
    // level change are collected.
    change(ImageCtrlKey, _ImgCtrlPara_t {TestPatten, 2});
    clearFpgaWrites();
    change(TestImageParaKey, _TestPara_t {1, 2, 4});
    Bytes levels;
    for (const FpgaWrite& w : fpgaWrites()) {
        if (w.index == 0 && w.addr >= 0x3008 && w.addr <= 0x300A)
            levels.push_back(w.data[0]);
    }
    // The bytes are gathered in write order. They equal the posted levels less one, last level
    // first: 4, 2, 1 give 3, 1, 0. Flash keeps the levels as posted.
    EXPECT_EQ((Bytes {3, 1, 0}), levels);
    const GeneralVal_T stored = storedGeneral();
    EXPECT_EQ((Bytes {1, 2, 4}), (Bytes {stored.TestBriValue, stored.TestSpaceValue, stored.TestSpdValue}));
}

TEST_F(GlobalHandlers, SplicingIsReportedToThePanelWhoeverChangedIt)
{
    // Value initialisation zeroes the rest of the name, so copying six characters without a
    // terminator is enough and the byte comparisons below are well defined.
    _SplicPara_t splicing {};
    splicing.Switch = 0;
    std::memcpy(splicing.name, "wall A", 6);
    // Starts from a window smaller than the output and off its origin, so that the reset to 1920
    // by 1080, the size given in SetUp, is visible.
    Data_Screen::getInstance()->Screen2ParaReg.ScrNo[0] = ScreenPos_T {100, 100, 800, 600};
    change(SplicingParaKey, splicing, kFpxTask);

    EXPECT_EQ(std::vector<Bytes> {bytesOf(splicing)}, reportData(zorv::reg::kSplicingReport));
    EXPECT_EQ(bytesOf(splicing), flash(kGeneral + 83, 65));
    // Splicing off: the screen covers the output.
    EXPECT_EQ(bytesOf(ScreenPos_T {0, 0, 1920, 1080}), bytesOf(Data_Screen::getInstance()->Screen2ParaReg.ScrNo[0]));
}

TEST_F(GlobalHandlers, AudioOutputGoesToTheWorkingSceneWithoutTheInputs)
{
    // Seeds every byte with a nonzero value, so zeros found later were written by the handler.
    writeFlash(zorv::kFlashWorkingSceneAudio, hexBytes("09 09 01 02 01 02 01 02 01 02"));
    change(AudioOutputSetKey, _AudioOutputSet_t {2, 80});
    EXPECT_EQ(2, storedGeneral().AudioOutputSelect);
    EXPECT_EQ(80, storedGeneral().AudioVolume);
    // Output 2 and volume 80 (0x50) take the first two bytes; the eight that follow are cleared.
    // The single sync command is checked next.
    EXPECT_EQ(hexBytes("02 50 00 00 00 00 00 00 00 00"), flash(zorv::kFlashWorkingSceneAudio, 10));
    EXPECT_EQ((std::vector<std::vector<std::string>> {{"sync"}}), commands());
}

struct BypassCase {
    const char* name;
    uint8_t before;
    uint8_t after;
    // Payload bytes of all genlock status reports joined together, empty if none was sent.
    Bytes genlockStatus; // reported by the restart
};

void PrintTo(const BypassCase& c, std::ostream* os) { *os << c.name; }

class BypassHandler : public GlobalHandlers, public ::testing::WithParamInterface<BypassCase> {};

TEST_P(BypassHandler, LeavingTheBypassRestartsGenlock)
{
    const BypassCase& c = GetParam();
    global()->VR_State.VideoBypass = c.before;
    global()->VR_State.SyncModeState = 1;
    global()->genlock_state = 0; // the reference has no signal
    // Genlock starts out switched on and locked, so an error status can only come from a restart
    // that finds no reference signal.
    Genlock::getInstance()->g_genlock_switch = 1;
    Genlock::getInstance()->g_genlock_state = GENLOCK_STATE_LOCK;
    Genlock::getInstance()->g_genlock_state_last = GENLOCK_STATE_LOCK;

    change(GriddBypassParaKey, c.after);

    EXPECT_EQ(c.after, storedGeneral().VideoBypass);
    Bytes status;
    for (const Bytes& d : reportData(zorv::reg::kGenlockStatusReport))
        status.insert(status.end(), d.begin(), d.end());
    EXPECT_EQ(c.genlockStatus, status);
    // Expected in all three cases, even when the bypass value stays the same; the number of
    // reports is not checked.
    EXPECT_FALSE(reportData(zorv::reg::kOutputResolutionReport).empty()) << "the resolution is sent again";
}

// Only the step from 1 to 0 restarts genlock; switching on or staying off reports no status.
INSTANTIATE_TEST_SUITE_P(Keys, BypassHandler,
                         ::testing::Values(BypassCase {"SwitchedOff", 1, 0, {EN_GENLOCK_ERR}},
                                           BypassCase {"SwitchedOn", 0, 1, {}},
                                           BypassCase {"StaysOff", 0, 0, {}}),
                         [](const ::testing::TestParamInfo<BypassCase>& info) { return std::string(info.param.name); });

TEST_F(GlobalHandlers, ThreeDIsAppliedOnlyWhenItChangesBeyondTheLauncher)
{
    // The launcher fields are the feature registers', stored at 0x2407.
    writeFlash(zorv::kFlash3DLauncher, hexBytes("05 01 02 03"));
    // The last four values match the launcher bytes seeded in flash: state 5 and delays 1, 2, 3.
    _3D_Para_t current {0x28, 50, 40, {10, 20}, 5, {1, 2, 3}};
    global()->_3DPara = current;

    _3D_Para_t launcherOnly = current;
    // Only a launcher field differs, which must not count as a change: the live record keeps 5,
    // not 9.
    launcherOnly.LauncherState = 9;
    change(_3DParaKey, launcherOnly);
    EXPECT_EQ(Bytes(11, 0xFF), flash(zorv::kFlashWorkingScene3D, 11)) << "not applied";
    // Only the first 7 bytes can be expected erased, since the launcher bytes seeded above
    // complete the 11-byte record.
    EXPECT_EQ(Bytes(7, 0xFF), flash(zorv::kFlash3DRecord, 7));
    EXPECT_EQ(bytesOf(current), bytesOf(global()->_3DPara));

    _3D_Para_t on = current;
    on.Enable = zorv::k3DOn;
    // A launcher value sent along with a real change is dropped: 7 is posted, but the stored 1
    // must appear in flash and in the live copy.
    on.LauncherDelayCnt[0] = 7;
    change(_3DParaKey, on);
    on.LauncherDelayCnt[0] = 1; // the stored one
    EXPECT_EQ(bytesOf(on), flash(zorv::kFlash3DRecord, 11));
    EXPECT_EQ(bytesOf(on), flash(zorv::kFlashWorkingScene3D, 11));
    EXPECT_EQ(bytesOf(on), bytesOf(global()->_3DParaOld));
    // One matching write anywhere in the recorded list is enough; neither its position nor the
    // number of such writes is checked.
    bool layersLatched = false;
    for (const FpgaWrite& w : fpgaWrites())
        layersLatched = layersLatched || (w.index == 0 && w.addr == 0 && w.data == Bytes {0x04});
    EXPECT_TRUE(layersLatched) << "window 0 is programmed again";
}

} // namespace
