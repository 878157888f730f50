// The OSD layer: the picture shown, where it sits on the output and what of it the output can show. The picture
// may start left of or above the output (negative start) or run past its edge; only the part on the output is cut
// from the picture and drawn.

#include "data_common.h"
#include "data_osdbkglogo.h"
#include "driverutil.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {

constexpr uint8_t kPriorityBelow = 14; // the OSD record's priority that puts the OSD below the windows

struct Span {
    bool shown;
    uint16_t picStart; // output position of the visible part
    uint16_t cutStart; // first visible picture pixel
    uint16_t cutLength;
};

// One axis: the picture from `start` with `length` pixels on an output of `size` pixels. 64-bit sums: the start is
// any 32-bit value a client wrote.
Span clip(int64_t start, int64_t length, int64_t size)
{
    if (start + length < 0 || start >= size)
        return {false, 0, 0, 0};
    if (start < 0) {
        const int64_t cut = start + length < size ? start + length : size;
        return {true, 0, static_cast<uint16_t>(-start), static_cast<uint16_t>(cut)};
    }
    const int64_t cut = start + length > size ? size - start : length;
    return {true, static_cast<uint16_t>(start), 0, static_cast<uint16_t>(cut)};
}

} // namespace

void Data_Global::CalculateParaOsd(PictureBasicPara_T PicPara, OSD_FPAG_PARA& osd_Fpga_Para)
{
    const int64_t x = _OSDPara.DisplayStartX;
    const int64_t y = _OSDPara.DisplayStartY;
    const int64_t w = static_cast<int32_t>(PicPara.RealImageWidth);
    const int64_t h = static_cast<int32_t>(PicPara.RealImageHeight);
    VNTC_LOG(kTraceInfo, "picStartX : " << x);
    VNTC_LOG(kTraceInfo, "picStartY : " << y);
    VNTC_LOG(kTraceInfo, "RealImageWidth : " << w);
    VNTC_LOG(kTraceInfo, "RealImageHeight : " << h);

    const OutResPara_T& res = Data_Screen::getInstance()->SolutionParaReg;
    int64_t H = 0;
    int64_t V = 0;
    if (Data_Screen::getInstance()->pvw_output_change_flg != 0) {
        H = res.MvrRes.OutResHor;
        V = res.MvrRes.OutResVer;
        VNTC_LOG(kTraceInfo, "MvrRes.OutResHor : " << H);
        VNTC_LOG(kTraceInfo, "MvrRes.OutResVer : " << V);
    } else {
        H = res.OutputRes.OutResHor;
        V = res.OutputRes.OutResVer;
        VNTC_LOG(kTraceInfo, "OutputRes.OutResHor : " << H);
        VNTC_LOG(kTraceInfo, "OutputRes.OutResVer : " << V);
    }

    const Span across = clip(x, w, H);
    const Span down = clip(y, h, V);
    if (!across.shown || !down.shown) {
        osd_Fpga_Para.OSDDisplayEn = 0;
        return;
    }
    osd_Fpga_Para.OSDDisplayEn = 1;
    osd_Fpga_Para.PicStartX = across.picStart;
    osd_Fpga_Para.CutStartX = across.cutStart;
    osd_Fpga_Para.CutWidth = across.cutLength;
    osd_Fpga_Para.PicStartY = down.picStart;
    osd_Fpga_Para.CutStartY = down.cutStart;
    osd_Fpga_Para.CutHeight = down.cutLength;
    osd_Fpga_Para.OsdHWidth = static_cast<uint16_t>(w);
    osd_Fpga_Para.OsdVHeight = static_cast<uint16_t>(h);
    osd_Fpga_Para.OsdPriority = _OSDPara.ImagePriority == kPriorityBelow ? 0 : 1;
    if (PicPara.ImageType == 0) {
        osd_Fpga_Para.OsdAttribute = 0;
        osd_Fpga_Para.OsdTextThreshR = 0;
        osd_Fpga_Para.OsdTextThreshG = 0;
        osd_Fpga_Para.OsdTextThreshB = 0;
    } else {
        osd_Fpga_Para.OsdAttribute = 3;
        osd_Fpga_Para.OsdTextThreshR = static_cast<uint8_t>(PicPara.Red);
        osd_Fpga_Para.OsdTextThreshG = static_cast<uint8_t>(PicPara.Green);
        osd_Fpga_Para.OsdTextThreshB = static_cast<uint8_t>(PicPara.Blue);
    }
    osd_Fpga_Para.OsdRdDdrBase = Data_OSDBKGLOGO::GetPicDDRaddress(0, _OSDPara.ImageID);
}

void Data_Global::_OSDChangeHandler()
{
    OSD_FPAG_PARA para {};
    // Only pictures 0 to 7 have a slot in the picture memory: any other number shows nothing.
    if (_OSDPara.OnOrOff != 0 && _OSDPara.ImageID < kPictureCount) {
        PictureBasicPara_T head;
        if (Data_OSDBKGLOGO::StoredHead(_OSDPara.ImageID, head))
            CalculateParaOsd(head, para);
    }
    OsdDisplayEnable = para.OSDDisplayEn;
    para.OsdDispUpdate = 1;
    VNTC_LOG(kTraceInfo, "osd para " << "enable :" << para.OSDDisplayEn << " StartX : " << para.PicStartX
                                     << " StartY : " << para.PicStartY);
    Data_OSDBKGLOGO::getInstance()->WriteOsdPara(para);
    OutputNovsHandler();
}

} // namespace ZORV_VNTC
