#pragma once
// Register addresses of the third protocol that both programs name: the register spaces (the upper 16 bits of an
// address) and the registers through which gridd reports values to the panel and to plinthd. A report register
// that repeats per window, input group or picture is a function of its number.

#include <cstdint>

namespace zorv::reg {

// The register space of an address.
constexpr uint32_t spaceOf(uint32_t addr) { return addr >> 16; }
constexpr uint32_t spaceBase(uint32_t space) { return space << 16; }

// Register spaces.
constexpr uint32_t kSpaceCommand = 0x0100;
constexpr uint32_t kSpaceFeature = 0x0200;
constexpr uint32_t kSpaceGlobal = 0x1300;
constexpr uint32_t kSpaceInputResolution = 0x1301;
constexpr uint32_t kSpaceWindows = 0x1302;
constexpr uint32_t kSpaceScreen = 0x1303;
constexpr uint32_t kSpaceOutputResolution = 0x1304;
constexpr uint32_t kSpaceImageQuality = 0x1305;
constexpr uint32_t kSpaceInputMosaic = 0x1306;
constexpr uint32_t kSpaceSceneTime = 0x1311;
constexpr uint32_t kSpaceInputBackup = 0x1312;
constexpr uint32_t kSpaceSceneRename0 = 0x1320;
constexpr uint32_t kSpaceSceneRename1 = 0x1321;
constexpr uint32_t kSpaceSceneRename2 = 0x1322;
constexpr uint32_t kSpacePictureFile = 0x1340; // picture streams: answered, never copied to the other applications
constexpr uint32_t kSpacePictureCtrl = 0x1341; // OSD, logo and background: answered, never copied
constexpr uint32_t kSpaceSceneData = 0x1350;
constexpr uint32_t kSpaceSceneSetting = 0x1351;
constexpr uint32_t kSpaceSelfTest = 0x1380;
constexpr uint32_t kSpaceTestReadBack = 0x13A0;

// Accepted requests of these spaces are answered but not copied to the other applications.
constexpr bool isCopiedSpace(uint32_t space) { return space != kSpacePictureFile && space != kSpacePictureCtrl; }

// Reports of the global space.
constexpr uint32_t kDisplayModeReport = 0x13000004; // 1 byte
constexpr uint32_t kIpReport = 0x13000006;          // 20 bytes: address, mask, gateway
constexpr uint32_t kIpModeReport = 0x1300001A;      // 1 byte: DHCP on
constexpr uint32_t kSyncReport = 0x1300002A;        // 2 bytes: genlock on, group
constexpr uint32_t kSysModeReport = 0x1300002C;
constexpr uint32_t kGenlockStatusReport = 0x1300009D; // 1 byte: 2 locked, 3 adjusting, 4 error
constexpr uint32_t kAudioOutputReport = 0x1300009E;   // 2 bytes: output, volume
constexpr uint32_t kSplicingReport = 0x13000053;      // 65 bytes: splicing switch and name
// 1 byte 0: PC software polled the change flags; the panel stays in its PC-connected state.
constexpr uint32_t kHeartbeatReport = 0x13001004;

// The input record of input n (the n-th source of the table; the genlock reference behind the real sources).
constexpr uint32_t inputStatusReport(uint32_t n) { return 0x13010001u + 32u * n; }
constexpr uint32_t inputAudioReport(uint32_t n) { return 0x13019015u + 16u * n; }

// The 48-byte entry of window n, and the crop of window n for input group g.
constexpr uint32_t layerReport(uint32_t n) { return 0x13020010u + 48u * n; }
constexpr uint32_t windowCropReport(uint32_t n, uint32_t g) { return 0x13024014u + 132u * n + 16u * g; }

constexpr uint32_t kScreenReport = 0x13030000;            // 28 bytes: the screen record
constexpr uint32_t kOutputResolutionReport = 0x13040003;  // 6 bytes: width, height, frame rate of the programme
constexpr uint32_t kBypassResolutionReport = 0x13040010;  // the resolution sent in video-bypass mode
constexpr uint32_t kPreviewResolutionReport = 0x13041401; // 6 bytes: width, height, frame rate of the preview
constexpr uint32_t kPreviewOutputFlagReport = 0x13042007; // 1 byte: 1 the programme shows the preview layout

constexpr uint32_t imageQualityReport(uint32_t g) { return 0x13050000u + 20u * g; }
constexpr uint32_t kInputMosaicReport = 0x13060000; // 48 bytes

constexpr uint32_t kOsdReport = 0x13411000; // 64 bytes: the OSD, logo and background record

// 1 byte: 1 when OSD picture n is stored, 0 when not.
constexpr uint32_t picturePresentReport(uint32_t n) { return 0x13412000u + n; }

constexpr uint32_t kSelfTestReport = 0x13800000; // the report text
constexpr uint32_t kReadyReport = 0x14000000;    // 1 byte 1: gridd has powered up

// The command that returns the device to its factory settings; byte 0 is the reset mode. gridd reports it to
// the panel when PC software resets the device.
constexpr uint32_t kFactoryResetCommand = 0x01000002;
// A feature register of two meanings, told apart by the frame's device type: the receiving cards' brightness
// (1 byte, device type 1) and a 3D emitter timing (device type 4).
constexpr uint32_t kCardBrightness = 0x02000001;

// Reports of the feature space: the 3D record field by field.
constexpr uint32_t k3DEnableReport = 0x02000039;        // 1 byte
constexpr uint32_t k3DEyeOrderReport = 0x02000041;      // 1 byte: left or right eye first
constexpr uint32_t k3DVideoTypeReport = 0x02000042;     // 1 byte
constexpr uint32_t k3DRightStartXReport = 0x02000089;   // 2 bytes: right-eye start of a side-by-side picture
constexpr uint32_t k3DRightStartYReport = 0x0200008B;   // 2 bytes: right-eye start of a top-and-bottom picture
constexpr uint32_t k3DLauncherStateReport = 0x02002001; // 1 byte
constexpr uint32_t k3DLauncherDelayReport = 0x02002002; // 3 bytes: the emitter delay count

// To plinthd: window 0's origin in video-bypass mode (two 32-bit values).
constexpr uint32_t kPlinthdWindowOrigin = 0x020001F0;

} // namespace zorv::reg
