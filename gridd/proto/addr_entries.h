#pragma once
// Entry and listing functions of the register blocks, as the register-space table stores them. Each one forwards
// to its block's instance.

#include "tshl_ctl.h"

namespace ZORV_VNTC {

#define VNTC_DECLARE_BLOCK_ENTRY(name)                                                                           \
    JSHL_Type_e Ssh_cmd##name(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);                           \
    JSHL_Type_e Ssh_print##name(KRX_proto3rd* frame)

VNTC_DECLARE_BLOCK_ENTRY(Global);
VNTC_DECLARE_BLOCK_ENTRY(Inputinterface);
VNTC_DECLARE_BLOCK_ENTRY(Window);
VNTC_DECLARE_BLOCK_ENTRY(Screen);
VNTC_DECLARE_BLOCK_ENTRY(Outputinterface);
VNTC_DECLARE_BLOCK_ENTRY(Imagequality);
VNTC_DECLARE_BLOCK_ENTRY(InputMosaic);
VNTC_DECLARE_BLOCK_ENTRY(Presettime);
VNTC_DECLARE_BLOCK_ENTRY(Inputbackup);
VNTC_DECLARE_BLOCK_ENTRY(Presetrename);
VNTC_DECLARE_BLOCK_ENTRY(Picture);
VNTC_DECLARE_BLOCK_ENTRY(PictureCtrl);
VNTC_DECLARE_BLOCK_ENTRY(Preset_Paras);
VNTC_DECLARE_BLOCK_ENTRY(Preset_Setting);
VNTC_DECLARE_BLOCK_ENTRY(Selfchecking);
VNTC_DECLARE_BLOCK_ENTRY(AutoTestReadBack);

#undef VNTC_DECLARE_BLOCK_ENTRY

} // namespace ZORV_VNTC
