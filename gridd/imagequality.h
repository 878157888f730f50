#pragma once
// The colour conversion of an input channel: a 3 x 3 matrix with three offsets, in fixed point, that maps the input
// (RGB or YCbCr, full or limited range) to full-range RGB and applies hue, saturation, contrast and brightness on
// the way. A self-contained numeric routine driven by small tables.

#include "flashrecords.h"

#include <cstdint>

namespace ZORV_VNTC {

// The colour standard of an input as the conversion sees it; 1 to 3 full range, 5 to 7 limited range.
enum en_csc_std_t : int32_t {
    EN_CSC_STD_RGB = 0,
    EN_CSC_STD_BT601 = 1,
    EN_CSC_STD_BT709 = 2,
    EN_CSC_STD_BT2020 = 3,
    EN_CSC_STD_LIMIT_RGB = 4,
    EN_CSC_STD_LIMIT_BT601 = 5,
    EN_CSC_STD_LIMIT_BT709 = 6,
    EN_CSC_STD_LIMIT_BT2020 = 7,
    EN_CSC_STD_NUM = 8,
};

// The colour format an input board reports (ISfromFPGA_T::ColorSpace).
enum _en_csc : int32_t {
    EN_CSC_RGB_FULL = 0,
    EN_CSC_RGB_LIMIT = 1,
    EN_CSC_YUV444_BT601_FULL = 2,
    EN_CSC_YUV444_BT601_LIMIT = 3,
    EN_CSC_YUV444_BT709_FULL = 4,
    EN_CSC_YUV444_BT709_LIMIT = 5,
    EN_CSC_YUV422_BT601_FULL = 6,
    EN_CSC_YUV422_BT601_LIMIT = 7,
    EN_CSC_YUV422_BT709_FULL = 8,
    EN_CSC_YUV422_BT709_LIMIT = 9,
    EN_CSC_YUV420 = 10,
};

// One conversion request, built fresh for each call.
struct _csc_param_t {
    int32_t RangeRatioIndex; // the six modes are not read: matrix derives them itself
    int32_t RGB2YUVMode;
    int32_t YUV2RGBMode;
    int32_t RGB2YUVOutMode;
    int32_t OffsetInMode;
    int32_t OffsetOutMode;
    double RedBright; // 50 neutral
    double GreenBright;
    double BlueBright;
    double Saturation; // 50 neutral
    double Contrast;   // 50 neutral
    int32_t Hue;       // degrees
    bool UserDefineColorTemperatureEnable;
    uint32_t ColorTemperature; // kelvin
    double RedGain;
    double GreenGain;
    double BlueGain;
    bool BypassAllProcess;          // the identity conversion
    int32_t fpga_ch_convert_bypass; // 0: the coefficient columns of YCbCr inputs are rotated for the channel
    int32_t input_colour_space;     // en_csc_std_t
    int32_t output_mode;            // 0 RGB, 1 full-range YCbCr, 2 or more limited-range YCbCr
};

// The 13 values of the FPGA block: per output row three coefficients and an offset, then the shift s.
// Coefficients count 2^-(13-s), offsets 2^-(6-s) of an 8-bit level.
constexpr int kFpgaQualityValues = 13;

// Fills the 13 FPGA values from a colour standard (en_csc_std_t) and an image-quality record.
void ImgQualityParaCalc(uint8_t csc_std, ImageQuality_T img_para, int16_t* fpga_quality);
// The conversion proper.
void matrix(_csc_param_t* param, int16_t* FpgaQuality);
// The six table indexes of one conversion (-1: the step is left out): range ratio, RGB to YCbCr on the input,
// YCbCr to RGB, RGB to YCbCr on the output, input offset, output offset.
void ComputeConvertArg(int ConvertMode, int UpperLimit, int Bt, int Bypass, int* CscArg);
// Red, green and blue gains of a colour temperature.
void ComputeColorTemperatureMatrix(unsigned ColorTemperatureValue, double* ColorTemperatureMatrix);

// 3 x 3 helpers: M2 = M1 x M2; row i of M times d[i]; out = M x v; matrix `mode` of a list into out.
void Matrix3x3Mul3x3(const double M1[3][3], double M2[3][3]);
void DiagonalMatrix3x3Mul3x3(const double d[3], double M[3][3]);
void Matrix3x3Mul3x1(const double M[3][3], const double v[3], double out[3]);
void SelectConvertMode(const double list[][3][3], double out[3][3], int mode);

} // namespace ZORV_VNTC
