// Input backup: a layer, or a region of the input mosaic, whose input has no stable signal goes over to the paired
// group when that one is stable, and back the same way; the record, its flash copy at 0x10600 and the change flags
// follow only when the substitution changed.

#include "addr_global.h"
#include "data_common.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "zorv_fault.h"
#include "zorv_flash.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

template <class Record>
Bytes bytesOf(const Record& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

constexpr uint8_t kBackupOn = 0x5B;
constexpr uint8_t kCodeA = 0x61, kCodeB = 0x62, kCodeC = 0x69, kCodeD = 0x6A;

class InputBackup : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        setPowerUpState(kPowerUpReady);
        for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
            ISfromFPGA_T& r = stored(g);
            r.InSourceCode = static_cast<uint8_t>(InputSource::getInstance()->gsource[g].src_code);
            r.InSourceTimeState = 3;
            r.InSourceWidth = 1920;
            r.InSourceHeight = 1080;
            r.InSourceFramerate = 16666;
            r.GroupNo = static_cast<uint8_t>(g);
        }
        WinValues_T& w = layers()->WindowParaReg;
        w.WinMax = 3;
        for (uint8_t i = 0; i < 3; ++i) {
            w.Win[i].WinNo = i;
            w.Win[i].Priority = i;
            w.Win[i].WinWidth = 960;
            w.Win[i].WinHeight = 540;
            w.Win[i].TransparencyLevel = 100;
        }
        showOn(0, 0);
        showOn(1, 4); // E: no pair
        showOn(2, 5); // F: no pair
        win(0).Switch = 1;
        // The mosaic joins A and B.
        _InputMosaicPara_t& m = global()->MosaicPara;
        m.PresetRow = 1;
        m.PresetCol = 2;
        m.RegionEnable[0] = m.RegionEnable[1] = 1;
        m.InputPara[0] = MosaicPara_t {kCodeA, 0, 0, 0, 960, 1080, {}};
        m.InputPara[1] = MosaicPara_t {kCodeB, 1, 960, 0, 960, 1080, {}};
        _InputBackupSetPara_t& set = global()->InputBackup.SetPara;
        set.Switch = kBackupOn;
        set.GroupTotalNum = 3;
        for (BackupIputPara_t& row : set.InputBackupPara)
            row.BackupPara.InputCode = 0xFF;
        global()->InputBackupSkipFlg = 0;
        clearFpgaWrites();
        clearSent();
    }

    static Data_Global* global() { return Data_Global::getInstance(); }
    static Data_Layer* layers() { return Data_Layer::getInstance(); }
    static WinVal_T& win(int i) { return layers()->WindowParaReg.Win[i]; }
    static ISfromFPGA_T& stored(int g) { return layers()->InputSolutionSaveAllTimes[g]; }
    static const BackupPara_t& layerState(int i) { return global()->InputBackup.LayerBackup[i]; }
    static const BackupPara_t& regionState(int r) { return global()->InputBackup.MosaicBackup[r]; }
    static uint8_t flag(int n) { return Addr_GlobalData::getInstance()->GlobalData[n]; }
    static void enable(int row) { global()->InputBackup.SetPara.InputBackupPara[row].BackupPara.InputCode = 0; }
    static void signal(int g, bool stable) { stored(g).InSourceTimeState = stable ? 3 : 0; }

    static void showOn(int w, uint8_t g)
    {
        win(w).GrpNo = g;
        win(w).InputSource = static_cast<uint8_t>(InputSource::getInstance()->gsource[g].src_code);
    }

    std::vector<SentFrame> reportsAt(uint32_t reg)
    {
        std::vector<SentFrame> out;
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.reg == reg && f.uiid == kFpxTask)
                out.push_back(f);
        return out;
    }

    bool storedRecordIsLive() { return flash(zorv::kFlashInputBackupRecord, 53) == bytesOf(global()->InputBackup); }
    bool recordErased() { return flash(zorv::kFlashInputBackupRecord, 53) == Bytes(53, 0xFF); }
    void clearFlags() { std::memset(Addr_GlobalData::getInstance()->GlobalData, 0, 100); }
};

TEST_F(InputBackup, ALayerGoesOverToItsPairAndBack)
{
    enable(0);
    signal(0, false);
    global()->InputBackupHandler();

    EXPECT_EQ(1, win(0).GrpNo);
    EXPECT_EQ(kCodeB, win(0).InputSource);
    EXPECT_EQ(0, +layerState(0).BackupInput);
    EXPECT_EQ(1, layerState(0).BackupFlg);
    // Reprogrammed, its crop and its window entry reported, the record and the working scene's windows stored.
    bool layerWritten = false;
    for (const FpgaWrite& w : fpgaWrites())
        layerWritten = layerWritten || (w.index == 0 && w.addr == 0x20000);
    EXPECT_TRUE(layerWritten);
    EXPECT_EQ(1u, reportsAt(zorv::reg::windowCropReport(0, 1)).size());
    const std::vector<SentFrame> entry = reportsAt(zorv::reg::layerReport(0));
    ASSERT_EQ(1u, entry.size());
    EXPECT_EQ(bytesOf(win(0)), entry[0].data);
    EXPECT_TRUE(storedRecordIsLive());
    EXPECT_EQ(bytesOf(layers()->WindowParaReg), flash(zorv::kFlashWorkingSceneWindows, 160));
    EXPECT_EQ(1, flag(4));
    EXPECT_EQ(1, flag(9));
    // The copy of the windows as the user set them is not the backup's to change.
    EXPECT_EQ(Bytes(160, 0xFF), flash(zorv::kFlashWindowCopy, 160));

    // B fails and A is back: the layer returns to A.
    clearFlags();
    clearSent();
    signal(1, false);
    signal(0, true);
    global()->InputBackupHandler();
    EXPECT_EQ(0, win(0).GrpNo);
    EXPECT_EQ(kCodeA, win(0).InputSource);
    EXPECT_EQ(1, +layerState(0).BackupInput);
    EXPECT_EQ(0, layerState(0).BackupFlg);
    EXPECT_TRUE(storedRecordIsLive());
    EXPECT_EQ(bytesOf(layers()->WindowParaReg), flash(zorv::kFlashWorkingSceneWindows, 160));
    EXPECT_EQ(1, flag(4));
    EXPECT_EQ(1, flag(9));
}

// The input reports of one filter pass reach the backup lost signals first: the backup's failure comes before its
// own group's return. The layer or region, stranded on the backup for a moment, then goes back to its own group
// with the flag cleared, and the next start leaves it there.
struct ReturnCase {
    const char* name;
    int row;      // the backup row that serves it
    bool region;  // mosaic region 0, else layer 0; both on A
    uint8_t pair; // A's backup
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class BackupFailsFirst : public InputBackup, public ::testing::WithParamInterface<ReturnCase> {
protected:
    static uint8_t group()
    {
        return GetParam().region ? global()->MosaicPara.InputPara[0].CardNo : win(0).GrpNo;
    }
    static const BackupPara_t& state() { return GetParam().region ? regionState(0) : layerState(0); }
};

TEST_P(BackupFailsFirst, TheReturnToTheOwnGroupClearsTheFlag)
{
    const ReturnCase& c = GetParam();
    enable(c.row);
    signal(0, false);
    global()->InputBackupHandler();
    ASSERT_EQ(c.pair, group());
    ASSERT_EQ(1, state().BackupFlg);

    // The backup fails while A still has no signal: no way back yet; the state still names A.
    signal(c.pair, false);
    global()->InputBackupHandler();
    EXPECT_EQ(c.pair, group());
    EXPECT_EQ(0, +state().BackupInput);
    EXPECT_EQ(1, state().BackupFlg);

    clearFlags();
    signal(0, true);
    global()->InputBackupHandler();
    EXPECT_EQ(0, group());
    EXPECT_EQ(c.pair, +state().BackupInput);
    EXPECT_EQ(0, state().BackupFlg);
    EXPECT_TRUE(storedRecordIsLive());
    EXPECT_EQ(1, flag(9));

    // The next start, from the working scene's records and the stored backup record.
    std::memcpy(&layers()->WindowParaReg, flash(zorv::kFlashWorkingSceneWindows, 160).data(), 160);
    if (c.region)
        std::memcpy(&global()->MosaicPara, flash(zorv::kFlashWorkingSceneMosaic, 48).data(), 48);
    global()->InitInputBackupPara();
    EXPECT_EQ(0, group()) << "still on its own group";
}

INSTANTIATE_TEST_SUITE_P(Backups, BackupFailsFirst,
                         ::testing::Values(ReturnCase {"Layer", 0, false, 1}, ReturnCase {"MosaicRegion", 2, true, 2}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

struct NoSwitchCase {
    const char* name;
    uint8_t group;     // of layer 0, without a stable signal
    int enabledRow;    // -1 none
    bool backupStable; // the pair's other group
};

void PrintTo(const NoSwitchCase& c, std::ostream* os) { *os << c.name; }

class LayerWithoutBackup : public InputBackup, public ::testing::WithParamInterface<NoSwitchCase> {};

// The layer keeps its group and is still reported; it was not switched, so nothing is stored or flagged, whatever
// group it was last found without a signal on.
TEST_P(LayerWithoutBackup, KeepsItsGroupAndStoresNothing)
{
    const NoSwitchCase& c = GetParam();
    // The mosaic takes inputs that keep their signal here.
    global()->MosaicPara.InputPara[0].CardNo = 4;
    global()->MosaicPara.InputPara[1].CardNo = 5;
    if (c.enabledRow >= 0)
        enable(c.enabledRow);
    showOn(0, c.group);
    signal(c.group, false);
    signal(c.group ^ 1, c.backupStable);
    global()->InputBackupHandler();

    EXPECT_EQ(c.group, win(0).GrpNo);
    EXPECT_EQ(c.group, +layerState(0).BackupInput);
    EXPECT_EQ(0, layerState(0).BackupFlg);
    EXPECT_EQ(1u, reportsAt(zorv::reg::layerReport(0)).size());
    EXPECT_TRUE(recordErased());
    EXPECT_EQ(0, flag(4));
    EXPECT_EQ(0, flag(9));
    EXPECT_EQ(Bytes(160, 0xFF), flash(zorv::kFlashWorkingSceneWindows, 160));

    // Nor on the next run.
    clearSent();
    global()->InputBackupHandler();
    EXPECT_TRUE(recordErased());
    EXPECT_EQ(0, flag(4));
    EXPECT_EQ(1u, reportsAt(zorv::reg::layerReport(0)).size()) << "reported again all the same";
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerWithoutBackup,
    ::testing::Values(NoSwitchCase {"PairNotStable", 0, 0, false}, NoSwitchCase {"PairNotEnabled", 2, -1, true},
                      NoSwitchCase {"OtherPairEnabled", 2, 0, true}, NoSwitchCase {"GroupWithoutPair", 4, 0, true},
                      NoSwitchCase {"MosaicRowDoesNotServeLayers", 3, 2, true}),
    [](const ::testing::TestParamInfo<NoSwitchCase>& info) { return info.param.name; });

TEST_F(InputBackup, AMosaicRegionGoesOverToItsPairAndBack)
{
    enable(2);
    signal(0, false); // region 0 on A; its pair is C
    global()->InputBackupHandler();

    const MosaicPara_t& region = global()->MosaicPara.InputPara[0];
    EXPECT_EQ(2, region.CardNo);
    EXPECT_EQ(kCodeC, region.SourceCode);
    EXPECT_EQ(0, +regionState(0).BackupInput);
    EXPECT_EQ(1, regionState(0).BackupFlg);
    EXPECT_EQ(1u, reportsAt(zorv::reg::kInputMosaicReport).size());
    EXPECT_EQ(bytesOf(global()->MosaicPara), reportsAt(zorv::reg::kInputMosaicReport)[0].data);
    // The mosaic channel is reprogrammed: region 0 now reads channel 2 (C), and the record is stored.
    bool region0 = false;
    for (const FpgaWrite& w : fpgaWrites())
        if (w.index == 0 && w.addr == 0x18000) {
            region0 = true;
            EXPECT_EQ(2, w.data.at(1));
        }
    EXPECT_TRUE(region0);
    EXPECT_EQ(bytesOf(global()->MosaicPara), flash(zorv::kFlashWorkingSceneMosaic, 48));
    EXPECT_TRUE(storedRecordIsLive());
    EXPECT_EQ(1, flag(4));
    EXPECT_EQ(1, flag(9));
    EXPECT_EQ(0, win(0).GrpNo) << "the layers have their signal";

    clearFlags();
    signal(2, false);
    signal(0, true);
    global()->InputBackupHandler();
    EXPECT_EQ(0, region.CardNo);
    EXPECT_EQ(kCodeA, region.SourceCode);
    EXPECT_EQ(0, regionState(0).BackupFlg);
    EXPECT_TRUE(storedRecordIsLive());
    EXPECT_EQ(1, flag(9));

    // Region 1 on B with D its pair, disabled row: it keeps B and is reported; not switched, nothing is stored.
    global()->InputBackup.SetPara.InputBackupPara[2].BackupPara.InputCode = 0xFF;
    writeFlash(zorv::kFlashInputBackupRecord, Bytes(53, 0xFF));
    clearFlags();
    clearSent();
    signal(1, false);
    global()->InputBackupHandler();
    EXPECT_EQ(1, global()->MosaicPara.InputPara[1].CardNo);
    EXPECT_EQ(1, +regionState(1).BackupInput);
    EXPECT_EQ(0, regionState(1).BackupFlg);
    EXPECT_EQ(1u, reportsAt(zorv::reg::kInputMosaicReport).size());
    EXPECT_TRUE(recordErased());
    EXPECT_EQ(0, flag(9));
}

struct OffCase {
    const char* name;
    uint8_t switchValue;
    uint8_t skip;
};

void PrintTo(const OffCase& c, std::ostream* os) { *os << c.name; }

class BackupOff : public InputBackup, public ::testing::WithParamInterface<OffCase> {};

TEST_P(BackupOff, ChangesReportsAndStoresNothing)
{
    const OffCase& c = GetParam();
    global()->InputBackup.SetPara.Switch = c.switchValue;
    global()->InputBackupSkipFlg = c.skip;
    enable(0);
    enable(2);
    signal(0, false);
    const Bytes windows = bytesOf(layers()->WindowParaReg);
    const Bytes mosaic = bytesOf(global()->MosaicPara);
    const Bytes record = bytesOf(global()->InputBackup);
    global()->InputBackupHandler();
    EXPECT_EQ(windows, bytesOf(layers()->WindowParaReg));
    EXPECT_EQ(mosaic, bytesOf(global()->MosaicPara));
    EXPECT_EQ(record, bytesOf(global()->InputBackup));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(recordErased());
}

INSTANTIATE_TEST_SUITE_P(States, BackupOff,
                         ::testing::Values(OffCase {"SwitchOff", 0, 0}, OffCase {"SwitchNotTheMarker", 1, 0},
                                           OffCase {"HeldOff", kBackupOn, 1}),
                         [](const ::testing::TestParamInfo<OffCase>& info) { return info.param.name; });

// The backup's source is looked up before anything changes: without one the layer keeps its group and source,
// and the layers after it are still served.
TEST_F(InputBackup, ABackupGroupWithoutASourceChangesNothingOfItsLayer)
{
    ASSERT_TRUE(writeFile(m_root.at("/etc/sim/boards.conf"), "output 0x0001\n"));
    InputSource::getInstance()->InputBoardInit(); // groups 0 and 1 optical, 2 the mosaic, 3 none
    ASSERT_EQ(nullptr, InputSource::getInstance()->GetSourceByGroup(EN_INPUT_D));
    enable(0);
    enable(1);
    showOn(0, 2);
    showOn(1, 0);
    signal(2, false);
    signal(3, true);
    signal(0, false);
    signal(1, true);
    const WinVal_T before = win(0);
    global()->InputBackupHandler();
    EXPECT_EQ(bytesOf(before), bytesOf(win(0)));
    EXPECT_EQ(0, layerState(0).BackupFlg);
    EXPECT_EQ(1, win(1).GrpNo) << "the next layer still goes over to its pair";
    EXPECT_EQ(0xEA, win(1).InputSource);
    EXPECT_EQ(1, layerState(1).BackupFlg);
}

TEST_F(InputBackup, ClearingTheStatesRunsTheBackupAgain)
{
    enable(0);
    signal(0, false);
    global()->InputBackupHandler();
    ASSERT_EQ(1, layerState(0).BackupFlg);
    signal(1, false);
    signal(0, true);
    // The layer's state is cleared: A stable, the layer on B without signal goes back to A with the flag 1.
    global()->UpdateInputBackupPara(0, 0);
    EXPECT_EQ(0, win(0).GrpNo);
    EXPECT_EQ(1, layerState(0).BackupFlg);
    // A layer number past the windows clears nothing; the backup still runs.
    global()->InputBackup.MosaicBackup[0] = BackupPara_t {3, 1};
    global()->UpdateInputBackupPara(0, 3);
    EXPECT_EQ(1, regionState(0).BackupFlg);
    global()->UpdateInputBackupPara(1, 0);
    EXPECT_EQ(0, regionState(0).BackupFlg);
    EXPECT_EQ(0, +regionState(0).BackupInput);
}

// The window-record copy at 0x15640: the windows as the user set them, which the backup does not touch.
TEST_F(InputBackup, TheWindowRecordCopy)
{
    global()->SaveWinParaToCpy();
    const Bytes windows = bytesOf(layers()->WindowParaReg);
    EXPECT_EQ(windows, flash(zorv::kFlashWindowCopy, 160));
    Bytes back(160, 0x11);
    global()->GetCpyWinPara(back.data());
    EXPECT_EQ(windows, back);

    Bytes defaults(160);
    for (size_t i = 0; i < defaults.size(); ++i)
        defaults[i] = static_cast<uint8_t>(i);
    global()->SaveDefaultWinParaToCpy(defaults.data());
    EXPECT_EQ(defaults, flash(zorv::kFlashWindowCopy, 160));

    // A copy that cannot be read, after every try, leaves the caller's bytes as they were.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_READ, -1));
    Bytes kept(160, 0x22);
    global()->GetCpyWinPara(kept.data());
    EXPECT_EQ(Bytes(160, 0x22), kept);
}

// --- the record at start-up ----------------------------------------------------------------------------------------

class BackupStartUp : public InputBackup {
protected:
    // The record as flash holds it.
    void storeRecord(const _InputBackupPara_t& r) { writeFlash(zorv::kFlashInputBackupRecord, bytesOf(r)); }
};

TEST_F(BackupStartUp, TheLoadRepairsTheRecordAndUndoesTheSubstitutions)
{
    _InputBackupPara_t r;
    std::memset(&r, 0, sizeof r);
    r.SetPara.Switch = 0x22;
    r.SetPara.GroupTotalNum = 9;
    r.SetPara.InputBackupPara[0] = BackupIputPara_t {{0x11, 7}, {0x00, 6}}; // a backup code of 0: disabled
    r.SetPara.InputBackupPara[1] = BackupIputPara_t {{0x12, 7}, {0x05, 6}};
    r.SetPara.InputBackupPara[2] = BackupIputPara_t {{0x13, 7}, {0xFF, 6}};
    r.LayerBackup[1] = BackupPara_t {2, 1};  // layer 1 shows C's backup
    r.LayerBackup[2] = BackupPara_t {3, 2};  // a flag that means nothing
    r.MosaicBackup[0] = BackupPara_t {2, 1}; // region 0 shows C's backup
    storeRecord(r);
    showOn(1, 3);
    showOn(2, 5);
    global()->MosaicPara.InputPara[0] = MosaicPara_t {kCodeA, 0, 0, 0, 960, 1080, {}};
    global()->InputBackupSkipFlg = 0;

    global()->InitInputBackupPara();

    const _InputBackupSetPara_t& set = global()->InputBackup.SetPara;
    EXPECT_EQ(0, set.Switch);
    EXPECT_EQ(3, set.GroupTotalNum);
    const uint8_t mosaic = static_cast<uint8_t>(InputSource::getInstance()->InputMosaicGroup);
    const uint8_t rows[3][4] = {{kCodeA, 0, 0xFF, 1}, {kCodeC, 2, 0x05, 3}, {0xE0, mosaic, 0xFF, mosaic}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const BackupIputPara_t& row = set.InputBackupPara[i];
        EXPECT_EQ(rows[i][0], row.InputPara.InputCode);
        EXPECT_EQ(rows[i][1], row.InputPara.InputCardNo);
        EXPECT_EQ(rows[i][2], row.BackupPara.InputCode);
        EXPECT_EQ(rows[i][3], row.BackupPara.InputCardNo);
    }
    EXPECT_EQ(2, win(1).GrpNo) << "layer 1 has its own group back";
    EXPECT_EQ(0, layerState(1).BackupFlg);
    EXPECT_EQ(5, win(2).GrpNo) << "a flag of 2 or more is only cleared";
    EXPECT_EQ(0, +layerState(2).BackupInput);
    EXPECT_EQ(0, layerState(2).BackupFlg);
    EXPECT_EQ(2, global()->MosaicPara.InputPara[0].CardNo);
    EXPECT_EQ(kCodeC, global()->MosaicPara.InputPara[0].SourceCode);
    EXPECT_EQ(0, regionState(0).BackupFlg);
    EXPECT_EQ(1, global()->InputBackupSkipFlg);
    EXPECT_EQ(bytesOf(r), flash(zorv::kFlashInputBackupRecord, 53)) << "not written back";
}

// Layer 0 went over to B; then B fails too while A is still without a signal. The layer has no way back, which
// is no switch: the record still tells the next start that A is the layer's own group.
TEST_F(BackupStartUp, ABackupThatFailsTooLeavesTheOwnGroupForTheNextStart)
{
    enable(0);
    signal(0, false);
    global()->InputBackupHandler();
    ASSERT_EQ(1, win(0).GrpNo);
    signal(1, false);
    global()->InputBackupHandler();
    EXPECT_EQ(0, +layerState(0).BackupInput);
    EXPECT_EQ(1, layerState(0).BackupFlg);

    // The next start: the working scene's window record and the stored backup record.
    std::memcpy(&layers()->WindowParaReg, flash(zorv::kFlashWorkingSceneWindows, 160).data(), 160);
    global()->InitInputBackupPara();
    EXPECT_EQ(0, win(0).GrpNo) << "back on its own group";
}

TEST_F(BackupStartUp, AnEnabledSwitchIsKept)
{
    _InputBackupPara_t r;
    std::memset(&r, 0xFF, sizeof r);
    r.SetPara.Switch = kBackupOn;
    storeRecord(r);
    global()->InitInputBackupPara();
    EXPECT_EQ(kBackupOn, global()->InputBackup.SetPara.Switch);
    for (const BackupPara_t& s : global()->InputBackup.LayerBackup)
        EXPECT_EQ(0, s.BackupFlg) << "an erased state means nothing";
}

} // namespace
