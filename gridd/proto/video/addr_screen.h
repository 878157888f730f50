#pragma once
// The screen block (space 0x1303): the 28-byte screen record, whose one entry places the screen on the output.
// A write of the entry becomes one key-11 change. A failed request keeps the handler's own code as its ack.

#include "tshl_ctl.h"

#include <mutex>

namespace ZORV_VNTC {

class Addr_Screen {
public:
    static Addr_Screen* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Screen_Paras(KRX_proto3rd* msg);

private:
    Addr_Screen();
    JSHL_Type_e write(KRX_proto3rd* msg, uint32_t offset);

    static Addr_Screen* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[2];
};

} // namespace ZORV_VNTC
