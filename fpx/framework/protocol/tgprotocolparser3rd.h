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

    // Windows, space 0x1302. Layer parameters: a block of 48 bytes per window from 0x13020010 (switch, source,
    // priority, source data, position and size as four 32-bit numbers, background, border, layer turn, masks,
    // transparency).
    static constexpr catalogue::IndexedWrite Set_FormDisModel {0x13020000, 128, 1, catalogue::kController};
    static constexpr catalogue::Read Get_LayerInfo {0x13020010, 144, catalogue::kController}; // all three blocks
    static constexpr catalogue::IndexedWrite Set_SenderFormsStatusData {0x13020010, 48, 1, catalogue::kController};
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
    static constexpr catalogue::DoublyIndexedWrite Set_SenderInterception {0x13024014, 132, 16, 11,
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
    // saturation 4, hue 5 as a signed 16-bit number, colour range 19).
    static constexpr catalogue::IndexedWrite Set_ScreenQulityLightness {0x13050001, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityContrast {0x13050002, 20, 1, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulitySaturation {0x13050004, 20, 1,
                                                                         catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenQulityHue {0x13050005, 20, 2, catalogue::kController};
    static constexpr catalogue::IndexedWrite Set_ScreenColorRange {0x13050013, 20, 1, catalogue::kController};
};
