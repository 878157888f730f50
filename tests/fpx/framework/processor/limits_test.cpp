// CalParaLimit: the limits of the entered values, as tables of given items and entries; the custom EDID limits
// against cvt -r (xcvt).

#include "storeharness.h"

#include "cvt.h"
#include "hosttool.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

struct LimitCase {
    const char* name;
    std::vector<std::pair<int, const char*>> given; // items and process data stored first
    int index;
    const char* entered;
    const char* result;
    const char* dialog; // the dialog shown, or ""
};

std::ostream& operator<<(std::ostream& os, const LimitCase& c) { return os << c.name; }

// Cabinets of 128 x 128 at 60 Hz unless a case says otherwise.
const std::vector<std::pair<int, const char*>> kCabinet = {{3235, "128"}, {3236, "128"}, {3241, "6000"}};

std::vector<std::pair<int, const char*>> with(std::vector<std::pair<int, const char*>> more)
{
    std::vector<std::pair<int, const char*>> v = kCabinet;
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

const LimitCase kLimits[] = {
    // Cabinet rows: 8192 lines at most, and the output's pixel rate.
    {"RowsStopAtTheOutputHeight", with({{2001, "4"}}), 2000, "100", "64", ""},
    {"RowsStopAtThePixelRate", with({{2001, "20"}}), 2000, "100", "20", ""},
    {"RowsThatFitStay", with({{2001, "4"}}), 2000, "10", "10", ""},
    {"RowsNeverBelowOne", with({{2001, "500"}}), 2000, "5", "1", ""},
    {"ThreeDCountsTheRateTwice", with({{2001, "20"}, {2359, "1"}, {2360, "0"}}), 2000, "100", "9", ""},
    {"ColumnsStopAtTheOutputWidth", with({{2000, "1"}}), 2001, "100", "80", ""},
    // A 16-bit product of 600 rows of 128 lines would have wrapped to 11,264 lines and passed.
    {"RowProductsAreNotWrapped", with({{2001, "1"}}), 2000, "600", "64", ""},
    // Cabinets on port 1: within the port's pixel rate, the total, and a tenth of it.
    {"PortOneTakesTheTotalAtMost", with({{2000, "4"}, {2001, "5"}, {2003, "0"}}), 2002, "30", "20", ""},
    {"PortOneTakesATenthAtLeast", with({{2000, "4"}, {2001, "5"}, {2003, "0"}}), 2002, "1", "2", ""},
    {"PortOneOverloadShowsTheDialog",
     {{3235, "512"}, {3236, "512"}, {3241, "6000"}, {2000, "10"}, {2001, "10"}, {2003, "0"}}, 2002, "100", "10",
     "OverLoad"},
    // 512 cabinets of 128: 16-bit products wrap to 0 and would pass the port; the count is brought down instead
    // and the load of the rounded count is shown as too much.
    {"PortOneProductsAreNotWrapped", with({{2000, "32"}, {2001, "16"}, {2003, "1"}}), 2002, "512", "52",
     "OverLoad"},
    // Crops of the layer's source (slot 2 here: 1920 x 1080).
    {"CropWidthWithinTheSourceLessItsStart", {{2101, "2"}, {3264, "1920"}, {3265, "1080"}, {3003, "100"}}, 3001,
     "1900", "1820", ""},
    {"CropHeightWithinTheSourceLessItsStart", {{2101, "2"}, {3264, "1920"}, {3265, "1080"}, {3004, "80"}}, 3002,
     "1080", "1000", ""},
    {"CropStartWithinTheSourceLessItsWidth", {{2111, "2"}, {3264, "1920"}, {3007, "1000"}}, 3009, "1500", "920", ""},
    {"CropStartThatFitsStays", {{2121, "2"}, {3265, "1080"}, {3014, "1000"}}, 3016, "80", "80", ""},
    {"ACropStartBeyondTheSourceLeavesNoRoom", {{2101, "2"}, {3264, "1920"}, {3003, "2000"}}, 3001, "100", "0", ""},
    {"ASourceWithoutAReportHasNoRoom", {{2101, "6"}}, 3001, "100", "0", ""},
    // Mosaic area: width x height at most 2,211,840.
    {"MosaicWidthOfTooLargeAnArea", {{3073, "1200"}}, 3072, "2048", "1843", ""},
    {"MosaicHeightOfTooLargeAnArea", {{3072, "2048"}}, 3073, "2048", "1080", ""},
    {"MosaicAreaThatFits", {{3073, "1080"}}, 3072, "2048", "2048", ""},
    // Load area of the mosaic screen.
    {"LoadWidthWithinTheOutput", {{3239, "1920"}}, 1043, "4000", "1920", ""},
    {"LoadWidthMinusOneIsTheOutputWidth", {{3239, "1920"}}, 1043, "-1", "1920", ""},
    {"LoadHeightWithinTheOutput", {{3240, "1080"}}, 1044, "1200", "1080", ""},
    {"LoadStartWithinTheTotal", {{1043, "768"}}, 1045, "32768", "32000", ""},
    {"LoadStartTextIsANumber", {{1044, "128"}}, 1046, "0800", "800", ""},
    // Advanced configuration of port 3 (cabinets of 128 at 60 Hz; the other ports empty).
    {"PortRowsWithinThePortsRate", with({{2381, "3"}, {2383, "4"}}), 2382, "100", "10", ""},
    {"PortColumnsWithinThePortsRate", with({{2381, "3"}, {2382, "2"}}), 2383, "300", "20", ""},
    {"PortColumnsWithinTheWidth", with({{2381, "3"}, {2382, "1"}, {2384, "9000"}}), 2383, "30", "9", ""},
    // 10 x 10 cabinets: the start moves left until the layout fits the output's pixel rate.
    {"PortHorizontalStartWithinTheOutput",
     with({{2381, "3"}, {2382, "10"}, {2383, "10"}, {3161, "10"}, {3162, "10"}}), 2384, "9500", "3854", ""},
    {"PortVerticalStartWithinTheHeight", with({{2381, "3"}, {2382, "1"}, {2383, "1"}}), 2385, "9000", "8064", ""},
    {"AnItemWithoutARuleComesBackAsEntered", {}, 2375, "999.1.1.1", "999.1.1.1", ""},
};

class Limits : public StoreHarness, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limits, TheEntryComesBackCorrected)
{
    const LimitCase& c = GetParam();
    for (const auto& g : c.given)
        set(g.first, g.second);
    LogCapture log;
    EXPECT_EQ(QString::fromUtf8(c.result), processor->CalParaLimit(c.entered, item(c.index)));
    EXPECT_TRUE(log.contains(QStringLiteral("CalParaLimit index == %1").arg(c.index)));
    const QStringList shown = dialogs->log.calls().filter("Exec(");
    EXPECT_EQ(*c.dialog ? QStringList {QStringLiteral("Exec(%1)").arg(c.dialog)} : QStringList(), shown);
    EXPECT_EQ(0, dialogs->alive());
}

INSTANTIATE_TEST_SUITE_P(Table, Limits, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Frame-rate options of the output

QStringList disabledOptions(const ZORV::ST_ItemInfo& r)
{
    QStringList labels;
    for (auto it = r.Params1.cbegin(); it != r.Params1.cend(); ++it) {
        if (it.value() == "Disable")
            labels << r.Params.value(it.key());
    }
    labels.sort();
    return labels;
}

TEST_F(StoreHarness, OutputRatesAboveThePixelRateAreDisabledOnlyWhenTheRowExists)
{
    set(3239, "3840");
    set(3240, "2160");
    const ZORV::ST_ItemInfo before = record(2015);
    EXPECT_EQ("9", processor->CalParaLimit("9", item(2015)));
    EXPECT_EQ(before, record(2015)); // no row: nothing stored
    FakeRow& r = row(164);
    processor->CalParaLimit("", item(2015));
    // (3841 + 32) x 2180 x f above 403,073,280: f above 47.7 Hz
    EXPECT_EQ((QStringList {"100", "119.88", "120", "47.95", "48", "50", "59.94", "60", "71.93", "72", "75", "85"}),
              disabledOptions(record(2015)));
    EXPECT_EQ(QStringList {"SetParaEntry(2015,,2)"}, r.log.calls());
    set(3239, "8192");
    set(3240, "8192");
    processor->CalParaLimit("", item(2015));
    EXPECT_EQ(record(2015).Params.size(), disabledOptions(record(2015)).size()); // not even 23.98 Hz fits
    set(3239, "1920");
    set(3240, "1080");
    set(2359, "1");
    set(2360, "1"); // 3D: twice the rate
    processor->CalParaLimit("", item(2015));
    EXPECT_EQ((QStringList {"100", "119.88", "120"}), disabledOptions(record(2015)));
}

// ---------------------------------------------------------------------------------------------------------------
// Custom EDID resolution of input 0 (items 3022 width, 3023 height, 3024 frame rate; row 312)

struct Modeline {
    bool ok = false;
    double clockMHz = 0;
};

Modeline cvtReduced(int width, int height, int hz)
{
    std::string out;
    Modeline m;
    if (runTool("cvt", {"-r", std::to_string(width), std::to_string(height), std::to_string(hz)}, &out) != 0)
        return m;
    const QRegularExpression line(QStringLiteral("Modeline\\s+\"[^\"]*\"\\s+([0-9.]+)"));
    const QRegularExpressionMatch match = line.match(QString::fromStdString(out));
    m.ok = match.hasMatch();
    m.clockMHz = m.ok ? match.captured(1).toDouble() : 0;
    return m;
}

struct CustomMode {
    int width, height;
};

std::ostream& operator<<(std::ostream& os, const CustomMode& m) { return os << m.width << "x" << m.height; }

class CustomRates : public StoreHarness, public ::testing::WithParamInterface<CustomMode> {};

// The rates cvt -r gives reduced blanking for (60 and 120 Hz): an option whose cvt clock is clearly between the
// 25 MHz and 300 MHz bounds is offered, one clearly outside is not; rates below 23 Hz or above 120 Hz never are.
TEST_P(CustomRates, AgreeWithCvtWhereCvtIsClearOfTheBounds)
{
    const CustomMode& m = GetParam();
    set(3022, QString::number(m.width));
    set(3023, QString::number(m.height));
    FakeRow& r = row(312);
    EXPECT_EQ("", processor->CalParaLimit("", item(3024)));
    EXPECT_EQ(QStringList {"SetParaEntry(3024,,2)"}, r.log.calls());
    const ZORV::ST_ItemInfo rec = record(3024);
    int decided = 0;
    for (const char* label : {"60", "120"}) {
        const QString key = rec.Params.key(label);
        ASSERT_FALSE(key.isEmpty()) << label;
        const Modeline cvt = cvtReduced(m.width, m.height, QString(label).toInt());
        ASSERT_TRUE(cvt.ok) << "cvt (xcvt) is needed: scripts/lib.sh installs it";
        const double clock = cvt.clockMHz * 1e6;
        if (clock > 25e6 * 1.06 && clock < 300e6 * 0.94) {
            EXPECT_EQ("Enable", rec.Params1.value(key)) << label << " cvt " << cvt.clockMHz;
            ++decided;
        } else if (clock < 25e6 * 0.95 || clock > 300e6 * 1.02) {
            EXPECT_EQ("Disable", rec.Params1.value(key)) << label << " cvt " << cvt.clockMHz;
            ++decided;
        }
    }
    EXPECT_GT(decided, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CustomRates,
                         ::testing::Values(CustomMode {640, 480}, CustomMode {1024, 768}, CustomMode {1280, 720},
                                           CustomMode {1920, 1080}, CustomMode {1920, 1200}, CustomMode {2560, 1440},
                                           CustomMode {2560, 1600}, CustomMode {3840, 2160}));

TEST_F(StoreHarness, CustomWidthAboveTheCvtMaximumComesBackAsItsEvenMaximum)
{
    set(3023, "2160");
    set(3024, "9"); // "60"
    const int w = processor->CalParaLimit("4092", item(3022)).toInt();
    EXPECT_EQ(0, w % 2);
    // About 300 MHz by cvt -r too (cvt takes its clock from an estimated line period, which runs up to a step and a
    // line's share above the frame's pixels times the rate), and a width 6 % larger is beyond it by cvt's count.
    const Modeline at = cvtReduced(w, 2160, 60);
    const Modeline beyond = cvtReduced(w * 106 / 100, 2160, 60);
    ASSERT_TRUE(at.ok && beyond.ok) << "cvt (xcvt) is needed";
    EXPECT_LE(at.clockMHz, 303.0);
    EXPECT_GT(beyond.clockMHz, 300.0);
    EXPECT_EQ(QString::number(w), processor->CalParaLimit(QString::number(w), item(3022))); // the maximum stays
    EXPECT_EQ(QString::number(w - 2), processor->CalParaLimit(QString::number(w - 2), item(3022)));
}

TEST_F(StoreHarness, CustomSizesWithinTheirBounds)
{
    set(3024, "9"); // "60"
    set(3023, "1080");
    EXPECT_EQ("800", processor->CalParaLimit("100", item(3022)));  // the least width
    EXPECT_EQ("4092", processor->CalParaLimit("5000", item(3022))); // 1080 lines at 60 Hz: 4092 fits
    EXPECT_EQ("1366", processor->CalParaLimit("1366", item(3022)));
    set(3022, "1920");
    EXPECT_EQ("600", processor->CalParaLimit("100", item(3023))); // the least height
    // The frame memory: ceil(3 x 2730 / 64) x 4092 x 512 = 268,173,312; 2732 takes 270,269,... beyond.
    set(3024, "1"); // "24"
    set(3023, "4092");
    EXPECT_EQ("2730", processor->CalParaLimit("2800", item(3022)));
}

TEST_F(StoreHarness, CustomHeightKeepsTheVerticalTotalBelow4096Lines)
{
    set(3022, "800");
    set(3024, "1"); // "24"
    // The largest height whose timing has fewer than 4096 lines in all, found with the CVT routine itself.
    int expected = 0;
    for (int h = 1; h <= 4092; ++h) {
        ZORV_VNTC::__mode m {};
        ZORV_VNTC::vert_refresh(800, h, 24.0f, 0, 1, 0, 0, &m, ZORV_VNTC::CvtFloorPrecision::Single);
        if (m.vfl < 4096)
            expected = h;
    }
    ASSERT_LT(expected, 4092);
    EXPECT_EQ(QString::number(expected), processor->CalParaLimit("4092", item(3023)));
}

} // namespace
