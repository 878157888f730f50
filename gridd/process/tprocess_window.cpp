// Change handlers of the windows: switch, source, position, priority, transparency, crops, one window and all
// windows. Each applies the change to the window records, lets the layer logic program the FPGA, stores the record
// in the working scene and tells the other side: changes made on the panel raise the change flags that PC
// software polls, several changes made elsewhere are reported to the panel window by window.

#include "addr_global.h"
#include "data_common.h"
#include "driverutil.h"
#include "handlerutil.h"
#include "hardwarewaits.h"
#include "inputSource.h"
#include "registermap.h"
#include "tprocess.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstring>
#include <string>

namespace ZORV_VNTC {

namespace {

constexpr uint8_t kMosaicSource = EN_SC_MOSAIC_1;

Data_Layer* layer() { return Data_Layer::getInstance(); }
WindowPara_T& windows() { return Data_Layer::getInstance()->WindowParaReg; }

// The copy first, then the working scene.
void storeWindows()
{
    Data_Global::getInstance()->SaveWinParaToCpy();
    layer()->StoreWindowRecord();
}

void flagWindowsChange()
{
    VNTC_LOG(kTraceInfo, "===================== software_connt :" << Data_Global::getInstance()->software_connt.load());
    uint8_t* flags = Addr_GlobalData::getInstance()->GlobalData;
    flags[kChangeFlagAny] = 1;
    flags[kChangeFlagWindows] = 1;
}

// The window count never passes the number of window slots.
void capWindowTotal(WindowPara_T& record)
{
    if (record.WinTotal > record.WinMax)
        record.WinTotal = record.WinMax;
}

void countWindowOn(WindowPara_T& record)
{
    if (record.WinTotal < record.WinMax)
        ++record.WinTotal;
    capWindowTotal(record);
}

void countWindowOff(WindowPara_T& record)
{
    if (record.WinTotal > 0)
        --record.WinTotal;
    capWindowTotal(record);
}

void mosaicHandler() { Data_Global::getInstance()->InputMosaicHandler(); }

// A whole window record may show no group (255): it is applied, and the layer programming switches it off.
bool wholeWindowGroupOk(uint8_t group, const char* what)
{
    return group == EN_INPUT_INVALID || GroupInRange(group, what);
}

// The lowest priority 0 to 2 that no window holds; 3 when all are taken.
uint8_t freePriority(const WindowPara_T& record, bool trace)
{
    for (uint8_t p = 0; p < kWindowCount; ++p) {
        int holder = -1;
        for (int k = 0; k < kWindowCount; ++k) {
            if (record.Win[k].Priority == p) {
                holder = k;
                break;
            }
        }
        if (holder < 0)
            return p;
        if (trace)
            VNTC_LOG(kTraceInfo, "WindowsPriorityPrint" << holder << " " << p);
    }
    return kWindowCount;
}

} // namespace

void Tprocess::CountWindowSwitch(bool on)
{
    if (on)
        countWindowOn(windows());
    else
        countWindowOff(windows());
}

void Tprocess::Sprocess_WindowSwitchParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    const auto p = PayloadAs<_WindowSwitchPara_T>(data);
    if (!WindowInRange(p.WinNo, "window switch"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window Source Para"));
    WindowPara_T& record = windows();

    // The window's previous state is not consulted.
    if (p.Switch == 0)
        countWindowOff(record);
    else
        countWindowOn(record);
    // The mosaic follows window 0's source, whichever window is switched.
    int mosaicStep = 0;
    if (IsWindowMosaicCode(record.Win[0].InputSource))
        mosaicStep = p.Switch != 0 ? 1 : 2;
    record.Win[p.WinNo].Switch = p.Switch;
    if (mosaicStep == 1) {
        VNTC_LOG(kTraceInfo, "============================ Win para use Mosaic Src===========================");
        mosaicHandler();
    }
    layer()->WindowsChangedHandler(p.WinNo);
    storeWindows();
    // Switched off: the mosaic learns of it once the window is off and stored.
    if (mosaicStep == 2) {
        VNTC_LOG(kTraceInfo, "============================ Win para use Mosaic Src===========================");
        mosaicHandler();
    }
    if (Tprocess_ctl::IsFromFpx(ipcHeader))
        flagWindowsChange();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Window Source Para"));
}

void Tprocess::Sprocess_WindowSourceParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    const auto p = PayloadAs<_WindowSourcePara_T>(data);
    if (!WindowInRange(p.WinNo, "window source") || !GroupInRange(p.Source, "window source"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window Source Para"));
    Data_Layer* model = layer();
    WinVal_T* win = model->WindowParaReg.Win;
    const uint8_t w = p.WinNo;
    const uint8_t g = p.Source;

    if (w == 0)
        model->LayerMainLastGrpNo = win[0].GrpNo;
    const source_t* s = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(g));
    if (s == nullptr) {
        VNTC_LOG(kTraceError, kNoSourceTrace);
        return;
    }
    int mosaicStep = 0;
    if (w == 0) {
        const bool wasMosaic = IsWindowMosaicCode(win[0].InputSource);
        const bool toMosaic = s->src_code == kMosaicSource;
        if (!wasMosaic && toMosaic)
            mosaicStep = 1;
        else if (wasMosaic && !toMosaic)
            mosaicStep = 2;
    }
    win[w].GrpNo = g;
    win[w].InputSource = model->InputSolutionSaveAllTimes[g].InSourceCode;
    if (mosaicStep == 1) {
        VNTC_LOG(kTraceInfo, "============================ Win para use Mosaic ,Src win Change to mosaic "
                             "src===========================");
        mosaicHandler();
    }
    const bool fromFpx = Tprocess_ctl::IsFromFpx(ipcHeader);
    if (!fromFpx)
        Tprocess_ctl::SendLayerNotify(w, win[w]);
    model->WindowsSourceChangedHandler(w);
    storeWindows();
    if (mosaicStep == 2) {
        model->Sys_Delay(kMosaicSettleMs);
        VNTC_LOG(kTraceInfo,
                 "============================ Win para use Mosaic Src to Other ===========================");
        mosaicHandler();
    }
    if (fromFpx)
        flagWindowsChange();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Window Source Para"));
}

void Tprocess::Sprocess_WindowPosParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    const auto p = PayloadAs<_WindowPosPara_T>(data);
    if (!WindowInRange(p.WinNo, "window position"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window Pos Para"));
    // In video bypass the sending cards place the picture themselves: they get window 0's origin first.
    if (p.WinNo == 0 && Data_Global::getInstance()->VR_State.VideoBypass == 1) {
        VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window Pos Para to plinthd"));
        uint8_t origin[8];
        std::memcpy(origin, data + offsetof(_WindowPosPara_T, WinStartX), sizeof origin);
        Tprocess_ctl::SendParaToPlinthd(zorv::reg::kPlinthdWindowOrigin, origin, sizeof origin);
    }
    // The 16 position bytes, as they stand.
    WinVal_T& win = windows().Win[p.WinNo];
    std::memcpy(reinterpret_cast<uint8_t*>(&win) + offsetof(WinVal_T, WinStartX),
                data + offsetof(_WindowPosPara_T, WinStartX), 16);
    layer()->WindowsChangedHandler(p.WinNo);
    storeWindows();
    if (Tprocess_ctl::IsFromFpx(ipcHeader))
        flagWindowsChange();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Window Pos Para"));
}

void Tprocess::Sprocess_WindowPriorityParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    const auto p = PayloadAs<_WindowPriorityPara_T>(data);
    if (!WindowInRange(p.WinNo, "window priority"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window Priority Para"));
    const bool fromFpx = Tprocess_ctl::IsFromFpx(ipcHeader);
    WindowPara_T& record = windows();
    WinVal_T* win = record.Win;

    win[p.WinNo].Priority = p.Priority;
    // The windows hold different priorities: a closed window that collides with an open one moves to the lowest
    // free priority; two open or two closed windows that collide stay as they are.
    for (int i = 0; i < kWindowCount; ++i) {
        for (int j = i + 1; j < kWindowCount; ++j) {
            if (win[i].Priority != win[j].Priority)
                continue;
            VNTC_LOG(kTraceInfo, "WindowsPriorityCmp" << i << " " << j);
            const bool iOn = win[i].Switch != 0;
            const bool jOn = win[j].Switch != 0;
            if (iOn && jOn) {
                VNTC_LOG(kTraceInfo, "ErrorOpen_WindowsPriorityCmp:" << i << " " << j);
                break;
            }
            if (!iOn && !jOn) {
                VNTC_LOG(kTraceInfo, "ErrorClose_WindowsPriorityCmp:" << i << " " << j);
                break;
            }
            const int moved = iOn ? j : i;
            VNTC_LOG(kTraceInfo, (iOn ? "WindowsPrioritySend1" : "WindowsPrioritySend2"));
            const uint8_t free = freePriority(record, iOn);
            if (free >= kWindowCount)
                continue; // every priority is taken: nothing moves
            VNTC_LOG(kTraceInfo, "WindowsPrioritySend" << moved << " " << free);
            win[moved].Priority = free;
            if (!fromFpx)
                Tprocess_ctl::SendLayerNotify(static_cast<uint8_t>(moved), win[moved]);
        }
    }
    for (uint8_t w = 0; w < kWindowCount; ++w)
        layer()->WindowsUpdate(w, 0);
    layer()->FPGA_Para_Apply(EN_LAYER_PARA);
    storeWindows();
    if (fromFpx)
        flagWindowsChange();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Window Priority Para"));
}

void Tprocess::Sprocess_WindowTransparencyParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    const auto p = PayloadAs<_WindowTransparencyPara_T>(data);
    if (!WindowInRange(p.WinNo, "window transparency"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window Transparency Para"));
    WinVal_T& win = windows().Win[p.WinNo];
    win.TransparencyLevel = p.Transparency;
    layer()->TransparencyChangedHnadler(p.WinNo);
    // Here the working scene is written before the copy.
    layer()->StoreWindowRecord();
    Data_Global::getInstance()->SaveWinParaToCpy();
    if (!Tprocess_ctl::IsFromFpx(ipcHeader))
        Tprocess_ctl::SendLayerNotify(p.WinNo, win);
    VNTC_LOG(kTraceInfo, HandlerBanner("End Window Transparency Para"));
}

void Tprocess::Sprocess_WindowCutParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    auto p = PayloadAs<_WinCutInputSendPara_T>(data);
    _WinCutInputPara_T& c = p.CutInputPara;
    if (!WindowInRange(p.WinNo, "window cut") || !GroupInRange(c.GrpNo, "window cut"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window Cut Para"));
    const source_t* s = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(c.GrpNo));
    if (s == nullptr) {
        VNTC_LOG(kTraceError, kNoSourceTrace);
        return;
    }
    if (c.InputSourceCode != static_cast<uint8_t>(s->src_code)) {
        c.InputSourceCode = static_cast<uint8_t>(s->src_code);
        VNTC_LOG(kTraceInfo, "============================ ReadPara SrcCode error changed! src_code:"
                                 << c.InputSourceCode << " ===========================");
    }
    // Each window keeps one crop per input group: the 11 bytes go into the entry of the written group.
    std::memcpy(&layer()->WindowCorpsParaReg.WinCut[p.WinNo].WinPaste[c.GrpNo], &c, sizeof c);
    layer()->WindowsCutParaHandler(p.WinNo);
    layer()->StoreWindowCuts();
    if (Tprocess_ctl::IsFromFpx(ipcHeader))
        flagWindowsChange();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Window Cut Para"));
}

void Tprocess::Sprocess_AllWindowCutParaChanged(ipcHeaderInfo*, int, char* data)
{
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin All Window Cut Para"));
    Data_Layer* model = layer();
    WinPastePara_T old[kWindowCount];
    std::memcpy(old, model->WindowCorpsParaReg.WinCut, sizeof old);
    std::memcpy(&model->WindowCorpsParaReg, data, sizeof(WindowsCutPara_T));
    for (uint8_t w = 0; w < kWindowCount; ++w) {
        if (std::memcmp(&old[w], &model->WindowCorpsParaReg.WinCut[w], sizeof old[w]) != 0)
            model->WindowsCutParaHandler(w);
    }
    layer()->StoreWindowCuts();
    VNTC_LOG(kTraceInfo, HandlerBanner("End All Window Cut Para"));
}

void Tprocess::Sprocess_WindowAllParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    const auto p = PayloadAs<WinVal_T>(data);
    if (!WindowInRange(p.WinNo, "whole window") || !wholeWindowGroupOk(p.GrpNo, "whole window"))
        return;
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin Window All Para"));
    Data_Layer* model = layer();
    WindowPara_T& record = model->WindowParaReg;
    const uint8_t w = p.WinNo;
    WinVal_T& win = record.Win[w];

    // The mosaic step: 1 only for a move from a non-mosaic code to the mosaic source, 2 in every other case.
    int mosaicStep = 0;
    if (!IsWindowMosaicCode(win.InputSource) || p.InputSource == kMosaicSource)
        mosaicStep = 1;
    if (IsWindowMosaicCode(win.InputSource) || p.InputSource != kMosaicSource)
        mosaicStep = 2;
    // The hints tell the layer logic whether only the source changed.
    if (win.GrpNo == p.GrpNo) {
        model->LayerSourceChangeOnlyFlg = 0;
        model->LayerSourceChangeFlg = 0;
    } else {
        if (w == 0)
            model->LayerMainLastGrpNo = record.Win[0].GrpNo;
        win.GrpNo = p.GrpNo;
        win.InputSource = p.InputSource;
        model->LayerSourceChangeOnlyFlg = std::memcmp(&win, &p, sizeof p) == 0 ? 1 : 0;
        model->LayerSourceChangeFlg = 1;
    }
    const bool transparencyChanged = win.TransparencyLevel != p.TransparencyLevel;
    win = p;
    // Counted with the window, before the layer logic, whose waits let register reads see the record.
    if (win.Switch == 0)
        countWindowOff(record);
    else
        countWindowOn(record);
    if (mosaicStep == 1)
        mosaicHandler();
    if (!Tprocess_ctl::IsFromFpx(ipcHeader))
        Tprocess_ctl::SendLayerNotify(w, win);
    if (!transparencyChanged)
        model->WindowsChangedHandler(w);
    else
        model->TransparencyChanged(w);
    model->LayerSourceChangeOnlyFlg = 0;
    model->LayerSourceChangeFlg = 0;
    if (mosaicStep == 2) {
        model->Sys_Delay(kMosaicSettleMs);
        mosaicHandler();
    }
    storeWindows();
    VNTC_LOG(kTraceInfo, HandlerBanner("End Window All Para"));
}

void Tprocess::Sprocess_AllWindowParaChanged(ipcHeaderInfo* ipcHeader, int, char* data)
{
    auto p = PayloadAs<WindowPara_T>(data);
    for (const WinVal_T& w : p.Win) {
        if (!wholeWindowGroupOk(w.GrpNo, "all windows"))
            return;
    }
    capWindowTotal(p);
    VNTC_LOG(kTraceInfo, HandlerBanner("Begin All Window Para"));
    Data_Layer* model = layer();
    WindowPara_T& record = model->WindowParaReg;

    const uint8_t oldCode = record.Win[0].InputSource;
    const uint8_t newCode = p.Win[0].InputSource;
    int mosaicStep = 0;
    if (!IsWindowMosaicCode(oldCode) && newCode == kMosaicSource)
        mosaicStep = 1;
    else if (IsWindowMosaicCode(oldCode) && newCode != kMosaicSource)
        mosaicStep = 2;
    WinVal_T old[kWindowCount];
    std::memcpy(old, record.Win, sizeof old);
    record = p;
    if (mosaicStep == 1)
        mosaicHandler();
    const bool fromFpx = Tprocess_ctl::IsFromFpx(ipcHeader);
    for (uint8_t w = 0; w < kWindowCount; ++w) {
        if (std::memcmp(&old[w], &record.Win[w], sizeof old[w]) == 0)
            continue;
        if (!fromFpx)
            Tprocess_ctl::SendLayerNotify(w, record.Win[w]);
        model->WindowsUpdate(w, 0);
    }
    model->FPGA_Para_Apply(EN_LAYER_PARA);
    if (mosaicStep == 2) {
        model->Sys_Delay(kMosaicSettleMs);
        mosaicHandler();
    }
    storeWindows();
    VNTC_LOG(kTraceInfo, HandlerBanner("End All Window Para"));
}

} // namespace ZORV_VNTC
