#pragma once
// Registers only the panel names: the receiving-card and link registers it reads and has cut out of their
// answers, the audio volume, low latency and the PC software's settings it is told of, and its own spaces 0x0FF0.
// The registers both programs name are in common/registermap.h.

#include <cstdint>

namespace ZORV::panelreg {

constexpr uint32_t kCardMapping = 0x01000088;     // 1 byte
constexpr uint32_t kCabinetWidth = 0x02100006;    // 4 bytes: the screen width a cabinet file gave the cards
constexpr uint32_t kSoftConfig = 0x0200004A;      // PC software configured the screen
constexpr uint32_t kLowLatency = 0x02000074;      // 1 byte
constexpr uint32_t kSoftCalibrate = 0x0200009C;   // 1 byte: PC software's calibration state
constexpr uint32_t kNoTakeOver = 0x0200003F;      // a PC request that does not take the panel over
constexpr uint32_t kAudioVolumeReport = 0x1300009F; // 1 byte
constexpr uint32_t kLayerShowStatus = 0x1302FFF0;   // 4 bytes: which windows are shown

// The three Ethernet output ports: link state (1 byte), backup state (4, 4 and 2 bytes), backup on (1 byte).
constexpr uint32_t kNetLinkState[] = {0x0200001F, 0x0200009F, 0x02000126};
constexpr uint32_t kNetBackupState[] = {0x02000018, 0x02000098, 0x02000100};
constexpr uint32_t kNetBackupOn[] = {0x0200001E, 0x0200009E, 0x02000120};
// The two optical outputs: backup on of their three ports, link state of their two, 1 byte each.
constexpr uint32_t kOpt1NetBackupOn[] = {0x020001F6, 0x020001F7, 0x020001F8};
constexpr uint32_t kOpt2NetBackupOn[] = {0x020001F9, 0x020001FA, 0x020001FB};
constexpr uint32_t kOptLinkState = 0x020001D7;
constexpr uint32_t kOpt1PortLinkState[] = {0x020001F2, 0x020001F3};
constexpr uint32_t kOpt2PortLinkState[] = {0x020001F4, 0x020001F5};
constexpr uint32_t kPortActivity[] = {0x020001E0, 0x020001E1}; // 1 byte each: the port activity bits

// The panel's own space: a cabinet file loaded (1 byte), the device renamed (the name's text).
constexpr uint32_t kCabinetFileLoaded = 0x0FF00000;
constexpr uint32_t kDeviceRename = 0x0FF00001;

} // namespace ZORV::panelreg
