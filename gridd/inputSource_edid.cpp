// The EDID images the DVI and HDMI inputs present: a template from the EDID editing library with the interface
// settings of the input (and, on DVI inputs, the product name), whose preferred timing is replaced by the mode the
// user set for the input, from the display-timing table when the mode is listed there and from CVT with reduced
// blanking otherwise.

#include "inputSource.h"

#include "cvt.h"
#include "data_common.h"
#include "driverutil.h"
#include "vntctrace.h"
#include "vntcutil.h"
#include "zorv_edid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZORV_VNTC {

namespace {

// Width and height of each en_resolution_type_t.
constexpr uint16_t kResolutions[2 * kResolutionCount] = {
    640,  400,  720,  400,  848,  480,  640,  480,  800,  600,  1280, 720,  1366, 768,  1280, 768,  1360,
    768,  1024, 768,  1280, 800,  1152, 864,  1440, 900,  1280, 960,  1280, 1024, 1680, 1050, 1400, 1050,
    1920, 1080, 1920, 1200, 2048, 1152, 1600, 1200, 3840, 2160,
};

// The VESA DMT timings of the listed modes (RB: reduced blanking); 3840x2160 60 Hz is the CEA-861 timing and
// 800x600 50 Hz a reduced-blanking timing. The 75 Hz "RB" row of 1024x768 carries the normal DMT timing.
// Columns: resolution, h_freq, v_freq, h_total, v_total, h_blanking, h_sync, h_start, v_blanking, v_sync, v_start.
constexpr mode_table_t kTimings[MODE_TYPE_NUM] = {
    {RES_640X400, 379, 851, 832, 445, 192, 64, 160, 45, 3, 44, 0}, // MD_640X400_85
    {RES_640X480, 315, 599, 800, 525, 160, 96, 136, 45, 2, 27, 0}, // MD_640X480_60
    {RES_640X480, 379, 728, 832, 520, 192, 40, 160, 40, 3, 23, 0}, // MD_640X480_73
    {RES_640X480, 375, 750, 840, 500, 200, 64, 184, 20, 3, 19, 0}, // MD_640X480_75
    {RES_640X480, 433, 850, 832, 509, 192, 56, 136, 29, 3, 28, 0}, // MD_640X480_85
    {RES_720X400, 379, 850, 936, 446, 216, 72, 180, 46, 3, 45, 0}, // MD_720X400_85
    {RES_800X600, 352, 563, 1024, 625, 224, 72, 200, 25, 2, 24, 0}, // MD_800X600_56
    {RES_800X600, 379, 603, 1056, 628, 256, 128, 216, 28, 4, 27, 0}, // MD_800X600_60
    {RES_800X600, 481, 722, 1040, 666, 240, 120, 184, 66, 6, 29, 0}, // MD_800X600_72
    {RES_800X600, 469, 750, 1056, 625, 256, 80, 240, 25, 3, 24, 0}, // MD_800X600_75
    {RES_800X600, 537, 851, 1048, 631, 248, 64, 216, 31, 3, 30, 0}, // MD_800X600_85
    {RES_800X600, 763, 1200, 960, 636, 160, 32, 112, 36, 4, 33, 0}, // MD_800X600_120RB
    {RES_848X480, 310, 600, 1088, 517, 240, 112, 224, 37, 8, 31, 0}, // MD_848X480_60
    {RES_1024X768, 484, 600, 1344, 806, 320, 136, 296, 38, 6, 35, 0}, // MD_1024X768_60
    {RES_1024X768, 565, 701, 1328, 806, 304, 136, 280, 38, 6, 35, 0}, // MD_1024X768_70
    {RES_1024X768, 600, 750, 1312, 800, 288, 96, 272, 32, 3, 31, 0}, // MD_1024X768_75RB
    {RES_1024X768, 687, 850, 1376, 808, 352, 96, 304, 40, 3, 39, 0}, // MD_1024X768_85
    {RES_1024X768, 976, 1200, 1184, 813, 160, 32, 112, 45, 4, 42, 0}, // MD_1024X768_120RB
    {RES_1152X864, 675, 750, 1600, 900, 448, 128, 384, 36, 3, 35, 0}, // MD_1152X864_75
    {RES_1280X720, 450, 600, 1650, 750, 370, 40, 260, 30, 5, 25, 0}, // MD_1280X720_60
    {RES_1280X768, 478, 599, 1664, 798, 384, 128, 320, 30, 7, 27, 0}, // MD_1280X768_60
    {RES_1280X768, 474, 600, 1440, 790, 160, 32, 112, 22, 7, 19, 0}, // MD_1280X768_60RB
    {RES_1280X768, 603, 749, 1696, 805, 416, 128, 336, 37, 7, 34, 0}, // MD_1280X768_75
    {RES_1280X768, 686, 848, 1712, 809, 432, 136, 352, 41, 7, 38, 0}, // MD_1280X768_85
    {RES_1280X768, 974, 1198, 1440, 813, 160, 32, 112, 45, 7, 42, 0}, // MD_1280X768_120RB
    {RES_1280X800, 497, 598, 1680, 831, 400, 128, 328, 31, 6, 28, 0}, // MD_1280X800_60
    {RES_1280X800, 493, 599, 1440, 823, 160, 32, 112, 23, 6, 20, 0}, // MD_1280X800_60RB
    {RES_1280X800, 628, 749, 1696, 838, 416, 128, 336, 38, 6, 35, 0}, // MD_1280X800_75
    {RES_1280X800, 716, 849, 1712, 843, 432, 136, 352, 43, 6, 40, 0}, // MD_1280X800_85
    {RES_1280X800, 1016, 1199, 1440, 847, 160, 32, 112, 47, 6, 44, 0}, // MD_1280X800_120RB
    {RES_1280X960, 600, 600, 1800, 1000, 520, 112, 424, 40, 3, 39, 0}, // MD_1280X960_60
    {RES_1280X960, 859, 850, 1728, 1011, 448, 160, 384, 51, 3, 50, 0}, // MD_1280X960_85
    {RES_1280X1024, 640, 600, 1688, 1066, 408, 112, 360, 42, 3, 41, 0}, // MD_1280X1024_60
    {RES_1280X1024, 800, 750, 1688, 1066, 408, 144, 392, 42, 3, 41, 0}, // MD_1280X1024_75
    {RES_1280X1024, 911, 850, 1728, 1072, 448, 160, 384, 48, 3, 47, 0}, // MD_1280X1024_85
    {RES_1360X768, 477, 600, 1792, 795, 432, 112, 368, 27, 6, 24, 0}, // MD_1360X768_60
    {RES_1360X768, 975, 1200, 1520, 813, 160, 32, 112, 45, 5, 42, 0}, // MD_1360X768_120RB
    {RES_1366X768, 477, 598, 1792, 798, 426, 143, 356, 30, 3, 27, 0}, // MD_1366X768_60
    {RES_1366X768, 480, 600, 1500, 800, 134, 56, 120, 32, 3, 31, 0}, // MD_1366X768_60RB
    {RES_1400X1050, 647, 599, 1560, 1080, 160, 32, 112, 30, 4, 27, 0}, // MD_1400X1050_60RB
    {RES_1400X1050, 653, 600, 1864, 1089, 464, 144, 376, 39, 4, 36, 0}, // MD_1400X1050_60
    {RES_1400X1050, 823, 749, 1896, 1099, 496, 144, 392, 49, 4, 46, 0}, // MD_1400X1050_75
    {RES_1440X900, 555, 599, 1600, 926, 160, 32, 112, 26, 6, 23, 0}, // MD_1440X900_60RB
    {RES_1440X900, 559, 599, 1904, 934, 464, 152, 384, 34, 6, 31, 0}, // MD_1440X900_60
    {RES_1440X900, 706, 750, 1936, 942, 496, 152, 400, 42, 6, 39, 0}, // MD_1440X900_75
    {RES_1440X900, 804, 848, 1952, 948, 512, 152, 408, 48, 6, 45, 0}, // MD_1440X900_85
    {RES_1600X1200, 750, 600, 2160, 1250, 560, 192, 496, 50, 3, 49, 0}, // MD_1600X1200_60
    {RES_1680X1050, 647, 599, 1840, 1080, 160, 32, 112, 30, 6, 27, 0}, // MD_1680X1050_60RB
    {RES_1680X1050, 653, 600, 2240, 1089, 560, 176, 456, 39, 6, 36, 0}, // MD_1680X1050_60
    {RES_1920X1080, 675, 600, 2200, 1125, 280, 44, 192, 45, 5, 41, 0}, // MD_1920X1080_60
    {RES_1920X1200, 740, 600, 2080, 1235, 160, 32, 112, 35, 6, 32, 0}, // MD_1920X1200_60RB
    {RES_2048X1152, 720, 600, 2250, 1200, 202, 80, 176, 48, 3, 47, 0}, // MD_2048X1152_60RB
    {RES_3840X2160, 1350, 600, 4400, 2250, 560, 88, 384, 90, 10, 82, 0}, // MD_3840X2160_60
    {RES_800X600, 308, 500, 960, 615, 160, 32, 112, 15, 4, 12, 0}, // MD_800X600_50
};

// The model's settings; which of them the library applies is the request's ModifyState.
constexpr uint8_t kModifyDvi = 0x0F;  // name, colour space, colour depth, interface
constexpr uint8_t kModifyHdmi = 0x0E; // colour space, colour depth, interface
const char kDviProductName[] = "ZORV DVI";

constexpr uint8_t kEdidHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr size_t kEdidBlock = 128;
constexpr size_t kExtensionCount = 126;
constexpr size_t kBaseChecksum = 127;
constexpr size_t kDescriptorSize = 18;
constexpr uint8_t kTagRangeLimits = 0xFD;

// Rates (hundredths of a hertz) whose pixel clock is that of the whole-hertz rate scaled by 1000/1001.
constexpr uint16_t kFilmRates[] = {2398, 2997, 4795, 5994, 7193, 11988};
// A table row serves a wanted rate within this many tenths of a hertz.
constexpr int kRateTolerance = 4;
constexpr int kClockTrimSteps = 100;
// digital separate sync, both polarities negative
constexpr uint8_t kDigitalSeparateSync = 3;

enum class EdidKind { None, Dvi, Hdmi };

EdidKind edidKindOf(uint32_t code)
{
    const uint32_t type = SourceCodeType(code);
    if (type == EN_SRC_TYPE_DVI || IsHdmi14DviCode(code))
        return EdidKind::Dvi;
    if (type == EN_SRC_TYPE_HDMI || type == EN_SRC_TYPE_HDMI1_4)
        return EdidKind::Hdmi;
    return EdidKind::None;
}

// The template image for a kind of source into `image`; false for a kind that has no EDID.
bool modelRequest(uint32_t code, uint8_t* image)
{
    ModifyEDIDData_t d;
    std::memset(&d, 0, sizeof d);
    d.EDIDType = HDMI_4K1K;
    d.InterfaceType = Typ_HDMI_a;
    d.ColorSpace = RGB444;
    d.ColorDepth = Col_8Bit;
    switch (edidKindOf(code)) {
    case EdidKind::Dvi:
        d.ModifyState = kModifyDvi;
        std::memcpy(d.ProductName, kDviProductName, sizeof kDviProductName);
        VNTC_LOG(kTraceInfo, "===== memcpy dat.ProductName:" << reinterpret_cast<const char*>(d.ProductName));
        VNTC_LOG(kTraceInfo, "===== Set EDID at DVI SrcCode:" << code);
        break;
    case EdidKind::Hdmi:
        d.ModifyState = kModifyHdmi;
        VNTC_LOG(kTraceInfo, "===== Set EDID at HDMI SrcCode:" << code);
        break;
    case EdidKind::None:
        VNTC_LOG(kTraceError, "Nonsupport Source ");
        return false;
    }
    // A refused request leaves the image as it was; the check of the model then finds it.
    ModifyEDID_API.Modify_EDID(d, image);
    return true;
}

uint8_t blockChecksum(const uint8_t* block)
{
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < kEdidBlock; ++i)
        sum += block[i];
    return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

bool blockSumsToZero(const uint8_t* block)
{
    unsigned sum = 0;
    for (size_t i = 0; i < kEdidBlock; ++i)
        sum += block[i];
    return (sum & 0xFF) == 0;
}

bool isFilmRate(uint16_t rate)
{
    return std::find(std::begin(kFilmRates), std::end(kFilmRates), rate) != std::end(kFilmRates);
}

// The rate, in hundredths of a hertz, that a clock in 10 kHz units states over the totals; truncated as the
// descriptor's reader does.
uint16_t statedRate(uint32_t clock10kHz, uint32_t totals)
{
    const double r = clock10kHz * 10000.0 / totals * 100.0;
    return static_cast<uint16_t>(static_cast<uint32_t>(std::min(r, 4294967295.0)));
}

// The display range limits of the base block (a display descriptor with tag 0xFD) are widened so that they hold
// the rates of the preferred timing: an image whose preferred timing lies outside its own ranges is not one a
// source can trust. The pixel clock limit is the input's and stays.
void coverPreferredRates(uint8_t* image)
{
    const uint8_t* d = image + kEdidTimingDescriptor;
    const uint32_t clock10kHz = d[0] | d[1] << 8;
    const uint32_t hTotal = (d[2] | (d[4] >> 4) << 8) + (d[3] | (d[4] & 0x0F) << 8);
    const uint32_t vTotal = (d[5] | (d[7] >> 4) << 8) + (d[6] | (d[7] & 0x0F) << 8);
    if (clock10kHz == 0 || hTotal == 0 || vTotal == 0)
        return;
    const double vHz = clock10kHz * 10000.0 / (static_cast<double>(hTotal) * vTotal);
    const double hKHz = clock10kHz * 10.0 / hTotal;
    for (size_t at = kEdidTimingDescriptor; at + kDescriptorSize <= kExtensionCount; at += kDescriptorSize) {
        uint8_t* r = image + at;
        // Range values with offsets (EDID 1.4 flags) would mean more than a byte: those are left as they are.
        if (r[0] != 0 || r[1] != 0 || r[2] != 0 || r[3] != kTagRangeLimits || r[4] != 0)
            continue;
        const auto widen = [](uint8_t& low, uint8_t& high, double value) {
            const double lowest = std::floor(value), highest = std::ceil(value);
            if (lowest >= 1 && lowest < low)
                low = static_cast<uint8_t>(lowest);
            if (highest <= 255 && highest > high)
                high = static_cast<uint8_t>(highest);
        };
        widen(r[5], r[6], vHz);
        widen(r[7], r[8], hKHz);
        return;
    }
}

} // namespace

void InputSource::loadTimingTables()
{
    std::memcpy(g_resolution_input, kResolutions, sizeof g_resolution_input);
    std::memcpy(g_timing_table_input, kTimings, sizeof g_timing_table_input);
}

bool InputSource::ReadEDIDInfo(uint8_t source_code, uint8_t grp_num, uint8_t* edid)
{
    VNTC_LOG(kTraceInfo, "ReadEDIDInfo souce code = " << source_code << " grp num = " << grp_num);
    if (edid == nullptr)
        return false;
    return modelRequest(source_code, edid);
}

void InputSource::EDIDSetByMode(uint8_t group, uint16_t width, uint16_t height, uint16_t InputFreq)
{
    VNTC_LOG(kTraceInfo, "setedidgroup: " << group);
    if (RealSourceNum < group) {
        VNTC_LOG(kTraceInfo, "group error");
        return;
    }
    // A size the descriptor's 12-bit fields cannot hold would be stated as its low 12 bits (4096 as 0): the input
    // keeps the image it has.
    if (width == 0 || height == 0 || width > kEdidLargestSize || height > kEdidLargestSize) {
        VNTC_LOG(kTraceError, "input size " << width << " x " << height << " of group " << group
                                            << " cannot be stated in an EDID, the input keeps its image");
        return;
    }
    uint8_t model[kEdidImageSize] = {};
    uint8_t output[kEdidImageSize] = {};
    const source_t* src = GetSourceByGroup(static_cast<en_input_group_t>(group));
    if (src == nullptr) {
        VNTC_LOG(kTraceInfo,
                 "group error can not find src_ptr ,group =" << group << " RealSourceNum=" << RealSourceNum);
        return;
    }
    VNTC_LOG(kTraceInfo, "srcCode: " << src->src_code);
    if (!modelRequest(static_cast<uint32_t>(src->src_code), model))
        return;
    if (ResT_calEDID_by_model_new(model, output, width, height, InputFreq) != 0) {
        VNTC_LOG(kTraceError, "CheckEDIDInfo error ");
        return;
    }
    char text[8192];
    Bytes2String(reinterpret_cast<const char*>(output), sizeof output, text, sizeof text);
    VNTC_LOG(kTraceInfo, "EDID Data = " << text);
    VNTC_LOG(kTraceInfo, "p_src->id" << src->id);
    if (ll_input_set_edid(src->id, output, sizeof output) != 0)
        VNTC_LOG(kTraceError, "SetEDIDInfo error");
    VNTC_LOG(kTraceInfo, "EDIDSetByMode done");
}

uint32_t InputSource::ResT_calEDID_by_model_new(const uint8_t* pEDIDMODEL, uint8_t* pEDID_OUT, uint16_t width,
                                                uint16_t height, uint16_t InputFreq)
{
    if (pEDIDMODEL == nullptr || pEDID_OUT == nullptr || !ResT_verify_EDID(pEDIDMODEL)) {
        VNTC_LOG(kTraceError, "CheckEDIDInfo error ");
        return 1;
    }
    uint8_t work[kEdidImageSize];
    std::memcpy(work, pEDIDMODEL, sizeof work);
    VNTC_LOG(kTraceInfo, "InputFreq: " << InputFreq);

    edid_CEA861DetailedTimingDescriptor dtd;
    std::memset(&dtd, 0, sizeof dtd);
    mode_table_t row;
    if (GetDmtTiming(width, height, static_cast<uint16_t>(InputFreq / 10), &row)) {
        // The rate rounded to whole hertz over the row's totals.
        uint32_t clock = static_cast<uint32_t>((InputFreq + 50) / 100) * row.h_total * row.v_total;
        VNTC_LOG(kTraceInfo, "InputFreq: " << InputFreq);
        if (isFilmRate(InputFreq))
            clock = static_cast<uint32_t>(clock * 1000.0 / 1001.0);
        dtd.PixelClock = clock;
        dtd.HorizActivePixels = static_cast<uint16_t>(row.h_total - row.h_blanking);
        dtd.HorizBlankingPixels = row.h_blanking;
        dtd.HorizSyncOffset = static_cast<uint16_t>(row.h_blanking - row.h_start);
        dtd.HorizSyncPulseWidth = row.h_sync;
        dtd.VertActiveLines = static_cast<uint16_t>(row.v_total - row.v_blanking);
        dtd.VertBlankingLines = row.v_blanking;
        dtd.VertSyncOffset = static_cast<uint16_t>(row.v_blanking - row.v_start);
        dtd.VertSyncPulseWidth = row.v_sync;
    } else {
        __mode m;
        vert_refresh(width, height, static_cast<float>(InputFreq / 100.0f), 0, 1, 0, 0, &m);
        dtd.PixelClock = static_cast<uint32_t>(m.pclk * 1000000.0f);
        dtd.HorizActivePixels = static_cast<uint16_t>(m.hr);
        dtd.HorizBlankingPixels = static_cast<uint16_t>(m.hfl - m.hr);
        dtd.HorizSyncOffset = static_cast<uint16_t>(m.hss - m.hr);
        dtd.HorizSyncPulseWidth = static_cast<uint16_t>(m.hse - m.hss);
        dtd.VertActiveLines = static_cast<uint16_t>(m.vr);
        dtd.VertBlankingLines = static_cast<uint16_t>(m.vfl - m.vr);
        dtd.VertSyncOffset = static_cast<uint16_t>(m.vss - m.vr);
        dtd.VertSyncPulseWidth = static_cast<uint16_t>(m.vse - m.vss);
    }
    dtd.SyncSignalDescription = kDigitalSeparateSync;
    dtd.SyncSignalInfo = 0;
    edid_create_dtd(&dtd, work + kEdidTimingDescriptor, InputFreq);
    coverPreferredRates(work);
    // The extension block stays as the template has it.
    work[kBaseChecksum] = blockChecksum(work);
    std::memcpy(pEDID_OUT, work, sizeof work);
    return 0;
}

bool InputSource::GetDmtTiming(uint16_t width, uint16_t height, uint16_t frame_rate_x10, mode_table_t* timing)
{
    if (timing == nullptr)
        return false;
    int resolution = -1;
    for (int i = 0; i < kResolutionCount && resolution < 0; ++i)
        if (g_resolution_input[2 * i] == width && g_resolution_input[2 * i + 1] == height)
            resolution = i;
    if (resolution < 0)
        return false;
    for (const mode_table_t& row : g_timing_table_input) {
        const int apart = static_cast<int>(row.v_freq) - static_cast<int>(frame_rate_x10);
        if (row.en_res_idx == resolution && apart >= -kRateTolerance && apart <= kRateTolerance) {
            *timing = row;
            return true;
        }
    }
    return false;
}

bool InputSource::edid_create_dtd(const edid_CEA861DetailedTimingDescriptor* pDTD, uint8_t* pDescriptor,
                                  uint16_t InputFreq)
{
    if (pDTD == nullptr || pDescriptor == nullptr)
        return false;
    const edid_CEA861DetailedTimingDescriptor& t = *pDTD;
    // The descriptor holds the clock in 10 kHz units.
    uint32_t c = static_cast<uint32_t>((static_cast<uint64_t>(t.PixelClock) + 5000) / 10000);
    VNTC_LOG(kTraceInfo, "pDTD->PixelClock: " << t.PixelClock);
    VNTC_LOG(kTraceInfo, "DTDPixClk: " << c);
    VNTC_LOG(kTraceInfo, "InputFreq: " << InputFreq);
    // Trims the clock until the rate the descriptor states is the wanted one; totals of 0 state no rate.
    const uint32_t totals = (static_cast<uint32_t>(t.VertBlankingLines) + t.VertActiveLines)
                            * (static_cast<uint32_t>(t.HorizBlankingPixels) + t.HorizActivePixels);
    for (int i = 0; i < kClockTrimSteps && totals != 0; ++i) {
        const uint16_t r = statedRate(c, totals);
        if (InputFreq < r && c > 0)
            --c;
        else if (r < InputFreq)
            ++c;
        else
            break;
    }
    const uint16_t ha = t.HorizActivePixels, hb = t.HorizBlankingPixels;
    const uint16_t va = t.VertActiveLines, vb = t.VertBlankingLines;
    const uint16_t ho = t.HorizSyncOffset, hw = t.HorizSyncPulseWidth;
    const uint16_t vo = t.VertSyncOffset, vw = t.VertSyncPulseWidth;
    const uint16_t hi = t.HorizImageSize_mm, vi = t.VertImageSize_mm;
    uint8_t* d = pDescriptor;
    d[0] = static_cast<uint8_t>(c);
    d[1] = static_cast<uint8_t>(c >> 8);
    d[2] = static_cast<uint8_t>(ha);
    d[3] = static_cast<uint8_t>(hb);
    d[4] = static_cast<uint8_t>((ha >> 8 & 0x0F) << 4 | (hb >> 8 & 0x0F));
    d[5] = static_cast<uint8_t>(va);
    d[6] = static_cast<uint8_t>(vb);
    d[7] = static_cast<uint8_t>((va >> 8 & 0x0F) << 4 | (vb >> 8 & 0x0F));
    d[8] = static_cast<uint8_t>(ho);
    d[9] = static_cast<uint8_t>(hw);
    d[10] = static_cast<uint8_t>((vo & 0x0F) << 4 | (vw & 0x0F));
    d[11] = static_cast<uint8_t>((ho >> 8 & 3) << 6 | (hw >> 8 & 3) << 4 | (vo >> 4 & 3) << 2 | (vw >> 4 & 3));
    d[12] = static_cast<uint8_t>(hi);
    d[13] = static_cast<uint8_t>(vi);
    d[14] = static_cast<uint8_t>((hi >> 8 & 0x0F) << 4 | (vi >> 8 & 0x0F));
    d[15] = t.HorizBorder;
    d[16] = t.VertBorder;
    d[17] = static_cast<uint8_t>((t.Interlaced ? 0x80 : 0) | (t.StereoModeDecode >> 1 & 3) << 5
                                 | (t.SyncSignalDescription & 3) << 3 | (t.SyncSignalInfo & 3) << 1
                                 | (t.StereoModeDecode & 1));
    static_assert(kDescriptorSize == 18, "a detailed timing descriptor");
    return true;
}

bool InputSource::ResT_verify_EDID(const uint8_t* pEDID)
{
    if (pEDID == nullptr)
        return false;
    if (std::memcmp(pEDID, kEdidHeader, sizeof kEdidHeader) != 0) {
        VNTC_LOG(kTraceError, "Check Head Error");
        return false;
    }
    if (!blockSumsToZero(pEDID)) {
        VNTC_LOG(kTraceError, "Check Sum Error");
        return false;
    }
    // One extension block is all the image holds.
    if (pEDID[kExtensionCount] != 0 && !blockSumsToZero(pEDID + kEdidBlock)) {
        VNTC_LOG(kTraceError, "Check Sum Error");
        return false;
    }
    return true;
}

void InputSource::EDIDCommStorage(uint8_t group, uint8_t* ReceiveDataBuf)
{
    if (ReceiveDataBuf == nullptr || !GroupInRange(group, "EDIDCommStorage"))
        return;
    uint8_t* d = ReceiveDataBuf + kEdidTimingDescriptor;
    const uint16_t clock = static_cast<uint16_t>(d[0] | d[1] << 8);
    const uint16_t h = static_cast<uint16_t>(d[2] | (d[4] >> 4) << 8);
    const uint16_t hb = static_cast<uint16_t>(d[3] | (d[4] & 0x0F) << 8);
    const uint16_t v = static_cast<uint16_t>(d[5] | (d[7] >> 4) << 8);
    const uint16_t vb = static_cast<uint16_t>(d[6] | (d[7] & 0x0F) << 8);
    const uint32_t totals = (static_cast<uint32_t>(vb) + v) * (static_cast<uint32_t>(hb) + h);
    if (totals == 0) {
        VNTC_LOG(kTraceError, "EDIDCommStorage: the received timing has no size, group = " << group);
        return;
    }
    const uint16_t r = statedRate(clock, totals);
    InSetPara.InRes[group] = InResPara_T {h, v, r};
    const uint16_t stored = static_cast<uint16_t>(clock + 5);
    d[0] = static_cast<uint8_t>(stored);
    d[1] = static_cast<uint8_t>(stored >> 8);
    ReceiveDataBuf[kBaseChecksum] = blockChecksum(ReceiveDataBuf);
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashInputSetRecord, InSetPara, "input settings record");
    VNTC_LOG(kTraceInfo, "EDIDCommStorage group = " << group);
    VNTC_LOG(kTraceInfo, "EDIDCommStorage h = " << h);
    VNTC_LOG(kTraceInfo, "EDIDCommStorage v = " << v);
    VNTC_LOG(kTraceInfo, "EDIDCommStorage v = " << r);
    EDIDSetByMode(group, h, v, r);
    VNTC_LOG(kTraceInfo, "EDIDCommStorage done ");
}

} // namespace ZORV_VNTC
