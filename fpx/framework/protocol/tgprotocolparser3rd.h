#pragma once
// The register catalogue: one builder per third-protocol register the panel writes or reads. A builder fixes the
// register address, the data length and the device type of one request and returns a new package, which the caller
// owns; the package writes the frame. Nothing else in the panel names the register or the length of a request.
//
// The builders are rows of a table: each is a constant called like the function of its name, so that a register,
// its step per index and its length stand on one line. A write row takes port name, destination, port, board
// address, time-out, flag, tag text and data, then its index where it has a step; a read row takes port name,
// destination, port, board address, time-out and tag text. Port name, time-out, flag and tag stay in the package;
// none of them reaches the frame. Every request names source 254 and has 0 in its reserved byte. A builder checks
// nothing: not the index, the length nor the size of the data.

#include "proto3rdpackage.h"
#include "panelregisters.h"
#include "registermap.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

namespace catalogue {

// Device-type byte of the frame.
constexpr uint8_t kController = 0;    // the controller's own (sending-side) registers
constexpr uint8_t kReceivingCard = 1; // the scanner registers of the receiving cards
constexpr uint8_t k3DEmitter = 4;     // the two 3D timing registers

// A write of a register without index.
struct Write {
    uint32_t reg;
    int length;
    uint8_t deviceType;

    PackageRequestWriteData* operator()(QString portName, uint8_t destination, uint8_t port, uint16_t boardAddress,
                                        int timeOut, bool flag, QString tag, QByteArray data) const;
};

// A write of one register of a block repeated per index: the lower half of the address grows by `step` per unit
// of the index, in 16 bits; the upper half (the register space) never changes.
struct IndexedWrite {
    uint32_t reg;
    uint16_t step;
    int length;
    uint8_t deviceType;

    PackageRequestWriteData* operator()(QString portName, uint8_t destination, uint8_t port, uint16_t boardAddress,
                                        int timeOut, bool flag, QString tag, QByteArray data,
                                        uint8_t index) const;
};

// A write indexed twice: by window, then by source number within the window's block.
struct DoublyIndexedWrite {
    uint32_t reg;
    uint16_t step;
    uint16_t innerStep;
    int length;
    uint8_t deviceType;

    PackageRequestWriteData* operator()(QString portName, uint8_t destination, uint8_t port, uint16_t boardAddress,
                                        int timeOut, bool flag, QString tag, QByteArray data, uint8_t index,
                                        uint8_t innerIndex) const;
};

// A write whose length the caller gives after the data.
struct SizedWrite {
    uint32_t reg;
    uint8_t deviceType;

    PackageRequestWriteData* operator()(QString portName, uint8_t destination, uint8_t port, uint16_t boardAddress,
                                        int timeOut, bool flag, QString tag, QByteArray data, int length) const;
};

// A read of `length` bytes from a register.
struct Read {
    uint32_t reg;
    int length;
    uint8_t deviceType;

    PackageRequestReadData3rd* operator()(QString portName, uint8_t destination, uint8_t port,
                                          uint16_t boardAddress, int timeOut, QString tag) const;
};

} // namespace catalogue

class TGProtocolParser3rd : public QObject {
    Q_OBJECT

public:
    explicit TGProtocolParser3rd(QObject* parent = nullptr);
    ~TGProtocolParser3rd() override;

    // Registers whose address the caller gives.
    // Device type 0; the length is the data's size.
    static PackageRequestWriteData* Set_CommonWrite(QString portName, uint8_t destination, uint8_t port,
                                                    uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                                    QByteArray data, uint32_t reg);
    // The same with the standard addressing: local port, destination 0, port 255, board 0xFFFF, time-out 10.
    static PackageRequestWriteData* Set_CommonWrite(QByteArray data, uint32_t reg, QString tag);
    static PackageRequestReadData3rd* Get_CommonRead(uint32_t reg, uint32_t length);
    // A receiving-card register (device type 1), tag "2800".
    static PackageRequestWriteData* Set_ScannerCommonWrite(QByteArray data, int length, uint32_t reg);
    // A receiving-card read through one port: the only requests with board address 0 and a port of their own.
    static PackageRequestReadData3rd* Get_ScannerParam(uint32_t reg, uint32_t length, uint8_t port);
    static PackageRequestReadData3rd* Get_ScannerCommonRead(uint32_t reg, uint32_t length, uint8_t port);
    static PackageRequestWriteData* Set_ResetWrite(uint32_t reg, uint32_t length, QByteArray data);
    // Has no register: builds nothing (null).
    static PackageRequestWriteData* Set_VideoControlFrmData(QString portName, uint8_t destination, uint8_t port,
                                                            uint16_t boardAddress, int timeOut, bool flag,
                                                            QString tag, QByteArray data, uint8_t index);

    // Commands, space 0x0100.
    static constexpr catalogue::Write Set_ReturnFactoryData {zorv::reg::kFactoryResetCommand, 1,
                                                             catalogue::kController};
    // The receiving cards keep their parameters.
    static constexpr catalogue::Write Set_SolidifyScanner {0x01000011, 1, catalogue::kReceivingCard};

    // Features, space 0x0200. Registers 0x02000001 and 0x02000002 each name a receiving-card setting and a 3D
    // timing: the device type tells them apart.
    static constexpr catalogue::Write Set_AcceptCardGammaData {0x02000000, 1, catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_3DStartThirdEmitChanged {zorv::reg::kCardBrightness, 1,
                                                                   catalogue::k3DEmitter};
    static constexpr catalogue::Write Set_AcceptCardLightnessData {zorv::reg::kCardBrightness, 1,
                                                                   catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_3DSignalDelayTimeChanged {0x02000002, 3, catalogue::k3DEmitter};
    // Red, green and blue in one request; the three rows after it write one byte each.
    static constexpr catalogue::Write Set_AcceptCardColorTempData {0x02000002, 3, catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_AcceptCardRedLightnessData {0x02000002, 1, catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_AcceptCardGreenLightnessData {0x02000003, 1, catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_AcceptCardBlueLightnessData {0x02000004, 1, catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_AcceptOnLoadWidthAndHeight {0x02000017, 4, catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_ScreenOffsetHOffsetValue {0x02000028, 2, catalogue::kController};
    static constexpr catalogue::Write Set_ScreenOffsetVOffsetValue {0x0200002A, 2, catalogue::kController};
    static constexpr catalogue::Write Set_3DStatusChanged {zorv::reg::k3DEnableReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_3DEyePriorChanged {zorv::reg::k3DEyeOrderReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_3DSourceFormatChanged {zorv::reg::k3DVideoTypeReport, 1,
                                                                 catalogue::kController};
    static constexpr catalogue::Write Set_LowLatency {ZORV::panelreg::kLowLatency, 1, catalogue::kController};
    static constexpr catalogue::Write Set_3DRightEyeStartChanged {zorv::reg::k3DRightStartXReport, 4,
                                                                  catalogue::kController};
    static constexpr catalogue::Write Set_ScreenTestData {0x02000100, 3, catalogue::kReceivingCard};
    static constexpr catalogue::Write Set_VIOStatusData {0x020001D8, 1, catalogue::kController};
    static constexpr catalogue::Write Set_FiberWorkModel {0x020001DA, 1, catalogue::kController};
    static constexpr catalogue::Write Set_PhotoElectricityValue {0x020001DF, 1, catalogue::kController};
    static constexpr catalogue::Write Set_HorStartDataToSend {zorv::reg::kPlinthdWindowOrigin, 8,
                                                              catalogue::kController};
    static constexpr catalogue::Write Set_SendcardModeToSenderValue {0x020001F8, 1, catalogue::kController};
    // Space 0x0220: test border and movement, function key, communication mode, HDR.
    static constexpr catalogue::Write Set_TestScreenBorderData {0x02200056, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TestScreenMovementData {0x02200057, 1, catalogue::kController};
    static constexpr catalogue::Write Set_FnSettingValue {0x02200080, 1, catalogue::kController};
    static constexpr catalogue::Write Set_CommunicationModelData {0x022000C0, 1, catalogue::kController};
    static constexpr catalogue::Write Set_HDRSwitch {0x02200117, 1, catalogue::kController};
    static constexpr catalogue::Write Set_HDRPeakLightData {0x02200118, 2, catalogue::kController};
    static constexpr catalogue::Write Set_HDRAmbientLightData {0x0220011A, 1, catalogue::kController};
    static constexpr catalogue::Write Set_HDRLowGrayData {0x0220012E, 1, catalogue::kController};
    // Screen rotation, space 0x0270.
    static constexpr catalogue::Write Set_ScreenRotationgSwitchValue {0x02700003, 1, catalogue::kController};
    static constexpr catalogue::Write Set_ScreenRotationgAngleValue {0x02700020, 2, catalogue::kController};
    // Advanced screen settings, space 0x0281: a block of 64 bytes per index for the indexed rows; position (8
    // bytes), short-cut position (4) and rows (1) start at the same register.
    static constexpr catalogue::Write Set_AdvancedSettingScreenSwitchValue {0x02810000, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SettingScreenRouteWayValue {0x02810011, 64, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite SetAdvancedPostion {0x02810016, 64, 8, catalogue::kController};
    static constexpr catalogue::IndexedWrite SetShortCutPostion {0x02810016, 64, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SettingScreenRowsValue {0x02810016, 64, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SettingScreenColsValue {0x02810017, 64, 1, catalogue::kController};
    static constexpr catalogue::Write Set_QuickSettingScreenContainerCapacityValue {0x02810018, 2,
                                                                                    catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_AdvancedSettingScreenHOffsetValue {0x0281001A, 64, 2,
                                                                                    catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_AdvancedSettingScreenVOffsetValue {0x0281001C, 64, 2,
                                                                                    catalogue::kController};
    static constexpr catalogue::Write Set_LightnessDataBackUp {0x0500FFFE, 1, catalogue::kController};
    // One register per cabinet configuration file, 0x0FF00100 for file 0.
    static constexpr catalogue::IndexedWrite Set_LoadBoxCFGFile {0x0FF00100, 1, 1, catalogue::kController};
    static constexpr catalogue::Write LogExport {0x18201FF0, 1, catalogue::kController};
    // A gamma table of the channel "redGamma", "greenGamma" or "blueGamma" (spaces 0x0E00, 0x0E10, 0x0E20; the
    // 12-bit table at 0x0000, the 10-bit one at 0x2000) as the data of one request, its length the table's size.
    // Any other channel name, the empty one included, builds nothing (null).
    static PackageRequestWriteData* Write10bitGammaTable(QString portName, uint8_t destination, uint8_t port,
                                                         uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                                         QByteArray data, QString channel);
    static PackageRequestWriteData* Write12bitGammaTable(QString portName, uint8_t destination, uint8_t port,
                                                         uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                                         QByteArray data, QString channel);

    // Global settings, space 0x1300. Display mode (1 byte) and test mode (2 bytes) start at the same register.
    static constexpr catalogue::Write Set_ScreenEffectData {0x13000001, 1, catalogue::kController};
    static constexpr catalogue::Write Set_ScreenSwitchTimeData {0x13000002, 2, catalogue::kController};
    static constexpr catalogue::Write Set_ScreenDisplayModeData {zorv::reg::kDisplayModeReport, 1,
                                                                 catalogue::kController};
    static constexpr catalogue::Write Set_ScreenTestModeData {zorv::reg::kDisplayModeReport, 2, catalogue::kController};
    static constexpr catalogue::Write Set_TestScreenData {zorv::reg::kDisplayModeReport, 2, catalogue::kController};
    // Address, mask, gateway and the rest of the network settings in one request.
    static constexpr catalogue::Write Set_NetCommunicateData {zorv::reg::kIpReport, 20, catalogue::kController};
    static constexpr catalogue::Write Set_DHCPSwitchData {zorv::reg::kIpModeReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_SyncStatusData {zorv::reg::kSyncReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_SyncSourceData {0x1300002B, 1, catalogue::kController};
    static constexpr catalogue::Write Set_SendcardModeValue {zorv::reg::kSysModeReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_PreviousScreen {0x1300002D, 1, catalogue::kController};
    static constexpr catalogue::Write Set_ScreenFTBTimeData {0x13000033, 2, catalogue::kController};
    static constexpr catalogue::Write Set_LogoGlobalSwitch {0x13000040, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TestScreenLightnessData {0x13000042, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TestScreenSpacingData {0x13000043, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TestScreenSpeedData {0x13000044, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TakeModel {0x13000052, 1, catalogue::kController};
    static constexpr catalogue::Write Set_MosaicSwitch {zorv::reg::kSplicingReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TeleprompCut {0x13000099, 2, catalogue::kController};
    // The audio rows take an index their register does not use.
    static constexpr catalogue::IndexedWrite Set_AudioSettingSelect {zorv::reg::kAudioOutputReport, 0, 1,
                                                                     catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_AudioSettingVolume {ZORV::panelreg::kAudioVolumeReport, 0, 1,
                                                                     catalogue::kController};
    // Date and time (7 bytes) cover the time (3) at 0x13000304.
    static constexpr catalogue::Write Set_Date {0x13000300, 7, catalogue::kController};
    static constexpr catalogue::Write Set_Time {0x13000304, 3, catalogue::kController};
    static constexpr catalogue::Write Set_TimeZone {0x13000307, 2, catalogue::kController};

    // Inputs, space 0x1301: flags in a block of 16 bytes per input from 0x13019000. Resolution and refresh rate
    // (8 bytes) start where the resolution (4) does; the width, height and resolution rows take an index their
    // register does not use.
    static constexpr catalogue::Read Get_InputSourceStatus {zorv::reg::inputStatusReport(0), 256,
                                                            catalogue::kController};
    static constexpr catalogue::Write Set_InResolutionRatioAndRefreshRateResource {0x13014200, 8,
                                                                                   catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderResolutionRatioData {0x13014200, 0, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderInSourceWidthData {0x13014202, 0, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderInSourceHeightData {0x13014204, 0, 2, catalogue::kController};
    static constexpr catalogue::Write Set_InputRefreshRateResource {0x13014206, 2, catalogue::kController};
    static constexpr catalogue::Write Set_DVIModel {0x13014208, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_InputSourceFreeze {0x13019001, 16, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_HdcpStatus {0x13019004, 16, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_AudioSettingInputsource {0x13019005, 16, 1, catalogue::kController};

    // Screen, space 0x1303: the load area (initial X and Y, width, height; 12 bytes at once for the mosaic) and
    // the AOI (horizontal and vertical start, width, height; 16 bytes at once).
    static constexpr catalogue::Write Set_LoadAreaInitialX {0x13030010, 4, catalogue::kController};
    static constexpr catalogue::Write Set_MosaicResetClick {0x13030010, 12, catalogue::kController};
    static constexpr catalogue::Write Set_MosaicScreenPara {0x13030010, 12, catalogue::kController};
    static constexpr catalogue::Write Set_LoadAreaInitialY {0x13030014, 4, catalogue::kController};
    static constexpr catalogue::Write Set_LoadAreaWidth {0x13030018, 2, catalogue::kController};
    static constexpr catalogue::Write Set_LoadAreaHeight {0x1303001A, 2, catalogue::kController};
    static constexpr catalogue::Write Set_AOIDefaultValue {0x13034000, 16, catalogue::kController};
    static constexpr catalogue::Write Set_AOIHStartPosValue {0x13034000, 4, catalogue::kController};
    static constexpr catalogue::Write Set_AOIVStartPosValue {0x13034004, 4, catalogue::kController};
    static constexpr catalogue::Write Set_AOIWidthValue {0x13034008, 4, catalogue::kController};
    static constexpr catalogue::Write Set_AOIHeightValue {0x1303400C, 4, catalogue::kController};

    // Output, space 0x1304.
    static constexpr catalogue::Write Set_OutRefreshRate {0x13040007, 2, catalogue::kController};
    static constexpr catalogue::Write Set_AuxRate {0x13040905, 2, catalogue::kController};
    static constexpr catalogue::Write Set_MvrRate {0x13040B05, 2, catalogue::kController};
    static constexpr catalogue::Write Set_HdmiOutputRes {zorv::reg::kPreviewResolutionReport, 6,
                                                         catalogue::kController};
    static constexpr catalogue::Read Get_MvrMode {0x13042000, 4, catalogue::kController};
    static constexpr catalogue::Write Set_MVRModeValue {0x13042000, 4, catalogue::kController};
    static constexpr catalogue::Write Set_MVRWindowNo {0x13042004, 1, catalogue::kController};
    // Three bytes at 0x13042004: 0xF2, then the two values.
    static PackageRequestWriteData* Set_SelectMark(QString portName, uint8_t destination, uint8_t port,
                                                   uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                                   uint8_t first, uint8_t second);
    static constexpr catalogue::Write Set_HdmiOutputMode {zorv::reg::kPreviewOutputFlagReport, 1,
                                                          catalogue::kController};

    // Input mosaic (0x1306), input hot backup (0x1312: one source of 4 bytes per index).
    static constexpr catalogue::Write Set_InputMosaicPara {zorv::reg::kInputMosaicReport, 48, catalogue::kController};
    static constexpr catalogue::Write Set_InputSourceHotBackUpSwitch {0x13120000, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_InputSourceHotBackUpSource {0x13120010, 4, 4, catalogue::kController};

    // Scenes, space 0x1351.
    static constexpr catalogue::Write Set_VideoControlPresetIndexData {0x13510000, 2, catalogue::kController};
    static constexpr catalogue::Write LoadSence {0x13510100, 1, catalogue::kController};
    static constexpr catalogue::Write SaveSence {0x13510102, 1, catalogue::kController};
    static constexpr catalogue::Write DeleteSence {0x13510104, 2, catalogue::kController};
    static constexpr catalogue::Write CopySence {0x13510106, 4, catalogue::kController};
    // Teleprompter, space 0x1360, at the offsets of a window's layer block.
    static constexpr catalogue::Write Set_TeleprompSwitch {0x13600010, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TeleprompSource {0x13600012, 3, catalogue::kController};
    static constexpr catalogue::Write Set_TeleprompX {0x13600015, 4, catalogue::kController};
    static constexpr catalogue::Write Set_TeleprompY {0x13600019, 4, catalogue::kController};
    static constexpr catalogue::Write Set_TeleprompWidth {0x1360001D, 4, catalogue::kController};
    static constexpr catalogue::Write Set_TeleprompHeight {0x13600021, 4, catalogue::kController};
    static constexpr catalogue::Write Set_TeleprompModel {0x13600025, 1, catalogue::kController};
    static constexpr catalogue::Write Set_SelfTest {zorv::reg::kSelfTestReport, 1, catalogue::kController};

    // Windows, space 0x1302. Layer parameters: a block of 48 bytes per window from 0x13020010 (switch, source,
    // priority, source data, position and size as four 32-bit numbers, background, border, layer turn, masks,
    // transparency).
    static constexpr catalogue::IndexedWrite Set_FormDisModel {0x13020000, 128, 1, catalogue::kController};
    // all three blocks
    static constexpr catalogue::Read Get_LayerInfo {zorv::reg::layerReport(0), 144, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsStatusData {zorv::reg::layerReport(0), 48, 1,
                                                                        catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsRosourceCard {0x13020012, 48, 3,
                                                                          catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsPriorityData {0x13020013, 48, 1,
                                                                          catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsRosourceData {0x13020014, 48, 1,
                                                                          catalogue::kController};
    // Horizontal and vertical start, width and height in one request.
    static constexpr catalogue::IndexedWrite Set_SenderFormsHorStartData {0x13020015, 48, 16,
                                                                          catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsSizeData {0x13020015, 48, 16, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsVerStartData {0x13020019, 48, 4,
                                                                          catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsHorWidthData {0x1302001D, 48, 4,
                                                                          catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsVerHeightData {0x13020021, 48, 4,
                                                                           catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormBkgSwitch {0x13020025, 48, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BorderSwitchValue {0x13020026, 48, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BorderWidthValue {0x13020027, 48, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BorderHeightValue {0x13020029, 48, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BorderColorValue {0x1302002B, 48, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_LayerTurn {0x1302002C, 48, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_MaskSwitchValue {0x1302002E, 48, 1, catalogue::kController};
    // The four masks (top, bottom, left, right) in one request.
    static constexpr catalogue::IndexedWrite Set_MaskDefaultValue {0x1302002F, 48, 16, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_MaskTopValue {0x1302002F, 48, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_MaskBottomValue {0x13020033, 48, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_MaskLeftValue {0x13020037, 48, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_MaskRightValue {0x1302003B, 48, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderFormsTransparent {0x1302003F, 48, 1,
                                                                         catalogue::kController};
    static constexpr catalogue::SizedWrite Set_CloneData {0x13021000, catalogue::kController};
    // Window effects: a block of 128 bytes per index from 0x13022000.
    static constexpr catalogue::IndexedWrite Set_WindowShowModelValue {0x13022000, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindoSharpValue {0x13022004, 128, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowSwitch {0x13022016, 128, 1, catalogue::kController};
    // The 21 shadow and edge bytes from 0x17 to 0x2B in one request.
    static constexpr catalogue::IndexedWrite Set_SenderShadowReset {0x13022017, 128, 21, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowX {0x13022017, 128, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowY {0x1302201B, 128, 4, catalogue::kController};
    // Shadow size and height together.
    static constexpr catalogue::IndexedWrite Set_SenderShadowSize {0x1302201F, 128, 8, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowHeight {0x13022023, 128, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowAlpha {0x13022027, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowR {0x13022028, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowG {0x13022029, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderShadowB {0x1302202A, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderEdgeWidth {0x1302202B, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderBriSwitch {0x1302202C, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderBriClip {0x1302202D, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderBriGain {0x1302202E, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderChromaSwitch {0x1302202F, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderChromaX {0x13022031, 128, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderChromaY {0x13022035, 128, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderChromaBGClip {0x1302203C, 128, 4, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderChromaFGClip {0x1302203E, 128, 1, catalogue::kController};
    // Crops: a block of 132 bytes per window from 0x13024012, the crop source, then from offset 2 one entry of 16
    // bytes per source number. The single-field rows address the entry of source number 0.
    static constexpr catalogue::IndexedWrite Set_SenderInterceptionSource {0x13024012, 132, 1,
                                                                           catalogue::kController};
    // Switch, start, width and height of one source number's crop: 11 bytes.
    static constexpr catalogue::DoublyIndexedWrite Set_SenderInterception {zorv::reg::windowCropReport(0, 0), 132, 16,
                                                                           11,
                                                                            catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderInterceptionSwitch {0x13024016, 132, 1,
                                                                           catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderInterceptionStartX {0x13024017, 132, 2,
                                                                           catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderInterceptionStartY {0x13024019, 132, 2,
                                                                           catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderInterceptionWidth {0x1302401B, 132, 2,
                                                                          catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_SenderInterceptionHeight {0x1302401D, 132, 2,
                                                                           catalogue::kController};

    // Image quality, space 0x1305: a block of 20 bytes per input from 0x13050000 (brightness at 1, contrast 2,
    // saturation 4, hue 5 as a signed 16-bit number, red, green, blue 8-10, source 11, red, green, blue
    // contrast 14-16, monochrome 17, inverse 18, colour range 19).
    static constexpr catalogue::IndexedWrite Set_ScreenQulityLightness {0x13050001, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityContrast {0x13050002, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulitySaturation {0x13050004, 20, 1,
                                                                         catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityHue {0x13050005, 20, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenColorRange {0x13050013, 20, 1, catalogue::kController};
    static constexpr catalogue::Read Get_QualitySource {zorv::reg::imageQualityReport(0), 160, catalogue::kController};
    // The whole block of one input.
    static constexpr catalogue::IndexedWrite Set_ScreenQulityReset {zorv::reg::imageQualityReport(0), 20, 20,
                                                                    catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityRedValue {0x13050008, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityGreenValue {0x13050009, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityBlueValue {0x1305000A, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulitySource {0x1305000B, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityRedContrastValue {0x1305000E, 20, 1,
                                                                               catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityGreenContrastValue {0x1305000F, 20, 1,
                                                                                 catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityBlueContrastValue {0x13050010, 20, 1,
                                                                                catalogue::kController};
    // The input gamma: the one byte of the block between the hue and the red value.
    static constexpr catalogue::IndexedWrite Set_ScreenQulityGamma {0x13050007, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityMonochrome {0x13050011, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityInverse {0x13050012, 20, 1, catalogue::kController};
    // The output's quality, without index.
    static constexpr catalogue::Write Set_OutputBrightness {0x13050202, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OutputContrast {0x13050203, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OutputSaturation {0x13050205, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OutputHue {0x13050206, 2, catalogue::kController};
    static constexpr catalogue::Write Set_OutputGamma {0x13050212, 2, catalogue::kController};
    // A block of 20 bytes per window from 0x13050400: brightness, contrast, saturation and hue one byte later
    // than in an input's block.
    static constexpr catalogue::IndexedWrite Set_WindowBriValue {0x13050402, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowContrastValue {0x13050403, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowSaturationValue {0x13050405, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowHueValue {0x13050406, 20, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowGammaValue {0x13050408, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowBriRedValue {0x13050409, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowBriGreenValue {0x1305040A, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowBriBlueValue {0x1305040B, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowContrastRedValue {0x1305040E, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowContrastGreenValue {0x1305040F, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowContrastBlueValue {0x13050410, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindowMonochromeValue {0x13050411, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_WindoInverseValue {0x13050412, 20, 1, catalogue::kController};

    // OSD, text, logo, background and capture, space 0x1341. The OSD and logo blocks put switch or status,
    // selection, opacity, start position and crop at the same offsets.
    static constexpr catalogue::Write Set_Capture {0x13410200, 3, catalogue::kController};
    static constexpr catalogue::Write Set_SaveCapture {0x13410206, 3, catalogue::kController};
    static constexpr catalogue::Write Set_OSD_Switch {zorv::reg::kOsdReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OsdGlobalStatus {zorv::reg::kOsdReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OsdSwitch {zorv::reg::kOsdReport, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OSD_Priority {0x13411001, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OsdPriority {0x13411001, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OSD_Choice {0x13411003, 1, catalogue::kController};
    // The selection's 61 bytes, up to offset 63.
    static constexpr catalogue::Write Set_OsdSelect {0x13411003, 61, catalogue::kController};
    static constexpr catalogue::Write Set_OsdOpacity {0x13411007, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TextScrollType {0x13411016, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TextScrollSpeed {0x13411017, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OSD_HorStart {0x13411020, 4, catalogue::kController};
    static constexpr catalogue::Write Set_OsdHStartPos {0x13411020, 4, catalogue::kController};
    static constexpr catalogue::Write Set_OSD_VerStart {0x13411024, 4, catalogue::kController};
    static constexpr catalogue::Write Set_OsdVStartPos {0x13411024, 4, catalogue::kController};
    static constexpr catalogue::Write Set_OsdCropSwitch {0x13411030, 1, catalogue::kController};
    static constexpr catalogue::Write Set_OsdCropHStartPos {0x13411031, 2, catalogue::kController};
    static constexpr catalogue::Write Set_OsdCropVStartPos {0x13411033, 2, catalogue::kController};
    static constexpr catalogue::Write Set_OsdCropHWidth {0x13411035, 2, catalogue::kController};
    static constexpr catalogue::Write Set_OsdCropVHeight {0x13411037, 2, catalogue::kController};
    static constexpr catalogue::Write Set_TextSwitch {0x13414000, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TextChoice {0x13414003, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TextOpacity {0x13414006, 1, catalogue::kController};
    static constexpr catalogue::Write Set_TextStartX {0x13414010, 4, catalogue::kController};
    static constexpr catalogue::Write Set_TextStartY {0x13414014, 4, catalogue::kController};
    static constexpr catalogue::Write Set_LogoStatus {0x13416000, 1, catalogue::kController};
    static constexpr catalogue::Write Set_LogoSelect {0x13416003, 61, catalogue::kController};
    static constexpr catalogue::Write Set_LogoOpacity {0x13416007, 1, catalogue::kController};
    static constexpr catalogue::Write Set_LogoStartX {0x13416020, 4, catalogue::kController};
    static constexpr catalogue::Write Set_LogoStartY {0x13416024, 4, catalogue::kController};
    static constexpr catalogue::Write Set_LogoCropSwitch {0x13416030, 1, catalogue::kController};
    static constexpr catalogue::Write Set_LogoCropStartX {0x13416031, 2, catalogue::kController};
    static constexpr catalogue::Write Set_LogoCropStartY {0x13416033, 2, catalogue::kController};
    static constexpr catalogue::Write Set_LogoCropWidth {0x13416035, 2, catalogue::kController};
    static constexpr catalogue::Write Set_LogoCropHeight {0x13416037, 2, catalogue::kController};
    // The background; its colour blue first. Its crops: a block of 64 bytes per index.
    static constexpr catalogue::Write Set_BkgStatus {0x13419000, 1, catalogue::kController};
    static constexpr catalogue::Write Set_BkgPriority {0x13419001, 1, catalogue::kController};
    static constexpr catalogue::Write Set_BkgType {0x13419002, 1, catalogue::kController};
    static constexpr catalogue::Write Set_BkgImageInfo {0x13419003, 1, catalogue::kController};
    static constexpr catalogue::Write Set_BkgBlueBri {0x13419004, 1, catalogue::kController};
    static constexpr catalogue::Write Set_BkgGreenBri {0x13419005, 1, catalogue::kController};
    static constexpr catalogue::Write Set_BkgRedBri {0x13419006, 1, catalogue::kController};
    static constexpr catalogue::Write Set_BkgOpacity {0x13419007, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BkgCropStartX {0x13419031, 64, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BkgCropStartY {0x13419033, 64, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BkgCropWidth {0x13419035, 64, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_BkgCropHeight {0x13419037, 64, 2, catalogue::kController};
};
