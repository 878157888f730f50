// Operations of the global data model that the daemon does not do yet: each logs and changes nothing.

#include "data_common.h"
#include "pending.h"

namespace ZORV_VNTC {

void Data_Global::UpdateInputPara() { VNTC_NOT_BUILT("UpdateInputPara"); }
void Data_Global::InitInputBackupPara() { VNTC_NOT_BUILT("InitInputBackupPara"); }
void Data_Global::InputBackupHandler() { VNTC_NOT_BUILT("InputBackupHandler"); }
void Data_Global::UpdateInputBackupPara() { VNTC_NOT_BUILT("UpdateInputBackupPara"); }
void Data_Global::UpdateInputBackupPara(uint8_t, uint8_t) { VNTC_NOT_BUILT("UpdateInputBackupPara"); }
void Data_Global::InputMosaicHandler() { VNTC_NOT_BUILT("InputMosaicHandler"); }
void Data_Global::OutputNovsHandler() { VNTC_NOT_BUILT("OutputNovsHandler"); }
void Data_Global::GenlockChangeHandler() { VNTC_NOT_BUILT("GenlockChangeHandler"); }
void Data_Global::_OSDChangeHandler() { VNTC_NOT_BUILT("_OSDChangeHandler"); }
void Data_Global::GenlockFpgaChangeHandler() { VNTC_NOT_BUILT("GenlockFpgaChangeHandler"); }
void Data_Global::SaveWinParaToCpy() { VNTC_NOT_BUILT("SaveWinParaToCpy"); }
void Data_Global::GetCpyWinPara(uint8_t*) { VNTC_NOT_BUILT("GetCpyWinPara"); }
void Data_Global::SaveDefaultWinParaToCpy(const uint8_t*) { VNTC_NOT_BUILT("SaveDefaultWinParaToCpy"); }
void Data_Global::UpdateOutRes() { VNTC_NOT_BUILT("UpdateOutRes"); }
void Data_Global::SendSyncStatustoFPX() { VNTC_NOT_BUILT("SendSyncStatustoFPX"); }
void Data_Global::ResetGenlockState() { VNTC_NOT_BUILT("ResetGenlockState"); }

// 0 is the answer of every display mode but the test display.
int Data_Global::GetOutModeDispTest()
{
    VNTC_NOT_BUILT("GetOutModeDispTest");
    return 0;
}

} // namespace ZORV_VNTC
