// The CVT limit searches against a brute-force scan of the CVT routine, and against `cvt -r` (xcvt) for the
// standard modes.

#include "timing_constraint.h"

#include "cvt.h"
#include "hosttool.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace ZORV;
using zorv::fpxtest::runTool;

// The pixel rate of a timing, counted here on its own: total pixels x total lines x frequency.
uint32_t rateAt(int width, int height, double hz, bool singlePrecision)
{
    ZORV_VNTC::__mode m {};
    ZORV_VNTC::vert_refresh(width, height, static_cast<float>(hz), 0, 1, 0, 0, &m,
                            ZORV_VNTC::CvtFloorPrecision::Single);
    const int64_t pixels = int64_t {m.hfl} * m.vfl;
    const double rate = singlePrecision ? static_cast<double>(static_cast<float>(pixels) * static_cast<float>(hz))
                                        : static_cast<double>(pixels) * hz;
    return rate <= 0 ? 0 : rate >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(rate);
}

constexpr int kScanEnd = 16384;

struct DimensionCase {
    uint32_t limit;
    int fixed;     // the dimension that is not searched
    unsigned rate; // hundredths of a hertz
};

std::ostream& operator<<(std::ostream& os, const DimensionCase& c)
{
    return os << c.limit << "_" << c.fixed << "_" << c.rate;
}

class DimensionSearch : public ::testing::TestWithParam<DimensionCase> {};

// Largest value whose rate does not exceed the limit, smallest whose rate reaches it: every value scanned.
TEST_P(DimensionSearch, MatchesAScanOfEveryValue)
{
    const DimensionCase& c = GetParam();
    const double hz = static_cast<float>(c.rate / 100.0f);
    for (bool searchWidth : {true, false}) {
        int largest = -1, smallest = -1;
        for (int v = 0; v < kScanEnd; ++v) {
            const uint32_t r = searchWidth ? rateAt(v, c.fixed, hz, true) : rateAt(c.fixed, v, hz, true);
            if (r <= c.limit)
                largest = v;
            if (r >= c.limit && smallest < 0)
                smallest = v;
        }
        ASSERT_LT(largest, kScanEnd - 1) << "the scan must reach past the largest value";
        const auto w = static_cast<unsigned short>(c.fixed);
        const auto r = static_cast<unsigned short>(c.rate);
        const unsigned maxFound =
            searchWidth ? _CVT_GetWidthMaxValue(c.limit, w, r) : _CVT_GetHeightMaxValue(c.limit, w, r);
        const unsigned minFound =
            searchWidth ? _CVT_GetWidthMinValue(c.limit, w, r) : _CVT_GetHeightMinValue(c.limit, w, r);
        EXPECT_EQ(static_cast<unsigned>(std::max(largest, 0)), maxFound) << (searchWidth ? "width" : "height");
        EXPECT_EQ(static_cast<unsigned>(smallest), minFound) << (searchWidth ? "width" : "height");
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, DimensionSearch,
                         ::testing::Values(DimensionCase {300000000, 1080, 6000}, DimensionCase {300000000, 720, 5000},
                                           DimensionCase {300000000, 2160, 3000}, DimensionCase {300000000, 1200, 5994},
                                           DimensionCase {300000000, 1080, 12000}, DimensionCase {25000000, 480, 6000},
                                           DimensionCase {25000000, 1080, 2398}, DimensionCase {25000000, 768, 5000},
                                           DimensionCase {300000000, 4092, 2400}));

struct RateCase {
    uint32_t limit;
    int width, height;
};

std::ostream& operator<<(std::ostream& os, const RateCase& c)
{
    return os << c.limit << "_" << c.width << "x" << c.height;
}

class RateSearch : public ::testing::TestWithParam<RateCase> {};

// The largest rate in hundredths of a hertz whose timing fits (rounded down), the smallest that reaches the limit
// (rounded up): every hundredth from 0.01 to 400 Hz scanned.
TEST_P(RateSearch, MatchesAScanOfEveryHundredthOfAHertz)
{
    const RateCase& c = GetParam();
    int largest = 0, smallest = -1;
    for (int hundredths = 1; hundredths <= 40000; ++hundredths) {
        const uint32_t r = rateAt(c.width, c.height, hundredths / 100.0, false);
        if (r <= c.limit)
            largest = hundredths;
        if (r >= c.limit && smallest < 0)
            smallest = hundredths;
    }
    ASSERT_LT(largest, 40000);
    const auto w = static_cast<unsigned short>(c.width);
    const auto h = static_cast<unsigned short>(c.height);
    EXPECT_EQ(static_cast<unsigned>(largest), _CVT_GetframeRateMaxValue(c.limit, w, h));
    EXPECT_EQ(static_cast<unsigned>(smallest), _CVT_GetframeRateMinValue(c.limit, w, h));
}

INSTANTIATE_TEST_SUITE_P(Limits, RateSearch,
                         ::testing::Values(RateCase {300000000, 1920, 1080}, RateCase {300000000, 3840, 2160},
                                           RateCase {300000000, 2560, 1600}, RateCase {300000000, 1366, 768},
                                           RateCase {25000000, 1920, 1080}, RateCase {25000000, 800, 600},
                                           RateCase {25000000, 640, 480}, RateCase {300000000, 4092, 4092}));

TEST(CvtSearch, ALimitBelowTheSmallestTimingLetsNothingFit)
{
    EXPECT_EQ(0u, _CVT_GetWidthMaxValue(1000, 1080, 6000));
    EXPECT_EQ(0u, _CVT_GetHeightMaxValue(1000, 1920, 6000));
    EXPECT_EQ(0u, _CVT_GetframeRateMaxValue(1000, 1920, 1080));
}

// ---------------------------------------------------------------------------------------------------------------
// Against cvt -r

struct Modeline {
    bool ok = false;
    double clockMHz = 0;
    int htotal = 0;
    int vtotal = 0;
};

Modeline cvtReduced(int width, int height, int hz)
{
    std::string out;
    Modeline m;
    if (runTool("cvt", {"-r", std::to_string(width), std::to_string(height), std::to_string(hz)}, &out) != 0)
        return m;
    // Modeline "1920x1080R"  138.50  1920 1968 2000 2080  1080 1083 1088 1111 +hsync -vsync
    const QRegularExpression line(QStringLiteral("Modeline\\s+\"[^\"]*\"\\s+([0-9.]+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)"
                                                 "\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)"));
    const QRegularExpressionMatch match = line.match(QString::fromStdString(out));
    if (!match.hasMatch())
        return m;
    m.ok = true;
    m.clockMHz = match.captured(1).toDouble();
    m.htotal = match.captured(5).toInt();
    m.vtotal = match.captured(9).toInt();
    return m;
}

struct StandardMode {
    int width, height, hz;
};

std::ostream& operator<<(std::ostream& os, const StandardMode& m)
{
    return os << m.width << "x" << m.height << "at" << m.hz;
}

class AgainstCvt : public ::testing::TestWithParam<StandardMode> {};

// Our timings share cvt's total pixels per line and differ only by a longer vertical front porch (23 lines
// against 3): a mode whose cvt clock is clearly inside a limit is inside ours, one clearly outside is outside.
TEST_P(AgainstCvt, TheRateLimitsAgreeWhereCvtIsClearOfThem)
{
    const StandardMode& s = GetParam();
    const Modeline cvt = cvtReduced(s.width, s.height, s.hz);
    ASSERT_TRUE(cvt.ok) << "cvt (xcvt) is needed: scripts/lib.sh installs it";
    const double clock = cvt.clockMHz * 1e6;
    const unsigned rate = static_cast<unsigned>(s.hz * 100);
    const auto w = static_cast<unsigned short>(s.width);
    const auto h = static_cast<unsigned short>(s.height);
    int decided = 0;
    for (const uint32_t limit : {300000000u, 25000000u}) {
        const unsigned maxRate = _CVT_GetframeRateMaxValue(limit, w, h);
        const unsigned minRate = _CVT_GetframeRateMinValue(limit, w, h);
        if (clock < limit * 0.94) {
            EXPECT_GE(maxRate, rate) << limit; // fits under the limit
            EXPECT_GT(minRate, rate) << limit; // does not reach it
            ++decided;
        } else if (clock > limit * 1.02) {
            EXPECT_LT(maxRate, rate) << limit;
            EXPECT_LE(minRate, rate) << limit;
            ++decided;
        }
    }
    EXPECT_GT(decided, 0) << "no limit was clear of the cvt clock " << cvt.clockMHz;
    // Where the searches draw the line: the largest fitting rate's timing has a clock within the limit, and cvt's
    // clock scaled by the ratio of the line counts is near ours.
    ZORV_VNTC::__mode m {};
    ZORV_VNTC::vert_refresh(s.width, s.height, static_cast<float>(s.hz), 0, 1, 0, 0, &m,
                            ZORV_VNTC::CvtFloorPrecision::Single);
    EXPECT_EQ(cvt.htotal, m.hfl);
    EXPECT_GE(m.vfl, cvt.vtotal);
    EXPECT_LE(m.vfl, cvt.vtotal + 20);
}

INSTANTIATE_TEST_SUITE_P(Modes, AgainstCvt,
                         ::testing::Values(StandardMode {640, 480, 60}, StandardMode {800, 600, 60},
                                           StandardMode {1024, 768, 60}, StandardMode {1280, 720, 60},
                                           StandardMode {1280, 1024, 60}, StandardMode {1600, 900, 60},
                                           StandardMode {1920, 1080, 60}, StandardMode {1920, 1200, 60},
                                           StandardMode {2560, 1440, 60}, StandardMode {2560, 1600, 60},
                                           StandardMode {3840, 2160, 60}, StandardMode {4096, 2160, 60},
                                           StandardMode {1280, 720, 120}, StandardMode {1920, 1080, 120},
                                           StandardMode {2560, 1440, 120}));

} // namespace
