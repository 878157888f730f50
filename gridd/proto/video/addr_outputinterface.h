#pragma once
// The output-resolution block (space 0x1304): the resolutions of the programme and the preview output, and the
// preview-output switch. A resolution write becomes one key-12 change; the switch is set at once.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_Outputinterface {
public:
    static Addr_Outputinterface* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int RegisterAddr, KRX_proto3rd* msg);
    JSHL_Type_e Outputinterface_Paras(KRX_proto3rd* msg);

private:
    Addr_Outputinterface();
    JSHL_Type_e read(KRX_proto3rd* msg, uint32_t offset);
    JSHL_Type_e write(KRX_proto3rd* msg, uint32_t offset);
    JSHL_Type_e writeSwitch(KRX_proto3rd* msg);

    static Addr_Outputinterface* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[8];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13040000; // printed by listings only
};

} // namespace ZORV_VNTC
