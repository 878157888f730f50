/*
 * Feeds change blocks to the change worker as an FPGA report or a panel frame would, then checks
 * what each one leaves behind in memory, in the frames sent, in the change flags and in flash. The
 * tests go through post(), which queues one block and runs the queue, so the effects can be
 * checked as soon as it returns. Data_Global, InputSource, Genlock and Data_Layer are singletons:
 * values a test needs there must be set before it posts. Frames pile up until clearSent(), so a
 * test with several posts clears between them when it looks at the reports of one.
 */
#include "addr_global.h"
#include "data_common.h"
#include "flashlayout.h"
#include "genlock.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuprocessdatablock.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "tprocess_ctl.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// 1000000 / 60 cut to a whole number; in a record it lies low byte first, as 1A 41.
constexpr uint16_t kPeriod60Hz = 16666; // microseconds

using Report = SentFrame;

// Copies the object as it lies in memory, padding included, so it suits plain records without
// pointers. Structs can then be compared with frames and flash byte by byte.
template <class Record>
Bytes bytesOf(const Record& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

_input_para_t inputReport(int32_t ch, uint8_t state, uint16_t width, uint16_t height, uint16_t period = kPeriod60Hz)
{
    _input_para_t p;
    // The record is queued as raw bytes, so fields not set below and any padding must have a fixed
    // value.
    std::memset(&p, 0, sizeof p);
    p.ch = ch;
    p.fpga_reg.timing_state = state;
    p.fpga_reg.active_width = width;
    p.fpga_reg.active_height = height;
    p.fpga_reg.frame_rate = period;
    return p;
}

class InputHandlers : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        setPowerUpState(kPowerUpReady);
        // No mosaic region takes an input here, so an input report does not reach the mosaic.
        for (MosaicPara_t& region : global()->MosaicPara.InputPara)
            region.CardNo = EN_INPUT_INVALID;
        // From here on sent() holds the test's own frames, which lets tests expect exactly one
        // report or none.
        clearSent();
    }

    // Runs the change and those it queues in turn (`runs` in all).
    template <class Record>
    void post(int32_t key, const Record& record, int runs = 1)
    {
        // The test never deletes the block: once it is on the list it is the worker's.
        auto* block = new MCUProcessDataBlock();
        block->m_key = key;
        ASSERT_TRUE(block->setData(&record, sizeof record));
        McuIProcessThread::instance()->addMessageToList(block);
        // The count is exact, so the default of 1 also proves that the change queued no other. A
        // failed assertion here ends post() and not the test that called it.
        ASSERT_EQ(runs, runChanges());
    }

    static ISfromFPGA_T& stored(int g) { return Data_Layer::getInstance()->InputSolutionSaveAllTimes[g]; }
    static InputSetPara_T& settings() { return InputSource::getInstance()->InSetPara; }
    static uint8_t flag(int n) { return Addr_GlobalData::getInstance()->GlobalData[n]; }
    static Data_Global* global() { return Data_Global::getInstance(); }

    // The table is 8 records of 32 bytes, the 256 bytes that the tests read back from flash.
    Bytes storedRecords() { return bytesOf(Data_Layer::getInstance()->InputSolutionSaveAllTimes); }

    // Flash still erased where a record would go.
    void expectErased(uint32_t addr, uint32_t length) { EXPECT_EQ(Bytes(length, 0xFF), flash(addr, length)); }

    // The reports of input records (groups 0 to 7 and the genlock reference as group 8); what the window logic
    // reports in turn is left out.
    std::vector<Report> inputRecords()
    {
        std::vector<Report> out;
        const uint32_t first = zorv::reg::inputStatusReport(0);
        // Records lie 32 registers apart: group 0 at 0x13010001, group 8 at 0x13010101. The
        // remainder test drops frames that start inside a record.
        for (const Report& r : decodeFrames(sent()))
            if (r.reg >= first && r.reg <= zorv::reg::inputStatusReport(8) && (r.reg - first) % 32 == 0)
                out.push_back(r);
        return out;
    }

    std::vector<uint8_t> genlockReports()
    {
        // Keeps the order of sending, so comparing the whole list checks the number of reports
        // too. at() throws on a frame without data, which fails the test.
        std::vector<uint8_t> out;
        for (const Report& r : decodeFrames(sent()))
            if (r.reg == zorv::reg::kGenlockStatusReport)
                out.push_back(r.data.at(0));
        return out;
    }
};

// 1920x1080, stable, frame period 16666 us, on the first HDMI 1.4 input (code 0x61, group 0).
const char* const kGroup0Record =
    "61 00 03 80 07 38 04 1A 41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

TEST_F(InputHandlers, InputReportReachesTheStoredRecordThePanelAndFlash)
{
    post(InputSourceKey, inputReport(EN_FPGA_IN_CH1, 3, 1920, 1080));

    // Byte 0 is the source code, byte 2 the timing state, then width 80 07 = 1920, height 38 04 =
    // 1080 and the period 1A 41 = 16666. Byte 21 is the group.
    EXPECT_EQ(hexBytes(kGroup0Record), bytesOf(stored(0)));
    EXPECT_EQ(EN_SSS_SIGNAL_LINK, +InputSource::getInstance()->gsource[0].signal_state);

    const std::vector<Report> out = inputRecords();
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(zorv::reg::inputStatusReport(0), out[0].reg);
    EXPECT_EQ(hexBytes(kGroup0Record), out[0].data);
    EXPECT_EQ(kFpxTask, out[0].uiid);
    EXPECT_EQ(kRelayTask, out[0].task);

    EXPECT_EQ(1, flag(kChangeFlagAny));
    EXPECT_EQ(1, flag(kChangeFlagInputs));
    EXPECT_EQ(0, flag(kChangeFlagWindows));
    // The literal address pins where group 0 lies in flash; a check through the constant alone
    // would move along with it.
    EXPECT_EQ(hexBytes(kGroup0Record), flash(0xF401, 32));
    EXPECT_EQ(storedRecords(), flash(zorv::kFlashWorkingSceneInputResRecords, 256));
}

TEST_F(InputHandlers, InputReportOfTheLastBoardGoesToItsGroupRegister)
{
    // SDI on channel 5 is group 4; its record lies at 0x13010001 + 4 x 32.
    post(InputSourceKey, inputReport(EN_FPGA_IN_CH5, 3, 1280, 720, 20000));
    const std::vector<Report> out = inputRecords();
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(0x13010081u, out[0].reg);
    // Byte 0 is the SDI source code and byte 21 the group, so the record's content is checked as
    // well as its register.
    EXPECT_EQ(0x30, out[0].data[0]);
    EXPECT_EQ(4, out[0].data[21]);
    EXPECT_EQ(1280, +stored(4).InSourceWidth);
}

TEST_F(InputHandlers, InputReportBeforePowerUpIsStoredButNotReported)
{
    // Takes back the ready state of SetUp(). Memory and flash are still written in this state;
    // just the report to the panel is held back.
    setPowerUpState(kPowerUpFpgaLoaded);
    post(InputSourceKey, inputReport(EN_FPGA_IN_CH1, 3, 1920, 1080));
    EXPECT_EQ(hexBytes(kGroup0Record), bytesOf(stored(0)));
    EXPECT_EQ(hexBytes(kGroup0Record), flash(0xF401, 32));
    EXPECT_TRUE(inputRecords().empty());
}

TEST_F(InputHandlers, InputReportOfAChannelWithoutSourceChangesNothing)
{
    // The source table has no entry for channel 6, so there is no group to store under. The
    // snapshot covers all eight records, since a wrong lookup could hit any of them.
    const Bytes before = storedRecords();
    post(InputSourceKey, inputReport(EN_FPGA_IN_CH6, 3, 1920, 1080));
    EXPECT_EQ(before, storedRecords());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(0, flag(kChangeFlagAny));
    expectErased(zorv::kFlashWorkingSceneInputResRecords, 256);
}

struct GenlockCase {
    const char* label;
    uint8_t syncOn;
    // 0 takes the genlock reference; a value above 0 follows an input, 1 being group 0.
    uint8_t syncSel;
    uint8_t timingState;
    en_genlock_state after; // what the genlock logic holds after its restart
    // The genlock reports expected, in order; empty when none may be sent.
    std::vector<uint8_t> status;
};

class GenlockReference : public InputHandlers, public ::testing::WithParamInterface<GenlockCase> {};

TEST_P(GenlockReference, IsReportedAsGroupEightAndDrivesTheGenlockStatus)
{
    const GenlockCase& c = GetParam();
    // The handler reads these while the post runs, so they must be in place before it.
    global()->VR_State.SyncModeState = c.syncOn;
    global()->VR_State.SyncModeSel = c.syncSel;
    Genlock::getInstance()->g_genlock_state = c.after;
    const Bytes before = storedRecords();

    post(InputSourceKey, inputReport(EN_FPGA_IN_GENLOCK, c.timingState, 0, 0, 20000));

    EXPECT_EQ(c.timingState, global()->genlock_state);
    const std::vector<Report> out = inputRecords();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(0x13010101u, out[0].reg);
    // Width and height were reported as 0 and stay so; the period 20000 is 0x4E20, low byte first.
    Bytes expected(32, 0);
    expected[0] = 0xFE;
    expected[2] = c.timingState;
    expected[7] = 0x20; // 20000 us
    expected[8] = 0x4E;
    expected[21] = 8;
    EXPECT_EQ(expected, out[0].data);
    EXPECT_EQ(c.status, genlockReports());
    EXPECT_EQ(before, storedRecords()) << "the reference has no stored record";
}

// With a stable reference the first three cases map the genlock state to its report. An unstable
// reference gives an error even when the state says locked. The last two send nothing, as genlock
// is off or follows an input instead of the reference.
INSTANTIATE_TEST_SUITE_P(
    Reports, GenlockReference,
    ::testing::Values(GenlockCase {"Adjusting", 1, 0, 3, GENLOCK_STATE_ADJ, {EN_GENLOCK_ADJ}},
                      GenlockCase {"Locked", 1, 0, 3, GENLOCK_STATE_LOCK, {EN_GENLOCK_LOCK}},
                      GenlockCase {"IdleIsAnError", 1, 0, 3, GENLOCK_STATE_IDLE, {EN_GENLOCK_ERR}},
                      GenlockCase {"UnstableReference", 1, 0, 1, GENLOCK_STATE_LOCK, {EN_GENLOCK_ERR}},
                      GenlockCase {"GenlockOff", 0, 0, 3, GENLOCK_STATE_LOCK, {}},
                      GenlockCase {"GenlockFollowsAnInput", 1, 2, 3, GENLOCK_STATE_LOCK, {}}),
    [](const ::testing::TestParamInfo<GenlockCase>& info) { return info.param.label; });

TEST_F(InputHandlers, GenlockFollowingAnInputFollowsItsStability)
{
    global()->VR_State.SyncModeState = 1;
    global()->VR_State.SyncModeSel = 1; // group 0
    Genlock::getInstance()->g_genlock_state = GENLOCK_STATE_LOCK;

    post(InputSourceKey, inputReport(EN_FPGA_IN_CH1, 3, 1920, 1080));
    EXPECT_EQ(std::vector<uint8_t> {EN_GENLOCK_LOCK}, genlockReports());

    // Without this the lock report of the first post would still be in the list compared below.
    clearSent();
    // Timing state 1 is not stable, so the same input now yields an error.
    post(InputSourceKey, inputReport(EN_FPGA_IN_CH1, 1, 1920, 1080));
    EXPECT_EQ(std::vector<uint8_t> {EN_GENLOCK_ERR}, genlockReports());

    clearSent();
    post(InputSourceKey, inputReport(EN_FPGA_IN_CH2, 3, 1920, 1080));
    EXPECT_TRUE(genlockReports().empty()) << "another input";
}

TEST_F(InputHandlers, ColourSpaceIsStoredReportedAndFlagged)
{
    // The record keeps the low byte of the code: 0x105 is stored and reported as 5.
    post(InputColorSpaceKey, _input_csc_para_t {2, 0x105});
    EXPECT_EQ(5, +stored(2).ColorSpace);
    const std::vector<Report> out = inputRecords();
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(0x13010041u, out[0].reg);
    EXPECT_EQ(5, out[0].data.at(26));
    EXPECT_EQ(1, flag(kChangeFlagAny));
    EXPECT_EQ(1, flag(kChangeFlagInputs));
    EXPECT_EQ(storedRecords(), flash(zorv::kFlashWorkingSceneInputResRecords, 256));
}

// Groups come from frames; one beyond the eight inputs is ignored by every handler.
TEST_F(InputHandlers, GroupOutOfRangeIsIgnored)
{
    const Bytes records = storedRecords();
    const Bytes inputSettings = bytesOf(settings());
    post(InputColorSpaceKey, _input_csc_para_t {8, 4});
    post(InputHdcpKey, _input_hdcp_para_t {8, 1});
    post(InputAudioKey, _input_audio_para_t {200, 1});
    // A source code that belongs to a group would win over the group sent with it. 0x55 belongs to
    // none, so the handler falls back to group 9 and has to refuse it.
    _input_res_set_t res {};
    res.input_info = G_EDID_T {0x55, 9}; // a code of no group, with a group beyond the inputs
    res.res_info = InResPara_T {1920, 1080, 6000};
    post(InputResParaKey, res);

    EXPECT_EQ(records, storedRecords());
    EXPECT_EQ(inputSettings, bytesOf(settings()));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(0, flag(kChangeFlagAny));
    EXPECT_EQ(0, global()->InputBackupSkipFlg);
    expectErased(zorv::kFlashWorkingSceneInputResRecords, 256);
    expectErased(zorv::kFlashInputSetRecord, 64);
}

TEST_F(InputHandlers, HdcpIsStoredOnlyWhenItChanges)
{
    // Erased flash afterwards shows that an unchanged value causes no write at all.
    post(InputHdcpKey, _input_hdcp_para_t {3, 0}); // as stored
    EXPECT_EQ(0, global()->InputBackupSkipFlg);
    expectErased(zorv::kFlashInputSetRecord, 64);

    post(InputHdcpKey, _input_hdcp_para_t {3, 1});
    EXPECT_EQ(1, +settings().InPlus[3].HdcpOff);
    EXPECT_EQ(1, global()->InputBackupSkipFlg);
    EXPECT_EQ(bytesOf(settings()), flash(zorv::kFlashInputSetRecord, 64));
    // The record starts with eight resolutions of 6 bytes, 48 in all, then a pair of bytes per
    // group with HDCP first. Group 3 lies at 48 + 6 = 54.
    EXPECT_EQ(1, flash(0x15600 + 48 + 2 * 3, 1).at(0));
}

TEST_F(InputHandlers, AudioIsStoredEvenWhenUnchanged)
{
    // Set in memory alone, so the post brings the value already held and the record found in flash
    // must come from that post.
    settings().InPlus[6].AudioSet = 2;
    post(InputAudioKey, _input_audio_para_t {6, 2});
    EXPECT_EQ(bytesOf(settings()), flash(zorv::kFlashInputSetRecord, 64));
    // Audio is the second byte of the pair: 48 + 12 + 1 = 61 for group 6.
    EXPECT_EQ(2, flash(0x15600 + 48 + 2 * 6 + 1, 1).at(0));

    post(InputAudioKey, _input_audio_para_t {6, 0});
    EXPECT_EQ(0, +settings().InPlus[6].AudioSet);
    EXPECT_EQ(0, flash(0x15600 + 48 + 2 * 6 + 1, 1).at(0));
}

struct ResCase {
    const char* label;
    uint8_t source;
    uint8_t group;
    int programmed; // the group whose EDID resolution is set
};

class EdidResolution : public InputHandlers, public ::testing::WithParamInterface<ResCase> {};

TEST_P(EdidResolution, TheSourceCodeDecidesTheGroup)
{
    const ResCase& c = GetParam();
    _input_res_set_t res {};
    res.input_info = G_EDID_T {c.source, c.group};
    // Each value takes two bytes in flash, low byte first: 1280 is 00 05, 720 is D0 02 and 5994 is
    // 6A 17.
    res.res_info = InResPara_T {1280, 720, 5994};
    post(InputResParaKey, res);

    // Goes through all groups, so a resolution written to the payload's group as well as the
    // code's would show.
    for (int g = 0; g < 8; ++g) {
        SCOPED_TRACE(g);
        const InResPara_T& r = settings().InRes[g];
        if (g == c.programmed) {
            EXPECT_EQ(1280, +r.InResHor);
            EXPECT_EQ(720, +r.InResVer);
            EXPECT_EQ(5994, +r.InResFrame);
        } else {
            EXPECT_EQ(0, +r.InResHor);
        }
    }
    EXPECT_EQ(1, global()->InputBackupSkipFlg);
    EXPECT_EQ(bytesOf(settings()), flash(zorv::kFlashInputSetRecord, 64));
    // 1280 720 5994 at the group's entry.
    EXPECT_EQ(hexBytes("00 05 D0 02 6A 17"), flash(zorv::kFlashInputSetRecord + 6u * c.programmed, 6));
}

// 0x69 is the code of group 2 and overrides the 5 sent with it; 0x55 is no group's code, so the 5
// counts.
INSTANTIATE_TEST_SUITE_P(Writes, EdidResolution,
                         ::testing::Values(ResCase {"CodeOfGroupTwoWins", 0x69, 5, 2},
                                           ResCase {"CodeOfNoGroupTakesThePayloadGroup", 0x55, 5, 5},
                                           ResCase {"Agreeing", 0x61, 0, 0}),
                         [](const ::testing::TestParamInfo<ResCase>& info) { return info.param.label; });

TEST_F(InputHandlers, MosaicRecordIsTakenAndStored)
{
    _InputMosaicPara_t m;
    Bytes raw(sizeof m);
    // Bytes 1 to 48 all differ and none is 0, so a lost or swapped byte shows in the comparison.
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>(i + 1);
    std::memcpy(&m, raw.data(), sizeof m);
    // The mosaic input's report follows the record: its size and rate are not those the mosaic group holds.
    post(InputMosaicParaKey, m, 2);
    EXPECT_EQ(raw, bytesOf(global()->MosaicPara));
    EXPECT_EQ(raw, flash(zorv::kFlashWorkingSceneMosaic, 48));
    EXPECT_EQ(0xF300u, zorv::kFlashWorkingSceneMosaic);
}

TEST_F(InputHandlers, InputBackupSettingsAreTakenAndTheWholeRecordStored)
{
    // A backup state set beforehand. Flash is compared with the record as it stands after the
    // change, so the states must agree as well as the settings.
    global()->InputBackup.LayerBackup[1].BackupFlg = 1;
    _InputBackupSetPara_t set;
    Bytes raw(sizeof set);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<uint8_t>(0x80 + i);
    std::memcpy(&set, raw.data(), sizeof set);
    // The mosaic is applied again after the settings and queues the mosaic input's report.
    post(InputBackupParaKey, set, 2);
    EXPECT_EQ(raw, bytesOf(global()->InputBackup.SetPara));
    // 28 bytes of settings followed by 25 bytes of states.
    const Bytes stored = flash(zorv::kFlashInputBackupRecord, 53);
    EXPECT_EQ(bytesOf(global()->InputBackup), stored);
    EXPECT_EQ(raw, Bytes(stored.begin(), stored.begin() + 28));
}

} // namespace
