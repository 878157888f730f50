#pragma once
// The input-interface group (space 0x1301) and its three blocks, chosen by bits 12 to 15 of the address: the input
// resolutions (0x0000, read only), the input settings (0x4000: the EDID image and the EDID timing of an input) and
// the input operations (0x9000: HDCP and audio per input group).

#include "tshl_ctl.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

class Addr_Inputinterface {
public:
    static Addr_Inputinterface* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);

private:
    Addr_Inputinterface();

    static Addr_Inputinterface* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[4];
};

// The measured signal of every input group, normalised: inputs without timing read as 1920 x 1080 at 60 Hz, frame
// periods are snapped to the standard rates and the colour format is given as one of three classes.
class Addr_Inputinterface_Paras {
public:
    static Addr_Inputinterface_Paras* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Inputinterface_Paras(KRX_proto3rd* msg);

private:
    Addr_Inputinterface_Paras();
    void initData();

    static Addr_Inputinterface_Paras* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    static constexpr size_t kRows = 114;
    Fshl_cmd cmd_tblOffset[kRows];
    char m_descriptions[kRows][256] = {};
};

class Addr_Inputinterface_Setting {
public:
    static Addr_Inputinterface_Setting* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Inputinterface_Setting(KRX_proto3rd* msg);

private:
    Addr_Inputinterface_Setting();

    static Addr_Inputinterface_Setting* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[9];
};

class Addr_Inputinterface_Operation {
public:
    static Addr_Inputinterface_Operation* getInstance();
    static void deleteInstance();

    JSHL_Type_e Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
    JSHL_Type_e Ssh_print(KRX_proto3rd* msg);
    JSHL_Type_e Ssh_cmdCheckAndExcute(unsigned int offset, KRX_proto3rd* msg);
    JSHL_Type_e Inputinterface_Operation(KRX_proto3rd* msg);

private:
    Addr_Inputinterface_Operation();
    JSHL_Type_e write(KRX_proto3rd* msg);

    static Addr_Inputinterface_Operation* m_pInstance;
    static std::mutex m_lock;
    MAP_INT_Fshl_cmd m_mapProtoOffsetShl;
    Fshl_cmd cmd_tblOffset[1];
};

// Entry and listing functions of the group's rows.
JSHL_Type_e Ssh_cmdInputinterface_Paras(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printInputinterface_Paras(KRX_proto3rd* msg);
JSHL_Type_e Ssh_cmdInputinterface_Setting(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printInputinterface_Setting(KRX_proto3rd* msg);
JSHL_Type_e Ssh_cmdInputinterface_Operation(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin);
JSHL_Type_e Ssh_printInputinterface_Operation(KRX_proto3rd* msg);

} // namespace ZORV_VNTC
