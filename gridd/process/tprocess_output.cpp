// Change handlers of the outputs and the picture: the screen's position in the splicing, the resolution of the
// programme or the preview output, and the image quality of one input group or of all. Changes made on the panel
// raise the change flags that PC software polls; the preview resolution changed elsewhere is reported to the panel.

#include "addr_global.h"
#include "commandrunner.h"
#include "data_common.h"
#include "data_imagequality.h"
#include "driverutil.h"
#include "handlerutil.h"
#include "inputSource.h"
#include "tprocess.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace ZORV_VNTC {

namespace {

// Sets each listed byte of GlobalData to 1. Nothing here writes 0, so a flag already raised stays
// raised and raising it twice has no further effect. The values are used directly as indexes into
// GlobalData, so pass only the kChangeFlag constants.
void raiseFlags(std::initializer_list<int> bytes)
{
    uint8_t* flags = Addr_GlobalData::getInstance()->GlobalData;
    for (int b : bytes)
        flags[b] = 1;
}

// Writes the whole record, not one group, from memory to the working scene. Callers therefore
// update IMParaReg first and need only one call however many groups changed.
void storeImageQuality()
{
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashWorkingSceneImageQuality,
                                                  Data_Imagequality::getInstance()->IMParaReg, "image quality record");
}

bool frameRateOk(uint16_t frame)
{
    if (OutputFrameRateOk(frame))
        return true;
    VNTC_LOG(kTraceError, "output frame rate refused: " << frame);
    return false;
}

} // namespace

void Tprocess::Sprocess_ScreenParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    // Without splicing the screen covers the whole output; the position is not the user's to set.
    if (Data_Global::getInstance()->VR_State.SplicSwitch == 0)
        return;
    const auto p = PayloadAs<_ScrPara_T>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Screen Para"));
    Data_Screen* screen = Data_Screen::getInstance();
    ScreenPara_T& record = screen->Screen2ParaReg;
    // The record holds the one screen of output 0.
    constexpr size_t kScreens = sizeof record.ScrNo / sizeof record.ScrNo[0];
    // The limit follows the array size: with one entry, output_num 0 passes and 1 is refused
    // before it can index past the record.
    if (p.output_num >= kScreens) {
        VNTC_LOG(kTraceError, "screen " << p.output_num << " is not held, write ignored");
        VNTC_LOG(kTraceInfo, HandlerBanner("End Screen Para"));
        return;
    }
    // A reference into the shared record, so the four assignments below change what is applied and
    // later written to flash.
    ScreenPos_T& scr = record.ScrNo[p.output_num];
    scr.ScrWidth = p.SrcPos.ScrWidth;
    scr.ScrHeight = p.SrcPos.ScrHeight;
    scr.ScrStartX = p.SrcPos.ScrStartX;
    scr.ScrStartY = p.SrcPos.ScrStartY;

    // Neither call is given the position, so the record has to be filled before them.
    Data_Global::getInstance()->UpdateScreenPara();
    screen->ScreenChangeHandler();

    VNTC_LOG(kTraceInfo, "%%%%%%%%%%%%%%%%%%%%%%%% SF1_ScreenParaADDR X=:" << scr.ScrStartX << " :" << scr.ScrStartY);
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashScreenRecord, record, "screen record");
    if (Tprocess_ctl::IsFromFpx(ipcHeader))
        raiseFlags({kChangeFlagAny, kChangeFlagScreen});
    VNTC_LOG(kTraceInfo, HandlerBanner("End Screen Para"));
}

// Output 0 is the programme and every other number is handled as the preview. Both paths fill
// their part of SolutionParaReg, then share the apply, store and flag steps at the end.
void Tprocess::Sprocess_OutResParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    const auto p = PayloadAs<_OutReSend_T>(data);
    VNTC_LOG(kTraceInfo, std::string(28, '=') << " Begin OutPut Res Num:" << p.OutputNo << " "
                                              << std::string(27, '='));
    // A rate the output cannot be timed at would be stored and reported as if it ran.
    if (!frameRateOk(p.OutRes.OutResFrame)) {
        VNTC_LOG(kTraceInfo, HandlerBanner("End OutPut Res"));
        return;
    }
    Data_Screen* screen = Data_Screen::getInstance();
    OutResPara_T& res = screen->SolutionParaReg;
    const bool fromFpx = Tprocess_ctl::IsFromFpx(ipcHeader);
    // Has to stay a reference: the assignment after the flash write must reach the member, or the
    // next message would compare against an outdated value.
    uint8_t& old_pvw_output_change_flg = getInstance()->old_pvw_output_change_flg; // the worker is its only user

    if (p.OutputNo == 0) {
        res.OutputRes = p.OutRes;
        VNTC_LOG(kTraceInfo, "OutResHor == " << res.OutputRes.OutResHor);
        VNTC_LOG(kTraceInfo, "OutResVer == " << res.OutputRes.OutResVer);
        VNTC_LOG(kTraceInfo, "OutResFrame == " << res.OutputRes.OutResFrame);
        if (Data_Global::getInstance()->VR_State.VideoBypass == 1)
            screen->SendSolutionPara(0);
    } else {
        VNTC_LOG(kTraceInfo, "---------------- old_pvw_output_change_flg :" << old_pvw_output_change_flg
                                                                          << " pvw_output_change_flg:"
                                                                          << screen->pvw_output_change_flg);
        MvrReSulution_T& mvr = res.MvrRes;
        const bool same = mvr.OutResHor == p.OutRes.OutResHor && mvr.OutResVer == p.OutRes.OutResVer
                          && mvr.OutResFrame == p.OutRes.OutResFrame;
        // A repeated preview resolution is skipped only if the flag is nonzero and unchanged since
        // the last applied change. With 1 remembered and 1 now, the message ends here with no
        // flash write; with 2 now, or with 0 on both sides, the same resolution is applied again.
        if (same && screen->pvw_output_change_flg != 0
            && screen->pvw_output_change_flg == old_pvw_output_change_flg) {
            VNTC_LOG(kTraceInfo, HandlerBanner("End OutPut Res"));
            return;
        }
        mvr.OutResHor = p.OutRes.OutResHor;
        mvr.OutResVer = p.OutRes.OutResVer;
        mvr.OutResFrame = p.OutRes.OutResFrame;
        VNTC_LOG(kTraceInfo, "MvrRes OutResHor == " << mvr.OutResHor << " OutResVer == " << mvr.OutResVer
                                                    << " OutResFrame == " << mvr.OutResFrame);
        // The panel is told only of changes it did not make itself.
        if (!fromFpx)
            Tprocess_ctl::SendMvrRNotify(mvr);
    }

    // The handler gets the output number and mode but not the resolution, so the record must
    // already hold it.
    screen->OutputChangeHandler(p.OutputNo, p.ParaMode);

    // One record holds both programme and preview, so a change to either rewrites both.
    DriverUtil::getInstance()->WriteRecordToFlash(zorv::kFlashOutputResRecord, res, "output resolution record");
    // Taken after OutputChangeHandler, so a change the handler makes to the flag is already
    // included in the remembered value.
    old_pvw_output_change_flg = screen->pvw_output_change_flg;
    SyncStorage();

    // A programme change raises the flags whatever its origin, while a preview change raises them
    // only when it came from the panel.
    if (p.OutputNo == 0)
        raiseFlags({kChangeFlagAny, kChangeFlagOutput, kChangeFlagScreen});
    if (fromFpx)
        raiseFlags({kChangeFlagAny, kChangeFlagOutput});
    VNTC_LOG(kTraceInfo, HandlerBanner("End OutPut Res"));
}

void Tprocess::Sprocess_ImageQulityParaChanged(ipcHeaderInfo*, int, char* data)
{
    const auto p = PayloadAs<_ImageQualityData_T>(data);
    // The group indexes the record below, so it is checked before anything is touched.
    if (!GroupInRange(p.group, "image quality"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Image Qulity Change"));
    Data_Imagequality* quality = Data_Imagequality::getInstance();
    quality->IMParaReg.ImageQulityParaReg[p.group] = p.para;
    // The handler receives only the group number, so the new values must be in the record first.
    quality->IMQualityChangeHandler(p.group);
    storeImageQuality();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Image Qulity Change"));
}

void Tprocess::Sprocess_ImageQulityParaAllChanged(ipcHeaderInfo*, int, char* data)
{
    const auto p = PayloadAs<IMQua_T>(data);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Image Qulity Change"));
    Data_Imagequality* quality = Data_Imagequality::getInstance();
    // The groups of the real inputs; the mosaic group and those above it keep their records.
    int groups = InputSource::getInstance()->InputMosaicGroup;
    // Keeps the loop within the group count. An InputMosaicGroup of 4, for example, covers groups
    // 0 to 3, and 0 covers none.
    if (groups > EN_INPUT_GROUP_NUM)
        groups = EN_INPUT_GROUP_NUM;
    for (int g = 0; g < groups; ++g) {
        ImageQuality_T& entry = quality->IMParaReg.ImageQulityParaReg[g];
        // Groups whose bytes are unchanged are skipped, so the handler runs only for those that
        // differ.
        if (std::memcmp(&entry, &p.ImageQulityParaReg[g], sizeof entry) == 0)
            continue;
        entry = p.ImageQulityParaReg[g];
        quality->IMQualityChangeHandler(static_cast<uint8_t>(g));
    }
    // Written once after the loop, even when no group differed.
    storeImageQuality();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Image Qulity Change"));
}

} // namespace ZORV_VNTC
