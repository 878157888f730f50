#pragma once
// One decoded third-protocol message as the report parsers read it, and the rows of the decoder's register tables.

#include "panelregisters.h"
#include "proto3rdpackage.h"
#include "registermap.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ZORV {

// Built on the stack by the reply decoder and passed by const pointer; the parsers read only data, length and
// address.
struct stMessageHandle {
    QByteArray data;         // the register data bytes
    uint32_t length = 0;     // the data length in bytes
    uint32_t address = 0;    // the register address, high half in bits 16 to 31
    QString tag;             // always empty
    uint8_t ackCode = 0;     // the package's ack code on the sender path; 0 on the receiving-card path
    bool isLocal = false;    // false for what the daemon sent
    enum_ProtoType protoType = ENUM_PROTO_READ; // the frame's code byte; 0 on the receiving-card path
};

// One row of the decoder's register tables, keyed by its own address.
struct MessageCheck {
    uint32_t address = 0;
    uint32_t length = 0;
    bool flag = false;
};

// One block of a scene file: its kind, where it starts and how long it is.
struct FUNC_DESC_INFO_T {
    uint32_t type = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
};

// Receiving-card registers whose answers the decoder cuts into their rows.
constexpr uint32_t ScannerSolidifyAddr = 0x01000011;
constexpr uint32_t MappingAddr = ZORV::panelreg::kCardMapping;
constexpr uint32_t ScannerGammaAddr = 0x02000000;
constexpr uint32_t ScannerLightnessAddr = zorv::reg::kCardBrightness;
constexpr uint32_t ScannerRedLightnessAddr = 0x02000002;
constexpr uint32_t ScannerGreenLightnessAddr = 0x02000003;
constexpr uint32_t ScannerBlueLightnessAddr = 0x02000004;
constexpr uint32_t ScannerCabinetWidth = 0x02000017;
constexpr uint32_t ScannerGrayDepthAddr = 0x02000025;
constexpr uint32_t ScannerGrayRealizeTypeAddr = 0x02000026;
constexpr uint32_t ScannerGrayQueryAddr = 0x020000B3;

} // namespace ZORV
