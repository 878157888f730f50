// The output timing: a resolution and frame rate become the clock-chip frequency and the FPGA timing record of one
// output, from the table of standard timings or by CVT with reduced blanking; and the handling of a changed output
// resolution, which keeps the screen area, the layers and the panel in step.

#include "data_screen.h"

#include "cvt.h"
#include "data_common.h"
#include "data_osdbkglogo.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "inputSource.h"
#include "registermap.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"
#include "vntcutil.h"

#include <cstring>
#include <limits>

namespace ZORV_VNTC {

using namespace zorv;

// VESA DMT and CEA-861 timings. In every row the active area ends at the DE start plus the active size.
const OutputRestTimingPara_t OutputResPara[kStandardTimingCount] = {
    {6000, 800, 600, 1056, 628, 128, 4, 216, 27, 0},
    {7500, 800, 600, 1056, 625, 80, 3, 240, 24, 0},
    {12000, 800, 600, 960, 636, 32, 4, 112, 33, 2},
    {6000, 1024, 768, 1344, 806, 136, 6, 296, 35, 3},
    {7500, 1024, 768, 1312, 800, 96, 3, 272, 31, 0},
    {12000, 1024, 768, 1184, 813, 32, 4, 112, 42, 2},
    {5994, 1280, 720, 1650, 750, 40, 5, 260, 25, 0},
    {6000, 1280, 720, 1650, 750, 40, 5, 260, 25, 0},
    {6000, 1280, 768, 1664, 798, 128, 7, 320, 27, 1},
    {7500, 1280, 768, 1696, 805, 128, 7, 336, 34, 1},
    {12000, 1280, 768, 1440, 813, 32, 7, 112, 42, 2},
    {6000, 1280, 800, 1680, 831, 128, 6, 328, 28, 1},
    {7500, 1280, 800, 1696, 838, 128, 6, 336, 35, 1},
    {12000, 1280, 800, 1440, 847, 32, 6, 112, 44, 2},
    {6000, 1280, 1024, 1688, 1066, 112, 6, 360, 41, 0},
    {7500, 1280, 1024, 1688, 1066, 144, 3, 392, 41, 0},
    {6000, 1366, 768, 1792, 798, 143, 3, 356, 27, 0},
    {6000, 1440, 900, 1904, 934, 152, 6, 384, 31, 1},
    {7500, 1440, 900, 1936, 942, 152, 6, 400, 39, 1},
    {6000, 1600, 1200, 2160, 1250, 192, 3, 496, 49, 0},
    {6000, 1680, 1050, 2240, 1089, 176, 6, 456, 36, 1},
    {5000, 1920, 1080, 2640, 1125, 44, 5, 192, 41, 0},
    {5994, 1920, 1080, 2200, 1125, 44, 5, 192, 41, 0},
    {6000, 1920, 1080, 2200, 1125, 44, 5, 192, 41, 0},
    {6000, 1920, 1200, 2080, 1235, 32, 6, 112, 32, 1},
};

namespace {

// Below this pixel clock (Hz) the output board does not lock; the programme output is padded up to it.
constexpr double kMinProgrammeClock = 40000000.0;

uint32_t outputBlock(uint8_t output) { return kFpgaOutputBase + output * kFpgaOutputStride; }

void cvtTrace(int level, const char* text) { VNTC_LOG(level, text); }

// The routine's two trace lines go to our trace; installed once, with the first screen object.
void installCvtTrace()
{
    static std::once_flag once;
    std::call_once(once, [] { set_cvt_trace_sink(&cvtTrace); });
}

uint16_t low16(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v)); }

// A clock beyond 32 bits cannot be asked of the chip; it is asked as the largest value instead of an undefined one.
uint32_t clockHz(double clock)
{
    if (!(clock > 0))
        return 0;
    if (clock >= static_cast<double>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(clock);
}

void traceRecord(const _OutputResPara& r)
{
    VNTC_LOG(kTraceInfo, "output SynPolInvert = " << r.SynPolInvert);
    VNTC_LOG(kTraceInfo, "output HsTotal = " << r.HsTotal);
    VNTC_LOG(kTraceInfo, "output VsTotal = " << r.VsTotal);
    VNTC_LOG(kTraceInfo, "output HsSyncStart = " << r.HsSyncStart);
    VNTC_LOG(kTraceInfo, "output VsSyncStart = " << r.VsSyncStart);
    VNTC_LOG(kTraceInfo, "output HsDeStart = " << r.HsDeStart);
    VNTC_LOG(kTraceInfo, "output VsDeStart = " << r.VsDeStart);
    VNTC_LOG(kTraceInfo, "output HsDeEnd = " << r.HsDeEnd);
    VNTC_LOG(kTraceInfo, "output VsDeEnd = " << r.VsDeEnd);
    VNTC_LOG(kTraceInfo, "output VsFreq = " << r.VsFreq);
}

// Two little-endian 16-bit values (x, y) of a bypass screen corner.
void readCorner(uint32_t addr, uint16_t& x, uint16_t& y)
{
    uint8_t b[kFlashBypassCornerLength];
    std::memset(b, 0, sizeof b);
    DriverUtil::getInstance()->ReadBytesFromFlash(kFlashParamAreaNumber, addr, sizeof b, b);
    x = static_cast<uint16_t>(b[0] | b[1] << 8);
    y = static_cast<uint16_t>(b[2] | b[3] << 8);
}

} // namespace

Data_Screen::Data_Screen() { installCvtTrace(); }

VNTC_SINGLETON(Data_Screen)

namespace {

// The standard timing of hor x ver at `rate` (hundredths of a hertz), or null.
const OutputRestTimingPara_t* standardTiming(uint16_t hor, uint16_t ver, uint32_t rate)
{
    for (const OutputRestTimingPara_t& r : OutputResPara) {
        if (r.rate == rate && r.h_active == hor && r.v_active == ver)
            return &r;
    }
    return nullptr;
}

// The record of a standard timing, in pixels and lines.
_OutputResPara tableTiming(const OutputRestTimingPara_t& row)
{
    _OutputResPara rec;
    std::memset(&rec, 0, sizeof rec);
    rec.SynPolInvert = row.polarity;
    rec.HsTotal = row.h_total;
    rec.VsTotal = row.v_total;
    rec.HsSyncStart = row.h_sync;
    rec.VsSyncStart = row.v_sync;
    rec.HsDeStart = row.h_de_start;
    rec.VsDeStart = row.v_de_start;
    rec.HsDeEnd = static_cast<uint16_t>(row.h_de_start + row.h_active);
    rec.VsDeEnd = static_cast<uint16_t>(row.v_de_start + row.v_active);
    return rec;
}

// The record of a CVT timing with reduced blanking, in pixels and lines; every position counts from the start of
// the sync pulse.
_OutputResPara cvtTiming(uint16_t hor, uint16_t ver, uint32_t rate)
{
    _OutputResPara rec;
    std::memset(&rec, 0, sizeof rec);
    __mode m {};
    // The FPGA counts two pixels a clock, so the width is taken even.
    const int evenWidth = (hor + 1) / 2 * 2;
    vert_refresh(evenWidth, ver, static_cast<float>(rate) / 100.0f, 0, 1, 0, 0, &m);
    rec.HsTotal = low16(m.hfl);
    rec.VsTotal = low16(m.vfl);
    rec.HsSyncStart = low16(m.hse - m.hss);
    rec.VsSyncStart = low16(m.vse - m.vss);
    rec.HsDeStart = low16(m.hfl - m.hss);
    rec.VsDeStart = low16(m.vfl - m.vss);
    rec.HsDeEnd = low16(m.hr + (m.hfl - m.hss));
    rec.VsDeEnd = low16(m.vr + (m.vfl - m.vss));
    return rec;
}

// Below 40 MHz the output board does not lock: the lines grow until the clock passes it at the same frame period,
// and the picture keeps its place. The record is rebuilt from zero, keeping only the frame period.
_OutputResPara paddedToMinimumClock(const _OutputResPara& rec, uint16_t hor, uint16_t ver)
{
    _OutputResPara padded;
    std::memset(&padded, 0, sizeof padded);
    padded.VsFreq = rec.VsFreq;
    padded.VsTotal = static_cast<uint16_t>(ver + 24);
    padded.HsTotal = static_cast<uint16_t>((static_cast<uint32_t>(rec.VsFreq) * 400u / padded.VsTotal + 9u) / 10u);
    padded.HsSyncStart = 10;
    padded.VsSyncStart = 2;
    padded.HsDeStart = 20;
    padded.VsDeStart = 4;
    padded.HsDeEnd = static_cast<uint16_t>((hor + 1) / 2 + 20);
    padded.VsDeEnd = static_cast<uint16_t>(ver + 4);
    return padded;
}

} // namespace

void Data_Screen::OutputResSet(uint8_t output, uint16_t hor, uint16_t ver, uint16_t frame)
{
    VNTC_LOG(kTraceInfo, "Output Normal Set !!!!!!!!!!!!!!!!!!");
    // No frame period without a rate, and no line or sync left in a picture this small: the output keeps what it
    // has rather than a timing of garbage.
    if (frame == 0 || hor < kMinOutputSize || ver < kMinOutputSize) {
        VNTC_LOG(kTraceError, "OutputResSet refused, output " << output << " OutResHor " << hor << " OutResVer "
                                                              << ver << " OutResFrame " << frame);
        return;
    }

    // The 3D types that carry both eyes in sequence run the programme output at twice the rate.
    uint32_t rate = frame;
    const _3D_Para_t& threeD = Data_Global::getInstance()->_3DPara;
    const bool frameSequential = threeD.VideoType == zorv::k3DTopBottom || threeD.VideoType == zorv::k3DSideBySide;
    if (output == 0 && threeD.Enable == zorv::k3DOn && frameSequential)
        rate *= 2;

    _OutputResPara rec;
    if (const OutputRestTimingPara_t* row = standardTiming(hor, ver, rate)) {
        rec = tableTiming(*row);
        VNTC_LOG(kTraceInfo, "========== Use Vesa TimingPara OutResHor" << hor << " OutResVer " << ver
                                                                         << " OutResFrame " << rate);
    } else {
        VNTC_LOG(kTraceInfo, "**** OutResHor" << hor << " OutResVer " << ver << " OutResFrame " << rate);
        rec = cvtTiming(hor, ver, rate);
    }

    // The FPGA counts the horizontal values in clocks of two pixels.
    rec.HsTotal >>= 1;
    rec.HsSyncStart >>= 1;
    rec.HsDeStart >>= 1;
    rec.HsDeEnd >>= 1;

    // Frame period in microseconds, in single precision as the FPGA's table was made (16666 for 60 Hz). The rate
    // is at least 0.01 Hz here, so the quotient fits 32 bits; the record keeps its low 16.
    const float period = 1000000.0f / (static_cast<float>(rate) / 100.0f);
    rec.VsFreq = static_cast<uint16_t>(static_cast<uint32_t>(period));

    const double hz = static_cast<double>(rate) / 100.0;
    if (output == 0 && static_cast<double>(rec.HsTotal) * rec.VsTotal * hz < kMinProgrammeClock) {
        VNTC_LOG(kTraceInfo, "timing < 40000000");
        rec = paddedToMinimumClock(rec, hor, ver);
    }

    traceRecord(rec);
    const double clock = static_cast<double>(rec.HsTotal) * rec.VsTotal * hz;
    VNTC_LOG(kTraceInfo, "output clock = " << clock);
    writeTiming(output, rec, clock);
}

// Clock chip first, then the timing record and the output latch; the preview output's board is reset after it.
void Data_Screen::writeTiming(uint8_t output, const _OutputResPara& rec, double clock)
{
    DriverUtil* driver = DriverUtil::getInstance();
    driver->SetClock(output, clockHz(clock));
    Sys_Delay(kOutputSettleMs);

    uint8_t bytes[sizeof(_OutputResPara)];
    std::memcpy(bytes, &rec, sizeof bytes);
    driver->FPGA_WriteBlock(kFpgaVideo, outputBlock(output), sizeof bytes, bytes);
    driver->FPGA_WriteOneWord(kFpgaVideo, outputBlock(output) + kFpgaOutputLatchOffset, 1);

    if (output == 0) {
        OutputTiming = rec;
        PgmOutputclock = clock;
    } else {
        Sys_Delay(kOutputSettleMs);
        InputSource::getInstance()->OutputRest();
    }

    uint8_t back[sizeof(_OutputResPara)];
    std::memset(back, 0, sizeof back);
    driver->FPGA_ReadBlock(kFpgaVideo, outputBlock(output), sizeof back, back);
    char text[3 * sizeof back + 1];
    Bytes2String(reinterpret_cast<const char*>(back), sizeof back, text, sizeof text);
    VNTC_LOG(kTraceInfo, "OUTPUT_TIMING_DATA = " << text);
}

void Data_Screen::OutputResSet(double clock)
{
    PgmOutputclock = clock;
    VNTC_LOG(kTraceInfo, "PgmOutputclock == " << clock);
    const uint8_t res = DriverUtil::getInstance()->SetClock(0, clockHz(clock));
    if (res != 0)
        VNTC_LOG(kTraceError, "st_genlock_set err res:" << res);
}

void Data_Screen::OutputChangeHandler(uint8_t output_num, uint8_t change_mode)
{
    VNTC_LOG(kTraceInfo, "OutputChangeHandler output_num:" << output_num << " change_mode:" << change_mode
                                                           << " pvw_output_change_flg:" << pvw_output_change_flg
                                                           << " last:" << m_lastPvwFlag);
    // The flag is 0 or 1; anything else (erased flash) would program neither output, so it counts as 0.
    if (pvw_output_change_flg > 1) {
        VNTC_LOG(kTraceWarning, "pvw_output_change_flg out of range, taken as 0: " << pvw_output_change_flg);
        pvw_output_change_flg = 0;
    }
    const OutputReSulution_T& pgm = SolutionParaReg.OutputRes;
    const MvrReSulution_T& mvr = SolutionParaReg.MvrRes;

    if (output_num != 0) {
        if (pvw_output_change_flg == 1) {
            OutputResSet(0, mvr.OutResHor, mvr.OutResVer, mvr.OutResFrame);
            OutputResSet(1, mvr.OutResHor, mvr.OutResVer, mvr.OutResFrame);
        } else {
            if (pvw_output_change_flg != m_lastPvwFlag) {
                OutputResSet(0, pgm.OutResHor, pgm.OutResVer, pgm.OutResFrame);
                SendSolutionPara(0);
            }
            OutputResSet(1, mvr.OutResHor, mvr.OutResVer, mvr.OutResFrame);
        }
        VNTC_LOG(kTraceInfo, "<1> -------- SolutionParaReg.MvrRes.OutResHor:"
                                 << mvr.OutResHor << " OutResVer:" << mvr.OutResVer
                                 << " OutResFrame:" << mvr.OutResFrame);
    } else {
        pvw_output_change_flg = 0;
        OutputResSet(0, pgm.OutResHor, pgm.OutResVer, pgm.OutResFrame);
        if (!m_programmeChanged)
            OutputResSet(1, mvr.OutResHor, mvr.OutResVer, mvr.OutResFrame);
        else
            SendSolutionPara(0);
        m_programmeChanged = true;
        Tprocess_ctl::SendParaToFpx(zorv::reg::kPreviewOutputFlagReport, &pvw_output_change_flg, 1);
        Tprocess_ctl::SendOutRNotify(SolutionParaReg.OutputRes);
    }

    DriverUtil* driver = DriverUtil::getInstance();
    driver->WriteDataToFlash(kFlashParamAreaNumber, kFlashPreviewOutputFlag, kFlashPreviewOutputFlagLength,
                             &pvw_output_change_flg, "preview output flag");

    ScreenPos_T& scr = Screen2ParaReg.ScrNo[0];
    if (Data_Global::getInstance()->VR_State.SplicSwitch == 0) {
        const bool preview = pvw_output_change_flg == 1;
        scr.ScrWidth = preview ? mvr.OutResHor : pgm.OutResHor;
        scr.ScrHeight = preview ? mvr.OutResVer : pgm.OutResVer;
        scr.ScrStartX = 0;
        scr.ScrStartY = 0;
    } else {
        Data_Global::getInstance()->UpdateScreenPara();
    }
    VNTC_LOG(kTraceInfo, "%%%%%%%%%%%%%%%%%%%%%%%% SF1_ScreenParaADDR Wide:"
                             << scr.ScrWidth << " High:" << scr.ScrHeight << " X:" << scr.ScrStartX
                             << " Y:" << scr.ScrStartY);
    uint8_t screenBytes[sizeof(ScreenPara_T)];
    std::memcpy(screenBytes, &Screen2ParaReg, sizeof screenBytes);
    driver->WriteDataToFlash(kFlashParamAreaNumber, kFlashScreenRecord, sizeof screenBytes, screenBytes,
                             "screen record");

    if (change_mode == 0 || pvw_output_change_flg != m_lastPvwFlag)
        ScreenChangeHandler();
    else
        Data_Layer::getInstance()->PvwWindowsUpdate(pvw_output_change_flg);

    if (Data_OSDBKGLOGO::getInstance()->OSDLoadOverFlag)
        Data_Global::getInstance()->_OSDChangeHandler();

    Tprocess_ctl::SendScreenNotify(Screen2ParaReg);
    Data_Global::getInstance()->ResetGenlockState();
    m_lastPvwFlag = pvw_output_change_flg;
}

void Data_Screen::SendSolutionPara(uint8_t send_screen)
{
    OutputReSulution_T copy = SolutionParaReg.OutputRes;
    if (Data_Global::getInstance()->VR_State.VideoBypass == 1) {
        uint16_t x1 = 0, y1 = 0, x0 = 0, y0 = 0;
        readCorner(kFlashBypassCornerEnd, x1, y1);
        readCorner(kFlashBypassCornerStart, x0, y0);
        const uint16_t width = static_cast<uint16_t>(x1 - x0);
        const uint16_t height = static_cast<uint16_t>(y1 - y0);
        if (width != 0 && height != 0) {
            copy.OutResHor = width;
            copy.OutResVer = height;
        }
        VNTC_LOG(kTraceInfo, "bypass width:" << width << " height:" << height);
        uint8_t bytes[sizeof(OutputReSulution_T)];
        std::memcpy(bytes, &copy, sizeof bytes);
        Tprocess_ctl::SendParaToFpx(zorv::reg::kBypassResolutionReport, bytes, sizeof bytes);
    }
    if (pvw_output_change_flg == 1) {
        Tprocess_ctl::SendOutRNotify(SolutionParaReg.OutputRes);
        if (send_screen == 1) {
            Tprocess_ctl::SendScreenNotify(Screen2ParaReg);
            Tprocess_ctl::SendMvrRNotify(SolutionParaReg.MvrRes);
        }
    } else {
        if (send_screen == 1)
            Tprocess_ctl::SendScreenNotify(Screen2ParaReg);
        Tprocess_ctl::SendOutRNotify(SolutionParaReg.OutputRes);
    }
}

void Data_Screen::ScreenChangeHandler()
{
    Data_Layer* layers = Data_Layer::getInstance();
    for (uint8_t layer = 0; layer < kWindowCount; ++layer)
        layers->WindowsUpdate(layer, 0);
    layers->PvwWindowsUpdate(pvw_output_change_flg);
    FPGA_Para_Apply(EN_LAYER_PARA);
}

} // namespace ZORV_VNTC
