// Window changes: a changed window is programmed again; a changed source of the main window, while it is the only
// window shown, is a soft transition: the old source is held on layer 1 at window 0's place while the FPGA mixes
// over to the new source on layer 0. The transition's waits let register reads in, so the records stay whole.

#include "data_layer.h"

#include "data_common.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "inputSource.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

namespace {

void writeMix(uint8_t enable, uint8_t level)
{
    const uint8_t bytes[2] = {enable, level};
    DriverUtil::getInstance()->FPGA_WriteBlock(kFpgaVideo, kFpgaSourceSwitchMix, 2, bytes);
}

} // namespace

void Data_Layer::WindowsChangedHandler(uint8_t WinIn)
{
    if (WinIn >= kWindowCount) {
        VNTC_LOG(kTraceError, "WindowsChangedHandler: window out of range, nothing done, WinIn = " << WinIn);
        return;
    }
    VNTC_LOG(kTraceInfo, "WindowsChangedHandler==================begin====================LayerSourceChangeOnlyFlg:"
                             << LayerSourceChangeOnlyFlg);
    if (LayerSourceChangeOnlyFlg != 0) {
        WindowsSourceChangedHandler(WinIn);
    } else {
        WindowsUpdate(WinIn, 1);
        if (LayerSourceChangeFlg != 0) {
            WindowCutReport(WinIn);
            Data_Global::getInstance()->UpdateInputBackupPara(0, WinIn);
        }
    }
    VNTC_LOG(kTraceInfo, "WindowsChangedHandler==================end====================");
}

void Data_Layer::WindowsSourceChangedHandler(uint8_t WinIn)
{
    if (WinIn >= kWindowCount) {
        VNTC_LOG(kTraceError, "WindowsSourceChangedHandler: window out of range, nothing done, WinIn = " << WinIn);
        return;
    }
    const GeneralVal_T& state = Data_Global::getInstance()->VR_State;
    const WinVal_T* win = WindowParaReg.Win;
    const int mosaicGroup = static_cast<int>(InputSource::getInstance()->InputMosaicGroup);

    VNTC_LOG(kTraceInfo, "WindowsSourceChangedHandler==================begin====================");
    VNTC_LOG(kTraceInfo, "WinIn == " << WinIn);
    VNTC_LOG(kTraceInfo, "Switch == " << win[WinIn].Switch);
    VNTC_LOG(kTraceInfo, "SourceEffect == " << state.SourceEffect);
    VNTC_LOG(kTraceInfo, "GrpNo == " << win[WinIn].GrpNo);
    VNTC_LOG(kTraceInfo, "LayerMainLastGrpNo == " << LayerMainLastGrpNo);
    VNTC_LOG(kTraceInfo, "InputMosaicGroup == " << mosaicGroup);

    // Only the main window, shown alone, mixes softly, and neither the mosaic nor video bypass takes part.
    const bool transition = WinIn == 0 && win[1].Switch == 0 && win[2].Switch == 0 && state.SourceEffect != 0
                            && LayerMainLastGrpNo != win[0].GrpNo && win[0].GrpNo != mosaicGroup
                            && LayerMainLastGrpNo != mosaicGroup && state.VideoBypass == 0;
    if (transition)
        softSourceTransition(state.SourceEffectTime);
    else
        WindowsUpdate(WinIn, 1);

    WindowCutReport(WinIn);
    Data_Global::getInstance()->UpdateInputBackupPara(0, WinIn);
    VNTC_LOG(kTraceInfo, "WindowsSourceChangedHandler==================end====================");
}

void Data_Layer::softSourceTransition(uint16_t effectTime)
{
    // The 128 steps of the mix last about effectTime x 10 ms.
    const unsigned stepMs = effectTime * 10u / kMixSteps;

    writeMix(1, 0x80);
    FPGA_Para_Apply(EN_BASIC_PARA);
    Sys_Delay(kMixSettleMs);

    // Layer 1 holds the old source at window 0's place; window 1's own records are not touched for it, so that
    // whoever reads them during the waits sees them as they are.
    holdOldSourceOnLayer1();

    // Layer 0 switches to the new source while the mix shows layer 1 only.
    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, kFpgaSourceSwitchLevel, 0);
    FPGA_Para_Apply(EN_BASIC_PARA);
    Sys_Delay(kMixSettleMs);
    WindowsUpdate(0, 1);
    Sys_Delay(kLayerSettleMs);

    for (unsigned level = 0; level < kMixSteps; ++level) {
        DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, kFpgaSourceSwitchLevel, static_cast<uint8_t>(level));
        FPGA_Para_Apply(EN_BASIC_PARA);
        if (stepMs > 0)
            Sys_Delay(stepMs);
    }

    // Layer 1 shows window 1 again.
    WindowsUpdate(1, 1);
    Sys_Delay(kLayerSettleMs);

    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, kFpgaSourceSwitchMix, 0);
    FPGA_Para_Apply(EN_BASIC_PARA);
}

// Layer 1 shows what window 0 showed before the change: its place, crops and fractions, with the previous group.
// It is programmed from copies; the records of both windows stay as they are.
void Data_Layer::holdOldSourceOnLayer1()
{
    WinVal_T held = WindowParaReg.Win[0];
    WinPastePara_T cut = WindowCorpsParaReg.WinCut[0];
    WindowsCoef_T coef = WindowCoefParaReg[0];
    held.GrpNo = LayerMainLastGrpNo;
    const source_t* old =
        InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(LayerMainLastGrpNo));
    if (old != nullptr) {
        held.InputSource = static_cast<uint8_t>(old->src_code);
    } else {
        held.InputSource = EN_SC_UNDEFINE;
        VNTC_LOG(kTraceInfo, " =================== Get Src_ptr  == NULL ===========================");
    }
    programLayer(1, held, cut, coef, 1);
    Sys_Delay(kLayerSettleMs);
}

} // namespace ZORV_VNTC
