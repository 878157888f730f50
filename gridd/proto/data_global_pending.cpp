// Operations of the global data model that the daemon does not do yet: each logs and changes nothing.

#include "data_common.h"
#include "pending.h"

namespace ZORV_VNTC {

void Data_Global::Init_IP() { VNTC_NOT_BUILT("Init_IP"); }
void Data_Global::InitInputBackupPara() { VNTC_NOT_BUILT("InitInputBackupPara"); }
void Data_Global::InputBackupHandler() { VNTC_NOT_BUILT("InputBackupHandler"); }
void Data_Global::UpdateInputBackupPara() { VNTC_NOT_BUILT("UpdateInputBackupPara"); }
void Data_Global::UpdateInputBackupPara(uint8_t, uint8_t) { VNTC_NOT_BUILT("UpdateInputBackupPara"); }
void Data_Global::InputMosaicHandler() { VNTC_NOT_BUILT("InputMosaicHandler"); }
void Data_Global::OutputNovsHandler() { VNTC_NOT_BUILT("OutputNovsHandler"); }
void Data_Global::AudioOutputSetHandler() { VNTC_NOT_BUILT("AudioOutputSetHandler"); }
void Data_Global::SaveWinParaToCpy() { VNTC_NOT_BUILT("SaveWinParaToCpy"); }
void Data_Global::GetCpyWinPara(uint8_t*) { VNTC_NOT_BUILT("GetCpyWinPara"); }
void Data_Global::SaveDefaultWinParaToCpy(const uint8_t*) { VNTC_NOT_BUILT("SaveDefaultWinParaToCpy"); }
void Data_Global::_3DChangedHandler() { VNTC_NOT_BUILT("_3DChangedHandler"); }
void Data_Global::_3DStartPosCal(scaler_pair_param_t, scaler_cal_param_t) { VNTC_NOT_BUILT("_3DStartPosCal"); }
void Data_Global::GriddBypassHandler() { VNTC_NOT_BUILT("GriddBypassHandler"); }
void Data_Global::Init3DPara() { VNTC_NOT_BUILT("Init3DPara"); }
void Data_Global::DhcpHandle() { VNTC_NOT_BUILT("DhcpHandle"); }
void Data_Global::IpChangedHandler() { VNTC_NOT_BUILT("IpChangedHandler"); }

int Data_Global::ReturnToDefaultVideo(unsigned char)
{
    VNTC_NOT_BUILT("ReturnToDefaultVideo");
    return 0;
}

} // namespace ZORV_VNTC
