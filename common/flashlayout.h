#pragma once
// Where every record lies in the flash parameter area, which gridd writes and fpx reads. Offsets are byte offsets
// from the start of the area, lengths are bytes. Constants only: the flash itself is reached through the platform
// flash library.

#include "flashrecords.h"

#include <cstddef>
#include <cstdint>

namespace zorv {

// Area number the daemon passes with every flash call.
constexpr uint32_t kFlashParamAreaNumber = 1;

// ---------------------------------------------------------------------------------------------------------------
// Records of the area.

constexpr uint32_t kFlashMenuRecord = 0x000000;
constexpr uint32_t kFlashMenuRecordLength = 100;
constexpr uint32_t kFlashBasicRecord = 0x001000;          // first 4 bytes of the basic hardware registers
constexpr uint32_t kFlashBasicRecordLength = 4;
constexpr uint32_t kFlashGeneralRecord = 0x002000;        // GeneralVal_T
constexpr uint32_t kFlashGeneralRecordLength = 161;
constexpr uint32_t kFlash3DRecord = 0x002400;             // _3D_Para_t
constexpr uint32_t kFlash3DRecordLength = 11;
constexpr uint32_t kFlash3DLauncher = 0x002407;           // LauncherState and the first two delay-count bytes,
constexpr uint32_t kFlash3DLauncherLength = 3;            // re-read before a scene is saved
constexpr uint32_t kFlashPreviewOutputFlag = 0x002F00;    // Data_Screen::pvw_output_change_flg
constexpr uint32_t kFlashPreviewOutputFlagLength = 1;
constexpr uint32_t kFlashLoadSceneRecord = 0x002F10;      // _LoadScene_T
constexpr uint32_t kFlashLoadSceneRecordLength = 2;
constexpr uint32_t kFlashOutputResRecord = 0x00F600;      // OutResPara_T
constexpr uint32_t kFlashOutputResRecordLength = 16;
constexpr uint32_t kFlashInputBackupRecord = 0x010600;    // _InputBackupPara_t
constexpr uint32_t kFlashInputBackupRecordLength = 53;
constexpr uint32_t kFlashSceneSchedule = 71168;           // 0x11600; fields below
constexpr uint32_t kFlashSceneScheduleLength = 160;
constexpr uint32_t kFlashScreenRecord = 0x012600;         // ScreenPara_T
constexpr uint32_t kFlashScreenRecordLength = 28;
constexpr uint32_t kFlashInputSetRecord = 0x015600;       // InputSetPara_T
constexpr uint32_t kFlashInputSetRecordLength = 64;
constexpr uint32_t kFlashWindowCopy = 0x015640;           // WinValues_T as the user set it (input backup)
constexpr uint32_t kFlashWindowCopyLength = 160;
// The two screen corners of video-bypass mode, x then y as u16 each; written outside gridd. The width is the x of
// the end corner minus the x of the start corner, the height likewise.
constexpr uint32_t kFlashBypassCornerStart = 0xA3B128;
constexpr uint32_t kFlashBypassCornerEnd = 0xA3B2EC;
constexpr uint32_t kFlashBypassCornerLength = 4;
constexpr uint32_t kFlashDeviceMode = 0xA3B1DF;           // as last set through feature register 479
constexpr uint32_t kFlashDeviceModeLength = 1;
constexpr uint32_t kFlashScreenSize = 0xC20000;           // width then height, u32 each
constexpr uint32_t kFlashScreenSizeLength = 8;
// The device name the panel shows instead of its address: a flag byte, 154 when a name is stored, and the name as
// 32 little-endian 16-bit code units.
constexpr uint32_t kFlashDeviceRenameFlag = 0xD14000;
constexpr uint32_t kFlashDeviceRenameFlagLength = 1;
constexpr uint8_t kDeviceRenameStored = 154;
constexpr uint32_t kFlashDeviceName = 0xD14100;
constexpr uint32_t kFlashDeviceNameLength = 64;
constexpr uint32_t kFlashOutputChangeCounter = 0xD17000;  // written outside gridd
constexpr uint32_t kFlashOutputChangeCounterLength = 1;

// ---------------------------------------------------------------------------------------------------------------
// Scene slots: ten stored scenes and, in slot 10, the working scene (the settings in use).

constexpr uint32_t kFlashSceneSlot0 = 0x003000;
constexpr uint32_t kFlashSceneSlotStride = 0x1200;
constexpr uint32_t kFlashSceneSlotLength = 4608;
constexpr uint32_t kStoredSceneCount = 10;     // slots 0 to 9
constexpr uint32_t kWorkingSceneSlot = 10;
constexpr uint32_t kSceneSlotCount = 11;

constexpr uint32_t flashSceneSlot(uint32_t slot) { return kFlashSceneSlot0 + slot * kFlashSceneSlotStride; }

constexpr uint32_t kFlashWorkingScene = 0x00E400;

// Offsets inside a slot. The bytes between the records are unused; a whole-slot copy carries them along.
constexpr uint32_t kSceneSlotHeader = 0;
constexpr uint32_t kSceneSlotHeaderLength = 512;
constexpr uint32_t kSceneSlotName = 512;              // text, written by the scene rename
constexpr uint32_t kSceneSlotNameLength = 256;
constexpr uint32_t kSceneSlotWindows = 1024;          // WinValues_T
constexpr uint32_t kSceneSlotWindowsLength = 160;
constexpr uint32_t kSceneSlotImageQuality = 1536;     // IMQua_T
constexpr uint32_t kSceneSlotImageQualityLength = 160;
constexpr uint32_t kSceneSlotCropFractions = 2048;    // WindowsCoef_T[3]
constexpr uint32_t kSceneSlotCropFractionsLength = 192;
constexpr uint32_t kSceneSlotWindowCuts = 2560;       // WinCutPara_T
constexpr uint32_t kSceneSlotWindowCutsLength = 412;
constexpr uint32_t kSceneSlotMosaic = 3840;           // _InputMosaicPara_t
constexpr uint32_t kSceneSlotMosaicLength = 48;
constexpr uint32_t kSceneSlotInputRes = 4096;         // SceneInputResPara_t
constexpr uint32_t kSceneSlotInputResLength = 257;
constexpr uint32_t kSceneSlotInputResRecords = 4097;  // its eight ISfromFPGA_T, also written by themselves
constexpr uint32_t kSceneSlotInputResRecordsLength = 256;
constexpr uint32_t kSceneSlotAudio = 4416;            // AudioScenePara_t
constexpr uint32_t kSceneSlotAudioLength = 10;
constexpr uint32_t kSceneSlot3D = 4432;               // _3D_Para_t
constexpr uint32_t kSceneSlot3DLength = 11;
constexpr uint32_t kSceneSlotOsd = 4448;              // OSDLOGOBKGCtrlBasicPara_T
constexpr uint32_t kSceneSlotOsdLength = 64;

// The working scene's records in the area.
constexpr uint32_t kFlashWorkingSceneWindows = kFlashWorkingScene + kSceneSlotWindows;
constexpr uint32_t kFlashWorkingSceneImageQuality = kFlashWorkingScene + kSceneSlotImageQuality;
constexpr uint32_t kFlashWorkingSceneCropFractions = kFlashWorkingScene + kSceneSlotCropFractions;
constexpr uint32_t kFlashWorkingSceneWindowCuts = kFlashWorkingScene + kSceneSlotWindowCuts;
constexpr uint32_t kFlashWorkingSceneMosaic = kFlashWorkingScene + kSceneSlotMosaic;
constexpr uint32_t kFlashWorkingSceneInputResRecords = kFlashWorkingScene + kSceneSlotInputResRecords;
constexpr uint32_t kFlashWorkingSceneAudio = kFlashWorkingScene + kSceneSlotAudio;
constexpr uint32_t kFlashWorkingScene3D = kFlashWorkingScene + kSceneSlot3D;
constexpr uint32_t kFlashWorkingSceneOsd = kFlashWorkingScene + kSceneSlotOsd;

// ---------------------------------------------------------------------------------------------------------------
// Scene header (the first 512 bytes of a slot).

constexpr uint32_t kSceneHeaderImageLength = 0;       // where the u32 length of the scene transfer image lies
constexpr uint32_t kSceneTransferImageLength = 1453;
constexpr uint32_t kSceneHeaderValidMarker = 10;
constexpr uint8_t kSceneValidMarker = 0xA8;           // any other value: the slot is empty
constexpr uint32_t kSceneHeaderKind = 11;
constexpr uint8_t kSceneKindStored = 0;
constexpr uint8_t kSceneKindWorking = 2;              // the image is, or was copied to be, the working scene
constexpr uint32_t kSceneHeaderFunctionTable = 256;   // u16 table length, then the entries
constexpr uint16_t kSceneFunctionTableLength = 72;
constexpr uint32_t kSceneHeaderFunctionEntries = 258;
constexpr uint32_t kSceneFunctionEntryCount = 8;
constexpr uint32_t kSceneFunctionEntryLength = 9;     // id u8, offset u32, length u32, little-endian
constexpr uint32_t kSceneFunctionEntryFieldId = 0;     // offsets of the fields inside an entry
constexpr uint32_t kSceneFunctionEntryFieldOffset = 1;
constexpr uint32_t kSceneFunctionEntryFieldLength = 5;

// The transfer image: the 74 bytes from header offset 256, then the records in this order, then zero bytes up to
// kSceneTransferImageLength. The table says where each record lies in that image, not in the slot.
constexpr uint32_t kSceneTransferTableLength = 74;
constexpr uint32_t kSceneTransferContentLength = 1388;

struct SceneFunctionEntry {
    uint8_t id;
    uint32_t offset; // in the transfer image
    uint32_t length;
    uint32_t slotOffset; // where the record lies in the slot
    const char* name;    // as the scene save traces it
};

constexpr SceneFunctionEntry kSceneFunctionTable[kSceneFunctionEntryCount] = {
    {Screnn_FUNC_Name, 74, 256, kSceneSlotName, "Screnn_FUNC_Name"},
    {Screnn_FUNC_Window, 330, 160, kSceneSlotWindows, "Screnn_FUNC_Window"},
    {Screnn_FUNC_Cut, 490, 412, kSceneSlotWindowCuts, "Screnn_FUNC_Cut"},
    {Screnn_FUNC_Quality, 902, 160, kSceneSlotImageQuality, "Screnn_FUNC_Quality"},
    {Screnn_FUNC_Input, 1062, 257, kSceneSlotInputRes, "Screnn_FUNC_Input"},
    {Screnn_FUNC_Mosaic, 1319, 48, kSceneSlotMosaic, "Screnn_FUNC_Mosaic"},
    {Screnn_FUNC_Audio, 1367, 10, kSceneSlotAudio, "Screnn_FUNC_Audio"},
    {Screnn_FUNC_3D, 1377, 11, kSceneSlot3D, "Screnn_FUNC_3D"},
};

// ---------------------------------------------------------------------------------------------------------------
// Scene schedule record (kFlashSceneSchedule), offsets inside the record; entry i at the offset plus the stride.

constexpr uint32_t kScheduleActive = 0;
constexpr uint8_t kScheduleActiveMarker = 0x5B;       // the schedule is used only with this marker
constexpr uint32_t kScheduleCount = 1;                // entries, 1 to kScheduleMaxEntries
constexpr uint32_t kScheduleMaxEntries = 32;
constexpr uint32_t kScheduleHour = 32;                // + 2i, plain number 0 to 23
constexpr uint32_t kScheduleMinute = 33;              // + 2i, plain number 0 to 59
constexpr uint32_t kScheduleTimeStride = 2;
constexpr uint32_t kScheduleScene = 96;               // + i
constexpr uint32_t kScheduleSecond = 128;             // + i, packed decimal (0x59 = 59)

// ---------------------------------------------------------------------------------------------------------------
// Every region of the area that both programs know, for checks that no two overlap.

struct FlashRegion {
    const char* name;
    uint32_t offset;
    uint32_t length;
};

constexpr FlashRegion kFlashRegions[] = {
    {"menu record", kFlashMenuRecord, kFlashMenuRecordLength},
    {"basic record", kFlashBasicRecord, kFlashBasicRecordLength},
    {"general record", kFlashGeneralRecord, kFlashGeneralRecordLength},
    {"3D record", kFlash3DRecord, kFlash3DRecordLength},
    {"preview-output flag", kFlashPreviewOutputFlag, kFlashPreviewOutputFlagLength},
    {"scene-load record", kFlashLoadSceneRecord, kFlashLoadSceneRecordLength},
    {"scene slots", kFlashSceneSlot0, kSceneSlotCount * kFlashSceneSlotLength},
    {"output resolutions", kFlashOutputResRecord, kFlashOutputResRecordLength},
    {"input backup", kFlashInputBackupRecord, kFlashInputBackupRecordLength},
    {"scene schedule", kFlashSceneSchedule, kFlashSceneScheduleLength},
    {"screen record", kFlashScreenRecord, kFlashScreenRecordLength},
    {"input settings", kFlashInputSetRecord, kFlashInputSetRecordLength},
    {"window-record copy", kFlashWindowCopy, kFlashWindowCopyLength},
    {"bypass start corner", kFlashBypassCornerStart, kFlashBypassCornerLength},
    {"device mode", kFlashDeviceMode, kFlashDeviceModeLength},
    {"bypass end corner", kFlashBypassCornerEnd, kFlashBypassCornerLength},
    {"screen size", kFlashScreenSize, kFlashScreenSizeLength},
    {"device rename flag", kFlashDeviceRenameFlag, kFlashDeviceRenameFlagLength},
    {"device name", kFlashDeviceName, kFlashDeviceNameLength},
    {"output-change counter", kFlashOutputChangeCounter, kFlashOutputChangeCounterLength},
};

constexpr FlashRegion kSceneSlotRegions[] = {
    {"header", kSceneSlotHeader, kSceneSlotHeaderLength},
    {"name", kSceneSlotName, kSceneSlotNameLength},
    {"windows", kSceneSlotWindows, kSceneSlotWindowsLength},
    {"image quality", kSceneSlotImageQuality, kSceneSlotImageQualityLength},
    {"crop fractions", kSceneSlotCropFractions, kSceneSlotCropFractionsLength},
    {"window cuts", kSceneSlotWindowCuts, kSceneSlotWindowCutsLength},
    {"mosaic", kSceneSlotMosaic, kSceneSlotMosaicLength},
    {"input resolutions", kSceneSlotInputRes, kSceneSlotInputResLength},
    {"audio", kSceneSlotAudio, kSceneSlotAudioLength},
    {"3D", kSceneSlot3D, kSceneSlot3DLength},
    {"OSD", kSceneSlotOsd, kSceneSlotOsdLength},
};

// ---------------------------------------------------------------------------------------------------------------
// The lengths are the records' sizes.

static_assert(kFlashGeneralRecordLength == sizeof(GeneralVal_T), "general record length");
static_assert(kFlash3DRecordLength == sizeof(_3D_Para_t), "3D record length");
static_assert(kFlash3DLauncher == kFlash3DRecord + offsetof(_3D_Para_t, LauncherState), "3D launcher offset");
static_assert(kFlashLoadSceneRecordLength == sizeof(_LoadScene_T), "scene-load record length");
static_assert(kFlashOutputResRecordLength == sizeof(OutResPara_T), "output record length");
static_assert(kFlashInputBackupRecordLength == sizeof(_InputBackupPara_t), "input-backup record length");
static_assert(kFlashScreenRecordLength == sizeof(ScreenPara_T), "screen record length");
static_assert(kFlashInputSetRecordLength == sizeof(InputSetPara_T), "input-settings record length");
static_assert(kFlashWindowCopyLength == sizeof(WinValues_T), "window-copy length");
static_assert(kFlashInputSetRecord + kFlashInputSetRecordLength == kFlashWindowCopy,
              "the window-record copy begins where the input settings end");

static_assert(kSceneSlotWindowsLength == sizeof(WinValues_T), "slot windows length");
static_assert(kSceneSlotImageQualityLength == sizeof(IMQua_T), "slot image-quality length");
static_assert(kSceneSlotCropFractionsLength == 3 * sizeof(WindowsCoef_T), "slot crop-fractions length");
static_assert(kSceneSlotWindowCutsLength == sizeof(WinCutPara_T), "slot cuts length");
static_assert(kSceneSlotMosaicLength == sizeof(_InputMosaicPara_t), "slot mosaic length");
static_assert(kSceneSlotInputResLength == sizeof(SceneInputResPara_t), "slot input-resolution length");
static_assert(kSceneSlotInputResRecords == kSceneSlotInputRes + offsetof(SceneInputResPara_t, res),
              "slot input-resolution records");
static_assert(kSceneSlotInputResRecordsLength == 8 * sizeof(ISfromFPGA_T), "slot input-resolution records length");
static_assert(kSceneSlotAudioLength == sizeof(AudioScenePara_t), "slot audio length");
static_assert(kSceneSlot3DLength == sizeof(_3D_Para_t), "slot 3D length");
static_assert(kSceneSlotOsdLength == sizeof(OSDLOGOBKGCtrlBasicPara_T), "slot OSD length");
static_assert(kSceneSlotOsd + kSceneSlotOsdLength <= kFlashSceneSlotLength, "the slot holds its records");

static_assert(kFlashSceneSlotStride == kFlashSceneSlotLength, "slots follow each other without a gap");
static_assert(flashSceneSlot(kWorkingSceneSlot) == kFlashWorkingScene, "slot 10 is the working scene");
static_assert(flashSceneSlot(kSceneSlotCount) == kFlashOutputResRecord,
              "the output record follows the last slot");

static_assert(kFlashWorkingSceneWindows == 0xE800, "working-scene windows");
static_assert(kFlashWorkingSceneImageQuality == 0xEA00, "working-scene image quality");
static_assert(kFlashWorkingSceneCropFractions == 0xEC00, "working-scene crop fractions");
static_assert(kFlashWorkingSceneWindowCuts == 0xEE00, "working-scene cuts");
static_assert(kFlashWorkingSceneMosaic == 0xF300, "working-scene mosaic");
static_assert(kFlashWorkingSceneInputResRecords == 0xF401, "working-scene input resolutions");
static_assert(kFlashWorkingSceneAudio == 0xF540, "working-scene audio");
static_assert(kFlashWorkingScene3D == 0xF550, "working-scene 3D");
static_assert(kFlashWorkingSceneOsd == 0xF560, "working-scene OSD");

static_assert(kSceneHeaderFunctionEntries == kSceneHeaderFunctionTable + sizeof(uint16_t), "function entries");
static_assert(kSceneFunctionTableLength == kSceneFunctionEntryCount * kSceneFunctionEntryLength,
              "function table length");
static_assert(kSceneFunctionEntryFieldLength + sizeof(uint32_t) == kSceneFunctionEntryLength, "function entry");
static_assert(kSceneTransferTableLength == sizeof(uint16_t) + kSceneFunctionTableLength, "transfer table length");
static_assert(kSceneHeaderFunctionEntries + kSceneFunctionTableLength <= kSceneSlotHeaderLength,
              "the header holds the function table");

// The records follow each other in the transfer image from the end of the table, each as long as it is in the
// slot, and end kSceneTransferContentLength bytes in.
constexpr bool sceneFunctionTableIsContiguous()
{
    uint32_t next = kSceneTransferTableLength;
    for (const SceneFunctionEntry& e : kSceneFunctionTable) {
        if (e.offset != next)
            return false;
        bool lengthMatchesSlot = false;
        for (const FlashRegion& r : kSceneSlotRegions)
            lengthMatchesSlot = lengthMatchesSlot || (r.offset == e.slotOffset && r.length == e.length);
        if (!lengthMatchesSlot)
            return false;
        next += e.length;
    }
    return next == kSceneTransferContentLength && next <= kSceneTransferImageLength;
}
static_assert(sceneFunctionTableIsContiguous(), "scene function table");

} // namespace zorv
