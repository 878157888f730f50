#include "scaler.h"
#include "scaler_split_porting_code.h"

#include "temproot.h"
#include "vntctrace.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace ZORV_VNTC;

namespace {

// Plain copies of the packed records, so that fields compare and print without binding references to them.
struct InRec {
    uint32_t en, h, v, ph, pv, vinH, vinV, voutH, voutV, startH, startV, lut, mem, sel;
    auto key() const { return std::tie(en, h, v, ph, pv, vinH, vinV, voutH, voutV, startH, startV, lut, mem, sel); }
    bool operator==(const InRec& o) const { return key() == o.key(); }
};

struct OutRec {
    uint32_t en, h, v, ph, pv, vinH, vinV, voutH, voutV, startH, startV, lut, mem, outH, outV, pri;
    auto key() const
    {
        return std::tie(en, h, v, ph, pv, vinH, vinV, voutH, voutV, startH, startV, lut, mem, outH, outV, pri);
    }
    bool operator==(const OutRec& o) const { return key() == o.key(); }
};

void PrintTo(const InRec& r, std::ostream* os)
{
    *os << "{en " << r.en << " h " << r.h << " v " << r.v << " phase " << r.ph << "/" << r.pv << " in " << r.vinH << "x"
        << r.vinV << " out " << r.voutH << "x" << r.voutV << " start " << r.startH << "," << r.startV << " lut "
        << r.lut << " mem " << r.mem << " sel " << r.sel << "}";
}

void PrintTo(const OutRec& r, std::ostream* os)
{
    *os << "{en " << r.en << " h " << r.h << " v " << r.v << " phase " << r.ph << "/" << r.pv << " in " << r.vinH << "x"
        << r.vinV << " out " << r.voutH << "x" << r.voutV << " start " << r.startH << "," << r.startV << " lut "
        << r.lut << " mem " << r.mem << " place " << r.outH << "," << r.outV << " pri " << r.pri << "}";
}

InRec plain(const _fpga_in_scaler_param_t& r)
{
    return {r.scaler_en,  r.h_ratio,     r.v_ratio,         r.init_h_phase,    r.init_v_phase,
            r.vin_h_disp, r.vin_v_disp,  r.vout_h_disp,     r.vout_v_disp,     r.vin_start_h_pos,
            r.vin_start_v_pos, r.coeff_lut, r.mem_start_addr, r.source_sel};
}

OutRec plain(const _fpga_out_scaler_param_t& r)
{
    return {r.scaler_en,        r.h_ratio,          r.v_ratio,         r.init_h_phase,    r.init_v_phase,
            r.vin_h_disp,       r.vin_v_disp,       r.vout_h_disp,     r.vout_v_disp,     r.vin_start_h_pos,
            r.vin_start_v_pos,  r.coeff_lut,        r.mem_start_addr,  r.vout_start_h_pos, r.vout_start_v_pos,
            r.priority};
}

// The daemon's trace may write a line; it goes to a temporary root.
class ScalerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_logLevel = 3;
        CTrace::instance()->reset_for_test();
    }
    void TearDown() override
    {
        g_logLevel = 4;
        CTrace::instance()->reset_for_test();
    }

    zorv::test::TempRoot m_root;
};

_scaler_pair_param_t makePair(uint8_t ctrl, uint8_t ch, uint8_t priority, _pos_t src, _pos_t layer, _pos_t output)
{
    _scaler_pair_param_t p {};
    p.ctrl = ctrl;
    p.ch = ch;
    p.priority = priority;
    p.source_pos = src;
    p.layer_pos = layer;
    p.output_pos = output;
    return p;
}

// ---- The scaler pair of a layer ----

struct PairCase {
    const char* name;
    uint8_t scaler;
    uint8_t ctrl, ch, priority;
    _pos_t source, layer, output;
    bool result;
    InRec in;
    OutRec out;
};

constexpr _pos_t kFullHd {0, 0, 1920, 1080};
constexpr uint32_t k11 = 65536; // step 1:1

// Steps are ((in - 1) << 16) / (out - 1); output-scaler windows follow the segments of the layer on the output.
const PairCase kPairCases[] = {
    // 1920 x 1080 shrunk into a 960 x 540 layer inside the output: (1919 << 16) / 959 = 131140,
    // (1079 << 16) / 539 = 131193; ratio 0.5 picks input table 6 and output table 10 in both directions.
    {"ShrinkIntoLayerInsideOutput", 0, 1, 2, 2, kFullHd, {100, 50, 960, 540}, kFullHd, true,
     {1, 131140, 131193, 0, 0, 1920, 1080, 960, 540, 0, 0, 0x66, 0, 2},
     {1, k11, k11, 0, 0, 960, 540, 960, 540, 0, 0, 0xAA, 0, 100, 50, 2}},
    // 960 x 540 into 1920 x 1080: the input scaler stays 1:1, the output scaler enlarges with (959 << 16) / 1919
    // = 32750 and (539 << 16) / 1079 = 32737; ratio 2.0 picks output table 10.
    {"EnlargeByTheOutputScaler", 1, 1, 4, 1, {0, 0, 960, 540}, kFullHd, kFullHd, true,
     {1, k11, k11, 0, 0, 960, 540, 960, 540, 0, 0, 0x00, 0x01000000, 4},
     {1, 32750, 32737, 0, 0, 960, 540, 1920, 1080, 0, 0, 0xAA, 0x01000000, 0, 0, 1}},
    // Layer from x -100, 400 wide: 100 hidden, 300 visible; 300 pixels from buffer column 100 to output column 0.
    {"HiddenLeftSegment", 0, 1, 0, 2, {0, 0, 400, 300}, {-100, 0, 400, 300}, kFullHd, true,
     {1, k11, k11, 0, 0, 400, 300, 400, 300, 0, 0, 0x00, 0, 0},
     {1, k11, k11, 0, 0, 300, 300, 300, 300, 100, 0, 0x00, 0, 0, 0, 2}},
    // Layer beyond the output on all sides: three segments, neither boundary. Horizontally H = (959 << 16) / 2879 =
    // 21830, A = H x 480 gives p 159, c 641: the window starts at 158 with phase 1 x 65536 + 58176 and holds
    // 1 + 641 + 2 pixels; vertically H 21818, p 89, c 361: start 88, phase 65536 + 58156, 364 lines.
    // Ratios 1920/644 and 1080/364 pick output table 11.
    {"ThreeSegmentsNeitherBoundary", 2, 1, 1, 0, {0, 0, 960, 540}, {-480, -270, 2880, 1620}, kFullHd, true,
     {1, k11, k11, 0, 0, 960, 540, 960, 540, 0, 0, 0x00, 0x02000000, 1},
     {1, 21830, 21818, 123712, 123692, 644, 364, 1920, 1080, 158, 88, 0xBB, 0x02000000, 0, 0, 0}},
    // Visible part first, hidden right: left boundary only; eR 2 + ((32750 x 919) >> 16) + 1 = 462 columns,
    // 2 + ((32737 x 479) >> 16) + 1 = 242 lines.
    {"HiddenRightSegment", 0, 1, 3, 2, {0, 0, 960, 540}, {1000, 600, 1920, 1080}, kFullHd, true,
     {1, k11, k11, 0, 0, 960, 540, 960, 540, 0, 0, 0x00, 0, 3},
     {1, 32750, 32737, 0, 0, 462, 242, 920, 480, 0, 0, 0xAA, 0, 1000, 600, 2}},
    // Preview scaler: its own buffer, LQ extras (left 0, right 1) and table mode 2. Right boundary only with
    // P 480: p 239, window at 239 (no left extra) with phase 56896, 0 + 720 + 1 pixels; ratio 1440/721 and 2.0 give
    // g 199 and 200, table 10.
    {"PreviewScalerWithLqExtras", 3, 1, 0, 0, {0, 0, 960, 540}, {-480, 0, 1920, 1080}, kFullHd, true,
     {1, k11, k11, 0, 0, 960, 540, 960, 540, 0, 0, 0x00, 0x07C00000, 0},
     {1, 32750, 32737, 56896, 0, 721, 540, 1440, 1080, 239, 0, 0xAA, 0x07C00000, 0, 0, 0}},
    // Preview shrink: ratio 1280/1920 = 0.667 is g 66, LutTableB row 70 gives table 3 in both directions.
    {"PreviewShrinkTableB", 3, 1, 0, 0, kFullHd, {0, 0, 1280, 720}, {0, 0, 1280, 720}, true,
     {1, 98329, 98349, 0, 0, 1920, 1080, 1280, 720, 0, 0, 0x33, 0x07C00000, 0},
     {1, k11, k11, 0, 0, 1280, 720, 1280, 720, 0, 0, 0x00, 0x07C00000, 0, 0, 0}},
    // A crop at 320, 180 on an output region that starts at x 1920; ratio 1.5 picks output table 9.
    {"CropOnSecondOutputRegion", 1, 1, 5, 1, {320, 180, 1280, 720}, {1920, 0, 1920, 1080}, {1920, 0, 1920, 1080},
     true, {1, k11, k11, 0, 0, 1280, 720, 1280, 720, 320, 180, 0x00, 0x01000000, 5},
     {1, 43679, 43670, 0, 0, 1280, 720, 1920, 1080, 0, 0, 0x99, 0x01000000, 0, 0, 1}},
    // Only 3 columns visible at the buffer's right end: p 957 leaves no room for eR, so the window is pulled to
    // 960 - 2 - 1 - 1 = 956 with phase 63798 + 1 x 65536 and cut to the buffer's end (4 pixels). Ratio 3/4
    // horizontally has no table (0); 2.0 vertically gives 10.
    {"StripeAtTheBuffersRightEnd", 0, 1, 0, 2, {0, 0, 960, 540}, {-1917, 0, 1920, 1080}, kFullHd, true,
     {1, k11, k11, 0, 0, 960, 540, 960, 540, 0, 0, 0x00, 0, 0},
     {1, 32750, 32737, 129334, 0, 4, 540, 3, 1080, 956, 0, 0xA0, 0, 0, 0, 2}},
    // A 1-pixel-wide layer: the front step (in - 1) / (out - 1) has no divisor; the plain ratio 1920 << 16 is used
    // and the back scaler takes its one pixel 1:1. Vertically 1070 lines visible, 10 hidden below.
    {"OnePixelLayer", 0, 1, 2, 2, kFullHd, {10, 10, 1, 1080}, kFullHd, true,
     {1, 1920u << 16, k11, 0, 0, 1920, 1080, 1, 1080, 0, 0, 0x07, 0, 2},
     {1, k11, k11, 0, 0, 1, 1070, 1, 1070, 0, 0, 0x00, 0, 10, 10, 2}},
    // A 2-pixel source enlarged, cut on the left: the filter (1 left, 2 right) is wider than the buffer; the window
    // starts at 0 instead of before the buffer, the phase keeps the sample position (661 x 50) and the size is the
    // whole buffer. Vertically both boundaries.
    {"FilterWiderThanTheBuffer", 0, 1, 0, 2, {0, 0, 2, 2}, {-50, 0, 100, 100}, kFullHd, true,
     {1, k11, k11, 0, 0, 2, 2, 2, 2, 0, 0, 0x00, 0, 0},
     {1, 661, 661, 33050, 0, 2, 2, 50, 100, 0, 0, 0xFF, 0, 0, 0, 2}},
    // Failures and requests to switch off: both scalers off, the channel and the priority kept, nothing else.
    {"LayerRightOfTheOutput", 0, 1, 6, 1, kFullHd, {1920, 0, 100, 100}, kFullHd, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {"LayerBelowTheOutput", 1, 1, 6, 2, kFullHd, {0, 1080, 100, 100}, kFullHd, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"LayerLeftOfTheOutput", 0, 1, 6, 0, kFullHd, {-100, 0, 100, 100}, kFullHd, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"SwitchedOffOnRequest", 0, 0, 7, 2, kFullHd, {0, 0, 960, 540}, kFullHd, true,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"CtrlOtherThanOneSwitchesOff", 2, 2, 7, 1, kFullHd, {0, 0, 960, 540}, kFullHd, true,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {"ZeroSourceWidth", 0, 1, 3, 2, {0, 0, 0, 1080}, {0, 0, 960, 540}, kFullHd, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"ZeroLayerHeight", 0, 1, 3, 2, kFullHd, {0, 0, 960, 0}, kFullHd, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"ZeroOutputWidth", 0, 1, 3, 2, kFullHd, {0, 0, 960, 540}, {0, 0, 0, 1080}, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    {"NoScalerFour", 4, 1, 3, 2, kFullHd, {0, 0, 960, 540}, kFullHd, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
    // Coordinates at the ends of 32 bits: no sum overflows, the layer is simply not on the output.
    {"CoordinatesAtTheLimits", 0, 1, 3, 2, kFullHd, {2147483647, 0, 2147483647, 100}, kFullHd, false,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ScalerPairTest : public ScalerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ScalerPairTest, ComputesBothRecords)
{
    const PairCase& c = GetParam();
    const _scaler_pair_param_t pair = makePair(c.ctrl, c.ch, c.priority, c.source, c.layer, c.output);
    _scaler_cal_param_t result {};
    EXPECT_EQ(c.result, ScalerPairConfig(c.scaler, &pair, &result));
    EXPECT_EQ(c.in, plain(result.scaler_in));
    EXPECT_EQ(c.out, plain(result.scaler_out));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScalerPairTest, ::testing::ValuesIn(kPairCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(ScalerTest, FailedPairChangesOnlyTheSwitchChannelAndPriority)
{
    // The input scaler succeeds before the output scaler finds no overlap: none of its values may leak out.
    const _scaler_pair_param_t pair = makePair(1, 9, 1, kFullHd, {0, 2000, 960, 540}, kFullHd);
    _scaler_cal_param_t result;
    std::memset(&result, 0x5A, sizeof result);
    EXPECT_FALSE(ScalerPairConfig(0, &pair, &result));

    uint8_t bytes[sizeof result];
    std::memcpy(bytes, &result, sizeof result);
    for (size_t i = 0; i < sizeof bytes; ++i) {
        const size_t inEnable = offsetof(_fpga_in_scaler_param_t, scaler_en);
        const size_t inSel = offsetof(_fpga_in_scaler_param_t, source_sel);
        const size_t outEnable = sizeof(_fpga_in_scaler_param_t) + offsetof(_fpga_out_scaler_param_t, scaler_en);
        const size_t outPri = sizeof(_fpga_in_scaler_param_t) + offsetof(_fpga_out_scaler_param_t, priority);
        const uint8_t expected = i == inEnable || i == outEnable ? 0x00 : i == inSel ? 9 : i == outPri ? 1 : 0x5A;
        EXPECT_EQ(expected, bytes[i]) << "byte " << i;
    }
}

TEST_F(ScalerTest, MissingOverlapIsTraced)
{
    const _scaler_pair_param_t pair = makePair(1, 0, 2, kFullHd, {1920, 0, 100, 100}, kFullHd);
    _scaler_cal_param_t result {};
    EXPECT_FALSE(ScalerPairConfig(0, &pair, &result));
    const std::string log = zorv::test::readFile(CTrace::instance()->current_file_name());
    EXPECT_NE(std::string::npos, log.find("scaler.cpp : ")) << log;
    EXPECT_NE(std::string::npos, log.find("There is no overlap between Output Region and Layer Region\r\n")) << log;
}

TEST_F(ScalerTest, RecordBytesAsTheFpgaReadsThem)
{
    struct Image {
        uint8_t scaler;
        _scaler_pair_param_t pair;
        std::vector<uint8_t> in, out;
    };
    const Image images[] = {
        {0, makePair(1, 2, 2, kFullHd, {100, 50, 960, 540}, kFullHd),
         {0x01,                   // scaler_en
          0x44, 0x00, 0x02, 0x00, // h_ratio 131140
          0x79, 0x00, 0x02, 0x00, // v_ratio 131193
          0x00, 0x00, 0x00, 0x00, // init_h_phase
          0x00, 0x00, 0x00, 0x00, // init_v_phase
          0x80, 0x07, 0x38, 0x04, // vin 1920 x 1080
          0xC0, 0x03, 0x1C, 0x02, // vout 960 x 540
          0x00, 0x00, 0x00, 0x00, // vin start 0, 0
          0x00, 0x00,             // invalid pixels and lines
          0x66, 0x00,             // coeff_lut
          0x00, 0x00, 0x00, 0x00, // mem_start_addr
          0x02},                  // source_sel
         {0x01,                   // scaler_en
          0x00, 0x00, 0x01, 0x00, // h_ratio 65536
          0x00, 0x00, 0x01, 0x00, // v_ratio 65536
          0x00, 0x00, 0x00, 0x00, // init_h_phase
          0x00, 0x00, 0x00, 0x00, // init_v_phase
          0xC0, 0x03, 0x1C, 0x02, // vin 960 x 540
          0xC0, 0x03, 0x1C, 0x02, // vout 960 x 540
          0x00, 0x00, 0x00, 0x00, // vin start 0, 0
          0x00, 0x00,             // invalid pixels and lines
          0xAA, 0x00,             // coeff_lut
          0x00, 0x00, 0x00, 0x00, // mem_start_addr
          0x64, 0x00, 0x32, 0x00, // vout start 100, 50
          0x02}},                 // priority
        {2, makePair(1, 1, 0, {0, 0, 960, 540}, {-480, -270, 2880, 1620}, kFullHd),
         {0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0xC0, 0x03, 0x1C, 0x02, 0xC0, 0x03, 0x1C, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0x00, 0x00,             // coeff_lut
          0x00, 0x00, 0x00, 0x02, // mem_start_addr 0x02000000
          0x01},
         {0x01,                   // scaler_en
          0x46, 0x55, 0x00, 0x00, // h_ratio 21830
          0x3A, 0x55, 0x00, 0x00, // v_ratio 21818
          0x40, 0xE3, 0x01, 0x00, // init_h_phase 123712
          0x2C, 0xE3, 0x01, 0x00, // init_v_phase 123692
          0x84, 0x02, 0x6C, 0x01, // vin 644 x 364
          0x80, 0x07, 0x38, 0x04, // vout 1920 x 1080
          0x9E, 0x00, 0x58, 0x00, // vin start 158, 88
          0x00, 0x00,             // invalid pixels and lines
          0xBB, 0x00,             // coeff_lut
          0x00, 0x00, 0x00, 0x02, // mem_start_addr 0x02000000
          0x00, 0x00, 0x00, 0x00, // vout start 0, 0
          0x00}},                 // priority
    };
    for (const Image& image : images) {
        _scaler_cal_param_t result {};
        ASSERT_TRUE(ScalerPairConfig(image.scaler, &image.pair, &result));
        const auto in = InScalerRecordBytes(result.scaler_in);
        const auto out = OutScalerRecordBytes(result.scaler_out);
        EXPECT_EQ(image.in, std::vector<uint8_t>(in.begin(), in.end())) << "scaler " << int(image.scaler);
        EXPECT_EQ(image.out, std::vector<uint8_t>(out.begin(), out.end())) << "scaler " << int(image.scaler);
    }
}

// ---- Interpolation tables ----

struct LutCase {
    en_lut_process_mode mode;
    float in_ratio, out_ratio;
    uint8_t lut_in, lut_out; // 0xEE: left untouched
};

TEST(ScalerLut, FindLutParam)
{
    const LutCase cases[] = {
        {EN_LUT_PROCESS_1, 0.85f, 1.0f, 0, 0},   // LutTableB: g 85 is not above row 85, row 100 gives 0
        {EN_LUT_PROCESS_1, 0.6f, 1.0f, 6, 11},   // InLutTableA above 0.6 is 0.8 -> 6; OutLutTableA at 0.6 -> 11
        {EN_LUT_PROCESS_1, 1.0f, 1.5f, 0, 9},    // OutLutTableA 1.75 -> 9
        {EN_LUT_PROCESS_1, 0.75f, 1.0f, 6, 9},   // below 0.8: table A rows, not LutTableB
        {EN_LUT_PROCESS_1, 0.8f, 1.0f, 1, 0},    // g 80: the first key above it is 85
        {EN_LUT_PROCESS_1, 0.5f, 1.0f, 6, 10},   // 0.5 is not below key 0.5 -> 0.8 row
        {EN_LUT_PROCESS_1, 0.1f, 1.0f, 7, 0},
        {EN_LUT_PROCESS_1, 1.0f, 1.0f, 0, 0},
        {EN_LUT_PROCESS_1, 1.0f, 255.0f, 0, 15},
        {EN_LUT_PROCESS_1, 1.0f, 300.0f, 0, 0xEE}, // beyond the last key: the output table is not chosen
        {EN_LUT_PROCESS_1, 0.5f, 2.0f, 0xEE, 0xEE}, // shrink and enlarge together: no table
        {EN_LUT_PROCESS_2, 0.75f, 1.0f, 2, 0},   // LutTableB: g 75, first key above it 80 -> 2
        {EN_LUT_PROCESS_2, 0.3f, 1.0f, 6, 0},    // g 30 is not above key 30
        {EN_LUT_PROCESS_2, 1.0f, 1.5f, 0, 9},    // g 150, first key at least 150 is 175
        {EN_LUT_PROCESS_2, 1.0f, 1.25f, 0, 8},   // g 125 equals key 125
        {EN_LUT_PROCESS_2, 1.0f, 1000.0f, 0, 15}, // g beyond 16 bits stays at the last row
        {EN_LUT_PROCESS_2, 1.2f, 1.0f, 0xEE, 0xEE},
        {EN_LUT_PROCESS_ERR, 0.5f, 1.0f, 0xEE, 0xEE},
    };
    for (const LutCase& c : cases) {
        uint8_t in = 0xEE;
        uint8_t out = 0xEE;
        find_lut_param(c.mode, c.in_ratio, c.out_ratio, &in, &out);
        EXPECT_EQ(c.lut_in, in) << "mode " << c.mode << " ratios " << c.in_ratio << " " << c.out_ratio;
        EXPECT_EQ(c.lut_out, out) << "mode " << c.mode << " ratios " << c.in_ratio << " " << c.out_ratio;
    }
}

_lut_param_t lutParam(en_lut_scaler_mode inMode, en_lut_scaler_mode outMode, uint16_t inW, uint16_t midW,
                      uint16_t outW, uint16_t inH, uint16_t midH, uint16_t outH)
{
    _lut_param_t p;
    p.in_scaler_mode = inMode;
    p.out_scaler_mode = outMode;
    p.in_scaler_in_width = inW;
    p.in_scaler_out_width = midW;
    p.out_scaler_in_width = midW;
    p.out_scaler_out_width = outW;
    p.in_scaler_in_height = inH;
    p.in_scaler_out_height = midH;
    p.out_scaler_in_height = midH;
    p.out_scaler_out_height = outH;
    return p;
}

TEST(ScalerLut, GetScalerLutByModesAndSizes)
{
    struct Case {
        _lut_param_t param;
        uint8_t in, out;
    };
    const Case cases[] = {
        // Both MQ (mode 1): horizontal 0.6 shrink (6, 11), vertical 1.5 enlargement (0, 9).
        {lutParam(EN_LUT_SCALER_MQ, EN_LUT_SCALER_MQ, 1600, 960, 960, 720, 720, 1080), 0x06, 0x9B},
        // Input MQ only (mode 2): the same sizes through LutTableB: g 60 -> 3, g 150 -> 9.
        {lutParam(EN_LUT_SCALER_MQ, EN_LUT_SCALER_LQ, 1600, 960, 960, 720, 720, 1080), 0x03, 0x90},
        // Input scaler not MQ: nothing chosen, both bytes untouched.
        {lutParam(EN_LUT_SCALER_LQ, EN_LUT_SCALER_MQ, 1600, 960, 960, 720, 720, 1080), 0xEE, 0xEE},
        {lutParam(EN_LUT_SCALER_HQ, EN_LUT_SCALER_HQ, 1600, 960, 960, 720, 720, 1080), 0xEE, 0xEE},
        // Zero input sizes count as 1:1 instead of dividing by zero: LutTableB at 100 gives 0.
        {lutParam(EN_LUT_SCALER_MQ, EN_LUT_SCALER_MQ, 0, 960, 960, 0, 0, 0), 0x00, 0x00},
    };
    for (const Case& c : cases) {
        uint8_t in = 0xEE;
        uint8_t out = 0xEE;
        get_scaler_lut(&c.param, &in, &out);
        EXPECT_EQ(c.in, in) << "input width " << c.param.in_scaler_in_width;
        EXPECT_EQ(c.out, out) << "input width " << c.param.in_scaler_in_width;
    }
}

// ---- Split routines ----

TEST(ScalerSplit, ExtraDataTable)
{
    const uint8_t table[5][4] = {{0, 1, 2, 2}, {1, 2, 3, 3}, {0, 1, 2, 1}, {1, 2, 3, 2}, {4, 4, 6, 6}};
    for (int side = 0; side < 5; ++side) {
        for (int type = 0; type < 4; ++type) {
            EXPECT_EQ(table[side][type], scaler_split_get_extra_data(static_cast<en_scaler_split_type>(type),
                                                                     static_cast<en_scaler_split_extra_data>(side)))
                << "side " << side << " type " << type;
        }
    }
    EXPECT_EQ(0, scaler_split_get_extra_data(static_cast<en_scaler_split_type>(4), EN_SCALER_SPLIT_EXTRA_DATA_CUT));
    EXPECT_EQ(0, scaler_split_get_extra_data(EN_SCALER_SPLIT_TYPE_HQ_10, static_cast<en_scaler_split_extra_data>(5)));
}

struct BackCase {
    const char* name;
    bool left, right;
    uint32_t S, T, P, N;
    uint8_t eL, eR, u;
    bool shrink, mirror;
    bool ok;
    uint32_t step, phase, inSize, outSize, inStart, outStart;
    uint8_t unvldLeft, unvldRight;
};

TEST(ScalerSplit, DDRBackSplit)
{
    // Boundaries, S, T, P, N, eL, eR, u, shrink, mirror -> ok, step, phase, input size, output size, input start,
    // output start, invalid left and right. H = (959 << 16) / 1919 = 32750 unless noted.
    const BackCase cases[] = {
        {"both boundaries",
         true, true, 960, 1920, 0, 1920, 1, 2, 0, false, false, true, 32750, 0, 960, 1920, 0, 0, 0, 0},
        // 2 + ((32750 x 1001) >> 16) + 1 = 503; mirrored start 960 - 503.
        {"left only", true, false, 960, 1920, 0, 1000, 1, 2, 2, false, false, true, 32750, 0, 503, 1000, 0, 0, 0, 2},
        {"left only mirrored",
         true, false, 960, 1920, 0, 1000, 1, 2, 2, false, true, true, 32750, 0, 503, 1000, 457, 0, 0, 2},
        // A = 32750 x 998, p 498, c 958 - 498 + 1 = 461: start 497, phase 65536 + 47572, 1 + 461 + 2 cut to 463.
        {"right only",
         false, true, 960, 1920, 1000, 920, 1, 2, 2, false, false, true, 32750, 113108, 463, 922, 497, 998, 2, 0},
        {"right only mirrored",
         false, true, 960, 1920, 1000, 920, 1, 2, 2, false, true, true, 32750, 113108, 463, 922, 0, 998, 2, 0},
        // A = 32750 x 498, p 248, c ((32750 x 1421) >> 16) - 248 + 1 = 463: start 247, 466 pixels.
        {"neither",
         false, false, 960, 1920, 500, 920, 1, 2, 2, false, false, true, 32750, 122108, 466, 924, 247, 498, 2, 2},
        // p 159 is below eL 200: the window starts at 0 with phase A itself.
        {"left extra beyond the start",
         false, false, 960, 2880, 480, 1920, 200, 2, 0, false, false, true, 21830, 10478400, 802, 1920, 0, 480, 0, 0},
        {"no scaling",
         false, true, 960, 960, 100, 300, 1, 2, 0, false, false, true, 65536, 0, 300, 300, 100, 100, 0, 0},
        {"no scaling mirrored",
         false, true, 960, 960, 100, 300, 1, 2, 0, false, true, true, 65536, 0, 300, 300, 560, 100, 0, 0},
        {"larger buffer taken 1:1",
         true, true, 1000, 960, 0, 960, 1, 2, 0, false, false, true, 65536, 0, 960, 960, 0, 0, 0, 0},
        {"shrink allowed", true, true, 1920, 960, 0, 960, 1, 2, 0, true, false, true, 131140, 0, 1920, 960, 0, 0, 0, 0},
        {"one pixel each", true, true, 1, 1, 0, 1, 1, 2, 0, false, false, true, 65536, 0, 1, 1, 0, 0, 0, 0},
        {"one pixel shrunk", true, true, 5, 1, 0, 1, 1, 2, 0, true, false, true, 5u << 16, 0, 5, 1, 0, 0, 0, 0},
        {"zero buffer", true, true, 0, 1920, 0, 1920, 1, 2, 0, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"zero layer", true, true, 960, 0, 0, 1, 1, 2, 0, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"zero stripe", true, true, 960, 1920, 0, 0, 1, 2, 0, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"invalid pixels before the layer",
         false, true, 960, 1920, 1, 100, 1, 2, 2, false, false, false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const BackCase& c : cases) {
        DDR_BACK_SPLIT_PARM_IN in;
        in.SrcLeftBd = c.left;
        in.SrcRightBd = c.right;
        in.SrcInHSize = c.S;
        in.SrcOutHSize = c.T;
        in.InCellOutStartHPos = c.P;
        in.InCellOutHSize = c.N;
        in.ScalerCalLeftExtraDataNum = c.eL;
        in.ScalerCalRightExtraDataNum = c.eR;
        in.ScalerUnvalidDataNum = c.u;
        in.SupportShrinkEn = c.shrink;
        in.MirrorEn = c.mirror;
        DDR_BACK_SPLIT_PARM_OUT out;
        out.OutBackScalerHStep = 0xDEAD;
        const TT_SPLIT_ERROR rc = DDRBackSplit(&in, &out);
        EXPECT_EQ(c.ok ? TT_SPLIT_SUCCEED : TT_ERROR_FRONT_IN_PARM, rc) << c.name;
        if (!c.ok) {
            EXPECT_EQ(0xDEADu, out.OutBackScalerHStep) << c.name;
            continue;
        }
        EXPECT_EQ(c.step, out.OutBackScalerHStep) << c.name;
        EXPECT_EQ(c.phase, out.OutBackScalerHInitPhase) << c.name;
        EXPECT_EQ(c.inSize, out.OutBackScalerHInSize) << c.name;
        EXPECT_EQ(c.outSize, out.OutBackScalerHOutSize) << c.name;
        EXPECT_EQ(c.inStart, out.OutBackInHStartPos) << c.name;
        EXPECT_EQ(c.outStart, out.OutBackOutHStartPos) << c.name;
        EXPECT_EQ(c.unvldLeft, out.OutBackOutLeftUnVldNum) << c.name;
        EXPECT_EQ(c.unvldRight, out.OutBackOutRightUnVldNum) << c.name;
    }
}

DDR_FRONT_SPLIT_PARM_IN frontIn(bool left, bool right, uint32_t S, uint32_t T, uint32_t start, uint32_t size,
                                bool magnify = false)
{
    DDR_FRONT_SPLIT_PARM_IN in;
    in.SrcLeftBd = left;
    in.SrcRightBd = right;
    in.SrcInHSize = S;
    in.SrcOutHSize = T;
    in.InCellStartHPos = start;
    in.InCellHSize = size;
    in.ScalerCalLeftExtraDataNum = 1;
    in.ScalerCalRightExtraDataNum = 2;
    in.SupportMagnifyEn = magnify;
    return in;
}

TEST(ScalerSplit, DDRFrontSplitWholeSource)
{
    struct Case {
        const char* name;
        DDR_FRONT_SPLIT_PARM_IN in;
        bool ok;
        uint32_t step, inSize, outSize, start;
    };
    const Case cases[] = {
        {"shrink", frontIn(true, true, 1920, 960, 0, 1920), true, 131140, 1920, 960, 0},
        {"enlarging kept 1:1", frontIn(true, true, 960, 1920, 0, 960), true, 65536, 960, 960, 0},
        {"enlarging when allowed", frontIn(true, true, 960, 1920, 0, 960, true), true, 32750, 960, 1920, 0},
        {"equal sizes keep the stripe", frontIn(false, false, 960, 960, 100, 300), true, 65536, 300, 300, 100},
        {"one output pixel", frontIn(true, true, 1920, 1, 0, 1920), true, 1920u << 16, 1920, 1, 0},
        {"one pixel each", frontIn(true, true, 1, 1, 0, 1), true, 65536, 1, 1, 0},
        {"one pixel magnified", frontIn(true, true, 1, 100, 0, 1, true), true, 0, 1, 100, 0},
        {"zero input", frontIn(true, true, 0, 960, 0, 0), false, 0, 0, 0, 0},
        {"zero output", frontIn(true, true, 1920, 0, 0, 1920), false, 0, 0, 0, 0},
        {"zero stripe", frontIn(true, true, 1920, 960, 0, 0), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DDR_FRONT_SPLIT_PARM_OUT out;
        out.OutFrontScalerHStep = 0xDEAD;
        EXPECT_EQ(c.ok ? TT_SPLIT_SUCCEED : TT_ERROR_FRONT_IN_PARM, DDRFrontSplit(&c.in, &out)) << c.name;
        if (!c.ok) {
            EXPECT_EQ(0xDEADu, out.OutFrontScalerHStep) << c.name;
            continue;
        }
        EXPECT_EQ(c.step, out.OutFrontScalerHStep) << c.name;
        EXPECT_EQ(0u, out.OutFrontScalerHInitPhase) << c.name;
        EXPECT_EQ(c.inSize, out.OutFrontScalerHInSize) << c.name;
        EXPECT_EQ(c.outSize, out.OutFrontScalerHOutSize) << c.name;
        EXPECT_EQ(c.start, out.OutSrcInHStartPos) << c.name;
        EXPECT_EQ(c.start, out.OutSrcOutHStartPos) << c.name;
        EXPECT_EQ(0, out.OutCellLeftExtraOutNum) << c.name;
        EXPECT_EQ(0, out.OutCellRightExtraOutNum) << c.name;
    }
}

// Stripes of one source, scaled apart: together they must write every scaled pixel exactly once, each stripe must
// sample where the whole picture samples (window start x 65536 + phase = first output x step), and each window
// must hold the filter's neighbours of its samples.
TEST(ScalerSplit, DDRFrontSplitStripesTileTheOutput)
{
    struct Case {
        uint32_t S, T;
        bool magnify;
        std::vector<uint32_t> cuts; // stripe boundaries inside the source
    };
    const Case cases[] = {
        {1920, 960, false, {960}},
        {1920, 1280, false, {640, 1280}},
        {3840, 1000, false, {1, 1000, 3000}},
        {1000, 3000, true, {333, 500}},
    };
    for (const Case& c : cases) {
        const uint64_t step = (static_cast<uint64_t>(c.S - 1) << 16) / (c.T - 1);
        std::vector<uint32_t> edges {0};
        edges.insert(edges.end(), c.cuts.begin(), c.cuts.end());
        edges.push_back(c.S);
        uint32_t nextOut = 0;
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            const bool left = i == 0;
            const bool right = i + 2 == edges.size();
            const DDR_FRONT_SPLIT_PARM_IN in =
                frontIn(left, right, c.S, c.T, edges[i], edges[i + 1] - edges[i], c.magnify);
            DDR_FRONT_SPLIT_PARM_OUT out;
            ASSERT_EQ(TT_SPLIT_SUCCEED, DDRFrontSplit(&in, &out)) << c.S << "->" << c.T << " stripe " << i;
            EXPECT_EQ(step, out.OutFrontScalerHStep);
            EXPECT_EQ(nextOut, out.OutSrcOutHStartPos) << c.S << "->" << c.T << " stripe " << i;
            nextOut = out.OutSrcOutHStartPos + out.OutFrontScalerHOutSize;

            const uint64_t firstSample = out.OutSrcOutHStartPos * step;
            const uint64_t lastSample = (out.OutSrcOutHStartPos + out.OutFrontScalerHOutSize - 1ull) * step;
            EXPECT_EQ(firstSample, out.OutSrcInHStartPos * 65536ull + out.OutFrontScalerHInitPhase);
            EXPECT_GE(firstSample >> 16, edges[i]);
            EXPECT_LT(lastSample >> 16, edges[i + 1]);
            const uint64_t windowEnd = out.OutSrcInHStartPos + out.OutFrontScalerHInSize; // one past
            EXPECT_LE(windowEnd, c.S);
            if (!left) {
                EXPECT_LE(out.OutSrcInHStartPos + 1ull, firstSample >> 16); // one left neighbour
            }
            if (!right) {
                EXPECT_GE(windowEnd, (lastSample >> 16) + 3); // the sample and two right neighbours
            }
        }
        EXPECT_EQ(c.T, nextOut) << c.S << "->" << c.T;
    }
}

TEST(ScalerSplit, DDRFrontSplitStripeWithoutOutputPixels)
{
    // A 1-pixel stripe of a 3840-pixel source shrunk to 100 pixels holds no sample.
    const DDR_FRONT_SPLIT_PARM_IN in = frontIn(false, false, 3840, 100, 10, 1);
    DDR_FRONT_SPLIT_PARM_OUT out;
    EXPECT_EQ(TT_ERROR_FRONT_IN_PARM, DDRFrontSplit(&in, &out));
}

// ---- Overlap of a layer and an output ----

TEST(ScalerOverlap, VisiblePartRelativeToTheOutput)
{
    struct Case {
        _pos_t layer, output;
        _pos_t expected;
    };
    constexpr _pos_t kUnchanged {-7, -7, -7, -7};
    const Case cases[] = {
        {{100, 50, 960, 540}, kFullHd, {100, 50, 960, 540}},
        {{-100, 0, 400, 300}, kFullHd, {0, 0, 300, 300}},
        {{-480, -270, 2880, 1620}, kFullHd, {0, 0, 1920, 1080}},
        {{1000, 600, 1920, 1080}, kFullHd, {1000, 600, 920, 480}},
        {{2000, 100, 400, 300}, {1920, 0, 1920, 1080}, {80, 100, 400, 300}},
        {{1920, 0, 100, 100}, kFullHd, kUnchanged},
        {{0, -100, 100, 100}, kFullHd, kUnchanged},
        {{0, 0, 100, 0}, kFullHd, kUnchanged},
    };
    for (const Case& c : cases) {
        _pos_t overlap = kUnchanged;
        layer_overlap_cal(&c.layer, &c.output, &overlap);
        EXPECT_EQ(c.expected.x, overlap.x) << "layer " << c.layer.x << "," << c.layer.y;
        EXPECT_EQ(c.expected.y, overlap.y) << "layer " << c.layer.x << "," << c.layer.y;
        EXPECT_EQ(c.expected.width, overlap.width) << "layer " << c.layer.x << "," << c.layer.y;
        EXPECT_EQ(c.expected.height, overlap.height) << "layer " << c.layer.x << "," << c.layer.y;
    }
}

} // namespace
