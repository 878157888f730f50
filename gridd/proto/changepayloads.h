#pragma once
// The packed payloads of parameter-change messages: what a register block (or an input report) queues and a change
// handler applies. Multi-byte fields are little-endian; records move with memcpy.

#include "flashrecords.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Key 2: a scene command.
enum en_scene_ope_type : int32_t { EN_SCENE_LOAD = 0, EN_SCENE_SAVE = 1, EN_SCENE_CLEAR = 2, EN_SCENE_COPY = 3 };
enum en_scene_type : int32_t {
    EN_SCENE_SCENE = 0,
    EN_SCENE_SYSTEM = 1,
    EN_SCENE_PVW = 2,
    EN_SCENE_PGM = 3,
    EN_SCENE_AVALID = 255,
};
struct _SceneOpe_T {
    int32_t ope_type;   // en_scene_ope_type
    int32_t scene_type; // en_scene_type
    uint8_t scene_num;  // 0xFE with a clear: every stored scene
    int32_t aim_scene_type;
    uint8_t aim_scene_num; // the target of a copy
};
static_assert(sizeof(_SceneOpe_T) == 14, "record size");
static_assert(offsetof(_SceneOpe_T, scene_num) == 8 && offsetof(_SceneOpe_T, aim_scene_type) == 9
                  && offsetof(_SceneOpe_T, aim_scene_num) == 13,
              "record layout");

// Key 3: the name of one scene.
struct _SceneRename_T {
    uint8_t scene_num;
    uint8_t name[256];
};
static_assert(sizeof(_SceneRename_T) == 257, "record size");

// Key 4: one FPGA input-timing report of a channel.
struct _fpag_in_res_reg_t {
    uint8_t seq_num;
    uint8_t interlace_mode;
    uint8_t timing_state; // 3: the input timing is stable
    uint16_t active_width;
    uint16_t active_height;
    uint16_t frame_rate; // frame period in microseconds
    uint16_t det_de_cnt_rise;
    uint16_t det_de_cnt_fall;
    uint8_t fram_attribute;
};
static_assert(sizeof(_fpag_in_res_reg_t) == 14, "record size");
static_assert(offsetof(_fpag_in_res_reg_t, timing_state) == 2, "record layout");
static_assert(offsetof(_fpag_in_res_reg_t, active_width) == 3, "record layout");
static_assert(offsetof(_fpag_in_res_reg_t, active_height) == 5, "record layout");
static_assert(offsetof(_fpag_in_res_reg_t, frame_rate) == 7, "record layout");
static_assert(offsetof(_fpag_in_res_reg_t, det_de_cnt_rise) == 9, "record layout");
static_assert(offsetof(_fpag_in_res_reg_t, det_de_cnt_fall) == 11, "record layout");
static_assert(offsetof(_fpag_in_res_reg_t, fram_attribute) == 13, "record layout");
using fpag_in_res_reg_t = _fpag_in_res_reg_t;

enum en_fpga_input_ch_t : int32_t {
    EN_FPGA_IN_CH1 = 0,
    EN_FPGA_IN_CH2,
    EN_FPGA_IN_CH3,
    EN_FPGA_IN_CH4,
    EN_FPGA_IN_CH5,
    EN_FPGA_IN_CH6,
    EN_FPGA_IN_OPT1 = 6,
    EN_FPGA_IN_OPT2 = 7,
    EN_FPGA_IN_MOSAIC = 8,
    EN_FPGA_IN_NUM = 9,
    EN_FPGA_IN_GENLOCK = 10,
    EN_FPGA_IN_ALL_NUM = 11,
    EN_FPGA_IN_CH_INVALID = 255,
};

struct _input_para_t {
    int32_t ch; // en_fpga_input_ch_t
    _fpag_in_res_reg_t fpga_reg;
};
static_assert(sizeof(_input_para_t) == 18, "record size");
static_assert(offsetof(_input_para_t, fpga_reg) == 4, "record layout");

// Key 5: a colour-space report of an input board.
struct _input_csc_para_t {
    uint8_t group;
    int32_t csc; // _en_csc
};
static_assert(sizeof(_input_csc_para_t) == 5, "record size");
using input_csc_para_t = _input_csc_para_t;

// Key 6 and key 7: input operation registers.
struct _input_hdcp_para_t {
    uint8_t group;
    uint8_t hdcp_off; // 1 off, 0 on
};
struct _input_audio_para_t {
    uint8_t group;
    uint8_t audio_set;
};
static_assert(sizeof(_input_hdcp_para_t) == 2 && sizeof(_input_audio_para_t) == 2, "record size");

// Key 8: the EDID resolution of one input, and the input whose EDID the register protocol reads next.
struct G_EDID_T {
    uint8_t G_Source; // source code
    uint8_t G_Group;  // input group
};
struct _input_res_set_t {
    G_EDID_T input_info;
    InResPara_T res_info;
};
static_assert(sizeof(G_EDID_T) == 2 && sizeof(_input_res_set_t) == 8, "record size");
static_assert(offsetof(_input_res_set_t, res_info) == 2, "record layout");

// Key 11: the position of the screen on one output.
struct _ScrPara_T {
    uint8_t output_num;
    ScreenPos_T SrcPos;
};
using ScrProcessPara_T = _ScrPara_T;
static_assert(sizeof(_ScrPara_T) == 13 && offsetof(_ScrPara_T, SrcPos) == 1, "record layout");

// Key 12: the resolution of one output.
struct _OutReSend_T {
    uint8_t OutputNo; // 0 the programme output, otherwise the preview output
    uint8_t ParaMode; // the change mode handed to the output logic
    OutputReSulution_T OutRes;
};
using OutResSend_T = _OutReSend_T;
static_assert(sizeof(_OutReSend_T) == 11 && offsetof(_OutReSend_T, OutRes) == 2, "record layout");

// Key 13: genlock.
struct _SyncPara_t {
    uint8_t is_enable;
    uint8_t group;
};
static_assert(sizeof(_SyncPara_t) == 2, "record size");

// Key 15: the image quality of one input group.
struct _ImageQualityData_T {
    uint8_t group;
    ImageQuality_T para;
};
using ImageQualityData_T = _ImageQualityData_T;
static_assert(sizeof(_ImageQualityData_T) == 21 && offsetof(_ImageQualityData_T, para) == 1, "record layout");

// Key 17: transition effect on source switches.
struct _SourceEffect_t {
    uint8_t is_enable;
    uint16_t change_time;
};
static_assert(sizeof(_SourceEffect_t) == 3, "record size");

// Key 18: network settings, in the order of the general record.
struct _IpPara_t {
    uint16_t IpAdr[4];
    uint16_t SubMask[4];
    uint8_t GateWay[4];
    uint8_t DhcpEn;
};
static_assert(sizeof(_IpPara_t) == 21, "record size");
static_assert(offsetof(_IpPara_t, SubMask) == 8 && offsetof(_IpPara_t, GateWay) == 16
                  && offsetof(_IpPara_t, DhcpEn) == 20,
              "record layout");

// Key 19, key 20, key 21, key 22.
struct _ImgCtrlPara_t {
    uint8_t image_mode;
    uint8_t test_mode;
};
struct _TestPara_t {
    uint8_t TestBriValue;
    uint8_t TestSpaceValue;
    uint8_t TestSpdValue;
};
struct _SplicPara_t {
    uint8_t Switch;
    uint8_t name[64];
};
struct _AudioOutputSet_t {
    uint8_t OutputSelect;
    uint8_t Volume;
};
static_assert(sizeof(_ImgCtrlPara_t) == 2 && sizeof(_TestPara_t) == 3 && sizeof(_SplicPara_t) == 65
                  && sizeof(_AudioOutputSet_t) == 2,
              "record size");

// Keys 25 to 29: single fields of one window.
struct _WindowSwitchPara_T {
    uint8_t WinNo;
    uint8_t Switch;
};
struct _WindowSourcePara_T {
    uint8_t WinNo;
    uint8_t Source; // the input group
};
struct _WindowPosPara_T {
    uint8_t WinNo;
    int32_t WinStartX;
    int32_t WinStartY;
    int32_t WinWidth;
    int32_t WinHeight;
};
struct _WindowPriorityPara_T {
    uint8_t WinNo;
    uint8_t Priority;
};
struct _WindowTransparencyPara_T {
    uint8_t WinNo;
    uint8_t Transparency;
};
static_assert(sizeof(_WindowSwitchPara_T) == 2 && sizeof(_WindowSourcePara_T) == 2
                  && sizeof(_WindowPriorityPara_T) == 2 && sizeof(_WindowTransparencyPara_T) == 2,
              "record size");
static_assert(sizeof(_WindowPosPara_T) == 17, "record size");
static_assert(offsetof(_WindowPosPara_T, WinStartX) == 1 && offsetof(_WindowPosPara_T, WinStartY) == 5
                  && offsetof(_WindowPosPara_T, WinWidth) == 9 && offsetof(_WindowPosPara_T, WinHeight) == 13,
              "record layout");

// Key 30: the crop of one window for one input.
struct _WinCutInputPara_T {
    uint8_t InputSourceCode;
    uint8_t GrpNo;
    uint8_t InCropEn;
    uint16_t InCropStartX;
    uint16_t InCropStartY;
    uint16_t InCropWidth;
    uint16_t InCropHeight;
};
struct _WinCutInputSendPara_T {
    uint8_t WinNo;
    _WinCutInputPara_T CutInputPara;
};
static_assert(sizeof(_WinCutInputPara_T) == 11 && sizeof(_WinCutInputSendPara_T) == 12, "record size");
static_assert(offsetof(_WinCutInputPara_T, InCropStartX) == 3 && offsetof(_WinCutInputPara_T, InCropHeight) == 9,
              "record layout");

#pragma pack(pop)

// The record of a change key whose handler reads no fixed record (none, raw bytes, or a byte it ignores).
struct NoRecord {};
