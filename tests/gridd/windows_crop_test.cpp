// Window crops: pixels to fractions and back, the limits, the refresh after an input change and the crop report.

#include "flashlayout.h"
#include "registermap.h"
#include "windows_fixture.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

TEST(CropArithmetic, RoundedFractionIsHalfUp)
{
    struct Case {
        uint16_t v, f;
        uint32_t r;
    };
    const Case cases[] = {
        {1920, 8192, 480}, {1920, 16384, 960}, {1280, 8192, 320}, {720, 8192, 180}, {1280, 16384, 640},
        {1920, 683, 40},                   // 40.02
        {1, 16384, 1}, {1, 16383, 0},      // exactly a half rounds up, just below it down
        {1001, 16384, 501}, {1000, 16400, 500},
        {1920, 32768, 1920},               // the whole width
        {65535, 65535, 131068},            // the product stays inside 32 bits
        {0, 65535, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.r, RoundedFraction(c.v, c.f)) << c.v << " x " << c.f;
}

TEST(CropArithmetic, CropFractionIsTheTruncatedShare)
{
    EXPECT_EQ(8192, CropFraction(480, 1920));
    EXPECT_EQ(16384, CropFraction(960, 1920));
    EXPECT_EQ(32768, CropFraction(1080, 1080));
    EXPECT_EQ(682, CropFraction(40, 1920)); // 682.67, truncated
    EXPECT_EQ(0, CropFraction(100, 0));     // never a division by zero
}

class Crops : public WindowsFixture {
protected:
    SourcePara_T& pixels(int w, int g) { return layer()->WindowCorpsParaReg.WinCut[w].WinPaste[g]; }
    WindowsCoefPara_T& fractions(int w, int g) { return layer()->WindowCoefParaReg[w].WinSrc[g]; }
    FromFPGA_T& input(int g) { return layer()->InputSolutionSaveAllTimes[g]; }

    void setPixels(int w, int g, uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint8_t en = 1)
    {
        SourcePara_T& p = pixels(w, g);
        p.GrpNo = static_cast<uint8_t>(g);
        p.InCropEn = en;
        p.InCropStartX = x;
        p.InCropStartY = y;
        p.InCropWidth = width;
        p.InCropHeight = height;
    }

    static void expectPixels(const SourcePara_T& p, uint16_t x, uint16_t y, uint16_t width, uint16_t height)
    {
        EXPECT_EQ(+x, +p.InCropStartX);
        EXPECT_EQ(+y, +p.InCropStartY);
        EXPECT_EQ(+width, +p.InCropWidth);
        EXPECT_EQ(+height, +p.InCropHeight);
    }

    // The crop reports of one window and group.
    std::vector<SentFrame> cropReports(int w, int g) { return reportsAt(zorv::reg::windowCropReport(w, g)); }
};

TEST_F(Crops, ACropRoundTripsThroughFractionsWhenTheInputChanges)
{
    // Window 0 shows group 0: a 960 x 540 crop at 480, 270 on its 1920 x 1080 input.
    setPixels(0, 0, 480, 270, 960, 540);
    layer()->WindowsCutParaHandler(0);
    const WindowsCoefPara_T& c = fractions(0, 0);
    EXPECT_EQ(+8192, +c.cropstartx);
    EXPECT_EQ(+8192, +c.cropstarty);
    EXPECT_EQ(+16384, +c.width);
    EXPECT_EQ(+16384, +c.height);
    EXPECT_EQ(1, layer()->WindowCorpsParaReg.WinCut[0].Switch);
    // The three fraction blocks are stored together; window 0, group 0 leads them.
    EXPECT_EQ(hexBytes("00 20 00 20 00 40 00 40"), flash(zorv::kFlashWorkingSceneCropFractions, 8));
    EXPECT_EQ(bytesOf(layer()->WindowCoefParaReg), flash(0xEC00, 192));
    // The layer is programmed with the crop and latched.
    const std::vector<FpgaWrite> writes = fpgaWrites();
    ASSERT_EQ(4u, writes.size());
    EXPECT_EQ(scalerRecords(0, pairOf(1, channelOf(0), 2, {480, 270, 960, 540}, {0, 0, 1920, 1080})).first,
              writes[0].data);
    EXPECT_EQ(0x0000u, writes[3].addr);

    // The input becomes 1280 x 720: the same share of the picture stays selected.
    input(0).InSourceWidth = 1280;
    input(0).InSourceHeight = 720;
    clearFpgaWrites();
    layer()->InputSrcChangedModify(0);
    expectPixels(pixels(0, 0), 320, 180, 640, 360);
    EXPECT_EQ(bytesOf(layer()->WindowCorpsParaReg), flash(zorv::kFlashWorkingSceneWindowCuts, 412));
    // Window 0 is on and shows group 0: programmed again and its crop reported.
    EXPECT_EQ(4u, fpgaWrites().size());
    const std::vector<SentFrame> reports = cropReports(0, 0);
    ASSERT_EQ(1u, reports.size());
    // Cleared code and group, crop on, 320, 180, 640, 360.
    EXPECT_EQ(hexBytes("00 00 01 40 01 B4 00 80 02 68 01 00 00 00 00 00"), reports[0].data);
}

TEST_F(Crops, WithoutTimingACropIsMeasuredAgainst1920x1080)
{
    input(2).InSourceTimeState = 0;
    input(2).InSourceWidth = 3840;
    input(2).InSourceHeight = 2160;
    setPixels(1, 2, 480, 270, 960, 540);
    // A timing that reports no size is measured the same way.
    input(3).InSourceWidth = 0;
    input(3).InSourceHeight = 0;
    setPixels(1, 3, 960, 540, 480, 270);
    layer()->WindowsCutParaHandler(1);
    EXPECT_EQ(bytesOf(WindowsCoefPara_T {8192, 8192, 16384, 16384}), bytesOf(fractions(1, 2)));
    EXPECT_EQ(bytesOf(WindowsCoefPara_T {16384, 16384, 8192, 8192}), bytesOf(fractions(1, 3)));
    // Group 4 keeps its 1920 x 1080 input.
    setPixels(1, 4, 0, 0, 1920, 540);
    layer()->WindowsCutParaHandler(1);
    EXPECT_EQ(bytesOf(WindowsCoefPara_T {0, 0, 32768, 16384}), bytesOf(fractions(1, 4)));
}

TEST_F(Crops, TheSourceCodeOfEachEntryFollowsTheSourceTable)
{
    setPixels(0, 1, 0, 0, 100, 100);
    pixels(0, 1).InputSourceCode = 0x10;
    // An entry that names a group without a source gets the code 255 and keeps its crop.
    InputSource::getInstance()->gsource[6].group = EN_INPUT_INVALID;
    setPixels(0, 6, 10, 20, 300, 400);
    layer()->WindowsCutParaHandler(0);
    EXPECT_EQ(kHdmiB, pixels(0, 1).InputSourceCode);
    EXPECT_EQ(0xFF, pixels(0, 6).InputSourceCode);
    expectPixels(pixels(0, 6), 10, 20, 300, 400);
}

TEST_F(Crops, FractionsBackToPixelsAreLimited)
{
    struct Case {
        const char* name;
        WindowsCoefPara_T c; // cropstartx, cropstarty, width, height
        uint16_t x, y, width, height;
    };
    const Case cases[] = {
        {"Exact", {8192, 8192, 16384, 16384}, 480, 270, 960, 540},
        {"Width30Widened", {0, 0, 512, 16384}, 0, 0, 64, 540},       // 512 / 32768 of 1920 = 30
        {"Height10Heightened", {0, 0, 16384, 303}, 0, 0, 960, 64},   // 303 / 32768 of 1080 = 10
        {"StartNearTheEdge", {32427, 0, 1093, 16384}, 0, 0, 1920, 540}, // start 1900, width 64
        {"PastTheBottom", {0, 30000, 16384, 16384}, 0, 0, 960, 1080},
    };
    for (const Case& c : cases) {
        fractions(2, 5) = c.c;
        layer()->WinCorpUpdata(5, &layer()->WindowCorpsParaReg.WinCut[2], &layer()->WindowCoefParaReg[2]);
        SCOPED_TRACE(c.name);
        expectPixels(pixels(2, 5), c.x, c.y, c.width, c.height);
        EXPECT_EQ(layer()->InputSolutionSaveAllTimes[5].InSourceCode, pixels(2, 5).InputSourceCode);
    }
}

TEST_F(Crops, TheReportIsLimitedLikeTheRecordAndLeavesItAlone)
{
    win(2).GrpNo = 5;
    pixels(2, 5).InCropEn = 1;
    fractions(2, 5) = WindowsCoefPara_T {32427, 0, 1093, 512}; // start 1900, width 64, height 17
    const Bytes before = bytesOf(layer()->WindowCorpsParaReg);
    layer()->WindowCutReport(2);
    const std::vector<SentFrame> reports = cropReports(2, 5);
    ASSERT_EQ(1u, reports.size());
    // Start 0, width 1920, height 64.
    EXPECT_EQ(hexBytes("00 00 01 00 00 00 00 80 07 40 00 00 00 00 00 00"), reports[0].data);
    EXPECT_EQ(before, bytesOf(layer()->WindowCorpsParaReg));
    // A window without a group reports nothing.
    clearSent();
    win(2).GrpNo = 0xFF;
    layer()->WindowCutReport(2);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Crops, AnInputChangeRecomputesEveryWindowButProgramsOnlyTheOnesShowingIt)
{
    for (int w = 0; w < 3; ++w)
        fractions(w, 5) = WindowsCoefPara_T {8192, 8192, 16384, 16384};
    input(5).InSourceWidth = 1280;
    input(5).InSourceHeight = 720;

    // No window shows group 5: all three crops are recomputed and stored, nothing is programmed or reported.
    layer()->InputSrcChangedModify(5);
    for (int w = 0; w < 3; ++w)
        expectPixels(pixels(w, 5), 320, 180, 640, 360);
    EXPECT_EQ(bytesOf(layer()->WindowCorpsParaReg), flash(0xEE00, 412));
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_TRUE(sent().empty());

    // Window 1 shows group 5 but is off: reported, not programmed.
    win(1).GrpNo = 5;
    win(1).InputSource = layer()->InputSolutionSaveAllTimes[5].InSourceCode;
    layer()->InputSrcChangedModify(5);
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_EQ(1u, cropReports(1, 5).size());

    // A group outside the eight changes nothing.
    clearSent();
    const Bytes before = bytesOf(layer()->WindowCorpsParaReg);
    layer()->InputSrcChangedModify(8);
    EXPECT_EQ(before, bytesOf(layer()->WindowCorpsParaReg));
    EXPECT_TRUE(sent().empty());
}

} // namespace
