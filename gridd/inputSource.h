#pragma once
// The input boards of the device and the table of input sources built from them. Every other part of the daemon
// names an input by its group (the index of its entry) and finds sources only through the lookups here.

#include "changepayloads.h"
#include "flashrecords.h"
#include "zorv_board.h"

#include <cstdint>
#include <mutex>

namespace ZORV_VNTC {

enum en_source_signal_state_t : int32_t {
    EN_SSS_INVALID = 0,
    EN_SSS_NA = 1,
    EN_SSS_NOSIGNAL = 2,
    EN_SSS_SIGNAL_LINK = 3,
    EN_SSS_UNSTABLE = 4,
    EN_SSS_NUM = 5,
};

enum en_source_type_t : int32_t {
    EN_SRC_TYPE_DVI = 0,
    EN_SRC_TYPE_HDMI = 1,
    EN_SRC_TYPE_VGA = 2,
    EN_SRC_TYPE_SDI3G = 3,
    EN_SRC_TYPE_CVBS = 4,
    EN_SRC_TYPE_DL_DVI = 5,
    EN_SRC_TYPE_HDMI1_4 = 6,
    EN_SRC_TYPE_DP = 7,
    EN_SRC_TYPE_DP2 = 8,
    EN_SRC_TYPE_HDMI2 = 9,
    EN_SRC_TYPE_UDISK = 10,
    EN_SRC_TYPE_HBASE = 11,
    EN_SRC_TYPE_SDI6G = 12,
    EN_SRC_TYPE_SDI12G = 13,
    EN_SRC_TYPE_MOSAIC = 14,
    EN_SRC_TYPE_NUM = 15,
};

// Source codes: the source type in the upper four bits, the input's number minus 1 in the lower ones. The HDMI 1.4
// inputs used as DVI and the optical inputs set bit 3 inside their type.
enum en_source_code_t : int32_t {
    EN_SC_DVI_1 = 0x00, EN_SC_DVI_2, EN_SC_DVI_3, EN_SC_DVI_4, EN_SC_DVI_5, EN_SC_DVI_6,
    EN_SC_HDMI_1 = 0x10, EN_SC_HDMI_2, EN_SC_HDMI_3, EN_SC_HDMI_4, EN_SC_HDMI_5, EN_SC_HDMI_6,
    EN_SC_VGA_1 = 0x20, EN_SC_VGA_2, EN_SC_VGA_3, EN_SC_VGA_4, EN_SC_VGA_5, EN_SC_VGA_6,
    EN_SC_SDI_1 = 0x30, EN_SC_SDI_2, EN_SC_SDI_3, EN_SC_SDI_4, EN_SC_SDI_5, EN_SC_SDI_6,
    EN_SC_CVBS_1 = 0x40, EN_SC_CVBS_2, EN_SC_CVBS_3, EN_SC_CVBS_4, EN_SC_CVBS_5, EN_SC_CVBS_6,
    EN_SC_DL_DVI_1 = 0x50, EN_SC_DL_DVI_2, EN_SC_DL_DVI_3, EN_SC_DL_DVI_4, EN_SC_DL_DVI_5, EN_SC_DL_DVI_6,
    EN_SC_HDMI1_4_1 = 0x60, EN_SC_HDMI1_4_2, EN_SC_HDMI1_4_3, EN_SC_HDMI1_4_4, EN_SC_HDMI1_4_5, EN_SC_HDMI1_4_6,
    EN_SC_HDMI1_4_DVI_1 = 0x68, EN_SC_HDMI1_4_DVI_2, EN_SC_HDMI1_4_DVI_3, EN_SC_HDMI1_4_DVI_4, EN_SC_HDMI1_4_DVI_5,
    EN_SC_HDMI1_4_DVI_6,
    EN_SC_DP_1 = 0x70, EN_SC_DP_2, EN_SC_DP_3, EN_SC_DP_4, EN_SC_DP_5, EN_SC_DP_6,
    EN_SC_DP2_1 = 0x80, EN_SC_DP2_2, EN_SC_DP2_3, EN_SC_DP2_4, EN_SC_DP2_5, EN_SC_DP2_6,
    EN_SC_HDMI2_1 = 0x90, EN_SC_HDMI2_2, EN_SC_HDMI2_3, EN_SC_HDMI2_4, EN_SC_HDMI2_5, EN_SC_HDMI2_6,
    EN_SC_UDISK_1 = 0xA0, EN_SC_UDISK_2, EN_SC_UDISK_3, EN_SC_UDISK_4, EN_SC_UDISK_5, EN_SC_UDISK_6,
    EN_SC_HBASE_1 = 0xB0, EN_SC_HBASE_2, EN_SC_HBASE_3, EN_SC_HBASE_4, EN_SC_HBASE_5, EN_SC_HBASE_6,
    EN_SC_SDI_6G_1 = 0xC0, EN_SC_SDI_6G_2, EN_SC_SDI_6G_3, EN_SC_SDI_6G_4, EN_SC_SDI_6G_5, EN_SC_SDI_6G_6,
    EN_SC_SDI_12G_1 = 0xD0, EN_SC_SDI_12G_2, EN_SC_SDI_12G_3, EN_SC_SDI_12G_4, EN_SC_SDI_12G_5, EN_SC_SDI_12G_6,
    EN_SC_MOSAIC_1 = 0xE0, EN_SC_MOSAIC_2, EN_SC_MOSAIC_3, EN_SC_MOSAIC_4, EN_SC_MOSAIC_5, EN_SC_MOSAIC_6,
    EN_SC_OPT_1 = 0xE8, EN_SC_OPT_2, EN_SC_OPT_3, EN_SC_OPT_4, EN_SC_OPT_5, EN_SC_OPT_6,
    EN_SC_UNDEFINE = 255,
};

// The trace line of a group that has no source in the table.
constexpr const char* kNoSourceTrace =
    "============================ Get InputSource Para Error! ===========================";

// The stable timing state of an FPGA input report (timing_state).
constexpr uint8_t kTimingStable = 3;
// The source code of the genlock reference's input record, reported behind the real sources.
constexpr uint8_t kGenlockRecordCode = 0xFE;

// The tests on a source code that the daemon makes everywhere.
constexpr uint32_t SourceCodeType(uint32_t code) { return code >> 4; }
constexpr bool IsMosaicCode(uint32_t code) { return (code & 0xE8) == 0xE0; }
constexpr bool IsHdmi14DviCode(uint32_t code)
{
    return SourceCodeType(code) == EN_SRC_TYPE_HDMI1_4 && (code & 0x68) == 0x68;
}

enum en_source_capacity_t : int32_t {
    EN_CAP_2K1K = 0,
    EN_CAP_4K1K = 1,
    EN_CAP_4K2K = 2,
};

#pragma pack(push, 1)

// The last measured input of a source.
struct input_source_res_t {
    uint8_t is_stable;    // the FPGA timing state
    uint16_t h_active;
    uint16_t v_active;
    uint16_t v_period_us; // the frame period as the FPGA reports it
};

// One entry of the source table; enumerations are stored in 32 bits.
struct source_t {
    int32_t signal_state; // en_source_signal_state_t
    int32_t group;        // en_input_group_t
    int32_t src_code;     // en_source_code_t
    int32_t src_cap;      // en_source_capacity_t
    int32_t input_ch;     // en_fpga_input_ch_t
    obj_id_t id;          // object id in the board library; 0 for the fixed sources
    input_source_res_t res;
};

#pragma pack(pop)

static_assert(sizeof(input_source_res_t) == 7, "record size");
static_assert(sizeof(source_t) == 29, "record size");
static_assert(offsetof(source_t, id) == 20 && offsetof(source_t, res) == 22, "record layout");

// One input board as detection found it; only valid, id, type and cap are filled in by detection.
struct input_board_t {
    uint8_t valid;
    obj_id_t id;
    en_if_type type;
    ll_video_if_cap_t cap;
    int32_t src_code;
    int32_t group_no;
    int32_t fpga_group;
};

// Display name of the source of one group (the entry's index is the group).
struct inputsource_name_t {
    int32_t sourceCode; // en_source_code_t
    int32_t cardNO;     // en_input_group_t
    uint8_t lenName;
    char name[126];
};

constexpr int kInputBoardMax = 6;
constexpr int kSourceTableSize = 8;
constexpr int kFixedSourceCount = 3; // two optical inputs and the mosaic
// Board sources that fit beside the fixed ones.
constexpr int kBoardSourceMax = kSourceTableSize - kFixedSourceCount;
constexpr int kBoardInfoTries = 4;

// The FPGA input channel of a board object id: low byte the board position, high byte the port;
// EN_FPGA_IN_CH_INVALID for an id outside the table.
int32_t FpgaChannelOfId(obj_id_t id);

// The resolutions of the display-timing table (index of g_resolution_input).
enum en_resolution_type_t : int32_t {
    RES_640X400 = 0, RES_720X400, RES_848X480, RES_640X480, RES_800X600, RES_1280X720, RES_1366X768, RES_1280X768,
    RES_1360X768, RES_1024X768, RES_1280X800, RES_1152X864, RES_1440X900, RES_1280X960, RES_1280X1024,
    RES_1680X1050, RES_1400X1050, RES_1920X1080, RES_1920X1200, RES_2048X1152, RES_1600X1200, RES_3840X2160,
    RES_NUM,
};

// One display timing of the table: rates in 100 Hz (line) and 0.1 Hz (frame) units, the rest pixels or lines.
// The start is the sync width plus the back porch, so the front porch is the blanking less the start.
struct mode_table_t {
    int32_t en_res_idx; // en_resolution_type_t
    uint16_t h_freq;
    uint16_t v_freq;
    uint16_t h_total;
    uint16_t v_total;
    uint16_t h_blanking;
    uint16_t h_sync;
    uint16_t h_start;
    uint16_t v_blanking;
    uint16_t v_sync;
    uint16_t v_start;
    uint8_t flag;
};

constexpr int kResolutionCount = RES_NUM;
constexpr int MODE_TYPE_NUM = 54;

// A detailed timing before it is packed into its 18 bytes.
struct edid_CEA861DetailedTimingDescriptor {
    uint32_t PixelClock; // Hz
    uint16_t HorizActivePixels;
    uint16_t HorizBlankingPixels;
    uint16_t VertActiveLines;
    uint16_t VertBlankingLines;
    uint16_t HorizSyncOffset; // front porch
    uint16_t HorizSyncPulseWidth;
    uint16_t VertSyncOffset;
    uint16_t VertSyncPulseWidth;
    uint16_t HorizImageSize_mm;
    uint16_t VertImageSize_mm;
    uint8_t HorizBorder;
    uint8_t VertBorder;
    bool Interlaced;
    uint8_t StereoModeDecode;
    uint8_t SyncSignalDescription;
    uint8_t SyncSignalInfo;
    bool Native;
};

// The colour space (_en_csc) of an input from its signal record: format (cs: 1 YCbCr 4:4:4, 2 YCbCr 4:2:2, any
// other RGB), quantisation range (dr: 0 full, 1 limited) and colorimetry (gamut: 1 BT.601, 2 BT.709).
uint8_t InputColourSpace(uint8_t cs, uint8_t dr, uint8_t gamut);

constexpr size_t kEdidImageSize = 256;
constexpr size_t kEdidTimingDescriptor = 54; // the first detailed timing of the base block: the preferred one
constexpr uint16_t kEdidLargestSize = 4095;  // the descriptor's active width and height are 12-bit fields

class InputSource {
public:
    static InputSource* getInstance();
    static void deleteInstance();

    // Detects the input boards and builds the source table; once, at start-up.
    void InputBoardInit();

    source_t* GetSourceByGroup(en_input_group_t group);
    source_t* GetSourceBySrcCode(en_source_code_t code);
    en_input_group_t GetGroupBySrcCode(en_source_code_t code);
    uint8_t GetIndexBySrcCode(en_source_code_t code);
    uint8_t GetIndexByGroup(en_input_group_t group);

    // Stores one FPGA input report as the group's input record: -1 no source (or an invalid one), 1 stable
    // timing, 2 no stable timing.
    int RefreshInputSourceStatus(uint8_t group, fpag_in_res_reg_t in_res_reg);
    // Refreshes every group from the FPGA, reports them and the genlock reference, stores the records.
    void InputSourceParaInit();
    // Reports the stored records and the genlock reference again.
    void GenlockParaSendToFpx();

    // EDID images of the inputs. ReadEDIDInfo fills 256 bytes with the template image of a kind of source; false,
    // with the buffer untouched, for a kind that has none (SDI, optical, mosaic).
    bool ReadEDIDInfo(uint8_t source_code, uint8_t grp_num, uint8_t* edid);
    // Builds the image of group's input with its preferred timing set to the mode (rate in hundredths of a hertz)
    // and loads it into the board.
    void EDIDSetByMode(uint8_t group, uint16_t width, uint16_t height, uint16_t InputFreq);
    // 0 with the finished 256-byte image in pEDID_OUT; 1 when the model fails its check.
    uint32_t ResT_calEDID_by_model_new(const uint8_t* pEDIDMODEL, uint8_t* pEDID_OUT, uint16_t width, uint16_t height,
                                       uint16_t InputFreq);
    // The table timing of a mode whose frame rate (tenths of a hertz) lies within 0.4 Hz of a row's.
    bool GetDmtTiming(uint16_t width, uint16_t height, uint16_t frame_rate_x10, mode_table_t* timing);
    // Packs the descriptor with its clock trimmed to state InputFreq; false only for a null timing.
    bool edid_create_dtd(const edid_CEA861DetailedTimingDescriptor* pDTD, uint8_t* pDescriptor, uint16_t InputFreq);
    // Header and checksums of a base block and of its one extension.
    bool ResT_verify_EDID(const uint8_t* pEDID);
    // Takes the mode of a received image's preferred timing as group's EDID resolution and loads it.
    void EDIDCommStorage(uint8_t group, uint8_t* ReceiveDataBuf);

    // Board services: colour space, HDCP, fan, hardware version, output reset.
    void InputMcuPackDeal(int length, const unsigned char* data);
    uint8_t ReadCscFromMcu(uint8_t group);
    void InputHdcpSet(uint8_t group, uint8_t hdcp_off);
    uint8_t SetMcuFunSpeed(uint8_t hub, uint8_t Speed);
    uint8_t GetHwVersion();
    void OutputRest();

    input_board_t _board[kInputBoardMax] {};
    input_board_t _output {};
    uint8_t total_input = 0;
    uint8_t RealSourceNum = 0;
    InputSetPara_T InSetPara {};
    source_t gsource[kSourceTableSize] {};
    inputsource_name_t m_inputSoruceName[kSourceTableSize] {};
    G_EDID_T G_EDID {};
    en_input_group_t InputMosaicGroup = EN_INPUT_A;
    uint16_t g_resolution_input[2 * kResolutionCount] {};
    mode_table_t g_timing_table_input[MODE_TYPE_NUM] {};

private:
    InputSource();
    // Copies the constant resolution and timing tables into the object.
    void loadTimingTables();
    void gsource_init_default();
    void input_board_detect_default();
    void input_board_detect();
    void source_info_init();
    void appendSource(int32_t code, int32_t ch, int32_t cap, obj_id_t id, const char* name, uint8_t lenName);
    void traceSource(const source_t& s);

    bool m_mosaicRefreshed = false; // the mosaic source is refreshed from nothing once per process

    static InputSource* m_pInstance;
    static std::mutex m_lock;
};

} // namespace ZORV_VNTC
