#pragma once
// The scaler pair of a layer: the input scaler crops and shrinks the source into the layer's DDR frame buffer, the
// output scaler reads the part of that buffer that the output shows, enlarges it to the layer size and places it.
// ScalerPairConfig turns three rectangles into both FPGA scaler records and picks their interpolation tables. Pure
// computation; writing the records to the layer blocks is the layer programming's job.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ZORV_VNTC {

#pragma pack(push, 1)

// A rectangle in pixels.
struct _pos_t {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// What the layer programming asks for.
struct _scaler_pair_param_t {
    uint8_t ctrl;     // 1: compute the pair; anything else: both scalers off
    uint8_t ch;       // FPGA input channel that feeds the layer
    uint8_t priority; // layer priority on the output
    _pos_t source_pos; // crop rectangle in the source picture
    _pos_t layer_pos;  // layer rectangle on the output canvas
    _pos_t output_pos; // region of the canvas this output shows
};

// Input-scaler record, FPGA layer block +0x00. Steps and phases are 16.16, input pixels per output pixel.
struct _fpga_in_scaler_param_t {
    uint8_t scaler_en;
    uint32_t h_ratio;
    uint32_t v_ratio;
    uint32_t init_h_phase;
    uint32_t init_v_phase;
    uint16_t vin_h_disp;
    uint16_t vin_v_disp;
    uint16_t vout_h_disp;
    uint16_t vout_v_disp;
    uint16_t vin_start_h_pos;
    uint16_t vin_start_v_pos;
    uint8_t lft_pix_unvld_num;
    uint8_t top_line_unvld_num;
    uint16_t coeff_lut; // horizontal LUT in bits 0-3, vertical LUT in bits 4-7
    uint32_t mem_start_addr; // DDR address of the layer's frame buffer
    uint8_t source_sel;      // FPGA input channel
};

// Output-scaler record, FPGA layer block +0x40.
struct _fpga_out_scaler_param_t {
    uint8_t scaler_en;
    uint32_t h_ratio;
    uint32_t v_ratio;
    uint32_t init_h_phase;
    uint32_t init_v_phase;
    uint16_t vin_h_disp;
    uint16_t vin_v_disp;
    uint16_t vout_h_disp;
    uint16_t vout_v_disp;
    uint16_t vin_start_h_pos;
    uint16_t vin_start_v_pos;
    uint8_t lft_pix_unvld_num;
    uint8_t top_line_unvld_num;
    uint16_t coeff_lut;
    uint32_t mem_start_addr;
    uint16_t vout_start_h_pos; // output column of the first output pixel, relative to the output region
    uint16_t vout_start_v_pos;
    uint8_t priority;
};

struct _scaler_cal_param_t {
    _fpga_in_scaler_param_t scaler_in;
    _fpga_out_scaler_param_t scaler_out;
};

#pragma pack(pop)

static_assert(sizeof(_pos_t) == 16, "_pos_t size");
static_assert(offsetof(_pos_t, x) == 0, "_pos_t layout");
static_assert(offsetof(_pos_t, y) == 4, "_pos_t layout");
static_assert(offsetof(_pos_t, width) == 8, "_pos_t layout");
static_assert(offsetof(_pos_t, height) == 12, "_pos_t layout");

static_assert(sizeof(_scaler_pair_param_t) == 51, "_scaler_pair_param_t size");
static_assert(offsetof(_scaler_pair_param_t, ctrl) == 0, "_scaler_pair_param_t layout");
static_assert(offsetof(_scaler_pair_param_t, ch) == 1, "_scaler_pair_param_t layout");
static_assert(offsetof(_scaler_pair_param_t, priority) == 2, "_scaler_pair_param_t layout");
static_assert(offsetof(_scaler_pair_param_t, source_pos) == 3, "_scaler_pair_param_t layout");
static_assert(offsetof(_scaler_pair_param_t, layer_pos) == 19, "_scaler_pair_param_t layout");
static_assert(offsetof(_scaler_pair_param_t, output_pos) == 35, "_scaler_pair_param_t layout");

static_assert(sizeof(_fpga_in_scaler_param_t) == 38, "_fpga_in_scaler_param_t size");
static_assert(offsetof(_fpga_in_scaler_param_t, scaler_en) == 0, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, h_ratio) == 1, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, v_ratio) == 5, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, init_h_phase) == 9, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, init_v_phase) == 13, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, vin_h_disp) == 17, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, vin_v_disp) == 19, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, vout_h_disp) == 21, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, vout_v_disp) == 23, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, vin_start_h_pos) == 25, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, vin_start_v_pos) == 27, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, lft_pix_unvld_num) == 29, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, top_line_unvld_num) == 30, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, coeff_lut) == 31, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, mem_start_addr) == 33, "_fpga_in_scaler_param_t layout");
static_assert(offsetof(_fpga_in_scaler_param_t, source_sel) == 37, "_fpga_in_scaler_param_t layout");

static_assert(sizeof(_fpga_out_scaler_param_t) == 42, "_fpga_out_scaler_param_t size");
static_assert(offsetof(_fpga_out_scaler_param_t, scaler_en) == 0, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, h_ratio) == 1, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, v_ratio) == 5, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, init_h_phase) == 9, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, init_v_phase) == 13, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vin_h_disp) == 17, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vin_v_disp) == 19, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vout_h_disp) == 21, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vout_v_disp) == 23, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vin_start_h_pos) == 25, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vin_start_v_pos) == 27, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, lft_pix_unvld_num) == 29, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, top_line_unvld_num) == 30, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, coeff_lut) == 31, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, mem_start_addr) == 33, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vout_start_h_pos) == 37, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, vout_start_v_pos) == 39, "_fpga_out_scaler_param_t layout");
static_assert(offsetof(_fpga_out_scaler_param_t, priority) == 41, "_fpga_out_scaler_param_t layout");

static_assert(sizeof(_scaler_cal_param_t) == 80, "_scaler_cal_param_t size");
static_assert(offsetof(_scaler_cal_param_t, scaler_in) == 0, "_scaler_cal_param_t layout");
static_assert(offsetof(_scaler_cal_param_t, scaler_out) == 38, "_scaler_cal_param_t layout");

// The names the 3D output uses for the same records.
using scaler_pair_param_t = _scaler_pair_param_t;
using scaler_cal_param_t = _scaler_cal_param_t;

constexpr size_t kInScalerRecordSize = sizeof(_fpga_in_scaler_param_t);
constexpr size_t kOutScalerRecordSize = sizeof(_fpga_out_scaler_param_t);
constexpr uint8_t kLayerScalerCount = 3; // scalers 0 to 2 draw the layers of windows 0 to 2
constexpr uint8_t kPreviewScaler = 3;

// The records as the FPGA reads them: packed, multi-byte fields little-endian.
std::array<uint8_t, kInScalerRecordSize> InScalerRecordBytes(const _fpga_in_scaler_param_t& record);
std::array<uint8_t, kOutScalerRecordSize> OutScalerRecordBytes(const _fpga_out_scaler_param_t& record);

enum en_scaler_calc_ret {
    EN_RET_SUCCESS = 0,
    EN_RET_POS_ERROR = 1,   // layer and output do not overlap
    EN_RET_ALG_ERROR = 2,   // a split failed
    EN_RET_RATIO_ERROR = 3, // not produced
    EN_RET_FAIL = 4,        // not produced
};

enum en_lut_scaler_mode {
    EN_LUT_SCALER_LQ = 0,
    EN_LUT_SCALER_MQ = 1,
    EN_LUT_SCALER_HQ = 2,
};

enum en_lut_process_mode {
    EN_LUT_PROCESS_1 = 0,   // both scalers medium quality
    EN_LUT_PROCESS_2 = 1,   // only the input scaler medium quality
    EN_LUT_PROCESS_ERR = 255,
};

// Modes and sizes of both scalers, from which their interpolation tables are chosen.
struct _lut_param_t {
    en_lut_scaler_mode in_scaler_mode = EN_LUT_SCALER_LQ;
    en_lut_scaler_mode out_scaler_mode = EN_LUT_SCALER_LQ;
    uint16_t in_scaler_in_width = 0;
    uint16_t in_scaler_out_width = 0;
    uint16_t in_scaler_in_height = 0;
    uint16_t in_scaler_out_height = 0;
    uint16_t out_scaler_in_width = 0;
    uint16_t out_scaler_out_width = 0;
    uint16_t out_scaler_in_height = 0;
    uint16_t out_scaler_out_height = 0;
};

// Both scaler records of scaler `scaler_num` (0 to 2 the layers, 3 the preview). True when the pair was computed or
// switched off on request (`ctrl` not 1); false when the calculation failed or the scaler does not exist. When not
// computed, only `scaler_en` (0), the input record's `source_sel` (`ch`) and the output record's `priority` are
// written; the other fields keep what the caller put there.
bool ScalerPairConfig(uint8_t scaler_num, const _scaler_pair_param_t* param, _scaler_cal_param_t* out);

// Input scaler: takes the crop of the source and shrinks it to the layer size (never enlarges).
en_scaler_calc_ret _InScalerCalc(uint8_t scaler_num, uint8_t input_ch, const _pos_t* source_pos,
                                 const _pos_t* layer_pos, _fpga_in_scaler_param_t* in_scaler);

// Output scaler: enlarges the part of the buffered layer that lies inside the output region and places it.
en_scaler_calc_ret _OutScalerCalc(uint8_t scaler_num, uint8_t priority, const _fpga_in_scaler_param_t* in_scaler_param,
                                  const _pos_t* layer_pos, const _pos_t* output_pos,
                                  _fpga_out_scaler_param_t* out_scaler);

// Interpolation tables of both scalers (horizontal + 16 x vertical). Leaves both bytes untouched when the input
// scaler is not medium quality.
void get_scaler_lut(const _lut_param_t* param, uint8_t* in_lut, uint8_t* out_lut);

// Tables of one direction from the two scaling ratios (output size / input size). Combinations without a table
// leave both bytes untouched.
void find_lut_param(en_lut_process_mode mode, float in_ratio, float out_ratio, uint8_t* lut_in, uint8_t* lut_out);

// The visible part of a layer on an output, relative to the output region; left unchanged when they do not overlap.
void layer_overlap_cal(const _pos_t* layer_pos, const _pos_t* output_pos, _pos_t* overlap_pos);

} // namespace ZORV_VNTC
