#pragma once
// The scene schedule (space 0x1311): the 160-byte schedule record in flash, read with the device's date and time
// laid into it; a write stores the record, or sets the device's clock from it, and rebuilds the schedule tables.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_Presettime {
public:
    static Addr_Presettime* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Presettime_Paras(KRX_proto3rd* msg);

private:
    Addr_Presettime();

    static Addr_Presettime* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[108];
    char m_rowText[96][28] = {};
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13110000; // printed by listings only
};

} // namespace ZORV_VNTC
