// Layer programming: the scaler pair a window becomes, and the FPGA writes of one layer in their order.

#include "windows_fixture.h"

#include <array>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// The fields of a packed rectangle, read by value.
using Rect = std::array<int32_t, 4>;
Rect rect(const _pos_t& p) { return {p.x, p.y, p.width, p.height}; }

// Builds the expected bytes from a pair with scalerRecords, so a test states what a layer shows
// and leaves the encoding to the helper.
class LayerProgramming : public WindowsFixture {
protected:
    // The writes of one layer run: input-scaler record, output-scaler record, then what follows them.
    void expectLayerRecords(const std::vector<FpgaWrite>& writes, size_t at, uint8_t layerNo,
                            const _scaler_pair_param_t& pair)
    {
        // Two writes must exist from position at: with at 0, a list of one stops here. A failed
        // ASSERT leaves only this helper, so a caller that reads further writes needs its own size
        // check.
        ASSERT_GT(writes.size(), at + 1);
        const auto expected = scalerRecords(layerNo, pair);
        // Layers lie 0x1000 apart and the output record 0x40 above the input one: layer 1 gives
        // 0x21000 and 0x21040.
        EXPECT_EQ(0x20000u + layerNo * 0x1000u, writes[at].addr);
        EXPECT_EQ(expected.first, writes[at].data);
        EXPECT_EQ(0x20040u + layerNo * 0x1000u, writes[at + 1].addr);
        EXPECT_EQ(expected.second, writes[at + 1].data);
    }
};

// ---------------------------------------------------------------------------------------------------------------
// The pair of a window.

struct PairCase {
    // Becomes the last part of the test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    uint16_t width, height;
    uint8_t interlaced;
    uint8_t group;
    uint8_t cropEn;
    // Each value is a share of the input in 32768ths: 16384 of 1920 pixels is 960, 8192 of 1080
    // lines is 270.
    WindowsCoefPara_T coef; // cropstartx, cropstarty, width, height
    // The FPGA order runs the other way: 0 becomes 2, 1 stays 1, 2 becomes 0.
    uint8_t priority;
    _pos_t source;          // expected
    uint8_t fpgaPriority;   // expected
};

// A crop that passes an edge falls back to the full extent on that axis only: 24576 starts at
// 1440, and 1440 + 960 is more than 1920, so x is 0 and the width 1920 while the height stays 540.
// For an interlaced input on group 0 the shares apply to the halved height: 8192 of 540 lines is
// 135.
const PairCase kPairCases[] = {
    {"HalfCrop", 1920, 1080, 0, 0, 1, {0, 0, 16384, 16384}, 0, {0, 0, 960, 540}, 2},
    {"QuarterCropAtCentre", 1920, 1080, 0, 0, 1, {8192, 8192, 16384, 16384}, 1, {480, 270, 960, 540}, 1},
    // 683 / 32768 of 1920 is 40 pixels: the input scaler takes at least 64.
    {"NarrowCropWidened", 1920, 1080, 0, 0, 1, {0, 0, 683, 16384}, 2, {0, 0, 64, 540}, 0},
    {"CropPastTheRightEdge", 1920, 1080, 0, 0, 1, {24576, 0, 16384, 16384}, 0, {0, 0, 1920, 540}, 2},
    {"CropPastTheBottom", 1920, 1080, 0, 0, 1, {0, 24576, 16384, 16384}, 0, {0, 0, 960, 1080}, 2},
    {"CropOffIsTheWholeInput", 1280, 720, 0, 0, 0, {0, 0, 16384, 16384}, 0, {0, 0, 1280, 720}, 2},
    {"CropOffWithoutSize", 0, 0, 0, 0, 0, {0, 0, 0, 0}, 0, {0, 0, 1920, 1080}, 2},
    {"CropEnableOtherThanOneIsOff", 1920, 1080, 0, 0, 2, {0, 0, 16384, 16384}, 0, {0, 0, 1920, 1080}, 2},
    {"InterlacedHdmiHalvesTheHeight", 1920, 1080, 1, 0, 0, {0, 0, 0, 0}, 0, {0, 0, 1920, 540}, 2},
    {"InterlacedHdmiCropHalvesYToo", 1920, 1080, 1, 0, 1, {0, 8192, 16384, 16384}, 0, {0, 135, 960, 270}, 2},
    {"InterlacedSdiKeepsItsFrame", 1920, 1080, 1, 4, 0, {0, 0, 0, 0}, 0, {0, 0, 1920, 1080}, 2},
    {"PriorityOutsideTheThreeIsBottom", 1920, 1080, 0, 0, 0, {0, 0, 0, 0}, 7, {0, 0, 1920, 1080}, 0},
};

// GoogleTest finds this by argument type; without it a failing row would print as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class WinInfoConvertCases : public LayerProgramming, public ::testing::WithParamInterface<PairCase> {};

TEST_P(WinInfoConvertCases, BuildsTheScalerPair)
{
    const PairCase& c = GetParam();
    FromFPGA_T res {};
    res.InSourceWidth = c.width;
    res.InSourceHeight = c.height;
    res.InSourceInterlanced = c.interlaced;
    res.InSourceTimeState = 3;
    WinVal_T w {};
    w.Switch = 1;
    w.GrpNo = c.group;
    w.Priority = c.priority;
    w.InputSource = 0x12; // not the group's code: the pair's run corrects it
    // A window may start left of the screen; the negative start must reach layer_pos unchanged,
    // with no clipping.
    w.WinStartX = -10;
    w.WinStartY = 20;
    w.WinWidth = 800;
    w.WinHeight = 600;
    WinPastePara_T paste {};
    paste.WinPaste[c.group].InCropEn = c.cropEn;
    WindowsCoefPara_T coef = c.coef;
    ScreenPos_T scr {5, 6, 1920, 1080};
    _scaler_pair_param_t pair {};

    layer()->WinInfoConvert(&res, &w, &paste, &coef, &scr, &pair);

    EXPECT_EQ(rect(c.source), rect(pair.source_pos));
    EXPECT_EQ(c.fpgaPriority, pair.priority);
    EXPECT_EQ(1, pair.ctrl);
    EXPECT_EQ(channelOf(c.group), pair.ch);
    EXPECT_EQ((Rect {-10, 20, 800, 600}), rect(pair.layer_pos));
    // The screen rectangle passes through with its 5, 6 offset, which is not added to the window's
    // position.
    EXPECT_EQ((Rect {5, 6, 1920, 1080}), rect(pair.output_pos));
    const uint8_t groupCode = static_cast<uint8_t>(
        InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(c.group))->src_code);
    // Here the group decides and the code follows: the conversion writes the group's code back
    // into the window.
    EXPECT_EQ(groupCode, w.InputSource);
}

INSTANTIATE_TEST_SUITE_P(Windows, WinInfoConvertCases, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& i) { return std::string(i.param.name); });

TEST_F(LayerProgramming, AGroupWithoutSourceLeavesThePairCleared)
{
    // Group 5 loses its source from the table.
    InputSource::getInstance()->gsource[5].group = EN_INPUT_INVALID;
    FromFPGA_T res = layer()->InputSolutionSaveAllTimes[5];
    WinVal_T w {};
    w.Switch = 1;
    w.GrpNo = 5;
    w.WinWidth = 100;
    WinPastePara_T paste {};
    WindowsCoefPara_T coef {};
    ScreenPos_T scr {0, 0, 1920, 1080};
    _scaler_pair_param_t pair {};
    layer()->WinInfoConvert(&res, &w, &paste, &coef, &scr, &pair);
    // Comparing all bytes covers ctrl, channel, priority and the rectangles at once, although the
    // window itself is switched on.
    EXPECT_EQ(bytesOf(_scaler_pair_param_t {}), bytesOf(pair));
}

// ---------------------------------------------------------------------------------------------------------------
// The writes of a layer.

TEST_F(LayerProgramming, OneLayerWritesBothRecordsAndTheTransparencyThenLatchesOnlyWhenAsked)
{
    // The second argument asks for the latch: 0 sends the two scaler records and the transparency
    // only.
    layer()->WindowsUpdate(0, 0);
    std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_EQ(3u, writes.size());
    expectLayerRecords(writes, 0, 0, pairOf(1, channelOf(0), 2, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}));
    EXPECT_EQ(0x2006Au, writes[2].addr);
    EXPECT_EQ(Bytes {128}, writes[2].data);

    clearFpgaWrites();
    layer()->WindowsUpdate(0, 1);
    writes = fpgaWrites();
    ASSERT_EQ(4u, writes.size());
    EXPECT_EQ(0x0000u, writes.back().addr);
    EXPECT_EQ(Bytes {0x04}, writes.back().data);
}

TEST_F(LayerProgramming, TransparencyGoesOutIn128ths)
{
    struct Case {
        uint8_t layerNo;
        uint8_t level;
        uint8_t written;
    };
    // The level is a percentage and the division truncates: 99 * 128 / 100 is 126.72 and goes out
    // as 126, 1 gives 1.28 and goes out as 1.
    const Case cases[] = {{0, 100, 128}, {1, 50, 64}, {2, 1, 1}, {1, 0, 0}, {2, 99, 126}};
    for (const Case& c : cases) {
        win(c.layerNo).TransparencyLevel = c.level;
        clearFpgaWrites();
        layer()->TransparencyChangedHnadler(c.layerNo);
        const std::vector<FpgaWrite> writes = fpgaWrites();
        // This handler sends no scaler records, and it latches by itself, unlike WindowsUpdate
        // with 0.
        ASSERT_EQ(2u, writes.size());
        EXPECT_EQ(0x2006Au + c.layerNo * 0x1000u, writes[0].addr);
        EXPECT_EQ(Bytes {c.written}, writes[0].data) << int(c.level);
        EXPECT_EQ(0x0000u, writes[1].addr);
        EXPECT_EQ(Bytes {0x04}, writes[1].data);
    }
}

TEST_F(LayerProgramming, TheRecordFollowsTheSourceTableFromTheNextRun)
{
    // Window 1 names group 0 but shows group 1's source code.
    win(1).GrpNo = 0;
    win(1).InputSource = kHdmiB;
    // WindowsUpdate looks up the group by source code and corrects the window record, the reverse
    // of WinInfoConvert, which takes the group as given.
    layer()->WindowsUpdate(1, 0);
    EXPECT_EQ(1, win(1).GrpNo);

    // A code the table does not know leaves the group alone.
    win(2).InputSource = 0x55;
    layer()->WindowsUpdate(2, 0);
    EXPECT_EQ(2, win(2).GrpNo);
}

TEST_F(LayerProgramming, AWindowWithoutAGroupIsProgrammedOff)
{
    // A group number no input has (from a stored record) reads no resolution or crop: the layer goes off.
    win(0).GrpNo = 9;
    // The code has to be unknown as well: a known one would replace group 9 with its own group, as
    // the test above shows.
    win(0).InputSource = 0xFF;
    layer()->WindowsUpdate(0, 1);
    const std::vector<FpgaWrite> writes = fpgaWrites();
    // Being off does not skip the run: the cleared records, the transparency and the latch still
    // go out.
    ASSERT_EQ(4u, writes.size());
    expectLayerRecords(writes, 0, 0, _scaler_pair_param_t {});
    EXPECT_EQ(0, writes[0].data[0]); // input scaler off
    EXPECT_EQ(0, writes[1].data[0]); // output scaler off
    EXPECT_EQ(9, win(0).GrpNo);
}

TEST_F(LayerProgramming, APixelWindowOnAnInputWithoutSizeIsProgrammedWithoutFault)
{
    layer()->InputSolutionSaveAllTimes[0].InSourceWidth = 0;
    layer()->InputSolutionSaveAllTimes[0].InSourceHeight = 0;
    // The crop must be on: with it off, an input without size counts as 1920 x 1080, as the
    // CropOffWithoutSize row shows.
    layer()->WindowCorpsParaReg.WinCut[0].WinPaste[0].InCropEn = 1;
    layer()->WindowCoefParaReg[0].WinSrc[0] = WindowsCoefPara_T {100, 100, 16384, 16384};
    win(0).WinWidth = 1;
    win(0).WinHeight = 1;
    Data_Screen::getInstance()->Screen2ParaReg.ScrNo[0] = ScreenPos_T {0, 0, 1, 1};
    layer()->WindowsUpdate(0, 1);
    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_EQ(4u, writes.size());
    // Any share of zero pixels is zero, and the minimum width of 64 is not applied, yet the pair
    // stays on.
    expectLayerRecords(writes, 0, 0, pairOf(1, channelOf(0), 2, {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}));
}

TEST_F(LayerProgramming, SideBySide3DDoublesTheLayerAndEndsTheOutputWithIt)
{
    global()->_3DPara.Enable = 0xA8;
    global()->_3DPara.VideoType = 0x28;
    // The screen is twice the window's width, so that the doubled layer fits and the cut of the
    // output to 1920 can be seen.
    Data_Screen::getInstance()->Screen2ParaReg.ScrNo[0] = ScreenPos_T {0, 0, 3840, 1080};
    layer()->WindowsUpdate(0, 0);
    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_EQ(4u, writes.size());
    expectLayerRecords(writes, 0, 0,
                       pairOf(1, channelOf(0), 2, {0, 0, 1920, 1080}, {0, 0, 3840, 1080}, {0, 0, 1920, 1080}));
    // After the transparency, where the right eye starts.
    EXPECT_EQ(0x20073u, writes[3].addr);
    EXPECT_EQ(4u, writes[3].data.size());

    // Window 1 is never a 3D layer.
    clearFpgaWrites();
    win(1).Switch = 1;
    // The 3D mode is still set, yet this layer keeps its 1920 width and the full 3840 output.
    win(1).WinWidth = 1920;
    layer()->WindowsUpdate(1, 0);
    expectLayerRecords(fpgaWrites(), 0, 1,
                       pairOf(1, channelOf(1), 1, {0, 0, 1920, 1080}, {0, 0, 1920, 540}, {0, 0, 3840, 1080}));
}

TEST_F(LayerProgramming, TheCustomTestPatternFillsTheScreenWithoutTransparency)
{
    global()->TestCustomDisp_flag = 1;
    global()->TestCustomSrcPos = _pos_t {0, 0, 1280, 720};
    // A width of 200 makes it visible that the pattern ignores the window's own size: the layer
    // below is 1920 wide.
    win(0).WinWidth = 200;
    layer()->WindowsUpdate(0, 0);
    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_EQ(2u, writes.size());
    expectLayerRecords(writes, 0, 0, pairOf(1, 0, 2, {0, 0, 1280, 720}, {0, 0, 1920, 1080}));
}

TEST_F(LayerProgramming, InBypassWindow0AlsoProgramsThePreview)
{
    global()->VR_State.VideoBypass = 1;
    Data_Screen::getInstance()->SolutionParaReg.MvrRes.OutResHor = 1280;
    Data_Screen::getInstance()->SolutionParaReg.MvrRes.OutResVer = 720;
    Data_Screen::getInstance()->pvw_output_change_flg = 1;
    layer()->WindowsUpdate(0, 1);
    const std::vector<FpgaWrite> writes = fpgaWrites();
    // Four writes of the window's layer, two for 0x3015 and its latch, three for the preview's
    // records and their latch.
    ASSERT_EQ(9u, writes.size());
    EXPECT_EQ(0x0000u, writes[3].addr); // the layer's own latch comes first
    EXPECT_EQ(0x3015u, writes[4].addr);
    EXPECT_EQ(Bytes {1}, writes[4].data);
    EXPECT_EQ(0x0000u, writes[5].addr);
    EXPECT_EQ(Bytes {0x01}, writes[5].data);
    // The preview shows the bypassed input, group 0's 1920 x 1080, at the preview size.
    const auto preview = scalerRecords(3, pairOf(1, 0, 0, {0, 0, 1920, 1080}, {0, 0, 1280, 720}, {0, 0, 1280, 720}));
    EXPECT_EQ(0x23000u, writes[6].addr);
    EXPECT_EQ(preview.first, writes[6].data);
    EXPECT_EQ(0x23040u, writes[7].addr);
    EXPECT_EQ(preview.second, writes[7].data);
    EXPECT_EQ(0x0000u, writes[8].addr);
    EXPECT_EQ(Bytes {0x04}, writes[8].data);

    // Another window leaves the preview alone; a preview without a size is not written at all.
    clearFpgaWrites();
    layer()->WindowsUpdate(1, 0);
    EXPECT_EQ(3u, fpgaWrites().size());
    Data_Screen::getInstance()->SolutionParaReg.MvrRes.OutResHor = 0;
    clearFpgaWrites();
    // A zero width is enough, with the height still 720. The update still writes 0x3015 and its
    // latch; only the scaler records and the latch after them are left out.
    layer()->PvwWindowsUpdate(0);
    EXPECT_EQ((std::vector<uint32_t> {0x3015, 0x0000}), writeAddresses());
}

} // namespace
