// The panel's register catalogue against the daemon: every builder's frame, made by the panel's own code, sent to
// gridd through the relay. A read builder is answered with the bytes it asks for; a write builder, sent with the
// data the daemon reported for its register just before, is acknowledged with 0 or refused with the ack its
// register gives.

#include "simtest.h"

#include "proto3rdpackage.h"
#include "tgprotocolparser3rd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zorv::test {
namespace {

using Build = std::function<PackageRequestProto3rd*(const QByteArray& data)>;

// Brings catalogue functions with different parameter lists into one shape, so that the test can
// loop over them and pass nothing but the data bytes.
struct Builder {
    std::string name;
    // The test reads this register before a write, waits for the answer at it and derives the
    // expected ack from it, so it has to be the register that the built frame addresses.
    uint32_t reg;
    // For a write, the number of data bytes handed to the builder; for a read, the number of bytes
    // the answer must carry.
    int length;
    bool read;
    // Returns a package that the caller has to delete; frameOf does so.
    Build build;
};

const QString kLocal = QStringLiteral("@local");

// One builder of each form with the senders' standard addressing, index 0.
Builder entry(const char* name, const catalogue::Write& row)
{
    // The row is captured by value because the lambda is stored in the list and called long after
    // this function has returned.
    return {name, row.reg, row.length, false,
            [row](const QByteArray& d) { return row(kLocal, 0, 255, 0xFFFF, 10, false, QString(), d); }};
}
Builder entry(const char* name, const catalogue::IndexedWrite& row)
{
    return {name, row.reg, row.length, false,
            [row](const QByteArray& d) { return row(kLocal, 0, 255, 0xFFFF, 10, false, QString(), d, 0); }};
}
Builder entry(const char* name, const catalogue::DoublyIndexedWrite& row)
{
    return {name, row.reg, row.length, false,
            [row](const QByteArray& d) { return row(kLocal, 0, 255, 0xFFFF, 10, false, QString(), d, 0, 0); }};
}
// The clone data: as much as a read of it gives back.
Builder entry(const char* name, const catalogue::SizedWrite& row)
{
    // Serves both as the length of the data and as the size argument of the call, which have to
    // agree. Being a constant expression, it can be used in the lambda without being captured.
    constexpr int kCloneLength = 16;
    return {name, row.reg, kCloneLength, false, [row](const QByteArray& d) {
                return row(kLocal, 0, 255, 0xFFFF, 10, false, QString(), d, kCloneLength);
            }};
}
// A read carries no data, so the lambda ignores its argument. The true in the fourth field makes
// the test skip the read beforehand and check the length of the answer instead.
Builder entry(const char* name, const catalogue::Read& row)
{
    return {name, row.reg, row.length, true,
            [row](const QByteArray&) { return row(kLocal, 0, 255, 0xFFFF, 10, QString()); }};
}

// Takes the name once, as text for the failure messages and as the catalogue member itself. The
// member's type then picks one of the five entry overloads, so a member of a new form needs an
// overload of its own before it can be listed here.
#define ROW(name) entry(#name, TGProtocolParser3rd::name)

// The list is written by hand, so a new catalogue function is tested only once it is added here.
// Its order is the order of sending, all to the same running daemon, so a write can affect what
// the daemon reports for a later entry.
std::vector<Builder> builders()
{
    std::vector<Builder> all = {
        ROW(Set_SolidifyScanner), ROW(Set_AcceptCardGammaData),
        ROW(Set_3DStartThirdEmitChanged), ROW(Set_AcceptCardLightnessData), ROW(Set_3DSignalDelayTimeChanged),
        ROW(Set_AcceptCardColorTempData), ROW(Set_AcceptCardRedLightnessData), ROW(Set_AcceptCardGreenLightnessData),
        ROW(Set_AcceptCardBlueLightnessData), ROW(Set_AcceptOnLoadWidthAndHeight), ROW(Set_ScreenOffsetHOffsetValue),
        ROW(Set_ScreenOffsetVOffsetValue), ROW(Set_3DStatusChanged), ROW(Set_3DEyePriorChanged),
        ROW(Set_3DSourceFormatChanged), ROW(Set_LowLatency), ROW(Set_3DRightEyeStartChanged), ROW(Set_ScreenTestData),
        ROW(Set_VIOStatusData), ROW(Set_FiberWorkModel), ROW(Set_PhotoElectricityValue), ROW(Set_HorStartDataToSend),
        ROW(Set_SendcardModeToSenderValue), ROW(Set_TestScreenBorderData), ROW(Set_TestScreenMovementData),
        ROW(Set_FnSettingValue), ROW(Set_CommunicationModelData), ROW(Set_HDRSwitch), ROW(Set_HDRPeakLightData),
        ROW(Set_HDRAmbientLightData), ROW(Set_HDRLowGrayData), ROW(Set_ScreenRotationgSwitchValue),
        ROW(Set_ScreenRotationgAngleValue), ROW(Set_AdvancedSettingScreenSwitchValue),
        ROW(Set_SettingScreenRouteWayValue), ROW(SetAdvancedPostion), ROW(SetShortCutPostion),
        ROW(Set_SettingScreenRowsValue), ROW(Set_SettingScreenColsValue),
        ROW(Set_QuickSettingScreenContainerCapacityValue), ROW(Set_AdvancedSettingScreenHOffsetValue),
        ROW(Set_AdvancedSettingScreenVOffsetValue), ROW(Set_LightnessDataBackUp), ROW(Set_LoadBoxCFGFile),
        ROW(LogExport), ROW(Set_ScreenEffectData), ROW(Set_ScreenSwitchTimeData), ROW(Set_ScreenDisplayModeData),
        ROW(Set_ScreenTestModeData), ROW(Set_TestScreenData), ROW(Set_NetCommunicateData), ROW(Set_DHCPSwitchData),
        ROW(Set_SyncStatusData), ROW(Set_SyncSourceData), ROW(Set_SendcardModeValue), ROW(Set_PreviousScreen),
        ROW(Set_ScreenFTBTimeData), ROW(Set_LogoGlobalSwitch), ROW(Set_TestScreenLightnessData),
        ROW(Set_TestScreenSpacingData), ROW(Set_TestScreenSpeedData), ROW(Set_TakeModel), ROW(Set_MosaicSwitch),
        ROW(Set_TeleprompCut), ROW(Set_AudioSettingSelect), ROW(Set_AudioSettingVolume), ROW(Set_Date),
        ROW(Set_Time), ROW(Set_TimeZone), ROW(Get_InputSourceStatus),
        ROW(Set_InResolutionRatioAndRefreshRateResource), ROW(Set_SenderResolutionRatioData),
        ROW(Set_SenderInSourceWidthData), ROW(Set_SenderInSourceHeightData), ROW(Set_InputRefreshRateResource),
        ROW(Set_DVIModel), ROW(Set_InputSourceFreeze), ROW(Set_HdcpStatus), ROW(Set_AudioSettingInputsource),
        ROW(Set_LoadAreaInitialX), ROW(Set_MosaicResetClick), ROW(Set_MosaicScreenPara), ROW(Set_LoadAreaInitialY),
        ROW(Set_LoadAreaWidth), ROW(Set_LoadAreaHeight), ROW(Set_AOIDefaultValue), ROW(Set_AOIHStartPosValue),
        ROW(Set_AOIVStartPosValue), ROW(Set_AOIWidthValue), ROW(Set_AOIHeightValue), ROW(Set_OutRefreshRate),
        ROW(Set_AuxRate), ROW(Set_MvrRate), ROW(Set_HdmiOutputRes), ROW(Get_MvrMode), ROW(Set_MVRModeValue),
        ROW(Set_MVRWindowNo), ROW(Set_HdmiOutputMode), ROW(Set_InputMosaicPara),
        ROW(Set_InputSourceHotBackUpSwitch), ROW(Set_InputSourceHotBackUpSource),
        ROW(Set_VideoControlPresetIndexData), ROW(LoadSence), ROW(SaveSence), ROW(DeleteSence), ROW(CopySence),
        ROW(Set_TeleprompSwitch), ROW(Set_TeleprompSource), ROW(Set_TeleprompX), ROW(Set_TeleprompY),
        ROW(Set_TeleprompWidth), ROW(Set_TeleprompHeight), ROW(Set_TeleprompModel), ROW(Set_SelfTest),
        ROW(Set_FormDisModel), ROW(Get_LayerInfo), ROW(Set_SenderFormsStatusData), ROW(Set_SenderFormsRosourceCard),
        ROW(Set_SenderFormsPriorityData), ROW(Set_SenderFormsRosourceData), ROW(Set_SenderFormsHorStartData),
        ROW(Set_SenderFormsSizeData), ROW(Set_SenderFormsVerStartData), ROW(Set_SenderFormsHorWidthData),
        ROW(Set_SenderFormsVerHeightData), ROW(Set_SenderFormBkgSwitch), ROW(Set_BorderSwitchValue),
        ROW(Set_BorderWidthValue), ROW(Set_BorderHeightValue), ROW(Set_BorderColorValue), ROW(Set_LayerTurn),
        ROW(Set_MaskSwitchValue), ROW(Set_MaskDefaultValue), ROW(Set_MaskTopValue), ROW(Set_MaskBottomValue),
        ROW(Set_MaskLeftValue), ROW(Set_MaskRightValue), ROW(Set_SenderFormsTransparent), ROW(Set_CloneData),
        ROW(Set_WindowShowModelValue), ROW(Set_WindoSharpValue), ROW(Set_SenderShadowSwitch),
        ROW(Set_SenderShadowReset), ROW(Set_SenderShadowX), ROW(Set_SenderShadowY), ROW(Set_SenderShadowSize),
        ROW(Set_SenderShadowHeight), ROW(Set_SenderShadowAlpha), ROW(Set_SenderShadowR), ROW(Set_SenderShadowG),
        ROW(Set_SenderShadowB), ROW(Set_SenderEdgeWidth), ROW(Set_SenderBriSwitch), ROW(Set_SenderBriClip),
        ROW(Set_SenderBriGain), ROW(Set_SenderChromaSwitch), ROW(Set_SenderChromaX), ROW(Set_SenderChromaY),
        ROW(Set_SenderChromaBGClip), ROW(Set_SenderChromaFGClip), ROW(Set_SenderInterceptionSource),
        ROW(Set_SenderInterception), ROW(Set_SenderInterceptionSwitch), ROW(Set_SenderInterceptionStartX),
        ROW(Set_SenderInterceptionStartY), ROW(Set_SenderInterceptionWidth), ROW(Set_SenderInterceptionHeight),
        ROW(Set_ScreenQulityLightness), ROW(Set_ScreenQulityContrast), ROW(Set_ScreenQulitySaturation),
        ROW(Set_ScreenQulityHue), ROW(Set_ScreenColorRange), ROW(Get_QualitySource), ROW(Set_ScreenQulityReset),
        ROW(Set_ScreenQulityRedValue), ROW(Set_ScreenQulityGreenValue), ROW(Set_ScreenQulityBlueValue),
        ROW(Set_ScreenQulitySource), ROW(Set_ScreenQulityRedContrastValue), ROW(Set_ScreenQulityGreenContrastValue),
        ROW(Set_ScreenQulityBlueContrastValue), ROW(Set_ScreenQulityGamma), ROW(Set_ScreenQulityMonochrome),
        ROW(Set_ScreenQulityInverse), ROW(Set_OutputBrightness), ROW(Set_OutputContrast), ROW(Set_OutputSaturation),
        ROW(Set_OutputHue), ROW(Set_OutputGamma), ROW(Set_WindowBriValue), ROW(Set_WindowContrastValue),
        ROW(Set_WindowSaturationValue), ROW(Set_WindowHueValue), ROW(Set_WindowGammaValue),
        ROW(Set_WindowBriRedValue), ROW(Set_WindowBriGreenValue), ROW(Set_WindowBriBlueValue),
        ROW(Set_WindowContrastRedValue), ROW(Set_WindowContrastGreenValue), ROW(Set_WindowContrastBlueValue),
        ROW(Set_WindowMonochromeValue), ROW(Set_WindoInverseValue), ROW(Set_Capture), ROW(Set_SaveCapture),
        ROW(Set_OSD_Switch), ROW(Set_OsdGlobalStatus), ROW(Set_OsdSwitch), ROW(Set_OSD_Priority),
        ROW(Set_OsdPriority), ROW(Set_OSD_Choice), ROW(Set_OsdSelect), ROW(Set_OsdOpacity), ROW(Set_TextScrollType),
        ROW(Set_TextScrollSpeed), ROW(Set_OSD_HorStart), ROW(Set_OsdHStartPos), ROW(Set_OSD_VerStart),
        ROW(Set_OsdVStartPos), ROW(Set_OsdCropSwitch), ROW(Set_OsdCropHStartPos), ROW(Set_OsdCropVStartPos),
        ROW(Set_OsdCropHWidth), ROW(Set_OsdCropVHeight), ROW(Set_TextSwitch), ROW(Set_TextChoice),
        ROW(Set_TextOpacity), ROW(Set_TextStartX), ROW(Set_TextStartY), ROW(Set_LogoStatus), ROW(Set_LogoSelect),
        ROW(Set_LogoOpacity), ROW(Set_LogoStartX), ROW(Set_LogoStartY), ROW(Set_LogoCropSwitch),
        ROW(Set_LogoCropStartX), ROW(Set_LogoCropStartY), ROW(Set_LogoCropWidth), ROW(Set_LogoCropHeight),
        ROW(Set_BkgStatus), ROW(Set_BkgPriority), ROW(Set_BkgType), ROW(Set_BkgImageInfo), ROW(Set_BkgBlueBri),
        ROW(Set_BkgGreenBri), ROW(Set_BkgRedBri), ROW(Set_BkgOpacity), ROW(Set_BkgCropStartX),
        ROW(Set_BkgCropStartY), ROW(Set_BkgCropWidth), ROW(Set_BkgCropHeight),
    };
    // The gamma functions take a table name after the data, a form that no entry overload covers,
    // so their register and length of 16 are given by hand.
    const auto gamma = [](const char* name, uint32_t reg, bool tenBit) {
        return Builder {name, reg, 16, false, [tenBit](const QByteArray& d) {
                            // The conditional picks between two function pointers, which works
                            // because both functions have the same signature.
                            const auto f = tenBit ? &TGProtocolParser3rd::Write10bitGammaTable
                                                  : &TGProtocolParser3rd::Write12bitGammaTable;
                            // The register passed to gamma has to be the one this call addresses
                            // for this table name, because the test waits for the answer there.
                            return f(kLocal, 0, 255, 0xFFFF, 10, false, QString(), d, QStringLiteral("greenGamma"));
                        }};
    };
    // Both registers lie in space 0x0E10 (0x0E102000 >> 16), for which expectedAck gives 4. These
    // two entries therefore check that the daemon refuses the write, not that a table arrives.
    all.push_back(gamma("Write10bitGammaTable", 0x0E102000, true));
    all.push_back(gamma("Write12bitGammaTable", 0x0E100000, false));
    // This function takes two single values instead of a block. They are bytes 1 and 2 of the
    // three the daemon reported, while byte 0 is not passed on. The size checks put 0 in place of
    // a byte that is not there.
    all.push_back({"Set_SelectMark", 0x13042004, 3, false, [](const QByteArray& d) {
                       return TGProtocolParser3rd::Set_SelectMark(kLocal, 0, 255, 0xFFFF, 10, false, QString(),
                                                                  d.size() > 1 ? uint8_t(d[1]) : 0,
                                                                  d.size() > 2 ? uint8_t(d[2]) : 0);
                   }});
    // The reads the senders make with the register their caller names.
    for (uint32_t reg : {0x0200001Fu, 0x0200009Fu, 0x02000126u}) {
        // The register is captured by value, since the loop variable is gone when the test calls
        // the lambda. The three registers lie in space 0x0200, which falls to the default of
        // expectedAck: ack 0 and one byte of data.
        all.push_back({"Get_CommonRead", reg, 1, true,
                       [reg](const QByteArray&) { return TGProtocolParser3rd::Get_CommonRead(reg, 1); }});
    }
    // Space 0x0210 is among those not served, so the expected answer is ack 4, and the length of 4
    // only shapes the request.
    all.push_back({"Get_CommonRead", 0x02100006, 4, true,
                   [](const QByteArray&) { return TGProtocolParser3rd::Get_CommonRead(0x02100006, 4); }});
    // Last: the factory reset, after which the daemon still answers.
    all.push_back(ROW(Set_ReturnFactoryData));
    return all;
}

// Copies the bytes, so the result does not depend on v afterwards. The explicit length keeps zero
// bytes inside the data, where a plain C string would end.
QByteArray qbytes(const std::vector<uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<int>(v.size()));
}

std::vector<uint8_t> frameOf(PackageRequestProto3rd* package)
{
    // Takes over the package, so it is deleted on return, after the frame's bytes have been copied
    // out.
    std::unique_ptr<PackageRequestProto3rd> owned(package);
    const QByteArray f = owned->ParseSendRequest();
    return std::vector<uint8_t>(f.begin(), f.end());
}

constexpr int kInvalidRegister = 4; // no register of the daemon's there
constexpr int kAccessRefused = 7;   // a register the daemon holds, but not for this access

// The ack the daemon's register code gives a builder's request, and why.
int expectedAck(const Builder& b)
{
    // The upper half of the register selects the case and the lower half the place within it:
    // 0x13042000 gives space 0x1304 and low 0x2000.
    const uint32_t space = b.reg >> 16;
    const uint32_t low = b.reg & 0xFFFF;
    switch (space) {
    // Spaces the daemon does not serve: receiving-card cabinet data, HDR and test border, rotation, advanced
    // screen, brightness backup, gamma tables, cabinet files, teleprompter, log export.
    case 0x0210: case 0x0220: case 0x0270: case 0x0281: case 0x0500: case 0x0E00: case 0x0E10: case 0x0E20:
    case 0x0FF0: case 0x1360: case 0x1820:
        // Applies to reads and writes alike, whatever the lower half is.
        return kInvalidRegister;
    case 0x1302: // the layer entries and the crops; not the clone data nor the window effects
        // The refused range is 0x1000 to 0x3FFF. So 0x13020010 expects 0, 0x13021000 expects 4 and
        // 0x13024000 expects 0 again.
        return low >= 0x1000 && low < 0x4000 ? kInvalidRegister : 0;
    // From 0x4000 on, the distance to an entry's start decides. For low 0x4000, 16384 - 4 = 16380
    // is 1365 * 12, the start of an entry, so 4 is expected. For low 0x4002 the remainder is 2,
    // inside an entry, so 7 is expected.
    case 0x1303: // the screen record (entries of 12 bytes from offset 4); the AOI lies beyond it, at the place of
                 // an entry it does not hold or inside one
        if (low >= 0x4000)
            return (low - 4) % 12 == 0 ? kInvalidRegister : kAccessRefused;
        return 0;
    case 0x1304: // no MVR mode register
        // Only the read is refused; a write to the same register expects 0, which is why the
        // direction is tested as well.
        return low == 0x2000 && b.read ? kInvalidRegister : 0;
    case 0x1305: // the inputs' blocks only; not the output's nor the windows'
        // The limit is on the lower half alone: 0x130501FF still expects 0, 0x13050200 expects 4.
        return low >= 0x0200 ? kInvalidRegister : 0;
    case 0x1351: // the byte the daemon reports at the load register names no scene
        // This expectation depends on the test writing back the byte it has just read; with the
        // number of a stored scene as data it would not hold. Other registers of the space, such
        // as 0x13510102, expect 0.
        return low == 0x0100 ? kAccessRefused : 0;
    default:
        // A space not listed above has to acknowledge with 0, so a builder for a space that the
        // daemon refuses needs a case here, or the test reports it.
        return 0;
    }
}

// Sends the builders one after the other, each answered or timed out before the next, and collects
// the differences, so that one run shows all wrong acks instead of stopping at the first.
TEST(PanelCatalogue, EveryBuilderIsAnsweredByTheDaemonWithTheAckOfItsRegister)
{
    SimDevice d;
    ASSERT_TRUE(d.start());
    PcSoftware pc;
    ASSERT_EQ(0, pc.start());
    // Without this wait the first builders could go unanswered merely because the daemon had not
    // yet connected.
    ASSERT_TRUE(waitFor([&] { return pc.daemonConnected(); }, kSimWait));

    std::ostringstream differ;
    // Holds the ack of each builder, right or wrong, and is printed only when the comparison at
    // the end fails.
    std::ostringstream all;
    for (const Builder& b : builders()) {
        // Zeros are the fallback for a write whose register cannot be read beforehand, and the
        // data passed to a read's builder, which ignores it.
        std::vector<uint8_t> data(static_cast<size_t>(b.length), 0);
        if (!b.read) {
            // Writing back what the daemon itself reported keeps the value plausible, so that a
            // refusal speaks of the register and not of the data.
            const PcReply reported = pc.read(b.reg, static_cast<uint16_t>(b.length));
            // An answer of another length is discarded too, because the builder is to be given
            // exactly b.length bytes.
            if (reported.answered && reported.ack == 0 && reported.data.size() == data.size())
                data = reported.data;
        }
        // Has to be done before the build call below, which makes the package that will carry a
        // serial number.
        if (PackageBase::serialNum == 0)
            PackageBase::serialNum = 1; // 0 is no request to the PC client
        const uint8_t serial = pc.sendFrame(frameOf(b.build(qbytes(data))));
        // Ends the test at once, so the differences collected up to here are not printed; the name
        // identifies the builder that could not be sent.
        ASSERT_NE(0, serial) << b.name;
        // Sound: answered within 10 ms (a write held for room would be within the backlog's 2 s); the fault, a
        // request dropped, never.
        const PcReply r = pc.answer(serial, b.reg, std::chrono::seconds(3));
        // -1 stands for no answer. expectedAck gives only 0, 4 or 7, so a request that timed out
        // always shows up as a difference.
        const int ack = r.answered ? r.ack : -1;
        all << b.name << " " << registerText(b.reg) << " " << ack << "\n";
        const int want = expectedAck(b);
        if (ack != want)
            differ << b.name << " at " << registerText(b.reg) << ": ack " << ack << ", not " << want << "\n";
        // The ack alone would let a short answer pass. Refused reads are left out, since their
        // requested length says nothing about a refusal.
        if (b.read && ack == 0 && r.data.size() != static_cast<size_t>(b.length))
            differ << b.name << ": " << r.data.size() << " bytes of " << b.length << "\n";
    }
    // Compared with an empty string instead of tested for emptiness, so that a failure prints the
    // differences themselves.
    EXPECT_EQ("", differ.str()) << all.str();
    // Comes after the factory reset at the end of the list and asks only for an answer, whatever
    // its ack, to show that the daemon is still running.
    EXPECT_TRUE(pc.read(0x13000000, 1).answered);
}

} // namespace
} // namespace zorv::test
