#pragma once
// The scene registers: the scene data (space 0x1350), one scene slot carried as a file stream of a 256-byte head and
// a 1453-byte body, and the scene setting (space 0x1351), the commands that load, save, clear and copy scenes, the
// list of valid slots and the choice of the slot the scene data carries. Both answer a refusal with their own code.

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

// The scene stream: the head (the first 256 bytes of the slot header), then the body.
constexpr uint32_t kSceneStreamHeadLength = 256;
constexpr uint32_t Const_PrestFileLen = 1453; // the body
constexpr uint32_t kSceneStreamLength = kSceneStreamHeadLength + Const_PrestFileLen;

class Addr_PresetParas {
public:
    static Addr_PresetParas* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e PresetParas_ParasRead(KRX_proto3rd* msg);
    JSHL_Type_e PresetParas_ParasWrite(KRX_proto3rd* msg);
    // Ends any transfer in progress.
    void resetParas();

private:
    Addr_PresetParas();
    bool commit(uint8_t scene);

    static Addr_PresetParas* m_pInstance;
    static std::mutex m_lock;
    uint32_t m_prestFileLen = 0;         // Const_PrestFileLen while a transfer runs, else 0
    uint32_t m_prestFileLenHaveRead = 0; // body bytes read, or stream bytes written, in this transfer
    uint8_t m_presetFileSendBuf[5120] = {};
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[48];
    Fshl_cmd cmd_tblOffset_paras[48];
    char m_rowText[31][20] = {};
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13500000; // printed by listings only
};

class Addr_PresetSetting {
public:
    static Addr_PresetSetting* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e PresetSetting_ParasRead(KRX_proto3rd* msg);
    JSHL_Type_e PresetSetting_ParasWrite(KRX_proto3rd* msg);

private:
    Addr_PresetSetting();

    static Addr_PresetSetting* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[9];
    [[maybe_unused]] uint32_t m_baseRegisterAddr = 0x13510000; // printed by listings only
};

} // namespace ZORV_VNTC
