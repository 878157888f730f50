/*
 * Turns a colour standard and the user's picture settings into the fixed-point matrix, offsets and
 * shift that the FPGA takes. ImgQualityParaCalc settles the effective input standard and fills a
 * request; matrix does the arithmetic. The steps are folded into one 3 x 3 matrix by multiplying
 * from the left, so a step multiplied in later acts later on the pixel. ComputeConvertArg picks
 * the table entry for each optional step, and -1 leaves a step out. Nothing is kept between calls:
 * the tables are constant and the result goes into the caller's array.
 */
#include "imagequality.h"

#include "vntctrace.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ZORV_VNTC {

namespace {

constexpr double kPi = 3.14159; // the hue angle is converted with this value

// Rows Y, Cb, Cr; columns R, G, B. Index 0 BT.601, 1 BT.709, 2 BT.2020.
const double RGB2YUVMatrixList[3][3][3] = {
    {{0.299, 0.587, 0.114}, {-0.16874, -0.33126, 0.5}, {0.5, -0.41869, -0.08131}},
    {{0.2126, 0.7152, 0.0722}, {-0.11457, -0.38543, 0.5}, {0.5, -0.45415, -0.04585}},
    {{0.2627, 0.678, 0.0593}, {-0.13963, -0.36037, 0.5}, {0.5, -0.45979, -0.04021}},
};

// Rows R, G, B; columns Y, Cb, Cr.
const double YUV2RGBMatrixList[3][3][3] = {
    {{1.0, 0.0, 1.40201}, {1.0, -0.34412, -0.71405}, {1.0, 1.772, 0.0}},
    {{1.0, 0.0, 1.5748}, {1.0, -0.1873, -0.46807}, {1.0, 1.8556, 0.0}},
    {{1.0, 0.0, 1.47452}, {1.0, -0.16455, -0.57135}, {1.0, 1.8814, 0.0}},
};

// Full range taken as 256 levels against the limited luma range 219 and chroma range 224: 256/219, 256/224,
// 219/256, 224/256, 224/219, 219/224.
const double RangeRatioList[6] = {1.16895, 1.14286, 0.85547, 0.875, 1.02283, 0.97767};

// 8-bit offsets: limited RGB, limited YCbCr, full YCbCr.
const double OffsetList[3][3] = {{16, 16, 16}, {16, 128, 128}, {0, 128, 128}};

// ConvertMode, UpperLimit, Bt, Bypass by input colour space; the two YCbCr output tables replace the ConvertMode.
struct CscPorting {
    // Bits 0 and 1 describe the output, bits 2 and 3 the input. 9 is binary 1001: limited YCbCr
    // in, full-range RGB out.
    int8_t ConvertMode;
    int8_t UpperLimit;
    // Index of the standard in the two matrix lists. The RGB rows need one too, because hue and
    // saturation are applied in YCbCr and RGB has to pass through it.
    int8_t Bt;
    // The index handed out for a step that does not apply; -1 fails the range checks in matrix.
    int8_t Bypass;
};
const CscPorting _csc_porting_para[EN_CSC_STD_NUM] = {
    {5, 0, 1, -1}, {13, 0, 0, -1}, {13, 0, 1, -1}, {13, 0, 2, -1},
    {1, 0, 1, -1}, {9, 0, 0, -1},  {9, 0, 1, -1},  {9, 0, 2, -1},
};
// Differs from the ConvertMode column above only in bits 0 and 1: full BT.601 goes from 13 (1101)
// to 15 (1111) here and to 14 (1110) in the limited table.
const int8_t _csc_porting_yuvfulloutput_para[EN_CSC_STD_NUM] = {7, 15, 15, 15, 3, 11, 11, 11};
const int8_t _csc_porting_yuvlimitoutput_para[EN_CSC_STD_NUM] = {6, 14, 14, 14, 2, 10, 10, 10};

// Colour-temperature samples: kelvin, then the red, green and blue gains.
struct TemperatureSample {
    unsigned kelvin;
    double gain[3];
};
// Must stay sorted by kelvin, since the search walks upwards. The gains of 1 at 6500 K leave
// colours as they are.
const TemperatureSample kTemperatureSamples[] = {
    {2000, {2.5195, 0.6471, 0.0206}}, {5000, {1.2125, 0.9608, 0.7627}},   {6500, {1, 1, 1}},
    {9300, {0.8937, 0.9942, 1.3701}}, {10000, {0.8714, 0.9947, 1.4307}},
};
constexpr unsigned kTemperatureMin = 2000;
constexpr unsigned kTemperatureMax = 9999;

constexpr double kNeutral = 50.0;
constexpr uint8_t kNeutralLevel = 50;
constexpr double kCoefUnit = 8192.0; // 1.0 at shift 0
constexpr int kCoefFractionBits = 13;
constexpr int kOffsetFractionBits = 6;
// A shift never passes what the format's units can express; it also bounds the halving on a value that is
// infinite.
constexpr int kMaxShift = kCoefFractionBits;

void identity(double m[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

void diagonal(double m[3][3], double a, double b, double c)
{
    identity(m);
    m[0][0] = a;
    m[1][1] = b;
    m[2][2] = c;
}

// The number of halvings that bring `largest` down to `limit` or below.
int halvings(double largest, double limit)
{
    // Against a limit of 1, 1.5 needs one halving (0.75) and 5 needs three (0.625); a value equal
    // to the limit needs none.
    int count = 0;
    while (largest > limit && count < kMaxShift) {
        largest /= 2.0;
        ++count;
    }
    return count;
}

// Nearest integer with halves away from zero, then the low 16 bits as the FPGA register holds them.
int16_t toRegister(double v)
{
    double r = std::round(v);
    // Only NaN differs from itself. It becomes 0, because converting it to an integer is
    // undefined.
    if (!(r == r))
        r = 0;
    // Converting a double outside the int32_t range is undefined as well, so both ends are clamped
    // before the cast.
    if (r > std::numeric_limits<int32_t>::max())
        r = std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min())
        r = std::numeric_limits<int32_t>::min();
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(r))));
}

// space indexes the tables unchecked; matrix brings it into range first.
int8_t convertModeFor(int outputMode, int space)
{
    if (outputMode == 0)
        return _csc_porting_para[space].ConvertMode;
    if (outputMode == 1)
        return _csc_porting_yuvfulloutput_para[space];
    return _csc_porting_yuvlimitoutput_para[space];
}

// Puts 1.0, which is 8192 at shift 0, at indexes 0, 5 and 10, the diagonal of the rows of four.
// Offsets and shift stay 0.
void writeIdentity(int16_t* out)
{
    std::memset(out, 0, kFpgaQualityValues * sizeof(int16_t));
    for (int r = 0; r < 3; ++r)
        out[r * 4 + r] = static_cast<int16_t>(kCoefUnit);
}

} // namespace

void Matrix3x3Mul3x3(const double M1[3][3], double M2[3][3])
{
    // M2 is operand and result at once, so the product is built aside; in place, new elements
    // would leak into later sums.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = M1[i][0] * M2[0][j] + M1[i][1] * M2[1][j] + M1[i][2] * M2[2][j];
    std::memcpy(M2, r, sizeof r);
}

void DiagonalMatrix3x3Mul3x3(const double d[3], double M[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            M[i][j] *= d[i];
}

void Matrix3x3Mul3x1(const double M[3][3], const double v[3], double out[3])
{
    // The temporary lets out and v be the same array.
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = M[i][0] * v[0] + M[i][1] * v[1] + M[i][2] * v[2];
    std::memcpy(out, r, sizeof r);
}

// mode is not checked here; matrix reduces it modulo 3 to stay within the three entries.
void SelectConvertMode(const double list[][3][3], double out[3][3], int mode)
{
    std::memcpy(out, list[mode], sizeof(double) * 9);
}

// Splits ConvertMode into bits and uses them as indexes into small lists of candidates. Limited
// BT.709 to RGB, with ConvertMode 9, UpperLimit 0, Bt 1 and Bypass -1, gives 4, -1, 1, -1, 1, -1:
// separate luma and chroma stretch, no input matrix, YCbCr to RGB by BT.709, no output matrix,
// limited YCbCr offsets off, none added.
void ComputeConvertArg(int ConvertMode, int UpperLimit, int Bt, int Bypass, int* CscArg)
{
    const int io0 = ConvertMode & 1;
    const int io1 = (ConvertMode >> 1) & 1;
    const int io2 = (ConvertMode >> 2) & 1;
    const int io3 = (ConvertMode >> 3) & 1;
    const int U = UpperLimit;
    const int B = Bt;
    const int P = Bypass;
    const int RangeRatioModeList[8] = {P, U, U + 2, P, P, 4, U + 2, P};
    const int RGB2YUVModeList[2] = {B, P};
    const int YUV2RGBModeList[2] = {B, B + 3 * (U + 1)};
    const int RGB2YUVOutModeList[4] = {P, P, B + 3 * (U + 1), B};
    const int OffsetModeList[4] = {0, P, 1, 2};

    CscArg[0] = RangeRatioModeList[io0 + 2 * io2 + 4 * io3];
    CscArg[1] = RGB2YUVModeList[io3];
    CscArg[2] = YUV2RGBModeList[(io0 == 0 && io2 == 0 && io3 == 1) ? 1 : 0];
    CscArg[3] = RGB2YUVOutModeList[io0 + 2 * io1];
    CscArg[4] = OffsetModeList[io2 + 2 * io3];
    CscArg[5] = OffsetModeList[io0 + 2 * io1];
}

// Interpolates linearly between the two samples around the clamped temperature. 5750 K lies
// halfway between 5000 and 6500, so red becomes (1.2125 + 1) / 2 = 1.10625.
void ComputeColorTemperatureMatrix(unsigned ColorTemperatureValue, double* ColorTemperatureMatrix)
{
    unsigned t = ColorTemperatureValue;
    if (t < kTemperatureMin)
        t = kTemperatureMin;
    if (t > kTemperatureMax)
        t = kTemperatureMax;
    // Five samples make four intervals; k stops at 3 so that k + 1 is still a sample.
    constexpr size_t kPairs = sizeof kTemperatureSamples / sizeof kTemperatureSamples[0] - 1;
    size_t k = 0;
    while (k + 1 < kPairs && t >= kTemperatureSamples[k + 1].kelvin)
        ++k;
    const TemperatureSample& lo = kTemperatureSamples[k];
    const TemperatureSample& hi = kTemperatureSamples[k + 1];
    const double f = static_cast<double>(t - lo.kelvin) / static_cast<double>(hi.kelvin - lo.kelvin);
    for (int c = 0; c < 3; ++c)
        ColorTemperatureMatrix[c] = lo.gain[c] + (hi.gain[c] - lo.gain[c]) * f;
}

// A pixel meets the steps in this order: range change, RGB to YCbCr, contrast and saturation, hue,
// YCbCr to RGB, gains, output conversion. K gathers everything from hue onwards, A the steps
// before it, and A finally takes K on its left. FpgaQuality must have room for 13 values.
void matrix(_csc_param_t* param, int16_t* FpgaQuality)
{
    if (param->BypassAllProcess) {
        writeIdentity(FpgaQuality);
        return;
    }
    const double bright[3] = {param->RedBright / kNeutral, param->GreenBright / kNeutral,
                              param->BlueBright / kNeutral};
    const double S = param->Saturation / kNeutral;
    // 50 gives 0.9 + 0.1 = 1, 0 gives 0.1 and 100 gives 1.9.
    const double C = param->Contrast * 1.8 / 100.0 + 0.1;
    const double h = param->Hue * kPi / 180.0;

    int space = param->input_colour_space;
    if (space < 0 || space >= EN_CSC_STD_NUM) {
        VNTC_LOG(kTraceError, "input colour space out of range, taken as RGB: " << space);
        space = EN_CSC_STD_RGB;
    }
    const CscPorting& porting = _csc_porting_para[space];
    int mode[6];
    ComputeConvertArg(convertModeFor(param->output_mode, space), porting.UpperLimit, porting.Bt, porting.Bypass,
                      mode);
    std::printf("RangeRatio %d RGB2YUV %d YUV2RGB %d RGB2YUVOut %d OffsetIn %d OffsetOut %d\n", mode[0], mode[1],
                mode[2], mode[3], mode[4], mode[5]);

    // K is what follows contrast and saturation, A the whole conversion.
    double K[3][3];
    double A[3][3];
    identity(K);
    identity(A);

    // Rotates Cb and Cr by the hue angle and leaves luma alone; at 0 degrees it is the identity.
    const double H[3][3] = {{1, 0, 0}, {0, std::cos(h), -std::sin(h)}, {0, std::sin(h), std::cos(h)}};
    Matrix3x3Mul3x3(H, K);

    const int m = mode[2];
    if (m >= 0) {
        double M[3][3];
        SelectConvertMode(YUV2RGBMatrixList, M, m % 3);
        if (m >= 3 && m <= 5) {
            const double d[3] = {1, RangeRatioList[5], RangeRatioList[5]};
            DiagonalMatrix3x3Mul3x3(d, M);
        } else if (m >= 6 && m <= 8) {
            const double d[3] = {RangeRatioList[4], 1, 1};
            DiagonalMatrix3x3Mul3x3(d, M);
        }
        Matrix3x3Mul3x3(M, K);
    }

    double gains[3];
    ComputeColorTemperatureMatrix(param->ColorTemperature, gains);
    // Brightness acts as a gain, not as an offset: 50 gives 1 and 100 doubles the channel.
    for (int c = 0; c < 3; ++c)
        gains[c] *= bright[c];
    // K yields R, G and B rows at this point, so the gains must go in before the output conversion
    // turns them into Y, Cb and Cr.
    DiagonalMatrix3x3Mul3x3(gains, K);

    // -1 for RGB output, which is what ImgQualityParaCalc requests by leaving output_mode at zero.
    const int n = mode[3];
    if (n >= 0) {
        double M[3][3];
        SelectConvertMode(RGB2YUVMatrixList, M, n % 3);
        // Limited chroma spans 224 levels against 219 for luma, so the Cb and Cr rows are
        // stretched by 224/219.
        if (n >= 3 && n <= 5) {
            const double d[3] = {1, RangeRatioList[4], RangeRatioList[4]};
            DiagonalMatrix3x3Mul3x3(d, M);
        } else if (n >= 6 && n <= 8) {
            const double d[3] = {RangeRatioList[5], 1, 1};
            DiagonalMatrix3x3Mul3x3(d, M);
        }
        Matrix3x3Mul3x3(M, K);
    }

    const int r = mode[0];
    if (r >= 0 && r <= 3)
        diagonal(A, RangeRatioList[r], RangeRatioList[r], RangeRatioList[r]);
    else if (r == 4)
        diagonal(A, RangeRatioList[0], RangeRatioList[1], RangeRatioList[1]);

    // Only RGB inputs get a matrix here; YCbCr inputs have -1.
    const int q = mode[1];
    if (q >= 0 && q <= 2)
        Matrix3x3Mul3x3(RGB2YUVMatrixList[q], A);

    // Contrast scales all three rows, saturation only the chroma rows, so saturation 0 leaves a
    // grey picture.
    double CS[3][3];
    diagonal(CS, C, S * C, S * C);
    Matrix3x3Mul3x3(CS, A);
    Matrix3x3Mul3x3(K, A);

    // Offsets in 8-bit levels: the input's black level taken off first, the output's put on last, and contrast
    // pivoting about mid-grey.
    double inOffset[3] = {0, 0, 0};
    if (mode[4] >= 0 && mode[4] <= 2)
        for (int c = 0; c < 3; ++c)
            inOffset[c] = -OffsetList[mode[4]][c];
    double outOffset[3] = {0, 0, 0};
    if (mode[5] >= 0 && mode[5] <= 2)
        for (int c = 0; c < 3; ++c)
            outOffset[c] = OffsetList[mode[5]][c];
    // Keeps mid-grey in place. At contrast 100, C is 1.9 and the pivot -115.2, so luma 128 becomes
    // 243.2 - 115.2 = 128.
    const double pivot[3] = {128.0 - 128.0 * C, 0, 0};
    double contrastOffset[3];
    Matrix3x3Mul3x1(K, pivot, contrastOffset);
    double offset[3];
    // The input offset comes off before every step, so it passes through all of A. The pivot
    // arises after contrast and passes through K only; the output offset passes through nothing.
    Matrix3x3Mul3x1(A, inOffset, offset);
    for (int c = 0; c < 3; ++c)
        offset[c] += outOffset[c] + contrastOffset[c];

    double largestCoef = 0;
    double largestOffset = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            largestCoef = std::fmax(largestCoef, std::fabs(A[i][j]));
        largestOffset = std::fmax(largestOffset, std::fabs(offset[i]));
    }
    // One shift serves coefficients and offsets alike, so the larger need wins. At these limits,
    // 1.0 and 128 levels, both kinds reach 8192 in the register.
    const int coefShift = halvings(largestCoef, 1.0);
    const int offsetShift = halvings(largestOffset, 128.0);
    const int s = coefShift > offsetShift ? coefShift : offsetShift;

    const double coefScale = static_cast<double>(8192 >> s);
    // Offsets have 7 fraction bits fewer than coefficients: a level counts 64 at s = 0 and 32 at s
    // = 1.
    const double offsetScale = static_cast<double>(8192 >> (s + (kCoefFractionBits - kOffsetFractionBits)));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double v = A[i][j] * coefScale;
            std::printf("CoefMatrix%f ", v);
            FpgaQuality[i * 4 + j] = toRegister(v);
        }
        const double o = offset[i] * offsetScale;
        std::printf("Offset%f_%d ", o, i);
        FpgaQuality[i * 4 + 3] = toRegister(o);
    }
    std::printf("\n");
    FpgaQuality[12] = static_cast<int16_t>(s);

    // The channel takes the chroma columns of a YCbCr input in another order when its own converter is not
    // bypassed.
    if (space != EN_CSC_STD_RGB && space != EN_CSC_STD_LIMIT_RGB && param->fpga_ch_convert_bypass == 0) {
        // The columns Y, Cb, Cr become Cr, Y, Cb. The fourth value is the offset of the output row
        // and stays where it is.
        for (int i = 0; i < 3; ++i) {
            const int16_t c0 = FpgaQuality[i * 4];
            const int16_t c1 = FpgaQuality[i * 4 + 1];
            const int16_t c2 = FpgaQuality[i * 4 + 2];
            FpgaQuality[i * 4] = c2;
            FpgaQuality[i * 4 + 1] = c0;
            FpgaQuality[i * 4 + 2] = c1;
        }
    }
}

void ImgQualityParaCalc(uint8_t csc_std, ImageQuality_T img_para, int16_t* fpga_quality)
{
    VNTC_LOG(kTraceInfo, "csc_std " << csc_std);
    _csc_param_t param;
    std::memset(&param, 0, sizeof param);

    // RGB inputs follow the user's range setting; YCbCr inputs are always taken as limited range.
    int real_csc = csc_std;
    // Adding 4 turns a full-range standard into its limited twin, BT.709 from 2 to 6. Codes 5 to 7
    // pass unchanged, and matrix takes codes from 8 up as RGB.
    if (csc_std == EN_CSC_STD_RGB || csc_std == EN_CSC_STD_LIMIT_RGB)
        real_csc = img_para.InputColorRange != 0 ? EN_CSC_STD_LIMIT_RGB : EN_CSC_STD_RGB;
    else if (csc_std >= EN_CSC_STD_BT601 && csc_std <= EN_CSC_STD_BT2020)
        real_csc = csc_std + 4;

    const bool neutral = img_para.InputSrcBrightness == kNeutralLevel && img_para.InputSrcConstrast == kNeutralLevel
                         && img_para.InputSrcSaturation == kNeutralLevel && img_para.InputSrcColorR == kNeutralLevel
                         && img_para.InputSrcColorG == kNeutralLevel && img_para.InputSrcColorB == kNeutralLevel
                         && img_para.InputSrcHue == 0;
    // Limited RGB needs its range stretched even at neutral settings, so only full-range RGB may
    // skip the calculation.
    if (neutral && real_csc == EN_CSC_STD_RGB) {
        param.BypassAllProcess = true;
    } else {
        param.RedBright = img_para.InputSrcBrightness;
        param.GreenBright = img_para.InputSrcBrightness;
        param.BlueBright = img_para.InputSrcBrightness;
        param.Contrast = img_para.InputSrcConstrast;
        param.Saturation = img_para.InputSrcSaturation;
        param.Hue = img_para.InputSrcHue;
        param.ColorTemperature = 6500;
        param.input_colour_space = real_csc;
        // 1 keeps matrix from rotating the coefficient columns.
        param.fpga_ch_convert_bypass = 1;
    }
    matrix(&param, fpga_quality);

    std::printf("------------------------------------------------\n");
    for (int i = 0; i < kFpgaQualityValues; ++i)
        std::printf("fpga_quality[%d]= %d \t", i, fpga_quality[i]);
    std::printf("\n------------------------------------------------\n");
}

} // namespace ZORV_VNTC
