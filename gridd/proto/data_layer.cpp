// The layer programming: a window becomes the scaler pair of its layer (source rectangle after the crop, layer
// rectangle, screen rectangle, input channel, priority), which the scaler calculation turns into the two FPGA
// records written here, followed by the layer's transparency and the latch.

#include "data_layer.h"

#include "data_common.h"
#include "driverutil.h"
#include "inputSource.h"
#include "singleton.h"
#include "vntctrace.h"
#include "vntcutil.h"

#include <array>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kSdiType = 3; // source type of the SDI inputs, whose interlaced frames arrive as whole frames
constexpr uint8_t kLayerOnTop = 2; // FPGA priority of window priority 0

// The FPGA stacks layers the other way round: window priority 0 (front) is FPGA priority 2.
uint8_t fpgaPriority(uint8_t windowPriority)
{
    switch (windowPriority) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

uint32_t scalerBase(uint8_t n) { return kFpgaScalerBase + n * kFpgaScalerStride; }

// The 3D types put both eyes into one layer: the layer is twice as wide (side by side) or high (top and bottom),
// and the output region that overlaps it ends where the single-eye layer ends.
void apply3DRule(uint8_t videoType, _scaler_pair_param_t& pair)
{
    _pos_t& layer = pair.layer_pos;
    _pos_t& out = pair.output_pos;
    if (videoType == zorv::k3DSideBySide) {
        const int64_t layerEnd = int64_t(layer.x) + layer.width;
        if (out.x < layerEnd && layer.x < int64_t(out.x) + out.width) {
            if (int64_t(out.x) + out.width > layerEnd)
                out.width = static_cast<int32_t>(layerEnd - out.x);
            layer.width *= 2;
        }
    } else if (videoType == zorv::k3DTopBottom) {
        const int64_t layerEnd = int64_t(layer.y) + layer.height;
        if (out.y < layerEnd && layer.y < int64_t(out.y) + out.height) {
            if (int64_t(out.y) + out.height > layerEnd)
                out.height = static_cast<int32_t>(layerEnd - out.y);
            layer.height *= 2;
        }
    }
}

void tracePos(const char* name, const _pos_t& p)
{
    VNTC_LOG(kTraceInfo, name << ".width = " << p.width);
    VNTC_LOG(kTraceInfo, name << ".height = " << p.height);
    VNTC_LOG(kTraceInfo, name << ".x = " << p.x);
    VNTC_LOG(kTraceInfo, name << ".y = " << p.y);
}

void tracePair(const _scaler_pair_param_t& pair)
{
    VNTC_LOG(kTraceInfo, "scaler_para!!!!!!!!!!!!!");
    VNTC_LOG(kTraceInfo, "ctrl = " << pair.ctrl);
    VNTC_LOG(kTraceInfo, "ch = " << pair.ch);
    VNTC_LOG(kTraceInfo, "priority = " << pair.priority);
    tracePos("source_pos", pair.source_pos);
    tracePos("layer_pos", pair.layer_pos);
    tracePos("output_pos", pair.output_pos);
    VNTC_LOG(kTraceInfo, "-------------------------------------------");
}

template <class Record>
void traceScaler(const char* name, const Record& r)
{
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".h_ratio = " << r.h_ratio);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".v_ratio = " << r.v_ratio);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".init_h_phase = " << r.init_h_phase);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".init_v_phase = " << r.init_v_phase);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".vin_h_disp = " << r.vin_h_disp);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".vin_v_disp = " << r.vin_v_disp);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".vout_h_disp = " << r.vout_h_disp);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".vout_v_disp = " << r.vout_v_disp);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".vin_start_h_pos = " << r.vin_start_h_pos);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".vin_start_v_pos = " << r.vin_start_v_pos);
    VNTC_LOG(kTraceInfo, "scaler_cal_para." << name << ".coeff_lut = " << r.coeff_lut);
}

// Reads a scaler record back from the FPGA and logs it as hex text.
void traceReadBack(const char* label, uint32_t addr, uint32_t length)
{
    if (!CTrace::is_written(kTraceInfo))
        return;
    uint8_t bytes[64] = {};
    DriverUtil::getInstance()->FPGA_ReadBlock(kFpgaVideo, addr, length, bytes);
    char text[3 * sizeof bytes + 1] = {};
    Bytes2String(reinterpret_cast<const char*>(bytes), static_cast<int>(length), text, sizeof text);
    VNTC_LOG(kTraceInfo, label << text);
}

} // namespace

uint32_t RoundedFraction(uint16_t v, uint16_t f)
{
    const uint32_t product = uint32_t(v) * f;
    return (product >> kCropFractionShift) + ((product >> (kCropFractionShift - 1)) & 1u);
}

uint16_t CropFraction(uint16_t x, uint16_t size)
{
    if (size == 0)
        return 0; // callers never pass 0; nothing is divided by it either way
    return static_cast<uint16_t>((uint32_t(x) << kCropFractionShift) / size);
}

VNTC_SINGLETON(Data_Layer)

void Data_Layer::WindowsUpdate(uint8_t WinIn, uint8_t updata)
{
    if (WinIn >= kWindowCount) {
        VNTC_LOG(kTraceError, "WindowsUpdate: window out of range, nothing programmed, WinIn = " << WinIn);
        return;
    }
    programLayer(WinIn, WindowParaReg.Win[WinIn], WindowCorpsParaReg.WinCut[WinIn], WindowCoefParaReg[WinIn], updata);
}

void Data_Layer::programLayer(uint8_t WinIn, WinVal_T& win, WinPastePara_T& cut, WindowsCoef_T& coef, uint8_t updata)
{
    Data_Global* global = Data_Global::getInstance();
    Data_Screen* screen = Data_Screen::getInstance();

    // The group of this run; its stored resolution and crop fraction stay those of this group even when the
    // source table names another one below.
    const uint8_t g = win.GrpNo;
    ScreenPos_T scr = screen->Screen2ParaReg.ScrNo[0];
    _scaler_pair_param_t pair {};
    _scaler_cal_param_t result {};

    // The record follows the source table.
    const en_input_group_t found =
        InputSource::getInstance()->GetGroupBySrcCode(static_cast<en_source_code_t>(win.InputSource));
    if (found != g) {
        VNTC_LOG(kTraceInfo, "========= WindowsUpdate Winow[" << WinIn << "].grpNo=" << g
                                                           << " Src_code->group=" << static_cast<int>(found)
                                                           << " =========");
        if (found < 0 || found >= EN_INPUT_GROUP_NUM)
            VNTC_LOG(kTraceError, "=============ERROR Src_code->group " << win.InputSource);
        else
            win.GrpNo = static_cast<uint8_t>(found);
    }

    VNTC_LOG(kTraceInfo, "WindowsUpdate WinIn...:" << WinIn);
    VNTC_LOG(kTraceInfo, "Switch:" << win.Switch);
    VNTC_LOG(kTraceInfo, "WinWidth :" << win.WinWidth);
    VNTC_LOG(kTraceInfo, "WinHeight:" << win.WinHeight);
    VNTC_LOG(kTraceInfo, "WinStartX:" << win.WinStartX);
    VNTC_LOG(kTraceInfo, "WinStartY:" << win.WinStartY);
    VNTC_LOG(kTraceInfo, "TransparencyLevel:" << win.TransparencyLevel);

    const bool on3D = WinIn == 0 && global->_3DPara.Enable == zorv::k3DOn;
    if (global->TestCustomDisp_flag == 1) {
        // The custom test pattern fills the screen from channel 0.
        pair.ctrl = 1;
        pair.ch = 0;
        pair.priority = kLayerOnTop;
        pair.source_pos = _pos_t {0, 0, global->TestCustomSrcPos.width, global->TestCustomSrcPos.height};
        pair.layer_pos = _pos_t {0, 0, scr.ScrWidth, scr.ScrHeight};
        pair.output_pos = pair.layer_pos;
    } else {
        // Only groups 0 to 7 have a stored resolution and crops; any other group leaves the layer off.
        if (g < EN_INPUT_GROUP_NUM)
            WinInfoConvert(&InputSolutionSaveAllTimes[g], &win, &cut, &coef.WinSrc[g], &scr, &pair);
        else if (g == EN_INPUT_INVALID)
            VNTC_LOG(kTraceInfo, "WindowsUpdate: window " << WinIn << " shows no group, layer off");
        else
            VNTC_LOG(kTraceError, "WindowsUpdate: window " << WinIn << " has no input group, layer off, GrpNo = " << g);
        if (on3D)
            apply3DRule(global->_3DPara.VideoType, pair);
    }

    // A failed calculation leaves the records switched off, and they are written all the same.
    ScalerPairConfig(WinIn, &pair, &result);
    SendScalerPara2Fpga(WinIn, &result);

    // The layer's transparency, the right eye of a 3D picture and the audio that follows the windows.
    if (global->TestCustomDisp_flag == 0) {
        writeTransparency(WinIn, win.TransparencyLevel);
        if (on3D)
            global->_3DStartPosCal(pair, result);
        global->AudioOutputSetHandler();
    }
    if (updata != 0)
        FPGA_Para_Apply(EN_LAYER_PARA);
    global->OutputNovsHandler();
    // In video bypass the preview shows what window 0 shows.
    if (global->VR_State.VideoBypass != 0 && WinIn == 0)
        PvwWindowsUpdate(screen->pvw_output_change_flg);

    tracePair(pair);
    traceScaler("scaler_in", result.scaler_in);
    traceScaler("scaler_out", result.scaler_out);
    VNTC_LOG(kTraceInfo, "----------------------WindowsUpdate END----------------------");
}

void Data_Layer::WinInfoConvert(FromFPGA_T* input_res, WinVal_T* win_para, WinPastePara_T* win_paste_para,
                                WindowsCoefPara_T* win_coef_para, ScreenPos_T* scr_pos,
                                _scaler_pair_param_t* scaler_para)
{
    if (input_res == nullptr || win_para == nullptr || win_paste_para == nullptr || win_coef_para == nullptr
        || scr_pos == nullptr || scaler_para == nullptr)
        return;
    const source_t* src =
        win_para->GrpNo < EN_INPUT_GROUP_NUM
            ? InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(win_para->GrpNo))
            : nullptr;
    if (src == nullptr) {
        VNTC_LOG(kTraceError, "=============Error! WinInfoConvert GetSourceByGroup is NULL!!!! ===================");
        return;
    }
    VNTC_LOG(kTraceInfo, "Source group = " << src->group);
    VNTC_LOG(kTraceInfo, "Source src_code = " << src->src_code);
    VNTC_LOG(kTraceInfo, "Source input_ch = " << src->input_ch);
    VNTC_LOG(kTraceInfo, "Source id = " << src->id);
    if (win_para->InputSource != static_cast<uint8_t>(src->src_code)) {
        VNTC_LOG(kTraceInfo, "Update WinInput Src = " << src->src_code);
        win_para->InputSource = static_cast<uint8_t>(src->src_code);
    }

    // The source rectangle: the crop, or the whole input.
    const uint32_t W = input_res->InSourceWidth;
    const uint32_t H = input_res->InSourceHeight;
    _pos_t& source = scaler_para->source_pos;
    if (win_paste_para->WinPaste[win_para->GrpNo].InCropEn == 1) {
        const uint16_t w16 = static_cast<uint16_t>(W);
        const uint16_t h16 = static_cast<uint16_t>(H);
        uint32_t x = RoundedFraction(w16, win_coef_para->cropstartx);
        uint32_t y = RoundedFraction(h16, win_coef_para->cropstarty);
        uint32_t width = RoundedFraction(w16, win_coef_para->width);
        uint32_t height = RoundedFraction(h16, win_coef_para->height);
        LimitCrop(W, H, x, y, width, height);
        source = _pos_t {int32_t(x), int32_t(y), int32_t(width), int32_t(height)};
    } else {
        source = _pos_t {0, 0, W >= kMinCropSize ? int32_t(W) : kNoTimingWidth,
                         H >= kMinCropSize ? int32_t(H) : kNoTimingHeight};
    }

    // Interlaced inputs deliver fields, except SDI.
    if (input_res->InSourceInterlanced != 0 && SourceCodeType(static_cast<uint32_t>(src->src_code)) != kSdiType) {
        source.height /= 2;
        source.y /= 2;
    }

    // The layer's place on the screen and the screen's place on the output.
    scaler_para->ctrl = win_para->Switch;
    scaler_para->ch = static_cast<uint8_t>(src->input_ch);
    scaler_para->priority = fpgaPriority(win_para->Priority);
    scaler_para->layer_pos = _pos_t {win_para->WinStartX, win_para->WinStartY, win_para->WinWidth, win_para->WinHeight};
    scaler_para->output_pos = _pos_t {scr_pos->ScrStartX, scr_pos->ScrStartY, scr_pos->ScrWidth, scr_pos->ScrHeight};
}

void Data_Layer::SendScalerPara2Fpga(uint8_t scaler_num, _scaler_cal_param_t* scaler_cal_para)
{
    if (scaler_cal_para == nullptr || scaler_num > kPreviewScaler)
        return;
    DriverUtil* driver = DriverUtil::getInstance();
    const uint32_t base = scalerBase(scaler_num);
    const std::array<uint8_t, kInScalerRecordSize> in = InScalerRecordBytes(scaler_cal_para->scaler_in);
    const std::array<uint8_t, kOutScalerRecordSize> out = OutScalerRecordBytes(scaler_cal_para->scaler_out);
    driver->FPGA_WriteBlock(kFpgaVideo, base, static_cast<uint32_t>(in.size()), in.data());
    driver->FPGA_WriteBlock(kFpgaVideo, base + kFpgaOutScalerOffset, static_cast<uint32_t>(out.size()), out.data());
    traceReadBack("IN_SACLER_DATA_OUT = ", base, static_cast<uint32_t>(in.size()));
    traceReadBack("OUT_SACLER_DATA_OUT = ", base + kFpgaOutScalerOffset, static_cast<uint32_t>(out.size()));
}

void Data_Layer::TransparencyChanged(uint8_t WinIn)
{
    if (WinIn >= kWindowCount)
        return;
    writeTransparency(WinIn, WindowParaReg.Win[WinIn].TransparencyLevel);
}

void Data_Layer::writeTransparency(uint8_t layerNo, uint8_t level)
{
    // The FPGA counts transparency in 128ths, the window in percent.
    const uint8_t value = static_cast<uint8_t>(level * 128u / 100u);
    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, scalerBase(layerNo) + kFpgaTransparencyOffset, value);
}

void Data_Layer::TransparencyChangedHnadler(uint8_t WinIn)
{
    if (WinIn >= kWindowCount)
        return;
    TransparencyChanged(WinIn);
    FPGA_Para_Apply(EN_LAYER_PARA);
}

void Data_Layer::PvwWindowsUpdate(uint8_t cfg_mode)
{
    Data_Global* global = Data_Global::getInstance();
    const OutResPara_T& res = Data_Screen::getInstance()->SolutionParaReg;
    const ScreenPos_T& scr = Data_Screen::getInstance()->Screen2ParaReg.ScrNo[0];

    VNTC_LOG(kTraceInfo, "PvwWindowsUpdate Start");
    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, kFpgaPreviewConfig, cfg_mode);
    FPGA_Para_Apply(EN_BASIC_PARA);

    // What the preview shows: the bypassed input (or the test pattern's output size), the preview output, or the
    // screen.
    _scaler_pair_param_t pair {};
    _scaler_cal_param_t result {};
    pair.ctrl = 1;
    int32_t width = 0;
    int32_t height = 0;
    if (global->VR_State.VideoBypass != 0 && global->GetOutModeDispTest() == 1) {
        width = res.OutputRes.OutResHor;
        height = res.OutputRes.OutResVer;
        VNTC_LOG(kTraceInfo, "PvwWindowsUpdate bypassmode Test Disp" << width << " " << height);
    } else if (global->VR_State.VideoBypass != 0) {
        // A window 0 without a group has no stored input: the preview then stays as it is.
        const uint8_t g = WindowParaReg.Win[0].GrpNo;
        if (g < EN_INPUT_GROUP_NUM) {
            width = InputSolutionSaveAllTimes[g].InSourceWidth;
            height = InputSolutionSaveAllTimes[g].InSourceHeight;
        }
        VNTC_LOG(kTraceInfo, "PvwWindowsUpdate bypassmode " << width << " " << height);
    } else if (cfg_mode != 0) {
        width = res.MvrRes.OutResHor;
        height = res.MvrRes.OutResVer;
    } else {
        width = scr.ScrWidth;
        height = scr.ScrHeight;
    }
    pair.source_pos = _pos_t {0, 0, width, height};

    // Drawn over the whole preview output.
    pair.layer_pos = _pos_t {0, 0, res.MvrRes.OutResHor, res.MvrRes.OutResVer};
    pair.output_pos = pair.layer_pos;
    VNTC_LOG(kTraceInfo, "out_res.width = " << res.MvrRes.OutResHor);
    VNTC_LOG(kTraceInfo, "out_res.height = " << res.MvrRes.OutResVer);

    // A failed calculation leaves the preview as it was.
    const bool ok = ScalerPairConfig(kPreviewScaler, &pair, &result);
    tracePair(pair);
    traceScaler("scaler_in", result.scaler_in);
    if (ok) {
        SendScalerPara2Fpga(kPreviewScaler, &result);
        FPGA_Para_Apply(EN_LAYER_PARA);
    }
    VNTC_LOG(kTraceInfo, "PvwWindowsUpdate End");
}

} // namespace ZORV_VNTC
