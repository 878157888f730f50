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
#include <cstring>
#include <mutex>
#include <string>

struct PictureBasicPara_T;
struct OSD_FPAG_PARA;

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

// Layer and freeze arguments of Data_Basic::Freeze_FPGA as the display modes use them.
constexpr uint8_t FPGA_LAYER_ALL = 3;
constexpr uint8_t FPGA_FREEZE = 1;
constexpr uint8_t FPGA_DEFREEZE = 0;

// The test-pattern setting that Data_Global::TestPattenDisp writes.
enum _DISP_MODE_TEST : uint8_t {
    TEST_TestMode = 0,
    TEST_TestPatternBri = 1,
    TEST_TestPatternSpace = 2,
    TEST_TestPatternSpd = 3,
};
// GeneralVal_T::DhcpEn when the address comes from DHCP; any other value is a static address.
constexpr uint8_t kDhcpOn = 0xA8;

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

    // The network address of the general record and the network library kept in step: at start-up, after the
    // user changed it, and while an address from DHCP is awaited.
    void Init_IP();
    void IpChangedHandler();
    void UpdateInputPara();
    void UpdateScreenPara();
    void InitInputBackupPara();
    // Writes the factory defaults into the records and flash and restarts the device; `type` 0 keeps the network
    // settings and the stored scenes, 2 leaves out applying the address and the restart.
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
    // The OSD layer's parameters for `PicPara`, the head of the picture shown, clipped to the output.
    void CalculateParaOsd(PictureBasicPara_T PicPara, OSD_FPAG_PARA& osd_Fpga_Para);
    void GenlockFpgaChangeHandler();
    void SaveWinParaToCpy();
    // The window-record copy: read into `para_ptr` (160 bytes); the default windows written as the copy.
    void GetCpyWinPara(uint8_t* para_ptr);
    void SaveDefaultWinParaToCpy(const uint8_t* para_ptr);
    // Writes the 3D record to the FPGA and re-times the programme output when needed.
    void _3DChangedHandler();
    int GetOutModeDispTest();
    // Writes where the right-eye picture starts inside layer 0's output scaler, from its computed records.
    void _3DStartPosCal(scaler_pair_param_t scaler_para, scaler_cal_param_t scaler_cal_para);
    // The right-eye offset of a 3D video type: StartPosRight[0] for 40, [1] for 8, 0 for any other.
    uint16_t Get3DStartPosRightByType(uint8_t type);
    // One-time handlers of the power-up and the genlock restart after an output change.
    void GriddBypassHandler();
    void Init3DPara();
    void UpdateOutRes();
    void DhcpHandle();
    void SendSyncStatustoFPX();
    void ResetGenlockState();
    // Display mode, test pattern and splicing of the general record.
    void SplicingParaChangedHandle();
    void DispModeChangedHandler();
    void FPGA_DisplayMode(uint8_t DispMode);
    void FPGA_RvCardBlank(uint8_t blank);
    void FPGA_RvCardLock(uint8_t lock);
    void TestPattenChangedHandler();
    void TestPattenDisp(uint8_t type, uint8_t value);
    void Sys_Delay(unsigned int ms);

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
    uint32_t config_filter = 0; // passes every second genlock report of the FPGA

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

// Writes one scene slot in an order a cut or a failed write cannot confuse: the header without its valid marker
// first (a slot that held a scene reads as empty from then on), then the parts, and the marker last, only once
// every part is stored. A header whose marker is not set leaves the slot empty.
class SceneSlotWrite {
public:
    SceneSlotWrite(uint32_t slot, const uint8_t* header); // the slot's kSceneSlotHeaderLength header bytes
    void part(uint32_t offset, uint32_t length, const uint8_t* bytes);
    template <class Record>
    void record(uint32_t offset, const Record& r)
    {
        static_assert(zorv::isFlashRecord<Record>, "records move as bytes");
        uint8_t bytes[sizeof(Record)];
        std::memcpy(bytes, &r, sizeof bytes);
        part(offset, sizeof bytes, bytes);
    }
    // The marker, when the header has it; false, with an Error line naming `what`, when a write failed.
    bool finish(const char* what);

private:
    uint32_t m_slot;
    uint8_t m_marker;
    bool m_stored;
};

class Data_Preset {
public:
    static Data_Preset* getInstance();
    static void deleteInstance();

    // Whether the records a load takes from a slot that reads as saved hold: none of them reads as erased flash,
    // which is what a save cut off after its marker (by an older daemon) leaves behind.
    static bool SlotRecordsHold(const uint8_t* slot);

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
