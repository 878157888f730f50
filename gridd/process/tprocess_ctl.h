#pragma once
// The change-handler table (one row per change key), its dispatch for the change worker, and the report senders
// through which the daemon sends register values up to the panel (fpx) or the sending-card daemon (plinthd).

#include "changekeys.h"
#include "changepayloads.h"
#include "flashrecords.h"
#include "ipcheader.h"
#include "mcuprocessdatablock.h"

#include <cstdint>
#include <map>

namespace ZORV_VNTC {

using Fprocess_handler = void (*)(ipcHeaderInfo* ipcHeader, int lenth, char* data);

struct Fprocess_cmd {
    _ValueChanged_Table process_key;
    const char* cmd_str; // "" in every used row, null in the closing row
    Fprocess_handler called_fun;
};

struct Fprocess_cmdMap {
    uint32_t NO;
    Fprocess_cmd* cmd;
};

// The payload length each key's handler reads: a shorter message is dropped.
int ChangeKeyRecordLength(int32_t key);

// States of the genlock report.
enum _en_genlock_status : uint8_t {
    EN_GENLOCK_RESERVE = 0,
    EN_GENLOCK_CLOSE = 1, // genlock off
    EN_GENLOCK_LOCK = 2,
    EN_GENLOCK_ADJ = 3,
    EN_GENLOCK_ERR = 4,
};

class Tprocess_ctl {
public:
    static Tprocess_ctl* getInstance();

    uint32_t initialize();
    void onProcessDealwith(MCUProcessDataBlock* data);

    // True when the change came from the panel program.
    static bool IsFromFpx(const ipcHeaderInfo* header);

    static void SendMsgUp(uint32_t uiid, uint8_t DeviceType, uint8_t PortAdd, uint16_t BoardAdd, uint32_t RegAdd,
                          uint16_t DataLen, const uint8_t* data);
    static void SendRvcdMsgUp(uint32_t uiid, uint8_t DeviceType, uint8_t PortAdd, uint16_t BoardAdd, uint32_t RegAdd,
                              uint16_t DataLen, const uint8_t* data);
    static void SendParaToFpx(uint32_t addr, const uint8_t* para, int len);
    static void SendParaToPlinthd(uint32_t addr, const uint8_t* para, int len);

    static void SendDispModeNotify(uint8_t mode);
    static void SendIpNotify(const uint8_t* para);
    static void SendIpModeNotify(uint8_t para);
    static void SendSyncNotify(_SyncPara_t sync);
    static void SendSysModeChangedNotify(const uint8_t* para, int len);
    static void SendGenlockNotify(uint8_t status);
    static void SendAudioOutputNotify(_AudioOutputSet_t para);
    static void SendInputSourceNotify(en_input_group_t group, ISfromFPGA_T res_para);
    static void SendAudioInputNotify(uint8_t input_num, uint8_t para);
    static void SendLayerNotify(uint8_t Num, WinVal_T WinPara);
    static void SendWinCorpNotify(uint8_t Num, uint8_t group, SourcePara_T WinCorpPara);
    static void SendScreenNotify(ScreenPara_T ScrPara);
    static void SendOutRNotify(OutputReSulution_T SolutionPara);
    static void SendMvrRNotify(MvrReSulution_T SolutionPara);
    static void SendImageQulityNotify(uint8_t group, ImageQuality_T para);
    static void SendInputMosaicNotify(_InputMosaicPara_t para);
    static void SendSelfTestNotify(const char* para);

private:
    Tprocess_ctl();
    ~Tprocess_ctl();

    Fprocess_cmd process_root[TotalKeyNum + 1];
    std::map<uint32_t, Fprocess_cmdMap> m_mapProcess;
};

} // namespace ZORV_VNTC
