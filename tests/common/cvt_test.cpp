#include "cvt.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace ZORV_VNTC;

namespace {

static_assert(sizeof(__mode) == 56, "a timing record compares as bytes: no padding");

__mode timing(int width, int height, float rate, int interlaced, int reducedBlank, int margins, int filmOptimized,
              CvtFloorPrecision floors = CvtFloorPrecision::Double)
{
    __mode m;
    std::memset(&m, 0xA5, sizeof m); // every field must be written
    vert_refresh(width, height, rate, interlaced, reducedBlank, margins, filmOptimized, &m, floors);
    return m;
}

long clockKHz(const __mode& m) { return std::lround(static_cast<double>(m.pclk) * 1000.0); }

// ---------------------------------------------------------------------------------------------------------------
// Timings worked out by hand. kAny: the case says nothing about that field.

constexpr int kAny = -1;

struct HandCase {
    const char* name;
    int width, height;
    float rate;
    int interlaced, reducedBlank, margins, filmOptimized;
    int hr, hss, hse, hfl, vss, vse, vfl;
    double pclkMHz;    // kAny when not stated
    double hFreqKHz;   // kAny when not stated; to 0.001 kHz
    double realRateHz; // kAny when not stated; to 0.005 Hz
};

std::ostream& operator<<(std::ostream& os, const HandCase& c) { return os << c.name; }

const HandCase kWorkedExamples[] = {
    // 16:9, so 5 sync lines; 23 + 5 + 6 blanking lines outlast the 460 us rule (31 lines).
    {"Rb1920x1080at60", 1920, 1080, 60.0f, 0, 1, 0, 0, 1920, 1968, 2000, 2080, 1103, 1108, 1114, 139.027, 66.840, kAny},
    {"Rb1280x720at60", 1280, 720, 60.0f, 0, 1, 0, 0, kAny, kAny, kAny, 1440, 743, 748, 754, 65.145, kAny, kAny},
    // 1366 is no ratio's width for 768 lines (16:9 gives 1365): custom shape, 10 sync lines.
    {"Rb1366x768at60", 1366, 768, 60.0f, 0, 1, 0, 0, 1366, kAny, kAny, 1526, 791, 801, 807, kAny, kAny, kAny},
    // The least reduced blanking, 23 front porch + 4 sync + 6, where cvt -r blanks only 14 lines.
    {"RbLeastBlanking640x480at60", 640, 480, 60.0f, 0, 1, 0, 0, 640, 688, 720, 800, 503, 507, 513, 24.624, kAny, kAny},
    {"Normal1024x768at60", 1024, 768, 60.0f, 0, 0, 0, 0, 1024, 1076, 1183, 1342, 771, 775, 798, 64.199, kAny, kAny},
    // Film clock: 115.856 MHz x 1000 / 1001; the field rate drops with it while v_freq stays as asked.
    {"RbFilm1920x1080at50", 1920, 1080, 50.0f, 0, 1, 0, 1, 1920, 1968, 2000, 2080, 1103, 1108, 1114,
     115.856 * 1000 / 1001, kAny, 49.95},
    // An output mode outside the standard table; the daemon halves 2208 into an HsTotal of 1104.
    {"Rb2048x1152at60", 2048, 1152, 60.0f, 0, 1, 0, 0, kAny, kAny, kAny, 2208, kAny, kAny, 1186, kAny, kAny, kAny},
};

const HandCase kFlagCases[] = {
    // Only 1 asks for the film clock.
    {"FilmFlagTwoIsNotFilm", 1920, 1080, 50.0f, 0, 1, 0, 2, kAny, kAny, kAny, 2080, kAny, kAny, 1114, 115.856, 55.700,
     50.0},
    // Any non-zero reduced_blank is reduced blanking.
    {"ReducedBlankSeven", 1920, 1080, 60.0f, 0, 7, 0, 0, 1920, 1968, 2000, 2080, 1103, 1108, 1114, 139.027, kAny, kAny},
    // 540 lines a field, half a line more per frame (574.5); vr and the sync lines stay as for 1080 lines.
    {"Interlaced1920x1080at60", 1920, 1080, 60.0f, 1, 1, 0, 0, 1920, 1968, 2000, 2080, 1103, 1108, 1114, 71.697, kAny,
     kAny},
    // 1.8 % margins: 34 pixels each side, 19 lines top and bottom. The sync stays placed from the active width.
    {"Margins1920x1080at60", 1920, 1080, 60.0f, 0, 1, 1, 0, 1920, 1968, 2000, 2148, 1103, 1108, 1152, 148.469, kAny,
     kAny},
};

class CvtHandCase : public ::testing::TestWithParam<std::tuple<HandCase, CvtFloorPrecision>> {};

TEST_P(CvtHandCase, GivesTheWorkedTiming)
{
    const HandCase& c = std::get<0>(GetParam());
    const __mode m = timing(c.width, c.height, c.rate, c.interlaced, c.reducedBlank, c.margins, c.filmOptimized,
                            std::get<1>(GetParam()));
    const auto expectField = [](int expected, int32_t actual, const char* field) {
        if (expected != kAny) {
            EXPECT_EQ(expected, actual) << field;
        }
    };
    expectField(c.hr, m.hr, "hr");
    expectField(c.hss, m.hss, "hss");
    expectField(c.hse, m.hse, "hse");
    expectField(c.hfl, m.hfl, "hfl");
    expectField(c.vss, m.vss, "vss");
    expectField(c.vse, m.vse, "vse");
    expectField(c.vfl, m.vfl, "vfl");
    if (c.pclkMHz != kAny) {
        EXPECT_NEAR(c.pclkMHz, m.pclk, 1e-4);
    }
    if (c.hFreqKHz != kAny) {
        EXPECT_NEAR(c.hFreqKHz, m.h_freq, 0.001);
    }
    if (c.realRateHz != kAny) {
        EXPECT_NEAR(c.realRateHz, m.real_v_rate, 0.005);
    }
    EXPECT_EQ(c.height, m.vr);
    EXPECT_EQ(c.rate, m.v_freq);
    EXPECT_EQ(c.reducedBlank, m.rb);
    EXPECT_EQ(c.interlaced, m.in);
}

std::string handCaseName(const ::testing::TestParamInfo<CvtHandCase::ParamType>& info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == CvtFloorPrecision::Single ? "_SingleFloors" : "_DoubleFloors");
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, CvtHandCase,
                         ::testing::Combine(::testing::ValuesIn(kWorkedExamples),
                                            ::testing::Values(CvtFloorPrecision::Double, CvtFloorPrecision::Single)),
                         handCaseName);
INSTANTIATE_TEST_SUITE_P(Flags, CvtHandCase,
                         ::testing::Combine(::testing::ValuesIn(kFlagCases),
                                            ::testing::Values(CvtFloorPrecision::Double, CvtFloorPrecision::Single)),
                         handCaseName);

// ---------------------------------------------------------------------------------------------------------------
// Against Debian's xcvt 0.1.2, recorded: `cvt -r W H R` (reduced) and `cvt W H R` (normal). The cvt program refuses
// reduced blanking at rates that are not a multiple of 60 Hz, so the 50 Hz reduced rows were taken from
// libxcvt_gen_mode_info(), the library the program prints from (their horizontal fields are cvt -r's at 60 Hz).
//
// What we share with cvt and what we do not:
// - reduced blanking: 160 blanking pixels, 32 sync pixels, 48 front porch: the same horizontal fields wherever the
//   width is a multiple of 8 (cvt's cell; ours is 1 pixel);
// - vertical sync lines by aspect ratio and the 460 us / 550 us blanking rules: the same;
// - our reduced-blanking front porch is 23 lines against cvt's 3, so our least vertical blanking is 23 + sync + 6
//   lines where cvt's is 3 + sync + 6; our normal-blanking back porch is at least 3 lines against cvt's 6 (no mode
//   here comes near either);
// - our clock steps by 1 kHz, cvt's by 250 kHz; with reduced blanking cvt also takes its clock from the estimated
//   line period where we take the frame's pixels times the rate (see expectClockAgainstCvt);
// - with normal blanking cvt rounds the blanking to 16 pixels and the sync to 8, we to 2 and 1.

struct Modeline {
    int hdisplay, hsyncStart, hsyncEnd, htotal, vsyncStart, vsyncEnd, vtotal, clockKHz;
};

struct Horizontal {
    int hr, hss, hse, hfl; // all 0: as cvt -r
};

struct OracleRow {
    int width, height, rateCentiHz;
    Modeline reduced, normal;
    Horizontal own;
};

std::ostream& operator<<(std::ostream& os, const OracleRow& r)
{
    return os << r.width << "x" << r.height << "@" << r.rateCentiHz;
}

const OracleRow kOracle[] = {
    {640, 480, 5000, {640, 688, 720, 800, 483, 487, 493, 19500}, {640, 664, 720, 800, 483, 487, 497, 19750}, {}},
    {640, 480, 6000, {640, 688, 720, 800, 483, 487, 494, 23500}, {640, 664, 720, 800, 483, 487, 500, 23750}, {}},
    {800, 600, 5000, {800, 848, 880, 960, 603, 607, 615, 29250}, {800, 824, 896, 992, 603, 607, 621, 30750}, {}},
    {800, 600, 6000, {800, 848, 880, 960, 603, 607, 618, 35500}, {800, 832, 912, 1024, 603, 607, 624, 38250}, {}},
    {1024, 768, 5000, {1024, 1072, 1104, 1184, 771, 775, 787, 46500}, {1024, 1072, 1168, 1312, 771, 775, 793, 52000},
     {}},
    {1024, 768, 6000, {1024, 1072, 1104, 1184, 771, 775, 790, 56000}, {1024, 1072, 1176, 1328, 771, 775, 798, 63500},
     {}},
    {1280, 720, 5000, {1280, 1328, 1360, 1440, 723, 728, 737, 53000}, {1280, 1328, 1456, 1632, 723, 728, 744, 60500},
     {}},
    {1280, 720, 6000, {1280, 1328, 1360, 1440, 723, 728, 741, 63750}, {1280, 1344, 1472, 1664, 723, 728, 748, 74500},
     {}},
    {1280, 1024, 5000, {1280, 1328, 1360, 1440, 1027, 1034, 1049, 75250},
     {1280, 1352, 1480, 1680, 1027, 1034, 1057, 88500}, {}},
    {1280, 1024, 6000, {1280, 1328, 1360, 1440, 1027, 1034, 1054, 90750},
     {1280, 1368, 1496, 1712, 1027, 1034, 1063, 109000}, {}},
    // hr, hss, hse, hfl: no cells here, so 1366 stays 1366 with the full 160-pixel blanking (front porch 48, sync
    // 32). The library keeps 1366 at 50 Hz but narrows its blanking to 154; cvt -r widens the line to 1368.
    {1366, 768, 5000, {1366, 1407, 1439, 1520, 771, 781, 787, 59500}, {1368, 1424, 1560, 1752, 771, 781, 793, 69250},
     {1366, 1414, 1446, 1526}},
    {1366, 768, 6000, {1368, 1416, 1448, 1528, 771, 781, 790, 72250}, {1368, 1440, 1576, 1784, 771, 781, 798, 85250},
     {1366, 1414, 1446, 1526}},
    {1600, 900, 5000, {1600, 1648, 1680, 1760, 903, 908, 922, 81000}, {1600, 1680, 1840, 2080, 903, 908, 929, 96500},
     {}},
    {1600, 900, 6000, {1600, 1648, 1680, 1760, 903, 908, 926, 97500}, {1600, 1696, 1856, 2112, 903, 908, 934, 118250},
     {}},
    {1920, 1080, 5000, {1920, 1968, 2000, 2080, 1083, 1088, 1106, 114750},
     {1920, 2032, 2232, 2544, 1083, 1088, 1114, 141500}, {}},
    {1920, 1080, 6000, {1920, 1968, 2000, 2080, 1083, 1088, 1111, 138500},
     {1920, 2048, 2248, 2576, 1083, 1088, 1120, 173000}, {}},
    {1920, 1200, 5000, {1920, 1968, 2000, 2080, 1203, 1209, 1229, 127500},
     {1920, 2040, 2240, 2560, 1203, 1209, 1238, 158250}, {}},
    {1920, 1200, 6000, {1920, 1968, 2000, 2080, 1203, 1209, 1235, 154000},
     {1920, 2056, 2256, 2592, 1203, 1209, 1245, 193250}, {}},
    {2560, 1440, 5000, {2560, 2608, 2640, 2720, 1443, 1448, 1474, 200250},
     {2560, 2736, 3008, 3456, 1443, 1448, 1484, 256250}, {}},
    {2560, 1440, 6000, {2560, 2608, 2640, 2720, 1443, 1448, 1481, 241500},
     {2560, 2752, 3024, 3488, 1443, 1448, 1493, 312250}, {}},
    {3840, 2160, 5000, {3840, 3888, 3920, 4000, 2163, 2168, 2211, 442000},
     {3840, 4144, 4560, 5280, 2163, 2168, 2225, 587000}, {}},
    {3840, 2160, 6000, {3840, 3888, 3920, 4000, 2163, 2168, 2222, 533000},
     {3840, 4160, 4576, 5312, 2163, 2168, 2237, 712750}, {}},
    // Modes the daemon computes: an output outside its table, 3D at twice the rate, an input size of no table.
    {2048, 1152, 6000, {2048, 2096, 2128, 2208, 1155, 1160, 1185, 156750},
     {2048, 2184, 2400, 2752, 1155, 1160, 1195, 197000}, {}},
    {1920, 1080, 12000, {1920, 1968, 2000, 2080, 1083, 1088, 1144, 285250},
     {1920, 2080, 2288, 2656, 1083, 1088, 1160, 369500}, {}},
    {1024, 768, 12000, {1024, 1072, 1104, 1184, 771, 775, 813, 115250},
     {1024, 1104, 1208, 1392, 771, 775, 826, 137750}, {}},
    {1280, 800, 6000, {1280, 1328, 1360, 1440, 803, 809, 823, 71000}, {1280, 1352, 1480, 1680, 803, 809, 831, 83500},
     {}},
    {1440, 900, 6000, {1440, 1488, 1520, 1600, 903, 909, 926, 88750}, {1440, 1528, 1672, 1904, 903, 909, 934, 106500},
     {}},
    {1680, 1050, 6000, {1680, 1728, 1760, 1840, 1053, 1059, 1080, 119000},
     {1680, 1784, 1960, 2240, 1053, 1059, 1089, 146250}, {}},
    {1600, 1200, 6000, {1600, 1648, 1680, 1760, 1203, 1207, 1235, 130250},
     {1600, 1712, 1880, 2160, 1203, 1207, 1245, 161000}, {}},
    {1920, 1081, 6000, {1920, 1968, 2000, 2080, 1084, 1094, 1112, 138500},
     {1920, 2048, 2248, 2576, 1084, 1094, 1121, 173250}, {}},
};

class CvtAgainstXcvt : public ::testing::TestWithParam<OracleRow> {
protected:
    __mode compute(int reducedBlank) const
    {
        const OracleRow& r = GetParam();
        // As the daemon passes it: hundredths of a hertz / 100.
        return timing(r.width, r.height, r.rateCentiHz / 100.0f, 0, reducedBlank, 0, 0);
    }

    // With the same totals. Normal blanking: both clocks are the line total over the estimated line period, each
    // floored to its own step. Reduced blanking: ours is the frame's pixels times the rate, cvt's still the line
    // total over the estimated period, which is longer than the real one by less than a line a frame; ours is the
    // higher by less than one cvt step plus one line's share of the clock.
    static void expectClockAgainstCvt(const __mode& m, const Modeline& cvt, bool reduced)
    {
        if (m.hfl != cvt.htotal || m.vfl != cvt.vtotal)
            return;
        const long oneLineKHz = reduced ? clockKHz(m) / cvt.vtotal + 1 : 0;
        EXPECT_GE(clockKHz(m), cvt.clockKHz);
        EXPECT_LT(clockKHz(m), cvt.clockKHz + 250 + oneLineKHz);
    }
};

TEST_P(CvtAgainstXcvt, ReducedBlanking)
{
    const OracleRow& r = GetParam();
    const Modeline& cvt = r.reduced;
    const __mode m = compute(1);

    const Horizontal h = r.own.hfl != 0 ? r.own : Horizontal {cvt.hdisplay, cvt.hsyncStart, cvt.hsyncEnd, cvt.htotal};
    EXPECT_EQ(h.hr, m.hr);
    EXPECT_EQ(h.hss, m.hss);
    EXPECT_EQ(h.hse, m.hse);
    EXPECT_EQ(h.hfl, m.hfl);

    const int syncLines = cvt.vsyncEnd - cvt.vsyncStart;
    EXPECT_EQ(syncLines, m.vse - m.vss);
    EXPECT_EQ(cvt.vsyncStart + 20, m.vss) << "front porch 23 lines against cvt's 3";
    // Where 460 us need more lines than our least blanking both totals agree; elsewhere ours is the least.
    EXPECT_EQ(std::max(cvt.vtotal, r.height + 23 + syncLines + 6), m.vfl);
    expectClockAgainstCvt(m, cvt, true);
}

TEST_P(CvtAgainstXcvt, NormalBlanking)
{
    const OracleRow& r = GetParam();
    const Modeline& cvt = r.normal;
    const __mode m = compute(0);

    EXPECT_EQ(cvt.vsyncStart, m.vss);
    EXPECT_EQ(cvt.vsyncEnd, m.vse);
    EXPECT_EQ(cvt.vtotal, m.vfl);
    EXPECT_EQ(r.width, m.hr);
    if (cvt.hdisplay == m.hr) {
        // The same ideal blanking, rounded down to 16 pixels by cvt and to 2 by us.
        const int ours = m.hfl - m.hr;
        const int theirs = cvt.htotal - cvt.hdisplay;
        EXPECT_GE(ours, theirs);
        EXPECT_LT(ours, theirs + 16);
    }
    expectClockAgainstCvt(m, cvt, false);
}

INSTANTIATE_TEST_SUITE_P(CommonModes, CvtAgainstXcvt, ::testing::ValuesIn(kOracle),
                         [](const ::testing::TestParamInfo<OracleRow>& info) {
                             const OracleRow& r = info.param;
                             return std::to_string(r.width) + "x" + std::to_string(r.height) + "at" +
                                    std::to_string(r.rateCentiHz);
                         });

// Reduced blanking over the panel's whole range of custom timings: never fewer than 23 + sync + 6 blanking lines,
// the front porch being 23 of them.
TEST(CvtReducedBlanking, NeverBlanksLessThanFrontPorchSyncAndSixLines)
{
    int failures = 0;
    for (int height = 600; height <= 4092 && failures < 5; height += 7) {
        for (const int width : {800, 1024, 1920, 3840, 4092}) {
            for (const int centiHz : {2300, 5000, 6000, 12000}) {
                const __mode m = timing(width, height, centiHz / 100.0f, 0, 1, 0, 0);
                const int sync = m.vse - m.vss;
                if (m.vss - m.vr != 23 || m.vfl - m.vr < 23 + sync + 6 || (sync != 10 && (sync < 4 || sync > 7))) {
                    ADD_FAILURE() << width << "x" << height << "@" << centiHz << ": vss " << m.vss << " vse "
                                  << m.vse << " vfl " << m.vfl;
                    ++failures;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The panel floors in single precision, the daemon in double: both must give the same record, so that the limits
// the panel offers are the timings the daemon then programs.

int countPrecisionDifferences(int width, int height, float rate, int interlaced, int reducedBlank, int margins)
{
    const __mode d = timing(width, height, rate, interlaced, reducedBlank, margins, 0, CvtFloorPrecision::Double);
    const __mode s = timing(width, height, rate, interlaced, reducedBlank, margins, 0, CvtFloorPrecision::Single);
    if (std::memcmp(&d, &s, sizeof d) == 0)
        return 0;
    ADD_FAILURE() << width << "x" << height << "@" << rate << " il " << interlaced << " rb " << reducedBlank
                  << " margins " << margins << ": hfl " << d.hfl << "/" << s.hfl << " vfl " << d.vfl << "/" << s.vfl
                  << " pclk " << d.pclk << "/" << s.pclk;
    return 1;
}

TEST(CvtFloorPrecision, PanelAndDaemonAgreeOnEveryWidthHeightAndRate)
{
    int failures = 0;
    for (int width = 1; width <= 4096 && failures < 5; ++width) {
        for (const int height : {480, 768, 1080, 2160}) {
            for (const int centiHz : {2300, 5994, 6000, 12000}) {
                failures += countPrecisionDifferences(width, height, centiHz / 100.0f, 0, 1, 0);
                failures += countPrecisionDifferences(width, height, centiHz / 100.0f, 0, 0, 0);
            }
        }
    }
    for (int height = 1; height <= 4096 && failures < 5; ++height) {
        for (const int width : {640, 1366, 1920, 4092}) {
            for (const int centiHz : {2300, 6000, 12000}) {
                failures += countPrecisionDifferences(width, height, centiHz / 100.0f, 0, 1, 0);
                failures += countPrecisionDifferences(width, height, centiHz / 100.0f, 0, 0, 0);
            }
        }
    }
    // The rate searches step by 1 mHz.
    for (int milliHz = 23000; milliHz <= 120000 && failures < 5; ++milliHz) {
        for (const auto& size : {std::make_pair(1920, 1080), std::make_pair(1366, 768), std::make_pair(4092, 2304)})
            failures += countPrecisionDifferences(size.first, size.second, static_cast<float>(milliHz / 1000.0), 0, 1, 0);
    }
    // Margins and interlace have floors of their own.
    for (int width = 37; width <= 4096 && failures < 5; width += 37) {
        for (int height = 41; height <= 4096; height += 41) {
            for (const int flags : {1, 2, 3}) {
                failures += countPrecisionDifferences(width, height, 50.0f, flags & 1, 1, flags >> 1);
                failures += countPrecisionDifferences(width, height, 59.94f, flags & 1, 0, flags >> 1);
            }
        }
    }
    EXPECT_EQ(0, failures);
}

// ---------------------------------------------------------------------------------------------------------------
// No rate or no lines: no division by zero and a defined timing. Without a line period the vertical blanking is the
// least (23 + sync + 6 reduced, sync + 3 + 3 normal); what needs a rate is 0.

struct GuardCase {
    const char* name;
    int width, height;
    float rate;
    int interlaced, reducedBlank;
    int hss, hse, hfl, vss, vse, vfl;
    double pclkMHz;
    bool ratesZero; // line and field rate 0
};

std::ostream& operator<<(std::ostream& os, const GuardCase& c) { return os << c.name; }

const GuardCase kGuards[] = {
    {"ZeroRateReduced", 1920, 1080, 0.0f, 0, 1, 1968, 2000, 2080, 1103, 1108, 1114, 0.0, true},
    // Duty cycle at its 20 % floor: 256 blanking pixels, sync 8 % of 1280 = 102.
    {"ZeroRateNormal", 1024, 768, 0.0f, 0, 0, 1050, 1152, 1280, 771, 775, 778, 0.0, true},
    // No lines at all: the frame is its 39 blanking lines (custom shape, 10 sync lines), clocked at 60 Hz.
    {"ZeroLinesReduced", 1920, 0, 60.0f, 0, 1, 1968, 2000, 2080, 23, 33, 39, 4.867, false},
    // One interlaced line is no line a field; the half line still counts.
    {"OneInterlacedLineReduced", 1920, 1, 60.0f, 1, 1, 1968, 2000, 2080, 24, 34, 40, 4.929, false},
    // No pixels: no line rate to be had.
    {"ZeroWidthNormal", 0, 768, 60.0f, 0, 0, 0, 0, 0, 771, 781, 798, 0.0, true},
};

class CvtGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(CvtGuard, GivesADefinedTimingWithoutDividingByZero)
{
    const GuardCase& c = GetParam();
    std::feclearexcept(FE_ALL_EXCEPT);
    const __mode m = timing(c.width, c.height, c.rate, c.interlaced, c.reducedBlank, 0, 0);
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID);
    EXPECT_EQ(0, raised & FE_DIVBYZERO) << "division by zero";
    EXPECT_EQ(0, raised & FE_INVALID) << "invalid operation";

    EXPECT_EQ(c.hss, m.hss);
    EXPECT_EQ(c.hse, m.hse);
    EXPECT_EQ(c.hfl, m.hfl);
    EXPECT_EQ(c.height, m.vr);
    EXPECT_EQ(c.vss, m.vss);
    EXPECT_EQ(c.vse, m.vse);
    EXPECT_EQ(c.vfl, m.vfl);
    EXPECT_NEAR(c.pclkMHz, m.pclk, 1e-4);
    for (const float f : {m.pclk, m.h_freq, m.v_freq, m.real_v_rate})
        EXPECT_TRUE(std::isfinite(f));
    if (c.ratesZero) {
        EXPECT_EQ(0.0f, m.h_freq);
        EXPECT_EQ(0.0f, m.real_v_rate);
    } else {
        EXPECT_GT(m.h_freq, 0.0f);
        EXPECT_NEAR(c.rate, m.real_v_rate, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(NoRateNoLines, CvtGuard, ::testing::ValuesIn(kGuards),
                         [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------

std::vector<std::pair<int, std::string>> g_traced;

void recordTrace(int level, const char* text) { g_traced.emplace_back(level, text); }

TEST(CvtTrace, WritesTheActiveAndTotalPixelsToTheProgramsSink)
{
    g_traced.clear();
    set_cvt_trace_sink(recordTrace);
    timing(1920, 1080, 60.0f, 0, 1, 0, 0);
    timing(1024, 768, 60.0f, 0, 0, 0, 0);
    set_cvt_trace_sink(nullptr);
    timing(1280, 720, 60.0f, 0, 1, 0, 0);

    const std::vector<std::pair<int, std::string>> expected {
        {3, "total_active_pixels = 1920.000000"},
        {3, "total_pixels = 2080.000000"},
        {3, "total_active_pixels = 1024.000000"}, // normal blanking traces no total
    };
    EXPECT_EQ(expected, g_traced);
}

} // namespace
