// The three layers: switch and source with the mosaic and transition rules, scaling with its results, priority
// renumbering, and the layout templates with their sends.

#include "layerharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;

// Drives the layer handling with tables of scenarios: a scenario stores some items, makes one edit
// or report, and lists the sends, changed items, row flags, options, window calls and queued slots
// it expects. Five table functions feed the same parameterised test, whose body only hands the
// scenario to the harness. PriorityRenumbering bypasses the tables: it stores a start order, edits
// one priority through the processor, then checks the stored values and the sender's whole log.
// LayerRows needs no processor and compares row numbers with the built-in menu. The tables rely on
// the item spacing of ten per layer, so 2100, 2110 and 2120 are the same setting of layers 0, 1
// and 2.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// Puts the lists one after the other, keeping order and duplicates; an item given twice is not
// merged. For example, a slot() list of five items joined with {{3210, "2"}} gives six.
std::vector<Item> join(std::initializer_list<std::vector<Item>> parts)
{
    std::vector<Item> v;
    // The elements of an initializer_list are const, so the items are copied and cannot be moved
    // out.
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Input slot k as the device reported it (timing state "3" has a signal; period in microseconds).
std::vector<Item> slot(int k, const char* state, const char* w, const char* h, const char* period,
                       const char* interlaced = "0")
{
    // A slot's record spans seven items from 3248 on, of which the first five are filled here.
    // Slot 2 thus gives 3262 (interlaced), 3263 (state), 3264 (width), 3265 (height) and 3266
    // (period). With nine slots the last record starts at 3304, so the state of a slot 9 would be
    // read from 3312.
    return {{3248 + 7 * k, interlaced}, {3249 + 7 * k, state}, {3250 + 7 * k, w}, {3251 + 7 * k, h},
            {3252 + 7 * k, period}};
}

// These two rows are locked and released together. Scenarios that expect a release, or expect the
// lock to stay, pass them to disabled() first, so that the start state differs from an untouched
// row.
const std::vector<int> kTransitionItems = {1019, 1020};
// Option 7 of the main source, the mosaic, starts as blocked here so that a change to "Enable"
// becomes visible.
const std::vector<Option> kMosaicBlocked = {{2101, "7", "Disable"}};

// One fixture serves the five tables. The prefix of each instantiation becomes part of the test
// name, so a scenario's name has to be unique only within its own table.
class Layers : public LayerHarness, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Layers, Scenario) { run(GetParam()); }

// ---------------------------------------------------------------------------------------------------------------
// Switch: the mosaic refusal, the transition and the mosaic choice

std::vector<Scenario> switches()
{
    // With main source 7, turning on a picture-in-picture stores and sends nothing. Otherwise
    // 1019=1 goes out before the layer's own switch, 1019 and 1020 are locked, mosaic option 7 is
    // blocked and layout 1007 changes from 0 to 2. Turning one off releases this only if the other
    // is not "1" and 3210 is not "2"; with 2359 at "1" the mosaic option returns but the
    // transition stays locked. The locks test for "1" while the window tests for "0": the text "2"
    // shows the layer as on, yet releases the locks.
    return {
        Scenario("MosaicSourceRefusesAPictureInPicture")
            .given({{2101, "7"}, {3392, "9"}})
            .when(2110, "1", kEdit)
            .sends({})
            .diff({})
            .row(176, {"SetParaEntry(2110,,2)"})
            .dialogs(shown("MosaicIsUsing"))
            .window({})
            .queued({}),
        Scenario("MosaicRefusalOfAReportAfterStartIsQueued")
            .given({{2101, "7"}})
            .afterStart()
            .when(2110, "1", kReport)
            .sends({})
            .diff({})
            .dialogs({})
            .queued({"slot_popup_window(3103)"}),
        Scenario("MosaicRefusalOfAReportBeforeStartShowsTheBox")
            .given({{2101, "7"}})
            .when(2120, "1", kReport)
            .sends({})
            .diff({})
            .row(187, {"SetParaEntry(2120,,2)"})
            .dialogs(shown("MosaicIsUsing"))
            .queued({}),
        Scenario("PictureInPictureOnLocksTheTransitionAndTheMosaicSource")
            .given({{1007, "0"}})
            .when(2110, "1", kEdit)
            .sends({"1019=1", "2110=1"})
            .diff({{2110, "1"}, {1019, "1"}, {1007, "2"}})
            .flags({{1019, false}, {1020, false}})
            .options({{2101, "7", "Disable"}})
            .window({"SetLayerVisible(1,true)", "SetLayerName(1,DVI1)", "SetWindowState(1,0)"})
            .queued({"slot_SetLayerState(1,1)"})
            .dialogs({})
            .scaleLed(0),
        Scenario("OffWhileTheOtherIsOnKeepsTheLocks")
            .given({{2110, "1"}, {2120, "1"}, {1019, "1"}})
            .disabled(kTransitionItems)
            .optionsGiven(kMosaicBlocked)
            .when(2110, "0", kEdit)
            .sends({"2110=0"})
            .diff({{2110, "0"}})
            .flags({{1019, false}, {1020, false}})
            .options({{2101, "7", "Disable"}})
            .window({"SetWindowState(1,1)"}),
        Scenario("LastPictureInPictureOffReleasesTheLocks")
            .given({{2110, "1"}, {1019, "1"}})
            .disabled(kTransitionItems)
            .optionsGiven(kMosaicBlocked)
            .when(2110, "0", kEdit)
            .sends({"2110=0"})
            .diff({{2110, "0"}})
            .flags({{1019, true}, {1020, true}})
            .options({{2101, "7", "Enable"}})
            .window({"SetWindowState(1,1)"}),
        Scenario("OffInTheSendingCardModeKeepsTheMosaicSourceBlocked")
            .given({{2110, "1"}, {1019, "1"}, {3210, "2"}})
            .disabled(kTransitionItems)
            .optionsGiven(kMosaicBlocked)
            .when(2110, "0", kEdit)
            .sends({"2110=0"})
            .flags({{1019, false}, {1020, false}})
            .options({{2101, "7", "Disable"}})
            .window({"SetWindowState(1,1)"}),
        Scenario("OffWith3DOffersTheMosaicSourceButKeepsTheTransitionLocked")
            .given({{2120, "1"}, {1019, "1"}, {2359, "1"}})
            .disabled(kTransitionItems)
            .optionsGiven(kMosaicBlocked)
            .when(2120, "0", kEdit)
            .sends({"2120=0"})
            .flags({{1019, false}, {1020, false}})
            .options({{2101, "7", "Enable"}}),
        Scenario("AnyTextButZeroShowsTheLayerOnYetOnlyOneCountsAsOn")
            .given({{2110, "1"}, {1019, "1"}})
            .disabled(kTransitionItems)
            .optionsGiven(kMosaicBlocked)
            .when(2110, "2", kEdit)
            .sends({"2110=2"})
            .flags({{1019, true}, {1020, true}})
            .options({{2101, "7", "Enable"}})
            .window({"SetWindowState(1,0)"}),
        Scenario("MainLayerSwitchLeavesMosaicAndTransition")
            .given({{1007, "0"}})
            .disabled(kTransitionItems)
            .optionsGiven(kMosaicBlocked)
            .when(2100, "0", kEdit)
            .sends({"2100=0"})
            .diff({{2100, "0"}, {1007, "2"}, {3392, "255"}})
            .flags({{1019, false}, {1020, false}})
            .options({{2101, "7", "Disable"}})
            .window({"SetWindowState(0,1)"})
            .scaleLed(0),
        Scenario("AReportAfterStartReachesTheWindowQueued")
            .afterStart()
            .when(2110, "1", kReport)
            .sends({"1019=1"})
            .diff({{2110, "1"}, {1019, "1"}})
            .window({"SetLayerVisible(1,true)", "SetLayerName(1,DVI1)"})
            .queued({"slot_SetLayerState(1,1)", "slot_SetWinodwState(1,0)"})
            .row(176, {"SetParaEntry(2110,1,0)"}),
        Scenario("AReportBeforeStartCallsTheWindowDirectly")
            .when(2100, "0", kReport)
            .sends({})
            .window({"SetWindowState(0,1)"})
            .queued({})
            .row(165, {"SetParaEntry(2100,0,0)"}),
        Scenario("WithoutItsRowAPictureInPictureIsNeitherSentNorReleasesTheLayout")
            .given({{1007, "0"}})
            .without({176})
            .when(2110, "1", kEdit)
            .sends({"1019=1"})
            .diff({{2110, "1"}, {1019, "1"}})
            .window({"SetLayerVisible(1,true)", "SetLayerName(1,DVI1)", "SetWindowState(1,0)"}),
    };
}

// ValuesIn copies the scenarios, so the temporary vector returned by the function need not live
// on. The names from scenarioName must be unique here and hold only letters, digits and
// underscores, or gtest rejects them.
INSTANTIATE_TEST_SUITE_P(Switch, Layers, ::testing::ValuesIn(switches()), scenarioName);

// ---------------------------------------------------------------------------------------------------------------
// Source: crop page, layout choices, transition, the source line and, in the sending-card mode, the screen line

std::vector<Scenario> sources()
{
    // 1,000,000 / 16667 is 59.999, shown as 60. The other periods in this table work the same way:
    // 20000 gives 50 and 16683 gives 59.94.
    const std::vector<Item> fullHd60 = slot(2, "3", "1920", "1080", "16667");
    // A source with a signal enables the layer's crop item (2108, 2118, 2128) and queues state 0
    // and then the resolution; without one the state is 1 and no resolution follows. A missing
    // period shows as @0 in the source line, but the screen line of the sending-card mode (3210 at
    // "2") falls back to 6000, which is 60 Hz. In the locked scenario the new source is slot 2,
    // yet slot 0 sets the rate: 20000 microseconds become 5000 and @50. In this mode a
    // picture-in-picture source makes no window calls.
    return {
        Scenario("MainSourceWithASignal")
            .given(fullHd60)
            .disabled(kTransitionItems)
            .optionsGiven({{1007, "0", "Disable"}, {1007, "1", "Disable"}})
            .when(2101, "2", kEdit)
            .sends({"2101=2"})
            .diff({})
            .flags({{2108, true}, {1019, true}, {1020, true}})
            .options({{1007, "0", "Enable"}, {1007, "1", "Enable"}})
            .window({"SetLayerName(0,DVI1)"})
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080@60)"}),
        Scenario("InterlacedSource")
            .given(slot(2, "3", "1920", "1080", "20000", "1"))
            .when(2101, "2", kEdit)
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080i@50)"}),
        Scenario("FractionalRateSource")
            .given(slot(2, "3", "1920", "1080", "16683"))
            .when(2101, "2", kEdit)
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080@59.94)"}),
        Scenario("SourceWithoutASignal")
            .given(slot(2, "0", "1920", "1080", "16667"))
            .when(2101, "2", kEdit)
            .flags({{2108, false}})
            .window({"SetLayerName(0,DVI1)"})
            .queued({"slot_SetLayerState(0,1)"}),
        Scenario("StableSourceWithoutAPeriodShowsNoRate")
            .given(slot(2, "3", "1920", "1080", "0"))
            .when(2101, "2", kEdit)
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080@0)"}),
        Scenario("MosaicSourceBlocksTheTemplatesAndLocksTheTransition")
            .when(2101, "7", kEdit)
            .sends({"1019=1", "2101=7"})
            .diff({{2101, "7"}, {1019, "1"}})
            .flags({{2108, false}, {1019, false}, {1020, false}})
            .options({{1007, "0", "Disable"}, {1007, "1", "Disable"}})
            .window({"SetLayerName(0,MOSAIC)"})
            .queued({"slot_SetLayerState(0,1)"}),
        Scenario("OtherSourceWithAPictureInPictureOnKeepsTheTransitionLocked")
            .given({{2110, "1"}, {2101, "7"}})
            .disabled(kTransitionItems)
            .optionsGiven({{1007, "0", "Disable"}})
            .when(2101, "0", kEdit)
            .sends({"2101=0"})
            .flags({{1019, false}, {1020, false}})
            .options({{1007, "0", "Enable"}}),
        Scenario("SendingCardMainSourceWithoutAPeriodRunsAt60")
            .given(join({slot(2, "0", "1920", "1080", "0"), {{3210, "2"}, {3239, "3840"}, {3240, "1080"}}}))
            .disabled(kTransitionItems)
            .when(2101, "2", kEdit)
            .sends({"2101=2"})
            .diff({{3241, "6000"}})
            .flags({{2108, false}, {1019, false}})
            .window({"SetLayerName(0,DVI1)", "SetScreenRes(3840x1080@60)"})
            .queued({"slot_SetLayerState(0,1)"}),
        Scenario("SendingCardFollowsTheReferenceWhenLocked")
            .given(join({slot(0, "3", "1920", "1080", "20000"),
                         {{3210, "2"}, {2350, "1"}, {3239, "3840"}, {3240, "1080"}}}))
            .inputs({{0, 254}})
            .when(2101, "2", kEdit)
            .diff({{3241, "5000"}})
            .window({"SetLayerName(0,DVI1)", "SetScreenRes(3840x1080@50)"}),
        Scenario("PictureInPictureSourceShowsItsLine")
            .given(slot(3, "3", "1280", "720", "16667"))
            .when(2111, "3", kEdit)
            .sends({"2111=3"})
            .diff({{2111, "3"}})
            .flags({{2118, true}})
            .window({"SetLayerName(1,DVI2)"})
            .queued({"slot_SetLayerState(1,0)", "slot_SetResState(1,1280x720@60)"}),
        Scenario("PictureInPictureSourceInTheSendingCardModeLeavesTheHomeWindow")
            .given(join({slot(3, "3", "1280", "720", "16667"), {{3210, "2"}}}))
            .when(2121, "3", kEdit)
            .sends({"2121=3"})
            .diff({{2121, "3"}})
            .flags({{2128, true}})
            .window({})
            .queued({}),
        // Slot 9 does not exist; the port states that follow the nine records are not its report.
        Scenario("ASourceBeyondTheSlotsHasNoSignal")
            .given({{3312, "3"}, {3313, "3"}})
            .when(2111, "9", kEdit)
            .window({"SetLayerName(1,)"})
            .queued({"slot_SetLayerState(1,1)"}),
    };
}

// Write an empty list where nothing may happen, as in sends({}), instead of leaving the call out.
// InterlacedSource has no sends() at all, although the same edit sends 2101=2 in the first
// scenario.
INSTANTIATE_TEST_SUITE_P(Source, Layers, ::testing::ValuesIn(sources()), scenarioName);

// ---------------------------------------------------------------------------------------------------------------
// Scaling, size and position

const std::vector<Item> kOutput3840 = {{3239, "3840"}, {3240, "1080"}};
// Width, height, horizontal start and vertical start, in this order. Filling the screen locks all
// four, pixel to pixel locks only the two sizes, and custom opens all four, except that the main
// layer's sizes stay locked in the sending-card mode.
const std::vector<int> kMainWindowItems = {2103, 2104, 2105, 2106};
// The same four settings for layer 1, ten item numbers higher.
const std::vector<int> kPip1WindowItems = {2113, 2114, 2115, 2116};

// Gives the items one common state, in the order of the list, for use with flags().
std::vector<Flag> all(const std::vector<int>& items, bool enabled)
{
    std::vector<Flag> v;
    for (int i : items)
        v.push_back({i, enabled});
    return v;
}

std::vector<Scenario> scaling()
{
    // The main layer's custom store: width, height, horizontal and vertical start. The store of
    // layer 1 follows at 3143, so its horizontal start is 3145.
    const std::vector<Item> custom = {{3139, "1000"}, {3140, "500"}, {3141, "10"}, {3142, "20"}};
    // Mode 0 takes the output size at position 0,0. Mode 1 takes the source size and keeps the
    // position, but a crop that is on wins: with 3006 at "1" the window is 1280x720 although the
    // source is 1920x1080. Mode 2 brings back size and position from the store, and only on a
    // change of mode, so choosing 2 again sends nothing. In the sending-card mode the main layer's
    // size is left alone: the store holds 1000x500, but the window goes out as 800x600+10+20.
    return {
        Scenario("FillTheScreen")
            .given(join({kOutput3840, {{2102, "1"}, {1007, "0"}}}))
            .when(2102, "0", kEdit)
            .sends({"window0 3840x1080+0+0"})
            .diff({{2102, "0"}, {2103, "3840"}, {2104, "1080"}, {1007, "2"}})
            .flags(all(kMainWindowItems, false))
            .scaleLed(1),
        Scenario("PictureInPictureKeepsItsSourceSize")
            .given(join({slot(2, "3", "1920", "1080", "16667"), {{2112, "0"}}}))
            .disabled(kPip1WindowItems)
            .when(2112, "1", kEdit)
            .sends({"window1 1920x1080+100+50"})
            .diff({{2112, "1"}, {2113, "1920"}, {2114, "1080"}})
            .flags({{2113, false}, {2114, false}, {2115, true}, {2116, true}}),
        Scenario("PictureInPictureSizeIsStoredAlsoWithoutItsRows")
            .given(join({slot(2, "3", "1920", "1080", "16667"), {{2112, "0"}}}))
            .without({179, 180})
            .when(2112, "1", kEdit)
            .sends({})
            .diff({{2112, "1"}, {2113, "1920"}, {2114, "1080"}}),
        Scenario("PictureInPictureWithItsCropOnKeepsTheCropSize")
            .given(join({slot(2, "3", "1920", "1080", "16667"),
                         {{2112, "0"}, {3006, "1"}, {3007, "1280"}, {3008, "720"}}}))
            .when(2112, "1", kEdit)
            .sends({"window1 1280x720+100+50"})
            .diff({{2112, "1"}, {2113, "1280"}, {2114, "720"}}),
        Scenario("CustomComesBackFromItsStore")
            .given(join({custom, {{2102, "0"}}}))
            .disabled(kMainWindowItems)
            .when(2102, "2", kEdit)
            .sends({"window0 1000x500+10+20"})
            .diff({{2102, "2"}, {2103, "1000"}, {2104, "500"}, {2105, "10"}, {2106, "20"}})
            .flags(all(kMainWindowItems, true))
            .scaleLed(0),
        Scenario("CustomInTheSendingCardModeLeavesTheMainLayersSize")
            .given(join({custom, {{2102, "0"}, {3210, "2"}}}))
            .disabled(kMainWindowItems)
            .when(2102, "2", kEdit)
            .sends({"window0 800x600+10+20"})
            .diff({{2102, "2"}, {2105, "10"}, {2106, "20"}})
            .flags({{2103, false}, {2104, false}, {2105, true}, {2106, true}}),
        Scenario("CustomAgainRestoresNothing")
            .given(custom)
            .when(2102, "2", kEdit)
            .sends({})
            .diff({}),
        Scenario("AReportedScalingModeOpensTheWindow")
            .disabled(kPip1WindowItems)
            .when(2112, "0", kReport)
            .sends({})
            .diff({{2112, "0"}})
            .flags(all(kPip1WindowItems, true))
            .row(178, {"SetParaEntry(2112,0,0)"}),
        Scenario("AReportedScalingModeLeavesTheMainSizeInTheSendingCardMode")
            .given({{3210, "2"}})
            .disabled(kMainWindowItems)
            .when(2102, "1", kReport)
            .flags({{2103, false}, {2104, false}, {2105, true}, {2106, true}}),
        Scenario("AReportedSizeMakesTheLayerCustom")
            .given({{2112, "1"}})
            .disabled(kPip1WindowItems)
            .when(2113, "1500", kReport)
            .sends({})
            .diff({{2112, "2"}, {2113, "1500"}, {3143, "1500"}})
            .flags(all(kPip1WindowItems, true))
            .row(179, {"SetParaEntry(2113,,2)", "SetParaEntry(2113,1500,0)"}),
        Scenario("AReportedStartLeavesPixelToPixel")
            .given({{2112, "1"}})
            .when(2115, "300", kReport)
            .sends({})
            .diff({{2115, "300"}}),
        Scenario("AReportedStartOfALayerThatFillsTheScreenMakesItCustom")
            .given({{2112, "0"}})
            .when(2115, "300", kReport)
            .diff({{2112, "2"}, {2115, "300"}, {3145, "300"}}),
        Scenario("WithoutTheScalingRowAReportCannotMakeTheLayerCustom")
            .given({{2112, "1"}})
            .without({178})
            .when(2113, "1500", kReport)
            .diff({{2113, "1500"}}),
        Scenario("AnEditInPixelToPixelIsNotKeptAsCustom")
            .given({{2102, "1"}, {1007, "1"}})
            .when(2104, "700", kEdit)
            .sends({"window0 800x700+0+0"})
            .diff({{2104, "700"}, {1007, "2"}}),
        Scenario("MainStartInTheSendingCardModeAlsoGoesToTheSendingCard")
            .given({{3210, "2"}})
            .when(2105, "64", kEdit)
            .sends({"3398=", "window0 800x600+64+0"})
            .diff({{2105, "64"}, {3141, "64"}}),
        Scenario("MainSizeFollowsIntoTheMosaicScreen")
            .given({{1040, "1"}})
            .when(2103, "2000", kEdit)
            .sends({"window0 2000x600+0+0"})
            .diff({{2103, "2000"}, {3139, "2000"}, {1041, "2000"}}),
    };
}

// The later scenarios cover the way back from a value to the mode. A reported width of 1500 in
// mode 1 turns the layer to mode 2 and is also kept in the store, with nothing sent. A reported
// start does so only from mode 0, since mode 1 leaves the position free. The change of mode needs
// the scaling row: without row 178 only the reported value is stored. An edit in mode 1 is sent
// and stored as the current size, but does not reach the custom store.
INSTANTIATE_TEST_SUITE_P(Scaling, Layers, ::testing::ValuesIn(scaling()), scenarioName);

// ---------------------------------------------------------------------------------------------------------------
// Priority

std::vector<Scenario> priorities()
{
    // The layers start at 0, 1 and 2, with 0 in front. Moving the main layer from 0 to 2 shifts
    // those it passes one place towards the gap: 2117 goes from 1 to 0 and 2127 from 2 to 1. The
    // others are sent first and the edited layer last, even a layer whose number did not change,
    // such as 2127 on a move from 0 to 1. A report is stored as it is, without renumbering, so
    // 2117 may then equal 2107. A layer without its row is neither changed nor sent.
    return {
        Scenario("MainToTheBack")
            .when(2107, "2", kEdit)
            .sends({"2117=0", "2127=1", "2107=2"})
            .diff({{2107, "2"}, {2117, "0"}, {2127, "1"}}),
        Scenario("SecondPictureInPictureToTheFront")
            .when(2127, "0", kEdit)
            .sends({"2107=1", "2117=2", "2127=0"})
            .diff({{2127, "0"}, {2107, "1"}, {2117, "2"}}),
        Scenario("ALayerOutsideTheMoveIsStillSent")
            .when(2107, "1", kEdit)
            .sends({"2117=0", "2127=2", "2107=1"})
            .diff({{2107, "1"}, {2117, "0"}}),
        Scenario("TheSamePlaceSendsOnlyItself")
            .given({{3392, "7"}})
            .when(2117, "1", kEdit)
            .sends({"2117=1"})
            .diff({}),
        Scenario("AReportedPriorityIsTheDevicesAsItStands")
            .given({{3392, "7"}, {2110, "1"}})
            .when(2117, "0", kReport)
            .sends({})
            .diff({{2117, "0"}, {3392, "0"}})
            .row(183, {"SetParaEntry(2117,0,0)"}),
        Scenario("ALayerWithoutItsRowIsLeftOut")
            .without({183})
            .when(2107, "2", kEdit)
            .sends({"2127=1", "2107=2"})
            .diff({{2107, "2"}, {2127, "1"}}),
    };
}

INSTANTIATE_TEST_SUITE_P(Priority, Layers, ::testing::ValuesIn(priorities()), scenarioName);

// Every start order, every layer, every new place: the priorities stay a permutation, the edited layer takes its
// place, the other two keep their order, and all three are sent, the edited one last.
struct Renumbering {
    // Indexed by layer, not by place: {2, 0, 1} puts the main layer at the back and layer 1 in
    // front.
    std::array<int, 3> start;
    // The edited layer, 0 to 2; its priority is item 2107 + 10 * layer.
    int layer;
    // The new priority, 0 for the front to 2 for the back. It may equal start[layer], which is the
    // case without a move.
    int place;
};

// Also supplies the test names, so the text may hold only letters, digits and underscores and must
// contain all three fields to stay unique: 012_layer0_to2, for example.
std::ostream& operator<<(std::ostream& os, const Renumbering& r)
{
    return os << r.start[0] << r.start[1] << r.start[2] << "_layer" << r.layer << "_to" << r.place;
}

// Six start orders times three layers times three places give 54 cases.
std::vector<Renumbering> renumberings()
{
    std::vector<Renumbering> v;
    // Has to begin in ascending order: next_permutation returns false when it wraps round to the
    // sorted order, so a later start would skip the orders before it.
    std::array<int, 3> start = {0, 1, 2};
    // The body runs before the first step so that the order 0, 1, 2 itself is included.
    do {
        for (int layer = 0; layer < 3; ++layer)
            for (int place = 0; place < 3; ++place)
                v.push_back({start, layer, place});
    } while (std::next_permutation(start.begin(), start.end()));
    return v;
}

// A fixture of its own, because a parameterised fixture has a single parameter type and Layers
// already takes Scenario.
class PriorityRenumbering : public LayerHarness, public ::testing::WithParamInterface<Renumbering> {};

TEST_P(PriorityRenumbering, StaysAPermutationInTheOrderOfTheOthers)
{
    const Renumbering& r = GetParam();
    // An empty scenario, needed only as the argument of prepare(); the start state is set by hand
    // below.
    Scenario s("renumbering");
    prepare(s);
    // These writes must not reach the sender, since the last check compares its whole log with the
    // sends of the one edit.
    for (int l = 0; l < 3; ++l)
        set(2107 + 10 * l, QString::number(r.start[l]));
    // It has to be an edit: a reported priority would be stored without moving the other layers.
    processor->SetParaToXml(QString::number(r.place), item(2107 + 10 * r.layer), kEdit);

    std::array<int, 3> after {};
    for (int l = 0; l < 3; ++l)
        after[l] = value(2107 + 10 * l).toInt();
    // Sorting works on a copy because the checks below still need the values by layer.
    std::array<int, 3> sorted = after;
    std::sort(sorted.begin(), sorted.end());
    // Equality after sorting catches duplicates and values out of range at once: 2, 0, 0 sorts to
    // 0, 0, 2 and fails.
    EXPECT_EQ((std::array<int, 3> {0, 1, 2}), sorted);
    EXPECT_EQ(r.place, after[r.layer]);
    // The two layers that were not edited, found by wrapping round: for layer 1 they are 2 and 0.
    const int a = (r.layer + 1) % 3;
    const int b = (r.layer + 2) % 3;
    // Compares only which of the two is in front, since their numbers may shift. From 2, 0, 1 with
    // layer 0 moved to 0 the result is 0, 1, 2: layer 1 goes from 0 to 1 and layer 2 from 1 to 2,
    // still in the same order.
    EXPECT_EQ(r.start[a] < r.start[b], after[a] < after[b]);

    QStringList expected;
    // If the layer already has this place, the others are not sent and the edit alone remains. On
    // a real move both are expected in layer order with their new values, including one that kept
    // its number.
    if (r.start[r.layer] != r.place) {
        for (int l = 0; l < 3; ++l) {
            if (l != r.layer)
                expected << QStringLiteral("%1=%2").arg(2107 + 10 * l).arg(after[l]);
        }
    }
    expected << QStringLiteral("%1=%2").arg(2107 + 10 * r.layer).arg(r.place);
    // Compares the full list, so an extra send or a wrong order fails as well as a missing one.
    EXPECT_EQ(expected, sender->log.calls());
}

// The name is taken from the output operator, so the printed parameter and the test name agree.
INSTANTIATE_TEST_SUITE_P(All, PriorityRenumbering, ::testing::ValuesIn(renumberings()),
                         [](const ::testing::TestParamInfo<Renumbering>& i) {
                             std::ostringstream os;
                             os << i.param;
                             return os.str();
                         });

// ---------------------------------------------------------------------------------------------------------------
// Layout templates

std::vector<Scenario> templates()
{
    // The output size, from which the templates work out their windows.
    const std::vector<Item> fullHd = {{3239, "1920"}, {3240, "1080"}};
    // Layer 1 stands on the left, the main layer in the middle and layer 2 on the right. Template
    // 0 gives the sides a third, rounded down, and the middle the rest: a width of 1000 makes 333,
    // 334 and 333, starting at 0, 333 and 667. Template 1 gives a quarter, a half and a quarter.
    // The windows go out in layer order, each picture-in-picture followed by its switch if it was
    // not yet on, and 1019=1 comes last. Layers in another scaling mode become custom.
    return {
        Scenario("ThreeThirdsOf1920")
            .given(join({fullHd, {{2102, "0"}, {2112, "1"}}}))
            .disabled({2103, 2104, 2105, 2106})
            .when(1007, "0", kEdit)
            .sends({"window0 640x1080+640+0", "window1 640x1080+0+0", "2110=1", "window2 640x1080+1280+0", "2120=1",
                    "1019=1"})
            .diff({{1007, "0"}, {2102, "2"}, {2112, "2"}, {2103, "640"}, {2104, "1080"}, {2105, "640"},
                   {3139, "640"}, {2113, "640"}, {2114, "1080"}, {2115, "0"}, {2116, "0"}, {2110, "1"},
                   {2123, "640"}, {2124, "1080"}, {2125, "1280"}, {2126, "0"}, {2120, "1"}, {1019, "1"}})
            .flags({{2103, true}, {2104, true}, {2105, true}, {2106, true}, {1019, false}, {1020, false}})
            .options({{2101, "7", "Disable"}})
            .window({"SetWindowState(1,0)", "SetWindowState(2,0)"})
            .scaleLed(0),
        Scenario("QuarterHalfQuarterOf1920WithTheLayersOn")
            .given(join({fullHd, {{2110, "1"}, {2120, "1"}}}))
            .when(1007, "1", kEdit)
            .sends({"window0 960x1080+480+0", "window1 480x1080+0+0", "window2 480x1080+1440+0", "1019=1"})
            .diff({{1007, "1"}, {2103, "960"}, {2104, "1080"}, {2105, "480"}, {3139, "960"}, {2113, "480"},
                   {2114, "1080"}, {2115, "0"}, {2116, "0"}, {2123, "480"}, {2124, "1080"}, {2125, "1440"},
                   {2126, "0"}, {1019, "1"}})
            .window({}),
        Scenario("ThirdsOfAnOddWidth")
            .given({{3239, "1000"}, {3240, "720"}})
            .when(1007, "0", kEdit)
            .sends({"window0 334x720+333+0", "window1 333x720+0+0", "2110=1", "window2 333x720+667+0", "2120=1",
                    "1019=1"}),
        Scenario("TheSendingCardModeLeavesTheMainSizeRowsYetStoresTheSize")
            .given(join({fullHd, {{3210, "2"}}}))
            .disabled({2103, 2104})
            .when(1007, "0", kEdit)
            .sends({"window0 800x1080+640+0", "window1 640x1080+0+0", "2110=1", "window2 640x1080+1280+0", "2120=1",
                    "1019=1"})
            .diff({{1007, "0"}, {2104, "1080"}, {2105, "640"}, {3139, "640"}, {2113, "640"}, {2114, "1080"},
                   {2115, "0"}, {2116, "0"}, {2110, "1"}, {2123, "640"}, {2124, "1080"}, {2125, "1280"},
                   {2126, "0"}, {2120, "1"}, {1019, "1"}})
            .flags({{2103, false}, {2104, false}}),
        Scenario("AFreeArrangementDoesNothing")
            .given(join({fullHd, {{1007, "0"}}}))
            .when(1007, "2", kEdit)
            .sends({})
            .diff({{1007, "2"}})
            .window({}),
        Scenario("AReportOnlyShowsTheTemplate")
            .given(fullHd)
            .when(1007, "0", kReport)
            .sends({})
            .diff({{1007, "0"}})
            .row(54, {"SetParaEntry(1007,0,0)"}),
    };
}

// In the sending-card mode a template leaves the main width at 800 but still sets the height to
// 1080, and puts the calculated width of 640 into the custom store. Template 2, or any template
// that is only reported, changes nothing but 1007 and sends nothing.
INSTANTIATE_TEST_SUITE_P(Template, Layers, ::testing::ValuesIn(templates()), scenarioName);

// ---------------------------------------------------------------------------------------------------------------
// The rows the bodies work through are the rows that show those items on the pages.

TEST(LayerRows, EachRowIsTheRowThatShowsItsItem)
{
    // Maps item to row. insert() replaces an earlier entry, so for an item shown on several pages
    // the row of the last one counts.
    QMap<int, int> rowOf;
    for (const ZORV::ST_MenuConfig& page : ZORV::g_config)
        for (const ZORV::st_MenuItemInfo& r : page.items)
            rowOf.insert(r.menuIndex, r.objectIndex);
    // Pairs of item and expected row that follow no common step; the regular ones are added by the
    // loops below.
    std::vector<std::pair<int, int>> used = {{1007, 54},  {1019, 100}, {1020, 101}, {1041, 93},
                                             {1042, 94},  {1048, 114}, {2341, 216}, {2342, 217},
                                             {2343, 218}, {2304, 305}, {2309, 327}, {2314, 349},
                                             {2319, 371}, {2322, 388}};
    // Items advance by 10 per layer but rows by 11, so 2110 belongs to row 176 and 2120 to row
    // 187, the numbers the scenarios above use.
    for (int layer = 0; layer < 3; ++layer) {
        for (int f = 0; f <= 8; ++f)
            used.push_back({2100 + 10 * layer + f, 165 + 11 * layer + f});
        // The crop items and their rows both advance by 6 per layer: 3006 belongs to row 284.
        for (int f = 0; f <= 4; ++f)
            used.push_back({3000 + 6 * layer + f, 278 + 6 * layer + f});
    }
    // Missing items are collected and compared as a list at the end, so the test also fails if
    // 1007 ever appears on a page.
    QStringList offPage;
    for (const auto& u : used) {
        // The check comes first because value() returns 0 for an unknown item, which would look
        // like a wrong row instead of a missing one.
        if (!rowOf.contains(u.first))
            offPage << QString::number(u.first);
        else
            EXPECT_EQ(u.second, rowOf.value(u.first)) << "item " << u.first;
    }
    // The layout templates stand on no page of the built-in menu: their row is never made.
    EXPECT_EQ(QStringList {"1007"}, offPage);
}

} // namespace
