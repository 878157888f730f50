#include "cvt.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace ZORV_VNTC {

const float CLOCK_STEP = 0.001f;
const float CELL_GRAN = 1.0f;
const float CELL_GRAN_RND = 1.0f;
const float MIN_V_BPORCH = 3.0f;
const float RB_V_FPORCH = 23.0f;

namespace {

std::atomic<CvtTraceSink> g_traceSink {nullptr};

void trace(const char* name, float value)
{
    const CvtTraceSink sink = g_traceSink.load(std::memory_order_acquire);
    if (sink == nullptr)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "%s%f", name, static_cast<double>(value));
    sink(3, text);
}

// Vertical sync lines by aspect ratio; the first ratio that gives the width from the height wins, any other shape
// takes kCustomVSync.
struct AspectRow {
    double ratio;
    float vSyncLines;
};
const AspectRow kAspects[] = {
    {4.0 / 3.0, 4},   // 4:3
    {16.0 / 9.0, 5},  // 16:9
    {16.0 / 10.0, 6}, // 16:10
    {5.0 / 4.0, 7},   // 5:4
    {15.0 / 9.0, 7},  // 15:9
};
const float kCustomVSync = 10;

// Real is the type a floor is taken in. The value is formed as the formula gives it (a float, or a double where a
// fractional constant takes part) and floored in Real: a float value is widened for a double floor, a double one is
// first converted for a float floor. What is done with the floor's result is done in Real as well.
template <typename Real>
Real floorIn(double value)
{
    return std::floor(static_cast<Real>(value));
}

template <typename Real>
float verticalSyncLines(float hPixelsRnd, int vLines)
{
    for (const AspectRow& row : kAspects) {
        if (hPixelsRnd == CELL_GRAN_RND * floorIn<Real>(vLines * row.ratio / CELL_GRAN_RND))
            return row.vSyncLines;
    }
    return kCustomVSync;
}

template <typename Real>
void compute(int h_pixels, int v_lines, float freq, int interlaced, int reduced_blank, int margins,
             int film_optimized, __mode* m)
{
    const float h_pixels_rnd = floorIn<Real>(h_pixels / CELL_GRAN_RND) * CELL_GRAN_RND;
    const float v_sync = verticalSyncLines<Real>(h_pixels_rnd, v_lines);

    const float left_margin = margins ? floorIn<Real>(h_pixels_rnd * 1.8 / 100 / CELL_GRAN_RND) * CELL_GRAN_RND : 0;
    const float right_margin = left_margin;
    const float total_active_pixels = h_pixels_rnd + left_margin + right_margin;
    trace("total_active_pixels = ", total_active_pixels);

    const float v_lines_rnd = interlaced ? floorIn<Real>(v_lines / 2) : floorIn<Real>(v_lines);
    const float top_margin = margins ? floorIn<Real>(v_lines_rnd * 0.018) : 0;
    const float bot_margin = top_margin;
    const float interlace = interlaced ? 0.5f : 0.0f;

    // The line period estimate in microseconds is 0 where there is none (no rate, or no lines to share the frame);
    // every division by it is then left out and the blanking takes its least size.
    float h_blank = 0;
    float total_v_lines = 0;
    float total_pixels = 0;
    float act_pixel_freq = 0;
    if (!reduced_blank) {
        const float lines = v_lines_rnd + 2 * top_margin + 3 + interlace;
        const float h_period_est = (freq != 0 && lines != 0) ? ((1 / freq - 0.00055) / lines) * 1000000 : 0;

        float v_sync_bp = h_period_est != 0 ? floorIn<Real>(550 / h_period_est) + 1 : 0;
        if (v_sync_bp < v_sync + MIN_V_BPORCH)
            v_sync_bp = v_sync + MIN_V_BPORCH;
        total_v_lines = v_lines_rnd + top_margin + bot_margin + v_sync_bp + interlace + 3;

        const float ideal_duty_cycle = h_period_est != 0 ? 30 - 300 * h_period_est / 1000 : 0;
        const float duty_cycle = ideal_duty_cycle < 20 ? 20 : ideal_duty_cycle;
        h_blank = floorIn<Real>(total_active_pixels * duty_cycle / (100 - duty_cycle) / (2 * CELL_GRAN_RND)) * 2 *
                  CELL_GRAN_RND;
        total_pixels = total_active_pixels + h_blank;
        act_pixel_freq =
            h_period_est != 0 ? CLOCK_STEP * floorIn<Real>(total_pixels / h_period_est / CLOCK_STEP) : 0;
    } else {
        h_blank = 160;
        const float lines = v_lines_rnd + top_margin + bot_margin;
        const float h_period_est = (freq != 0 && lines != 0) ? (1000000 / freq - 460) / lines : 0;

        const float vbi_lines = h_period_est != 0 ? floorIn<Real>(460 / h_period_est) + 1 : 0;
        const float rb_min_vbi = RB_V_FPORCH + v_sync + 6;
        const float act_vbi_lines = vbi_lines < rb_min_vbi ? rb_min_vbi : vbi_lines;
        total_v_lines = act_vbi_lines + v_lines_rnd + top_margin + bot_margin + interlace;

        total_pixels = total_active_pixels + 160;
        trace("total_pixels = ", total_pixels);
        act_pixel_freq = CLOCK_STEP * floorIn<Real>((freq * total_v_lines * total_pixels / 1000000) / CLOCK_STEP);
        if (film_optimized == 1)
            act_pixel_freq = act_pixel_freq * 1000 / 1001;
    }

    const float act_h_freq = total_pixels != 0 ? 1000 * act_pixel_freq / total_pixels : 0;
    const float act_field_rate = total_v_lines != 0 ? 1000 * act_h_freq / total_v_lines : 0;

    const float h_back_porch = h_blank / 2;
    const float h_sync_rnd =
        reduced_blank ? 32 : floorIn<Real>(total_pixels * 0.08 / CELL_GRAN_RND) * CELL_GRAN_RND;
    const float h_front_porch = h_blank - h_back_porch - h_sync_rnd;
    const float v_front_porch = reduced_blank ? RB_V_FPORCH : 3;

    const float hss = h_pixels_rnd + h_front_porch;
    const float vss = v_lines + v_front_porch;
    m->hr = static_cast<int32_t>(h_pixels_rnd);
    m->hss = static_cast<int32_t>(hss);
    m->hse = static_cast<int32_t>(hss + h_sync_rnd);
    m->hfl = static_cast<int32_t>(total_pixels);
    m->vr = v_lines;
    m->vss = static_cast<int32_t>(vss);
    m->vse = static_cast<int32_t>(vss + v_sync);
    m->vfl = static_cast<int32_t>(total_v_lines - v_lines_rnd + v_lines);
    m->pclk = act_pixel_freq;
    m->h_freq = act_h_freq;
    m->v_freq = freq;
    m->real_v_rate = act_field_rate;
    m->rb = reduced_blank;
    m->in = interlaced;
}

} // namespace

void vert_refresh(int h_pixels, int v_lines, float freq, int interlaced, int reduced_blank, int margins,
                  int film_optimized, __mode* m, CvtFloorPrecision floors)
{
    if (floors == CvtFloorPrecision::Single)
        compute<float>(h_pixels, v_lines, freq, interlaced, reduced_blank, margins, film_optimized, m);
    else
        compute<double>(h_pixels, v_lines, freq, interlaced, reduced_blank, margins, film_optimized, m);
}

void set_cvt_trace_sink(CvtTraceSink sink)
{
    g_traceSink.store(sink, std::memory_order_release);
}

} // namespace ZORV_VNTC
