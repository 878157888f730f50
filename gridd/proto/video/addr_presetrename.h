#pragma once
// The scene names (spaces 0x1320 to 0x1322, one block): which stored scenes have a name, and the 256-byte name of
// each of the ten stored scenes, read from flash and renamed through the change worker.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_Presetrename {
public:
    static Addr_Presetrename* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Presetrename_Paras(KRX_proto3rd* msg);

private:
    Addr_Presetrename();

    static Addr_Presetrename* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[195];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13200000; // printed by listings only
};

} // namespace ZORV_VNTC
