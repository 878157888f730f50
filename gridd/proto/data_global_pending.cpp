// Operations of the global data model that the daemon does not do yet: each logs and changes nothing.

#include "data_common.h"
#include "pending.h"

namespace ZORV_VNTC {

void Data_Global::InitInputBackupPara() { VNTC_NOT_BUILT("InitInputBackupPara"); }
void Data_Global::InputBackupHandler() { VNTC_NOT_BUILT("InputBackupHandler"); }
void Data_Global::UpdateInputBackupPara() { VNTC_NOT_BUILT("UpdateInputBackupPara"); }
void Data_Global::UpdateInputBackupPara(uint8_t, uint8_t) { VNTC_NOT_BUILT("UpdateInputBackupPara"); }
void Data_Global::InputMosaicHandler() { VNTC_NOT_BUILT("InputMosaicHandler"); }
void Data_Global::OutputNovsHandler() { VNTC_NOT_BUILT("OutputNovsHandler"); }
void Data_Global::SaveWinParaToCpy() { VNTC_NOT_BUILT("SaveWinParaToCpy"); }
void Data_Global::GetCpyWinPara(uint8_t*) { VNTC_NOT_BUILT("GetCpyWinPara"); }
void Data_Global::SaveDefaultWinParaToCpy(const uint8_t*) { VNTC_NOT_BUILT("SaveDefaultWinParaToCpy"); }

} // namespace ZORV_VNTC
