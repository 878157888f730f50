// The register catalogue: one row per builder, read against the register tables (register, step, length, device
// type, access) and checked as the frame it makes, byte for byte, against a frame written here.

#include "tgprotocolparser3rd.h"

#include "fpxtest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// 64 distinct data bytes, more than any row of fixed length takes, so that a row that sends more than its length
// shows.
const QByteArray kData = [] {
    QByteArray d;
    for (int i = 0; i < 64; ++i)
        d.append(static_cast<char>(0x80 + i));
    return d;
}();

// Addressing unlike the senders' standard one, so that each argument is seen to land in its byte.
const QString kPortName = QStringLiteral("@test");
constexpr uint8_t kDestination = 0x05;
constexpr uint8_t kPort = 0x07;
constexpr uint16_t kBoard = 0x0A0B;
constexpr int kTimeOut = 33;
const QString kTag = QStringLiteral("tag");
constexpr uint8_t kSerial = 0x5C;

struct Expected {
    uint32_t reg;
    uint8_t code; // 1 write, 0 read
    uint8_t deviceType;
    uint16_t length;
    QByteArray data;        // the data bytes of a write
    uint8_t destination = kDestination;
    uint8_t port = kPort;
    uint16_t board = kBoard;
    QString portName = kPortName;
    QString tag = kTag;
    int timeOut = kTimeOut;
};

// The request frame of `e` with serial number `serial`, written from the frame layout: header 55 AA, ack 0, the
// serial number, source FE, destination, device type, port, board address, code, reserved 0, register address,
// length, data, then 0x5555 plus the bytes from the ack on.
QByteArray frameOf(const Expected& e, uint8_t serial)
{
    QByteArray f = bytes({0x55, 0xAA, 0x00, serial, 0xFE, e.destination, e.deviceType, e.port, e.board & 0xFF,
                          e.board >> 8, e.code, 0x00, int(e.reg & 0xFF), int((e.reg >> 8) & 0xFF),
                          int((e.reg >> 16) & 0xFF), int(e.reg >> 24), e.length & 0xFF, e.length >> 8});
    f.append(e.data);
    unsigned sum = 0x5555;
    for (int i = 2; i < f.size(); ++i)
        sum += static_cast<uint8_t>(f[i]);
    f.append(static_cast<char>(sum & 0xFF));
    f.append(static_cast<char>((sum >> 8) & 0xFF));
    return f;
}

struct BuilderCase {
    std::string name;
    std::function<PackageRequestProto3rd*()> build;
    Expected expected;
};

void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

// A write row with the test's addressing and data, and what it must make.
#define WRITE(builder, ...)                                                                                       \
    [] { return TGProtocolParser3rd::builder(kPortName, kDestination, kPort, kBoard, kTimeOut, false, kTag, kData, \
                                             __VA_ARGS__); }
#define WRITE0(builder)                                                                                           \
    [] { return TGProtocolParser3rd::builder(kPortName, kDestination, kPort, kBoard, kTimeOut, false, kTag, kData); }
#define READ(builder)                                                                                             \
    [] { return TGProtocolParser3rd::builder(kPortName, kDestination, kPort, kBoard, kTimeOut, kTag); }

Expected writeOf(uint32_t reg, uint16_t length, uint8_t deviceType = 0)
{
    return Expected {reg, 1, deviceType, length, kData.left(length)};
}

Expected readOf(uint32_t reg, uint16_t length) { return Expected {reg, 0, 0, length, QByteArray()}; }

// Standard addressing of the generic builders: destination 0, port 255, board 0xFFFF, time-out 10.
Expected standard(Expected e, const QString& tag = QString())
{
    e.destination = 0;
    e.port = 255;
    e.board = 0xFFFF;
    e.timeOut = 10;
    e.portName = QStringLiteral("@local");
    e.tag = tag;
    return e;
}

class Builders : public zorv::fpxtest::FpxTest, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(Builders, MakeTheFrameOfTheirRow)
{
    const BuilderCase& c = GetParam();
    PackageBase::serialNum = kSerial;
    std::unique_ptr<PackageRequestProto3rd> package(c.build());
    ASSERT_NE(nullptr, package);
    EXPECT_EQ(frameOf(c.expected, kSerial).toHex(' '), package->ParseSendRequest().toHex(' '));
    EXPECT_EQ(c.expected.code == 1 ? ENUM_PROTO_WRITE : ENUM_PROTO_READ, package->getCode());
    // What stays in the package and never reaches the frame.
    EXPECT_EQ(c.expected.portName, package->getPortName());
    EXPECT_EQ(c.expected.tag, package->getTag());
    EXPECT_EQ(c.expected.timeOut, package->getTimeOut());
}

// Indexes: window 2 (or effect block 2) for the rows with a step, so that the step shows.
INSTANTIATE_TEST_SUITE_P(
    Windows, Builders,
    ::testing::Values(
        BuilderCase {"FormDisModel", WRITE(Set_FormDisModel, 2), writeOf(0x13020000 + 2 * 128, 1)},
        BuilderCase {"LayerInfo", READ(Get_LayerInfo), readOf(0x13020010, 144)},
        BuilderCase {"FormsStatus", WRITE(Set_SenderFormsStatusData, 2), writeOf(0x13020010 + 2 * 48, 1)},
        BuilderCase {"FormsSourceCard", WRITE(Set_SenderFormsRosourceCard, 2), writeOf(0x13020012 + 2 * 48, 3)},
        BuilderCase {"FormsPriority", WRITE(Set_SenderFormsPriorityData, 2), writeOf(0x13020073, 1)},
        BuilderCase {"FormsSourceData", WRITE(Set_SenderFormsRosourceData, 2), writeOf(0x13020014 + 2 * 48, 1)},
        BuilderCase {"FormsHorStart", WRITE(Set_SenderFormsHorStartData, 1), writeOf(0x13020045, 16)},
        BuilderCase {"FormsSize", WRITE(Set_SenderFormsSizeData, 2), writeOf(0x13020015 + 2 * 48, 16)},
        BuilderCase {"FormsVerStart", WRITE(Set_SenderFormsVerStartData, 2), writeOf(0x13020019 + 2 * 48, 4)},
        BuilderCase {"FormsHorWidth", WRITE(Set_SenderFormsHorWidthData, 2), writeOf(0x1302001D + 2 * 48, 4)},
        BuilderCase {"FormsVerHeight", WRITE(Set_SenderFormsVerHeightData, 2), writeOf(0x13020021 + 2 * 48, 4)},
        BuilderCase {"FormBkgSwitch", WRITE(Set_SenderFormBkgSwitch, 2), writeOf(0x13020025 + 2 * 48, 1)},
        BuilderCase {"BorderSwitch", WRITE(Set_BorderSwitchValue, 2), writeOf(0x13020026 + 2 * 48, 1)},
        BuilderCase {"BorderWidth", WRITE(Set_BorderWidthValue, 2), writeOf(0x13020027 + 2 * 48, 2)},
        BuilderCase {"BorderHeight", WRITE(Set_BorderHeightValue, 2), writeOf(0x13020029 + 2 * 48, 2)},
        BuilderCase {"BorderColor", WRITE(Set_BorderColorValue, 2), writeOf(0x1302002B + 2 * 48, 1)},
        BuilderCase {"LayerTurn", WRITE(Set_LayerTurn, 2), writeOf(0x1302002C + 2 * 48, 1)},
        BuilderCase {"MaskSwitch", WRITE(Set_MaskSwitchValue, 2), writeOf(0x1302002E + 2 * 48, 1)},
        BuilderCase {"MaskDefault", WRITE(Set_MaskDefaultValue, 2), writeOf(0x1302002F + 2 * 48, 16)},
        BuilderCase {"MaskTop", WRITE(Set_MaskTopValue, 2), writeOf(0x1302002F + 2 * 48, 4)},
        BuilderCase {"MaskBottom", WRITE(Set_MaskBottomValue, 2), writeOf(0x13020033 + 2 * 48, 4)},
        BuilderCase {"MaskLeft", WRITE(Set_MaskLeftValue, 2), writeOf(0x13020037 + 2 * 48, 4)},
        BuilderCase {"MaskRight", WRITE(Set_MaskRightValue, 2), writeOf(0x1302003B + 2 * 48, 4)},
        BuilderCase {"FormsTransparent", WRITE(Set_SenderFormsTransparent, 2), writeOf(0x1302003F + 2 * 48, 1)},
        BuilderCase {"CloneData", WRITE(Set_CloneData, 5), writeOf(0x13021000, 5)},
        BuilderCase {"CloneDataEmpty", WRITE(Set_CloneData, 0), writeOf(0x13021000, 0)},
        BuilderCase {"WindowShowModel", WRITE(Set_WindowShowModelValue, 2), writeOf(0x13022000 + 2 * 128, 1)},
        BuilderCase {"WindowSharp", WRITE(Set_WindoSharpValue, 2), writeOf(0x13022004 + 2 * 128, 2)},
        BuilderCase {"ShadowSwitch", WRITE(Set_SenderShadowSwitch, 2), writeOf(0x13022016 + 2 * 128, 1)},
        BuilderCase {"ShadowReset", WRITE(Set_SenderShadowReset, 2), writeOf(0x13022017 + 2 * 128, 21)},
        BuilderCase {"ShadowX", WRITE(Set_SenderShadowX, 1), writeOf(0x13022097, 4)},
        BuilderCase {"ShadowY", WRITE(Set_SenderShadowY, 2), writeOf(0x1302201B + 2 * 128, 4)},
        BuilderCase {"ShadowSize", WRITE(Set_SenderShadowSize, 2), writeOf(0x1302201F + 2 * 128, 8)},
        BuilderCase {"ShadowHeight", WRITE(Set_SenderShadowHeight, 2), writeOf(0x13022023 + 2 * 128, 4)},
        BuilderCase {"ShadowAlpha", WRITE(Set_SenderShadowAlpha, 2), writeOf(0x13022027 + 2 * 128, 1)},
        BuilderCase {"ShadowR", WRITE(Set_SenderShadowR, 2), writeOf(0x13022028 + 2 * 128, 1)},
        BuilderCase {"ShadowG", WRITE(Set_SenderShadowG, 2), writeOf(0x13022029 + 2 * 128, 1)},
        BuilderCase {"ShadowB", WRITE(Set_SenderShadowB, 2), writeOf(0x1302202A + 2 * 128, 1)},
        BuilderCase {"EdgeWidth", WRITE(Set_SenderEdgeWidth, 2), writeOf(0x1302202B + 2 * 128, 1)},
        BuilderCase {"BriSwitch", WRITE(Set_SenderBriSwitch, 2), writeOf(0x1302202C + 2 * 128, 1)},
        BuilderCase {"BriClip", WRITE(Set_SenderBriClip, 2), writeOf(0x1302202D + 2 * 128, 1)},
        BuilderCase {"BriGain", WRITE(Set_SenderBriGain, 2), writeOf(0x1302202E + 2 * 128, 1)},
        BuilderCase {"ChromaSwitch", WRITE(Set_SenderChromaSwitch, 2), writeOf(0x1302202F + 2 * 128, 1)},
        BuilderCase {"ChromaX", WRITE(Set_SenderChromaX, 2), writeOf(0x13022031 + 2 * 128, 4)},
        BuilderCase {"ChromaY", WRITE(Set_SenderChromaY, 2), writeOf(0x13022035 + 2 * 128, 1)},
        BuilderCase {"ChromaBGClip", WRITE(Set_SenderChromaBGClip, 2), writeOf(0x1302203C + 2 * 128, 4)},
        BuilderCase {"ChromaFGClip", WRITE(Set_SenderChromaFGClip, 2), writeOf(0x1302203E + 2 * 128, 1)},
        BuilderCase {"InterceptionSource", WRITE(Set_SenderInterceptionSource, 2), writeOf(0x13024012 + 2 * 132, 1)},
        BuilderCase {"InterceptionW1S2", WRITE(Set_SenderInterception, 1, 2), writeOf(0x130240B8, 11)},
        BuilderCase {"InterceptionW2S7", WRITE(Set_SenderInterception, 2, 7), writeOf(0x1302418C, 11)},
        // The largest sum of both indexes stays within the lower half.
        BuilderCase {"InterceptionW255S255", WRITE(Set_SenderInterception, 255, 255), writeOf(0x1302D380, 11)},
        BuilderCase {"InterceptionSwitch", WRITE(Set_SenderInterceptionSwitch, 2), writeOf(0x13024016 + 2 * 132, 1)},
        BuilderCase {"InterceptionStartX", WRITE(Set_SenderInterceptionStartX, 2), writeOf(0x13024017 + 2 * 132, 2)},
        BuilderCase {"InterceptionStartY", WRITE(Set_SenderInterceptionStartY, 2), writeOf(0x13024019 + 2 * 132, 2)},
        BuilderCase {"InterceptionWidth", WRITE(Set_SenderInterceptionWidth, 2), writeOf(0x1302401B + 2 * 132, 2)},
        BuilderCase {"InterceptionHeight", WRITE(Set_SenderInterceptionHeight, 2),
                     writeOf(0x1302401D + 2 * 132, 2)}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    InputQuality, Builders,
    ::testing::Values(
        BuilderCase {"Lightness", WRITE(Set_ScreenQulityLightness, 2), writeOf(0x13050029, 1)},
        BuilderCase {"Contrast", WRITE(Set_ScreenQulityContrast, 2), writeOf(0x13050002 + 2 * 20, 1)},
        BuilderCase {"Saturation", WRITE(Set_ScreenQulitySaturation, 2), writeOf(0x13050004 + 2 * 20, 1)},
        BuilderCase {"Hue", WRITE(Set_ScreenQulityHue, 2), writeOf(0x13050005 + 2 * 20, 2)},
        BuilderCase {"ColorRange", WRITE(Set_ScreenColorRange, 2), writeOf(0x13050013 + 2 * 20, 1)}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    CommandsAndFeatures, Builders,
    ::testing::Values(
        BuilderCase {"ReturnFactoryData", WRITE0(Set_ReturnFactoryData), writeOf(0x01000002, 1)},
        BuilderCase {"SolidifyScanner", WRITE0(Set_SolidifyScanner), writeOf(0x01000011, 1, 1)},
        BuilderCase {"AcceptCardGammaData", WRITE0(Set_AcceptCardGammaData), writeOf(0x02000000, 1, 1)},
        BuilderCase {"3DStartThirdEmitChanged", WRITE0(Set_3DStartThirdEmitChanged), writeOf(0x02000001, 1, 4)},
        BuilderCase {"AcceptCardLightnessData", WRITE0(Set_AcceptCardLightnessData), writeOf(0x02000001, 1, 1)},
        BuilderCase {"3DSignalDelayTimeChanged", WRITE0(Set_3DSignalDelayTimeChanged), writeOf(0x02000002, 3, 4)},
        BuilderCase {"AcceptCardColorTempData", WRITE0(Set_AcceptCardColorTempData), writeOf(0x02000002, 3, 1)},
        BuilderCase {"AcceptCardRedLightnessData", WRITE0(Set_AcceptCardRedLightnessData), writeOf(0x02000002, 1, 1)},
        BuilderCase {"AcceptCardGreenLightnessData", WRITE0(Set_AcceptCardGreenLightnessData),
                     writeOf(0x02000003, 1, 1)},
        BuilderCase {"AcceptCardBlueLightnessData", WRITE0(Set_AcceptCardBlueLightnessData), writeOf(0x02000004, 1, 1)},
        BuilderCase {"AcceptOnLoadWidthAndHeight", WRITE0(Set_AcceptOnLoadWidthAndHeight), writeOf(0x02000017, 4, 1)},
        BuilderCase {"ScreenOffsetHOffsetValue", WRITE0(Set_ScreenOffsetHOffsetValue), writeOf(0x02000028, 2)},
        BuilderCase {"ScreenOffsetVOffsetValue", WRITE0(Set_ScreenOffsetVOffsetValue), writeOf(0x0200002A, 2)},
        BuilderCase {"3DStatusChanged", WRITE0(Set_3DStatusChanged), writeOf(0x02000039, 1)},
        BuilderCase {"3DEyePriorChanged", WRITE0(Set_3DEyePriorChanged), writeOf(0x02000041, 1)},
        BuilderCase {"3DSourceFormatChanged", WRITE0(Set_3DSourceFormatChanged), writeOf(0x02000042, 1)},
        BuilderCase {"LowLatency", WRITE0(Set_LowLatency), writeOf(0x02000074, 1)},
        BuilderCase {"3DRightEyeStartChanged", WRITE0(Set_3DRightEyeStartChanged), writeOf(0x02000089, 4)},
        BuilderCase {"ScreenTestData", WRITE0(Set_ScreenTestData), writeOf(0x02000100, 3, 1)},
        BuilderCase {"VIOStatusData", WRITE0(Set_VIOStatusData), writeOf(0x020001D8, 1)},
        BuilderCase {"FiberWorkModel", WRITE0(Set_FiberWorkModel), writeOf(0x020001DA, 1)},
        BuilderCase {"PhotoElectricityValue", WRITE0(Set_PhotoElectricityValue), writeOf(0x020001DF, 1)},
        BuilderCase {"HorStartDataToSend", WRITE0(Set_HorStartDataToSend), writeOf(0x020001F0, 8)},
        BuilderCase {"SendcardModeToSenderValue", WRITE0(Set_SendcardModeToSenderValue), writeOf(0x020001F8, 1)},
        BuilderCase {"TestScreenBorderData", WRITE0(Set_TestScreenBorderData), writeOf(0x02200056, 1)},
        BuilderCase {"TestScreenMovementData", WRITE0(Set_TestScreenMovementData), writeOf(0x02200057, 1)},
        BuilderCase {"FnSettingValue", WRITE0(Set_FnSettingValue), writeOf(0x02200080, 1)},
        BuilderCase {"CommunicationModelData", WRITE0(Set_CommunicationModelData), writeOf(0x022000C0, 1)},
        BuilderCase {"HDRSwitch", WRITE0(Set_HDRSwitch), writeOf(0x02200117, 1)},
        BuilderCase {"HDRPeakLightData", WRITE0(Set_HDRPeakLightData), writeOf(0x02200118, 2)},
        BuilderCase {"HDRAmbientLightData", WRITE0(Set_HDRAmbientLightData), writeOf(0x0220011A, 1)},
        BuilderCase {"HDRLowGrayData", WRITE0(Set_HDRLowGrayData), writeOf(0x0220012E, 1)},
        BuilderCase {"ScreenRotationgSwitchValue", WRITE0(Set_ScreenRotationgSwitchValue), writeOf(0x02700003, 1)},
        BuilderCase {"ScreenRotationgAngleValue", WRITE0(Set_ScreenRotationgAngleValue), writeOf(0x02700020, 2)},
        BuilderCase {"AdvancedSettingScreenSwitchValue", WRITE0(Set_AdvancedSettingScreenSwitchValue),
                     writeOf(0x02810000, 1)},
        BuilderCase {"SettingScreenRouteWayValue", WRITE(Set_SettingScreenRouteWayValue, 2),
                     writeOf(0x02810011 + 2 * 64, 1)},
        BuilderCase {"SetAdvancedPostion", WRITE(SetAdvancedPostion, 2), writeOf(0x02810016 + 2 * 64, 8)},
        BuilderCase {"SetShortCutPostion", WRITE(SetShortCutPostion, 2), writeOf(0x02810016 + 2 * 64, 4)},
        BuilderCase {"SettingScreenRowsValue", WRITE(Set_SettingScreenRowsValue, 2), writeOf(0x02810016 + 2 * 64, 1)},
        BuilderCase {"SettingScreenColsValue", WRITE(Set_SettingScreenColsValue, 2), writeOf(0x02810017 + 2 * 64, 1)},
        BuilderCase {"QuickSettingScreenContainerCapacityValue", WRITE0(Set_QuickSettingScreenContainerCapacityValue),
                     writeOf(0x02810018, 2)},
        BuilderCase {"AdvancedSettingScreenHOffsetValue", WRITE(Set_AdvancedSettingScreenHOffsetValue, 2),
                     writeOf(0x0281001A + 2 * 64, 2)},
        BuilderCase {"AdvancedSettingScreenVOffsetValue", WRITE(Set_AdvancedSettingScreenVOffsetValue, 2),
                     writeOf(0x0281001C + 2 * 64, 2)},
        BuilderCase {"LightnessDataBackUp", WRITE0(Set_LightnessDataBackUp), writeOf(0x0500FFFE, 1)},
        BuilderCase {"LoadBoxCFGFile", WRITE(Set_LoadBoxCFGFile, 2), writeOf(0x0FF00100 + 2 * 1, 1)},
        BuilderCase {"LogExport", WRITE0(LogExport), writeOf(0x18201FF0, 1)},
        BuilderCase {"LoadBoxCFGFile7", WRITE(Set_LoadBoxCFGFile, 7), writeOf(0x0FF00107, 1)},
        BuilderCase {"RouteWay3", WRITE(Set_SettingScreenRouteWayValue, 3), writeOf(0x028100D1, 1)},
        // The whole table is the data: its length is the table's size, whatever it is.,
        BuilderCase {"Gamma10Red", WRITE(Write10bitGammaTable, QStringLiteral("redGamma")), writeOf(0x0E002000, 64)},
        BuilderCase {"Gamma10Green", WRITE(Write10bitGammaTable, QStringLiteral("greenGamma")),
                     writeOf(0x0E102000, 64)},
        BuilderCase {"Gamma10Blue", WRITE(Write10bitGammaTable, QStringLiteral("blueGamma")), writeOf(0x0E202000, 64)},
        BuilderCase {"Gamma12Red", WRITE(Write12bitGammaTable, QStringLiteral("redGamma")), writeOf(0x0E000000, 64)},
        BuilderCase {"Gamma12Green", WRITE(Write12bitGammaTable, QStringLiteral("greenGamma")),
                     writeOf(0x0E100000, 64)},
        BuilderCase {"Gamma12Blue", WRITE(Write12bitGammaTable, QStringLiteral("blueGamma")), writeOf(0x0E200000, 64)}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    GlobalInputScreenOutputScenes, Builders,
    ::testing::Values(
        BuilderCase {"ScreenEffectData", WRITE0(Set_ScreenEffectData), writeOf(0x13000001, 1)},
        BuilderCase {"ScreenSwitchTimeData", WRITE0(Set_ScreenSwitchTimeData), writeOf(0x13000002, 2)},
        BuilderCase {"ScreenDisplayModeData", WRITE0(Set_ScreenDisplayModeData), writeOf(0x13000004, 1)},
        BuilderCase {"ScreenTestModeData", WRITE0(Set_ScreenTestModeData), writeOf(0x13000004, 2)},
        BuilderCase {"TestScreenData", WRITE0(Set_TestScreenData), writeOf(0x13000004, 2)},
        BuilderCase {"NetCommunicateData", WRITE0(Set_NetCommunicateData), writeOf(0x13000006, 20)},
        BuilderCase {"DHCPSwitchData", WRITE0(Set_DHCPSwitchData), writeOf(0x1300001A, 1)},
        BuilderCase {"SyncStatusData", WRITE0(Set_SyncStatusData), writeOf(0x1300002A, 1)},
        BuilderCase {"SyncSourceData", WRITE0(Set_SyncSourceData), writeOf(0x1300002B, 1)},
        BuilderCase {"SendcardModeValue", WRITE0(Set_SendcardModeValue), writeOf(0x1300002C, 1)},
        BuilderCase {"PreviousScreen", WRITE0(Set_PreviousScreen), writeOf(0x1300002D, 1)},
        BuilderCase {"ScreenFTBTimeData", WRITE0(Set_ScreenFTBTimeData), writeOf(0x13000033, 2)},
        BuilderCase {"LogoGlobalSwitch", WRITE0(Set_LogoGlobalSwitch), writeOf(0x13000040, 1)},
        BuilderCase {"TestScreenLightnessData", WRITE0(Set_TestScreenLightnessData), writeOf(0x13000042, 1)},
        BuilderCase {"TestScreenSpacingData", WRITE0(Set_TestScreenSpacingData), writeOf(0x13000043, 1)},
        BuilderCase {"TestScreenSpeedData", WRITE0(Set_TestScreenSpeedData), writeOf(0x13000044, 1)},
        BuilderCase {"TakeModel", WRITE0(Set_TakeModel), writeOf(0x13000052, 1)},
        BuilderCase {"MosaicSwitch", WRITE0(Set_MosaicSwitch), writeOf(0x13000053, 1)},
        BuilderCase {"TeleprompCut", WRITE0(Set_TeleprompCut), writeOf(0x13000099, 2)},
        BuilderCase {"AudioSettingSelect", WRITE(Set_AudioSettingSelect, 9), writeOf(0x1300009E, 1)},
        BuilderCase {"AudioSettingVolume", WRITE(Set_AudioSettingVolume, 9), writeOf(0x1300009F, 1)},
        BuilderCase {"Date", WRITE0(Set_Date), writeOf(0x13000300, 7)},
        BuilderCase {"Time", WRITE0(Set_Time), writeOf(0x13000304, 3)},
        BuilderCase {"TimeZone", WRITE0(Set_TimeZone), writeOf(0x13000307, 2)},
        BuilderCase {"InputSourceStatus", READ(Get_InputSourceStatus), readOf(0x13010001, 256)},
        BuilderCase {"InResolutionRatioAndRefreshRateResource", WRITE0(Set_InResolutionRatioAndRefreshRateResource),
                     writeOf(0x13014200, 8)},
        BuilderCase {"SenderResolutionRatioData", WRITE(Set_SenderResolutionRatioData, 9), writeOf(0x13014200, 4)},
        BuilderCase {"SenderInSourceWidthData", WRITE(Set_SenderInSourceWidthData, 9), writeOf(0x13014202, 2)},
        BuilderCase {"SenderInSourceHeightData", WRITE(Set_SenderInSourceHeightData, 9), writeOf(0x13014204, 2)},
        BuilderCase {"InputRefreshRateResource", WRITE0(Set_InputRefreshRateResource), writeOf(0x13014206, 2)},
        BuilderCase {"DVIModel", WRITE0(Set_DVIModel), writeOf(0x13014208, 1)},
        BuilderCase {"InputSourceFreeze", WRITE(Set_InputSourceFreeze, 2), writeOf(0x13019001 + 2 * 16, 1)},
        BuilderCase {"HdcpStatus", WRITE(Set_HdcpStatus, 2), writeOf(0x13019004 + 2 * 16, 1)},
        BuilderCase {"AudioSettingInputsource", WRITE(Set_AudioSettingInputsource, 2), writeOf(0x13019005 + 2 * 16, 1)},
        BuilderCase {"LoadAreaInitialX", WRITE0(Set_LoadAreaInitialX), writeOf(0x13030010, 4)},
        BuilderCase {"MosaicResetClick", WRITE0(Set_MosaicResetClick), writeOf(0x13030010, 12)},
        BuilderCase {"MosaicScreenPara", WRITE0(Set_MosaicScreenPara), writeOf(0x13030010, 12)},
        BuilderCase {"LoadAreaInitialY", WRITE0(Set_LoadAreaInitialY), writeOf(0x13030014, 4)},
        BuilderCase {"LoadAreaWidth", WRITE0(Set_LoadAreaWidth), writeOf(0x13030018, 2)},
        BuilderCase {"LoadAreaHeight", WRITE0(Set_LoadAreaHeight), writeOf(0x1303001A, 2)},
        BuilderCase {"AOIDefaultValue", WRITE0(Set_AOIDefaultValue), writeOf(0x13034000, 16)},
        BuilderCase {"AOIHStartPosValue", WRITE0(Set_AOIHStartPosValue), writeOf(0x13034000, 4)},
        BuilderCase {"AOIVStartPosValue", WRITE0(Set_AOIVStartPosValue), writeOf(0x13034004, 4)},
        BuilderCase {"AOIWidthValue", WRITE0(Set_AOIWidthValue), writeOf(0x13034008, 4)},
        BuilderCase {"AOIHeightValue", WRITE0(Set_AOIHeightValue), writeOf(0x1303400C, 4)},
        BuilderCase {"OutRefreshRate", WRITE0(Set_OutRefreshRate), writeOf(0x13040007, 2)},
        BuilderCase {"AuxRate", WRITE0(Set_AuxRate), writeOf(0x13040905, 2)},
        BuilderCase {"MvrRate", WRITE0(Set_MvrRate), writeOf(0x13040B05, 2)},
        BuilderCase {"HdmiOutputRes", WRITE0(Set_HdmiOutputRes), writeOf(0x13041401, 6)},
        BuilderCase {"MvrMode", READ(Get_MvrMode), readOf(0x13042000, 4)},
        BuilderCase {"MVRModeValue", WRITE0(Set_MVRModeValue), writeOf(0x13042000, 4)},
        BuilderCase {"MVRWindowNo", WRITE0(Set_MVRWindowNo), writeOf(0x13042004, 1)},
        BuilderCase {"HdmiOutputMode", WRITE0(Set_HdmiOutputMode), writeOf(0x13042007, 1)},
        BuilderCase {"InputMosaicPara", WRITE0(Set_InputMosaicPara), writeOf(0x13060000, 48)},
        BuilderCase {"InputSourceHotBackUpSwitch", WRITE0(Set_InputSourceHotBackUpSwitch), writeOf(0x13120000, 1)},
        BuilderCase {"InputSourceHotBackUpSource", WRITE(Set_InputSourceHotBackUpSource, 2),
                     writeOf(0x13120010 + 2 * 4, 4)},
        BuilderCase {"VideoControlPresetIndexData", WRITE0(Set_VideoControlPresetIndexData), writeOf(0x13510000, 2)},
        BuilderCase {"LoadSence", WRITE0(LoadSence), writeOf(0x13510100, 1)},
        BuilderCase {"SaveSence", WRITE0(SaveSence), writeOf(0x13510102, 1)},
        BuilderCase {"DeleteSence", WRITE0(DeleteSence), writeOf(0x13510104, 2)},
        BuilderCase {"CopySence", WRITE0(CopySence), writeOf(0x13510106, 4)},
        BuilderCase {"TeleprompSwitch", WRITE0(Set_TeleprompSwitch), writeOf(0x13600010, 1)},
        BuilderCase {"TeleprompSource", WRITE0(Set_TeleprompSource), writeOf(0x13600012, 3)},
        BuilderCase {"TeleprompX", WRITE0(Set_TeleprompX), writeOf(0x13600015, 4)},
        BuilderCase {"TeleprompY", WRITE0(Set_TeleprompY), writeOf(0x13600019, 4)},
        BuilderCase {"TeleprompWidth", WRITE0(Set_TeleprompWidth), writeOf(0x1360001D, 4)},
        BuilderCase {"TeleprompHeight", WRITE0(Set_TeleprompHeight), writeOf(0x13600021, 4)},
        BuilderCase {"TeleprompModel", WRITE0(Set_TeleprompModel), writeOf(0x13600025, 1)},
        BuilderCase {"SelfTest", WRITE0(Set_SelfTest), writeOf(0x13800000, 1)},
        BuilderCase {"HdcpStatus3", WRITE(Set_HdcpStatus, 3), writeOf(0x13019034, 1)},
        BuilderCase {"SelectMark",
                     [] { return TGProtocolParser3rd::Set_SelectMark(kPortName, kDestination, kPort, kBoard, kTimeOut,
                                                                     false, kTag, 1, 2); },
                     Expected {0x13042004, 1, 0, 3, bytes({0xF2, 0x01, 0x02})}}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Quality, Builders,
    ::testing::Values(
        BuilderCase {"QualitySource", READ(Get_QualitySource), readOf(0x13050000, 160)},
        BuilderCase {"ScreenQulityReset", WRITE(Set_ScreenQulityReset, 2), writeOf(0x13050000 + 2 * 20, 20)},
        BuilderCase {"ScreenQulityLightness", WRITE(Set_ScreenQulityLightness, 2), writeOf(0x13050001 + 2 * 20, 1)},
        BuilderCase {"ScreenQulityContrast", WRITE(Set_ScreenQulityContrast, 2), writeOf(0x13050002 + 2 * 20, 1)},
        BuilderCase {"ScreenQulitySaturation", WRITE(Set_ScreenQulitySaturation, 2), writeOf(0x13050004 + 2 * 20, 1)},
        BuilderCase {"ScreenQulityHue", WRITE(Set_ScreenQulityHue, 2), writeOf(0x13050005 + 2 * 20, 2)},
        BuilderCase {"ScreenQulityRedValue", WRITE(Set_ScreenQulityRedValue, 2), writeOf(0x13050008 + 2 * 20, 1)},
        BuilderCase {"ScreenQulityGreenValue", WRITE(Set_ScreenQulityGreenValue, 2), writeOf(0x13050009 + 2 * 20, 1)},
        BuilderCase {"ScreenQulityBlueValue", WRITE(Set_ScreenQulityBlueValue, 2), writeOf(0x1305000A + 2 * 20, 1)},
        BuilderCase {"ScreenQulitySource", WRITE(Set_ScreenQulitySource, 2), writeOf(0x1305000B + 2 * 20, 1)},
        BuilderCase {"ScreenQulityRedContrastValue", WRITE(Set_ScreenQulityRedContrastValue, 2),
                     writeOf(0x1305000E + 2 * 20, 1)},
        BuilderCase {"ScreenQulityGreenContrastValue", WRITE(Set_ScreenQulityGreenContrastValue, 2),
                     writeOf(0x1305000F + 2 * 20, 1)},
        BuilderCase {"ScreenQulityBlueContrastValue", WRITE(Set_ScreenQulityBlueContrastValue, 2),
                     writeOf(0x13050010 + 2 * 20, 1)},
        BuilderCase {"ScreenQulityMonochrome", WRITE(Set_ScreenQulityMonochrome, 2), writeOf(0x13050011 + 2 * 20, 1)},
        BuilderCase {"ScreenQulityInverse", WRITE(Set_ScreenQulityInverse, 2), writeOf(0x13050012 + 2 * 20, 1)},
        BuilderCase {"ScreenColorRange", WRITE(Set_ScreenColorRange, 2), writeOf(0x13050013 + 2 * 20, 1)},
        BuilderCase {"OutputBrightness", WRITE0(Set_OutputBrightness), writeOf(0x13050202, 1)},
        BuilderCase {"OutputContrast", WRITE0(Set_OutputContrast), writeOf(0x13050203, 1)},
        BuilderCase {"OutputSaturation", WRITE0(Set_OutputSaturation), writeOf(0x13050205, 1)},
        BuilderCase {"OutputHue", WRITE0(Set_OutputHue), writeOf(0x13050206, 2)},
        BuilderCase {"OutputGamma", WRITE0(Set_OutputGamma), writeOf(0x13050212, 2)},
        BuilderCase {"WindowBriValue", WRITE(Set_WindowBriValue, 2), writeOf(0x13050402 + 2 * 20, 1)},
        BuilderCase {"WindowContrastValue", WRITE(Set_WindowContrastValue, 2), writeOf(0x13050403 + 2 * 20, 1)},
        BuilderCase {"WindowSaturationValue", WRITE(Set_WindowSaturationValue, 2), writeOf(0x13050405 + 2 * 20, 1)},
        BuilderCase {"WindowHueValue", WRITE(Set_WindowHueValue, 2), writeOf(0x13050406 + 2 * 20, 2)},
        BuilderCase {"WindowGammaValue", WRITE(Set_WindowGammaValue, 2), writeOf(0x13050408 + 2 * 20, 1)},
        BuilderCase {"WindowBriRedValue", WRITE(Set_WindowBriRedValue, 2), writeOf(0x13050409 + 2 * 20, 1)},
        BuilderCase {"WindowBriGreenValue", WRITE(Set_WindowBriGreenValue, 2), writeOf(0x1305040A + 2 * 20, 1)},
        BuilderCase {"WindowBriBlueValue", WRITE(Set_WindowBriBlueValue, 2), writeOf(0x1305040B + 2 * 20, 1)},
        BuilderCase {"WindowContrastRedValue", WRITE(Set_WindowContrastRedValue, 2), writeOf(0x1305040E + 2 * 20, 1)},
        BuilderCase {"WindowContrastGreenValue", WRITE(Set_WindowContrastGreenValue, 2),
                     writeOf(0x1305040F + 2 * 20, 1)},
        BuilderCase {"WindowContrastBlueValue", WRITE(Set_WindowContrastBlueValue, 2), writeOf(0x13050410 + 2 * 20, 1)},
        BuilderCase {"WindowMonochromeValue", WRITE(Set_WindowMonochromeValue, 2), writeOf(0x13050411 + 2 * 20, 1)},
        BuilderCase {"WindoInverseValue", WRITE(Set_WindoInverseValue, 2), writeOf(0x13050412 + 2 * 20, 1)},
        // The input gamma: the one byte of an input's block that no other row writes.,
        BuilderCase {"ScreenQulityGamma", WRITE(Set_ScreenQulityGamma, 2), writeOf(0x13050007 + 2 * 20, 1)},
        BuilderCase {"ScreenQulityReset7", WRITE(Set_ScreenQulityReset, 7), writeOf(0x1305008C, 20)},
        BuilderCase {"WindowHue1", WRITE(Set_WindowHueValue, 1), writeOf(0x1305041A, 2)}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    OsdLogoBackground, Builders,
    ::testing::Values(
        BuilderCase {"Capture", WRITE0(Set_Capture), writeOf(0x13410200, 3)},
        BuilderCase {"SaveCapture", WRITE0(Set_SaveCapture), writeOf(0x13410206, 3)},
        BuilderCase {"OSD_Switch", WRITE0(Set_OSD_Switch), writeOf(0x13411000, 1)},
        BuilderCase {"OsdGlobalStatus", WRITE0(Set_OsdGlobalStatus), writeOf(0x13411000, 1)},
        BuilderCase {"OsdSwitch", WRITE0(Set_OsdSwitch), writeOf(0x13411000, 1)},
        BuilderCase {"OSD_Priority", WRITE0(Set_OSD_Priority), writeOf(0x13411001, 1)},
        BuilderCase {"OsdPriority", WRITE0(Set_OsdPriority), writeOf(0x13411001, 1)},
        BuilderCase {"OSD_Choice", WRITE0(Set_OSD_Choice), writeOf(0x13411003, 1)},
        BuilderCase {"OsdSelect", WRITE0(Set_OsdSelect), writeOf(0x13411003, 61)},
        BuilderCase {"OsdOpacity", WRITE0(Set_OsdOpacity), writeOf(0x13411007, 1)},
        BuilderCase {"TextScrollType", WRITE0(Set_TextScrollType), writeOf(0x13411016, 1)},
        BuilderCase {"TextScrollSpeed", WRITE0(Set_TextScrollSpeed), writeOf(0x13411017, 1)},
        BuilderCase {"OSD_HorStart", WRITE0(Set_OSD_HorStart), writeOf(0x13411020, 4)},
        BuilderCase {"OsdHStartPos", WRITE0(Set_OsdHStartPos), writeOf(0x13411020, 4)},
        BuilderCase {"OSD_VerStart", WRITE0(Set_OSD_VerStart), writeOf(0x13411024, 4)},
        BuilderCase {"OsdVStartPos", WRITE0(Set_OsdVStartPos), writeOf(0x13411024, 4)},
        BuilderCase {"OsdCropSwitch", WRITE0(Set_OsdCropSwitch), writeOf(0x13411030, 1)},
        BuilderCase {"OsdCropHStartPos", WRITE0(Set_OsdCropHStartPos), writeOf(0x13411031, 2)},
        BuilderCase {"OsdCropVStartPos", WRITE0(Set_OsdCropVStartPos), writeOf(0x13411033, 2)},
        BuilderCase {"OsdCropHWidth", WRITE0(Set_OsdCropHWidth), writeOf(0x13411035, 2)},
        BuilderCase {"OsdCropVHeight", WRITE0(Set_OsdCropVHeight), writeOf(0x13411037, 2)},
        BuilderCase {"TextSwitch", WRITE0(Set_TextSwitch), writeOf(0x13414000, 1)},
        BuilderCase {"TextChoice", WRITE0(Set_TextChoice), writeOf(0x13414003, 1)},
        BuilderCase {"TextOpacity", WRITE0(Set_TextOpacity), writeOf(0x13414006, 1)},
        BuilderCase {"TextStartX", WRITE0(Set_TextStartX), writeOf(0x13414010, 4)},
        BuilderCase {"TextStartY", WRITE0(Set_TextStartY), writeOf(0x13414014, 4)},
        BuilderCase {"LogoStatus", WRITE0(Set_LogoStatus), writeOf(0x13416000, 1)},
        BuilderCase {"LogoSelect", WRITE0(Set_LogoSelect), writeOf(0x13416003, 61)},
        BuilderCase {"LogoOpacity", WRITE0(Set_LogoOpacity), writeOf(0x13416007, 1)},
        BuilderCase {"LogoStartX", WRITE0(Set_LogoStartX), writeOf(0x13416020, 4)},
        BuilderCase {"LogoStartY", WRITE0(Set_LogoStartY), writeOf(0x13416024, 4)},
        BuilderCase {"LogoCropSwitch", WRITE0(Set_LogoCropSwitch), writeOf(0x13416030, 1)},
        BuilderCase {"LogoCropStartX", WRITE0(Set_LogoCropStartX), writeOf(0x13416031, 2)},
        BuilderCase {"LogoCropStartY", WRITE0(Set_LogoCropStartY), writeOf(0x13416033, 2)},
        BuilderCase {"LogoCropWidth", WRITE0(Set_LogoCropWidth), writeOf(0x13416035, 2)},
        BuilderCase {"LogoCropHeight", WRITE0(Set_LogoCropHeight), writeOf(0x13416037, 2)},
        BuilderCase {"BkgStatus", WRITE0(Set_BkgStatus), writeOf(0x13419000, 1)},
        BuilderCase {"BkgPriority", WRITE0(Set_BkgPriority), writeOf(0x13419001, 1)},
        BuilderCase {"BkgType", WRITE0(Set_BkgType), writeOf(0x13419002, 1)},
        BuilderCase {"BkgImageInfo", WRITE0(Set_BkgImageInfo), writeOf(0x13419003, 1)},
        BuilderCase {"BkgBlueBri", WRITE0(Set_BkgBlueBri), writeOf(0x13419004, 1)},
        BuilderCase {"BkgGreenBri", WRITE0(Set_BkgGreenBri), writeOf(0x13419005, 1)},
        BuilderCase {"BkgRedBri", WRITE0(Set_BkgRedBri), writeOf(0x13419006, 1)},
        BuilderCase {"BkgOpacity", WRITE0(Set_BkgOpacity), writeOf(0x13419007, 1)},
        BuilderCase {"BkgCropStartX", WRITE(Set_BkgCropStartX, 2), writeOf(0x13419031 + 2 * 64, 2)},
        BuilderCase {"BkgCropStartY", WRITE(Set_BkgCropStartY, 2), writeOf(0x13419033 + 2 * 64, 2)},
        BuilderCase {"BkgCropWidth", WRITE(Set_BkgCropWidth, 2), writeOf(0x13419035 + 2 * 64, 2)},
        BuilderCase {"BkgCropHeight", WRITE(Set_BkgCropHeight, 2), writeOf(0x13419037 + 2 * 64, 2)},
        BuilderCase {"BkgCropWidth2", WRITE(Set_BkgCropWidth, 2), writeOf(0x134190B5, 2)}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Generic, Builders,
    ::testing::Values(
        BuilderCase {"CommonWriteFull", WRITE(Set_CommonWrite, 0x13001234), writeOf(0x13001234, 64)},
        BuilderCase {"CommonWriteStandard",
                     [] { return TGProtocolParser3rd::Set_CommonWrite(bytes({1, 2, 3}), 0x02000018, "7"); },
                     standard(Expected {0x02000018, 1, 0, 3, bytes({1, 2, 3})}, "7")},
        // An empty data array: a write of length 0, a frame of 20 bytes.
        BuilderCase {"CommonWriteEmpty",
                     [] { return TGProtocolParser3rd::Set_CommonWrite(QByteArray(), 0x0200009D, QString()); },
                     standard(Expected {0x0200009D, 1, 0, 0, QByteArray()})},
        BuilderCase {"CommonRead", [] { return TGProtocolParser3rd::Get_CommonRead(0x02100006, 4); },
                     standard(readOf(0x02100006, 4))},
        BuilderCase {"ScannerCommonWrite",
                     [] { return TGProtocolParser3rd::Set_ScannerCommonWrite(bytes({9, 8, 7}), 1, 0x01000088); },
                     standard(Expected {0x01000088, 1, 1, 1, bytes({9})}, "2800")},
        BuilderCase {"ScannerParam",
                     [] { return TGProtocolParser3rd::Get_ScannerParam(0x02000500, 6, 3); },
                     [] {
                         Expected e = standard(readOf(0x02000500, 6));
                         e.deviceType = 1;
                         e.port = 3;
                         e.board = 0;
                         return e;
                     }()},
        BuilderCase {"ScannerCommonRead",
                     [] { return TGProtocolParser3rd::Get_ScannerCommonRead(0x02000500, 6, 9); },
                     [] {
                         Expected e = standard(readOf(0x02000500, 6));
                         e.deviceType = 1;
                         e.port = 9;
                         e.board = 0;
                         return e;
                     }()},
        BuilderCase {"ResetWrite",
                     [] { return TGProtocolParser3rd::Set_ResetWrite(0x01000001, 2, bytes({5, 6, 7})); },
                     standard(Expected {0x01000001, 1, 0, 2, bytes({5, 6})}, "2800")}),
    [](const auto& info) { return info.param.name; });

TEST(Catalogue, TheBuilderWithoutARegisterBuildsNothing)
{
    EXPECT_EQ(nullptr, TGProtocolParser3rd::Set_VideoControlFrmData(kPortName, 0, 255, 0xFFFF, 10, false, kTag,
                                                                     kData, 1));
}

// A channel name that is none of the three (compared exactly) builds no frame: a table written to register 0 would
// overwrite whatever the device keeps there.
TEST(Catalogue, GammaTablesOfAnUnknownChannelBuildNothing)
{
    for (const QString& channel : {QString(), QStringLiteral("RedGamma"), QStringLiteral("red"),
                                   QStringLiteral("greenGamma ")}) {
        SCOPED_TRACE(channel.toStdString());
        EXPECT_EQ(nullptr, TGProtocolParser3rd::Write10bitGammaTable(kPortName, 0, 255, 0xFFFF, 10, false, kTag,
                                                                      kData, channel));
        EXPECT_EQ(nullptr, TGProtocolParser3rd::Write12bitGammaTable(kPortName, 0, 255, 0xFFFF, 10, false, kTag,
                                                                      kData, channel));
    }
}

TEST(Catalogue, AWriteOfOneByteGivenThreeSendsOnlyTheFirst)
{
    std::unique_ptr<PackageRequestWriteData> package(
        TGProtocolParser3rd::Set_SenderFormsPriorityData(QStringLiteral("@local"), 0, 255, 0xFFFF, 10, false,
                                                         QString(), bytes({0x11, 0x22, 0x33}), 0));
    const QByteArray frame = package->ParseSendRequest();
    ASSERT_EQ(21, frame.size());
    EXPECT_EQ(bytes({0x13, 0x00, 0x02, 0x13, 0x01, 0x00, 0x11}), frame.mid(12, 7));
}

} // namespace
