// The display settings of the general record: the start-up checks of the screen, input and output records, the
// splicing switch, the display mode (normal, freeze, black, test pattern) with the LED receiving cards, and the
// FPGA's test-pattern generator.

#include "data_common.h"
#include "driverutil.h"
#include "hardwarewaits.h"
#include "inputSource.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

// FPGA global control registers of the display mode and the test pattern (video FPGA).
constexpr uint32_t kFpgaTestPattern = 0x3007;
constexpr uint32_t kFpgaTestBrightness = 0x3008;
constexpr uint32_t kFpgaTestSpacing = 0x3009;
constexpr uint32_t kFpgaTestSpeed = 0x300A;
constexpr uint32_t kFpgaTestCustomSize = 0x3020; // read: width and height of the custom pattern's source
constexpr uint8_t kDisplayTestPattern = 0;
constexpr uint8_t kDisplayNormal = 2;
constexpr uint8_t kDisplayCustomPattern = 3;
constexpr uint8_t kCustomPattern = 255;

// Receiving-card registers, sent to every card of every port.
constexpr uint32_t kCardBlank = 0x02000100; // 0xFF blank, 0 show
constexpr uint32_t kCardLock = 0x02000102;  // 0xFF hold the picture, 0 release
constexpr uint8_t kAllPorts = 255;
constexpr uint16_t kAllCards = 0xFFFF;
constexpr uint8_t kCardDeviceType = 1;

// Stored input settings out of these ranges load as the defaults beside them. The sizes end where the EDID can
// still state them.
constexpr uint16_t kInputWidthMin = 800, kInputWidthMax = kEdidLargestSize, kInputWidthDefault = 3840;
constexpr uint16_t kInputHeightMin = 600, kInputHeightMax = kEdidLargestSize, kInputHeightDefault = 1080;
constexpr uint16_t kInputFrameMin = 2300, kInputFrameMax = 12000, kInputFrameDefault = 6000;
constexpr uint16_t kErasedValue = 0xFFFF; // a 16-bit field of erased flash

void writeRegister(uint32_t addr, uint8_t value)
{
    DriverUtil::getInstance()->FPGA_WriteOneWord(kFpgaVideo, addr, value);
}
void latchBasic() { Data_Basic::getInstance()->FPGA_Para_Apply(EN_BASIC_PARA); }

void sendToAllCards(uint32_t reg, uint8_t on)
{
    const uint8_t data = on != 0 ? 0xFF : 0x00;
    DriverUtil::getInstance()->SendCardPara(reg, kAllPorts, kAllCards, 1, &data, kCardDeviceType);
}

// A stored value out of lo..hi becomes `fallback`. By value: the records are packed.
uint16_t repaired(uint16_t value, uint16_t lo, uint16_t hi, uint16_t fallback)
{
    return value < lo || value > hi ? fallback : value;
}

// The same for an input's stored mode, with a line: the EDID the input presents is built from it. A new device's
// flash is erased, so its inputs start from the defaults with no fault: only a value someone stored is an error.
uint16_t repairedInput(uint16_t value, uint16_t lo, uint16_t hi, uint16_t fallback, const char* what, uint8_t group)
{
    const uint16_t r = repaired(value, lo, hi, fallback);
    if (r == value)
        return r;
    if (value == kErasedValue)
        VNTC_LOG(kTraceInfo, "stored input " << what << " of group " << group
                                             << " never written (erased flash), set to " << r);
    else
        VNTC_LOG(kTraceError, "stored input " << what << " " << value << " of group " << group << " is not within "
                                              << lo << " to " << hi << ", set to " << r);
    return r;
}

} // namespace

void Data_Global::Sys_Delay(unsigned int ms) { Data_Basic::getInstance()->Sys_Delay(ms); }

int Data_Global::GetOutModeDispTest() { return VR_State.DispMode == TestPatten ? 1 : 0; }

void Data_Global::UpdateScreenPara()
{
    Data_Screen* screen = Data_Screen::getInstance();
    const OutResPara_T& res = screen->SolutionParaReg;
    const bool preview = screen->pvw_output_change_flg != 0;
    const uint16_t width = preview ? res.MvrRes.OutResHor : res.OutputRes.OutResHor;
    const uint16_t height = preview ? res.MvrRes.OutResVer : res.OutputRes.OutResVer;
    ScreenPara_T& rec = screen->Screen2ParaReg;
    ScreenPos_T& scr = rec.ScrNo[0];
    // At start the screen record is loaded before the output resolutions are: with no output yet there is
    // nothing to fit the screen into, and the stored size waits for the output's own call here.
    const bool outputKnown = width != 0 && height != 0;
    if (outputKnown && (scr.ScrWidth > width || scr.ScrWidth < kMinOutputSize))
        scr.ScrWidth = width;
    if (outputKnown && (scr.ScrHeight > height || scr.ScrHeight < kMinOutputSize))
        scr.ScrHeight = height;
    rec.ScrTotal = 1;
    rec.ScrRow = 1;
    rec.ScrCols = 1;
    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrStartX:" << scr.ScrStartX);
    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrStartY:" << scr.ScrStartY);
    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrNoW:" << scr.ScrWidth);
    VNTC_LOG(kTraceInfo, "Screen2ParaReg ScrNoH:" << scr.ScrHeight);
}

void Data_Global::UpdateInputPara()
{
    InputSource* in = InputSource::getInstance();
    InputSetPara_T& set = in->InSetPara;
    DriverUtil::getInstance()->ReadRecordFromFlash(kFlashInputSetRecord, set);
    for (uint8_t g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
        InPlusPara_T& plus = set.InPlus[g];
        if (plus.HdcpOff > 1)
            plus.HdcpOff = 0;
        if (plus.AudioSet > 2)
            plus.AudioSet = 0;
        VNTC_LOG(kTraceInfo, "UpdateInputPara 000, i=" << g);
        in->InputHdcpSet(g, plus.HdcpOff);
        VNTC_LOG(kTraceInfo, "UpdateInputPara end InputHdcpSet, i=" << g);

        InResPara_T& r = set.InRes[g];
        VNTC_LOG(kTraceInfo, "InSetPara.InRes[i].InResHor: " << r.InResHor);
        VNTC_LOG(kTraceInfo, "InSetPara.InRes[i].InResVer: " << r.InResVer);
        VNTC_LOG(kTraceInfo, "InSetPara.InRes[i].InResFrame: " << r.InResFrame);
        r.InResHor = repairedInput(r.InResHor, kInputWidthMin, kInputWidthMax, kInputWidthDefault, "width", g);
        r.InResVer = repairedInput(r.InResVer, kInputHeightMin, kInputHeightMax, kInputHeightDefault, "height", g);
        r.InResFrame = repairedInput(r.InResFrame, kInputFrameMin, kInputFrameMax, kInputFrameDefault, "frame rate", g);
        VNTC_LOG(kTraceInfo, "UpdateInputPara 111, i=" << g);
        VNTC_LOG(kTraceInfo, "InSetPara.InRes[i].InResHor: " << r.InResHor);
        VNTC_LOG(kTraceInfo, "InSetPara.InRes[i].InResVer: " << r.InResVer);
        VNTC_LOG(kTraceInfo, "InSetPara.InRes[i].InResFrame: " << r.InResFrame);
        in->EDIDSetByMode(g, r.InResHor, r.InResVer, r.InResFrame);
    }
}

void Data_Global::UpdateOutRes()
{
    Data_Screen* screen = Data_Screen::getInstance();
    DriverUtil::getInstance()->ReadBytesFromFlash(kFlashParamAreaNumber, kFlashPreviewOutputFlag,
                                                  kFlashPreviewOutputFlagLength, &screen->pvw_output_change_flg);
    // The flag is 0 or 1; an erased or damaged byte counts as 0, the programme output alone.
    if (screen->pvw_output_change_flg > 1)
        screen->pvw_output_change_flg = 0;
    ReadVsOpData(OutputResPara_Data, nullptr);

    OutputReSulution_T& pgm = screen->SolutionParaReg.OutputRes;
    MvrReSulution_T& mvr = screen->SolutionParaReg.MvrRes;
    VNTC_LOG(kTraceInfo, "Read pvw_output_change_flg = " << screen->pvw_output_change_flg);
    VNTC_LOG(kTraceInfo, "SolutionParaReg.OutputRes.OutResHor = " << pgm.OutResHor);
    VNTC_LOG(kTraceInfo, "SolutionParaReg.OutputRes.OutResVer = " << pgm.OutResVer);
    VNTC_LOG(kTraceInfo, "SolutionParaReg.OutputRes.OutResFrame = " << pgm.OutResFrame);
    pgm.ResType = 0;
    if (pgm.ResSizeNum > 16)
        pgm.ResSizeNum = 10;
    if (pgm.ResFrameNum > 11)
        pgm.ResFrameNum = 0;
    pgm.OutResFrame = repaired(pgm.OutResFrame, 2400, 12000, 6000);
    pgm.OutResHor = repaired(pgm.OutResHor, 16, 3840, 1920);
    pgm.OutResVer = repaired(pgm.OutResVer, 16, 3840, 1080);

    VNTC_LOG(kTraceInfo, "SolutionParaReg.MvrRes.OutResHor = " << mvr.OutResHor);
    VNTC_LOG(kTraceInfo, "SolutionParaReg.MvrRes.OutResVer = " << mvr.OutResVer);
    VNTC_LOG(kTraceInfo, "SolutionParaReg.MvrRes.OutResFrame = " << mvr.OutResFrame);
    mvr.ResType = 0;
    mvr.OutResFrame = repaired(mvr.OutResFrame, 2400, 12000, 6000);
    mvr.OutResHor = repaired(mvr.OutResHor, 64, 3840, 1920);
    mvr.OutResVer = repaired(mvr.OutResVer, 64, 3840, 1080);

    screen->OutputChangeHandler(screen->pvw_output_change_flg != 0 ? 1 : 0, 1);
}

void Data_Global::SplicingParaChangedHandle()
{
    Data_Screen* screen = Data_Screen::getInstance();
    if (VR_State.SplicSwitch == 0) {
        const OutResPara_T& res = screen->SolutionParaReg;
        const bool preview = screen->pvw_output_change_flg != 0;
        ScreenPos_T& scr = screen->Screen2ParaReg.ScrNo[0];
        scr.ScrWidth = preview ? res.MvrRes.OutResHor : res.OutputRes.OutResHor;
        scr.ScrHeight = preview ? res.MvrRes.OutResVer : res.OutputRes.OutResVer;
        scr.ScrStartX = 0;
        scr.ScrStartY = 0;
    } else {
        UpdateScreenPara();
    }
    screen->ScreenChangeHandler();
}

void Data_Global::DispModeChangedHandler()
{
    const uint8_t mode = VR_State.DispMode;
    // Freeze and black start from the normal picture, so that exactly one of them is in force.
    if (mode == FreezeDisp || mode == KillDisp)
        FPGA_DisplayMode(NormalDisp);
    FPGA_DisplayMode(mode);
    OutputNovsHandler();
}

void Data_Global::FPGA_RvCardBlank(uint8_t blank)
{
    sendToAllCards(kCardBlank, blank);
    Sys_Delay(kCardSettleMs);
}

void Data_Global::FPGA_RvCardLock(uint8_t lock)
{
    sendToAllCards(kCardLock, lock);
    Sys_Delay(kCardSettleMs);
}

namespace {

// Undo the black display mode: cards shown, the fade back to full level.
void releaseBlack(Data_Global* global)
{
    global->BlackDisp_flag = 0;
    global->FPGA_RvCardBlank(0);
    Data_Basic::getInstance()->FTB_FPGA(0);
}

// Undo the freeze display mode: cards released, every layer moving again. The flag goes first, since the freeze
// helper leaves the layers alone while it is set.
void releaseFreeze(Data_Global* global)
{
    global->FreezeDisp_flag = 0;
    global->FPGA_RvCardLock(0);
    Data_Basic::getInstance()->Freeze_FPGA(FPGA_LAYER_ALL, FPGA_DEFREEZE);
}

} // namespace

void Data_Global::FPGA_DisplayMode(uint8_t DispMode)
{
    VNTC_LOG(kTraceInfo, "FPGA_DisplayMode DispMode:" << DispMode);
    switch (DispMode) {
    case NormalDisp:
        if (BlackDisp_flag == 1)
            releaseBlack(this);
        if (TestDisp_flag == 1)
            TestDisp_flag = 0;
        if (TestCustomDisp_flag == 1) {
            TestCustomDisp_flag = 0;
            Data_Layer::getInstance()->WindowsUpdate(0, 1);
        }
        if (FreezeDisp_flag == 1) {
            releaseFreeze(this);
        } else {
            if (BlackDisp_flag == 0)
                FPGA_RvCardBlank(0);
            FPGA_RvCardLock(0);
            writeRegister(kFpgaDisplayMode, kDisplayNormal);
            latchBasic();
        }
        AudioOutputSetHandler();
        break;
    case FreezeDisp:
        if (BlackDisp_flag == 1)
            releaseBlack(this);
        TestDisp_flag = 0;
        Data_Basic::getInstance()->Freeze_FPGA(FPGA_LAYER_ALL, FPGA_FREEZE);
        FreezeDisp_flag = 1;
        FPGA_RvCardLock(1);
        break;
    case KillDisp:
        if (FreezeDisp_flag == 1)
            releaseFreeze(this);
        TestDisp_flag = 0;
        Data_Basic::getInstance()->FTB_FPGA(1);
        BlackDisp_flag = 1;
        FPGA_RvCardBlank(1);
        break;
    case TestPatten:
        // A held or black picture is undone as the normal mode undoes it: the cards would otherwise keep the
        // frozen or dark picture, and the next normal mode would find nothing left to undo.
        if (BlackDisp_flag == 1)
            releaseBlack(this);
        if (FreezeDisp_flag == 1)
            releaseFreeze(this);
        writeRegister(kFpgaDisplayMode, kDisplayTestPattern);
        latchBasic();
        TestPattenChangedHandler();
        TestDisp_flag = 1;
        break;
    default:
        break;
    }
}

void Data_Global::TestPattenChangedHandler()
{
    if (VR_State.DispMode != TestPatten)
        return;
    // The levels are counted from 1 in the record and from 0 by the FPGA.
    TestPattenDisp(TEST_TestMode, VR_State.TestPatten);
    TestPattenDisp(TEST_TestPatternBri, static_cast<uint8_t>(VR_State.TestBriValue - 1));
    TestPattenDisp(TEST_TestPatternSpace, static_cast<uint8_t>(VR_State.TestSpaceValue - 1));
    TestPattenDisp(TEST_TestPatternSpd, static_cast<uint8_t>(VR_State.TestSpdValue - 1));
    latchBasic();
}

void Data_Global::TestPattenDisp(uint8_t type, uint8_t value)
{
    VNTC_LOG(kTraceInfo, "TestPattenDisp Type:" << type << " value:" << value);
    switch (type) {
    case TEST_TestMode:
        if (value != kCustomPattern) {
            writeRegister(kFpgaDisplayMode, kDisplayTestPattern);
            writeRegister(kFpgaTestPattern, value);
        } else {
            TestCustomDisp_flag = 1;
            uint8_t size[4];
            std::memset(size, 0, sizeof size);
            DriverUtil::getInstance()->FPGA_ReadBlock(kFpgaVideo, kFpgaTestCustomSize, sizeof size, size);
            const uint16_t width = static_cast<uint16_t>(size[0] | size[1] << 8);
            const uint16_t height = static_cast<uint16_t>(size[2] | size[3] << 8);
            TestCustomSrcPos.width = width != 0 ? width : 1920;
            TestCustomSrcPos.height = height != 0 ? height : 1080;
            // Layer 0 shows the custom pattern's source.
            Data_Layer::getInstance()->WindowsUpdate(0, 1);
            writeRegister(kFpgaDisplayMode, kDisplayCustomPattern);
        }
        break;
    // Brightness and speed count down in the FPGA: 3 - value for the levels 0 to 3.
    case TEST_TestPatternBri:
        writeRegister(kFpgaTestBrightness, static_cast<uint8_t>(~value & 3));
        break;
    case TEST_TestPatternSpace:
        writeRegister(kFpgaTestSpacing, value);
        break;
    case TEST_TestPatternSpd:
        writeRegister(kFpgaTestSpeed, static_cast<uint8_t>(~value & 3));
        break;
    default:
        break;
    }
}

} // namespace ZORV_VNTC
