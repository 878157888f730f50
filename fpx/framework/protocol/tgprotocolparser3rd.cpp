/*
 * Turns a register address, a length and the addressing into a newly allocated request package.
 * The catalogue rows and the static functions, apart from the one that builds nothing, end in
 * newWrite or newRead, which add the fixed source and reserved byte and pass the rest on as given.
 * A register travels as two 16-bit halves, and the shift for an index is worked out on the lower
 * half alone. No state is kept between calls, so the builders need no order.
 */
#include "tgprotocolparser3rd.h"

#include "menuconfig.h"

namespace {

constexpr uint8_t kSource = 254; // every request the panel builds names it as its source
constexpr uint8_t kReserved = 0;
// The standard addressing of the generic builders.
constexpr uint8_t kDestination = 0;
constexpr uint8_t kAnyPort = 255;
constexpr uint16_t kAnyBoard = 0xFFFF;
constexpr int kTimeOut = 10;
const QString kScannerTag = QStringLiteral("2800");

// Picks the register space: 0x13020015 gives 0x1302 here and 0x0015 from lowerHalf with offset 0.
uint16_t upperHalf(uint32_t reg) { return static_cast<uint16_t>(reg >> 16); }

// The lower half plus the index's offset, kept to 16 bits so that no index reaches into the register space.
uint16_t lowerHalf(uint32_t reg, unsigned offset) { return static_cast<uint16_t>((reg & 0xFFFF) + offset); }

// Takes the address already split, since the indexed rows shift only its lower half. boardAddress,
// high and low are neighbours of the same 16-bit type, so swapped arguments would still compile
// and address another register.
PackageRequestWriteData* newWrite(const QString& portName, uint8_t destination, uint8_t deviceType, uint8_t port,
                                  uint16_t boardAddress, uint16_t high, uint16_t low, int timeOut,
                                  const QString& tag, bool flag, const QByteArray& data, int length)
{
    return new PackageRequestWriteData(portName, kSource, destination, deviceType, port, boardAddress, high, low,
                                       kReserved, timeOut, tag, flag, data, length);
}

// Splits the register itself: a read row has no index, so the offset is 0.
PackageRequestReadData3rd* newRead(const QString& portName, uint8_t destination, uint8_t deviceType, uint8_t port,
                                   uint16_t boardAddress, uint32_t reg, int timeOut, const QString& tag,
                                   int length)
{
    return new PackageRequestReadData3rd(portName, kSource, destination, deviceType, port, boardAddress,
                                         upperHalf(reg), lowerHalf(reg, 0), kReserved, timeOut, tag, length);
}

} // namespace

namespace catalogue {

// The row's own length is used whatever the size of data, so the caller must supply matching data:
// 2 bytes for Set_LoadAreaWidth.
PackageRequestWriteData* Write::operator()(QString portName, uint8_t destination, uint8_t port,
                                           uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                           QByteArray data) const
{
    return newWrite(portName, destination, deviceType, port, boardAddress, upperHalf(reg), lowerHalf(reg, 0),
                    timeOut, tag, flag, data, length);
}

// Set_SenderFormsHorStartData has register 0x13020015 and step 48, so index 2 adds 96 and
// addresses 0x13020075. A step of 0, as in the audio rows, gives the same register for every
// index.
PackageRequestWriteData* IndexedWrite::operator()(QString portName, uint8_t destination, uint8_t port,
                                                  uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                                  QByteArray data, uint8_t index) const
{
    return newWrite(portName, destination, deviceType, port, boardAddress, upperHalf(reg),
                    lowerHalf(reg, unsigned(index) * step), timeOut, tag, flag, data, length);
}

// Both offsets are summed before the cut to 16 bits. With the steps 132 and 16 of
// Set_SenderInterception, index 1 and innerIndex 2 move the address by 132 + 32 = 164.
PackageRequestWriteData* DoublyIndexedWrite::operator()(QString portName, uint8_t destination, uint8_t port,
                                                        uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                                        QByteArray data, uint8_t index, uint8_t innerIndex) const
{
    return newWrite(portName, destination, deviceType, port, boardAddress, upperHalf(reg),
                    lowerHalf(reg, unsigned(index) * step + unsigned(innerIndex) * innerStep), timeOut, tag, flag,
                    data, length);
}

// Here length is the argument, not a field of the row, so the caller keeps it in step with data.
PackageRequestWriteData* SizedWrite::operator()(QString portName, uint8_t destination, uint8_t port,
                                                uint16_t boardAddress, int timeOut, bool flag, QString tag,
                                                QByteArray data, int length) const
{
    return newWrite(portName, destination, deviceType, port, boardAddress, upperHalf(reg), lowerHalf(reg, 0),
                    timeOut, tag, flag, data, length);
}

PackageRequestReadData3rd* Read::operator()(QString portName, uint8_t destination, uint8_t port,
                                            uint16_t boardAddress, int timeOut, QString tag) const
{
    return newRead(portName, destination, deviceType, port, boardAddress, reg, timeOut, tag, length);
}

} // namespace catalogue

TGProtocolParser3rd::TGProtocolParser3rd(QObject* parent) : QObject(parent) {}

TGProtocolParser3rd::~TGProtocolParser3rd() = default;

PackageRequestWriteData* TGProtocolParser3rd::Set_CommonWrite(QString portName, uint8_t destination, uint8_t port,
                                                              uint16_t boardAddress, int timeOut, bool flag,
                                                              QString tag, QByteArray data, uint32_t reg)
{
    // Empty data yields a request of length 0.
    return newWrite(portName, destination, catalogue::kController, port, boardAddress, upperHalf(reg),
                    lowerHalf(reg, 0), timeOut, tag, flag, data, data.size());
}

// The tag comes last here, while the full overload takes it before data and reg.
PackageRequestWriteData* TGProtocolParser3rd::Set_CommonWrite(QByteArray data, uint32_t reg, QString tag)
{
    return Set_CommonWrite(ZORV::DESPORTNAME, kDestination, kAnyPort, kAnyBoard, kTimeOut, false, tag, data, reg);
}

// The length is converted to int for the package, so it has to stay within the range of int.
PackageRequestReadData3rd* TGProtocolParser3rd::Get_CommonRead(uint32_t reg, uint32_t length)
{
    return newRead(ZORV::DESPORTNAME, kDestination, catalogue::kController, kAnyPort, kAnyBoard, reg, kTimeOut,
                   QString(), static_cast<int>(length));
}

PackageRequestWriteData* TGProtocolParser3rd::Set_ScannerCommonWrite(QByteArray data, int length, uint32_t reg)
{
    return newWrite(ZORV::DESPORTNAME, kDestination, catalogue::kReceivingCard, kAnyPort, kAnyBoard,
                    upperHalf(reg), lowerHalf(reg, 0), kTimeOut, kScannerTag, false, data, length);
}

PackageRequestReadData3rd* TGProtocolParser3rd::Get_ScannerParam(uint32_t reg, uint32_t length, uint8_t port)
{
    return newRead(ZORV::DESPORTNAME, kDestination, catalogue::kReceivingCard, port, 0, reg, kTimeOut, QString(),
                   static_cast<int>(length));
}

// Forwards unchanged, so both names build the same request for the same arguments.
PackageRequestReadData3rd* TGProtocolParser3rd::Get_ScannerCommonRead(uint32_t reg, uint32_t length, uint8_t port)
{
    return Get_ScannerParam(reg, length, port);
}

// Addresses the controller although it carries the scanner tag; changing the device type to match
// the tag would send the write to the receiving cards.
PackageRequestWriteData* TGProtocolParser3rd::Set_ResetWrite(uint32_t reg, uint32_t length, QByteArray data)
{
    return newWrite(ZORV::DESPORTNAME, kDestination, catalogue::kController, kAnyPort, kAnyBoard, upperHalf(reg),
                    lowerHalf(reg, 0), kTimeOut, kScannerTag, false, data, static_cast<int>(length));
}

// No argument is read, so a caller must test for null before using the result.
PackageRequestWriteData* TGProtocolParser3rd::Set_VideoControlFrmData(QString, uint8_t, uint8_t, uint16_t, int, bool,
                                                                      QString, QByteArray, uint8_t)
{
    return nullptr;
}
