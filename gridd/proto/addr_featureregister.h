#pragma once
// The feature register block (space 0x0200): a static table keyed by the space.

#include "tshl_ctl.h"

namespace ZORV_VNTC {

class Addr_FeatureRegister {
public:
    static Addr_FeatureRegister* getInstance();
    static void deleteInstance();
    static JSHL_Type_e Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);
    static JSHL_Type_e Ssh_print(KRX_proto3rd* frame);

private:
    Addr_FeatureRegister() = default;
};

} // namespace ZORV_VNTC
