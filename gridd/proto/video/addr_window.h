#pragma once
// The window group (space 0x1302) and its two blocks: the window parameters (0x13020000, the 160-byte window
// record) and the window crops (0x13024000, the 412-byte crop record). Reads copy record bytes; writes become
// change messages that the change worker applies after the answer has gone out.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_Window {
public:
    static Addr_Window* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);

private:
    Addr_Window();

    static Addr_Window* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[5];
};

class Addr_WindowParas {
public:
    static Addr_WindowParas* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Window_Paras(KRX_proto3rd* msg);
    JSHL_Type_e Window_ParasRadom(KRX_proto3rd* msg);
    JSHL_Type_e Window_ParasTotalWindow(KRX_proto3rd* msg);

private:
    Addr_WindowParas();
    void initData() {}

    static Addr_WindowParas* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[2051];
    Fshl_cmd cmd_tblOffset_paras[2053];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0; // printed by listings only
};

class Addr_WindowCut {
public:
    static Addr_WindowCut* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Window_Cut(KRX_proto3rd* msg);
    JSHL_Type_e Window_CutTotalWindow(KRX_proto3rd* msg);
    JSHL_Type_e Window_CutRadom(KRX_proto3rd* msg);

private:
    Addr_WindowCut();

    static Addr_WindowCut* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[1411];
    Fshl_cmd cmd_tblOffset_cut[1413];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0; // printed by listings only
};

// Entry and listing functions of the group's rows.
JSHL_Type_e Ssh_cmdWindow_Paras(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printWindow_Paras(KRX_proto3rd* msg);
JSHL_Type_e Ssh_cmdWindow_Cut(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printWindow_Cut(KRX_proto3rd* msg);

} // namespace ZORV_VNTC
