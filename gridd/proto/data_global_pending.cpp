// Operations of the global data model that the daemon does not do yet: each logs and changes nothing.

#include "data_common.h"
#include "pending.h"

namespace ZORV_VNTC {

void Data_Global::Init_IP() { VNTC_NOT_BUILT("Init_IP"); }
void Data_Global::UpdateInputPara() { VNTC_NOT_BUILT("UpdateInputPara"); }
void Data_Global::AudioOutputSetHandler() { VNTC_NOT_BUILT("AudioOutputSetHandler"); }
void Data_Global::GenlockChangeHandler() { VNTC_NOT_BUILT("GenlockChangeHandler"); }
void Data_Global::_OSDChangeHandler() { VNTC_NOT_BUILT("_OSDChangeHandler"); }
void Data_Global::GenlockFpgaChangeHandler() { VNTC_NOT_BUILT("GenlockFpgaChangeHandler"); }
void Data_Global::_3DChangedHandler() { VNTC_NOT_BUILT("_3DChangedHandler"); }
void Data_Global::_3DStartPosCal(scaler_pair_param_t, scaler_cal_param_t) { VNTC_NOT_BUILT("_3DStartPosCal"); }
void Data_Global::GriddBypassHandler() { VNTC_NOT_BUILT("GriddBypassHandler"); }
void Data_Global::Init3DPara() { VNTC_NOT_BUILT("Init3DPara"); }
void Data_Global::UpdateOutRes() { VNTC_NOT_BUILT("UpdateOutRes"); }
void Data_Global::DhcpHandle() { VNTC_NOT_BUILT("DhcpHandle"); }
void Data_Global::SendSyncStatustoFPX() { VNTC_NOT_BUILT("SendSyncStatustoFPX"); }
void Data_Global::ResetGenlockState() { VNTC_NOT_BUILT("ResetGenlockState"); }

// 0 is the answer of every display mode but the test display.
int Data_Global::GetOutModeDispTest()
{
    VNTC_NOT_BUILT("GetOutModeDispTest");
    return 0;
}

int Data_Global::ReturnToDefaultVideo(unsigned char)
{
    VNTC_NOT_BUILT("ReturnToDefaultVideo");
    return 0;
}

} // namespace ZORV_VNTC
