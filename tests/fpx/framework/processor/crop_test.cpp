// The window crop of the three layers and the layer size that follows it while the layer shows its source pixel
// to pixel: edits, the device's crop reports (all five values stored first, then reported in order) and resets.

#include "layerharness.h"

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;

// Joins the lists in argument order and drops no duplicates, so a scenario can put the items of
// source() or cropStored() in front of its own literal ones.
std::vector<Item> join(std::initializer_list<std::vector<Item>> parts)
{
    std::vector<Item> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The reported size of input slot k.
std::vector<Item> source(int k, const char* w, const char* h) { return {{3250 + 7 * k, w}, {3251 + 7 * k, h}}; }

// A crop report of layer n: its five values are in the store before the first is reported.
std::vector<Step> cropReport(int layer, std::vector<const char*> values)
{
    // The index is 3000 + 6 * layer + f, so layer 2 reports 3012 to 3016. The caller must pass at
    // least five values, since the element access does not check the bound.
    std::vector<Step> steps;
    for (int f = 0; f < 5; ++f)
        steps.push_back({3000 + 6 * layer + f, values[static_cast<size_t>(f)], kReport});
    return steps;
}

// The state that goes with cropReport(): the same indexes with the same values, given before the
// first step runs. Because the reports then repeat what is stored, a scenario's diff lists the
// layer size that follows and none of the crop items.
std::vector<Item> cropStored(int layer, std::vector<const char*> values)
{
    std::vector<Item> items;
    for (int f = 0; f < 5; ++f)
        items.push_back({3000 + 6 * layer + f, values[static_cast<size_t>(f)]});
    return items;
}

// Joins the layer fixture with one row of the table; the class adds no state, so whatever a
// scenario does not give comes from the harness.
class Crop : public LayerHarness, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Crop, Scenario) { run(GetParam()); }

// Items repeat per layer at fixed distances: the crop switch is 3000, 3006 and 3012, pixel to
// pixel is 2102, 2112 and 2122, and the layer's size is in the two items after that. An edit of a
// crop width is thus 3001 for window0 and 3007 for window1.
std::vector<Scenario> crops()
{
    // Where a scenario leaves out a value, the starting state supplies it: the width edit to 1000
    // expects 1000x600 although no height is given. With the crop off the size comes from the
    // source, so slot 2 (3264 and 3265) gives 1920x1080; with 3210 at 2 it stays the crop's
    // 1280x720. An input that is no number, as the "x" in 2111, reads slot 0. A full report sends
    // the window twice, once for the first value and once for the last, and both sends must
    // already carry the complete size.
    return {
        Scenario("MainCropOnWithCustomScalingSendsOnlyTheCrop")
            .when(3000, "1", kEdit)
            .sends({"3000=1"})
            .diff({{3000, "1"}}),
        Scenario("MainPixelToPixelCropOffTakesTheSourceSize")
            .given(join({source(2, "1920", "1080"), {{2102, "1"}, {3000, "1"}}}))
            .when(3000, "0", kEdit)
            .sends({"window0 1920x1080+0+0", "3000=0"})
            .diff({{3000, "0"}, {2103, "1920"}, {2104, "1080"}}),
        Scenario("MainInTheSendingCardModeTakesTheCropSizeAlsoWhenOff")
            .given(join({source(2, "1920", "1080"), {{2102, "1"}, {3210, "2"}, {3001, "1280"}, {3002, "720"}}}))
            .when(3000, "0", kEdit)
            .sends({"window0 1280x720+0+0", "3000=0"})
            .diff({{2103, "1280"}, {2104, "720"}}),
        Scenario("MainCropWidthFollowsWhilePixelToPixelAndOn")
            .given({{2102, "1"}, {3000, "1"}})
            .when(3001, "1000", kEdit)
            .sends({"window0 1000x600+0+0", "3001=1000"})
            .diff({{3001, "1000"}, {2103, "1000"}}),
        Scenario("MainCropHeightOfALayerThatIsNotPixelToPixelIsSentAlone")
            .given({{3000, "1"}})
            .when(3002, "500", kEdit)
            .sends({"3002=500"})
            .diff({{3002, "500"}}),
        Scenario("AReportedCropWidthOnlyShowsItsRow")
            .given({{2102, "1"}, {3000, "1"}})
            .when(3001, "1000", kReport)
            .sends({})
            .diff({{3001, "1000"}})
            .row(279, {"SetParaEntry(3001,1000,0)"}),
        Scenario("CropStartIsSentUnchanged")
            .given({{2102, "1"}, {3000, "1"}})
            .when(3003, "16", kEdit)
            .sends({"3003=16"})
            .diff({{3003, "16"}}),
        Scenario("MainCropReportFollowsOnItsStatusAndAgainOnItsVerticalStart")
            .given(join({cropStored(0, {"1", "1280", "720", "0", "0"}), {{2102, "1"}}}))
            .when(cropReport(0, {"1", "1280", "720", "0", "0"}))
            .sends({"window0 1280x720+0+0", "window0 1280x720+0+0"})
            .diff({{2103, "1280"}, {2104, "720"}})
            .row(278, {"SetParaEntry(3000,1,0)"})
            .row(282, {"SetParaEntry(3004,0,0)"}),
        Scenario("PictureInPictureCropReportFollowsTwiceAndShowsTheRest")
            .given(join({cropStored(2, {"1", "1280", "720", "10", "20"}), {{2122, "1"}}}))
            .when(cropReport(2, {"1", "1280", "720", "10", "20"}))
            .sends({"window2 1280x720+200+100", "window2 1280x720+200+100"})
            .diff({{2123, "1280"}, {2124, "720"}})
            .row(291, {"SetParaEntry(3013,1280,0)"})
            .row(292, {"SetParaEntry(3014,720,0)"})
            .row(293, {"SetParaEntry(3015,10,0)"}),
        Scenario("PictureInPictureCropOffTakesTheSourceSize")
            .given(join({source(0, "1280", "720"), {{2111, "x"}, {2112, "1"}, {3006, "1"}}}))
            .when(3006, "0", kEdit)
            .sends({"window1 1280x720+100+50", "3006=0"})
            .diff({{3006, "0"}, {2113, "1280"}, {2114, "720"}}),
        Scenario("PixelToPixelIsOfferedAgainWhenTheCropChanges")
            .given({{2112, "0"}, {3006, "1"}})
            .optionsGiven({{2112, "1", "Disable"}})
            .when(3007, "1500", kEdit)
            .sends({"3007=1500"})
            .diff({{3007, "1500"}})
            .options({{2112, "1", "Enable"}})
            .row(178, {"SetParaEntry(2112,,2)"}),
        Scenario("PixelToPixelStaysBlockedWhileTheMosaicScreenIsOn")
            .given({{2112, "0"}, {3006, "1"}, {1040, "1"}})
            .optionsGiven({{2112, "1", "Disable"}})
            .when(3007, "1500", kEdit)
            .sends({"3007=1500"})
            .options({{2112, "1", "Disable"}})
            .row(178, {}),
        Scenario("WithoutTheScalingRowTheOptionIsNotWritten")
            .given({{2112, "0"}, {3006, "1"}})
            .optionsGiven({{2112, "1", "Disable"}})
            .without({178})
            .when(3008, "500", kEdit)
            .sends({"3008=500"})
            .options({{2112, "1", "Disable"}}),
        Scenario("PictureInPictureResetInAReportLeavesTheLayer")
            .given(join({source(2, "1920", "1080"), {{2112, "1"}, {3009, "5"}, {3010, "6"}, {3007, "100"}}}))
            .when(3011, "0", kReport)
            .sends({"3008=1080"})
            .diff({{3007, "1920"}, {3009, "0"}, {3010, "0"}}),
        Scenario("PictureInPictureResetByTheUserFollows")
            .given(join({source(2, "1920", "1080"), {{2112, "1"}, {3009, "5"}, {3010, "6"}, {3007, "100"}}}))
            .when(3011, "0", kEdit)
            .sends({"3008=1080", "window1 1920x1080+100+50"})
            .diff({{3007, "1920"}, {3009, "0"}, {3010, "0"}, {2113, "1920"}, {2114, "1080"}}),
        Scenario("MainResetFollowsInPixelToPixel")
            .given(join({source(2, "1920", "1080"), {{2102, "1"}}}))
            .when(3005, "0", kReport)
            .sends({"3002=1080", "window0 1920x1080+0+0"})
            .diff({{3001, "1920"}, {2103, "1920"}, {2104, "1080"}}),
    };
}

// The table is built when the tests are registered, before any fixture exists, so crops() must not
// use harness state. Test names must be unique and made of letters, digits and underscores, which
// is why the scenario titles are written as one word.
INSTANTIATE_TEST_SUITE_P(Table, Crop, ::testing::ValuesIn(crops()), scenarioName);

} // namespace
