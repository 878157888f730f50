// 3D output through layer 0: the two eyes' pictures arrive together in one input picture and the FPGA presents
// them. The record is loaded at power-up, its FPGA block follows every change, a change of the 3D state re-times
// the programme output, and every programming of layer 0 places the right eye inside the scaled layer.

#include "data_common.h"
#include "driverutil.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

using namespace zorv;

namespace {

// The 3D block inside layer 0's block: enable, eye order, video type; then the right-eye start, horizontal and
// vertical, u16 each, in output-scaler input coordinates.
constexpr uint32_t kFpga3DBlock = 0x20070;
constexpr uint32_t kFpga3DRightStart = 0x20073;

constexpr uint16_t kMaxStartPos = 4096;
constexpr uint16_t kDefaultStartPos = 960;
constexpr uint32_t kMaxLauncherDelay = 2500000;
constexpr uint32_t kDefaultLauncherDelay = 875000;
constexpr uint8_t kDefaultEyeOrder = 100;

uint32_t launcherDelay(const _3D_Para_t& p)
{
    return p.LauncherDelayCnt[0] | static_cast<uint32_t>(p.LauncherDelayCnt[1]) << 8
           | static_cast<uint32_t>(p.LauncherDelayCnt[2]) << 16;
}

void setLauncherDelay(_3D_Para_t& p, uint32_t count)
{
    for (int i = 0; i < 3; ++i)
        p.LauncherDelayCnt[i] = static_cast<uint8_t>(count >> (8 * i));
}

void repair(_3D_Para_t& p)
{
    if (p.Enable != k3DOff && p.Enable != k3DOn)
        p.Enable = 0;
    if (p.LeftOrRightFirst != 50 && p.LeftOrRightFirst != 100)
        p.LeftOrRightFirst = kDefaultEyeOrder;
    if (p.VideoType != k3DTopBottom && p.VideoType != k3DNoOffset && p.VideoType != k3DSideBySide)
        p.VideoType = k3DSideBySide;
    for (size_t i = 0; i < 2; ++i)
        if (p.StartPosRight[i] > kMaxStartPos)
            p.StartPosRight[i] = kDefaultStartPos;
    if (launcherDelay(p) > kMaxLauncherDelay)
        setLauncherDelay(p, kDefaultLauncherDelay);
}

void write3DBlock(const _3D_Para_t& p)
{
    const uint8_t block[3] = {static_cast<uint8_t>(p.Enable == k3DOn ? 1 : 0), p.LeftOrRightFirst, p.VideoType};
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaVideo, kFpga3DBlock, sizeof block, block);
    Data_Basic::getInstance()->FPGA_Para_Apply(EN_LAYER_PARA);
}

// The programme output's timing depends on 3D being on (twice the frame rate for two of the types) and, while it
// is on, on whether the type has an offset.
bool needsRetiming(const _3D_Para_t& old, const _3D_Para_t& now)
{
    if (old.Enable != now.Enable)
        return true;
    return now.Enable == k3DOn && old.Enable == k3DOn
           && ((old.VideoType == k3DNoOffset) != (now.VideoType == k3DNoOffset));
}

// start + offset x scaled / source: the offset in source pixels scaled as the picture is. The product is formed in
// 32 bits and divided as a signed 32-bit number, the sum kept to 16 bits, as the FPGA expects. A source of no size
// has no scale: the right eye then starts where the picture does.
uint16_t scaledStart(uint16_t start, uint16_t offset, uint16_t scaled, int32_t source, const char* what)
{
    if (source == 0) {
        VNTC_LOG(kTraceError, "_3DStartPosCal: the source " << what << " is 0, the right eye starts with the picture");
        return start;
    }
    const auto product = static_cast<int32_t>(static_cast<uint32_t>(offset) * scaled);
    return static_cast<uint16_t>(start + product / source);
}

} // namespace

void Data_Global::Init3DPara()
{
    DriverUtil::getInstance()->ReadRecordFromFlash(kFlash3DRecord, _3DPara);
    repair(_3DPara);
    _3DParaOld = _3DPara;
    write3DBlock(_3DPara);
}

void Data_Global::_3DChangedHandler()
{
    write3DBlock(_3DPara);
    VNTC_LOG(kTraceInfo, "3Doutput _3DParaOld.en:" << _3DParaOld.Enable << " _3DPara.Enable:" << _3DPara.Enable);
    if (!needsRetiming(_3DParaOld, _3DPara))
        return;
    VNTC_LOG(kTraceInfo, "3Doutput changed:" << _3DPara.Enable << " type:" << _3DPara.VideoType);
    Data_Screen::getInstance()->OutputChangeHandler(0, 1);
}

void Data_Global::_3DStartPosCal(scaler_pair_param_t scaler_para, scaler_cal_param_t scaler_cal_para)
{
    const uint8_t type = _3DPara.VideoType;
    VNTC_LOG(kTraceInfo, "_3DPara.VideoType == " << type);
    const _fpga_in_scaler_param_t& in = scaler_cal_para.scaler_in;
    const _fpga_out_scaler_param_t& out = scaler_cal_para.scaler_out;
    uint16_t h = out.vin_start_h_pos;
    uint16_t v = out.vin_start_v_pos;
    if (type == k3DSideBySide)
        h = scaledStart(h, _3DPara.StartPosRight[0], in.vout_h_disp, scaler_para.source_pos.width, "width");
    else if (type == k3DTopBottom)
        v = scaledStart(v, _3DPara.StartPosRight[1], in.vout_v_disp, scaler_para.source_pos.height, "height");
    VNTC_LOG(kTraceInfo, "StartHPosRight == " << h);
    VNTC_LOG(kTraceInfo, "StartVPosRight == " << v);
    const uint8_t block[4] = {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(v),
                              static_cast<uint8_t>(v >> 8)};
    // The caller latches the layer parameters.
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaVideo, kFpga3DRightStart, sizeof block, block);
}

uint16_t Data_Global::Get3DStartPosRightByType(uint8_t type)
{
    if (type == k3DSideBySide)
        return _3DPara.StartPosRight[0];
    if (type == k3DTopBottom)
        return _3DPara.StartPosRight[1];
    return 0;
}

} // namespace ZORV_VNTC
