#pragma once
// The command register block (space 0x0100): a static table keyed by the low 16 bits.

#include "tshl_ctl.h"

namespace ZORV_VNTC {

class Addr_CMDRegister {
public:
    static Addr_CMDRegister* getInstance();
    static void deleteInstance();
    static JSHL_Type_e Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);
    static JSHL_Type_e Ssh_print(KRX_proto3rd* frame);

private:
    Addr_CMDRegister() = default;
};

} // namespace ZORV_VNTC
