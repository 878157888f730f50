// The menu-change sender: every row of its table, from the item and the value the user stored to the frames the
// daemon link queues (or the result and nothing sent); the dispatch; and the holding back of knob steps.

#include "senderharness.h"

#include "proto3rdpackage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zorv::fpxtest;
using ZORV::Proto3rdSend;

struct RowCase {
    std::string name;
    int index;
    QString value;
    QMap<int, QString> store; // other items the handler reads back
    int result;
    std::vector<SentFrame> frames;
    const char* pending = nullptr; // a handler not built yet: its name
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

RowCase frames(std::string name, int index, QString value, std::vector<SentFrame> out, QMap<int, QString> store = {})
{
    return RowCase {std::move(name), index, std::move(value), std::move(store), 0, std::move(out)};
}

// A row whose handler is not built yet: it logs, sends nothing and answers 1.
RowCase pending(int index, const char* handler)
{
    return RowCase {std::string(handler) + "_" + std::to_string(index), index, "1", {}, 1, {}, handler};
}

SentFrame w(uint32_t reg, std::initializer_list<int> data) { return writeFrame(reg, data); }

const QMap<int, QString> kMainWindow {{2103, "1920"}, {2104, "1080"}, {2105, "0"}, {2106, "0"}};
const QMap<int, QString> kPip1Window {{2113, "640"}, {2114, "480"}, {2115, "-100"}, {2116, "50"}};
const QMap<int, QString> kPip2Window {{2123, "3840"}, {2124, "2160"}, {2125, "32768"}, {2126, "-32768"}};
const std::vector<SentFrame> kMainGeometry {
    w(0x13020015, {0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x07, 0, 0, 0x38, 0x04, 0, 0})};
const std::vector<SentFrame> kPip1Geometry {
    w(0x13020045, {0x9C, 0xFF, 0xFF, 0xFF, 0x32, 0, 0, 0, 0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0})};
const std::vector<SentFrame> kPip2Geometry {
    w(0x13020075, {0, 0x80, 0, 0, 0, 0x80, 0xFF, 0xFF, 0x00, 0x0F, 0, 0, 0x70, 0x08, 0, 0})};

class Rows : public SenderTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(Rows, TurnTheStoredValueIntoFrames)
{
    const RowCase& c = GetParam();
    storeValues(c.store);
    LogCapture log;
    EXPECT_EQ(c.result, change(c.index, c.value));
    EXPECT_EQ(c.frames, sent());
    if (c.pending != nullptr) {
        EXPECT_EQ(1, log.count(QStringLiteral("Proto3rdSend::%1 not built yet").arg(c.pending)));
    }
    EXPECT_FALSE(log.contains(QStringLiteral("No Hander!")));
    EXPECT_EQ(c.index, Proto3rdSend::mSendIndexCur);
}

// Every row of the table, in its order.
INSTANTIATE_TEST_SUITE_P(
    Table, Rows,
    ::testing::Values(
        pending(1, "AcceptLightNessChanged"), pending(1002, "SolidifyScanner"), pending(2000, "BoxRowSValueChanged"),
        pending(2001, "BoxColumnsValueChanged"), pending(2002, "ContainerCapacityValueChanged"),
        pending(2003, "ScreenLineValueChanged"), pending(2380, "AdvancedTurnOnSwitchValueChanged"),
        pending(2381, "AdvancedTurnOnNetPortValueChanged"), pending(2387, "AdvancedTurnOnApply"),
        // 2013 stands twice; its handler runs once.
        pending(2013, "ScannerMapping"), pending(2004, "LoadBoxCFGFile"), pending(2005, "LoadBoxCFGFile"),
        pending(2006, "LoadBoxCFGFile"), pending(2007, "LoadBoxCFGFile"), pending(2008, "LoadBoxCFGFile"),
        pending(2009, "LoadBoxCFGFile"), pending(2010, "LoadBoxCFGFile"), pending(2011, "LoadBoxCFGFile"),
        pending(3021, "EDIDApplyHTML1Submit"), pending(3033, "EDIDApplyHTML2Submit"),
        pending(3045, "EDIDApplyDVI1Submit"), pending(3057, "EDIDApplyDVI2Submit"),
        pending(3025, "BrightnessHDMI1ValueChanged"), pending(3037, "BrightnessHDMI2ValueChanged"),
        pending(3049, "BrightnessDVI1ValueChanged"), pending(3061, "BrightnessDVI2ValueChanged"),
        pending(3066, "BrightnessSDIValueChanged"), pending(3026, "ContrastValueHDMI1Changed"),
        pending(3038, "ContrastValueHDMI2Changed"), pending(3050, "ContrastValueDVI1Changed"),
        pending(3062, "ContrastValueDVI2Changed"), pending(3067, "ContrastValueSDIChanged"),
        pending(3027, "SaturationValueHDMI1Changed"), pending(3039, "SaturationValueHDMI2Changed"),
        pending(3051, "SaturationValueDVI1Changed"), pending(3063, "SaturationValueDVI2Changed"),
        pending(3068, "SaturationValueSDIChanged"), pending(3028, "HueValueHDMI1Changed"),
        pending(3040, "HueValueHDMI2Changed"), pending(3052, "HueValueDVI1Changed"),
        pending(3064, "HueValueDVI2Changed"), pending(3069, "HueValueSDIChanged"),
        pending(3029, "InQualityHDMI1Reset"), pending(3041, "InQualityHDMI2Reset"),
        pending(3053, "InQualityDVI1Reset"), pending(3065, "InQualityDVI2Reset"), pending(3070, "InQualitySDIReset"),
        frames("ColorRangeHdmi1On", 2302, "1", {w(0x13050013, {1})}),
        frames("ColorRangeHdmi2On", 2307, "1", {w(0x13050027, {1})}),
        frames("ColorRangeHdmi2Two", 2307, "2", {w(0x13050027, {0})}),
        frames("ColorRangeDvi1Off", 2312, "0", {w(0x1305003B, {0})}),
        frames("ColorRangeDvi2On", 2317, "1", {w(0x1305004F, {1})}),
        pending(3075, "InputMosaicParaChanged"), pending(1008, "OSD_SwitchChanged"),
        pending(1009, "OSD_ChoiceChanged"), pending(1010, "OSD_HorStartChanged"),
        pending(1011, "OSD_VerStartChanged"), pending(1012, "OSD_PriorityChanged"),
        frames("StatusMainOff", 2100, "0", {w(0x13020010, {0})}),
        frames("StatusPip1On", 2110, "1", {w(0x13020040, {1})}),
        frames("StatusPip2Off", 2120, "0", {w(0x13020070, {0})}),
        frames("StatusPip2AnyOtherText", 2120, "on", {w(0x13020070, {1})}),
        pending(2101, "InputSourceMAINChanged"), pending(2111, "InputSourcePIP1Changed"),
        pending(2121, "InputSourcePIP2Changed"),
        frames("WidthMain", 2103, "1920", kMainGeometry, kMainWindow),
        frames("WidthPip1", 2113, "640", kPip1Geometry, kPip1Window),
        frames("WidthPip2", 2123, "3840", kPip2Geometry, kPip2Window),
        frames("HeightMain", 2104, "1080", kMainGeometry, kMainWindow),
        frames("HeightPip1", 2114, "480", kPip1Geometry, kPip1Window),
        frames("HeightPip2", 2124, "2160", kPip2Geometry, kPip2Window),
        frames("XMain", 2105, "0", kMainGeometry, kMainWindow),
        frames("XPip1", 2115, "-100", kPip1Geometry, kPip1Window),
        frames("XPip2", 2125, "32768", kPip2Geometry, kPip2Window),
        frames("YMain", 2106, "0", kMainGeometry, kMainWindow),
        frames("YPip1", 2116, "50", kPip1Geometry, kPip1Window),
        frames("YPip2", 2126, "-32768", kPip2Geometry, kPip2Window),
        // A geometry item that is no number is sent as 0.
        frames("GeometryNotANumber", 2103, "wide", {w(0x13020015, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
               {{2104, ""}, {2105, "x"}, {2106, "1.5"}}),
        frames("PriorityMain", 2107, "3", {w(0x13020013, {3})}),
        frames("PriorityPip1LowByte", 2117, "300", {w(0x13020043, {0x2C})}),
        frames("PriorityPip2", 2127, "1", {w(0x13020073, {1})}),
        frames("OpacityMain", 2109, "50", {w(0x1302003F, {50})}),
        frames("OpacityPip1", 2119, "100", {w(0x1302006F, {100})}),
        frames("OpacityPip2NotANumber", 2129, "half", {w(0x1302009F, {0})}),
        pending(3000, "ScreenMAINInterceptionSwitchChanged"), pending(3006, "ScreenPIP1InterceptionSwitchChanged"),
        pending(3012, "ScreenPIP2InterceptionSwitchChanged"),
        pending(3001, "InterceptionMAINHorWidthValueChanged"),
        pending(3007, "InterceptionPIP1HorWidthValueChanged"),
        pending(3013, "InterceptionPIP2HorWidthValueChanged"),
        pending(3002, "InterceptionMAINVerHeightValueChanged"),
        pending(3008, "InterceptionPIP1VerHeightValueChanged"),
        pending(3014, "InterceptionPIP2VerHeightValueChanged"),
        pending(3003, "InterceptionMAINHorStartPosValueChanged"),
        pending(3009, "InterceptionPIP1HorStartPosValueChanged"),
        pending(3015, "InterceptionPIP2HorStartPosValueChanged"),
        pending(3004, "InterceptionMAINVerStartPosValueChanged"),
        pending(3010, "InterceptionPIP1VerStartPosValueChanged"),
        pending(3016, "InterceptionPIP2VerStartPosValueChanged"), pending(2015, "OutRefreshRateChanged"),
        pending(1036, "SceneSaveItem"), pending(1037, "SceneLoadItem"), pending(1038, "SceneDeleteItem"),
        pending(1039, "SceneCopyItem"), pending(1040, "MosaicSwitchChanged"), pending(1043, "MosaicScreenChanged"),
        pending(1044, "MosaicScreenChanged"), pending(1045, "MosaicScreenChanged"),
        pending(1046, "MosaicScreenChanged"),
        // The reset row itself sends nothing.
        frames("MosaicReset", 1047, "", {}), pending(2389, "ScannerGammaChanged"),
        pending(2391, "ColorTempRChanged"), pending(2392, "ColorTempGChanged"), pending(2393, "ColorTempBChanged"),
        pending(1019, "SwitchEffectValueChanged"), pending(1020, "SwitchTimeValueChanged"),
        pending(1021, "ScreenNormalValueChanged"), pending(1022, "ScreenFreezeValueChanged"),
        pending(1023, "ScreenFTBValueChanged"), pending(1024, "ScreenFTBTimeValueChanged"),
        pending(2326, "TestPure"), pending(2327, "TestGradient"), pending(2328, "TestGrad"),
        pending(2331, "TestBrightnesss"), pending(2332, "TestSpace"), pending(2333, "TestSpeed"),
        pending(1048, "HotBackupChanged"), pending(1054, "HdcpSwitchChanged"), pending(1055, "LowLatencyChange"),
        pending(2352, "HdmiOutputMode"), pending(2355, "HdmiOutputResChange"),
        pending(2350, "SynchronizationStatusValueChanged"),
        pending(2351, "SynchronizationSourceChoiceValueChanged"), pending(2340, "InputSourceHotBackupSwitch"),
        pending(2341, "InputSourceHotBackupHDMI"), pending(2342, "InputSourceHotBackupDVI"),
        pending(2343, "InputSourceHotBackupMOSAIC"), pending(2359, "_3DStatusChanged"),
        pending(2360, "_3DSourceFormatChanged"), pending(2361, "_3DEyePriorChanged"),
        pending(3077, "_3DRightEyeStartChanged"), pending(3078, "_3DSignalDelayTimeChanged"),
        pending(3079, "_3DStartThirdEmitChanged"), pending(2356, "AudioSettingSelect"),
        pending(2357, "AudioSettingVolume"), pending(3080, "AudioSettingInputsourceHDMI1"),
        pending(3081, "AudioSettingInputsourceHDMI2"), pending(3082, "AudioSettingInputsourceDVI1"),
        pending(3083, "AudioSettingInputsourceDVI2"), pending(3084, "AudioSettingInputsourceSDI"),
        pending(3085, "AudioSettingInputsourceOPT11"), pending(3086, "AudioSettingInputsourceOPT12"),
        pending(3087, "AudioSettingInputsourceMOSAIC"), pending(1057, "Opt2ModeChange"), pending(1059, "SelfTest"),
        pending(1061, "FactoryResetPitchOnSaveIp"), pending(1062, "FactoryResetPitchOnSaveDate"),
        pending(1063, "FactoryResetPitchOn"), pending(1065, "CommunicationModeValueChanged"),
        pending(2374, "NetworkModelChanged"), pending(2378, "NetWorkApply"), pending(2379, "ResetNetClick"),
        pending(1068, "PhotoElectricityChange"), pending(1069, "SendcardMode"),
        pending(3397, "SendcardModeToSender"), pending(3398, "MAINWindowChangedtoSend"),
        pending(3399, "MAINWindowChangedtoSend")),
    [](const auto& info) { return info.param.name; });

TEST_F(SenderTest, AnItemWithoutAHandlerSendsNothing)
{
    LogCapture log;
    for (int index : {1058, 2102, 2108, 0, 3433}) {
        EXPECT_EQ(Proto3rdSend::kNoHandler, change(index, "1"));
        EXPECT_TRUE(log.contains(QStringLiteral("No Hander! enMenuIndex: %1").arg(index))) << index;
        EXPECT_EQ(index, Proto3rdSend::mSendIndexCur);
    }
    EXPECT_TRUE(link->frames.empty());
}

TEST_F(SenderTest, ARowRefusedByTheLinkAnswersDoneAndSaysSoInTheLog)
{
    link->accept = 0;
    LogCapture log;
    EXPECT_EQ(Proto3rdSend::kDone, change(2120, "1"));
    EXPECT_EQ(1, link->refused);
    EXPECT_TRUE(log.contains("CommunicationClientInterface SendMsg fail"));
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
    // The core itself answers 3.
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::PriorityValueChanged(ZORV::WINDOW_PIP1, "1"));
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::ColorRangeChanged(ZORV::CARD_DVI2, "1"));
}

struct CoreCase {
    std::string name;
    std::function<int()> run;
    int result;
    std::vector<SentFrame> frames;
};

void PrintTo(const CoreCase& c, std::ostream* os) { *os << c.name; }

class Cores : public SenderTest, public ::testing::WithParamInterface<CoreCase> {};

TEST_P(Cores, SendOneFrameForTheirCardOrWindow)
{
    const CoreCase& c = GetParam();
    EXPECT_EQ(c.result, c.run());
    EXPECT_EQ(c.frames, sent());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cores,
    ::testing::Values(
        CoreCase {"Brightness128", [] { return Proto3rdSend::BrightnessValueChanged(2, "128"); }, 0,
                  {w(0x13050029, {0x80})}},
        CoreCase {"BrightnessLowByte", [] { return Proto3rdSend::BrightnessValueChanged(0, "257"); }, 0,
                  {w(0x13050001, {0x01})}},
        CoreCase {"ContrastNotANumber", [] { return Proto3rdSend::ContrastValueChanged(7, "high"); }, 0,
                  {w(0x13050002 + 7 * 20, {0x00})}},
        CoreCase {"Saturation", [] { return Proto3rdSend::SaturationValueChanged(3, "64"); }, 0,
                  {w(0x13050004 + 3 * 20, {0x40})}},
        CoreCase {"HueMinus10", [] { return Proto3rdSend::HueValueChanged(1, "-10"); }, 0,
                  {w(0x13050019, {0xF6, 0xFF})}},
        CoreCase {"Hue180", [] { return Proto3rdSend::HueValueChanged(0, "180"); }, 0,
                  {w(0x13050005, {0xB4, 0x00})}},
        // An input that is not present: nothing goes out, whichever quality item it is.
        CoreCase {"BrightnessNoCard", [] { return Proto3rdSend::BrightnessValueChanged(255, "10"); }, 2, {}},
        CoreCase {"ContrastNoCard", [] { return Proto3rdSend::ContrastValueChanged(255, "10"); }, 2, {}},
        CoreCase {"SaturationNoCard", [] { return Proto3rdSend::SaturationValueChanged(255, "10"); }, 2, {}},
        CoreCase {"HueNoCard", [] { return Proto3rdSend::HueValueChanged(255, "10"); }, 2, {}},
        CoreCase {"ColorRangeNoCard",
                  [] { return Proto3rdSend::ColorRangeChanged(static_cast<ZORV::EnInputSourceCardNo>(255), "1"); },
                  2,
                  {}},
        CoreCase {"WindowBeyondPip2",
                  [] { return Proto3rdSend::WindowValueChanged(static_cast<ZORV::EnWindowIndex>(3), "1"); }, 2, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SenderTest, AWindowNumberBeyondTheThreeIsNamedInTheLog)
{
    LogCapture log;
    EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::WindowValueChanged(static_cast<ZORV::EnWindowIndex>(3), "1"));
    EXPECT_TRUE(log.contains("enWindowIndex invalid!: 3"));
    EXPECT_TRUE(store->log.calls().isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Knob steps

TEST_F(SenderTest, KnobStepsOnOneItemSendTheFirstAtOnceAndOnlyTheNewestOfTheRest)
{
    storeValues({{2103, "1920"}, {2104, "1080"}, {2106, "0"}});
    ASSERT_EQ(0, knobStep(2105, "10"));
    EXPECT_EQ(1u, link->frames.size()); // the first step at once
    ASSERT_EQ(0, knobStep(2105, "11"));
    EXPECT_EQ(1, proto->resets);
    EXPECT_TRUE(Proto3rdSend::mSendFlg);
    ASSERT_EQ(0, knobStep(2105, "12"));
    EXPECT_EQ(1, proto->resets); // the timer runs already
    EXPECT_EQ(1u, link->frames.size());
    proto->fire();
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    EXPECT_EQ(nullptr, Proto3rdSend::mSendDate);
    const std::vector<SentFrame> out = sent();
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(0x0A, static_cast<uint8_t>(out[0].data[0]));
    EXPECT_EQ(0x0C, static_cast<uint8_t>(out[1].data[0])); // 11 was never sent
    proto->fire();
    EXPECT_EQ(2u, link->frames.size()); // nothing held: the timer sends nothing
}

TEST_F(SenderTest, ContrastTurnedThroughFourValuesSendsTheFirstAndTheLast)
{
    // The cores of the per-input rows: the row names its item before the core runs.
    ZORV::g_bRotateFlg = true;
    for (const char* value : {"40", "41", "42", "43"}) {
        Proto3rdSend::mSendIndexCur = static_cast<ZORV::ENUM_MenuIndex>(3038);
        ASSERT_EQ(0, Proto3rdSend::ContrastValueChanged(1, value));
    }
    ZORV::g_bRotateFlg = false;
    proto->fire();
    EXPECT_EQ((std::vector<SentFrame> {w(0x13050016, {40}), w(0x13050016, {43})}), sent());
}

TEST_F(SenderTest, CommittingWithOkSendsTheFinalValueAtOnceThenWhatIsHeld)
{
    storeValues({{2113, "100"}, {2114, "100"}, {2115, "0"}});
    knobStep(2116, "5");
    knobStep(2116, "6");
    ASSERT_TRUE(Proto3rdSend::mSendFlg);
    ASSERT_EQ(0, change(2116, "6")); // OK: no knob step
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    const std::vector<SentFrame> out = sent();
    ASSERT_EQ(3u, out.size());
    for (const SentFrame& f : out)
        EXPECT_EQ(0x13020045u, f.reg);
    EXPECT_EQ(5, out[0].data[4]);
    EXPECT_EQ(6, out[1].data[4]);
    EXPECT_EQ(6, out[2].data[4]);
}

TEST_F(SenderTest, AStepOnAnotherItemGoesOutAtOnceBeforeTheHeldOne)
{
    storeValues({{2103, "200"}, {2104, "100"}, {2105, "0"}, {2106, "0"}});
    knobStep(2105, "1");
    knobStep(2105, "2"); // held
    ASSERT_EQ(0, knobStep(2106, "9"));
    const std::vector<SentFrame> out = sent();
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(1, out[0].data[0]);
    EXPECT_EQ(9, out[1].data[4]); // B at once
    EXPECT_EQ(2, out[2].data[0]); // then A's held step
    EXPECT_EQ(0, out[2].data[4]);
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
}

TEST_F(SenderTest, OnlyTheCoalescingHandlersTrackTheLastItem)
{
    storeValues({{2103, "200"}, {2104, "100"}, {2105, "0"}, {2106, "0"}});
    knobStep(2105, "1");
    EXPECT_EQ(2105, Proto3rdSend::mSendIndexLast);
    knobStep(2107, "2"); // priority sends at once and leaves the last item alone
    EXPECT_EQ(2105, Proto3rdSend::mSendIndexLast);
    EXPECT_EQ(2u, link->frames.size());
    knobStep(2105, "2"); // still the same item: held
    EXPECT_EQ(2u, link->frames.size());
    EXPECT_TRUE(Proto3rdSend::mSendFlg);
}

TEST_F(SenderTest, AFailedImmediateSendLeavesTheLastItemSoTheNextStepGoesOutAtOnce)
{
    storeValues({{2103, "200"}, {2104, "100"}, {2106, "0"}});
    link->accept = 0;
    LogCapture log;
    EXPECT_EQ(Proto3rdSend::kDone, knobStep(2105, "1")); // the row answers 0 ...
    EXPECT_EQ(Proto3rdSend::kSendFailed, [] {
        ZORV::g_bRotateFlg = true;
        Proto3rdSend::mSendIndexCur = static_cast<ZORV::ENUM_MenuIndex>(2105);
        const int r = Proto3rdSend::WindowValueChanged(ZORV::WINDOW_MAIN, "1"); // ... the core 3
        ZORV::g_bRotateFlg = false;
        return r;
    }());
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
    EXPECT_EQ(0, Proto3rdSend::mSendIndexLast);
    link->accept = INT_MAX;
    knobStep(2105, "2");
    EXPECT_EQ(1u, link->frames.size());
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
}

TEST_F(SenderTest, TheTimerReleasesAHeldWriteTheLinkRefuses)
{
    storeValues({{2103, "200"}, {2104, "100"}, {2106, "0"}});
    knobStep(2105, "1");
    knobStep(2105, "2");
    link->accept = 1;
    proto->fire();
    EXPECT_EQ(1, link->refused);
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    EXPECT_EQ(nullptr, Proto3rdSend::mSendDate);
}

// ---------------------------------------------------------------------------------------------------------------
// The instance, its collaborators and the read helpers

TEST_F(SenderTest, OneInstanceFindsItsCollaborators)
{
    EXPECT_EQ(sender, Proto3rdSend::getInstance());
    EXPECT_EQ(link, Proto3rdSend::m_pCommunication);
    EXPECT_EQ(proto, Proto3rdSend::m_pInter);
    EXPECT_EQ(store, Proto3rdSend::m_pParaProcess);
    EXPECT_EQ(ZORV::ENUM_PROTO3RD_SEND, sender->objectIndex());
    EXPECT_FALSE(ZORV::ZorvObject::IsExistFromPool(ZORV::ENUM_PROTO3RD_SEND));
    EXPECT_TRUE(sender->BuildHandshake(nullptr, {}));
}

TEST_F(SenderTest, WithoutCollaboratorsNothingIsSentAndNothingCrashes)
{
    Proto3rdSend::deleteInstance();
    resetRegistry();
    LogCapture log;
    sender = Proto3rdSend::getInstance();
    EXPECT_TRUE(log.contains("Proto3rdSend getQipc OBJ faild!"));
    EXPECT_TRUE(log.contains("Proto3rdSend Proto3rd OBJ faild!"));
    EXPECT_TRUE(log.contains("Inter OBJ faild!"));
    EXPECT_TRUE(log.contains("ParaProcess OBJ faild!"));
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::PriorityValueChanged(ZORV::WINDOW_MAIN, "1"));
    EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::WindowValueChanged(ZORV::WINDOW_MAIN, "1"));
    // Without the third-protocol object there is no timer to hold a step for.
    ZORV::g_bRotateFlg = true;
    Proto3rdSend::mSendIndexCur = Proto3rdSend::mSendIndexLast = static_cast<ZORV::ENUM_MenuIndex>(3025);
    EXPECT_EQ(Proto3rdSend::kSendFailed, Proto3rdSend::BrightnessValueChanged(0, "1"));
    ZORV::g_bRotateFlg = false;
    EXPECT_FALSE(Proto3rdSend::mSendFlg);
    EXPECT_TRUE(link->frames.empty());
}

TEST_F(SenderTest, TheLinkStateReadsGoOutInOrderAndStopAtTheFirstRefusal)
{
    EXPECT_EQ(0, Proto3rdSend::GetNetLinkState(QString()));
    ASSERT_EQ(3u, link->frames.size());
    const char* const registers[] = {"1f 00 00 02", "9f 00 00 02", "26 01 00 02"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(registers[i], link->frames[i].mid(12, 4).toHex(' ').toStdString());
        EXPECT_EQ("00 00 01 00", link->frames[i].mid(10, 2).toHex(' ').toStdString() + " " +
                                      link->frames[i].mid(16, 2).toHex(' ').toStdString()); // a read of one byte
    }
    for (int accepted = 0; accepted < 3; ++accepted) {
        link->frames.clear();
        link->accept = accepted;
        LogCapture log;
        EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::GetNetLinkState(QString()));
        EXPECT_EQ(static_cast<size_t>(accepted), link->frames.size());
        EXPECT_TRUE(log.contains(QStringLiteral("SendMsg Faild%1!").arg(accepted + 1)));
    }
}

TEST_F(SenderTest, TheCabinetValueIsAReadOfFourBytes)
{
    EXPECT_EQ(0, Proto3rdSend::GetCabinetValue(QString()));
    ASSERT_EQ(1u, link->frames.size());
    EXPECT_EQ("06 00 10 02 04 00", link->frames[0].mid(12, 6).toHex(' ').toStdString());
    link->accept = 0;
    LogCapture log;
    EXPECT_EQ(Proto3rdSend::kRefused, Proto3rdSend::GetCabinetValue(QString()));
    EXPECT_TRUE(log.contains("SendMsg Faild!"));
}

} // namespace
