#pragma once
// The names of the panel's numbers, beside the tables that define them: the items of the item table, the process
// values and the message boxes (ENUM_MenuIndex), the row widgets that show the items, and the pages (their
// objects and configurations). The key codes are named with the key table, in framework/keys/keypadevent.h.
//
// A name means one number everywhere. Where one label names several items (every page has a "Status"), the
// name says whose. An item shown on a row is named together with that row, as one ItemRow, so that a call cannot
// pair an item with another item's row; the items that repeat with a stride (per layer, input, preset, port) are
// an ItemRowFamily. tests/fpx/menuconfig_names_test.cpp walks every pair against the page table.

#include "menuconfig.h"

namespace ZORV {

constexpr ENUM_MenuIndex mi(int index) { return static_cast<ENUM_MenuIndex>(index); }

// An item and the row widget (its registry object) that shows it.
struct ItemRow {
    ENUM_MenuIndex item;
    ENUM_ObjectIndex row;
};

// Items that repeat with a stride, each on a row of its own: member k (0 to count - 1) is the first item plus
// k * itemStride on the first row plus k * rowStride.
struct ItemRowFamily {
    ItemRow first;
    int itemStride;
    int rowStride;
    int count;

    constexpr ItemRow operator[](int k) const
    {
        return {mi(first.item + k * itemStride), static_cast<ENUM_ObjectIndex>(first.row + k * rowStride)};
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Items, by the page that shows them. The label key of the item table is in quotes where the name differs.

namespace items {

// The main menu.
constexpr ENUM_MenuIndex kScreenBrightness = mi(1);
constexpr ENUM_MenuIndex kScreenSettingEntry = mi(2);
constexpr ENUM_MenuIndex kLayerSettingsEntry = mi(3);
constexpr ENUM_MenuIndex kInputSettingsEntry = mi(4);
constexpr ENUM_MenuIndex kPresetSettingsEntry = mi(6);
constexpr ENUM_MenuIndex kImageMosaicEntry = mi(7);
constexpr ENUM_MenuIndex kDisplayControlEntry = mi(8);
constexpr ENUM_MenuIndex kAdvancedSettingEntry = mi(9);
constexpr ENUM_MenuIndex kFactoryResetEntry = mi(11);

// Screen and layer settings, and the items no page shows: the layout template and the OSD.
constexpr ENUM_MenuIndex kQuickConfiguration = mi(1000);
constexpr ENUM_MenuIndex kLoadCabinetFiles = mi(1001); // "LoadCabFiles": the third protocol answers its file names
constexpr ENUM_MenuIndex kSaveToReceivingCards = mi(1002); // "SavetoRVCard"
constexpr ENUM_MenuIndex kPip1Entry = mi(1005);
constexpr ENUM_MenuIndex kPip2Entry = mi(1006);
constexpr ENUM_MenuIndex kLayout = mi(1007); // the layout template of the three layers
constexpr ENUM_MenuIndex kOsdChoice = mi(1009);
constexpr ENUM_MenuIndex kOsdSwitch = mi(1008);
constexpr ENUM_MenuIndex kOsdHorStart = mi(1010);
constexpr ENUM_MenuIndex kOsdVerStart = mi(1011);
constexpr ENUM_MenuIndex kOsdPriority = mi(1012);

// Input settings: the entries of the input pages.
constexpr ENUM_MenuIndex kSdiEntry = mi(1017);
constexpr ENUM_MenuIndex kMosaicEntry = mi(1018);

// Display control.
constexpr ENUM_MenuIndex kTransition = mi(1019); // "MainLayerTransition"
constexpr ENUM_MenuIndex kTransitionDuration = mi(1020);
constexpr ENUM_MenuIndex kNormal = mi(1021);
constexpr ENUM_MenuIndex kFreeze = mi(1022);
constexpr ENUM_MenuIndex kFadeToBlack = mi(1023); // "FTB"
constexpr ENUM_MenuIndex kFadeToBlackDuration = mi(1024); // "FTBDuration"
constexpr ENUM_MenuIndex kTestPattern = mi(1025);

// Presets: the ten presets 1026 to 1035, and the operations sent for them.
constexpr ENUM_MenuIndex kPreset1 = mi(1026);
constexpr int kPresets = 10;
constexpr ENUM_MenuIndex kPresetSave = mi(1036);
constexpr ENUM_MenuIndex kPresetLoad = mi(1037);
constexpr ENUM_MenuIndex kPresetClear = mi(1038);
constexpr ENUM_MenuIndex kPresetCopy = mi(1039);

// Image mosaic: the mosaic screen.
constexpr ENUM_MenuIndex kMosaicStatus = mi(1040);
constexpr ENUM_MenuIndex kMosaicTotalWidth = mi(1041);  // "TotalHPixels"
constexpr ENUM_MenuIndex kMosaicTotalHeight = mi(1042); // "TotalVPixels"
constexpr ENUM_MenuIndex kLoadAreaWidth = mi(1043);
constexpr ENUM_MenuIndex kLoadAreaHeight = mi(1044);
constexpr ENUM_MenuIndex kLoadAreaX = mi(1045);
constexpr ENUM_MenuIndex kLoadAreaY = mi(1046);
constexpr ENUM_MenuIndex kMosaicReset = mi(1047);

// Advanced setting.
constexpr ENUM_MenuIndex kDeviceBackup = mi(1048);
constexpr ENUM_MenuIndex kInputBackupEntry = mi(1049);
constexpr ENUM_MenuIndex kHdmiOutputEntry = mi(1052);
constexpr ENUM_MenuIndex kHdcp = mi(1054);
constexpr ENUM_MenuIndex kLowLatency = mi(1055);
constexpr ENUM_MenuIndex kMode3DEntry = mi(1056);
constexpr ENUM_MenuIndex kOpt2Mode = mi(1057); // "0" backup, "1" copy

// System setting.
constexpr ENUM_MenuIndex kReturnToHome = mi(1058); // the idle time in seconds
constexpr ENUM_MenuIndex kSelfTest = mi(1059);

// Factory reset and communication.
constexpr ENUM_MenuIndex kSaveIp = mi(1061);
constexpr ENUM_MenuIndex kSaveUserData = mi(1062);
constexpr ENUM_MenuIndex kResetAll = mi(1063);
constexpr ENUM_MenuIndex kTipReset = mi(1064);
constexpr ENUM_MenuIndex kCommunicationMode = mi(1065);

// Working mode and language.
constexpr ENUM_MenuIndex kVideoController = mi(1067);
constexpr ENUM_MenuIndex kFiberConverter = mi(1068);
constexpr ENUM_MenuIndex kSendingCard = mi(1069);
constexpr ENUM_MenuIndex kLanguageEn = mi(1070);
constexpr ENUM_MenuIndex kLanguageZh = mi(1071);
constexpr ENUM_MenuIndex kLanguageChosen = mi(1072); // "0" until the first start has asked for the language

// Quick configuration, the cabinet files and more settings.
constexpr ENUM_MenuIndex kCabinetRows = mi(2000);
constexpr ENUM_MenuIndex kCabinetColumns = mi(2001);
constexpr ENUM_MenuIndex kCabinetsPerPort = mi(2002); // "PortOneCab"
constexpr ENUM_MenuIndex kWiring = mi(2003);          // "FlowWay"
constexpr ENUM_MenuIndex kCabinetFile1 = mi(2004);    // the eight file rows 2004 to 2011
constexpr int kCabinetFiles = 8;
constexpr ENUM_MenuIndex kAdvancedCfgEntry = mi(2012);
constexpr ENUM_MenuIndex kMapping = mi(2013);
constexpr ENUM_MenuIndex kOutputFrameRateOption = mi(2015); // "OutputFrameRate": the option chosen on the menu

// The main layer; layer n's items are these + 10n.
constexpr ENUM_MenuIndex kMainLayerStatus = mi(2100);
constexpr ENUM_MenuIndex kMainLayerSource = mi(2101);  // "InputSource"
constexpr ENUM_MenuIndex kMainLayerScaling = mi(2102); // "ScalingMode"
constexpr ENUM_MenuIndex kMainLayerWidth = mi(2103);
constexpr ENUM_MenuIndex kMainLayerHeight = mi(2104);
constexpr ENUM_MenuIndex kMainLayerX = mi(2105);
constexpr ENUM_MenuIndex kMainLayerY = mi(2106);
constexpr ENUM_MenuIndex kMainLayerPriority = mi(2107);
constexpr ENUM_MenuIndex kMainLayerCropEntry = mi(2108); // "InputCrop"
constexpr ENUM_MenuIndex kMainLayerOpacity = mi(2109);
constexpr int kLayers = 3;
constexpr int kLayerItemStride = 10;

// The inputs' colour samples.
constexpr ENUM_MenuIndex kHdmi1ColorRange = mi(2302); // "LimitedtoFull"
constexpr ENUM_MenuIndex kHdmi2ColorRange = mi(2307);
constexpr ENUM_MenuIndex kDvi1ColorRange = mi(2312);
constexpr ENUM_MenuIndex kDvi2ColorRange = mi(2317);
constexpr ENUM_MenuIndex kHdmi1ColorSample = mi(2304);
constexpr ENUM_MenuIndex kHdmi2ColorSample = mi(2309);
constexpr ENUM_MenuIndex kDvi1ColorSample = mi(2314);
constexpr ENUM_MenuIndex kDvi2ColorSample = mi(2319);
constexpr ENUM_MenuIndex kSdiColorSample = mi(2322);

// Test patterns.
constexpr ENUM_MenuIndex kPatternType = mi(2325); // "Type"
constexpr ENUM_MenuIndex kPureColor = mi(2326);
constexpr ENUM_MenuIndex kGrid = mi(2328);
constexpr ENUM_MenuIndex kTestPicture = mi(2329);
constexpr ENUM_MenuIndex kPatternBrightness = mi(2331); // "Brightness"
constexpr ENUM_MenuIndex kPatternSpacing = mi(2332);    // "Spacing"
constexpr ENUM_MenuIndex kPatternSpeed = mi(2333);      // "Speed"
constexpr ENUM_MenuIndex kSnapshot = mi(2335); // "抓拍"

// Input hot backup and the Fn key's function.
constexpr ENUM_MenuIndex kInputBackupStatus = mi(2340);
constexpr ENUM_MenuIndex kMosaicBackup = mi(2343); // "MOSAIC(H)"
constexpr ENUM_MenuIndex kInputBackupReset = mi(2344);
constexpr ENUM_MenuIndex kFnSynchronization = mi(2345); // the Fn functions 2345 to 2349, one chosen
constexpr ENUM_MenuIndex kFnHdmiOutput = mi(2346);
constexpr ENUM_MenuIndex kFnFadeToBlack = mi(2347);
constexpr int kFnFunctions = 5;

// Synchronisation, HDMI output, audio and 3D.
constexpr ENUM_MenuIndex kSyncStatus = mi(2350);
constexpr ENUM_MenuIndex kSyncSource = mi(2351);
constexpr ENUM_MenuIndex kHdmiMode = mi(2352); // "0" monitor, "1" video output
constexpr ENUM_MenuIndex kHdmiResolution = mi(2353);
constexpr ENUM_MenuIndex kHdmiFrameRate = mi(2354);
constexpr ENUM_MenuIndex kHdmiApply = mi(2355);
constexpr ENUM_MenuIndex kAudioOutput = mi(2356);
constexpr ENUM_MenuIndex kAudioVolume = mi(2357); // "Volume"
constexpr ENUM_MenuIndex k3DStatus = mi(2359);
constexpr ENUM_MenuIndex k3DFormat = mi(2360); // "0" side by side, "1" top and bottom, "2" frame sequential
constexpr ENUM_MenuIndex k3DEyePriority = mi(2361); // "EyePriority"
constexpr ENUM_MenuIndex kTip3D = mi(2363);
constexpr ENUM_MenuIndex kRootfsVersion = mi(2369); // the about page's version text

// Network settings.
constexpr ENUM_MenuIndex kNetMode = mi(2374); // "0" manual, "1" automatic
constexpr ENUM_MenuIndex kIpAddress = mi(2375);
constexpr ENUM_MenuIndex kSubnetMask = mi(2376);
constexpr ENUM_MenuIndex kGateway = mi(2377);
constexpr ENUM_MenuIndex kNetApply = mi(2378);

// The advanced screen configuration: one port's items at a time.
constexpr ENUM_MenuIndex kAdvancedStatus = mi(2380);
constexpr ENUM_MenuIndex kAdvancedPort = mi(2381); // "EthernetPort"
constexpr ENUM_MenuIndex kAdvancedCabinetRows = mi(2382);
constexpr ENUM_MenuIndex kAdvancedHorOffset = mi(2384);
constexpr ENUM_MenuIndex kAdvancedVerOffset = mi(2385);
constexpr ENUM_MenuIndex kAdvancedApply = mi(2387);

// LED screen colour.
constexpr ENUM_MenuIndex kGamma = mi(2389);
constexpr ENUM_MenuIndex kColorTemp = mi(2390);
constexpr ENUM_MenuIndex kGainR = mi(2391); // then G and B

// Window crop of layer n: these + 6n.
constexpr ENUM_MenuIndex kMainCropStatus = mi(3000);
constexpr ENUM_MenuIndex kMainCropWidth = mi(3001);
constexpr ENUM_MenuIndex kMainCropHeight = mi(3002);
constexpr ENUM_MenuIndex kMainCropX = mi(3003);
constexpr ENUM_MenuIndex kMainCropY = mi(3004);
constexpr int kCropItemStride = 6;

// The EDID of HDMI1; HDMI2, DVI1 and DVI2 follow 12 items apart.
constexpr ENUM_MenuIndex kHdmi1EdidMode = mi(3018);
constexpr ENUM_MenuIndex kHdmi1EdidResolution = mi(3019);
constexpr ENUM_MenuIndex kHdmi1EdidFrameRate = mi(3020);
constexpr ENUM_MenuIndex kHdmi1EdidApply = mi(3021);
constexpr ENUM_MenuIndex kHdmi1EdidWidth = mi(3022);
constexpr ENUM_MenuIndex kHdmi1EdidHeight = mi(3023);
constexpr ENUM_MenuIndex kHdmi1EdidCustomRate = mi(3024);
constexpr int kEdidInputs = 4;
constexpr int kEdidItemStride = 12;

// Image quality of each input: brightness, then contrast, saturation, hue and reset.
constexpr ENUM_MenuIndex kHdmi1Brightness = mi(3025);
constexpr ENUM_MenuIndex kHdmi2Brightness = mi(3037);
constexpr ENUM_MenuIndex kDvi1Brightness = mi(3049);
constexpr ENUM_MenuIndex kDvi2Brightness = mi(3061);
constexpr ENUM_MenuIndex kSdiBrightness = mi(3066);

// The input mosaic.
constexpr ENUM_MenuIndex kMosaicLayout = mi(3071); // "1" side by side, "0" one above the other
constexpr ENUM_MenuIndex kInputMosaicWidth = mi(3072);
constexpr ENUM_MenuIndex kInputMosaicHeight = mi(3073);
constexpr ENUM_MenuIndex kArrangement = mi(3074);
constexpr ENUM_MenuIndex kInputMosaicApply = mi(3075);

// 3D emitter settings and each input's audio source.
constexpr ENUM_MenuIndex kRightEyeStart = mi(3077);
constexpr ENUM_MenuIndex kSignalDelayTime = mi(3078);
constexpr ENUM_MenuIndex kThirdPartyEmitter = mi(3079);
constexpr ENUM_MenuIndex kHdmi1Audio = mi(3080); // + k: the audio source of input k (HDMI1 to MOSAIC)
constexpr ENUM_MenuIndex kHdmi2Audio = mi(3081);
constexpr ENUM_MenuIndex kDvi1Audio = mi(3082);
constexpr ENUM_MenuIndex kDvi2Audio = mi(3083);
constexpr ENUM_MenuIndex kSdiAudio = mi(3084);
constexpr ENUM_MenuIndex kOpt1Audio = mi(3085);
constexpr ENUM_MenuIndex kOpt2Audio = mi(3086);
constexpr ENUM_MenuIndex kMosaicAudio = mi(3087);

// The hidden menus.
constexpr ENUM_MenuIndex kHdcpStatus = mi(3088);
constexpr ENUM_MenuIndex kClearAllPara = mi(3089);
constexpr ENUM_MenuIndex kStartupScreen = mi(3090);
constexpr ENUM_MenuIndex kManufacturerLogo = mi(3091); // "0": the about page shows its first two rows only

// Items the item file keeps without a page.
constexpr ENUM_MenuIndex kScreenConfigKind = mi(3138); // "0" quick, "1" advanced configuration
constexpr ENUM_MenuIndex kMainCustomWidth = mi(3139);  // + 4n: layer n's width, height and start in custom scaling
constexpr ENUM_MenuIndex kMainCustomHeight = mi(3140);
constexpr ENUM_MenuIndex kMainCustomX = mi(3141);
constexpr ENUM_MenuIndex kMainCustomY = mi(3142);
constexpr int kCustomItemStride = 4;
// Port p (1 to 10) of the advanced configuration: rows, columns, x, y and wiring from 3151 + 5 (p - 1).
constexpr ENUM_MenuIndex kPort1CabinetRows = mi(3151);
constexpr int kStoredPortItems = 5;
constexpr ENUM_MenuIndex kMosaicSideWidth = mi(3201); // the part sizes of the two mosaic layouts
constexpr ENUM_MenuIndex kMosaicSideHeight = mi(3202);
constexpr ENUM_MenuIndex kMosaicStackedSource = mi(3203);
constexpr ENUM_MenuIndex kMosaicStackedWidth = mi(3204);
constexpr ENUM_MenuIndex kMosaicStackedHeight = mi(3205);
constexpr ENUM_MenuIndex kMosaicSideSource = mi(3206);
constexpr ENUM_MenuIndex kFnFunction = mi(3208);    // which Fn function is chosen: 0 for 2345 to 4 for 2349
constexpr ENUM_MenuIndex kOutputMode = mi(3209);    // "0" monitor, "1" video output
constexpr ENUM_MenuIndex kWorkingMode = mi(3210);   // "0" video controller, "1" fiber converter, "2" sending card
constexpr ENUM_MenuIndex kSoftwareConfig = mi(3211); // "1": the PC software configured the screen
constexpr ENUM_MenuIndex kAddressArrived = mi(3212);
constexpr ENUM_MenuIndex kSideBySideStart = mi(3213); // the right-eye start kept for each 3D format
constexpr ENUM_MenuIndex kTopBottomStart = mi(3214);
constexpr ENUM_MenuIndex kFrameSequentialStart = mi(3215);
constexpr ENUM_MenuIndex kFrameRateTable1 = mi(3216); // + r: the frame rates of resolution option r
constexpr int kFrameRateTables = 16;
constexpr ENUM_MenuIndex kPanelLock = mi(3232);
constexpr ENUM_MenuIndex kFirstStartLanguage = mi(3233);
constexpr ENUM_MenuIndex kLastStoreItem = mi(3234); // items up to here live in the item store

// Process values, kept in the parameter processor's memory: 3235 to 3420, those up to 3396 read back.
constexpr ENUM_MenuIndex kFirstProcessValue = mi(3235);
constexpr ENUM_MenuIndex kCabinetWidth = mi(3235);
constexpr ENUM_MenuIndex kCabinetHeight = mi(3236);
constexpr ENUM_MenuIndex kOutputWidth = mi(3237); // the active output, reported (3243 and 3244 share the fields)
constexpr ENUM_MenuIndex kOutputHeight = mi(3238);
constexpr ENUM_MenuIndex kStoredOutputWidth = mi(3239); // taken from flash at start and from every report
constexpr ENUM_MenuIndex kStoredOutputHeight = mi(3240);
constexpr ENUM_MenuIndex kOutputRate = mi(3241); // hundredths of a hertz
constexpr ENUM_MenuIndex kBypassOutputWidth = mi(3243);
constexpr ENUM_MenuIndex kBypassOutputHeight = mi(3244);
constexpr ENUM_MenuIndex kBypassOutputRate = mi(3246);
// Input slot k (0 to 8) reports seven values, slot 0's named here: + 7k for slot k.
constexpr ENUM_MenuIndex kSlotSourceCode = mi(3247);
constexpr ENUM_MenuIndex kSlotInterlaced = mi(3248);
constexpr ENUM_MenuIndex kSlotTimingState = mi(3249); // "3": a stable signal
constexpr ENUM_MenuIndex kSlotWidth = mi(3250);
constexpr ENUM_MenuIndex kSlotHeight = mi(3251);
constexpr ENUM_MenuIndex kSlotPeriod = mi(3252); // frame period in microseconds
constexpr ENUM_MenuIndex kSlotColourSpace = mi(3253);
constexpr int kSlots = 9;
constexpr int kSlotStride = 7;
// Net port p (0 to 9): + p.
constexpr ENUM_MenuIndex kPortLink = mi(3310);
constexpr ENUM_MenuIndex kPortBackup = mi(3320);
constexpr ENUM_MenuIndex kPortBackupOn = mi(3330);
constexpr ENUM_MenuIndex kOpt1PortBackupOn = mi(3340); // the ports behind optical output 1
constexpr ENUM_MenuIndex kOpt2PortBackupOn = mi(3350); // and behind optical output 2
constexpr ENUM_MenuIndex kPortActivity = mi(3360);
constexpr ENUM_MenuIndex kOpt1PortLink = mi(3370);
constexpr ENUM_MenuIndex kOpt2PortLink = mi(3380);
constexpr int kPorts = 10;
constexpr ENUM_MenuIndex kDisplayMode = mi(3390);  // "0" normal, "1" freeze, "2" black, "3" test pattern
constexpr ENUM_MenuIndex kPatternGroup = mi(3391); // the kind of test pattern: "0" pure, "1" gradient, "2" grid
constexpr ENUM_MenuIndex kLowestLayer = mi(3392);  // the layer GetLowLayerNum chooses; 255 none
constexpr ENUM_MenuIndex kSyncState = mi(3393);    // reported with the genlock information
constexpr ENUM_MenuIndex kPresetInUse = mi(3394);  // 255 none
constexpr ENUM_MenuIndex kOpticalLink = mi(3395);  // + o: optical output o (0, 1) has a link
constexpr ENUM_MenuIndex kLastKeptProcessValue = mi(3396);
constexpr ENUM_MenuIndex kSendingCardModeKey = mi(3397); // a protocol key only: "1" entering the sending-card mode
constexpr ENUM_MenuIndex kMainStartToSender = mi(3398);  // a protocol key only: the main layer's start, to the card
constexpr ENUM_MenuIndex kMainStartToSenderAgain = mi(3399); // a protocol key only: the same as 3398
constexpr ENUM_MenuIndex kCalibration = mi(3408);        // "1" or "0": the software calibration starts or ends
constexpr ENUM_MenuIndex kOsdOption1 = mi(3412);         // + k (0 to 7): the OSD options the device offers
constexpr int kOsdOptions = 8;
constexpr ENUM_MenuIndex kLastProcessValue = mi(3420);
constexpr ENUM_MenuIndex kGriddReady = mi(3427);
constexpr ENUM_MenuIndex kPlinthdReady = mi(3428);
constexpr ENUM_MenuIndex kCabinetFileLoaded = mi(3429);

} // namespace items

// ---------------------------------------------------------------------------------------------------------------
// The message boxes of the dialog table that no item of a page owns (an item's own box has the item's name).

namespace dialogs {

constexpr ENUM_MenuIndex kCheckReceiveCard = mi(3093);
constexpr ENUM_MenuIndex kSavingHardwareInfo = mi(3094);
constexpr ENUM_MenuIndex kHardwareInfoSaved = mi(3095);
constexpr ENUM_MenuIndex kScreenConfigFailed = mi(3097);
constexpr ENUM_MenuIndex kCabinetFileLoaded = mi(3100);
constexpr ENUM_MenuIndex kNoCabinetFiles = mi(3102);
constexpr ENUM_MenuIndex kMosaicInUse = mi(3103);
constexpr ENUM_MenuIndex kWaiting = mi(3104);
constexpr ENUM_MenuIndex kPresetSaved = mi(3105);
constexpr ENUM_MenuIndex kCoverPreset = mi(3107);
constexpr ENUM_MenuIndex kPresetLoaded = mi(3108);
constexpr ENUM_MenuIndex kBlankPreset = mi(3110);
constexpr ENUM_MenuIndex kClearPresetConfirm = mi(3111);
constexpr ENUM_MenuIndex kPresetCleared = mi(3112);
constexpr ENUM_MenuIndex kPresetCopied = mi(3114);
constexpr ENUM_MenuIndex kSyncNoSignal = mi(3117);
constexpr ENUM_MenuIndex kSyncMismatch = mi(3118);
constexpr ENUM_MenuIndex kLowLatencyOn = mi(3119);
constexpr ENUM_MenuIndex kLowLatencyRefused = mi(3120);
constexpr ENUM_MenuIndex kWiringEndsLowLatency = mi(3121);
constexpr ENUM_MenuIndex kLowLatencyEndsSync = mi(3122);
constexpr ENUM_MenuIndex kSyncEndsLowLatency = mi(3123);
constexpr ENUM_MenuIndex k3DMainLayerOnly = mi(3124);
constexpr ENUM_MenuIndex kOverLoad = mi(3125);
constexpr ENUM_MenuIndex kSelfTesting = mi(3126);
constexpr ENUM_MenuIndex kNetSettingsApplied = mi(3129);
constexpr ENUM_MenuIndex kResetting = mi(3130);
constexpr ENUM_MenuIndex kResetDone = mi(3131);
constexpr ENUM_MenuIndex kFpgaDdrCheckError = mi(3132);
constexpr ENUM_MenuIndex kFpgaNotAnswering = mi(3133);
constexpr ENUM_MenuIndex kUpdateStart = mi(3136);
constexpr ENUM_MenuIndex kUpdateEnd = mi(3137);
constexpr ENUM_MenuIndex kBackupRunning = mi(3400); // backing up to a USB disk
constexpr ENUM_MenuIndex kBackupOver = mi(3401);
constexpr ENUM_MenuIndex kBackupSucceeded = mi(3402);
constexpr ENUM_MenuIndex kBackupFailed = mi(3403);
constexpr ENUM_MenuIndex kRestoreRunning = mi(3404); // and restoring from it
constexpr ENUM_MenuIndex kRestoreOver = mi(3405);
constexpr ENUM_MenuIndex kRestoreSucceeded = mi(3406);
constexpr ENUM_MenuIndex kRestoreFailed = mi(3407);
constexpr ENUM_MenuIndex kCalibrating = mi(3409);
constexpr ENUM_MenuIndex kCalibrationEnded = mi(3410);
constexpr ENUM_MenuIndex kFactoryTestResult = mi(3411); // the one box made during the production test
constexpr ENUM_MenuIndex kBrightnessSaved = mi(3420);
constexpr ENUM_MenuIndex kIpAndMaskRefused = mi(3423);
constexpr ENUM_MenuIndex kIpRefused = mi(3424);
constexpr ENUM_MenuIndex kMaskRefused = mi(3425);
constexpr ENUM_MenuIndex kGatewayRefused = mi(3426);
constexpr ENUM_MenuIndex kUpdateNotMatching = mi(3430);
constexpr ENUM_MenuIndex kUpdateNotComplete = mi(3431);
constexpr ENUM_MenuIndex kUpdateNotSupported = mi(3432);

} // namespace dialogs

// ---------------------------------------------------------------------------------------------------------------
// Items shown on one row each: the name of the item in `items` and the row widget's object. A few rows are the
// processor's own, which no page of the table builds; menuconfig_names_test.cpp lists them with their reasons.

#define ZORV_ITEM_ROWS(X)                                                                                          \
    X(kScreenBrightness, 13)                                                                                       \
    X(kScreenSettingEntry, 14)                                                                                     \
    X(kLayerSettingsEntry, 16)                                                                                     \
    X(kInputSettingsEntry, 18)                                                                                     \
    X(kPresetSettingsEntry, 22)                                                                                    \
    X(kImageMosaicEntry, 25)                                                                                       \
    X(kDisplayControlEntry, 27)                                                                                    \
    X(kAdvancedSettingEntry, 29)                                                                                   \
    X(kFactoryResetEntry, 33)                                                                                      \
    X(kSaveToReceivingCards, 45)                                                                                   \
    X(kPip1Entry, 50)                                                                                              \
    X(kPip2Entry, 52)                                                                                              \
    X(kLayout, 54)                                                                                                 \
    X(kOsdChoice, 56)                                                                                              \
    X(kSdiEntry, 68)                                                                                               \
    X(kMosaicEntry, 70)                                                                                            \
    X(kMosaicStatus, 92)                                                                                           \
    X(kMosaicTotalWidth, 93)                                                                                       \
    X(kMosaicTotalHeight, 94)                                                                                      \
    X(kLoadAreaWidth, 95)                                                                                          \
    X(kLoadAreaHeight, 96)                                                                                         \
    X(kLoadAreaX, 97)                                                                                              \
    X(kLoadAreaY, 98)                                                                                              \
    X(kTransition, 100)                                                                                            \
    X(kTransitionDuration, 101)                                                                                    \
    X(kNormal, 102)                                                                                                \
    X(kFreeze, 103)                                                                                                \
    X(kFadeToBlack, 104)                                                                                           \
    X(kTestPattern, 106)                                                                                           \
    X(kDeviceBackup, 114)                                                                                          \
    X(kInputBackupEntry, 115)                                                                                      \
    X(kHdmiOutputEntry, 121)                                                                                       \
    X(kLowLatency, 126)                                                                                            \
    X(kMode3DEntry, 127)                                                                                           \
    X(kHdcp, 125)                                                                                                  \
    X(kOpt2Mode, 129)                                                                                              \
    X(kSelfTest, 131)                                                                                              \
    X(kVideoController, 142)                                                                                       \
    X(kFiberConverter, 143)                                                                                        \
    X(kSendingCard, 144)                                                                                           \
    X(kSendingCardModeKey, 144)                                                                                    \
    X(kLanguageEn, 145)                                                                                            \
    X(kLanguageZh, 146)                                                                                            \
    X(kCabinetRows, 147)                                                                                           \
    X(kCabinetColumns, 148)                                                                                        \
    X(kCabinetsPerPort, 149)                                                                                       \
    X(kWiring, 150)                                                                                                \
    X(kOutputFrameRateOption, 164)                                                                                 \
    X(kHdmi1ColorSample, 305)                                                                                      \
    X(kHdmi2ColorSample, 327)                                                                                      \
    X(kDvi1ColorSample, 349)                                                                                       \
    X(kDvi2ColorSample, 371)                                                                                       \
    X(kSdiColorSample, 388)                                                                                        \
    X(kPatternType, 198)                                                                                           \
    X(kMosaicBackup, 218)                                                                                          \
    X(kFnSynchronization, 220)                                                                                     \
    X(kFnHdmiOutput, 221)                                                                                          \
    X(kFnFadeToBlack, 222)                                                                                         \
    X(kSyncStatus, 225)                                                                                            \
    X(kSyncSource, 226)                                                                                            \
    X(kHdmiMode, 227)                                                                                              \
    X(kHdmiFrameRate, 229)                                                                                         \
    X(kHdmiApply, 230)                                                                                             \
    X(kAudioOutput, 231)                                                                                           \
    X(k3DStatus, 235)                                                                                              \
    X(k3DFormat, 236)                                                                                              \
    X(kNetMode, 257)                                                                                               \
    X(kIpAddress, 258)                                                                                             \
    X(kSubnetMask, 259)                                                                                            \
    X(kGateway, 260)                                                                                               \
    X(kNetApply, 261)                                                                                              \
    X(kAdvancedStatus, 263)                                                                                        \
    X(kAdvancedPort, 264)                                                                                          \
    X(kAdvancedHorOffset, 267)                                                                                     \
    X(kAdvancedVerOffset, 268)                                                                                     \
    X(kAdvancedApply, 270)                                                                                         \
    X(kGamma, 272)                                                                                                 \
    X(kColorTemp, 273)                                                                                             \
    X(kMosaicLayout, 397)                                                                                          \
    X(kInputMosaicWidth, 398)                                                                                      \
    X(kInputMosaicHeight, 399)                                                                                     \
    X(kArrangement, 400)                                                                                           \
    X(kInputMosaicApply, 401)                                                                                      \
    X(kRightEyeStart, 403)                                                                                         \
    X(kSdiAudio, 410)                                                                                              \
    X(kMosaicAudio, 413)

// Families: name, first item, its row, item stride, row stride, count.
#define ZORV_ITEM_ROW_FAMILIES(X)                                                                                  \
    X(kPresets, items::kPreset1, 72, 1, 1, items::kPresets)               /* on the preset page */                 \
    X(kPresetCopyTargets, items::kPreset1, 82, 1, 1, items::kPresets)     /* on the copy-target page */            \
    X(kMosaicScreenRows, items::kMosaicTotalWidth, 93, 1, 1, 7)           /* 1041 to 1047 */                       \
    X(kCabinetFiles, items::kCabinetFile1, 151, 1, 1, items::kCabinetFiles)                                        \
    X(kLayerStatus, items::kMainLayerStatus, 165, 10, 11, items::kLayers) /* main layer, PIP1, PIP2 */             \
    X(kLayerSource, items::kMainLayerSource, 166, 10, 11, items::kLayers)                                          \
    X(kLayerScaling, items::kMainLayerScaling, 167, 10, 11, items::kLayers)                                        \
    X(kLayerWidth, items::kMainLayerWidth, 168, 10, 11, items::kLayers)                                            \
    X(kLayerHeight, items::kMainLayerHeight, 169, 10, 11, items::kLayers)                                          \
    X(kLayerX, items::kMainLayerX, 170, 10, 11, items::kLayers)                                                    \
    X(kLayerY, items::kMainLayerY, 171, 10, 11, items::kLayers)                                                    \
    X(kLayerPriority, items::kMainLayerPriority, 172, 10, 11, items::kLayers)                                      \
    X(kLayerCropEntry, items::kMainLayerCropEntry, 173, 10, 11, items::kLayers)                                    \
    X(kLayerOpacity, items::kMainLayerOpacity, 175, 10, 11, items::kLayers)                                        \
    X(kPatterns, items::kPureColor, 199, 1, 1, 3)                         /* pure colour, gradient, grid */        \
    X(kInputBackups, items::kInputBackupStatus, 215, 1, 1, 4)             /* status, then HDMI1, DVI1, MOSAIC */   \
    X(kFnFunctions, items::kFnSynchronization, 220, 1, 1, items::kFnFunctions)                                     \
    X(kNetAddressRows, items::kIpAddress, 258, 1, 1, 5)                   /* address to NetReset */                \
    X(kAdvancedPortRows, items::kAdvancedPort, 264, 1, 1, 7)              /* port to Apply */                      \
    X(kAdvancedStoredRows, items::kAdvancedCabinetRows, 265, 1, 1, items::kStoredPortItems)                        \
    X(kGains, items::kGainR, 274, 1, 1, 3)                                                                         \
    X(kCropStatus, items::kMainCropStatus, 278, 6, 6, items::kLayers)                                              \
    X(kCropWidth, items::kMainCropWidth, 279, 6, 6, items::kLayers)                                                \
    X(kCropHeight, items::kMainCropHeight, 280, 6, 6, items::kLayers)                                              \
    X(kCropX, items::kMainCropX, 281, 6, 6, items::kLayers)                                                        \
    X(kCropY, items::kMainCropY, 282, 6, 6, items::kLayers)                                                        \
    X(kEdidMode, items::kHdmi1EdidMode, 306, 12, 22, items::kEdidInputs)  /* HDMI1, HDMI2, DVI1, DVI2 */           \
    X(kEdidResolution, items::kHdmi1EdidResolution, 307, 12, 22, items::kEdidInputs)                               \
    X(kEdidFrameRate, items::kHdmi1EdidFrameRate, 308, 12, 22, items::kEdidInputs)                                 \
    X(kEdidApply, items::kHdmi1EdidApply, 309, 12, 22, items::kEdidInputs)                                         \
    X(kEdidWidth, items::kHdmi1EdidWidth, 310, 12, 22, items::kEdidInputs)        /* the custom EDID */            \
    X(kEdidHeight, items::kHdmi1EdidHeight, 311, 12, 22, items::kEdidInputs)                                       \
    X(kEdidCustomRate, items::kHdmi1EdidCustomRate, 312, 12, 22, items::kEdidInputs)                               \
    X(kHdmi1Quality, items::kHdmi1Brightness, 313, 1, 1, 5)               /* brightness to reset */                \
    X(kHdmi2Quality, items::kHdmi2Brightness, 335, 1, 1, 5)                                                        \
    X(kDvi1Quality, items::kDvi1Brightness, 357, 1, 1, 5)                                                          \
    X(kDvi2Quality, items::kDvi2Brightness, 379, 1, 1, 5)                                                          \
    X(kSdiQuality, items::kSdiBrightness, 392, 1, 1, 5)                                                            \
    X(kEmitterRows, items::kRightEyeStart, 403, 1, 1, 3)                  /* right-eye start to emitter */

namespace itemRows {

#define ZORV_ITEM_ROW(name, row) constexpr ItemRow name {items::name, static_cast<ENUM_ObjectIndex>(row)};
ZORV_ITEM_ROWS(ZORV_ITEM_ROW)
#undef ZORV_ITEM_ROW

#define ZORV_ITEM_ROW_FAMILY(name, first, row, itemStride, rowStride, count)                                       \
    constexpr ItemRowFamily name {{first, static_cast<ENUM_ObjectIndex>(row)}, itemStride, rowStride, count};
ZORV_ITEM_ROW_FAMILIES(ZORV_ITEM_ROW_FAMILY)
#undef ZORV_ITEM_ROW_FAMILY

} // namespace itemRows

// ---------------------------------------------------------------------------------------------------------------
// Pages: the page widget's object, and its configuration (the key of g_config) where code builds it.

namespace pages {

constexpr ENUM_ObjectIndex kMainMenu = ENUM_MAIN_MENU;
constexpr ENUM_ObjectIndex kUserHiddenMenu = ENUM_USER_HIDE_MENU;
constexpr ENUM_ObjectIndex kProductHiddenMenu = ENUM_PRODUCT_HIDE_MENU;
constexpr ENUM_ObjectIndex kLayerSettings = static_cast<ENUM_ObjectIndex>(17);
constexpr ENUM_ObjectIndex kInputSettings = static_cast<ENUM_ObjectIndex>(19);
constexpr ENUM_ObjectIndex kPresetSettings = static_cast<ENUM_ObjectIndex>(23);
constexpr ENUM_ObjectIndex kPresetCopyTo = static_cast<ENUM_ObjectIndex>(24);
constexpr ENUM_ObjectIndex kDisplayControl = static_cast<ENUM_ObjectIndex>(28);
constexpr ENUM_ObjectIndex kAdvancedSetting = static_cast<ENUM_ObjectIndex>(30);
constexpr ENUM_ObjectIndex kLanguage = static_cast<ENUM_ObjectIndex>(40);
constexpr ENUM_ObjectIndex kLoadCabFiles = ENUM_LOAD_CABFILE_MENU1;
constexpr ENUM_ObjectIndex kMainLayer = static_cast<ENUM_ObjectIndex>(49);
constexpr ENUM_ObjectIndex kPip1 = static_cast<ENUM_ObjectIndex>(51);
constexpr ENUM_ObjectIndex kPip2 = static_cast<ENUM_ObjectIndex>(53);
constexpr ENUM_ObjectIndex kHdmi1 = static_cast<ENUM_ObjectIndex>(61); // the input pages are 2 objects apart
constexpr ENUM_ObjectIndex kHdmi2 = static_cast<ENUM_ObjectIndex>(63);
constexpr ENUM_ObjectIndex kDvi1 = static_cast<ENUM_ObjectIndex>(65);
constexpr ENUM_ObjectIndex kDvi2 = static_cast<ENUM_ObjectIndex>(67);
constexpr ENUM_ObjectIndex kSdi = static_cast<ENUM_ObjectIndex>(69);
constexpr ENUM_ObjectIndex kMosaicSplit = static_cast<ENUM_ObjectIndex>(71);
constexpr ENUM_ObjectIndex kTestPattern = static_cast<ENUM_ObjectIndex>(107); // the test-pattern page in use
constexpr ENUM_ObjectIndex kPureColorPattern = static_cast<ENUM_ObjectIndex>(109); // the kinds "0" to "4": 109 to 113
constexpr ENUM_ObjectIndex kMainCrop = static_cast<ENUM_ObjectIndex>(174); // the layers' crop pages
constexpr ENUM_ObjectIndex kPip1Crop = static_cast<ENUM_ObjectIndex>(185);
constexpr ENUM_ObjectIndex kPip2Crop = static_cast<ENUM_ObjectIndex>(196);
constexpr ENUM_ObjectIndex kSynchronization = static_cast<ENUM_ObjectIndex>(120);
constexpr ENUM_ObjectIndex kHdmiOutput = static_cast<ENUM_ObjectIndex>(122);
constexpr ENUM_ObjectIndex kAboutUs = static_cast<ENUM_ObjectIndex>(134);
constexpr ENUM_ObjectIndex kCustomPattern = static_cast<ENUM_ObjectIndex>(204);
constexpr ENUM_ObjectIndex kSnapshotStorage = static_cast<ENUM_ObjectIndex>(210);
constexpr ENUM_ObjectIndex kHdmi1Edid = static_cast<ENUM_ObjectIndex>(297); // the EDID page shown; + 22 per input
constexpr ENUM_ObjectIndex kAboutWithoutLogo = static_cast<ENUM_ObjectIndex>(3012); // the about page's two builds
constexpr ENUM_ObjectIndex kAboutWithLogo = static_cast<ENUM_ObjectIndex>(3013);

constexpr ENUM_ConfigIndex kMainMenuConfig = static_cast<ENUM_ConfigIndex>(0);
constexpr ENUM_ConfigIndex kPresetCopyToConfig = static_cast<ENUM_ConfigIndex>(26);
constexpr ENUM_ConfigIndex kPureColorPatternConfig = static_cast<ENUM_ConfigIndex>(29); // the kinds: 29 to 33
constexpr ENUM_ConfigIndex kSnapshotStorageConfig = static_cast<ENUM_ConfigIndex>(35);
constexpr ENUM_ConfigIndex kAboutUsConfig = static_cast<ENUM_ConfigIndex>(43);
constexpr ENUM_ConfigIndex kHdmi1EdidStandardConfig = static_cast<ENUM_ConfigIndex>(49); // + 5 per input; custom + 1
constexpr ENUM_ConfigIndex kUserHiddenMenuConfig = static_cast<ENUM_ConfigIndex>(79);
constexpr ENUM_ConfigIndex kProductHiddenMenuConfig = static_cast<ENUM_ConfigIndex>(80);
constexpr ENUM_ConfigIndex kAboutWithLogoConfig = static_cast<ENUM_ConfigIndex>(86);
constexpr ENUM_ConfigIndex kAboutWithoutLogoConfig = static_cast<ENUM_ConfigIndex>(87);

} // namespace pages

} // namespace ZORV
