// Scenes in their flash slots: a save writes the live records of the data model into a slot, a clear fills a slot
// with default records (slot 10, the working scene, stays valid; a stored slot reads as empty). The scene schedule
// is rebuilt from its stored record into sorted tables that name the scene in force.

#include "data_common.h"

#include "data_imagequality.h"
#include "devicepath.h"
#include "driverutil.h"
#include "inputSource.h"
#include "vntctrace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

// Default windows and default cut records both name this group, so after a clear the two agree on
// the input.
constexpr uint8_t kDefaultWindowGroup = EN_INPUT_C;
// 1.0 in the fixed-point form of the crop fractions. The shift must stay below 16, because a shift
// of 16 would be cut to 0 in this type.
constexpr uint16_t kWholeFraction = 1u << kCropFractionShift;
constexpr uint8_t kLevelNeutral = 50;
constexpr uint8_t kGammaNeutral = 100;
constexpr uint8_t kOpaque = 100;
constexpr uint8_t kDefaultVolume = 50;
// Low byte first, the order in which SaveScene joins the bytes for its trace: 0x0D59F8, or 875000.
constexpr uint8_t kDefaultLauncherDelay[3] = {0xF8, 0x59, 0x0D};
constexpr uint16_t kDefaultRightEyeStart = 960;

// Everything a scene slot holds besides its header.
struct SceneRecords {
    // Only a clear fills this struct; a save writes the live records straight from their owners.
    // The members go to flash one by one at their own offsets, so their order here does not decide
    // the slot's layout.
    uint8_t name[kSceneSlotNameLength];
    WinValues_T windows;
    IMQua_T quality;
    WinCutPara_T cuts;
    WindowsCoef_T fractions[kWindowCount];
    _InputMosaicPara_t mosaic;
    SceneInputResPara_t inputs;
    AudioScenePara_t audio;
    _3D_Para_t threeD;
    OSDLOGOBKGCtrlBasicPara_T osd;
};

// A group without a source still gets a defined code, EN_SC_UNDEFINE, so the default records can
// be built whatever inputs exist.
uint8_t sourceCodeOfGroup(int group)
{
    const source_t* s = InputSource::getInstance()->GetSourceByGroup(static_cast<en_input_group_t>(group));
    return s != nullptr ? static_cast<uint8_t>(s->src_code) : static_cast<uint8_t>(EN_SC_UNDEFINE);
}

constexpr uint8_t kErasedFlash = 0xFF;

bool writeFlash(uint32_t addr, uint32_t length, const uint8_t* from, const char* what)
{
    return DriverUtil::getInstance()->WriteDataToFlash(kFlashParamAreaNumber, addr, length, from, what) == 0;
}

// Stores the bytes low first whatever the host's byte order, and at any alignment: 0x00012345
// becomes 45 23 01 00.
void put32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The header of a valid slot: the transfer image's length, the valid marker, the kind and the function table.
void buildHeader(uint8_t (&header)[kSceneSlotHeaderLength], uint8_t kind)
{
    // Header bytes that no line below sets are stored as zero.
    std::memset(header, 0, sizeof header);
    put32(header + kSceneHeaderImageLength, kSceneTransferImageLength);
    header[kSceneHeaderValidMarker] = kSceneValidMarker;
    header[kSceneHeaderKind] = kind;
    header[kSceneHeaderFunctionTable] = static_cast<uint8_t>(kSceneFunctionTableLength);
    header[kSceneHeaderFunctionTable + 1] = static_cast<uint8_t>(kSceneFunctionTableLength >> 8);
    VNTC_LOG(kTraceError, "Support_FUNS" << kSceneFunctionEntryCount);
    // Only traced: each line shows the length of the entry before it, and the first shows 0.
    uint32_t previousLength = 0;
    for (uint32_t i = 0; i < kSceneFunctionEntryCount; ++i) {
        const SceneFunctionEntry& e = kSceneFunctionTable[i];
        uint8_t* entry = header + kSceneHeaderFunctionEntries + i * kSceneFunctionEntryLength;
        entry[kSceneFunctionEntryFieldId] = e.id;
        put32(entry + kSceneFunctionEntryFieldOffset, e.offset);
        put32(entry + kSceneFunctionEntryFieldLength, e.length);
        VNTC_LOG(kTraceInfo, "====================== " << e.name << " baseOffset: " << e.offset
                                                      << " baseLen:" << previousLength << "=================");
        previousLength = e.length;
    }
}

void defaultWindows(WinValues_T& w, bool firstWindowOn)
{
    // Must come first: the fields not named below are stored as zero.
    std::memset(&w, 0, sizeof w);
    w.WinMax = kWindowCount;
    w.WinTotal = 0;
    const uint8_t code = sourceCodeOfGroup(kDefaultWindowGroup);
    for (int i = 0; i < kWindowCount; ++i) {
        WinVal_T& win = w.Win[i];
        // Window 0 alone can start switched on, and only when the caller asks for it; the others
        // are always off.
        win.Switch = i == 0 && firstWindowOn ? 1 : 0;
        win.WinNo = 0;
        win.GrpNo = kDefaultWindowGroup;
        win.Priority = static_cast<uint8_t>(i);
        win.InputSource = code;
        // The windows are staggered so that they do not cover each other exactly: window 2 starts
        // at 200, 100.
        win.WinStartX = 100 * i;
        win.WinStartY = 50 * i;
        win.WinWidth = 800;
        win.WinHeight = 600;
        win.TransparencyLevel = kOpaque;
    }
}

void defaultQuality(IMQua_T& q)
{
    std::memset(&q, 0, sizeof q);
    // Entry g belongs to input group g, so the index and GrpNo must stay equal.
    for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
        ImageQuality_T& e = q.ImageQulityParaReg[g];
        e.InputSrcCode = sourceCodeOfGroup(g);
        e.InputSrcBrightness = kLevelNeutral;
        e.InputSrcConstrast = kLevelNeutral;
        e.InputSrcSaturation = kLevelNeutral;
        e.InputSrcColorR = kLevelNeutral;
        e.InputSrcColorG = kLevelNeutral;
        e.InputSrcColorB = kLevelNeutral;
        e.InputSrcHue = 0;
        e.GrpNo = static_cast<uint8_t>(g);
        e.InputSrcGamma = kGammaNeutral;
        e.InputColorRange = 0;
    }
}

void defaultCuts(WinCutPara_T& c)
{
    std::memset(&c, 0, sizeof c);
    c.WinTotal = kWindowCount;
    c.SgnTotal = EN_INPUT_GROUP_NUM;
    // Not a fixed default: the mode in force at the time of the clear is stored.
    c.SelMode = Data_Global::getInstance()->VR_State.SysMode;
    for (int j = 0; j < kWindowCount; ++j) {
        WinPastePara_T& w = c.WinCut[j];
        w.Switch = 0;
        w.WinNo = static_cast<uint8_t>(j);
        w.GrpNo = kDefaultWindowGroup;
        w.InputSourceCode = sourceCodeOfGroup(kDefaultWindowGroup);
        // Every window carries one crop entry for each input group, entry k for group k. Cropping
        // is off, and the size is the one used when an input has no timing.
        for (int k = 0; k < EN_INPUT_GROUP_NUM; ++k) {
            SourcePara_T& e = w.WinPaste[k];
            e.InputSourceCode = sourceCodeOfGroup(k);
            e.GrpNo = static_cast<uint8_t>(k);
            e.InCropEn = 0;
            e.InCropStartX = 0;
            e.InCropStartY = 0;
            e.InCropWidth = kNoTimingWidth;
            e.InCropHeight = kNoTimingHeight;
        }
    }
}

void defaultFractions(WindowsCoef_T (&f)[kWindowCount])
{
    for (WindowsCoef_T& w : f)
        for (WindowsCoefPara_T& e : w.WinSrc)
            e = WindowsCoefPara_T {0, 0, kWholeFraction, kWholeFraction};
}

void defaultMosaic(_InputMosaicPara_t& m)
{
    std::memset(&m, 0, sizeof m);
    // Two enabled regions side by side, one row of two columns; RegionNum, the row and column
    // counts and the regions filled below must agree.
    m.RegionNum = 2;
    m.PresetMode = 1;
    m.PresetRow = 1;
    m.PresetCol = 2;
    m.RegionEnable[0] = 1;
    m.RegionEnable[1] = 1;
    const en_source_code_t regions[2] = {EN_SC_HDMI1_4_DVI_1, EN_SC_HDMI1_4_DVI_2};
    for (int r = 0; r < 2; ++r) {
        MosaicPara_t& p = m.InputPara[r];
        const source_t* s = InputSource::getInstance()->GetSourceBySrcCode(regions[r]);
        // A source that is not found leaves its region enabled but marked with an undefined code
        // and an invalid group, never with a null access.
        p.SourceCode = s != nullptr ? static_cast<uint8_t>(s->src_code) : static_cast<uint8_t>(EN_SC_UNDEFINE);
        p.CardNo = s != nullptr ? static_cast<uint8_t>(s->group) : static_cast<uint8_t>(EN_INPUT_INVALID);
        p.StartX = 0;
        p.StartY = 0;
        p.Width = kNoTimingWidth;
        p.Height = kNoTimingHeight;
    }
}

void default3D(_3D_Para_t& d)
{
    std::memset(&d, 0, sizeof d);
    d.VideoType = k3DSideBySide;
    d.StartPosRight[0] = kDefaultRightEyeStart;
    d.StartPosRight[1] = kDefaultRightEyeStart;
    // The length is that of the destination field, so the default array must have at least as many
    // bytes.
    std::memcpy(d.LauncherDelayCnt, kDefaultLauncherDelay, sizeof d.LauncherDelayCnt);
}

void defaultRecords(SceneRecords& r, bool firstWindowOn)
{
    // Clears everything before the builders run. The name and the OSD record have no builder and
    // stay zero, as do the input resolutions and the remaining audio fields.
    std::memset(&r, 0, sizeof r);
    defaultWindows(r.windows, firstWindowOn);
    defaultQuality(r.quality);
    defaultCuts(r.cuts);
    defaultFractions(r.fractions);
    defaultMosaic(r.mosaic);
    r.inputs.total_num = EN_INPUT_GROUP_NUM;
    r.audio.Outputpara.OutputSelect = 0;
    r.audio.Outputpara.Volume = kDefaultVolume;
    default3D(r.threeD);
}

std::string groupsText(const WinValues_T& w)
{
    std::string text;
    for (const WinVal_T& win : w.Win)
        text += std::to_string(win.GrpNo) + " :";
    return text;
}

// The windows a stored scene keeps: while the input backup has replaced sources, the windows as the user set them,
// the copy that the backup leaves alone.
WinValues_T windowsToStore()
{
    Data_Global* global = Data_Global::getInstance();
    const WinValues_T& live = Data_Layer::getInstance()->WindowParaReg;
    // With the backup switched off, the live windows are taken as the user's own and no copy is
    // read.
    if (global->InputBackup.SetPara.Switch == 0)
        return live;
    uint8_t copy[sizeof(WinValues_T)];
    // A copy that cannot be read leaves the live windows as they are.
    std::memcpy(copy, &live, sizeof copy);
    global->GetCpyWinPara(copy);
    // Equal bytes mean that no source was replaced, or that the buffer still holds the live
    // windows it was filled with; the live windows are right in both cases.
    if (std::memcmp(copy, &live, sizeof copy) == 0)
        return live;
    WinValues_T user;
    std::memcpy(&user, copy, sizeof user);
    VNTC_LOG(kTraceInfo, " User Para&Winpara diff user0~2win src:" << groupsText(user));
    VNTC_LOG(kTraceInfo, " User Para&Winpara diff Sys 0~2win src:" << groupsText(live));
    return user;
}

} // namespace

// Begins a slot write in which the valid marker goes last. The header is written at once with its
// marker zeroed, and the real marker is kept for finish(), so a write broken off halfway leaves a
// slot that does not read as valid. `header` must hold kSceneSlotHeaderLength bytes.
SceneSlotWrite::SceneSlotWrite(uint32_t slot, const uint8_t* header)
    : m_slot(slot), m_marker(header[kSceneHeaderValidMarker])
{
    uint8_t unmarked[kSceneSlotHeaderLength];
    std::memcpy(unmarked, header, sizeof unmarked);
    unmarked[kSceneHeaderValidMarker] = 0;
    m_stored = writeFlash(slot, sizeof unmarked, unmarked, "scene slot header");
}

// Writes one record at an offset from the start of the slot. The first failure is remembered and
// every later part is skipped, so callers need not check each call.
void SceneSlotWrite::part(uint32_t offset, uint32_t length, const uint8_t* bytes)
{
    if (m_stored)
        m_stored = writeFlash(m_slot + offset, length, bytes, "scene slot record");
}

// Writes the marker only after the header and every part were stored. A header that came without
// the valid marker, as for a cleared stored slot, needs no further write and still gives true.
bool SceneSlotWrite::finish(const char* what)
{
    if (m_stored && m_marker == kSceneValidMarker)
        m_stored = writeFlash(m_slot + kSceneHeaderValidMarker, 1, &m_marker, "scene valid marker");
    if (!m_stored)
        VNTC_LOG(kTraceError, what << " not stored whole: the slot at " << CTrace::hex << m_slot
                                   << " is left without its valid marker");
    return m_stored;
}

// Tells whether every record that a load needs was written. `slot` must point to a whole slot
// image. A record counts as missing only when all its bytes are 0xFF; one other byte is enough to
// pass.
bool Data_Preset::SlotRecordsHold(const uint8_t* slot)
{
    for (const zorv::FlashRegion& r : zorv::kSceneSlotRegions) {
        // The header is the marker's; a name is the rename's, and a first save leaves it erased; the input
        // resolutions are not loaded.
        if (r.offset == kSceneSlotHeader || r.offset == kSceneSlotName || r.offset == kSceneSlotInputRes)
            continue;
        if (std::all_of(slot + r.offset, slot + r.offset + r.length, [](uint8_t b) { return b == kErasedFlash; }))
            return false;
    }
    return true;
}

// A nonzero SceneFlag saves the live scene and 0 clears the slot. Mode matters only when the
// working slot is cleared: 1 leaves its first window switched on.
void Data_Preset::SaveScene(uint8_t Num, uint8_t SceneFlag, uint8_t Mode)
{
    VNTC_LOG(kTraceInfo, "number = " << Num << " SceneFlag = " << SceneFlag << " Mode = " << Mode);
    // Slot 10 is the last: a larger number would write over the records that follow the slots.
    if (Num >= kSceneSlotCount) {
        VNTC_LOG(kTraceError, "scene number out of range, nothing written, number = " << Num);
        return;
    }
    const uint32_t slot = flashSceneSlot(Num);
    const bool working = Num == kWorkingSceneSlot;
    // Stays all zero unless buildHeader fills it; the clear of a stored slot depends on that.
    uint8_t header[kSceneSlotHeaderLength] = {};
    Data_Global* global = Data_Global::getInstance();
    Data_Layer* layer = Data_Layer::getInstance();

    if (SceneFlag != 0) {
        VNTC_LOG(kTraceInfo, "save scene ");
        buildHeader(header, working ? kSceneKindWorking : kSceneKindStored);
        SceneInputResPara_t inputs;
        std::memset(&inputs, 0, sizeof inputs);
        inputs.total_num = EN_INPUT_GROUP_NUM;
        // The length is that of the record's field, so the live table must be at least as large.
        std::memcpy(inputs.res, layer->InputSolutionSaveAllTimes, sizeof inputs.res);
        AudioScenePara_t audio;
        // The output selection and volume are the only audio values taken from the live state; the
        // rest of the record is stored as zero.
        std::memset(&audio, 0, sizeof audio);
        audio.Outputpara.OutputSelect = global->VR_State.AudioOutputSelect;
        audio.Outputpara.Volume = global->VR_State.AudioVolume;

        // The launcher fields are set apart from the 3D record; the stored ones are the current ones.
        uint8_t launcher[kFlash3DLauncherLength] = {};
        DriverUtil::getInstance()->ReadBytesFromFlash(kFlashParamAreaNumber, kFlash3DLauncher, sizeof launcher,
                                                      launcher);
        // A reference, not a copy: the launcher values read from flash also change the live 3D
        // record. This has to happen before that record is written to the slot below.
        _3D_Para_t& d = global->_3DPara;
        d.LauncherState = launcher[0];
        // Flash supplies the two low bytes of the delay; the third keeps the value of the live
        // record.
        d.LauncherDelayCnt[0] = launcher[1];
        d.LauncherDelayCnt[1] = launcher[2];
        const unsigned count = d.LauncherDelayCnt[0] | d.LauncherDelayCnt[1] << 8 | d.LauncherDelayCnt[2] << 16;
        VNTC_LOG(kTraceInfo, "======== Read 3D Lun state: " << d.LauncherState << " cnt:" << count
                                                           << " ================");

        SceneSlotWrite w(slot, header);
        // The working scene is stored as it is running, with any sources the input backup has put
        // in; a stored scene gets the user's windows.
        w.record(kSceneSlotWindows, working ? layer->WindowParaReg : windowsToStore());
        w.record(kSceneSlotImageQuality, Data_Imagequality::getInstance()->IMParaReg);
        w.record(kSceneSlotWindowCuts, layer->WindowCorpsParaReg);
        w.record(kSceneSlotCropFractions, layer->WindowCoefParaReg);
        w.record(kSceneSlotMosaic, global->MosaicPara);
        w.record(kSceneSlotInputRes, inputs);
        w.record(kSceneSlotAudio, audio);
        w.record(kSceneSlot3D, global->_3DPara);
        w.record(kSceneSlotOsd, global->_OSDPara);
        // The name is left as it is: a saved scene keeps its name.
        w.finish("scene save");
        // Saving a stored scene leaves the window copy untouched.
        if (working)
            global->SaveWinParaToCpy();
        return;
    }

    VNTC_LOG(kTraceInfo, "clear scene ");
    // A cleared stored slot keeps an all-zero header and so reads as empty; the working slot stays valid.
    if (working)
        buildHeader(header, kSceneKindWorking);
    SceneRecords r;
    defaultRecords(r, working && Mode == 1);
    SceneSlotWrite w(slot, header);
    // Unlike a save, a clear overwrites the name, with zeros.
    w.part(kSceneSlotName, sizeof r.name, r.name);
    w.record(kSceneSlotWindows, r.windows);
    w.record(kSceneSlotImageQuality, r.quality);
    w.record(kSceneSlotWindowCuts, r.cuts);
    w.record(kSceneSlotCropFractions, r.fractions);
    w.record(kSceneSlotMosaic, r.mosaic);
    w.record(kSceneSlotInputRes, r.inputs);
    w.record(kSceneSlotAudio, r.audio);
    w.record(kSceneSlot3D, r.threeD);
    w.record(kSceneSlotOsd, r.osd);
    w.finish("scene clear");
    if (working) {
        // The copy is given the same default windows that went into the slot, so it does not go on
        // holding those from before the clear.
        uint8_t windows[sizeof(WinValues_T)];
        std::memcpy(windows, &r.windows, sizeof windows);
        global->SaveDefaultWinParaToCpy(windows);
    }
}

// Reads the schedule into three parallel tables, sorts them together and sets SceneNo and
// SceneTimeTableOrder from the clock. It only names the scene in force; no scene is loaded here.
void Data_Preset::UpDateSenceTimeTable()
{
    SceneTimeSecCompare = 0;
    uint8_t record[kFlashSceneScheduleLength] = {};
    DriverUtil::getInstance()->ReadBytesFromFlash(kFlashParamAreaNumber, kFlashSceneSchedule, sizeof record, record);
    RtcActive = record[kScheduleActive];
    SceneActiveNum = record[kScheduleCount];
    // An inactive or empty schedule returns before the tables, the order and the scene number are
    // touched. It also guarantees at least one entry below, which the index n - 1 needs.
    if (RtcActive != kScheduleActiveMarker || SceneActiveNum == 0)
        return;
    // The record and the tables hold 32 entries; a larger count names entries that do not exist.
    if (SceneActiveNum > kScheduleMaxEntries) {
        VNTC_LOG(kTraceError, "scene schedule count above " << kScheduleMaxEntries << ", only those used, count = "
                                                            << SceneActiveNum);
        SceneActiveNum = kScheduleMaxEntries;
    }
    const int n = SceneActiveNum;
    for (int i = 0; i < n; ++i) {
        const uint8_t hour = record[kScheduleHour + kScheduleTimeStride * i];
        const uint8_t minute = record[kScheduleMinute + kScheduleTimeStride * i];
        const uint8_t packed = record[kScheduleSecond + i];
        // With the hour in the high byte, plain number order is time order: 08:30 becomes 0x081E,
        // which is below 12:00 at 0x0C00.
        SceneTimeUpdateTable[i] = static_cast<uint16_t>(hour << 8 | minute);
        SceneNumUpdateTable[i] = record[kScheduleScene + i];
        // The seconds are packed as two decimal digits, unlike the hour and minute: 0x45 gives 4 *
        // 10 + 5 = 45.
        SceneTimeSecUpdateTable[i] = static_cast<uint8_t>((packed >> 4) * 10 + (packed & 0x0F));
    }

    // Sorted by time, equal times by second; entries equal in both keep their order.
    for (int i = 0; i < n; ++i) {
        // After pass i, entry i is the earliest of those left. All three tables must be swapped
        // alike, or a scene would end up at another entry's time.
        for (int j = i + 1; j < n; ++j) {
            if (SceneTimeUpdateTable[i] > SceneTimeUpdateTable[j]) {
                std::swap(SceneTimeUpdateTable[i], SceneTimeUpdateTable[j]);
                std::swap(SceneTimeSecUpdateTable[i], SceneTimeSecUpdateTable[j]);
                std::swap(SceneNumUpdateTable[i], SceneNumUpdateTable[j]);
            } else if (SceneTimeUpdateTable[i] == SceneTimeUpdateTable[j]
                       && SceneTimeSecUpdateTable[i] > SceneTimeSecUpdateTable[j]) {
                std::swap(SceneTimeSecUpdateTable[i], SceneTimeSecUpdateTable[j]);
                std::swap(SceneNumUpdateTable[i], SceneNumUpdateTable[j]);
            }
        }
    }

    // The entry in force is the last that began by now (seconds aside); before the first, yesterday's last.
    DriverUtil* driver = DriverUtil::getInstance();
    // Built in the same form as the table entries so that the two can be compared directly.
    const uint16_t now = static_cast<uint16_t>(driver->ReadTime(3) << 8 | driver->ReadTime(4));
    int next = -1;
    for (int i = 0; i < n; ++i) {
        // Strictly later, so an entry of the current minute has already begun. With 08:00, 12:00
        // and 18:00 at 12:00, next is 2 and the scene is that of entry 1.
        if (SceneTimeUpdateTable[i] > now) {
            next = i;
            break;
        }
    }
    GeneralVal_T& state = Data_Global::getInstance()->VR_State;
    if (next < 0) {
        // Nothing more starts today: at 19:00 in that example the 18:00 scene is in force, and the
        // next entry due is the first one, tomorrow.
        SceneTimeTableOrder = 0;
        state.SceneNo = SceneNumUpdateTable[n - 1];
    } else {
        SceneTimeTableOrder = static_cast<uint16_t>(next);
        // At 07:00 next is 0, so the scene is that of the last entry, 18:00, carried over from the
        // day before.
        state.SceneNo = SceneNumUpdateTable[next == 0 ? n - 1 : next - 1];
    }
}

// Reads exactly `length` bytes of the picture's complete file from `offset` and returns that
// length, or -1 on any failure. After a short read the buffer may be partly filled, so its
// contents count only when the result is not -1.
int Data_Preset::ReadDataFromPicture(int No, int offset, int length, uint8_t* data)
{
    char name[64];
    // This file starts with the 256-byte head, so offset 0 reads the head and offset 256 the first
    // pixel byte.
    std::snprintf(name, sizeof name, "/usr/zorv/etc/osd/%d_osd_all.bmp", No);
    const std::string path = devicePath(name);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        VNTC_LOG(kTraceInfo, "open picfile fail: " << path);
        return -1;
    }
    int result = -1;
    // Seeking past the end of a file can succeed; such an offset is caught by the short read
    // below.
    if (offset < 0 || std::fseek(f, offset, SEEK_SET) != 0) {
        VNTC_LOG(kTraceInfo, "seek picfile fail: " << path);
    } else if (length >= 0 && data != nullptr) {
        const size_t got = std::fread(data, 1, static_cast<size_t>(length), f);
        if (got < static_cast<size_t>(length))
            VNTC_LOG(kTraceInfo, "read picfile fail: " << static_cast<unsigned long>(got));
        else
            result = static_cast<int>(got);
    }
    // Every path after a successful open comes through here, so the file is closed on failures
    // too.
    std::fclose(f);
    return result;
}

} // namespace ZORV_VNTC
