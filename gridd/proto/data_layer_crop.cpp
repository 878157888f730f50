// Window crops in their two forms: pixels of the input (what the register protocol reads and writes) and fractions
// of the input size (what survives a change of the input's resolution and what the layer programming uses).

#include "data_layer.h"

#include "data_common.h"
#include "driverutil.h"
#include "inputSource.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {

const char* const kSrcCodeChanged = "============================ ReadPara SrcCode error changed! src_code:";
const char* const kBannerTail = " ===========================";
constexpr int kMaxSceneNum = 11; // ten stored scenes and the working scene

void traceFractions(const WindowsCoefPara_T& c)
{
    VNTC_LOG(kTraceInfo, "width == " << c.width);
    VNTC_LOG(kTraceInfo, "height == " << c.height);
    VNTC_LOG(kTraceInfo, "cropstartx == " << c.cropstartx);
    VNTC_LOG(kTraceInfo, "cropstarty == " << c.cropstarty);
}

void traceResults(uint32_t width, uint32_t height, uint32_t x, uint32_t y)
{
    VNTC_LOG(kTraceInfo, "InCropWidth == " << width);
    VNTC_LOG(kTraceInfo, "InCropHeight == " << height);
    VNTC_LOG(kTraceInfo, "InCropStartX == " << x);
    VNTC_LOG(kTraceInfo, "InCropStartY == " << y);
}

} // namespace

// Guards the tables that are indexed by window number. Callers pass their own name for the log and
// return on false before they index, so a bad number changes nothing.
bool WindowInRange(unsigned window, const char* what)
{
    if (window < kWindowCount)
        return true;
    VNTC_LOG(kTraceError, what << ": window out of range, ignored, window = " << window);
    return false;
}

// The same guard for the tables indexed by input group. A window may rightly have no group, so
// callers for which that is normal test EN_INPUT_INVALID first and log no error for it.
bool GroupInRange(unsigned group, const char* what)
{
    if (group < EN_INPUT_GROUP_NUM)
        return true;
    VNTC_LOG(kTraceError, what << ": input group out of range, ignored, group = " << group);
    return false;
}

// Forces a crop into a W x H input by changing the caller's variables, each axis by itself. A crop
// that reaches past the edge is neither shifted nor trimmed: it takes the whole axis. With W =
// 1920 and widths above the minimum, x = 920 and width = 1000 stay, as they end exactly at 1920,
// while x = 1000 and width = 1000 end at 2000 and become 0 and 1920.
void LimitCrop(uint32_t W, uint32_t H, uint32_t& x, uint32_t& y, uint32_t& width, uint32_t& height)
{
    // The minimum comes before the edge test because raising a small width can push the crop over
    // the edge. For an input smaller than the minimum the edge test has the last word: the crop
    // becomes the full input, which is 0 wide when W is 0.
    if (width < kMinCropSize)
        width = kMinCropSize;
    if (height < kMinCropSize)
        height = kMinCropSize;
    if (x + width > W) {
        x = 0;
        width = W;
    }
    if (y + height > H) {
        y = 0;
        height = H;
    }
}

// Writes the fractions of all windows and groups as one record, even when a single window changed.
void Data_Layer::StoreCropFractions()
{
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneCropFractions, WindowCoefParaReg,
                                                  "crop fraction record");
}

// Writes the pixel crops of all windows together, so a caller that changes several windows needs
// it once, after its loop.
void Data_Layer::StoreWindowCuts()
{
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneWindowCuts, WindowCorpsParaReg,
                                                  "window crop record");
}

void Data_Layer::StoreWindowRecord()
{
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneWindows, WindowParaReg, "window record");
}

void Data_Layer::StoreInputRecords()
{
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneInputResRecords, InputSolutionSaveAllTimes,
                                                  "input records");
}

// Run this after the pixel entries of the window have been set: it reads them, derives the
// fractions, stores those and programs the window from them. It is the inverse of WinCorpUpdata.
// The pixel sizes and positions stay as they were given, without being limited here.
void Data_Layer::WindowsCutParaHandler(uint8_t WinIn)
{
    if (!WindowInRange(WinIn, "WindowsCutParaHandler"))
        return;
    WinPastePara_T& cut = WindowCorpsParaReg.WinCut[WinIn];
    WindowsCoef_T& coef = WindowCoefParaReg[WinIn];

    // The window's crop switch follows the entry of the group it shows; a window without a group keeps it.
    const uint8_t shown = WindowParaReg.Win[WinIn].GrpNo;
    // The range test runs before the group number is used as an index.
    if (shown != EN_INPUT_INVALID && GroupInRange(shown, "WindowsCutParaHandler"))
        cut.Switch = cut.WinPaste[shown].InCropEn;

    // Every group's pixel crop becomes fractions of that group's stored input.
    for (int i = 0; i < EN_INPUT_GROUP_NUM; ++i) {
        const FromFPGA_T res = InputSolutionSaveAllTimes[i];
        SourcePara_T& entry = cut.WinPaste[i];

        const source_t* src =
            InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(entry.GrpNo));
        if (src != nullptr) {
            VNTC_LOG(kTraceInfo, kSrcCodeChanged << entry.InputSourceCode << " p_src->src_code = " << src->src_code
                                                 << kBannerTail);
            if (entry.InputSourceCode != static_cast<uint8_t>(src->src_code)) {
                entry.InputSourceCode = static_cast<uint8_t>(src->src_code);
                VNTC_LOG(kTraceInfo, kSrcCodeChanged << entry.InputSourceCode << " p_src->src_code = "
                                                     << src->src_code << kBannerTail);
            }
        } else {
            // The pixel entry keeps its crop when its group has no source; just the source code is
            // marked undefined, and the fractions are still computed below.
            entry.InputSourceCode = EN_SC_UNDEFINE;
            VNTC_LOG(kTraceError, kNoSourceTrace);
        }

        // Without valid timing, or with a timing that reports no size, the crop is measured against 1920 x 1080.
        const bool timed = res.InSourceTimeState != 0;
        // Each axis falls back by itself, so neither size handed to CropFraction comes from an
        // unmeasured input. A crop 960 wide on a 1920 input becomes one half, and on a later 3840
        // input WinCorpUpdata turns that half back into 1920 pixels.
        const uint16_t Wi = timed && res.InSourceWidth != 0 ? res.InSourceWidth : kNoTimingWidth;
        const uint16_t Hi = timed && res.InSourceHeight != 0 ? res.InSourceHeight : kNoTimingHeight;
        WindowsCoefPara_T& c = coef.WinSrc[i];
        c.cropstartx = CropFraction(entry.InCropStartX, Wi);
        c.width = CropFraction(entry.InCropWidth, Wi);
        c.cropstarty = CropFraction(entry.InCropStartY, Hi);
        c.height = CropFraction(entry.InCropHeight, Hi);

        VNTC_LOG(kTraceInfo, "WinIn == " << WinIn);
        VNTC_LOG(kTraceInfo, "Group == " << i);
        VNTC_LOG(kTraceInfo, "CropX == " << entry.InCropStartX);
        VNTC_LOG(kTraceInfo, "CropY == " << entry.InCropStartY);
        VNTC_LOG(kTraceInfo, "CropW == " << entry.InCropWidth);
        VNTC_LOG(kTraceInfo, "CropH == " << entry.InCropHeight);
        VNTC_LOG(kTraceInfo, "InSourceWidth == " << res.InSourceWidth);
        VNTC_LOG(kTraceInfo, "InSourceHeight == " << res.InSourceHeight);
        traceFractions(c);
    }

    VNTC_LOG(kTraceInfo, "------------------------------RegisterAddr" << zorv::kFlashWorkingSceneCropFractions
                                                                      << " : MaxSceneNum:" << kMaxSceneNum);
    // One write after the loop covers every group of the window.
    StoreCropFractions();

    // This comes last because the layer is programmed from the fractions computed above.
    WindowsUpdate(WinIn, 1);
}

// Rebuilds the pixel crop of one group from its fractions and the size in
// InputSolutionSaveAllTimes, so that record must hold the new input before the call. The fractions
// are just read, which keeps rounding from adding up over repeated resolution changes. InCropEn is
// left alone, and storing or programming the result is up to the caller.
void Data_Layer::WinCorpUpdata(uint8_t group, WinPastePara_T* win_paste_para, WindowsCoef_T* win_coef_para)
{
    if (win_paste_para == nullptr || win_coef_para == nullptr || !GroupInRange(group, "WinCorpUpdata"))
        return;
    const FromFPGA_T& res = InputSolutionSaveAllTimes[group];
    const WindowsCoefPara_T& c = win_coef_para->WinSrc[group];
    const uint16_t W = res.InSourceWidth;
    const uint16_t H = res.InSourceHeight;

    uint32_t width = RoundedFraction(W, c.width);
    uint32_t height = RoundedFraction(H, c.height);
    uint32_t x = RoundedFraction(W, c.cropstartx);
    uint32_t y = RoundedFraction(H, c.cropstarty);

    VNTC_LOG(kTraceInfo, "-------------------------------------------");
    VNTC_LOG(kTraceInfo, "group == " << group);
    VNTC_LOG(kTraceInfo, "InputSolution.GroupNo == " << res.GroupNo);
    VNTC_LOG(kTraceInfo, "InputSolution.InSourceCode == " << res.InSourceCode);
    VNTC_LOG(kTraceInfo, "InSourceWidth == " << W);
    VNTC_LOG(kTraceInfo, "InSourceHeight == " << H);
    traceFractions(c);
    traceResults(width, height, x, y);

    LimitCrop(W, H, x, y, width, height);
    SourcePara_T& entry = win_paste_para->WinPaste[group];
    // After LimitCrop a crop ends at W and H at the latest, and both are 16-bit values, so the
    // narrowing loses nothing.
    entry.InCropWidth = static_cast<uint16_t>(width);
    entry.InCropHeight = static_cast<uint16_t>(height);
    entry.InCropStartX = static_cast<uint16_t>(x);
    entry.InCropStartY = static_cast<uint16_t>(y);
    entry.InputSourceCode = res.InSourceCode;
}

// Brings the windows in line after the input of group src has changed. The pixel crop for src is
// recomputed in every window, also in those that show another group, so it already fits when such
// a window switches to src later.
void Data_Layer::InputSrcChangedModify(uint8_t src)
{
    if (!GroupInRange(src, "InputSrcChangedModify"))
        return;
    for (uint8_t i = 0; i < kWindowCount; ++i) {
        WinVal_T& win = WindowParaReg.Win[i];
        // The window's record follows the source table.
        const source_t* p_src = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(win.GrpNo));
        if (p_src != nullptr) {
            if (win.InputSource != static_cast<uint8_t>(p_src->src_code)) {
                win.InputSource = static_cast<uint8_t>(p_src->src_code);
                VNTC_LOG(kTraceInfo, kSrcCodeChanged << win.InputSource << kBannerTail);
            }
        } else {
            VNTC_LOG(kTraceError, kNoSourceTrace);
        }
        WinCorpUpdata(src, &WindowCorpsParaReg.WinCut[i], &WindowCoefParaReg[i]);
        // A window that shows the group is drawn anew (when on) and its crop reported.
        if (win.GrpNo == src) {
            // A window that is off is not programmed, but its crop is still reported below, so the
            // panel has the new numbers.
            if (win.Switch != 0)
                WindowsUpdate(i, 1);
            WindowCutReport(i);
        }
    }
    // Flash is written once, when all windows are done.
    StoreWindowCuts();
}

// Computes the crop from the fractions by the same steps as WinCorpUpdata instead of reading the
// pixel record, so the report fits the current input size even if that record has not been
// recomputed. It changes no live record.
void Data_Layer::WindowCutReport(uint8_t WinIn)
{
    if (!WindowInRange(WinIn, "WindowCutReport"))
        return;
    // A window without a group has no crop to report.
    const uint8_t g = WindowParaReg.Win[WinIn].GrpNo;
    if (g == EN_INPUT_INVALID || !GroupInRange(g, "WindowCutReport"))
        return;
    const FromFPGA_T& res = InputSolutionSaveAllTimes[g];
    const WindowsCoefPara_T& c = WindowCoefParaReg[WinIn].WinSrc[g];
    const uint16_t W = res.InSourceWidth;
    const uint16_t H = res.InSourceHeight;

    // Starts zeroed, so fields that are not filled in below go out as 0.
    SourcePara_T report {};
    report.InCropEn = WindowCorpsParaReg.WinCut[WinIn].WinPaste[g].InCropEn;
    uint32_t x = RoundedFraction(W, c.cropstartx);
    uint32_t y = RoundedFraction(H, c.cropstarty);
    uint32_t width = RoundedFraction(W, c.width);
    uint32_t height = RoundedFraction(H, c.height);

    VNTC_LOG(kTraceInfo, "WinIn == " << WinIn);
    VNTC_LOG(kTraceInfo, "GrpNo == " << g);
    VNTC_LOG(kTraceInfo, "InCropEn == " << report.InCropEn);
    traceFractions(c);
    VNTC_LOG(kTraceInfo, "InSourceWidth == " << W);
    VNTC_LOG(kTraceInfo, "InSourceHeight == " << H);
    traceResults(width, height, x, y);

    // The crop in pixels of the group's current input, within its limits.
    LimitCrop(W, H, x, y, width, height);
    report.InCropStartX = static_cast<uint16_t>(x);
    report.InCropStartY = static_cast<uint16_t>(y);
    report.InCropWidth = static_cast<uint16_t>(width);
    report.InCropHeight = static_cast<uint16_t>(height);
    Tprocess_ctl::SendWinCorpNotify(WinIn, g, report);
}

} // namespace ZORV_VNTC
