// The device's reports, each in the order of its record: output resolutions, input slots, sending ports and
// optical outputs, the synchronisation state, calibration, the OSD options and the readiness of both daemons.

#include "layerharness.h"

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

std::vector<Item> join(std::initializer_list<std::vector<Item>> parts)
{
    std::vector<Item> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

std::vector<Step> steps(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The output resolution report: frame rate, width, height.
std::vector<Step> output(const char* rate, const char* w, const char* h)
{
    return {{3241, rate, kReport}, {3237, w, kReport}, {3238, h, kReport}};
}

std::vector<Step> bypass(const char* rate, const char* w, const char* h)
{
    return {{3246, rate, kReport}, {3243, w, kReport}, {3244, h, kReport}};
}

// Input slot k as stored before its frame period is reported, and the report of its period.
std::vector<Item> slot(int k, const char* state, const char* w, const char* h, const char* period,
                       const char* interlaced = "0")
{
    return {{3248 + 7 * k, interlaced}, {3249 + 7 * k, state}, {3250 + 7 * k, w}, {3251 + 7 * k, h},
            {3252 + 7 * k, period}};
}

std::vector<Step> period(int k, const char* p) { return {{3252 + 7 * k, p, kReport}}; }

std::vector<Step> stateThenPeriod(int k, const char* state, const char* p)
{
    return {{3249 + 7 * k, state, kReport}, {3252 + 7 * k, p, kReport}};
}

QStringList tenPorts(const char* call, int state)
{
    QStringList v;
    for (int p = 0; p < 10; ++p)
        v << QStringLiteral("%1(%2,%3)").arg(call).arg(p).arg(state);
    return v;
}

class Reports : public LayerHarness, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Reports, Scenario) { run(GetParam()); }

// ---------------------------------------------------------------------------------------------------------------
// Output resolution

std::vector<Scenario> outputs()
{
    return {
        Scenario("FullHdInTheVideoControllerMode")
            .given({{1007, "0"}, {2102, "0"}})
            .when(output("6000", "1920", "1080"))
            .sends({"window0 1920x1080+0+0"})
            .diff({{3241, "6000"}, {3237, "1920"}, {3243, "1920"}, {3238, "1080"}, {3244, "1080"}, {3239, "1920"},
                   {3240, "1080"}, {2103, "1920"}, {2104, "1080"}, {1007, "2"}})
            .options({{1007, "0", "Enable"}, {1007, "1", "Enable"}})
            .window({"SetScreenRes(1920x1080@60)"})
            .row(54, {"SetParaEntry(1007,2,2)"}),
        Scenario("Width200LeavesRoomForThirdsOnly")
            .optionsGiven({{1007, "0", "Disable"}, {1007, "1", "Disable"}})
            .when(output("6000", "200", "100"))
            .options({{1007, "0", "Enable"}, {1007, "1", "Disable"}})
            .window({"SetScreenRes(200x100@60)"}),
        Scenario("Width191LeavesRoomForNone")
            .when(output("6000", "191", "100"))
            .options({{1007, "0", "Disable"}, {1007, "1", "Disable"}}),
        Scenario("Width256LeavesRoomForBoth")
            .optionsGiven({{1007, "0", "Disable"}, {1007, "1", "Disable"}})
            .when(output("6000", "256", "100"))
            .options({{1007, "0", "Enable"}, {1007, "1", "Enable"}}),
        Scenario("WithoutItsRowTheLayoutIsNotWritten")
            .given({{1007, "0"}})
            .without({54})
            .when(output("6000", "191", "100"))
            .options({{1007, "0", "Enable"}, {1007, "1", "Enable"}})
            .diff({{3241, "6000"}, {3237, "191"}, {3243, "191"}, {3238, "100"}, {3244, "100"}, {3239, "191"},
                   {3240, "100"}}),
        Scenario("ThreeDDoublesTheRate")
            .given({{2359, "1"}, {2360, "0"}})
            .when(output("5994", "1920", "1080"))
            .window({"SetScreenRes(1920x1080@119.88)"}),
        Scenario("ThreeDSideBySideKeepsTheRate")
            .given({{2359, "1"}, {2360, "2"}})
            .when(output("5994", "1920", "1080"))
            .window({"SetScreenRes(1920x1080@59.94)"}),
        Scenario("TheSendingCardModeLeavesTheScreenText")
            .given({{3210, "2"}, {2102, "0"}})
            .when(output("6000", "1920", "1080"))
            .sends({"window0 1920x1080+0+0"})
            .window({}),
        Scenario("PicturesInPictureThatFillTheScreenFollowAndTheOthersGetTheirChoiceBack")
            .given({{2112, "0"}, {2122, "1"}})
            .optionsGiven({{2122, "0", "Disable"}})
            .when(output("6000", "1920", "1080"))
            .sends({"window1 1920x1080+100+50"})
            .options({{2122, "0", "Enable"}})
            .row(189, {"SetParaEntry(2122,,2)"}),
        Scenario("TheChoiceStaysBlockedWhileTheMosaicScreenIsOn")
            .given({{2122, "1"}, {1040, "1"}})
            .optionsGiven({{2122, "0", "Disable"}})
            .when(output("6000", "1920", "1080"))
            .options({{2122, "0", "Disable"}}),
        Scenario("BypassFollowsTheMainInput")
            .given(join({slot(2, "3", "1920", "1080", "16667"), {{3210, "2"}}}))
            .when(bypass("5000", "3840", "1080"))
            .window({"SetScreenRes(3840x1080@60)"}),
        Scenario("BypassOfAMainInputWithoutPeriodShows60")
            .given(join({slot(2, "3", "1920", "1080", "0"), {{3210, "2"}}}))
            .when(bypass("5000", "3840", "1080"))
            .window({"SetScreenRes(3840x1080@60)"}),
        Scenario("BypassOfAMainInputWithoutTimingShowsTheBypassRate")
            .given(join({slot(2, "0", "1920", "1080", "16667"), {{3210, "2"}}}))
            .when(bypass("5000", "3840", "1080"))
            .window({"SetScreenRes(3840x1080@50)"}),
        Scenario("BypassInAnotherModeShowsNothing")
            .given(slot(2, "3", "1920", "1080", "16667"))
            .when(bypass("5000", "3840", "1080"))
            .sends({})
            .window({}),
    };
}

INSTANTIATE_TEST_SUITE_P(OutputResolution, Reports, ::testing::ValuesIn(outputs()), scenarioName);

// ---------------------------------------------------------------------------------------------------------------
// Input slots

std::vector<Scenario> inputSlots()
{
    const std::vector<Item> layersOnOtherSlots = {{2111, "0"}, {2121, "1"}};
    const std::vector<Item> fullHd60 = slot(2, "3", "1920", "1080", "16667");
    const std::vector<Item> ref1080 = {{3239, "1920"}, {3240, "1080"}, {3241, "6000"}};
    return {
        Scenario("AStableSlotShownPixelToPixelByTheMainLayer")
            .given(join({layersOnOtherSlots, {{2102, "1"}}}))
            .inputs({{2, 0x69}})
            .when({{3261, "105", kReport}, {3262, "0", kReport}, {3263, "3", kReport}, {3264, "1920", kReport},
                   {3265, "1080", kReport}, {3266, "16667", kReport}, {3267, "0", kReport}})
            .sends({"window0 1920x1080+0+0"})
            .diff({{3261, "105"}, {3263, "3"}, {3264, "1920"}, {3265, "1080"}, {3266, "16667"}, {2103, "1920"},
                   {2104, "1080"}})
            .flags({{2108, true}})
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080@60)"})
            .row(349, {"SetParaEntry(2314,RGB 4:4:4,2)"})
            .row(217, {"setTwoArrow(false)"}),
        Scenario("LosingTheSignalClosesTheCropPageAndShowsNoSignal")
            .given(join({layersOnOtherSlots, fullHd60, {{2102, "1"}}}))
            .when(steps({stateThenPeriod(2, "3", "16667"), stateThenPeriod(2, "0", "16667")}))
            .sends({"window0 1920x1080+0+0"})
            .flags({{2108, false}})
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080@60)", "slot_SetLayerState(0,1)"}),
        Scenario("InTheSendingCardModeTheMainCropPageIsLeft")
            .given(join({layersOnOtherSlots, fullHd60, {{3210, "2"}}}))
            .when(period(2, "16667"))
            .flags({{2108, false}})
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080@60)"}),
        Scenario("APictureInPictureLosingItsSignalInTheSendingCardModeReportsNothing")
            .given(join({slot(2, "0", "1920", "1080", "16667"), {{3210, "2"}, {2101, "0"}, {2121, "1"}}}))
            .when(period(2, "16667"))
            .sends({})
            .window({})
            .queued({}),
        Scenario("InterlacedSource")
            .given(join({layersOnOtherSlots, slot(2, "3", "1920", "1080", "20000", "1")}))
            .when(period(2, "20000"))
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1920x1080i@50)"}),
        Scenario("AStableSlotWithoutPeriodShowsNoRate")
            .given(join({layersOnOtherSlots, slot(2, "3", "1280", "720", "0")}))
            .when(period(2, "0"))
            .queued({"slot_SetLayerState(0,0)", "slot_SetResState(0,1280x720@0)"}),
        Scenario("AWideSourceKeepsItsWidth")
            .given(join({layersOnOtherSlots, slot(2, "3", "40000", "1080", "16667"), {{2102, "1"}}}))
            .when(period(2, "16667"))
            .sends({"window0 40000x1080+0+0"}),
        Scenario("APictureInPictureShowsAFullHdSourcePixelToPixel")
            .given(join({slot(3, "3", "1920", "1080", "16667"), {{2101, "0"}, {2111, "3"}, {2112, "1"}}}))
            .when(period(3, "16667"))
            .sends({"window1 1920x1080+100+50"})
            .diff({{2113, "1920"}, {2114, "1080"}})
            .queued({"slot_SetLayerState(1,0)", "slot_SetResState(1,1920x1080@60)"}),
        Scenario("AFullHdSourceOffersPixelToPixelAgain")
            .given(join({slot(3, "3", "1920", "1080", "16667"), {{2101, "0"}, {2111, "3"}, {2112, "0"}}}))
            .optionsGiven({{2112, "1", "Disable"}})
            .when(period(3, "16667"))
            .options({{2112, "1", "Enable"}})
            .row(178, {"SetParaEntry(2112,,2)"}),
        // 3840 x 2160 = 8,294,400 pixels, beyond what a picture-in-picture shows 1:1 (in 16 bits it would wrap).
        Scenario("AnUltraHdSourceIsTooLargeForAPictureInPicture")
            .given(join({slot(3, "3", "3840", "2160", "16667"), {{2101, "0"}, {2111, "3"}, {2112, "0"}}}))
            .optionsGiven({{2112, "1", "Disable"}})
            .when(period(3, "16667"))
            .sends({})
            .options({{2112, "1", "Disable"}})
            .row(178, {})
            .queued({"slot_SetLayerState(1,0)", "slot_SetResState(1,3840x2160@60)"}),
        Scenario("TheSyncInputSetsTheOutputRateWhateverItsState")
            .given(join({ref1080, slot(2, "0", "1920", "1080", "16683"), {{2350, "1"}, {2351, "3"}}}))
            .when(period(2, "16683"))
            .diff({{3241, "5994"}})
            .window({"SetScreenRes(1920x1080@59.94)"}),
        Scenario("ASyncInputFarFromTheOutputRateKeepsIt")
            .given(join({ref1080, slot(2, "3", "1920", "1080", "20000"), {{2350, "1"}, {2351, "3"}}}))
            .when(period(2, "20000"))
            .diff({})
            .window({"SetScreenRes(1920x1080@60)"}),
        Scenario("ASyncInputWithoutAnOutputRateGives60")
            .given(join({slot(2, "3", "1920", "1080", "20000"),
                         {{3239, "1920"}, {3240, "1080"}, {2350, "1"}, {2351, "3"}}}))
            .when(period(2, "20000"))
            .diff({{3241, "6000"}})
            .window({"SetScreenRes(1920x1080@60)"}),
        Scenario("ASyncInputIn3DShowsTheDoubledRate")
            .given(join({ref1080, slot(2, "3", "1920", "1080", "16683"),
                         {{2350, "1"}, {2351, "3"}, {2359, "1"}, {2360, "0"}}}))
            .when(period(2, "16683"))
            .diff({{3241, "5994"}})
            .window({"SetScreenRes(1920x1080@119.88)"}),
        Scenario("ASendingCardMainInputLosingItsSignalShows60")
            .given(join({slot(0, "0", "1920", "1080", "16667"),
                         {{3210, "2"}, {2101, "0"}, {3239, "3840"}, {3240, "1080"}}}))
            .when(period(0, "16667"))
            .diff({})
            .window({"SetScreenRes(3840x1080@60)"}),
        Scenario("ASendingCardReferenceSetsTheOutputRate")
            .given(join({slot(4, "3", "1920", "1080", "20000"),
                         {{3210, "2"}, {2350, "1"}, {3239, "3840"}, {3240, "1080"}}}))
            .inputs({{4, 254}})
            .when(period(4, "20000"))
            .diff({{3241, "5000"}})
            .window({"SetScreenRes(3840x1080@50)"}),
        Scenario("TheSourceLedsFollowEveryPeriodReport")
            .given(fullHd60)
            .mainMenu()
            .when(steps({period(2, "16667"), period(5, "16667")}))
            .menu({"UpdateSourceLedStatus()", "UpdateSourceLedStatus()"})
            .signalsOut({}),
        Scenario("TheInputUnderTestGetsStableThenLosesItsSignal")
            .given(fullHd60)
            .mainMenu(3, 2)
            .when(steps({stateThenPeriod(2, "3", "16667"), stateThenPeriod(2, "0", "16667")}))
            .signalsOut({"Source_Stable", "update_menuitem(2,2)"}),
        Scenario("AnotherSlotsReportDoesNotHideTheLoss")
            .given(fullHd60)
            .mainMenu(3, 2)
            .when(steps({stateThenPeriod(2, "3", "16667"), stateThenPeriod(5, "0", "16667"),
                         stateThenPeriod(2, "0", "16667")}))
            .signalsOut({"Source_Stable", "update_menuitem(2,2)"}),
        Scenario("AnotherSlotsSignalDoesNotFailTheInputUnderTest")
            .given(fullHd60)
            .mainMenu(3, 2)
            .when(steps({stateThenPeriod(5, "3", "16667"), stateThenPeriod(2, "0", "16667")}))
            .signalsOut({}),
        Scenario("WithoutTheProductionTestNothingIsMarked")
            .given(fullHd60)
            .mainMenu(0, 2)
            .when(steps({stateThenPeriod(2, "3", "16667"), stateThenPeriod(2, "0", "16667")}))
            .signalsOut({}),
        Scenario("TheReferenceInputPassesTheGenlockCell")
            .given(slot(4, "3", "1920", "1080", "16667"))
            .inputs({{4, 254}})
            .mainMenu(3, 0)
            .when(period(4, "16667"))
            .signalsOut({"update_menuitem(19,1)"}),
        Scenario("TheDviBackupShowsItsArrowsWhenBothSourcesHaveASignal")
            .given(join({fullHd60, slot(3, "3", "1920", "1080", "16667"), {{2342, "1"}}}))
            .inputs({{2, 0x69}, {3, 0x6A}})
            .when(period(2, "16667"))
            .row(216, {"setTwoArrow(false)"})
            .row(217, {"setTwoArrow(true)"})
            .row(218, {"setTwoArrow(false)"}),
        Scenario("TheDviBackupHasNoArrowsWhenOneSourceHasNoSignal")
            .given(join({fullHd60, slot(3, "0", "1920", "1080", "16667"), {{2342, "1"}}}))
            .inputs({{2, 0x69}, {3, 0x6A}})
            .when(period(2, "16667"))
            .row(217, {"setTwoArrow(false)"}),
        Scenario("WithoutTheBackupPageTheArrowsAreLeft")
            .given(join({fullHd60, slot(3, "3", "1920", "1080", "16667"), {{2342, "1"}}}))
            .inputs({{2, 0x69}, {3, 0x6A}})
            .without({115})
            .when(period(2, "16667"))
            .row(217, {}),
        Scenario("TheColourSpaceOfAnHdmi2SlotShowsOnItsPage")
            .inputs({{1, 0x62}})
            .when(3260, "1", kReport)
            .row(327, {"SetParaEntry(2309,YCbCr 4:2:2,2)"})
            .row(305, {})
            .row(349, {}),
        Scenario("TheColourSpaceOfACompositeSlotHasNoPage")
            .inputs({{1, 0x40}})
            .when(3260, "2", kReport)
            .row(305, {})
            .row(327, {})
            .row(349, {})
            .row(371, {})
            .row(388, {}),
        Scenario("AnUnknownColourSpaceEmptiesTheSdiText")
            .inputs({{4, 0x30}})
            .when(3281, "7", kReport)
            .row(388, {"SetParaEntry(2322,,2)"}),
    };
}

INSTANTIATE_TEST_SUITE_P(InputSlot, Reports, ::testing::ValuesIn(inputSlots()), scenarioName);

// A slot the device has not listed has no source code: its colour space is shown on no page (as a zero record it
// would land on the DVI1 page, code 0x00) and the list of reported slots is left as it is.
TEST_F(LayerHarness, TheColourSpaceOfAnUnlistedSlotIsShownNowhere)
{
    Scenario s("unlisted");
    prepare(s);
    processor->SetParaToXml("1", item(3260), kReport);
    for (int r : {305, 327, 349, 371, 388})
        EXPECT_TRUE(rows.at(r)->log.calls().isEmpty()) << r;
    EXPECT_TRUE(ZORV::Proto3rdReceiveParse::inputSourceCode.isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Ports and optical outputs

std::vector<Step> allTen(int first, const char* v, ZORV::ENUM_MODE_SET_XML mode, int count = 10)
{
    std::vector<Step> s;
    for (int p = 0; p < count; ++p)
        s.push_back({first + p, v, mode});
    return s;
}

std::vector<Scenario> ports()
{
    QStringList opt1View = {"SetPortName(OPT1)", "SetOPTLinkState(0,1)"};
    opt1View << tenPorts("SetNetState", 0);
    opt1View[4] = "SetNetState(2,2)"; // port 2 is a backup port with a link behind output 1
    return {
        Scenario("APortLinkDuringThePortTestPassesItsCell")
            .mainMenu(3)
            .when(3314, "1", kReport)
            .window({"SetNetState(4,1)"})
            .signalsOut({"update_menuitem(9,1)"}),
        Scenario("NoLinkMarksNothing")
            .mainMenu(3)
            .when(3314, "0", kReport)
            .window({"SetNetState(4,0)"})
            .signalsOut({}),
        Scenario("AllTenBackupPortsMakeTheDeviceTheBackup")
            .when(allTen(3320, "1", kReport))
            .diff({{1048, "1"}})
            .row(114, {"SetParaEntry(1048,1,2)"}),
        Scenario("NineBackupPortsChangeNothing")
            .when(allTen(3320, "1", kReport, 9))
            .diff({})
            .row(114, {}),
        Scenario("NoBackupPortMakesTheDevicePrimary")
            .given({{1048, "1"}})
            .when(3325, "0", kReport)
            .diff({{1048, "0"}})
            .row(114, {"SetParaEntry(1048,0,2)"}),
        Scenario("BackupPortsStoredByTheUserAreNotSummed")
            .when(allTen(3320, "1", kEdit))
            .row(114, {}),
        Scenario("WithoutItsRowTheDeviceBackupIsLeft")
            .without({114})
            .when(allTen(3320, "1", kReport))
            .diff({}),
        Scenario("TheSameBackupStateTwiceRedrawsOnce")
            .when({{3333, "1", kReport}, {3333, "1", kReport}})
            .window({"SetNetState(3,0)"}),
        Scenario("SecondOutputBackupFollowsTheOppositePortInBackupMode")
            .given({{1057, "0"}})
            .when(3383, "1", kReport)
            .window2({"SetLightState(3,2)"}),
        Scenario("SecondOutputBackupCopiesThePortInCopyMode")
            .given({{1057, "1"}})
            .when(3383, "1", kReport)
            .window2({"SetLightState(3,1)"}),
        Scenario("PortActivityOnTheFiberWindow")
            .when(3365, "1", kReport)
            .fiberWindow({"SetNetActState(5,1)"}),
        Scenario("AnOpticalLinkWithAnOpticalInputSignalShowsTheSendingPorts")
            .given({{3284, "3"}})
            .inputs({{5, 0xE9}})
            .when({{3395, "1", kReport}, {3395, "1", kReport}})
            .window2(QStringList {"SetPortName(Port)"} + tenPorts("SetNetState", 0))
            .fiberWindow({"SetOPTLinkState(0,1)"}),
        Scenario("AnOpticalInputWithoutSignalShowsTheFirstOpticalOutput")
            .given({{3395, "1"}, {3322, "1"}, {3372, "1"}})
            .inputs({{5, 0xE9}})
            .when(3284, "0", kReport)
            .window2(opt1View),
        Scenario("TheSecondOpticalInputsSignalAlsoCounts")
            .given({{3395, "1"}})
            .inputs({{6, 0xEA}})
            .when(3291, "1", kReport)
            .window2(QStringList {"SetPortName(Port)"} + tenPorts("SetNetState", 0)),
        Scenario("TheSecondOpticalLinkDuringThePortTestPassesItsCell")
            .mainMenu(3)
            .when(3396, "1", kReport)
            .window2(QStringList {"SetOPTLinkState(1,1)"} + tenPorts("SetLightState", 0))
            .fiberWindow({"SetOPTLinkState(1,1)"})
            .signalsOut({"update_menuitem(16,1)"}),
    };
}

INSTANTIATE_TEST_SUITE_P(Port, Reports, ::testing::ValuesIn(ports()), scenarioName);

TEST_F(LayerHarness, TheBackupSummaryIsTheChoiceOfTheDeviceBackupItem)
{
    Scenario s("summary");
    prepare(s);
    for (int p = 0; p < 10; ++p)
        processor->SetParaToXml("1", item(3320 + p), kReport);
    EXPECT_EQ("1", record(1048).Choice);
}

// ---------------------------------------------------------------------------------------------------------------
// Synchronisation, calibration

std::vector<Scenario> syncs()
{
    const std::vector<Item> locked = {{2350, "1"}, {2351, "0"}, {3239, "1920"}, {3240, "1080"}, {3241, "6000"}};
    const std::vector<std::pair<int, int>> reference = {{0, 254}};
    return {
        Scenario("SyncOffChangesNothing")
            .given(slot(0, "3", "1920", "1080", "16683"))
            .inputs(reference)
            .when(3393, "3", kReport)
            .window({})
            .queued({}),
        Scenario("AReferenceNearTheOutputRateIsShown")
            .given(join({locked, slot(0, "3", "1920", "1080", "16683")}))
            .inputs(reference)
            .when(3393, "3", kReport)
            .window({"SetScreenRes(1920x1080@59.94)"})
            .queued({"slot_SetSynModeState(2)", "slot_SetSynModeState(3,3)"})
            .diff({{3393, "3"}}), // the rate it shows is not kept as the output rate
        Scenario("AReferenceFarFromTheOutputRateShowsTheCurrentRate")
            .given(join({locked, slot(0, "3", "1920", "1080", "20000")}))
            .inputs(reference)
            .when(3393, "2", kReport)
            .window({"SetScreenRes(1920x1080@60)"})
            .queued({"slot_SetSynModeState(0)", "slot_SetSynModeState(3,2)"}),
        Scenario("WithoutAnOutputRateOrAMainSignalShows60")
            .given(join({locked, slot(0, "3", "1920", "1080", "20000"), {{3241, "0"}}}))
            .inputs(reference)
            .when(3393, "4", kReport)
            .window({"SetScreenRes(1920x1080@60)"})
            .queued({"slot_SetSynModeState(3)", "slot_SetSynModeState(3,4)"}),
        Scenario("WithoutAnOutputRateTheMainSourceRateIsShown")
            .given(join({locked, slot(0, "3", "1920", "1080", "16683"), slot(2, "3", "1280", "720", "20000"),
                         {{3241, "0"}}}))
            .inputs(reference)
            .when(3393, "0", kReport)
            .window({"SetScreenRes(1920x1080@50)"})
            .queued({"slot_SetSynModeState(1)", "slot_SetSynModeState(3,0)"}),
        Scenario("AChosenInputIsTheReference")
            .given(join({locked, slot(2, "3", "1920", "1080", "16683"), {{2351, "3"}}}))
            .when(3393, "1", kReport)
            .window({"SetScreenRes(1920x1080@59.94)"})
            .queued({"slot_SetSynModeState(1)", "slot_SetSynModeState(3,1)"}),
        Scenario("AReferenceWithoutPeriodNeverDivides")
            .given(join({locked, slot(0, "3", "1920", "1080", "0")}))
            .inputs(reference)
            .when(3393, "3", kReport)
            .window({"SetScreenRes(1920x1080@60)"}),
        Scenario("ThreeDDoublesTheShownRate")
            .given(join({locked, slot(0, "3", "1920", "1080", "16683"), {{2359, "1"}, {2360, "0"}}}))
            .inputs(reference)
            .when(3393, "3", kReport)
            .window({"SetScreenRes(1920x1080@119.88)"}),
        Scenario("AnUnknownStateOnlyPassesItsText")
            .given(join({locked, slot(0, "0", "1920", "1080", "16683")}))
            .inputs(reference)
            .when(3393, "9", kReport)
            .queued({"slot_SetSynModeState(0,9)"}),
        Scenario("CalibrationBeforeTheHomeWindowsAreSetUpDoesNothing")
            .when(3408, "1", kReport)
            .queued({}),
        Scenario("CalibrationSucceeded")
            .afterStart()
            .when(3408, "1", kReport)
            .queued({"slot_ReturnToMainSoft(true)", "slot_soft_calibrate(1)"}),
        Scenario("CalibrationFailed")
            .afterStart()
            .when(3408, "0", kReport)
            .queued({"slot_ReturnToMainSoft(true)", "slot_soft_calibrate(0)"}),
        Scenario("CalibrationOfAnotherStateOnlyReturnsHome")
            .afterStart()
            .when(3408, "5", kReport)
            .queued({"slot_ReturnToMainSoft(true)"}),
        Scenario("CalibrationStoredByTheUserDoesNothing")
            .afterStart()
            .when(3408, "1", kEdit)
            .queued({}),
    };
}

INSTANTIATE_TEST_SUITE_P(Sync, Reports, ::testing::ValuesIn(syncs()), scenarioName);

// ---------------------------------------------------------------------------------------------------------------
// Home windows that are not there

std::vector<Scenario> withoutWindows()
{
    return {
        Scenario("LayerSwitch").withoutHomeWindows().when(2110, "1", kEdit).diff({{2110, "1"}, {1019, "1"}}),
        Scenario("SendingCardSource")
            .withoutHomeWindows()
            .given({{3210, "2"}})
            .when(2101, "2", kEdit)
            .diff({{3241, "6000"}}),
        Scenario("LayoutTemplate")
            .withoutHomeWindows()
            .given({{3239, "1920"}, {3240, "1080"}})
            .when(1007, "1", kEdit)
            .sends({"window0 960x1080+480+0", "window1 480x1080+0+0", "2110=1", "window2 480x1080+1440+0", "2120=1",
                    "1019=1"}),
        Scenario("OutputResolution")
            .withoutHomeWindows()
            .when(output("6000", "1920", "1080"))
            .diff({{3241, "6000"}, {3237, "1920"}, {3243, "1920"}, {3238, "1080"}, {3244, "1080"}, {3239, "1920"},
                   {3240, "1080"}}),
        Scenario("PortReports")
            .withoutHomeWindows()
            .inputs({{5, 0xE9}})
            .when({{3284, "3", kReport}, {3395, "1", kReport}, {3365, "1", kReport}, {3383, "1", kReport},
                   {3396, "1", kReport}, {3284, "0", kReport}})
            .window({})
            .window2({})
            .fiberWindow({}),
        Scenario("SyncState")
            .withoutHomeWindows()
            .given({{2350, "1"}})
            .when(3393, "3", kReport)
            .window({})
            .queued({"slot_SetSynModeState(2)", "slot_SetSynModeState(0,3)"}),
    };
}

INSTANTIATE_TEST_SUITE_P(WithoutHomeWindows, Reports, ::testing::ValuesIn(withoutWindows()), scenarioName);

// ---------------------------------------------------------------------------------------------------------------
// OSD options

TEST_F(LayerHarness, EachOsdOptionReportEnablesOrBlocksItsChoice)
{
    Scenario s("osd");
    prepare(s);
    ZORV::ST_ItemInfo osd;
    osd.Index = item(1009);
    for (int o = 0; o < 8; ++o) {
        osd.Params.insert(QString::number(o), QStringLiteral("OSD%1").arg(o));
        osd.Params1.insert(QString::number(o), QStringLiteral("Enable"));
    }
    store->AddMenuItem(item(1009), osd); // as the row does when it is made
    processor->SetParaToXml("0", item(3414), kReport);
    processor->SetParaToXml("1", item(3419), kReport);
    processor->SetParaToXml("1", item(3412), kEdit);
    const ZORV::ST_ItemInfo after = record(1009);
    EXPECT_EQ("Disable", after.Params1.value("2"));
    EXPECT_EQ("Enable", after.Params1.value("7"));
    EXPECT_EQ("Enable", after.Params1.value("0"));
    EXPECT_EQ((QStringList {"SetParaEntry(1009,,2)", "SetParaEntry(1009,,2)", "SetParaEntry(1009,,2)"}),
              rows.at(56)->log.calls());

    resetRegistry(); // without its row the change is not written
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get()));
    ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get()));
    processor->SetParaToXml("0", item(3419), kReport);
    EXPECT_EQ("Enable", record(1009).Params1.value("7"));
}

// ---------------------------------------------------------------------------------------------------------------
// Readiness: each daemon's report sets its flag, then hands over to the start completion, which finishes the
// start-up only when it finds both flags set.

class ReadinessProbe : public ZORV::ParaProcess {
public:
    ReadinessProbe() : ParaProcess(ZORV::ENUM_PARAPROCESS) {}
    // The flags as the start completion finds them.
    void DeviceStartComplateHandle() override
    {
        calls << QStringLiteral("gridd:%1,plinthd:%2").arg(int {m_bGriddReady}).arg(int {m_bPlinthdReady});
    }
    QStringList calls;
};

struct ReadinessCase {
    const char* name;
    std::vector<Step> reports;
    bool plinthdAtStart;
    QStringList calls;
};

std::ostream& operator<<(std::ostream& os, const ReadinessCase& c) { return os << c.name; }

const ReadinessCase kReadiness[] = {
    {"NothingReportedHandsNothingOver", {}, true, {}},
    {"TheDaemonReadyWithTheSendingCardDaemonReadyFromTheStart", {{3427, "1", kReport}}, true,
     {"gridd:1,plinthd:1"}},
    {"TheSendingCardDaemonAloneLeavesTheDaemonUnready", {{3428, "1", kReport}}, false, {"gridd:0,plinthd:1"}},
    {"TheSendingCardDaemonFirstThenTheDaemon",
     {{3428, "1", kReport}, {3427, "1", kReport}},
     false,
     {"gridd:0,plinthd:1", "gridd:1,plinthd:1"}},
    {"TheDaemonFirstThenTheSendingCardDaemon",
     {{3427, "1", kReport}, {3428, "1", kReport}},
     false,
     {"gridd:1,plinthd:0", "gridd:1,plinthd:1"}},
    {"ALaterReportHandsOverAgain",
     {{3427, "1", kReport}, {3427, "1", kReport}},
     true,
     {"gridd:1,plinthd:1", "gridd:1,plinthd:1"}},
    {"AnyModeAndValueCount", {{3428, "", kEdit}, {3427, "0", kEdit}}, false,
     {"gridd:0,plinthd:1", "gridd:1,plinthd:1"}},
};

class Readiness : public StoreHarness, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(Readiness, EachReportSetsItsFlagBeforeTheStartCompletion)
{
    const ReadinessCase& c = GetParam();
    ReadinessProbe probe;
    probe.m_bPlinthdReady = c.plinthdAtStart;
    for (const Step& s : c.reports)
        probe.SetParaToXml(QString::fromUtf8(s.value), item(s.index), s.mode);
    EXPECT_EQ(c.calls, probe.calls);
}

INSTANTIATE_TEST_SUITE_P(Table, Readiness, ::testing::ValuesIn(kReadiness),
                         [](const ::testing::TestParamInfo<ReadinessCase>& i) { return std::string(i.param.name); });

TEST_F(StoreHarness, TheReadinessReportsReachTheStartCompletion)
{
    LogCapture log;
    processor->SetParaToXml("1", item(3428), kReport);
    const int first = log.count("DeviceStartComplateHandle");
    EXPECT_GE(first, 1);
    EXPECT_FALSE(processor->m_bGriddReady);
    processor->SetParaToXml("1", item(3427), kReport);
    EXPECT_GT(log.count("DeviceStartComplateHandle"), first);
    EXPECT_TRUE(processor->m_bGriddReady);
    EXPECT_TRUE(processor->m_bPlinthdReady);
}

} // namespace
