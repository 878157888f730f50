#pragma once
// The CVT timing routine shared by the daemon (output timings, the preferred timing of the input EDIDs) and the
// panel (the limits of a custom output timing): normal and reduced blanking, with our own granularity and porch
// constants, which differ from the VESA defaults (pixel clock in 1 kHz steps, no character cells, a vertical front
// porch of 23 lines with reduced blanking, a back porch of at least 3 lines with normal blanking).

#include <cstdint>

namespace ZORV_VNTC {

// The timing of one call, every field written.
struct __mode {
    int32_t hr;         // active pixels per line
    int32_t hss;        // horizontal sync start, pixels from the start of the active line
    int32_t hse;        // horizontal sync end
    int32_t hfl;        // total pixels per line
    int32_t vr;         // active lines (as asked, not halved for interlace)
    int32_t vss;        // vertical sync start, lines from the first active line
    int32_t vse;        // vertical sync end
    int32_t vfl;        // total lines per frame
    float pclk;         // pixel clock in MHz
    float h_freq;       // line rate in kHz
    float v_freq;       // the field rate asked for, in Hz
    float real_v_rate;  // the field rate the timing gives, in Hz
    int32_t rb;         // the reduced_blank argument
    int32_t in;         // the interlaced argument
};

extern const float CLOCK_STEP;     // MHz; the pixel clock is a whole number of these (1 kHz)
extern const float CELL_GRAN;      // character cell width; kept for completeness, nothing rounds to it
extern const float CELL_GRAN_RND;  // the cell every horizontal rounding uses
extern const float MIN_V_BPORCH;   // lines, least vertical back porch with normal blanking
extern const float RB_V_FPORCH;    // lines, vertical front porch with reduced blanking

// Precision of the routine's floors. The working values are floats either way. The daemon floors in double
// precision on the widened value; the panel floors in single precision, a value formed in double (where a
// fractional constant takes part) being converted to a float first. A float's floor is exact in both, and no value
// the routine floors lies close enough below an integer for that conversion to round it up to one, so both give the
// same timing for every size and rate we use; the panel still passes Single, the way its copy has always floored.
enum class CvtFloorPrecision {
    Double, // gridd
    Single, // fpx
};

// Computes the timing of `h_pixels` x `v_lines` at `freq` Hz (the field rate) into `m`. The flags count when not
// zero; `film_optimized` only when it is 1 (the clock is then scaled by 1000/1001). The daemon and the panel call
// it with interlaced 0, reduced_blank 1, margins 0, film_optimized 0.
//
// With a refresh rate of 0, or no lines to share the frame (v_lines 0, or 1 when interlaced, reduced blanking),
// there is no line period: the vertical blanking takes its least size, as for an ever longer line. A rate of 0
// gives a pixel clock, line rate and field rate of 0; no lines at a given rate give the clock of the blanking lines
// alone. A width of 0 with normal blanking gives line and field rates of 0. Nothing divides by zero.
void vert_refresh(int h_pixels, int v_lines, float freq, int interlaced, int reduced_blank, int margins,
                  int film_optimized, __mode* m, CvtFloorPrecision floors = CvtFloorPrecision::Double);

// Where the routine's two level-3 trace lines ("total_active_pixels = ", "total_pixels = ") go. This library
// carries no trace of its own; each program hands its own here. Null (the start) writes nothing. `text` is the
// whole message, valid only during the call.
using CvtTraceSink = void (*)(int level, const char* text);
void set_cvt_trace_sink(CvtTraceSink sink);

} // namespace ZORV_VNTC
