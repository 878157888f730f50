#pragma once
// The picture file block (space 0x1340): a picture streamed in chunks to the picture store of the data model, or
// its stored file read back chunk by chunk. The picture selection of the OSD block (0x13410000) names the picture
// and rewinds the position; the register address within the space selects nothing.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_Picture {
public:
    static Addr_Picture* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Picture_Paras(KRX_proto3rd* msg);

private:
    Addr_Picture();
    JSHL_Type_e writeChunk(KRX_proto3rd* msg);
    JSHL_Type_e readChunk(KRX_proto3rd* msg);

    static Addr_Picture* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[23];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13400000; // printed by listings only
};

} // namespace ZORV_VNTC
