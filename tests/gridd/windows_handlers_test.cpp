// Window changes end to end: a register write through the receive path, the change worker's handler, the FPGA
// write log, the working scene in flash, the change flags for the panel and the reports for PC software.

#include "flashlayout.h"
#include "registermap.h"
#include "vntctrace.h"
#include "windows_fixture.h"

#include <array>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kWin = 0x13020000;
constexpr uint32_t kCut = 0x13024000;
constexpr uint32_t kPlinthdTask = 0x0A4200;

enum class Sender { Panel, Pc };

// The mosaic's FPGA writes: region 0, region 1, the output, the latch.
const std::vector<uint32_t> kMosaicWrites = {0x18000, 0x18100, 0x18200, 0x0000};

uint32_t taskOf(Sender s) { return s == Sender::Panel ? kFpxTask : kPcTask; }
std::string nameOf(const ::testing::TestParamInfo<Sender>& i) { return i.param == Sender::Panel ? "Panel" : "Pc"; }

class WindowChanges : public WindowsFixture {
protected:
    // A write through the receive path, then the change worker's run.
    void write(uint32_t reg, const Bytes& data, uint32_t sender = kPcTask)
    {
        ASSERT_EQ(0, request(requestFrame(1, 1, reg, data), sender).ack);
        clearFpgaWrites();
        ASSERT_EQ(1, runChanges());
    }

    Bytes windowRecord() { return bytesOf(layer()->WindowParaReg); }
    Bytes cutRecord() { return bytesOf(layer()->WindowCorpsParaReg); }
    std::vector<SentFrame> layerReports(int w) { return reportsAt(zorv::reg::layerReport(w)); }

    // How often the FPGA saw `addr` written.
    size_t writesTo(uint32_t addr)
    {
        size_t n = 0;
        for (uint32_t a : writeAddresses())
            n += a == addr;
        return n;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// One window placed over the register protocol, by the panel and by PC software.

class PositionWrite : public WindowChanges, public ::testing::WithParamInterface<Sender> {};

TEST_P(PositionWrite, EndsWithTheLayerRegistersTheLatchAndTheStoredRecord)
{
    // Window 0 to 16, 32, 960 x 540.
    const Bytes pos = hexBytes("10 00 00 00 20 00 00 00 C0 03 00 00 1C 02 00 00");
    const Bytes before = windowRecord();
    ASSERT_EQ(0, request(requestFrame(1, 1, kWin + 0x15, pos), taskOf(GetParam())).ack);
    EXPECT_EQ(before, windowRecord()); // applied after the answer, by the change worker
    clearFpgaWrites();
    ASSERT_EQ(1, runChanges());

    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_EQ((std::vector<uint32_t> {0x20000, 0x20040, 0x2006A, 0x0000}), writeAddresses());
    const auto records = scalerRecords(0, pairOf(1, channelOf(0), 2, {0, 0, 1920, 1080}, {16, 32, 960, 540}));
    EXPECT_EQ(records.first, writes[0].data);
    EXPECT_EQ(records.second, writes[1].data);
    EXPECT_EQ(1, writes[0].data[0]); // the layer is on
    EXPECT_EQ(Bytes {128}, writes[2].data);
    EXPECT_EQ(Bytes {0x04}, writes[3].data); // layer parameters latched, last

    EXPECT_EQ(+16, +win(0).WinStartX);
    EXPECT_EQ(+540, +win(0).WinHeight);
    EXPECT_EQ(windowRecord(), flash(zorv::kFlashWorkingSceneWindows, 160));
    EXPECT_EQ(pos, flash(0xE800 + 16 + 5, 16));

    const uint8_t raised = GetParam() == Sender::Panel ? 1 : 0;
    EXPECT_EQ(raised, flag(kChangeFlagAny));
    EXPECT_EQ(raised, flag(kChangeFlagWindows));
    // A position change is not reported window by window: the panel has the request frame itself.
    EXPECT_TRUE(layerReports(0).empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, PositionWrite, ::testing::Values(Sender::Panel, Sender::Pc), nameOf);

class WholeWindowWrite : public WindowChanges, public ::testing::WithParamInterface<Sender> {};

TEST_P(WholeWindowWrite, ProgramsTheLayerAndReportsItToThePanelForPcSoftware)
{
    WinVal_T w = win(0);
    w.WinStartX = 100;
    w.WinStartY = 50;
    w.WinWidth = 800;
    w.WinHeight = 600;
    const Bytes record = bytesOf(w);
    ASSERT_EQ(0, request(requestFrame(1, 1, kWin + 0x10, record), taskOf(GetParam())).ack);
    clearFpgaWrites();
    ASSERT_EQ(1, runChanges());

    const std::vector<FpgaWrite> writes = fpgaWrites();
    // The layer, latched; then the mosaic, which follows every whole-window change.
    std::vector<uint32_t> expected = {0x20000, 0x20040, 0x2006A, 0x0000};
    expected.insert(expected.end(), kMosaicWrites.begin(), kMosaicWrites.end());
    ASSERT_EQ(expected, writeAddresses());
    EXPECT_EQ(scalerRecords(0, pairOf(1, channelOf(0), 2, {0, 0, 1920, 1080}, {100, 50, 800, 600})).first,
              writes[0].data);
    EXPECT_EQ(record, bytesOf(win(0)));
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));

    const std::vector<SentFrame> reports = layerReports(0);
    if (GetParam() == Sender::Pc) {
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(record, reports[0].data);
    } else {
        EXPECT_TRUE(reports.empty());
    }
    EXPECT_EQ(0, flag(kChangeFlagWindows));
}

INSTANTIATE_TEST_SUITE_P(Windows, WholeWindowWrite, ::testing::Values(Sender::Panel, Sender::Pc), nameOf);

// ---------------------------------------------------------------------------------------------------------------
// The window count.

TEST_F(WindowChanges, TheWindowCountStaysBetweenZeroAndTheSlots)
{
    struct Step {
        int32_t key; // 25 switch, 32 whole window
        uint8_t window;
        uint8_t on;
        uint8_t total; // expected afterwards
    };
    layer()->WindowParaReg.WinTotal = 2;
    const Step steps[] = {
        {WindowSwitchParaKey, 1, 1, 3},
        {WindowSwitchParaKey, 1, 1, 3}, // switched on again: counted, but not past WinMax
        {WindowAllParaKey, 2, 1, 3},    // the whole-window form does not pass it either
        {WindowSwitchParaKey, 2, 0, 2},
        {WindowAllParaKey, 2, 0, 1},
        {WindowSwitchParaKey, 0, 0, 0},
        {WindowSwitchParaKey, 0, 0, 0}, // not below 0
    };
    for (const Step& s : steps) {
        if (s.key == WindowSwitchParaKey) {
            post(s.key, _WindowSwitchPara_T {s.window, s.on});
        } else {
            WinVal_T w = win(s.window);
            w.Switch = s.on;
            post(s.key, w);
        }
        ASSERT_EQ(1, runChanges());
        EXPECT_EQ(s.total, layer()->WindowParaReg.WinTotal) << "key " << s.key << " window " << int(s.window);
        EXPECT_EQ(s.on, win(s.window).Switch);
    }
    // A stored count above the slots comes back into range with the next switch.
    layer()->WindowParaReg.WinTotal = 9;
    post(WindowSwitchParaKey, _WindowSwitchPara_T {1, 1});
    runChanges();
    EXPECT_EQ(3, layer()->WindowParaReg.WinTotal);
}

// Whole windows and switches queued faster than the worker applies them: each later one replaces the queued one of
// its window, and the record ends as applying every one in turn leaves it, the window count too.
TEST_F(WindowChanges, ReplacedWholeWindowsLeaveTheRecordAsAppliedInTurn)
{
    struct Step {
        int32_t key;
        uint8_t window;
        uint8_t on;
        int32_t x;
    };
    const Step steps[] = {
        {WindowAllParaKey, 1, 1, 10}, {WindowAllParaKey, 1, 1, 20}, {WindowAllParaKey, 1, 1, 30},
        {WindowSwitchParaKey, 2, 0, 0}, {WindowAllParaKey, 1, 0, 40}, {WindowAllParaKey, 1, 0, 50},
        {WindowAllParaKey, 1, 0, 60},  {WindowAllParaKey, 1, 0, 70}, {WindowSwitchParaKey, 2, 1, 0},
        {WindowAllParaKey, 1, 1, 80},
    };
    const auto queueStep = [this](const Step& s) {
        if (s.key == WindowSwitchParaKey) {
            post(s.key, _WindowSwitchPara_T {s.window, s.on});
        } else {
            WinVal_T w = win(s.window);
            w.Switch = s.on;
            w.WinStartX = s.x;
            post(s.key, w);
        }
    };
    const WindowPara_T before = layer()->WindowParaReg;
    for (const Step& s : steps) {
        queueStep(s);
        ASSERT_EQ(1, runChanges());
    }
    const Bytes inTurn = bytesOf(layer()->WindowParaReg);

    layer()->WindowParaReg = before;
    for (const Step& s : steps)
        queueStep(s);
    EXPECT_LT(runChanges(), static_cast<int>(std::size(steps)));
    EXPECT_EQ(inTurn, bytesOf(layer()->WindowParaReg));
    EXPECT_EQ(inTurn, flash(zorv::kFlashWorkingSceneWindows, sizeof(WindowPara_T)));
}

// ---------------------------------------------------------------------------------------------------------------
// Priorities.

TEST_F(WindowChanges, AClosedWindowThatCollidesWithAnOpenOneMovesToTheFreePriority)
{
    win(0).Priority = 0; // on
    win(1).Priority = 2; // off
    win(2).Priority = 1; // off
    write(kWin + 0x43, {0});
    EXPECT_EQ(0, win(0).Priority);
    EXPECT_EQ(2, win(1).Priority);
    EXPECT_EQ(1, win(2).Priority);
    const std::vector<SentFrame> reports = layerReports(1);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(bytesOf(win(1)), reports[0].data);
    EXPECT_EQ(2, reports[0].data[3]);
    EXPECT_TRUE(layerReports(0).empty());
    // All three layers are programmed and latched once.
    EXPECT_EQ(1u, writesTo(0x0000));
    EXPECT_EQ(0x0000u, writeAddresses().back());
    for (uint32_t l = 0; l < 3; ++l)
        EXPECT_EQ(1u, writesTo(0x20000 + l * 0x1000));
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
}

TEST_F(WindowChanges, TwoOpenWindowsThatCollideKeepTheirPriority)
{
    win(1).Switch = 1;
    write(kWin + 0x43, {0});
    EXPECT_EQ(0, win(0).Priority);
    EXPECT_EQ(0, win(1).Priority);
    EXPECT_EQ(2, win(2).Priority);
    EXPECT_TRUE(layerReports(0).empty());
    EXPECT_TRUE(layerReports(1).empty());
}

TEST_F(WindowChanges, APanelPriorityChangeMovesWithoutReportAndRaisesTheFlags)
{
    win(2).Priority = 1;
    win(1).Priority = 2;
    write(kWin + 0x43, {0}, kFpxTask);
    EXPECT_EQ(2, win(1).Priority);
    EXPECT_TRUE(layerReports(1).empty());
    EXPECT_EQ(1, flag(kChangeFlagAny));
    EXPECT_EQ(1, flag(kChangeFlagWindows));
}

// ---------------------------------------------------------------------------------------------------------------
// Source, transparency, bypass.

TEST_F(WindowChanges, ASourceChangeTakesTheGroupsCodeAndIsReported)
{
    write(kWin + 0x42, {4, 9, 9});
    EXPECT_EQ(4, win(1).GrpNo);
    EXPECT_EQ(kSdi, win(1).InputSource);
    const std::vector<SentFrame> reports = layerReports(1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(4, reports[0].data[2]);
    EXPECT_EQ(kSdi, reports[0].data[4]);
    EXPECT_EQ(1u, writesTo(0x21000)); // layer 1
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
    // The crop that now applies is reported too.
    EXPECT_EQ(1u, reportsAt(zorv::reg::windowCropReport(1, 4)).size());
}

TEST_F(WindowChanges, ASourceWithoutEntryChangesOnlyTheRememberedMainGroup)
{
    InputSource::getInstance()->gsource[6].group = EN_INPUT_INVALID;
    layer()->LayerMainLastGrpNo = 2;
    const Bytes before = windowRecord();
    write(kWin + 0x12, {6, 0, 0});
    EXPECT_EQ(0, layer()->LayerMainLastGrpNo);
    EXPECT_EQ(before, windowRecord());
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_EQ(Bytes(160, 0xFF), flash(0xE800, 160));
}

TEST_F(WindowChanges, TransparencyIsWrittenLatchedStoredAndReported)
{
    write(kWin + 0x10 + 47, {50});
    ASSERT_EQ(2u, fpgaWrites().size());
    EXPECT_EQ(0x2006Au, fpgaWrites()[0].addr);
    EXPECT_EQ(Bytes {64}, fpgaWrites()[0].data);
    EXPECT_EQ(Bytes {0x04}, fpgaWrites()[1].data);
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
    ASSERT_EQ(1u, layerReports(0).size());
    EXPECT_EQ(50, layerReports(0)[0].data[47]);
}

TEST_F(WindowChanges, InBypassWindow0sOriginGoesToTheSendingCardDaemon)
{
    const Bytes pos = hexBytes("10 00 00 00 20 00 00 00 80 07 00 00 38 04 00 00");
    auto toPlinthd = [this] {
        std::vector<SentFrame> out;
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.uiid == kPlinthdTask)
                out.push_back(f);
        return out;
    };
    global()->VR_State.VideoBypass = 1;
    write(kWin + 0x15, pos);
    std::vector<SentFrame> frames = toPlinthd();
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(zorv::reg::kPlinthdWindowOrigin, frames[0].reg);
    EXPECT_EQ(hexBytes("10 00 00 00 20 00 00 00"), frames[0].data);
    EXPECT_EQ(+16, +win(0).WinStartX);

    // Another window, or no bypass: nothing for the sending cards.
    clearSent();
    write(kWin + 0x45, pos);
    EXPECT_TRUE(toPlinthd().empty());
    global()->VR_State.VideoBypass = 0;
    clearSent();
    write(kWin + 0x15, pos);
    EXPECT_TRUE(toPlinthd().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Crops.

TEST_F(WindowChanges, ACropIsStoredForTheWrittenGroupWithThatGroupsSourceCode)
{
    // Addressed as entry (0, 0), but the written group byte names group 3; its source code is wrong.
    const Bytes crop = hexBytes("10 03 01 E0 01 0E 01 C0 03 1C 02");
    Bytes entry00 = bytesOf(layer()->WindowCorpsParaReg.WinCut[0].WinPaste[0]);
    entry00[0] = kHdmiA; // every entry's code follows the source table
    write(kCut + 0x14, crop, kFpxTask);
    const SourcePara_T& e = layer()->WindowCorpsParaReg.WinCut[0].WinPaste[3];
    EXPECT_EQ(0x6A, e.InputSourceCode); // group 3, the second DVI input
    EXPECT_EQ(3, e.GrpNo);
    EXPECT_EQ(+1, +e.InCropEn);
    EXPECT_EQ(+480, +e.InCropStartX);
    EXPECT_EQ(+270, +e.InCropStartY);
    EXPECT_EQ(+960, +e.InCropWidth);
    EXPECT_EQ(+540, +e.InCropHeight);
    EXPECT_EQ(entry00, bytesOf(layer()->WindowCorpsParaReg.WinCut[0].WinPaste[0]));
    EXPECT_EQ(bytesOf(WindowsCoefPara_T {8192, 8192, 16384, 16384}), bytesOf(layer()->WindowCoefParaReg[0].WinSrc[3]));
    EXPECT_EQ(cutRecord(), flash(zorv::kFlashWorkingSceneWindowCuts, 412));
    EXPECT_EQ(1, flag(kChangeFlagWindows));

    // A group without a source: nothing changes.
    InputSource::getInstance()->gsource[5].group = EN_INPUT_INVALID;
    const Bytes cuts = cutRecord();
    write(kCut + 0x14, hexBytes("10 05 01 00 00 00 00 40 00 40 00"));
    EXPECT_EQ(cuts, cutRecord());
    EXPECT_TRUE(fpgaWrites().empty());
}

TEST_F(WindowChanges, AllCropsReprogramOnlyTheWindowsWhoseBlockChanged)
{
    for (uint8_t w = 0; w < 3; ++w)
        layer()->WindowCorpsParaReg.WinCut[w].WinNo = w;
    WindowsCutPara_T all = layer()->WindowCorpsParaReg;
    all.WinCut[1].WinPaste[1] = SourcePara_T {kHdmiB, 1, 1, 0, 0, 960, 540, {}};
    Bytes data = bytesOf(all);
    data[0] = 3;
    data[1] = 8;
    write(kCut, data);
    EXPECT_EQ(1u, writesTo(0x21000));
    EXPECT_EQ(0u, writesTo(0x20000));
    EXPECT_EQ(0u, writesTo(0x22000));
    EXPECT_EQ(1, layer()->WindowCorpsParaReg.WinCut[1].Switch); // window 1 shows group 1, whose crop is on
    EXPECT_EQ(bytesOf(WindowsCoefPara_T {0, 0, 16384, 16384}), bytesOf(layer()->WindowCoefParaReg[1].WinSrc[1]));
    EXPECT_EQ(cutRecord(), flash(0xEE00, 412));
}

// ---------------------------------------------------------------------------------------------------------------
// All windows at once.

TEST_F(WindowChanges, AllWindowsReportAndProgramOnlyTheChangedOnesAndLatchOnce)
{
    WindowPara_T all = layer()->WindowParaReg;
    all.Win[2].Switch = 1;
    all.Win[2].WinStartX = 960;
    write(kWin, bytesOf(all));
    EXPECT_EQ((std::vector<uint32_t> {0x22000, 0x22040, 0x2206A, 0x0000}), writeAddresses());
    EXPECT_TRUE(layerReports(0).empty());
    EXPECT_TRUE(layerReports(1).empty());
    ASSERT_EQ(1u, layerReports(2).size());
    EXPECT_EQ(bytesOf(all.Win[2]), layerReports(2)[0].data);
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
}

// Fewer or repeated blocks in the all-windows and all-crops writes: each block goes to the window its WinNo names,
// the windows no block names stay as they are, in the queued change and in the data model after it.

struct PlacementCase {
    const char* name;
    std::vector<uint8_t> winNos; // of the written blocks, in order
    std::array<int, 3> slotFrom; // the block each window ends with; -1 its current one
};

const PlacementCase kPlacementCases[] = {
    {"Window2", {2}, {-1, -1, 0}},
    {"Window1", {1}, {-1, 0, -1}},
    {"Windows0And2", {0, 2}, {0, -1, 1}},
    {"AllThreeBackwards", {2, 1, 0}, {2, 1, 0}},
    {"Window0ThreeTimes", {0, 0, 0}, {2, -1, -1}}, // the last block wins
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class BlockPlacement : public WindowChanges, public ::testing::WithParamInterface<PlacementCase> {
protected:
    void SetUp() override
    {
        WindowChanges::SetUp();
        // Crops as a stored scene has them: every entry names its group and that group's source code.
        for (uint8_t w = 0; w < 3; ++w) {
            WinPastePara_T& cut = layer()->WindowCorpsParaReg.WinCut[w];
            cut.WinNo = w;
            cut.GrpNo = win(w).GrpNo;
            cut.InputSourceCode = win(w).InputSource;
            for (uint8_t g = 0; g < 8; ++g)
                cut.WinPaste[g] = SourcePara_T {layer()->InputSolutionSaveAllTimes[g].InSourceCode, g, 0, 0, 0,
                                                1920, 1080, {}};
        }
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            m_queued.assign(b->getData(), b->getData() + b->getDataLen());
            Tprocess_ctl::getInstance()->onProcessDealwith(b);
        });
    }
    void TearDown() override
    {
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        WindowChanges::TearDown();
    }

    // Block j of a case: the window it names, changed so that every block differs from the others and from the
    // current windows, and still names its own group and source code.
    static WinVal_T windowBlock(uint8_t winNo, int j)
    {
        WinVal_T w = win(winNo);
        w.Switch = 1;
        w.WinStartX = 100 + 10 * j;
        w.WinStartY = 20 + j;
        w.TransparencyLevel = static_cast<uint8_t>(60 + j);
        return w;
    }
    static WinPastePara_T cutBlock(uint8_t winNo, int j)
    {
        WinPastePara_T c = layer()->WindowCorpsParaReg.WinCut[winNo];
        SourcePara_T& shown = c.WinPaste[c.GrpNo];
        shown.InCropEn = 1;
        shown.InCropStartX = static_cast<uint16_t>(16 * (j + 1));
        shown.InCropWidth = 960;
        shown.InCropHeight = 540;
        c.Switch = 1; // the crop of the shown group is on
        return c;
    }

    Bytes m_queued;
};

TEST_P(BlockPlacement, AllWindowsWrite)
{
    const PlacementCase& c = GetParam();
    Bytes data = cat({{9, 1}, Bytes(14, 0xEE)});
    WindowPara_T expected {};
    expected.WinMax = 3;
    expected.WinTotal = 1;
    for (int k = 0; k < 3; ++k)
        expected.Win[k] = c.slotFrom[k] < 0 ? win(k) : windowBlock(c.winNos[c.slotFrom[k]], c.slotFrom[k]);
    for (size_t j = 0; j < c.winNos.size(); ++j)
        data = cat({data, bytesOf(windowBlock(c.winNos[j], static_cast<int>(j)))});

    write(kWin, data);
    EXPECT_EQ(bytesOf(expected), m_queued);
    EXPECT_EQ(bytesOf(expected), windowRecord());
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
}

TEST_P(BlockPlacement, AllCropsWrite)
{
    const PlacementCase& c = GetParam();
    Bytes data = Bytes(16, 0xEE);
    WindowsCutPara_T expected {};
    expected.WinTotal = 3;
    expected.SgnTotal = 8;
    for (int k = 0; k < 3; ++k) {
        expected.WinCut[k] = c.slotFrom[k] < 0 ? layer()->WindowCorpsParaReg.WinCut[k]
                                               : cutBlock(c.winNos[c.slotFrom[k]], c.slotFrom[k]);
    }
    for (size_t j = 0; j < c.winNos.size(); ++j)
        data = cat({data, bytesOf(cutBlock(c.winNos[j], static_cast<int>(j)))});

    write(kCut, data);
    EXPECT_EQ(bytesOf(expected), m_queued);
    EXPECT_EQ(bytesOf(expected), cutRecord());
    EXPECT_EQ(cutRecord(), flash(0xEE00, 412));
}

INSTANTIATE_TEST_SUITE_P(Windows, BlockPlacement, ::testing::ValuesIn(kPlacementCases),
                         [](const ::testing::TestParamInfo<PlacementCase>& i) { return std::string(i.param.name); });

// A whole window without a group (255) is applied, its layer switched off; the other windows stay as they are.
TEST_F(WindowChanges, AWholeWindowWithoutAGroupIsAppliedWithItsLayerOff)
{
    // Error lines only: a window without a group is no failure.
    g_logLevel = 0;
    CTrace::instance()->reset_for_test();
    const Bytes off = scalerRecords(1, _scaler_pair_param_t {}).first;
    ASSERT_EQ(0, off[0]); // the layer's scaler is off
    WinVal_T none = win(1);
    none.Switch = 1;
    none.GrpNo = 0xFF;
    none.InputSource = 0xFF;
    none.WinStartX = 320;
    const Bytes before0 = bytesOf(win(0));
    write(kWin + 0x40, bytesOf(none));
    EXPECT_EQ(bytesOf(none), bytesOf(win(1)));
    EXPECT_EQ(before0, bytesOf(win(0)));
    ASSERT_EQ(1u, writesTo(0x21000));
    EXPECT_EQ(off, fpgaWrites()[0].data);
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
    ASSERT_EQ(1u, layerReports(1).size());
    EXPECT_EQ(bytesOf(none), layerReports(1)[0].data);

    // In the all-windows form too; window 2 is the one without a group now.
    WindowPara_T all = layer()->WindowParaReg;
    all.Win[1].GrpNo = 1;
    all.Win[1].InputSource = kHdmiB;
    all.Win[2].Switch = 1;
    all.Win[2].GrpNo = 0xFF;
    all.Win[2].InputSource = 0xFF;
    write(kWin, bytesOf(all));
    EXPECT_EQ(bytesOf(all.Win[2]), bytesOf(win(2)));
    EXPECT_EQ(1, win(1).GrpNo);
    EXPECT_EQ(1u, writesTo(0x21000));
    ASSERT_EQ(1u, writesTo(0x22000));
    for (const FpgaWrite& f : fpgaWrites()) {
        if (f.addr == 0x22000) {
            EXPECT_EQ(scalerRecords(2, _scaler_pair_param_t {}).first, f.data);
        }
    }
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
    EXPECT_EQ(std::string::npos, readFile(CTrace::instance()->current_file_name()).find("Error:"));
    g_logLevel = 4;
    CTrace::instance()->reset_for_test();
}

// ---------------------------------------------------------------------------------------------------------------
// The source transition of the main window.

TEST_F(WindowChanges, AGroupOnlyChangeOfTheMainWindowIsASoftTransition)
{
    global()->VR_State.SourceEffect = 1;
    global()->VR_State.SourceEffectTime = 0; // the 128 steps without delay
    const Bytes win1 = bytesOf(win(1));
    const Bytes coef1 = bytesOf(layer()->WindowCoefParaReg[1]);
    const Bytes cut1 = bytesOf(layer()->WindowCorpsParaReg.WinCut[1]);
    WinVal_T w = win(0);
    w.GrpNo = 1;
    w.InputSource = kHdmiB;
    write(kWin + 0x10, bytesOf(w));

    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(0x3013u, writes[0].addr);
    EXPECT_EQ(hexBytes("01 80"), writes[0].data);
    EXPECT_EQ(128u + 1u, writesTo(0x3014)); // 0 once, then the ramp
    std::vector<uint8_t> ramp;
    for (const FpgaWrite& f : writes)
        if (f.addr == 0x3014)
            ramp.push_back(f.data[0]);
    EXPECT_EQ(0, ramp[0]);
    EXPECT_EQ(0, ramp[1]);
    EXPECT_EQ(127, ramp.back());
    // Layer 1 shows the old source, then gets its own window back; the mix ends switched off. The mosaic follows
    // the whole-window change last: its regions and output, latched as input parameters.
    EXPECT_EQ(2u, writesTo(0x21000));
    ASSERT_LE(6u, writes.size());
    const size_t end = writes.size() - kMosaicWrites.size();
    EXPECT_EQ(0x3013u, writes[end - 2].addr);
    EXPECT_EQ(Bytes {0}, writes[end - 2].data);
    EXPECT_EQ(Bytes {0x01}, writes[end - 1].data);
    const std::vector<uint32_t> addresses = writeAddresses();
    EXPECT_EQ(kMosaicWrites, std::vector<uint32_t>(addresses.end() - kMosaicWrites.size(), addresses.end()));
    EXPECT_EQ(Bytes {0x02}, writes.back().data);
    EXPECT_EQ(win1, bytesOf(win(1)));
    EXPECT_EQ(coef1, bytesOf(layer()->WindowCoefParaReg[1]));
    EXPECT_EQ(cut1, bytesOf(layer()->WindowCorpsParaReg.WinCut[1]));
    EXPECT_EQ(0, layer()->LayerMainLastGrpNo);
    EXPECT_EQ(0, layer()->LayerSourceChangeOnlyFlg);
    // The crop of the new group is reported.
    EXPECT_EQ(1u, reportsAt(zorv::reg::windowCropReport(0, 1)).size());
    EXPECT_EQ(windowRecord(), flash(0xE800, 160));
}

// Every FPGA write of a transition in order: layer 1 holds the old group at window 0's place, with window 0's crop
// of that group, its priority and its transparency; layer 0 takes the new group; layer 1 gets window 1 back.
TEST_F(WindowChanges, ATransitionWritesItsStepsInOrder)
{
    global()->VR_State.SourceEffect = 1;
    global()->VR_State.SourceEffectTime = 0;
    win(0).TransparencyLevel = 50;
    layer()->WindowCorpsParaReg.WinCut[0].WinPaste[0].InCropEn = 1;
    layer()->WindowCoefParaReg[0].WinSrc[0] = WindowsCoefPara_T {8192, 0, 16384, 16384}; // 480, 0, 960 x 540
    write(kWin + 0x12, {1, 0, 0});

    struct Step {
        uint32_t addr;
        Bytes data;
    };
    const auto held = scalerRecords(1, pairOf(1, channelOf(0), 2, {480, 0, 960, 540}, {0, 0, 1920, 1080}));
    const auto shown = scalerRecords(0, pairOf(1, channelOf(1), 2, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}));
    const auto back = scalerRecords(1, pairOf(0, channelOf(1), 1, {0, 0, 1920, 1080}, {0, 0, 960, 540}));
    std::vector<Step> expected = {
        {0x3013, {0x01, 0x80}}, {0x0000, {0x01}},                                  // the mix starts
        {0x21000, held.first},  {0x21040, held.second}, {0x2106A, {64}}, {0x0000, {0x04}}, // the old source held
        {0x3014, {0}},          {0x0000, {0x01}},                                  // layer 1 only
        {0x20000, shown.first}, {0x20040, shown.second}, {0x2006A, {64}}, {0x0000, {0x04}}, // the new source
    };
    for (uint8_t level = 0; level < 128; ++level) {
        expected.push_back({0x3014, {level}});
        expected.push_back({0x0000, {0x01}});
    }
    const std::vector<Step> tail = {
        {0x21000, back.first}, {0x21040, back.second}, {0x2106A, {128}}, {0x0000, {0x04}}, // window 1 again
        {0x3013, {0}},         {0x0000, {0x01}},                                          // the mix ends
    };
    expected.insert(expected.end(), tail.begin(), tail.end());

    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_EQ(expected.size(), writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        EXPECT_EQ(0, writes[i].index) << "write " << i;
        EXPECT_EQ(expected[i].addr, writes[i].addr) << "write " << i;
        EXPECT_EQ(expected[i].data, writes[i].data) << "write " << i;
    }
}

TEST_F(WindowChanges, AMoveWithTheGroupChangeIsProgrammedDirectly)
{
    global()->VR_State.SourceEffect = 1;
    WinVal_T w = win(0);
    w.GrpNo = 1;
    w.InputSource = kHdmiB;
    w.WinStartX = 8;
    write(kWin + 0x10, bytesOf(w));
    EXPECT_EQ(0u, writesTo(0x3013));
    EXPECT_EQ(1u, writesTo(0x20000));
    EXPECT_EQ(1u, reportsAt(zorv::reg::windowCropReport(0, 1)).size());

    // With window 1 on, a group-only change is programmed directly as well.
    win(1).Switch = 1;
    w = win(0);
    w.GrpNo = 2;
    w.InputSource = layer()->InputSolutionSaveAllTimes[2].InSourceCode;
    write(kWin + 0x10, bytesOf(w));
    EXPECT_EQ(0u, writesTo(0x3013));
}

struct TransitionCase {
    const char* name;
    uint8_t window;
    uint8_t group;
    uint8_t effect;
    uint8_t window1On;
    uint8_t bypass;
    uint8_t startGroup; // window 0's group before the write
    bool transition;
};

const TransitionCase kTransitionCases[] = {
    {"MainWindowAlone", 0, 1, 1, 0, 0, 0, true},
    {"EffectOff", 0, 1, 0, 0, 0, 0, false},
    {"Window1On", 0, 1, 1, 1, 0, 0, false},
    {"ToTheMosaic", 0, 7, 1, 0, 0, 0, false},
    {"FromTheMosaic", 0, 1, 1, 0, 0, 7, false},
    {"Bypass", 0, 1, 1, 0, 1, 0, false},
    {"SameGroup", 0, 0, 1, 0, 0, 0, false},
    {"Window2", 2, 1, 1, 0, 0, 0, false},
};

void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class SourceTransition : public WindowChanges, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(SourceTransition, OnlyForTheMainWindowShownAlone)
{
    const TransitionCase& c = GetParam();
    global()->VR_State.SourceEffect = c.effect;
    global()->VR_State.SourceEffectTime = 0;
    global()->VR_State.VideoBypass = c.bypass;
    win(1).Switch = c.window1On;
    win(0).GrpNo = c.startGroup;
    win(0).InputSource = layer()->InputSolutionSaveAllTimes[c.startGroup].InSourceCode;
    write(kWin + 0x12 + 48u * c.window, {c.group, 0, 0});
    EXPECT_EQ(c.transition ? 2u : 0u, writesTo(0x3013));
    EXPECT_EQ(c.group, win(c.window).GrpNo);
    // The window is programmed either way and its crop reported.
    EXPECT_LE(1u, writesTo(0x20000 + 0x1000u * c.window));
    EXPECT_EQ(1u, reportsAt(zorv::reg::windowCropReport(c.window, c.group)).size());
}

INSTANTIATE_TEST_SUITE_P(Windows, SourceTransition, ::testing::ValuesIn(kTransitionCases),
                         [](const ::testing::TestParamInfo<TransitionCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Messages that name no window or group of the records.

TEST_F(WindowChanges, MessagesNamingNoWindowOrGroupChangeNothing)
{
    WinVal_T badWindow = win(0);
    badWindow.WinNo = 3;
    WinVal_T badGroup = win(0);
    badGroup.GrpNo = 8;
    WindowPara_T badAll = layer()->WindowParaReg;
    badAll.Win[1].GrpNo = 200;
    _WinCutInputSendPara_T badCutWindow {3, {kHdmiA, 0, 1, 0, 0, 64, 64}};
    _WinCutInputSendPara_T badCutGroup {0, {kHdmiA, 8, 1, 0, 0, 64, 64}};

    const Bytes windows = windowRecord();
    const Bytes cuts = cutRecord();
    post(WindowSwitchParaKey, _WindowSwitchPara_T {3, 1});
    post(WindowSourceParaKey, _WindowSourcePara_T {3, 0});
    post(WindowSourceParaKey, _WindowSourcePara_T {0, 8});
    post(WindowPosParaKey, _WindowPosPara_T {3, 0, 0, 100, 100});
    post(WindowPriorityKey, _WindowPriorityPara_T {3, 0});
    post(WindowTransparencyKey, _WindowTransparencyPara_T {200, 50});
    post(WindowCutParaKey, badCutWindow);
    post(WindowCutParaKey, badCutGroup);
    post(WindowAllParaKey, badWindow);
    post(WindowAllParaKey, badGroup);
    post(AllWindowParaKey, badAll);
    EXPECT_EQ(11, runChanges());

    EXPECT_EQ(windows, windowRecord());
    EXPECT_EQ(cuts, cutRecord());
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(Bytes(160, 0xFF), flash(0xE800, 160));
    EXPECT_EQ(Bytes(412, 0xFF), flash(0xEE00, 412));
}

} // namespace
