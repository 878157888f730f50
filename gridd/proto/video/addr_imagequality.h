#pragma once
// The input image-quality group (space 0x1305) and its one block: the 160-byte record of eight 20-byte entries, one
// per input group. A write of one byte or one entry becomes a key-15 change, any other write a key-16 change of the
// whole record.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_Imagequality {
public:
    static Addr_Imagequality* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);

private:
    Addr_Imagequality();

    static Addr_Imagequality* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[4];
};

class Addr_Imagequality_Input {
public:
    static Addr_Imagequality_Input* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Imagequality_Paras(KRX_proto3rd* msg);

private:
    Addr_Imagequality_Input();
    void initData() {}
    JSHL_Type_e write(KRX_proto3rd* msg, uint32_t offset);

    static Addr_Imagequality_Input* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset_Input[97];
    Fshl_cmd cmd_tblOffset[97];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13050000; // printed by listings only
};

// Entry and listing functions of the group's row.
JSHL_Type_e Ssh_cmdImagequality_Intput(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printImagequality_Input(KRX_proto3rd* msg);

} // namespace ZORV_VNTC
