#pragma once
// The input-backup block (space 0x1312): the 53-byte input-backup record, byte for byte. A write queues the
// 28-byte settings with the source codes of the pairs taken from the current sources.

#include "tshl_ctl.h"

#include <mutex>

namespace ZORV_VNTC {

class Addr_Inputbackup {
public:
    static Addr_Inputbackup* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Inputbackup_Paras(KRX_proto3rd* msg);

private:
    Addr_Inputbackup();

    static Addr_Inputbackup* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    static constexpr size_t kRows = 1028;
    Fshl_cmd cmd_tblOffset[kRows];
};

} // namespace ZORV_VNTC
