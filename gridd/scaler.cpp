/*
 * Works out the register values for a pair of scalers that bring a source picture to a layer and
 * then show the visible part of that layer. ScalerPairConfig drives the work: _InScalerCalc comes
 * first, its output sizes feed _OutScalerCalc, and the sizes from both then select the coefficient
 * tables. Both halves get the same frame buffer address, and their records reach the caller's
 * result together or not at all. splitAxis holds the overlap arithmetic, one direction at a time,
 * and layer_overlap_cal uses it too. The record byte functions turn finished records into byte
 * arrays with the low byte first.
 */
#include "scaler.h"

#include "scaler_split_porting_code.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

namespace {

// Each layer has a 16 MiB frame buffer in DDR; the preview scaler's sits near the top of the memory.
constexpr uint32_t kLayerBufferStep = 0x01000000;
// 124 MiB from the start of the memory.
constexpr uint32_t kPreviewBuffer = 0x07C00000;

// Interpolation tables by scaling ratio. Keys are single precision, like the ratios they are compared with: a
// double key of 0.6 would sit below the float ratio 0.6f and pick the next row.
struct FloatLutRow {
    float key;
    uint8_t lut;
};

struct PercentLutRow {
    uint16_t key; // ratio in percent
    uint8_t lut;
};

// Keys must ascend, since the first row above the ratio wins. The comparison is strict: 0.49 takes
// table 7, but 0.5 itself already takes table 6.
constexpr FloatLutRow InLutTableA[] = {{0.5f, 7}, {0.8f, 6}, {0.85f, 5}, {1.0f, 3}, {255.0f, 0}};

// Covers shrinking and enlarging. Here a ratio equal to a key belongs to that row: 0.6 takes table
// 11, and 2.0 falls to the 2.25 row with table 10.
constexpr FloatLutRow OutLutTableA[] = {
    {0.2f, 0},   {0.3f, 8},   {0.4f, 9},   {0.5f, 10}, {0.6f, 11}, {0.7f, 10},  {0.75f, 9},  {1.0f, 8},
    {1.25f, 8},  {1.75f, 9},  {2.25f, 10}, {3.0f, 11}, {5.0f, 12}, {10.0f, 13}, {15.0f, 14}, {255.0f, 15},
};

constexpr PercentLutRow LutTableB[] = {
    {30, 7},   {40, 6},   {50, 5},   {60, 4},   {70, 3},    {80, 2},    {85, 1},    {100, 0},
    {125, 8},  {175, 9},  {225, 10}, {300, 11}, {500, 12},  {1000, 13}, {1500, 14}, {65535, 15},
};

// Rows 0 to 6 of LutTableB are shrink tables and win only above their key; from row 7 on a key at least g wins.
constexpr int kLutTableBFirstInclusiveRow = 7;

// Returns false and leaves *lut as it was when no key lies above the ratio, so the caller must
// have set a default.
bool firstInLutA(float ratio, uint8_t* lut)
{
    for (const FloatLutRow& row : InLutTableA) {
        if (ratio < row.key) {
            *lut = row.lut;
            return true;
        }
    }
    return false;
}

// As in firstInLutA, *lut keeps its old value when no row fits, which here means a ratio above 255
// or one that is not a number.
bool firstOutLutA(float ratio, uint8_t* lut)
{
    for (const FloatLutRow& row : OutLutTableA) {
        if (ratio <= row.key) {
            *lut = row.lut;
            return true;
        }
    }
    return false;
}

// The ratio in percent, truncated. Beyond 16 bits it stays at 65535 (the largest enlargement table) instead of
// wrapping; nothing negative or undefined reaches the conversion.
uint16_t percentOf(float ratio)
{
    // Truncation drops the fraction: a ratio of 2/3 becomes 66, not 67.
    const float g = ratio * 100.0f;
    // Written as a negated comparison so that a NaN, which fails every ordered comparison, also
    // ends up at 0.
    if (!(g >= 0.0f))
        return 0;
    // Must come before the cast, because converting a float that does not fit 16 bits is
    // undefined.
    if (g >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(g);
}

uint8_t lutTableB(float ratio)
{
    const uint16_t g = percentOf(ratio);
    int index = 0;
    for (const PercentLutRow& row : LutTableB) {
        // The row index decides how a tie is handled. At 50 percent the row with key 50 is passed
        // over and key 60 gives table 4; at 125 percent the row with key 125 itself gives table 8.
        // At 85 percent the search moves on to key 100 and table 0.
        if (index < kLutTableBFirstInclusiveRow ? row.key > g : row.key >= g)
            return row.lut;
        ++index;
    }
    return LutTableB[sizeof LutTableB / sizeof LutTableB[0] - 1].lut; // unreachable: the last key is 65535
}

// Output size over input size. A zero input size has no ratio; it is taken as 1:1 so that no table is chosen from
// a division by zero.
float scaleRatio(uint16_t outSize, uint16_t inSize)
{
    if (inSize == 0)
        return 1.0f;
    // Both sizes fit a float exactly, so equal sizes give exactly 1.0f. find_lut_param depends on
    // that, because it compares ratios with ==.
    return static_cast<float>(outSize) / static_cast<float>(inSize);
}

en_scaler_split_type splitTypeOf(uint8_t scaler_num)
{
    // The type selects how many extra pixels and lines the split calculation is given at each
    // edge.
    return scaler_num < kLayerScalerCount ? EN_SCALER_SPLIT_TYPE_MQ_10 : EN_SCALER_SPLIT_TYPE_LQ;
}

// How one direction of a layer meets the output region: up to three segments of the layer (hidden before, visible,
// hidden after), in 64 bits so that no sum of two 32-bit coordinates overflows.
struct AxisSplit {
    // Segments are stored in order from the layer's start, without gaps for missing ones: with
    // nothing hidden before it, the visible segment sits at index 0.
    int64_t sub_width[3] = {0, 0, 0};
    uint8_t split = 0;   // number of segments; 0 when nothing of the layer is visible
    uint8_t locate = 0;  // index of the visible segment
    int64_t vout_start = 0; // first visible pixel, relative to the output region
};

// Cuts one direction of the layer at the edges of the output region. A layer at -100 with size 500
// over a region at 0 with size 300 gives segments 100, 300 and 100, split 3, locate 1 and
// vout_start 0. Both directions use it, with x and width or y and height. A result with split 0
// means that nothing is visible.
AxisSplit splitAxis(int32_t layerStart, int32_t layerSize, int32_t outStart, int32_t outSize)
{
    const int64_t layer = layerStart;
    const int64_t width = layerSize;
    const int64_t out = outStart;
    const int64_t outWidth = outSize;
    // Last pixel inside the range, not one past it; the comparisons below depend on this.
    const int64_t layerLast = layer + width - 1;
    const int64_t outLast = out + outWidth - 1;

    AxisSplit s;
    uint8_t n = 0;
    // The layer starts before the region. If it also ends before it, nothing is visible; otherwise
    // the part in front becomes the first segment. vout_start stays 0, because the visible part
    // begins at the region's edge.
    if (layer < out) {
        if (layerLast < out)
            return AxisSplit {};
        s.sub_width[n++] = out - layer;
        s.locate = 1;
    } else {
        s.vout_start = layer - out;
    }
    if (layer > outLast)
        return AxisSplit {};

    // n tells whether a hidden part was cut off in front, and the last pixels tell whether one
    // follows. A layer at 200 with size 400 over a region at 0 with size 300 has nothing in front
    // and runs past the end, so 0 + 300 - 200 = 100 pixels are visible.
    int64_t visible = 0;
    if (layerLast <= outLast)
        visible = n == 0 ? width : layer + width - out;
    else
        visible = n == 0 ? out + outWidth - layer : outWidth;
    // An empty layer or output region shows nothing.
    if (visible <= 0)
        return AxisSplit {};
    s.sub_width[n++] = visible;
    if (layerLast > outLast) {
        // What is left of the layer after the segments already stored. With n = 1 the visible part
        // is in sub_width[0]; with n = 2 the part in front and the visible part are both
        // subtracted.
        s.sub_width[n] = width - s.sub_width[0] - (n == 2 ? s.sub_width[1] : 0);
        ++n;
    }
    s.split = n;
    return s;
}

// The back split of one direction: which edges of the layer the visible stripe keeps decides the boundaries.
DDR_BACK_SPLIT_PARM_IN backSplitRequest(const AxisSplit& s, uint16_t bufferSize, int32_t layerSize,
                                        uint8_t leftExtra, uint8_t rightExtra)
{
    // The caller must have ruled out split 0, because the default branch would treat it like a
    // fully visible layer.
    DDR_BACK_SPLIT_PARM_IN in;
    switch (s.split) {
    // Hidden on both sides, so neither boundary flag is set. The stripe starts after the front
    // segment: at 100 in a layer cut into 100, 300 and 100.
    case 3:
        in.InCellOutStartHPos = static_cast<uint32_t>(s.sub_width[0]);
        break;
    case 2:
        // Two segments mean that one edge is cut. With locate 0 the layer's start is visible and
        // the start position keeps its default; otherwise the end is visible and the stripe starts
        // after the hidden front.
        if (s.locate == 0) {
            in.SrcLeftBd = true;
        } else {
            in.SrcRightBd = true;
            in.InCellOutStartHPos = static_cast<uint32_t>(s.sub_width[0]);
        }
        break;
    default:
        in.SrcLeftBd = true;
        in.SrcRightBd = true;
        break;
    }
    // The full sizes describe the scaling of the whole layer; only InCellOutHSize is limited to
    // the visible stripe. Passing the visible size as SrcOutHSize would change the scaling step.
    in.SrcInHSize = bufferSize;
    in.SrcOutHSize = static_cast<uint32_t>(layerSize);
    in.InCellOutHSize = static_cast<uint32_t>(s.sub_width[s.locate]);
    in.ScalerCalLeftExtraDataNum = leftExtra;
    in.ScalerCalRightExtraDataNum = rightExtra;
    return in;
}

DDR_FRONT_SPLIT_PARM_IN frontSplitRequest(int32_t sourceSize, int32_t layerSize, uint8_t leftExtra, uint8_t rightExtra)
{
    // The whole source is handled as one cell, so both edges are boundaries and the cell starts at
    // 0. The position of the source window is not part of this request; _InScalerCalc adds it to
    // the record afterwards.
    DDR_FRONT_SPLIT_PARM_IN in;
    in.SrcLeftBd = true;
    in.SrcRightBd = true;
    in.SrcInHSize = static_cast<uint32_t>(sourceSize);
    in.SrcOutHSize = static_cast<uint32_t>(layerSize);
    in.InCellStartHPos = 0;
    in.InCellHSize = static_cast<uint32_t>(sourceSize);
    in.ScalerCalLeftExtraDataNum = leftExtra;
    in.ScalerCalRightExtraDataNum = rightExtra;
    return in;
}

// Low byte first whatever the host's byte order: 0x1234 is stored as 0x34, 0x12. The caller must
// leave two bytes of room from position at.
void put16(uint8_t* out, size_t at, uint16_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* out, size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
    out[at + 2] = static_cast<uint8_t>(v >> 16);
    out[at + 3] = static_cast<uint8_t>(v >> 24);
}

// The first 37 bytes are common to both records.
template <class Record>
void putCommon(uint8_t* out, const Record& r)
{
    // Positions come from offsetof, so the layout of the struct is also the layout of the byte
    // record. Moving a member in either struct moves its bytes in the output.
    out[offsetof(Record, scaler_en)] = r.scaler_en;
    put32(out, offsetof(Record, h_ratio), r.h_ratio);
    put32(out, offsetof(Record, v_ratio), r.v_ratio);
    put32(out, offsetof(Record, init_h_phase), r.init_h_phase);
    put32(out, offsetof(Record, init_v_phase), r.init_v_phase);
    put16(out, offsetof(Record, vin_h_disp), r.vin_h_disp);
    put16(out, offsetof(Record, vin_v_disp), r.vin_v_disp);
    put16(out, offsetof(Record, vout_h_disp), r.vout_h_disp);
    put16(out, offsetof(Record, vout_v_disp), r.vout_v_disp);
    put16(out, offsetof(Record, vin_start_h_pos), r.vin_start_h_pos);
    put16(out, offsetof(Record, vin_start_v_pos), r.vin_start_v_pos);
    out[offsetof(Record, lft_pix_unvld_num)] = r.lft_pix_unvld_num;
    out[offsetof(Record, top_line_unvld_num)] = r.top_line_unvld_num;
    put16(out, offsetof(Record, coeff_lut), r.coeff_lut);
    put32(out, offsetof(Record, mem_start_addr), r.mem_start_addr);
}

} // namespace

std::array<uint8_t, kInScalerRecordSize> InScalerRecordBytes(const _fpga_in_scaler_param_t& record)
{
    // Starts out all zero, so a byte that no field covers is sent as 0.
    std::array<uint8_t, kInScalerRecordSize> bytes {};
    putCommon(bytes.data(), record);
    bytes[offsetof(_fpga_in_scaler_param_t, source_sel)] = record.source_sel;
    return bytes;
}

std::array<uint8_t, kOutScalerRecordSize> OutScalerRecordBytes(const _fpga_out_scaler_param_t& record)
{
    std::array<uint8_t, kOutScalerRecordSize> bytes {};
    putCommon(bytes.data(), record);
    put16(bytes.data(), offsetof(_fpga_out_scaler_param_t, vout_start_h_pos), record.vout_start_h_pos);
    put16(bytes.data(), offsetof(_fpga_out_scaler_param_t, vout_start_v_pos), record.vout_start_v_pos);
    bytes[offsetof(_fpga_out_scaler_param_t, priority)] = record.priority;
    return bytes;
}

// Solves the two directions separately with the same split routine. A direction that succeeds is
// written to in_scaler even when the other one fails, so after an error the record may be half
// updated. ScalerPairConfig passes a copy for that reason.
en_scaler_calc_ret _InScalerCalc(uint8_t scaler_num, uint8_t input_ch, const _pos_t* source_pos,
                                 const _pos_t* layer_pos, _fpga_in_scaler_param_t* in_scaler)
{
    const en_scaler_split_type type = splitTypeOf(scaler_num);

    const DDR_FRONT_SPLIT_PARM_IN hIn =
        frontSplitRequest(source_pos->width, layer_pos->width,
                          scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_LEFT),
                          scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_RIGHT));
    DDR_FRONT_SPLIT_PARM_OUT hOut;
    const bool hOk = DDRFrontSplit(&hIn, &hOut) == TT_SPLIT_SUCCEED;
    if (hOk) {
        in_scaler->h_ratio = hOut.OutFrontScalerHStep;
        in_scaler->init_h_phase = hOut.OutFrontScalerHInitPhase;
        in_scaler->vin_h_disp = static_cast<uint16_t>(hOut.OutFrontScalerHInSize);
        in_scaler->vout_h_disp = static_cast<uint16_t>(hOut.OutFrontScalerHOutSize);
        // The split counted from the start of the source window, so the window's own x is put in
        // here.
        in_scaler->vin_start_h_pos = static_cast<uint16_t>(source_pos->x);
    }

    // The split structures have horizontal names only. For the vertical pass they carry heights
    // and lines, with the extra data for up and down.
    const DDR_FRONT_SPLIT_PARM_IN vIn =
        frontSplitRequest(source_pos->height, layer_pos->height,
                          scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_UP),
                          scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_DOWN));
    DDR_FRONT_SPLIT_PARM_OUT vOut;
    const bool vOk = DDRFrontSplit(&vIn, &vOut) == TT_SPLIT_SUCCEED;
    if (vOk) {
        in_scaler->v_ratio = vOut.OutFrontScalerHStep;
        in_scaler->init_v_phase = vOut.OutFrontScalerHInitPhase;
        in_scaler->vin_v_disp = static_cast<uint16_t>(vOut.OutFrontScalerHInSize);
        in_scaler->vout_v_disp = static_cast<uint16_t>(vOut.OutFrontScalerHOutSize);
        in_scaler->vin_start_v_pos = static_cast<uint16_t>(source_pos->y);
    }

    in_scaler->source_sel = input_ch;
    // The scaler is enabled only when both directions were solved; one good direction is not
    // enough.
    if (hOk && vOk) {
        in_scaler->scaler_en = 1;
        return EN_RET_SUCCESS;
    }
    in_scaler->scaler_en = 0;
    return EN_RET_ALG_ERROR;
}

// Needs the record of a successful _InScalerCalc, because the sizes that scaler puts out are the
// input sizes here. Only the part of the layer inside the output region is produced.
en_scaler_calc_ret _OutScalerCalc(uint8_t scaler_num, uint8_t priority, const _fpga_in_scaler_param_t* in_scaler_param,
                                  const _pos_t* layer_pos, const _pos_t* output_pos,
                                  _fpga_out_scaler_param_t* out_scaler)
{
    const AxisSplit h = splitAxis(layer_pos->x, layer_pos->width, output_pos->x, output_pos->width);
    // Starts with split 0 and is filled only if the horizontal direction overlaps, so the test
    // below covers both directions.
    AxisSplit v;
    if (h.split != 0)
        v = splitAxis(layer_pos->y, layer_pos->height, output_pos->y, output_pos->height);
    if (h.split == 0 || v.split == 0) {
        VNTC_LOG(kTraceInfo, "There is no overlap between Output Region and Layer Region\r\n");
        // Leaves before out_scaler is touched, scaler_en included, so the caller has to switch the
        // scaler off itself.
        return EN_RET_POS_ERROR;
    }

    const en_scaler_split_type type = splitTypeOf(scaler_num);

    const DDR_BACK_SPLIT_PARM_IN hIn =
        backSplitRequest(h, in_scaler_param->vout_h_disp, layer_pos->width,
                         scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_LEFT),
                         scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_RIGHT));
    DDR_BACK_SPLIT_PARM_OUT hOut;
    const bool hOk = DDRBackSplit(&hIn, &hOut) == TT_SPLIT_SUCCEED;
    if (hOk) {
        out_scaler->h_ratio = hOut.OutBackScalerHStep;
        out_scaler->init_h_phase = hOut.OutBackScalerHInitPhase;
        out_scaler->vin_h_disp = static_cast<uint16_t>(hOut.OutBackScalerHInSize);
        out_scaler->vout_h_disp = static_cast<uint16_t>(hOut.OutBackScalerHOutSize);
        // The two start positions have different sources. This one comes from the split result,
        // while vout_start_h_pos comes from splitAxis and counts from the left edge of the output
        // region.
        out_scaler->vin_start_h_pos = static_cast<uint16_t>(hOut.OutBackInHStartPos);
        out_scaler->vout_start_h_pos = static_cast<uint16_t>(h.vout_start);
    }

    const DDR_BACK_SPLIT_PARM_IN vIn =
        backSplitRequest(v, in_scaler_param->vout_v_disp, layer_pos->height,
                         scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_UP),
                         scaler_split_get_extra_data(type, EN_SCALER_SPLIT_EXTRA_DATA_DOWN));
    DDR_BACK_SPLIT_PARM_OUT vOut;
    const bool vOk = DDRBackSplit(&vIn, &vOut) == TT_SPLIT_SUCCEED;
    if (vOk) {
        out_scaler->v_ratio = vOut.OutBackScalerHStep;
        out_scaler->init_v_phase = vOut.OutBackScalerHInitPhase;
        out_scaler->vin_v_disp = static_cast<uint16_t>(vOut.OutBackScalerHInSize);
        out_scaler->vout_v_disp = static_cast<uint16_t>(vOut.OutBackScalerHOutSize);
        out_scaler->vin_start_v_pos = static_cast<uint16_t>(vOut.OutBackInHStartPos);
        out_scaler->vout_start_v_pos = static_cast<uint16_t>(v.vout_start);
    }

    if (hOk && vOk) {
        out_scaler->scaler_en = 1;
        out_scaler->priority = priority;
        return EN_RET_SUCCESS;
    }
    out_scaler->scaler_en = 0;
    return EN_RET_ALG_ERROR;
}

// Returns true for a pair that was computed and for one that is switched off by request. It
// returns false for a scaler number without a buffer and for a failed calculation, and in both
// cases the result is switched off.
bool ScalerPairConfig(uint8_t scaler_num, const _scaler_pair_param_t* param, _scaler_cal_param_t* out)
{
    // A layer that is not computed is switched off; the caller's other fields stay, so no stale step or window of
    // an earlier run reaches the FPGA as long as the caller cleared the result.
    auto switchOff = [param, out] {
        out->scaler_in.scaler_en = 0;
        out->scaler_in.source_sel = param->ch;
        out->scaler_out.scaler_en = 0;
        out->scaler_out.priority = param->priority;
    };
    // Any value other than 1 means off. This comes before the scaler number check, so a
    // switched-off pair succeeds whatever its number is.
    if (param->ctrl != 1) {
        switchOff();
        return true;
    }
    // Only scalers 0 to 3 have a frame buffer.
    if (scaler_num > kPreviewScaler) {
        switchOff();
        return false;
    }

    // Computed on copies so that a failure half way leaves nothing of it in the result.
    _fpga_in_scaler_param_t in = out->scaler_in;
    _fpga_out_scaler_param_t outRec = out->scaler_out;
    // The order matters: the output calculation reads the sizes that the input calculation has
    // just put into in, and || skips it when the input side failed.
    if (_InScalerCalc(scaler_num, param->ch, &param->source_pos, &param->layer_pos, &in) != EN_RET_SUCCESS
        || _OutScalerCalc(scaler_num, param->priority, &in, &param->layer_pos, &param->output_pos, &outRec)
               != EN_RET_SUCCESS) {
        switchOff();
        return false;
    }

    // A layer scaler gets its number times 16 MiB, so scaler 1 starts at 0x01000000. Both records
    // must carry the same address, or the two halves would work on different buffers.
    const uint32_t buffer = scaler_num < kLayerScalerCount ? scaler_num * kLayerBufferStep : kPreviewBuffer;
    in.mem_start_addr = buffer;
    outRec.mem_start_addr = buffer;

    _lut_param_t lut;
    // The input side is fixed to this mode, so get_scaler_lut chooses process 1 or 2 by the output
    // mode alone.
    lut.in_scaler_mode = EN_LUT_SCALER_MQ;
    lut.out_scaler_mode = scaler_num < kLayerScalerCount ? EN_LUT_SCALER_MQ : EN_LUT_SCALER_LQ;
    // Sizes come from the computed records, not from the requested positions, so the table ratios
    // follow what the scalers are really set to.
    lut.in_scaler_in_width = in.vin_h_disp;
    lut.in_scaler_out_width = in.vout_h_disp;
    lut.in_scaler_in_height = in.vin_v_disp;
    lut.in_scaler_out_height = in.vout_v_disp;
    lut.out_scaler_in_width = outRec.vin_h_disp;
    lut.out_scaler_out_width = outRec.vout_h_disp;
    lut.out_scaler_in_height = outRec.vin_v_disp;
    lut.out_scaler_out_height = outRec.vout_v_disp;
    uint8_t inLut = 0;
    uint8_t outLut = 0;
    get_scaler_lut(&lut, &inLut, &outLut);
    in.coeff_lut = inLut;
    outRec.coeff_lut = outLut;

    // Written only now, when both halves are complete, so the caller does not see a new input
    // record next to an old output record.
    out->scaler_in = in;
    out->scaler_out = outRec;
    return true;
}

// Returns without writing either result when the input mode is not EN_LUT_SCALER_MQ, so the caller
// should set both beforehand, as ScalerPairConfig does with 0.
void get_scaler_lut(const _lut_param_t* param, uint8_t* in_lut, uint8_t* out_lut)
{
    en_lut_process_mode mode = EN_LUT_PROCESS_ERR;
    if (param->in_scaler_mode == EN_LUT_SCALER_MQ && param->out_scaler_mode == EN_LUT_SCALER_MQ)
        mode = EN_LUT_PROCESS_1;
    else if (param->in_scaler_mode == EN_LUT_SCALER_MQ)
        mode = EN_LUT_PROCESS_2;
    else
        return;

    // A direction for which no table applies gets table 0.
    uint8_t hIn = 0;
    uint8_t hOut = 0;
    uint8_t vIn = 0;
    uint8_t vOut = 0;
    find_lut_param(mode, scaleRatio(param->in_scaler_out_width, param->in_scaler_in_width),
                   scaleRatio(param->out_scaler_out_width, param->out_scaler_in_width), &hIn, &hOut);
    // Each result byte holds the horizontal table in its low four bits and the vertical one in its
    // high four. Horizontal 3 and vertical 6 give 3 + 16 * 6 = 99. Table numbers stop at 15, so
    // the halves cannot overlap.
    find_lut_param(mode, scaleRatio(param->in_scaler_out_height, param->in_scaler_in_height),
                   scaleRatio(param->out_scaler_out_height, param->out_scaler_in_height), &vIn, &vOut);
    *in_lut = static_cast<uint8_t>(hIn + 16 * vIn);
    *out_lut = static_cast<uint8_t>(hOut + 16 * vOut);
}

// Chooses tables for one direction. It handles the cases where only one of the two scalers changes
// the size; for a mix such as 0.5 in and 1.5 out it writes nothing, and the caller's values stay.
void find_lut_param(en_lut_process_mode mode, float in_ratio, float out_ratio, uint8_t* lut_in, uint8_t* lut_out)
{
    const bool enlargeOnly = in_ratio == 1.0f && out_ratio > 1.0f;
    // Includes the case where both ratios are 1. In either mode that leads to table 0 for both
    // scalers, since 100 percent selects 0 in LutTableB.
    const bool shrinkOnly = in_ratio <= 1.0f && out_ratio == 1.0f;
    if (mode == EN_LUT_PROCESS_1) {
        if (enlargeOnly) {
            // Enlarging by 2.0 gives output table 10, while the input scaler, which runs 1:1, gets
            // table 0.
            firstOutLutA(out_ratio, lut_out);
            *lut_in = 0;
        } else if (shrinkOnly) {
            // For strong shrinking both scalers get a table, and both are looked up with the input
            // ratio although the output runs 1:1. A ratio of 0.6 gives input table 6 and output
            // table 11. From 0.8 up only the input side gets one from LutTableB: 0.82 gives table
            // 1.
            if (in_ratio < 0.8f) {
                firstInLutA(in_ratio, lut_in);
                firstOutLutA(in_ratio, lut_out);
            } else {
                *lut_in = lutTableB(in_ratio);
                *lut_out = 0;
            }
        }
    } else if (mode == EN_LUT_PROCESS_2) {
        // In this mode both lookups use LutTableB: enlarging by 2.0 gives output table 10, and
        // shrinking to 0.4 gives input table 5.
        if (enlargeOnly) {
            *lut_out = lutTableB(out_ratio);
            *lut_in = 0;
        } else if (shrinkOnly) {
            *lut_in = lutTableB(in_ratio);
            *lut_out = 0;
        }
    }
}

// Without overlap in either direction overlap_pos is left as it was, so the caller must preset it
// to recognise that case.
void layer_overlap_cal(const _pos_t* layer_pos, const _pos_t* output_pos, _pos_t* overlap_pos)
{
    const AxisSplit h = splitAxis(layer_pos->x, layer_pos->width, output_pos->x, output_pos->width);
    if (h.split == 0)
        return;
    const AxisSplit v = splitAxis(layer_pos->y, layer_pos->height, output_pos->y, output_pos->height);
    if (v.split == 0)
        return;
    // The position is relative to the output region, not to the layer's own coordinates. A layer
    // at x 200 with width 400 in a region at x 50 with width 500 gives x = 150 and width = 350.
    overlap_pos->x = static_cast<int32_t>(h.vout_start);
    overlap_pos->y = static_cast<int32_t>(v.vout_start);
    overlap_pos->width = static_cast<int32_t>(h.sub_width[h.locate]);
    overlap_pos->height = static_cast<int32_t>(v.sub_width[v.locate]);
}

} // namespace ZORV_VNTC
