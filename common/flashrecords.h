#pragma once
// The packed records of the flash parameter area, which gridd writes and fpx reads byte for byte, and which the
// register protocol carries unchanged. Every record is byte-packed, multi-byte fields little-endian, with no header
// or check value of its own. The records live in the global namespace because both programs use them (gridd from
// ZORV_VNTC, fpx from ZORV). They move with memcpy only, never through a cast of a byte buffer; they have no
// constructors, so a record may be zeroed or copied as plain bytes. Fields are fixed-width so that the layout is the
// same on x86-64 and on the device's 32-bit ARM; an enumeration inside a record is stored as an integer of its
// stored width.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zorv {
// A record both programs copy as bytes: no constructors, no padding rules of its own beyond pack(1).
template <typename T>
constexpr bool isFlashRecord = std::is_trivial_v<T> && std::is_standard_layout_v<T>;
} // namespace zorv

// ---------------------------------------------------------------------------------------------------------------
// Enumerations that give the records their meaning.

// Input groups: the numbers by which the daemon, the register protocol and the panel name an input.
enum en_input_group_t : int32_t {
    EN_INPUT_A = 0,
    EN_INPUT_B = 1,
    EN_INPUT_C = 2,
    EN_INPUT_D = 3,
    EN_INPUT_E = 4,
    EN_INPUT_F = 5,
    EN_INPUT_G = 6,
    EN_INPUT_H = 7,
    EN_INPUT_GROUP_NUM = 8,
    EN_INPUT_INVALID = 255,
};

// Record selector of Data_Global::ReadVsOpData.
enum storage_type_t : int32_t {
    BasicSavedReg_Data = 0,
    MenuSavedValue_Data = 1,
    VRState_Data = 2,
    ScrPara_Data = 3,
    OutputResPara_Data = 4,
};

// Display modes held in GeneralVal_T::DispMode.
enum _DISP_MODE : uint8_t {
    NormalDisp = 3,
    FreezeDisp = 4,
    KillDisp = 5, // black
    TestPatten = 6,
};

// Ids of the function table in a scene header; the table names where each record lies in the scene transfer
// image. Screnn_FUNC_OSD is known to the enumeration but has no row in the table.
enum : uint8_t {
    Screnn_FUNC_Name = 0,
    Screnn_FUNC_Window = 1,
    Screnn_FUNC_Cut = 2,
    Screnn_FUNC_OSD = 4,
    Screnn_FUNC_Quality = 11,
    Screnn_FUNC_Input = 16,
    Screnn_FUNC_Mosaic = 17,
    Screnn_FUNC_Audio = 18,
    Screnn_FUNC_3D = 19,
};

#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------------------------
// General parameter record (flash 0x2000, Data_Global::VR_State).

struct GeneralVal_T {
    uint8_t Reserve1[1];
    uint8_t SourceEffect;       // 1: transition effect on source switches of layer 0
    uint16_t SourceEffectTime;  // units of 10 ms, 50 to 200
    uint8_t DispMode;           // _DISP_MODE
    uint8_t TestPatten;         // pattern number; 255 the custom pattern
    uint16_t IpAdr[4];          // one address part per 16-bit word, most significant part first
    uint16_t SubMask[4];
    uint8_t GateWay[4];
    uint8_t DhcpEn;             // 0xA8: address from DHCP; anything else a static address
    uint8_t Reserve2[4];
    uint8_t OSDDDRAddr_Mode;
    uint8_t SceneNo;            // 0 to 9 a stored scene, 10 the working scene, 255 none
    uint8_t Reserve3[9];
    uint8_t SyncModeState;      // 1: genlock on
    uint8_t SyncModeSel;        // genlock reference, 0 to 7
    uint8_t SysMode;
    uint8_t Reserve4[5];
    uint8_t FtbSupport;
    uint16_t FtbTime;           // fade duration, units of 10 ms, at most 200
    uint8_t Reserve5[13];
    uint8_t TestBriValue;       // test-pattern levels, each counted from 1
    uint8_t TestSpaceValue;
    uint8_t TestSpdValue;
    uint8_t Reserve6[14];
    uint8_t SplicSwitch;        // 1: the screen record is used as stored; 0: the screen covers the whole output
    uint8_t SplicName[64];      // text, kept and reported only
    uint8_t Reserve7[10];
    uint8_t AudioOutputSelect;  // 0 off, 1 to 3 the audio of that window counted from 1, 0xF0 the fixed channel
    uint8_t AudioVolume;        // 0 to 100
    uint8_t VideoBypass;        // 1: video bypass on
};
static_assert(zorv::isFlashRecord<GeneralVal_T>, "GeneralVal_T is copied as bytes");
static_assert(sizeof(GeneralVal_T) == 161, "GeneralVal_T size");
static_assert(offsetof(GeneralVal_T, Reserve1) == 0, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SourceEffect) == 1, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SourceEffectTime) == 2, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, DispMode) == 4, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, TestPatten) == 5, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, IpAdr) == 6, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SubMask) == 14, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, GateWay) == 22, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, DhcpEn) == 26, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, Reserve2) == 27, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, OSDDDRAddr_Mode) == 31, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SceneNo) == 32, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, Reserve3) == 33, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SyncModeState) == 42, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SyncModeSel) == 43, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SysMode) == 44, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, Reserve4) == 45, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, FtbSupport) == 50, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, FtbTime) == 51, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, Reserve5) == 53, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, TestBriValue) == 66, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, TestSpaceValue) == 67, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, TestSpdValue) == 68, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, Reserve6) == 69, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SplicSwitch) == 83, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, SplicName) == 84, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, Reserve7) == 148, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, AudioOutputSelect) == 158, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, AudioVolume) == 159, "GeneralVal_T layout");
static_assert(offsetof(GeneralVal_T, VideoBypass) == 160, "GeneralVal_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Scene-load record (flash 0x2F10, Data_Preset::LoadScene).

struct _LoadScene_T {
    uint8_t LoadPVW; // stored scene last loaded into the working scene; 255 none or cleared since
    uint8_t LoadPGM;
};
static_assert(zorv::isFlashRecord<_LoadScene_T>, "_LoadScene_T is copied as bytes");
static_assert(sizeof(_LoadScene_T) == 2, "_LoadScene_T size");
static_assert(offsetof(_LoadScene_T, LoadPVW) == 0, "_LoadScene_T layout");
static_assert(offsetof(_LoadScene_T, LoadPGM) == 1, "_LoadScene_T layout");

// ---------------------------------------------------------------------------------------------------------------
// 3D record (flash 0x2400 and every scene slot, Data_Global::_3DPara).

struct _3D_Para_t {
    uint8_t Enable;              // 0xA8 on, 0x28 off
    uint8_t LeftOrRightFirst;    // eye order, 50 or 100
    uint8_t VideoType;           // 40 side by side, 8 one above the other, 24 without offset
    uint16_t StartPosRight[2];   // right-eye start: [0] source pixels (type 40), [1] source lines (type 8)
    uint8_t LauncherState;
    uint8_t LauncherDelayCnt[3]; // 24-bit little-endian emitter delay count
};
static_assert(zorv::isFlashRecord<_3D_Para_t>, "_3D_Para_t is copied as bytes");
static_assert(sizeof(_3D_Para_t) == 11, "_3D_Para_t size");
static_assert(offsetof(_3D_Para_t, Enable) == 0, "_3D_Para_t layout");
static_assert(offsetof(_3D_Para_t, LeftOrRightFirst) == 1, "_3D_Para_t layout");
static_assert(offsetof(_3D_Para_t, VideoType) == 2, "_3D_Para_t layout");
static_assert(offsetof(_3D_Para_t, StartPosRight) == 3, "_3D_Para_t layout");
static_assert(offsetof(_3D_Para_t, LauncherState) == 7, "_3D_Para_t layout");
static_assert(offsetof(_3D_Para_t, LauncherDelayCnt) == 8, "_3D_Para_t layout");

namespace zorv {
// Values of _3D_Para_t::Enable and ::VideoType.
constexpr uint8_t k3DOn = 0xA8;
constexpr uint8_t k3DOff = 0x28;
constexpr uint8_t k3DSideBySide = 40;
constexpr uint8_t k3DTopBottom = 8;
constexpr uint8_t k3DNoOffset = 24;
} // namespace zorv

// ---------------------------------------------------------------------------------------------------------------
// Output resolutions (flash 0xF600, Data_Screen::SolutionParaReg). Frame rates in hundredths of a hertz.

struct OutputReSulution_T {
    uint8_t ResType;     // panel's choices, carried and not interpreted
    uint8_t ResSizeNum;
    uint8_t ResFrameNum;
    uint16_t OutResHor;
    uint16_t OutResVer;
    uint16_t OutResFrame; // 6000 = 60 Hz
};
using OutReSulution_T = OutputReSulution_T;
static_assert(zorv::isFlashRecord<OutputReSulution_T>, "OutputReSulution_T is copied as bytes");
static_assert(sizeof(OutputReSulution_T) == 9, "OutputReSulution_T size");
static_assert(offsetof(OutputReSulution_T, ResType) == 0, "OutputReSulution_T layout");
static_assert(offsetof(OutputReSulution_T, ResSizeNum) == 1, "OutputReSulution_T layout");
static_assert(offsetof(OutputReSulution_T, ResFrameNum) == 2, "OutputReSulution_T layout");
static_assert(offsetof(OutputReSulution_T, OutResHor) == 3, "OutputReSulution_T layout");
static_assert(offsetof(OutputReSulution_T, OutResVer) == 5, "OutputReSulution_T layout");
static_assert(offsetof(OutputReSulution_T, OutResFrame) == 7, "OutputReSulution_T layout");

struct MvrReSulution_T {
    uint8_t ResType;
    uint16_t OutResHor;
    uint16_t OutResVer;
    uint16_t OutResFrame;
};
static_assert(zorv::isFlashRecord<MvrReSulution_T>, "MvrReSulution_T is copied as bytes");
static_assert(sizeof(MvrReSulution_T) == 7, "MvrReSulution_T size");
static_assert(offsetof(MvrReSulution_T, ResType) == 0, "MvrReSulution_T layout");
static_assert(offsetof(MvrReSulution_T, OutResHor) == 1, "MvrReSulution_T layout");
static_assert(offsetof(MvrReSulution_T, OutResVer) == 3, "MvrReSulution_T layout");
static_assert(offsetof(MvrReSulution_T, OutResFrame) == 5, "MvrReSulution_T layout");

struct OutResPara_T {
    OutputReSulution_T OutputRes; // programme output
    MvrReSulution_T MvrRes;       // preview output
};
using _OutResPara_T = OutResPara_T;
static_assert(zorv::isFlashRecord<OutResPara_T>, "OutResPara_T is copied as bytes");
static_assert(sizeof(OutResPara_T) == 16, "OutResPara_T size");
static_assert(offsetof(OutResPara_T, OutputRes) == 0, "OutResPara_T layout");
static_assert(offsetof(OutResPara_T, MvrRes) == 9, "OutResPara_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Screen record (flash 0x12600, Data_Screen::Screen2ParaReg).

struct ScreenPos_T {
    int32_t ScrStartX; // screen area on the output; may lie left of or above the output
    int32_t ScrStartY;
    uint16_t ScrWidth;
    uint16_t ScrHeight;
};
static_assert(zorv::isFlashRecord<ScreenPos_T>, "ScreenPos_T is copied as bytes");
static_assert(sizeof(ScreenPos_T) == 12, "ScreenPos_T size");
static_assert(offsetof(ScreenPos_T, ScrStartX) == 0, "ScreenPos_T layout");
static_assert(offsetof(ScreenPos_T, ScrStartY) == 4, "ScreenPos_T layout");
static_assert(offsetof(ScreenPos_T, ScrWidth) == 8, "ScreenPos_T layout");
static_assert(offsetof(ScreenPos_T, ScrHeight) == 10, "ScreenPos_T layout");

struct ScreenPara_T {
    uint8_t ScrTotal;
    uint8_t ScrRow;
    uint8_t ScrCols;
    uint8_t Reserve[13];
    ScreenPos_T ScrNo[1];
};
static_assert(zorv::isFlashRecord<ScreenPara_T>, "ScreenPara_T is copied as bytes");
static_assert(sizeof(ScreenPara_T) == 28, "ScreenPara_T size");
static_assert(offsetof(ScreenPara_T, ScrTotal) == 0, "ScreenPara_T layout");
static_assert(offsetof(ScreenPara_T, ScrRow) == 1, "ScreenPara_T layout");
static_assert(offsetof(ScreenPara_T, ScrCols) == 2, "ScreenPara_T layout");
static_assert(offsetof(ScreenPara_T, Reserve) == 3, "ScreenPara_T layout");
static_assert(offsetof(ScreenPara_T, ScrNo) == 16, "ScreenPara_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Input settings (flash 0x15600, InputSource::InSetPara); entry g belongs to input group g.

struct InResPara_T {
    uint16_t InResHor;   // size offered in the EDID of the group
    uint16_t InResVer;
    uint16_t InResFrame; // hundredths of a hertz
};
using InputResPara_T = InResPara_T;
static_assert(zorv::isFlashRecord<InResPara_T>, "InResPara_T is copied as bytes");
static_assert(sizeof(InResPara_T) == 6, "InResPara_T size");
static_assert(offsetof(InResPara_T, InResHor) == 0, "InResPara_T layout");
static_assert(offsetof(InResPara_T, InResVer) == 2, "InResPara_T layout");
static_assert(offsetof(InResPara_T, InResFrame) == 4, "InResPara_T layout");

struct InPlusPara_T {
    uint8_t HdcpOff;  // 1 HDCP off, 0 on
    uint8_t AudioSet; // 0 none, 1 the input's own audio, 2 the fixed audio channel
};
using InputPlusPara_T = InPlusPara_T;
static_assert(zorv::isFlashRecord<InPlusPara_T>, "InPlusPara_T is copied as bytes");
static_assert(sizeof(InPlusPara_T) == 2, "InPlusPara_T size");
static_assert(offsetof(InPlusPara_T, HdcpOff) == 0, "InPlusPara_T layout");
static_assert(offsetof(InPlusPara_T, AudioSet) == 1, "InPlusPara_T layout");

struct InputSetPara_T {
    InResPara_T InRes[8];
    InPlusPara_T InPlus[8];
};
static_assert(zorv::isFlashRecord<InputSetPara_T>, "InputSetPara_T is copied as bytes");
static_assert(sizeof(InputSetPara_T) == 64, "InputSetPara_T size");
static_assert(offsetof(InputSetPara_T, InRes) == 0, "InputSetPara_T layout");
static_assert(offsetof(InputSetPara_T, InPlus) == 48, "InputSetPara_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Input backup (flash 0x10600, Data_Global::InputBackup).

struct InputPara_t {
    uint8_t InputCode;   // en_source_code_t
    uint8_t InputCardNo; // input group
};
using _InputPara_t = InputPara_t;
static_assert(zorv::isFlashRecord<InputPara_t>, "InputPara_t is copied as bytes");
static_assert(sizeof(InputPara_t) == 2, "InputPara_t size");
static_assert(offsetof(InputPara_t, InputCode) == 0, "InputPara_t layout");
static_assert(offsetof(InputPara_t, InputCardNo) == 1, "InputPara_t layout");

struct BackupIputPara_t {
    InputPara_t InputPara;
    InputPara_t BackupPara; // its InputCode is the row's enable: 255 no backup, below 255 enabled
};
using _BackupIputPara_t = BackupIputPara_t;
static_assert(zorv::isFlashRecord<BackupIputPara_t>, "BackupIputPara_t is copied as bytes");
static_assert(sizeof(BackupIputPara_t) == 4, "BackupIputPara_t size");
static_assert(offsetof(BackupIputPara_t, InputPara) == 0, "BackupIputPara_t layout");
static_assert(offsetof(BackupIputPara_t, BackupPara) == 2, "BackupIputPara_t layout");

struct _InputBackupSetPara_t {
    uint8_t Switch;        // 0x5B: input backup on
    uint8_t GroupTotalNum;
    uint8_t Reserve[14];
    BackupIputPara_t InputBackupPara[3]; // layer pair A/B, layer pair C/D, the mosaic pairs
};
using InputBackupSetPara_t = _InputBackupSetPara_t;
static_assert(zorv::isFlashRecord<_InputBackupSetPara_t>, "_InputBackupSetPara_t is copied as bytes");
static_assert(sizeof(_InputBackupSetPara_t) == 28, "_InputBackupSetPara_t size");
static_assert(offsetof(_InputBackupSetPara_t, Switch) == 0, "_InputBackupSetPara_t layout");
static_assert(offsetof(_InputBackupSetPara_t, GroupTotalNum) == 1, "_InputBackupSetPara_t layout");
static_assert(offsetof(_InputBackupSetPara_t, Reserve) == 2, "_InputBackupSetPara_t layout");
static_assert(offsetof(_InputBackupSetPara_t, InputBackupPara) == 16, "_InputBackupSetPara_t layout");

struct BackupPara_t {
    int32_t BackupInput; // en_input_group_t, stored in 32 bits
    uint8_t BackupFlg;   // 1 while the backup of BackupInput is shown
};
using _BackupPara_t = BackupPara_t;
static_assert(zorv::isFlashRecord<BackupPara_t>, "BackupPara_t is copied as bytes");
static_assert(sizeof(BackupPara_t) == 5, "BackupPara_t size");
static_assert(offsetof(BackupPara_t, BackupInput) == 0, "BackupPara_t layout");
static_assert(offsetof(BackupPara_t, BackupFlg) == 4, "BackupPara_t layout");

struct _InputBackupPara_t {
    _InputBackupSetPara_t SetPara;
    BackupPara_t LayerBackup[3];  // layers 0, 1, 2
    BackupPara_t MosaicBackup[2]; // mosaic regions 0, 1
};
using InputBackupPara_t = _InputBackupPara_t;
static_assert(zorv::isFlashRecord<_InputBackupPara_t>, "_InputBackupPara_t is copied as bytes");
static_assert(sizeof(_InputBackupPara_t) == 53, "_InputBackupPara_t size");
static_assert(offsetof(_InputBackupPara_t, SetPara) == 0, "_InputBackupPara_t layout");
static_assert(offsetof(_InputBackupPara_t, LayerBackup) == 28, "_InputBackupPara_t layout");
static_assert(offsetof(_InputBackupPara_t, MosaicBackup) == 43, "_InputBackupPara_t layout");

// ---------------------------------------------------------------------------------------------------------------
// Windows (scene slot +1024, Data_Layer::WindowParaReg).

struct WinVal_T {
    uint8_t Switch;      // 1 shows the window; any other value switches its layer off
    uint8_t WinNo;
    uint8_t GrpNo;       // input group shown
    uint8_t Priority;    // layer order 0 to 2
    uint8_t InputSource; // source code of the group shown
    int32_t WinStartX;   // output pixels; may be negative
    int32_t WinStartY;
    int32_t WinWidth;
    int32_t WinHeight;
    uint8_t Reserve[26];
    uint8_t TransparencyLevel;
};
using WinPara_T = WinVal_T;
static_assert(zorv::isFlashRecord<WinVal_T>, "WinVal_T is copied as bytes");
static_assert(sizeof(WinVal_T) == 48, "WinVal_T size");
static_assert(offsetof(WinVal_T, Switch) == 0, "WinVal_T layout");
static_assert(offsetof(WinVal_T, WinNo) == 1, "WinVal_T layout");
static_assert(offsetof(WinVal_T, GrpNo) == 2, "WinVal_T layout");
static_assert(offsetof(WinVal_T, Priority) == 3, "WinVal_T layout");
static_assert(offsetof(WinVal_T, InputSource) == 4, "WinVal_T layout");
static_assert(offsetof(WinVal_T, WinStartX) == 5, "WinVal_T layout");
static_assert(offsetof(WinVal_T, WinStartY) == 9, "WinVal_T layout");
static_assert(offsetof(WinVal_T, WinWidth) == 13, "WinVal_T layout");
static_assert(offsetof(WinVal_T, WinHeight) == 17, "WinVal_T layout");
static_assert(offsetof(WinVal_T, Reserve) == 21, "WinVal_T layout");
static_assert(offsetof(WinVal_T, TransparencyLevel) == 47, "WinVal_T layout");

struct WindowPara_T {
    uint8_t WinMax;
    uint8_t WinTotal;
    uint8_t MinSource;
    uint8_t Reserve[13];
    WinVal_T Win[3]; // at 16, 64 and 112
};
using WinValues_T = WindowPara_T;
static_assert(zorv::isFlashRecord<WindowPara_T>, "WindowPara_T is copied as bytes");
static_assert(sizeof(WindowPara_T) == 160, "WindowPara_T size");
static_assert(offsetof(WindowPara_T, WinMax) == 0, "WindowPara_T layout");
static_assert(offsetof(WindowPara_T, WinTotal) == 1, "WindowPara_T layout");
static_assert(offsetof(WindowPara_T, MinSource) == 2, "WindowPara_T layout");
static_assert(offsetof(WindowPara_T, Reserve) == 3, "WindowPara_T layout");
static_assert(offsetof(WindowPara_T, Win) == 16, "WindowPara_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Window cuts (scene slot +2560, Data_Layer::WindowCorpsParaReg).

struct SourcePara_T {
    uint8_t InputSourceCode; // 255 when the group has no source
    uint8_t GrpNo;
    uint8_t InCropEn;        // 1 crops the source
    uint16_t InCropStartX;   // input pixels
    uint16_t InCropStartY;
    uint16_t InCropWidth;
    uint16_t InCropHeight;
    uint8_t reserve[5];
};
using InSourcePara_T = SourcePara_T;
static_assert(zorv::isFlashRecord<SourcePara_T>, "SourcePara_T is copied as bytes");
static_assert(sizeof(SourcePara_T) == 16, "SourcePara_T size");
static_assert(offsetof(SourcePara_T, InputSourceCode) == 0, "SourcePara_T layout");
static_assert(offsetof(SourcePara_T, GrpNo) == 1, "SourcePara_T layout");
static_assert(offsetof(SourcePara_T, InCropEn) == 2, "SourcePara_T layout");
static_assert(offsetof(SourcePara_T, InCropStartX) == 3, "SourcePara_T layout");
static_assert(offsetof(SourcePara_T, InCropStartY) == 5, "SourcePara_T layout");
static_assert(offsetof(SourcePara_T, InCropWidth) == 7, "SourcePara_T layout");
static_assert(offsetof(SourcePara_T, InCropHeight) == 9, "SourcePara_T layout");
static_assert(offsetof(SourcePara_T, reserve) == 11, "SourcePara_T layout");

struct WinPastePara_T {
    uint8_t Switch; // crop enable of the group the window shows
    uint8_t WinNo;
    uint8_t InputSourceCode;
    uint8_t GrpNo;
    SourcePara_T WinPaste[8]; // one per input group, at 4 + 16 x group
};
using WindowsPastePara_T = WinPastePara_T;
static_assert(zorv::isFlashRecord<WinPastePara_T>, "WinPastePara_T is copied as bytes");
static_assert(sizeof(WinPastePara_T) == 132, "WinPastePara_T size");
static_assert(offsetof(WinPastePara_T, Switch) == 0, "WinPastePara_T layout");
static_assert(offsetof(WinPastePara_T, WinNo) == 1, "WinPastePara_T layout");
static_assert(offsetof(WinPastePara_T, InputSourceCode) == 2, "WinPastePara_T layout");
static_assert(offsetof(WinPastePara_T, GrpNo) == 3, "WinPastePara_T layout");
static_assert(offsetof(WinPastePara_T, WinPaste) == 4, "WinPastePara_T layout");

struct WindowsCutPara_T {
    uint8_t WinTotal;
    uint8_t SgnTotal;
    uint8_t SelMode;
    uint8_t Reserve[13];
    WinPastePara_T WinCut[3]; // at 16, 148 and 280
};
using WinCutPara_T = WindowsCutPara_T;
static_assert(zorv::isFlashRecord<WindowsCutPara_T>, "WindowsCutPara_T is copied as bytes");
static_assert(sizeof(WindowsCutPara_T) == 412, "WindowsCutPara_T size");
static_assert(offsetof(WindowsCutPara_T, WinTotal) == 0, "WindowsCutPara_T layout");
static_assert(offsetof(WindowsCutPara_T, SgnTotal) == 1, "WindowsCutPara_T layout");
static_assert(offsetof(WindowsCutPara_T, SelMode) == 2, "WindowsCutPara_T layout");
static_assert(offsetof(WindowsCutPara_T, Reserve) == 3, "WindowsCutPara_T layout");
static_assert(offsetof(WindowsCutPara_T, WinCut) == 16, "WindowsCutPara_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Crop fractions (scene slot +2048, three of them, Data_Layer::WindowCoefParaReg). Units of 1/32768 of the input
// width (cropstartx, width) or height (cropstarty, height); 32768 is the whole of it.

struct WindowsCoefPara_T {
    uint16_t cropstartx;
    uint16_t cropstarty;
    uint16_t width;
    uint16_t height;
};
using WinCoef_T = WindowsCoefPara_T;
static_assert(zorv::isFlashRecord<WindowsCoefPara_T>, "WindowsCoefPara_T is copied as bytes");
static_assert(sizeof(WindowsCoefPara_T) == 8, "WindowsCoefPara_T size");
static_assert(offsetof(WindowsCoefPara_T, cropstartx) == 0, "WindowsCoefPara_T layout");
static_assert(offsetof(WindowsCoefPara_T, cropstarty) == 2, "WindowsCoefPara_T layout");
static_assert(offsetof(WindowsCoefPara_T, width) == 4, "WindowsCoefPara_T layout");
static_assert(offsetof(WindowsCoefPara_T, height) == 6, "WindowsCoefPara_T layout");

struct WindowsCoef_T {
    WindowsCoefPara_T WinSrc[8]; // one per input group
};
using WinCoefPara_T = WindowsCoef_T;
static_assert(zorv::isFlashRecord<WindowsCoef_T>, "WindowsCoef_T is copied as bytes");
static_assert(sizeof(WindowsCoef_T) == 64, "WindowsCoef_T size");
static_assert(offsetof(WindowsCoef_T, WinSrc) == 0, "WindowsCoef_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Image quality (scene slot +1536, Data_Imagequality::IMParaReg), one entry per input group.

struct ImageQuality_T {
    uint8_t InputSrcCode;       // source code the record was last applied to
    uint8_t InputSrcBrightness; // 50 neutral
    uint8_t InputSrcConstrast;  // 50 neutral
    uint8_t InputSrcSharpness;
    uint8_t InputSrcSaturation; // 50 neutral
    int16_t InputSrcHue;        // degrees, 0 neutral
    uint8_t Reserve1;
    uint8_t InputSrcColorR;
    uint8_t InputSrcColorG;
    uint8_t InputSrcColorB;
    uint8_t GrpNo;
    uint16_t ColorTemp;
    uint8_t RedContrast;
    uint8_t GreenContrast;
    uint8_t BlueContrast;
    uint16_t InputSrcGamma;
    uint8_t InputColorRange;    // RGB inputs: 0 full range, other limited range
};
static_assert(zorv::isFlashRecord<ImageQuality_T>, "ImageQuality_T is copied as bytes");
static_assert(sizeof(ImageQuality_T) == 20, "ImageQuality_T size");
static_assert(offsetof(ImageQuality_T, InputSrcCode) == 0, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcBrightness) == 1, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcConstrast) == 2, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcSharpness) == 3, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcSaturation) == 4, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcHue) == 5, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, Reserve1) == 7, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcColorR) == 8, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcColorG) == 9, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcColorB) == 10, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, GrpNo) == 11, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, ColorTemp) == 12, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, RedContrast) == 14, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, GreenContrast) == 15, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, BlueContrast) == 16, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputSrcGamma) == 17, "ImageQuality_T layout");
static_assert(offsetof(ImageQuality_T, InputColorRange) == 19, "ImageQuality_T layout");

struct IMQua_T {
    ImageQuality_T ImageQulityParaReg[8];
};
static_assert(zorv::isFlashRecord<IMQua_T>, "IMQua_T is copied as bytes");
static_assert(sizeof(IMQua_T) == 160, "IMQua_T size");
static_assert(offsetof(IMQua_T, ImageQulityParaReg) == 0, "IMQua_T layout");

// ---------------------------------------------------------------------------------------------------------------
// Stored input resolution of one input group (Data_Layer::InputSolutionSaveAllTimes, scene slot +4097).

struct ISfromFPGA_T {
    uint8_t InSourceCode;        // 0xFF the group has no source, 0xFE the genlock pseudo-record
    uint8_t InSourceInterlanced;
    uint8_t InSourceTimeState;   // FPGA timing state: 3 stable, 0 no timing
    uint16_t InSourceWidth;
    uint16_t InSourceHeight;     // doubled for interlaced inputs other than SDI
    uint16_t InSourceFramerate;  // as the FPGA reports it: the frame period in microseconds
    uint16_t InSourceHTotal;
    uint16_t InSourceVTotal;
    uint16_t InSourceHSync;
    uint16_t InSourceVSync;
    uint16_t InSourceHBackPorch;
    uint16_t InSourceVBackPorch;
    uint8_t GroupNo;
    uint8_t Reserve[4];
    uint8_t ColorSpace;          // colour-format code 0 to 10 of the input board
    uint8_t Reserve1[5];
};
using FromFPGA_T = ISfromFPGA_T;
static_assert(zorv::isFlashRecord<ISfromFPGA_T>, "ISfromFPGA_T is copied as bytes");
static_assert(sizeof(ISfromFPGA_T) == 32, "ISfromFPGA_T size");
static_assert(offsetof(ISfromFPGA_T, InSourceCode) == 0, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceInterlanced) == 1, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceTimeState) == 2, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceWidth) == 3, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceHeight) == 5, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceFramerate) == 7, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceHTotal) == 9, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceVTotal) == 11, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceHSync) == 13, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceVSync) == 15, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceHBackPorch) == 17, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, InSourceVBackPorch) == 19, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, GroupNo) == 21, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, Reserve) == 22, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, ColorSpace) == 26, "ISfromFPGA_T layout");
static_assert(offsetof(ISfromFPGA_T, Reserve1) == 27, "ISfromFPGA_T layout");

struct SceneInputResPara_t {
    uint8_t total_num;   // 8
    ISfromFPGA_T res[8]; // one per input group
};
using _SceneInputResPara_t = SceneInputResPara_t;
static_assert(zorv::isFlashRecord<SceneInputResPara_t>, "SceneInputResPara_t is copied as bytes");
static_assert(sizeof(SceneInputResPara_t) == 257, "SceneInputResPara_t size");
static_assert(offsetof(SceneInputResPara_t, total_num) == 0, "SceneInputResPara_t layout");
static_assert(offsetof(SceneInputResPara_t, res) == 1, "SceneInputResPara_t layout");

// ---------------------------------------------------------------------------------------------------------------
// Input mosaic (scene slot +3840, Data_Global::MosaicPara).

struct MosaicPara_t {
    uint8_t SourceCode; // source code of the region's input
    uint8_t CardNo;     // its input group
    uint16_t StartX;
    uint16_t StartY;
    uint16_t Width;     // the region's cell in the mosaic
    uint16_t Height;
    uint8_t Reserve[6];
};
using _MosaicPara_t = MosaicPara_t;
static_assert(zorv::isFlashRecord<MosaicPara_t>, "MosaicPara_t is copied as bytes");
static_assert(sizeof(MosaicPara_t) == 16, "MosaicPara_t size");
static_assert(offsetof(MosaicPara_t, SourceCode) == 0, "MosaicPara_t layout");
static_assert(offsetof(MosaicPara_t, CardNo) == 1, "MosaicPara_t layout");
static_assert(offsetof(MosaicPara_t, StartX) == 2, "MosaicPara_t layout");
static_assert(offsetof(MosaicPara_t, StartY) == 4, "MosaicPara_t layout");
static_assert(offsetof(MosaicPara_t, Width) == 6, "MosaicPara_t layout");
static_assert(offsetof(MosaicPara_t, Height) == 8, "MosaicPara_t layout");
static_assert(offsetof(MosaicPara_t, Reserve) == 10, "MosaicPara_t layout");

struct _InputMosaicPara_t {
    uint8_t RegionNum;
    uint8_t PresetMode;
    uint8_t PresetRow;       // rows of the grid
    uint8_t PresetCol;       // columns of the grid
    uint8_t RegionEnable[2]; // non-zero: region on
    uint8_t Reserve[10];
    MosaicPara_t InputPara[2]; // region 0 at 16, region 1 at 32
};
using InputMosaicPara_t = _InputMosaicPara_t;
static_assert(zorv::isFlashRecord<_InputMosaicPara_t>, "_InputMosaicPara_t is copied as bytes");
static_assert(sizeof(_InputMosaicPara_t) == 48, "_InputMosaicPara_t size");
static_assert(offsetof(_InputMosaicPara_t, RegionNum) == 0, "_InputMosaicPara_t layout");
static_assert(offsetof(_InputMosaicPara_t, PresetMode) == 1, "_InputMosaicPara_t layout");
static_assert(offsetof(_InputMosaicPara_t, PresetRow) == 2, "_InputMosaicPara_t layout");
static_assert(offsetof(_InputMosaicPara_t, PresetCol) == 3, "_InputMosaicPara_t layout");
static_assert(offsetof(_InputMosaicPara_t, RegionEnable) == 4, "_InputMosaicPara_t layout");
static_assert(offsetof(_InputMosaicPara_t, Reserve) == 6, "_InputMosaicPara_t layout");
static_assert(offsetof(_InputMosaicPara_t, InputPara) == 16, "_InputMosaicPara_t layout");

// ---------------------------------------------------------------------------------------------------------------
// Audio of a scene (scene slot +4416).

struct AudioScenePara_t {
    // Same bytes as the audio-output change message: OutputSelect, then Volume.
    struct Output_t {
        uint8_t OutputSelect;
        uint8_t Volume;
    } Outputpara;
    uint8_t AudioInputPara[8]; // not applied
};
using _AudioScenePara_t = AudioScenePara_t;
static_assert(zorv::isFlashRecord<AudioScenePara_t>, "AudioScenePara_t is copied as bytes");
static_assert(sizeof(AudioScenePara_t::Output_t) == 2, "AudioScenePara_t::Output_t size");
static_assert(offsetof(AudioScenePara_t::Output_t, OutputSelect) == 0, "AudioScenePara_t::Output_t layout");
static_assert(offsetof(AudioScenePara_t::Output_t, Volume) == 1, "AudioScenePara_t::Output_t layout");
static_assert(sizeof(AudioScenePara_t) == 10, "AudioScenePara_t size");
static_assert(offsetof(AudioScenePara_t, Outputpara) == 0, "AudioScenePara_t layout");
static_assert(offsetof(AudioScenePara_t, AudioInputPara) == 2, "AudioScenePara_t layout");

// ---------------------------------------------------------------------------------------------------------------
// OSD, logo and background control (scene slot +4448, Data_Global::_OSDPara); one layout serves all three.

struct OSDLOGOBKGCtrlBasicPara_T {
    uint8_t OnOrOff;       // 0 off
    uint8_t ImagePriority; // 14 puts the OSD below, any other value above
    uint8_t ImageSource;
    uint8_t ImageID;       // picture number shown
    uint8_t BlueBri;
    uint8_t GreenBri;
    uint8_t RedBri;
    uint8_t Alpha;
    uint8_t Reserved[1];
    uint8_t KeyMode;
    uint16_t BlueMin;
    uint16_t BlueMax;
    uint16_t GreenMin;
    uint16_t GreenMax;
    uint16_t RedMin;
    uint16_t RedMax;
    uint8_t ScrollType;
    uint8_t ScrollSpeed;
    uint8_t Reserved2[8];
    int32_t DisplayStartX; // screen position of the picture's corner; may be negative
    int32_t DisplayStartY;
    int32_t SplicingWidth;
    int32_t SplicingHeight;
    uint8_t CropOnOrOff;
    uint16_t CropStartX;
    uint16_t CropStartY;
    uint16_t CropWidth;
    uint16_t CropHeight;
    uint8_t Reserved4[7];
};
static_assert(zorv::isFlashRecord<OSDLOGOBKGCtrlBasicPara_T>, "OSDLOGOBKGCtrlBasicPara_T is copied as bytes");
static_assert(sizeof(OSDLOGOBKGCtrlBasicPara_T) == 64, "OSDLOGOBKGCtrlBasicPara_T size");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, OnOrOff) == 0, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, ImagePriority) == 1, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, ImageSource) == 2, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, ImageID) == 3, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, BlueBri) == 4, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, GreenBri) == 5, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, RedBri) == 6, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, Alpha) == 7, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, Reserved) == 8, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, KeyMode) == 9, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, BlueMin) == 10, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, BlueMax) == 12, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, GreenMin) == 14, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, GreenMax) == 16, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, RedMin) == 18, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, RedMax) == 20, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, ScrollType) == 22, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, ScrollSpeed) == 23, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, Reserved2) == 24, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, DisplayStartX) == 32, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, DisplayStartY) == 36, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, SplicingWidth) == 40, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, SplicingHeight) == 44, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, CropOnOrOff) == 48, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, CropStartX) == 49, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, CropStartY) == 51, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, CropWidth) == 53, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, CropHeight) == 55, "OSDLOGOBKGCtrlBasicPara_T layout");
static_assert(offsetof(OSDLOGOBKGCtrlBasicPara_T, Reserved4) == 57, "OSDLOGOBKGCtrlBasicPara_T layout");

#pragma pack(pop)
