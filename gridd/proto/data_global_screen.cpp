// The screen record kept inside the active output while splicing places it.

#include "data_common.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

void Data_Global::UpdateScreenPara()
{
    Data_Screen* screen = Data_Screen::getInstance();
    const OutResPara_T& res = screen->SolutionParaReg;
    // The programme output shows the preview layout at the preview resolution while the flag is set.
    const bool preview = screen->pvw_output_change_flg != 0;
    const uint16_t outWidth = preview ? res.MvrRes.OutResHor : res.OutputRes.OutResHor;
    const uint16_t outHeight = preview ? res.MvrRes.OutResVer : res.OutputRes.OutResVer;

    ScreenPara_T& record = screen->Screen2ParaReg;
    ScreenPos_T& scr = record.ScrNo[0];
    if (scr.ScrWidth > outWidth || scr.ScrWidth < kMinOutputSize)
        scr.ScrWidth = outWidth;
    if (scr.ScrHeight > outHeight || scr.ScrHeight < kMinOutputSize)
        scr.ScrHeight = outHeight;
    record.ScrTotal = 1;
    record.ScrRow = 1;
    record.ScrCols = 1;

    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrStartX:" << scr.ScrStartX);
    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrStartY:" << scr.ScrStartY);
    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrNoW:" << scr.ScrWidth);
    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrNoH:" << scr.ScrHeight);
}

} // namespace ZORV_VNTC
