#pragma once
// The command register block (space 0x0100): a static table keyed by the low 16 bits. Its one register,
// 0x01000002, returns the device to its factory settings; byte 0 of a write is the reset mode.

#include "tshl_ctl.h"

#include <mutex>

namespace ZORV_VNTC {

class Addr_CMDRegister {
public:
    static Addr_CMDRegister* getInstance();
    static void deleteInstance();
    static JSHL_Type_e Ssh_cmd(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);
    static JSHL_Type_e Ssh_print(KRX_proto3rd* frame);
    // Sets the register base and builds the index from the table; 0.
    static int initMap();

    // The row's handler: a read is answered without data, a write runs WriteFactorySetting.
    static JSHL_Type_e ReturnFactorySet(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin);
    // Hands the reset to the change worker, so that the answer leaves before the reset and its restart run.
    static JSHL_Type_e WriteFactorySetting(KRX_proto3rd* frame);

private:
    Addr_CMDRegister();
    // The index, built from the table at the first request when the table was still empty before.
    static const MAP_INT_Fshl_cmd& index();

    static Fshl_cmd cmd_tblOffset[2];
    static MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    static uint32_t m_baseRegisterAddr;
    static std::mutex m_indexLock;
};

} // namespace ZORV_VNTC
