/*
 * Searches for the largest or smallest width, height or frame rate at which a CVT timing keeps
 * within, or reaches, a pixel-rate limit. Each search starts from an estimate with assumed
 * blanking of 160 and 62, then tests real timings from vert_refresh. Width and height go through
 * searchMax and searchMin with rates in single precision; the frame-rate functions run their own
 * loops in four ever finer stages with candidates in double precision. The searches count on a
 * rate that does not fall as the searched value grows.
 */
#include "timing_constraint.h"

#include "cvt.h"

#include <cstdint>

namespace ZORV {

namespace {

constexpr unsigned int kMaxDimension = 65535;
// The rate searches: each stage ten times finer than the last, in millihertz and in hertz.
constexpr uint32_t frc_add_step[4] = {1000, 100, 10, 1};
// Entry i here and in frc_add_step is the same step in two units; the loops use them side by side,
// so they must be changed together.
constexpr double frc_cal_step[4] = {1.0, 0.1, 0.01, 0.001};
// No timing runs this fast (a million hertz): an upward search stops here.
constexpr uint32_t kMaxMilliHz = 1000000000;

// Cuts a rate to 32 bits, since converting a floating value outside the target's range is
// undefined.
template <class Real>
uint32_t toU32(Real v)
{
    if (!(v > 0)) // negative and not-a-number
        return 0;
    // In single precision this constant rounds up to 4294967296, so the test still catches each
    // value that would not fit.
    if (v >= static_cast<Real>(4294967295.0))
        return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

// Total pixels of one frame (64 bits: hfl x vfl of large sizes leaves 32).
int64_t framePixels(unsigned short width, unsigned short height, float frequency)
{
    ZORV_VNTC::__mode m {};
    ZORV_VNTC::vert_refresh(width, height, frequency, 0, 1, 0, 0, &m, ZORV_VNTC::CvtFloorPrecision::Single);
    return int64_t {m.hfl} * m.vfl;
}

// Dimension searches: the rate of the timing with the searched value, in single precision.
uint32_t dimensionRate(unsigned short width, unsigned short height, float f)
{
    // Single precision rounds rates above 16777216 to steps of 2 or more, so the comparison with
    // the limit is that coarse.
    return toU32(static_cast<float>(framePixels(width, height, f)) * f);
}

// Rate searches: a candidate frequency in double precision, the timing at it in single.
uint32_t frequencyRate(unsigned short width, unsigned short height, double f)
{
    return toU32(static_cast<double>(framePixels(width, height, static_cast<float>(f))) * f);
}

uint32_t startOf(unsigned int limit, unsigned short fixed, float f)
{
    const float s = static_cast<float>(limit) / static_cast<float>(fixed + 160) / f - 62.0f;
    return toU32(s) & 0xFFFFu;
}

template <class Rate>
unsigned int searchMax(unsigned int limit, uint32_t start, Rate rate)
{
    uint32_t v = start;
    if (rate(v) > limit) {
        // Stops at 0 even if that still exceeds the limit.
        while (v > 0 && rate(v) > limit)
            --v;
        return v;
    }
    // Looks one step ahead, so v itself stays within the limit.
    while (v < kMaxDimension && rate(v + 1) <= limit)
        ++v;
    return v;
}

template <class Rate>
unsigned int searchMin(unsigned int limit, uint32_t start, Rate rate)
{
    uint32_t v = start;
    if (rate(v) >= limit) {
        // Looks one step back, so v itself still reaches the limit.
        while (v > 0 && rate(v - 1) >= limit)
            --v;
        return v;
    }
    // The start is known to fall short, hence a step before the first test.
    do {
        ++v;
    } while (v < kMaxDimension && rate(v) < limit);
    return v;
}

// Estimate in millihertz: 148500000 at 1920 x 1080 gives 148500000 / 2080 / 1142 = 62.5168 Hz, so
// 62516.
uint32_t rateStart(unsigned int limit, unsigned short width, unsigned short height)
{
    const float v = static_cast<float>(limit) / static_cast<float>(width + 160) / static_cast<float>(height + 62)
                    * 1000.0f;
    return toU32(v);
}

} // namespace

// Shares dimensionRate with the width and height searches, so both agree to the last digit.
unsigned int cvtPixelRate(unsigned short width, unsigned short height, float frequency)
{
    return dimensionRate(width, height, frequency);
}

unsigned int _CVT_GetHeightMaxValue(unsigned int limit, unsigned short width, unsigned short rate)
{
    const float f = rate / 100.0f;
    return searchMax(limit, startOf(limit, width, f),
                     [&](uint32_t h) { return dimensionRate(width, static_cast<unsigned short>(h), f); });
}

unsigned int _CVT_GetWidthMaxValue(unsigned int limit, unsigned short height, unsigned short rate)
{
    const float f = rate / 100.0f;
    return searchMax(limit, startOf(limit, height, f),
                     [&](uint32_t w) { return dimensionRate(static_cast<unsigned short>(w), height, f); });
}

unsigned int _CVT_GetHeightMinValue(unsigned int limit, unsigned short width, unsigned short rate)
{
    const float f = rate / 100.0f;
    return searchMin(limit, startOf(limit, width, f),
                     [&](uint32_t h) { return dimensionRate(width, static_cast<unsigned short>(h), f); });
}

unsigned int _CVT_GetWidthMinValue(unsigned int limit, unsigned short height, unsigned short rate)
{
    const float f = rate / 100.0f;
    return searchMin(limit, startOf(limit, height, f),
                     [&](uint32_t w) { return dimensionRate(static_cast<unsigned short>(w), height, f); });
}

unsigned int _CVT_GetframeRateMaxValue(unsigned int limit, unsigned short width, unsigned short height)
{
    const auto rate = [&](double f) { return frequencyRate(width, height, f); };
    uint32_t v = rateStart(limit, width, height);
    if (rate(v / 1000.0) <= limit) {
        for (int i = 0; i < 4; ++i) {
            // Climbs while the next step still fits. If 59.937 Hz is the highest that fits, 58200
            // goes to 59200, 59900, 59930 and 59937, and the result is 5993.
            while (v < kMaxMilliHz && rate(v / 1000.0 + frc_cal_step[i]) <= limit)
                v += frc_add_step[i];
        }
        return v / 10;
    }
    uint32_t c = v; // the last value known to exceed
    uint32_t candidate = v;
    for (int i = 0; i < 4; ++i) {
        for (;;) {
            // Each finer stage restarts from c, which still exceeds, not from the candidate that
            // fitted: with 59.937 Hz as the answer, 62500 comes down to 60500, 60000, 59940 and
            // 59938, and the candidate ends at 59937. The floor of 0 keeps the unsigned
            // subtraction from wrapping.
            candidate = c > frc_add_step[i] ? c - frc_add_step[i] : 0;
            if (candidate == 0 || rate(candidate / 1000.0) <= limit)
                break;
            c = candidate;
        }
    }
    return candidate / 10;
}

unsigned int _CVT_GetframeRateMinValue(unsigned int limit, unsigned short width, unsigned short height)
{
    const auto rate = [&](double f) { return frequencyRate(width, height, f); };
    uint32_t v = rateStart(limit, width, height);
    if (rate(v / 1000.0) >= limit) {
        for (int i = 0; i < 4; ++i) {
            // The first test keeps v from wrapping below 0.
            while (v >= frc_add_step[i] && rate(v / 1000.0 - frc_cal_step[i]) >= limit)
                v -= frc_add_step[i];
        }
        // Rounded up so the rate still reaches the limit: 59938 gives 5994.
        return (v + 9) / 10;
    }
    uint32_t c = v; // the last value known to be below
    uint32_t candidate = v;
    for (int i = 0; i < 4; ++i) {
        for (;;) {
            // Mirror of the downward search: c stays below the limit and the last candidate
            // reaches it, unless kMaxMilliHz ended the climb.
            candidate = c + frc_add_step[i];
            if (candidate >= kMaxMilliHz || rate(candidate / 1000.0) >= limit)
                break;
            c = candidate;
        }
    }
    return (candidate + 9) / 10;
}

} // namespace ZORV
