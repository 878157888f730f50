// The colour conversion of an input channel. Expected vectors come two ways: the worked examples, as exact bytes,
// and a reference built here from first principles: the luma coefficients (Kr, Kb) of ITU-R BT.601, BT.709 and
// BT.2020, the limited ranges 16-235 (luma) and 16-240 (chroma) against a full scale of 256 levels, and the
// picture controls applied to luma and chroma. The reference is compared within one count, the unit the
// conversion's five-digit constants can move a value by.

#include "data_common.h"
#include "data_imagequality.h"
#include "griddharness.h"
#include "imagequality.h"
#include "inputSource.h"

#include <array>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// ---------------------------------------------------------------------------------------------------------------
// The reference.

using M3 = std::array<std::array<double, 3>, 3>;
using V3 = std::array<double, 3>;

// Maps v to m·v + o. A value-initialised Affine sends every vector to zero.
struct Affine {
    M3 m;
    V3 o;
};

M3 mul(const M3& a, const M3& b)
{
    // The braces zero the result, which the loops need because they accumulate into it.
    M3 r {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

V3 mul(const M3& a, const V3& v)
{
    V3 r {};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            r[i] += a[i][k] * v[k];
    return r;
}

// b first, then a.
Affine then(const Affine& a, const Affine& b)
{
    // a(b(v)) = a.m·b.m·v + a.m·b.o + a.o, so b's offset passes through a's matrix before a's own
    // offset is added in the loop. Swapping the arguments gives a different conversion.
    Affine r {mul(a.m, b.m), mul(a.m, b.o)};
    for (int i = 0; i < 3; ++i)
        r.o[i] += a.o[i];
    return r;
}

M3 diag(double a, double b, double c) { return M3 {{{a, 0, 0}, {0, b, 0}, {0, 0, c}}}; }

Affine linear(const M3& m) { return Affine {m, V3 {0, 0, 0}}; }

// The adjugate divided by the determinant. There is no test for a singular matrix, which would
// divide by zero; the one caller passes rgbToYcc() of a real luma standard.
M3 inverse(const M3& a)
{
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
                       - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                       + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    M3 r {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Rows are picked from j and columns from i, which transposes the cofactors. Taking
            // the indices cyclically also gives each cofactor its sign: r[0][1] becomes (a21·a02 -
            // a22·a01) / det, with no separate minus for odd positions.
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            r[i][j] = (a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1]) / det;
        }
    return r;
}

// Green's weight is not stored; rgbToYcc() derives it from these two.
struct Luma {
    double kr, kb;
};
constexpr Luma kBt601 {0.299, 0.114};
constexpr Luma kBt709 {0.2126, 0.0722};
constexpr Luma kBt2020 {0.2627, 0.0593};

// Y = Kr R + Kg G + Kb B; Cb = (B - Y) / 2(1 - Kb); Cr = (R - Y) / 2(1 - Kr); chroma centred on 0.
M3 rgbToYcc(Luma s)
{
    // The three weights add up to 1, so white keeps full luma. For BT.709 green gets 1 - 0.2126 -
    // 0.0722 = 0.7152.
    const double kg = 1 - s.kr - s.kb;
    const double cb = 2 * (1 - s.kb), cr = 2 * (1 - s.kr);
    // The rows are Y, Cb and Cr. Each chroma row adds up to 0, so equal R, G and B give no chroma,
    // and saturation or hue cannot tint a grey.
    return M3 {{{s.kr, kg, s.kb}, {-s.kr / cb, -kg / cb, (1 - s.kb) / cb}, {(1 - s.kr) / cr, -kg / cr, -s.kb / cr}}};
}

// Full scale 256 levels; limited luma 16-235, limited chroma 16-240 about 128.
constexpr double kLumaScale = 256.0 / 219.0;
// Chroma spans 224 levels against 219 for luma, so the two scales differ: about 1.1429 here and
// 1.1689 for luma.
constexpr double kChromaScale = 256.0 / 224.0;

Affine limitedRgbToFull()
{
    // Subtracting 16 and then scaling is written as an offset after the scaling: -16 x 256/219 is
    // about -18.70, so level 16 lands on 0 and level 235 on 256.
    return Affine {diag(kLumaScale, kLumaScale, kLumaScale), V3 {-16 * kLumaScale, -16 * kLumaScale, -16 * kLumaScale}};
}

Affine limitedYccToFull()
{
    // Chroma leaves here centred on 0, not 128, which is what picture() needs to scale and turn it
    // about the neutral point.
    return Affine {diag(kLumaScale, kChromaScale, kChromaScale),
                   V3 {-16 * kLumaScale, -128 * kChromaScale, -128 * kChromaScale}};
}

// The defaults are neutral: each works out as a factor of 1 or no turn in picture(). Hue is in
// degrees and may be negative; gain holds the red, green and blue factors in that order.
struct Controls {
    int brightness = 50, contrast = 50, saturation = 50, hue = 0;
    double gain[3] = {1, 1, 1}; // colour temperature
};

// Contrast pivots luma about mid-grey and scales chroma with it; saturation scales chroma; hue turns the chroma
// vector; brightness and the colour temperature scale the RGB result.
Affine picture(Luma working, const Controls& c)
{
    // 50 gives 50 x 1.8 / 100 + 0.1 = 1, 100 gives 1.9 and 0 gives 0.1, so the lowest contrast
    // still leaves some picture.
    const double C = c.contrast * 1.8 / 100 + 0.1;
    // 50 is neutral, 0 removes the chroma and 120 multiplies it by 2.4.
    const double S = c.saturation / 50.0;
    const double h = c.hue * M_PI / 180;
    // The first row and column leave luma out of the turn; only the Cb and Cr pair rotates.
    const M3 turn {{{1, 0, 0}, {0, std::cos(h), -std::sin(h)}, {0, std::sin(h), std::cos(h)}}};
    // The offset keeps luma 128 in place at any contrast. With C = 1.9 it is 128 - 243.2 = -115.2,
    // and 1.9 x 128 - 115.2 is 128 again. Chroma is scaled by S and by C, so contrast 20 with
    // saturation 80 gives 0.46 x 1.6 = 0.736.
    const Affine controls {mul(turn, diag(C, S * C, S * C)), V3 {128 - 128 * C, 0, 0}};
    const double b = c.brightness / 50.0;
    // The diagonal stands on the left of the inverse, so it scales whole output rows: gain[0]
    // touches red alone. Through then() the same factors also reach the contrast offset.
    const Affine toRgb = linear(mul(diag(b * c.gain[0], b * c.gain[1], b * c.gain[2]), inverse(rgbToYcc(working))));
    return then(toRgb, controls);
}

// Selects the chain of steps in reference(). It is how a case expects its signal to be read, which
// can differ from the range the signal was reported with.
enum class Input { FullRgb, LimitedRgb, LimitedYcc };

// The whole conversion to full-range RGB. RGB inputs are adjusted in BT.709 luma and chroma.
Affine reference(Input in, Luma standard, const Controls& c)
{
    // then() applies its second argument first, so each chain reads from right to left. The
    // standard argument matters only for LimitedYcc; the RGB inputs pass through BT.709 whatever
    // it says.
    switch (in) {
    case Input::FullRgb:
        // With neutral controls the trip to luma and chroma and back cancels out to the identity,
        // apart from floating-point rounding.
        return then(picture(kBt709, c), linear(rgbToYcc(kBt709)));
    case Input::LimitedRgb:
        // The range is expanded before the controls, so contrast pivots about mid-grey of the full
        // scale.
        return then(then(picture(kBt709, c), linear(rgbToYcc(kBt709))), limitedRgbToFull());
    case Input::LimitedYcc:
        return then(picture(standard, c), limitedYccToFull());
    }
    return {};
}

// The FPGA's form: coefficients in units of 2^-(13-s), offsets in 2^-(6-s) of a level, s the least shift at which
// every coefficient is within 2^s and every offset within 128 x 2^s.
struct Expected {
    // Three rows of four, one for each output colour: three coefficients, then the row's offset.
    double values[12];
    int shift;
};

// The results stay unrounded doubles; rounding is left to the tolerance in expectNear().
Expected fpgaForm(const Affine& a)
{
    double maxCoef = 0, maxOffset = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            maxCoef = std::fmax(maxCoef, std::fabs(a.m[i][j]));
        maxOffset = std::fmax(maxOffset, std::fabs(a.o[i]));
    }
    int s = 0;
    // Both limits are tested strictly, so a coefficient of exactly 1 stays at shift 0 while the
    // least excess takes shift 1. Keep this in mind for new cases whose largest coefficient is a
    // power of two. For limited BT.709 the largest coefficient is about 2.12 and the largest
    // offset about 290, so s ends at 2.
    while (maxCoef > std::ldexp(1.0, s) || maxOffset > std::ldexp(128.0, s))
        ++s;
    Expected e {};
    e.shift = s;
    for (int i = 0; i < 3; ++i) {
        // At the chosen shift a coefficient is at most 8192 in size, which fits an int16_t. About
        // 2.1207 at shift 2 becomes 2.1207 x 2048 = 4343.
        for (int j = 0; j < 3; ++j)
            e.values[i * 4 + j] = std::ldexp(a.m[i][j], 13 - s);
        // Offsets have the same bound: 128 x 2^s scaled by 2^(6-s) is 8192. About -290.15 at shift
        // 2 becomes -290.15 x 16 = -4642.
        e.values[i * 4 + 3] = std::ldexp(a.o[i], 6 - s);
    }
    return e;
}

using Vector = std::array<int16_t, kFpgaQualityValues>;

// Also used for the exact comparisons, so that a mismatch prints both vectors in full. The
// trailing space does no harm while both sides come from here.
std::string text(const Vector& v)
{
    std::string out;
    for (int16_t x : v)
        out += std::to_string(x) + " ";
    return out;
}

void expectNear(const Expected& e, const Vector& got)
{
    // The shift must match exactly. One step of difference halves or doubles the scale of the
    // other twelve values, and a tolerance of one count would then mean nothing.
    EXPECT_EQ(e.shift, got[12]) << text(got);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(e.values[i], got[i], 1.0) << "value " << i << ": " << text(got);
}

// Carries over the four picture controls but not c.gain: the colour fields are fixed at 50. A case
// that sets a gain has to go through matrix() instead.
ImageQuality_T record(const Controls& c, uint8_t range)
{
    ImageQuality_T q;
    // Fields not set below, GrpNo and InputSrcCode among them, are 0 rather than indeterminate.
    std::memset(&q, 0, sizeof q);
    q.InputSrcBrightness = static_cast<uint8_t>(c.brightness);
    q.InputSrcConstrast = static_cast<uint8_t>(c.contrast);
    q.InputSrcSaturation = static_cast<uint8_t>(c.saturation);
    // Hue is signed, unlike the other three, so that settings such as -45 survive the cast.
    q.InputSrcHue = static_cast<int16_t>(c.hue);
    q.InputSrcColorR = q.InputSrcColorG = q.InputSrcColorB = 50;
    q.InputSrcSharpness = 50;
    q.InputColorRange = range;
    return q;
}

// The arguments are brightness, contrast, saturation and hue, in that order; the gains stay at 1.
Controls controls(int b, int c, int s, int h)
{
    Controls k;
    k.brightness = b;
    k.contrast = c;
    k.saturation = s;
    k.hue = h;
    return k;
}

// 8192 is 1.0 at shift 0, in units of 2^-13.
const Vector kIdentity {8192, 0, 0, 0, 0, 8192, 0, 0, 0, 0, 8192, 0, 0};
// The first row is R = 1.1689 Y + 1.7998 Cr - 249.08. At shift 2 the coefficients are multiplied
// by 2048 and the offset by 16, giving 2394, 0, 3686 and -3985.
const Vector kLimited709 {2394, 0, 3686, -3985, 2394, -438, -1096, 1235, 2394, 4343, 0, -4642, 2};

// ---------------------------------------------------------------------------------------------------------------
// Every colour standard against the reference.

struct StandardCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* name;
    uint8_t cscStd; // en_csc_std_t
    uint8_t range;  // InputColorRange
    // Told to the reference alone. The conversion receives just cscStd, the range and the
    // controls, and has to arrive at the same reading.
    Input input;
    Luma luma;
    Controls c;
};

// googletest finds this by the type's namespace, so it has to stay beside StandardCase; without it
// a failing case is printed as raw bytes.
void PrintTo(const StandardCase& c, std::ostream* os) { *os << c.name; }

class ConversionMatchesReference : public ::testing::TestWithParam<StandardCase> {};

TEST_P(ConversionMatchesReference, WithinOneCount)
{
    const StandardCase& c = GetParam();
    Vector got {};
    ImgQualityParaCalc(c.cscStd, record(c.c, c.range), got.data());
    expectNear(fpgaForm(reference(c.input, c.luma, c.c)), got);
}

// Codes 0 and 4 are RGB, where the range setting decides between full and limited. Codes 1 to 3
// pair with 5 to 7 as BT.601, BT.709 and BT.2020; both of a pair are expected to convert as
// limited, and the range setting does not alter that.
INSTANTIATE_TEST_SUITE_P(
    Standards, ConversionMatchesReference,
    ::testing::Values(
        StandardCase {"FullRgbBrightness60", 0, 0, Input::FullRgb, kBt709, controls(60, 50, 50, 0)},
        StandardCase {"FullRgbContrast100", 0, 0, Input::FullRgb, kBt709, controls(50, 100, 50, 0)},
        StandardCase {"FullRgbContrast20Saturation80Hue30", 0, 0, Input::FullRgb, kBt709, controls(50, 20, 80, 30)},
        StandardCase {"FullRgbGrey", 0, 0, Input::FullRgb, kBt709, controls(50, 50, 0, 0)},
        StandardCase {"LimitedRgbByRangeSetting", 0, 1, Input::LimitedRgb, kBt709, controls(50, 50, 50, 0)},
        StandardCase {"LimitedRgbReportedFollowsTheSetting", 4, 1, Input::LimitedRgb, kBt709,
                      controls(40, 70, 50, -20)},
        StandardCase {"RgbReportedLimitedButSetFull", 4, 0, Input::FullRgb, kBt709, controls(55, 50, 50, 0)},
        StandardCase {"Bt601Limited", 5, 0, Input::LimitedYcc, kBt601, controls(50, 50, 50, 0)},
        StandardCase {"Bt601FullTakenAsLimited", 1, 0, Input::LimitedYcc, kBt601, controls(50, 50, 50, 0)},
        StandardCase {"Bt601Hue90", 5, 0, Input::LimitedYcc, kBt601, controls(50, 50, 50, 90)},
        StandardCase {"Bt709Limited", 6, 0, Input::LimitedYcc, kBt709, controls(50, 50, 50, 0)},
        StandardCase {"Bt709FullTakenAsLimited", 2, 0, Input::LimitedYcc, kBt709, controls(50, 50, 50, 0)},
        StandardCase {"Bt709AllControls", 6, 0, Input::LimitedYcc, kBt709, controls(65, 35, 120, -45)},
        StandardCase {"Bt709RangeSettingIgnored", 6, 1, Input::LimitedYcc, kBt709, controls(50, 50, 50, 0)},
        StandardCase {"Bt2020Limited", 7, 0, Input::LimitedYcc, kBt2020, controls(50, 50, 50, 0)},
        StandardCase {"Bt2020FullTakenAsLimited", 3, 0, Input::LimitedYcc, kBt2020, controls(50, 50, 50, 0)},
        StandardCase {"Bt2020Brightness100Saturation25", 7, 0, Input::LimitedYcc, kBt2020,
                      controls(100, 50, 25, 10)}),
    [](const ::testing::TestParamInfo<StandardCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The worked examples, exact.

struct ExampleCase {
    const char* name;
    uint8_t cscStd;
    uint8_t range;
    Controls c;
    // Compared without tolerance, shift included, so a change in how the conversion rounds shows
    // up here even if the reference test still passes.
    Vector expected;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.name; }

class ConversionExamples : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ConversionExamples, Exact)
{
    const ExampleCase& c = GetParam();
    Vector got {};
    ImgQualityParaCalc(c.cscStd, record(c.c, c.range), got.data());
    EXPECT_EQ(text(c.expected), text(got));
}

// Brightness 60 is a factor of 1.2, which needs shift 1: 1.2 x 4096 = 4915.2, stored as 4915.
// Contrast 100 gives 1.9 x 4096 = 7782 and an offset of -115.2 x 32 = -3686.
INSTANTIATE_TEST_SUITE_P(
    Examples, ConversionExamples,
    ::testing::Values(
        ExampleCase {"NeutralFullRgbIsTheIdentity", 0, 0, controls(50, 50, 50, 0), kIdentity},
        ExampleCase {"Brightness60", 0, 0, controls(60, 50, 50, 0),
                     Vector {4915, 0, 0, 0, 0, 4915, 0, 0, 0, 0, 4915, 0, 1}},
        ExampleCase {"LimitedBt709", 6, 0, controls(50, 50, 50, 0), kLimited709},
        ExampleCase {"FullBt709AsLimited", 2, 0, controls(50, 50, 50, 0), kLimited709},
        ExampleCase {"LimitedRgb", 0, 1, controls(50, 50, 50, 0),
                     Vector {4788, 0, 0, -599, 0, 4788, 0, -599, 0, 0, 4788, -599, 1}},
        ExampleCase {"Contrast100", 0, 0, controls(50, 100, 50, 0),
                     Vector {7782, 0, 0, -3686, 0, 7782, 0, -3686, 0, 0, 7782, -3686, 1}}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) { return std::string(info.param.name); });

// The examples agree with the reference too, so that the reference is known to read the format as the device does.
TEST(ConversionExamples, AgreeWithTheReference)
{
    // The conversion itself is not run here. A failure points at reference() or fpgaForm(), and
    // the results of ConversionMatchesReference should then not be relied on.
    Expected e = fpgaForm(reference(Input::LimitedYcc, kBt709, Controls {}));
    expectNear(e, kLimited709);
    e = fpgaForm(reference(Input::LimitedRgb, kBt709, Controls {}));
    expectNear(e, Vector {4788, 0, 0, -599, 0, 4788, 0, -599, 0, 0, 4788, -599, 1});
    e = fpgaForm(reference(Input::FullRgb, kBt709, controls(50, 100, 50, 0)));
    expectNear(e, Vector {7782, 0, 0, -3686, 0, 7782, 0, -3686, 0, 0, 7782, -3686, 1});
}

// ---------------------------------------------------------------------------------------------------------------
// Colour temperature, the conversion modes and the channel's column order.

struct TemperatureCase {
    unsigned kelvin;
    double r, g, b;
};

void PrintTo(const TemperatureCase& c, std::ostream* os) { *os << c.kelvin << " K"; }

class ColourTemperature : public ::testing::TestWithParam<TemperatureCase> {};

// Straight lines between the samples 2000, 5000, 6500, 9300 and 10000 K, the range held to 2000 to 9999 K.
TEST_P(ColourTemperature, Gains)
{
    const TemperatureCase& c = GetParam();
    double g[3] = {0, 0, 0};
    // The gains are written to g as red, green and blue.
    ComputeColorTemperatureMatrix(c.kelvin, g);
    EXPECT_NEAR(c.r, g[0], 1e-9);
    EXPECT_NEAR(c.g, g[1], 1e-9);
    EXPECT_NEAR(c.b, g[2], 1e-9);
}

// 7900 K lies halfway between 6500 and 9300, so red is (1 + 0.8937) / 2 = 0.94685. 9999 K is
// 699/700 of the way from 9300 to 10000, and 20000 K has to give the same gains; 1000 K gives
// those of 2000 K. The Samples prefix keeps this suite apart from the plain tests under the same
// name.
INSTANTIATE_TEST_SUITE_P(Samples, ColourTemperature,
                         ::testing::Values(TemperatureCase {7900, 0.94685, 0.9971, 1.18505},
                                           TemperatureCase {6500, 1, 1, 1},
                                           TemperatureCase {3500, 1.86600, 0.80395, 0.39165},
                                           TemperatureCase {1000, 2.5195, 0.6471, 0.0206},
                                           TemperatureCase {9999, 0.8937 - 0.0223 * 699 / 700.0,
                                                            0.9942 + 0.0005 * 699 / 700.0,
                                                            1.3701 + 0.0606 * 699 / 700.0},
                                           TemperatureCase {20000, 0.8937 - 0.0223 * 699 / 700.0,
                                                            0.9942 + 0.0005 * 699 / 700.0,
                                                            1.3701 + 0.0606 * 699 / 700.0}));

// A colour temperature scales the red, green and blue rows of the result.
TEST(ColourTemperature, ScalesTheOutputRows)
{
    // matrix() is called directly because record() has no way to pass a colour temperature.
    _csc_param_t p;
    std::memset(&p, 0, sizeof p);
    p.RedBright = p.GreenBright = p.BlueBright = 50;
    p.Contrast = p.Saturation = 50;
    p.ColorTemperature = 7900;
    p.input_colour_space = EN_CSC_STD_LIMIT_BT709;
    // With 1 the columns stay in the order the reference uses; with 0 they would be rotated, as
    // ConversionColumns shows, and the comparison would fail.
    p.fpga_ch_convert_bypass = 1;
    Vector got {};
    matrix(&p, got.data());
    Controls c;
    // The gains for 7900 K, as in the first sample above.
    c.gain[0] = 0.94685;
    c.gain[1] = 0.9971;
    c.gain[2] = 1.18505;
    expectNear(fpgaForm(reference(Input::LimitedYcc, kBt709, c)), got);
}

struct ConvertArgCase {
    // Labels the case in messages; it is not passed to ComputeConvertArg().
    int space;
    int convertMode, upper, bt, bypass;
    std::array<int, 6> modes;
};

void PrintTo(const ConvertArgCase& c, std::ostream* os) { *os << "colour space " << c.space; }

class ConvertArgs : public ::testing::TestWithParam<ConvertArgCase> {};

TEST_P(ConvertArgs, ForRgbOutput)
{
    const ConvertArgCase& c = GetParam();
    // Starts as zeros, so a slot expected to be -1 fails if the function leaves it unwritten.
    std::array<int, 6> got {};
    ComputeConvertArg(c.convertMode, c.upper, c.bt, c.bypass, got.data());
    EXPECT_EQ(c.modes, got);
}

// The third mode equals the bt argument in every row. Spaces 1 to 3, and likewise 5 to 7, differ
// in nothing else.
INSTANTIATE_TEST_SUITE_P(
    Spaces, ConvertArgs,
    ::testing::Values(ConvertArgCase {0, 5, 0, 1, -1, {-1, 1, 1, -1, -1, -1}},
                      ConvertArgCase {1, 13, 0, 0, -1, {-1, -1, 0, -1, 2, -1}},
                      ConvertArgCase {2, 13, 0, 1, -1, {-1, -1, 1, -1, 2, -1}},
                      ConvertArgCase {3, 13, 0, 2, -1, {-1, -1, 2, -1, 2, -1}},
                      ConvertArgCase {4, 1, 0, 1, -1, {0, 1, 1, -1, 0, -1}},
                      ConvertArgCase {5, 9, 0, 0, -1, {4, -1, 0, -1, 1, -1}},
                      ConvertArgCase {6, 9, 0, 1, -1, {4, -1, 1, -1, 1, -1}},
                      ConvertArgCase {7, 9, 0, 2, -1, {4, -1, 2, -1, 1, -1}}));

// Without the channel's own converter the coefficients of each row go to the channel as (c2, c0, c1).
TEST(ConversionColumns, RotatedForTheChannelsOwnConverter)
{
    _csc_param_t p;
    std::memset(&p, 0, sizeof p);
    p.RedBright = p.GreenBright = p.BlueBright = 50;
    p.Contrast = p.Saturation = 50;
    p.ColorTemperature = 6500;
    p.input_colour_space = EN_CSC_STD_LIMIT_BT709;
    p.fpga_ch_convert_bypass = 0;
    Vector got {};
    matrix(&p, got.data());
    // kLimited709 with its columns rotated: the first row 2394, 0, 3686 becomes 3686, 2394, 0. The
    // offset in fourth place and the shift at the end do not move.
    EXPECT_EQ(text(Vector {3686, 2394, 0, -3985, -1096, 2394, -438, 1235, 0, 2394, 4343, -4642, 2}), text(got));

    // RGB inputs keep their order.
    p.input_colour_space = EN_CSC_STD_LIMIT_RGB;
    // Here the limited range comes from the colour space itself. In ImgQualityParaCalc() code 4
    // counts as limited only when the range setting says so.
    matrix(&p, got.data());
    EXPECT_EQ(text(Vector {4788, 0, 0, -599, 0, 4788, 0, -599, 0, 0, 4788, -599, 1}), text(got));
}

// ---------------------------------------------------------------------------------------------------------------
// The conversion of a group in its FPGA input channel.

constexpr uint32_t kLatch = 0x0000;

class ChannelConversion : public GriddHarness {
protected:
    // The source table has to exist before the loop asks for sources, and the write log is cleared
    // last so that a test sees nothing but the writes it causes.
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
            const source_t* s = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(g));
            ISfromFPGA_T& r = Data_Layer::getInstance()->InputSolutionSaveAllTimes[g];
            // A group without a source is stored with code 0xFF.
            r.InSourceCode = s != nullptr ? static_cast<uint8_t>(s->src_code) : 0xFF;
            quality().ImageQulityParaReg[g] = record(Controls {}, 0);
            // Set after the assignment above, because record() leaves GrpNo at 0.
            quality().ImageQulityParaReg[g].GrpNo = static_cast<uint8_t>(g);
        }
        clearFpgaWrites();
    }

    // Returns the live records, so a change made through it is what IMQualityChangeHandler() works
    // from.
    IMQua_T& quality() { return Data_Imagequality::getInstance()->IMParaReg; }

    // Requires the group to have a source: the pointer is used unchecked, so this is not for tests
    // that run without the source table.
    static int32_t channelOf(uint8_t group)
    {
        return InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(group))->input_ch;
    }

    // Low byte first: -599 is 0xFDA9 and goes out as A9 FD. Thirteen values make the 26 bytes.
    static Bytes le(const Vector& v)
    {
        Bytes b;
        for (int16_t x : v) {
            b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(x)));
            b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(x) >> 8));
        }
        return b;
    }

    // The writes of one conversion: the mode, the 26 bytes, the closing 0, the latch of the input parameters.
    void expectConversion(uint8_t group, uint8_t mode, const Vector& values)
    {
        // Each channel has a block of 0x1000 starting at 0x10000. For channel 2 that is 0x12000,
        // with the mode at 0x12106 and the values from 0x12200.
        const uint32_t block = 0x10000 + static_cast<uint32_t>(channelOf(group)) * 0x1000;
        const std::vector<FpgaWrite> w = fpgaWrites();
        // Stops before the entries are indexed. Being a fatal check in a helper, it leaves this
        // function but not the calling test.
        ASSERT_EQ(4u, w.size());
        EXPECT_EQ(block + 0x106, w[0].addr);
        EXPECT_EQ(Bytes {mode}, w[0].data);
        EXPECT_EQ(block + 0x200, w[1].addr);
        EXPECT_EQ(le(values), w[1].data);
        // 0x21A is 0x200 + 26, the address right after the values.
        EXPECT_EQ(block + 0x21A, w[2].addr);
        EXPECT_EQ(Bytes {0x00}, w[2].data);
        EXPECT_EQ(kLatch, w[3].addr);
        EXPECT_EQ(Bytes {0x02}, w[3].data);
        for (const FpgaWrite& x : w)
            EXPECT_EQ(0, x.index);
    }
};

struct ChannelCase {
    const char* name;
    uint8_t group;
    uint8_t boardCsc; // the colour format the board reports
    uint8_t hwVersion;
    Controls c;
    uint8_t range;
    // The byte expected at offset 0x106 of the channel's block. It depends on the reported format,
    // the group and the hardware version, not on the picture controls.
    uint8_t mode;
    Vector expected;
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

// ChannelConversion is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ChannelConversionRows : public ChannelConversion, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelConversionRows, WritesModeValuesAndLatch)
{
    const ChannelCase& c = GetParam();
    // All inputs of the handler must be in place before it is called, since the writes are made
    // during that call.
    Data_Global::getInstance()->HwVersion[1] = c.hwVersion;
    Data_Layer::getInstance()->InputSolutionSaveAllTimes[c.group].ColorSpace = c.boardCsc;
    // Replaces the neutral record from SetUp() whole, which puts GrpNo back to 0. The group
    // reaches the handler as its argument.
    quality().ImageQulityParaReg[c.group] = record(c.c, c.range);
    Data_Imagequality::getInstance()->IMQualityChangeHandler(c.group);
    expectConversion(c.group, c.mode, c.expected);
}

const Vector kBrightness60 {4915, 0, 0, 0, 0, 4915, 0, 0, 0, 0, 4915, 0, 1};
const Vector kLimitedRgb {4788, 0, 0, -599, 0, 4788, 0, -599, 0, 0, 4788, -599, 1};
const Vector kContrast100 {7782, 0, 0, -3686, 0, 7782, 0, -3686, 0, 0, 7782, -3686, 1};

// RGB gives mode 0 and the YCC formats 8, or 9 for 4:2:2; group 2 takes 11 for 4:2:2 on hardware
// version 1 but 9 on version 2. Format 12 shows that mode and values are chosen separately: mode 8
// with the identity. On group 4 the reported format changes neither.
INSTANTIATE_TEST_SUITE_P(
    Groups, ChannelConversionRows,
    ::testing::Values(
        ChannelCase {"NeutralRgbPassesUnchanged", 0, 0, 0, Controls {}, 0, 0, kIdentity},
        ChannelCase {"RgbBrightness60", 1, 0, 0, controls(60, 50, 50, 0), 0, 0, kBrightness60},
        ChannelCase {"RgbContrast100", 2, 0, 0, controls(50, 100, 50, 0), 0, 0, kContrast100},
        ChannelCase {"RgbLimitedBySetting", 3, 0, 0, Controls {}, 1, 0, kLimitedRgb},
        ChannelCase {"RgbReportedLimitedSetFull", 3, 1, 0, Controls {}, 0, 0, kIdentity},
        ChannelCase {"Bt709Limited444", 0, 5, 0, Controls {}, 0, 8, kLimited709},
        ChannelCase {"Bt709Full444", 1, 4, 0, Controls {}, 0, 8, kLimited709},
        ChannelCase {"Ycc420", 2, 10, 0, Controls {}, 0, 8, kLimited709},
        ChannelCase {"Ycc422OnGroup2", 2, 9, 1, Controls {}, 0, 11, kLimited709},
        ChannelCase {"Ycc422OnGroup2LaterHardware", 2, 9, 2, Controls {}, 0, 9, kLimited709},
        ChannelCase {"Ycc422OnAnOpticalInput", 5, 8, 1, Controls {}, 0, 9, kLimited709},
        ChannelCase {"UnknownFormatIsRgbWithYccMode", 3, 12, 0, Controls {}, 0, 8, kIdentity},
        ChannelCase {"SdiIsRgbWhateverTheBoardSays", 4, 5, 0, Controls {}, 0, 0, kIdentity}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

TEST_F(ChannelConversion, Bt601InputMatchesTheReference)
{
    Data_Layer::getInstance()->InputSolutionSaveAllTimes[1].ColorSpace = 7; // 4:2:2 BT.601 limited
    const Controls c = controls(45, 60, 70, 15);
    quality().ImageQulityParaReg[1] = record(c, 0);
    Data_Imagequality::getInstance()->IMQualityChangeHandler(1);
    const std::vector<FpgaWrite> w = fpgaWrites();
    ASSERT_EQ(4u, w.size());
    // Guards the indexing below, which reads bytes 0 to 25.
    ASSERT_EQ(26u, w[1].data.size());
    Vector got {};
    // The reverse of le(): the high byte is shifted in and the cast to int16_t restores the sign,
    // so A9 FD reads as -599 again.
    for (int i = 0; i < kFpgaQualityValues; ++i)
        got[i] = static_cast<int16_t>(w[1].data[2 * i] | w[1].data[2 * i + 1] << 8);
    expectNear(fpgaForm(reference(Input::LimitedYcc, kBt601, c)), got);
}

// The record and the stored input record learn the source code they were applied to.
TEST_F(ChannelConversion, RecordsTakeTheSourceCode)
{
    ISfromFPGA_T& stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes[2];
    // Two wrong codes that differ from each other, so that neither record can pass by keeping its
    // old value or by being copied from the other.
    stored.InSourceCode = 0x11;
    quality().ImageQulityParaReg[2].InputSrcCode = 0x22;
    Data_Imagequality::getInstance()->IMQualityChangeHandler(2);
    const uint8_t code = static_cast<uint8_t>(InputSource::getInstance()->GetSourceByGroup(EN_INPUT_C)->src_code);
    EXPECT_EQ(code, stored.InSourceCode);
    EXPECT_EQ(code, quality().ImageQulityParaReg[2].InputSrcCode);
}

// The mosaic's channel (8) has no conversion of its own.
TEST_F(ChannelConversion, MosaicChannelIsLeftAlone)
{
    // Confirms that group 7 really sits on channel 8 or above; otherwise an empty write log would
    // not prove the point.
    ASSERT_GE(channelOf(7), 8);
    Data_Imagequality::getInstance()->IMQualityChangeHandler(7);
    EXPECT_TRUE(fpgaWrites().empty());
}

// Derives from GriddHarness directly, so the SetUp() that builds the source table does not run.
class ChannelConversionWithoutSources : public GriddHarness {};

TEST_F(ChannelConversionWithoutSources, WritesNothing)
{
    // Both calls must return without a write and without using a missing source; the single check
    // below covers the two together.
    Data_Imagequality::getInstance()->IMQualityChangeHandler(0); // no source table built
    Data_Imagequality::getInstance()->IMQualityChangeHandler(8); // no such group
    EXPECT_TRUE(fpgaWrites().empty());
}

} // namespace
