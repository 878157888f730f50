#pragma once
// The data-model singletons of the daemon. Each exists once, created on first use, and lives until the process
// ends. The records they hold are the packed flash records of common/flashrecords.h.

#include "data_basic.h"
#include "data_layer.h"
#include "data_screen.h"
#include "flashlayout.h"
#include "flashrecords.h"
#include "mosaicfpgapara.h"
#include "scaler.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace ZORV_VNTC {

// The last genlock report of the FPGA.
struct genlock_param_t {
    uint8_t en;
    uint8_t phase;
    uint32_t ref_vs_cnt_at_sysclk;
    uint32_t compare_out_num;
};

// Power-up states held in Data_Global::fpga_load_finish.
constexpr uint8_t kPowerUpStart = 0;
constexpr uint8_t kPowerUpFpgaLoaded = 2; // frames and FPGA reports are ignored up to this state
constexpr uint8_t kPowerUpLinked = 3;
constexpr uint8_t kPowerUpPanelSent = 4;
constexpr uint8_t kPowerUpReady = 5;

// Fixed defaults the general record starts with.
GeneralVal_T DefaultGeneralRecord();
// The record's address as "%d.%d.%d.%d", for the trace.
std::string IpAddressText(const GeneralVal_T& v);

class Data_Global {
public:
    static Data_Global* getInstance();
    static void deleteInstance();

    // The start-up loader: reads the records into the data model, repairs values out of range and writes the
    // general record back.
    void InitParaTableFromFlash();
    // Reads one record into its fixed place in the data model; `param` is not used.
    void ReadVsOpData(storage_type_t storage_type, void* param);

    void Init_IP();
    void UpdateInputPara();
    void UpdateScreenPara();
    void InitInputBackupPara();
    int ReturnToDefaultVideo(unsigned char type);
    void InputBackupHandler();
    void UpdateInputBackupPara();
    void UpdateInputBackupPara(uint8_t mode, uint8_t num);
    // The group that stands in for `group` in a layer or in a mosaic region; 255 when none does.
    en_input_group_t FindInputBackupGroup(en_input_group_t group);
    en_input_group_t FindMosaicBackupGroup(en_input_group_t group);
    void InputMosaicHandler();
    // The programme verdict: 0xFFFF or 0 no valid picture (just lost, still lost), 1 a picture that has not just
    // appeared, any other value the frame value of a layer whose input has just become valid.
    uint16_t PgmValidCheck();
    void OutputNovsHandler();
    // Writes the no-video-signal word, common to all output ports: 0xFFFF for a non-zero state, else 0.
    void FpgaSendNovs(uint8_t port, uint8_t vs_state);
    void AudioOutputSetHandler();
    void GenlockChangeHandler();
    void _OSDChangeHandler();
    void GenlockFpgaChangeHandler();
    void SaveWinParaToCpy();
    // The window-record copy: read into `para_ptr` (160 bytes); the default windows written as the copy.
    void GetCpyWinPara(uint8_t* para_ptr);
    void SaveDefaultWinParaToCpy(const uint8_t* para_ptr);
    // Writes the 3D record to the FPGA and re-times the programme output when needed.
    void _3DChangedHandler();
    int GetOutModeDispTest();
    void _3DStartPosCal(scaler_pair_param_t scaler_para, scaler_cal_param_t scaler_cal_para);
    // One-time handlers of the power-up and the genlock restart after an output change.
    void GriddBypassHandler();
    void Init3DPara();
    void UpdateOutRes();
    void DhcpHandle();
    void SendSyncStatustoFPX();
    void ResetGenlockState();

    uint8_t LocalAddr = 0;
    uint32_t FreezeDisp_flag = 0;
    uint32_t BlackDisp_flag = 0;
    uint32_t TestDisp_flag = 0;
    uint32_t TestCustomDisp_flag = 0;
    _pos_t TestCustomSrcPos {0, 0, 1920, 1080};
    GeneralVal_T VR_State;
    genlock_param_t fpga_para {};
    uint8_t InputBackupSkipFlg = 0;
    _InputBackupPara_t InputBackup {};
    _InputMosaicPara_t MosaicPara {};
    _3D_Para_t _3DPara {};
    _3D_Para_t _3DParaOld {};
    OSDLOGOBKGCtrlBasicPara_T _OSDPara {};
    uint32_t InputBcakupProcessFlg = 0;
    uint32_t novs_change_flg[10] = {};
    uint8_t no_vs_state[10] = {};
    uint8_t no_vs_state_old[10] = {};
    uint8_t power_up_done_flg = 0;
    uint8_t device_mode = 0;
    uint8_t genlock_state = 0;
    uint8_t qipc_fpx_alive = 0;
    std::atomic<uint8_t> fpga_load_finish {kPowerUpStart}; // shared by every thread without a further lock
    std::atomic<uint32_t> software_connt {0};
    uint32_t software_connt_time = 0;
    uint8_t HwVersion[2] = {};
    uint8_t OsdDisplayEnable = 0;
    bool dhcp_flg = false;

    // The layer states the no-signal logic last acted upon, the no-video-signal word last written, and whether
    // the first write (which also sets the audio output up) has been made.
    uint8_t layer_source_state[3] = {};
    uint8_t layer_source_state_old[3] = {};
    uint16_t novs_word = 0xFFFF;
    uint8_t frist_config = 0;
    // The mosaic blocks the FPGA was last given, and the timing state of the last mosaic input report queued.
    MosaicFpgaPara_t OldFpgaPara {};
    uint8_t mosaic_state_old = 0;

private:
    Data_Global();
    static Data_Global* m_pInstance;
    static std::mutex m_lock;
};

class Data_Preset {
public:
    static Data_Preset* getInstance();
    static void deleteInstance();

    // Saves the live records into slot Num (SceneFlag nonzero) or fills it with default records (SceneFlag 0);
    // Mode 1 switches window 0 on when slot 10 is cleared. Slots 0 to 9 are the stored scenes, 10 the working one.
    void SaveScene(uint8_t Num, uint8_t SceneFlag, uint8_t Mode);
    // Rebuilds the schedule tables from the stored schedule and sets the scene in force as the current scene.
    void UpDateSenceTimeTable();
    // Reads `length` bytes from byte `offset` of the whole file of OSD picture `No`; the count read, or -1.
    static int ReadDataFromPicture(int No, int offset, int length, uint8_t* data);

    uint8_t BasicHardWareReg[392] = {};
    uint16_t SceneTimeTableOrder = 0;
    uint16_t SceneFlag[4] = {};
    _LoadScene_T LoadScene {};
    uint8_t MenuPara[100] = {};
    uint8_t RtcActive = 0;
    uint16_t SceneTimeUpdateTable[32] = {};
    uint8_t SceneNumUpdateTable[32] = {};
    uint8_t SceneTimeSecUpdateTable[32] = {};
    uint8_t SceneTimeSecCompare = 0;
    uint8_t SceneActiveNum = 0;

private:
    Data_Preset();
    static Data_Preset* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
