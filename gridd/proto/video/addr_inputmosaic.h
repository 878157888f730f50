#pragma once
// The input mosaic block (space 0x1306): the 48-byte mosaic record, byte for byte.

#include "tshl_ctl.h"

#include <mutex>

namespace ZORV_VNTC {

class Addr_InputMosaic {
public:
    static Addr_InputMosaic* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e InputMosaic_Paras(KRX_proto3rd* msg);

private:
    Addr_InputMosaic();

    static Addr_InputMosaic* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[2];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13060000; // printed by listings only
};

} // namespace ZORV_VNTC
