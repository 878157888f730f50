/*
 * Turns a package's fields into frame bytes and frame bytes back into fields. The write and read
 * classes pass their arguments down a chain of constructors to PackageBase, which takes a serial
 * number from the shared counter; ParseSendRequest then lays out header, data and check value and
 * keeps the frame for getDataProto. In the other direction unPackageReply tests the check value
 * before it fills the same fields, and it expects a package that holds no data yet. Fields of two
 * bytes are little-endian both ways.
 */
#include "proto3rdpackage.h"

#include "thirdproto.h"

#include <QUuid>

namespace {

constexpr int off(size_t offset) { return static_cast<int>(offset); }

// A position outside the frame reads as 0, so the decoder needs no length test per field. The cast
// keeps a byte such as 0xFF at 255 where char is signed.
uint8_t byteAt(const QByteArray& frame, int at)
{
    return at >= 0 && at < frame.size() ? static_cast<uint8_t>(frame[at]) : 0;
}

// Low byte first: the bytes 34 12 give 0x1234. If only the first lies inside the frame, the high
// half is 0.
uint16_t wordAt(const QByteArray& frame, int at)
{
    return static_cast<uint16_t>(byteAt(frame, at) | byteAt(frame, at + 1) << 8);
}

// The inverse of wordAt, but without its bounds test: the caller must have sized the frame to hold
// at + 1.
void putWord(QByteArray& frame, int at, uint16_t value)
{
    frame[at] = static_cast<char>(value & 0xFF);
    frame[at + 1] = static_cast<char>(value >> 8);
}

// The first `length` bytes of `data`, zeros where it holds fewer.
QByteArray firstBytes(const QByteArray& data, int length)
{
    if (length <= 0)
        return QByteArray();
    QByteArray bytes = data.left(length);
    if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// PackageBase

uint8_t PackageBase::serialNum = 0;

PackageBase::PackageBase() = default;

// The post-increment gives this package the old counter value, so packages built 256 apart share a
// serial number. The default constructor leaves the counter alone.
PackageBase::PackageBase(int timeOut, QString tag, enum_ProtoType code, ReadTypes readType, CommResults result)
    : m_commResult(result), m_serial(serialNum++), m_tag(std::move(tag)), m_timeOut(timeOut), m_code(code),
      m_readType(readType)
{
}

// The members fall back to their in-class defaults: the copy has serial number 0, no parent and
// code ENUM_PROTO_READ, and uses up no serial number.
PackageBase::PackageBase(const PackageBase&) : QObject(nullptr) {}

PackageBase& PackageBase::operator=(const PackageBase&) { return *this; }

PackageBase::~PackageBase() = default;

// Adds to what `*sum` already holds, so the seed must be in it beforehand. A zero or negative
// count adds nothing.
void PackageBase::CacuRevise(QByteArray frame, int start, int count, int* sum)
{
    if (sum == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        *sum += byteAt(frame, start + i);
}

// The sum leaves out the two leading bytes and the two check bytes, hence length - 4, and is cut
// to 16 bits. With the seed 0x5555 and bytes adding up to 0x0123 the sum is 0x5678, so the frame
// must end in 78 56. An empty frame fails, because the bare seed is compared with 0.
bool PackageBase::ReviseOk(QByteArray frame, int start, int length)
{
    int sum = zorv::kFrameCheckSeed;
    CacuRevise(frame, start + static_cast<int>(zorv::kFrameCheckStart), length - 4, &sum);
    const int stored = byteAt(frame, start + length - 1) * 256 + byteAt(frame, start + length - 2);
    return (sum & 0xFFFF) == stored;
}

QByteArray PackageBase::data() const { return QByteArray(); }

// ---------------------------------------------------------------------------------------------------------------
// PackageRequestProto3rd

PackageRequestProto3rd::PackageRequestProto3rd() = default;

// The length is cut to the 16 bits of the frame's length field, so it must lie in 0 to 65535;
// 65536 would be kept as 0. Data and length are stored independently and may disagree until
// ParseSendRequest pads or cuts the data.
PackageRequestProto3rd::PackageRequestProto3rd(QString portName, uint8_t source, uint8_t destination,
                                               uint8_t deviceType, uint8_t port, uint16_t boardAddress,
                                               uint16_t highAddr, uint16_t lowAddr, uint8_t reserved, int timeOut,
                                               QString tag, CommResults result, bool flag, QByteArray data,
                                               int length, enum_ProtoType code, ReadTypes readType)
    : PackageBase(timeOut, std::move(tag), code, readType, result), m_portName(std::move(portName)),
      m_source(source), m_destination(destination), m_deviceType(deviceType), m_port(port),
      m_boardAddress(boardAddress), m_highAddr(highAddr), m_lowAddr(lowAddr), m_reserved(reserved), m_flag(flag),
      m_data(std::move(data)), m_length(static_cast<uint16_t>(length))
{
}

PackageRequestProto3rd::PackageRequestProto3rd(QString portName, uint8_t source, uint8_t destination,
                                               uint8_t deviceType, uint8_t port, uint16_t boardAddress,
                                               uint16_t highAddr, uint16_t lowAddr, uint8_t reserved, int timeOut,
                                               QString tag, CommResults result, int length, enum_ProtoType code,
                                               ReadTypes readType)
    : PackageRequestProto3rd(std::move(portName), source, destination, deviceType, port, boardAddress, highAddr,
                             lowAddr, reserved, timeOut, std::move(tag), result, false, QByteArray(), length, code,
                             readType)
{
}

// The base part comes out empty, so addresses, code and serial number are not carried over. A
// copied write thus has the read code, and ParseSendRequest would give it no data bytes.
PackageRequestProto3rd::PackageRequestProto3rd(const PackageRequestProto3rd& other)
    : PackageBase(other), m_flag(other.m_flag), m_data(other.m_data), m_length(other.m_length)
{
}

// The target keeps its own serial number, code and addresses; only its payload is replaced.
PackageRequestProto3rd& PackageRequestProto3rd::operator=(const PackageRequestProto3rd& other)
{
    m_flag = other.m_flag;
    m_data = other.m_data;
    m_length = other.m_length;
    return *this;
}

QByteArray PackageRequestProto3rd::ParseSendRequest()
{
    // A read carries no data, though its length field still holds the number of bytes asked for: a
    // read of 16 bytes has the bare overhead as its size and 16 in that field.
    const int n = m_code == ENUM_PROTO_WRITE ? m_length : 0;
    // Sized once and zero-filled, so every write below lands inside the frame.
    QByteArray frame(static_cast<int>(zorv::kFrameOverhead) + n, '\0');
    frame[0] = static_cast<char>(zorv::kFrameRequestByte0);
    frame[1] = static_cast<char>(zorv::kFrameRequestByte1);
    frame[off(zorv::kFrameOffAck)] = 0;
    // unPackageReply reads m_serial back from this same field.
    frame[off(zorv::kFrameOffLabels)] = static_cast<char>(m_serial);
    frame[off(zorv::kFrameOffSource)] = static_cast<char>(m_source);
    frame[off(zorv::kFrameOffDestination)] = static_cast<char>(m_destination);
    frame[off(zorv::kFrameOffDeviceType)] = static_cast<char>(m_deviceType);
    frame[off(zorv::kFrameOffPort)] = static_cast<char>(m_port);
    putWord(frame, zorv::kFrameOffBoard, m_boardAddress);
    frame[off(zorv::kFrameOffCode)] = static_cast<char>(m_code);
    frame[off(zorv::kFrameOffReserved)] = static_cast<char>(m_reserved);
    // Low half before high half makes the four bytes one little-endian address: 0x02000017 is
    // written as 17 00 00 02.
    putWord(frame, zorv::kFrameOffRegister, m_lowAddr);
    putWord(frame, zorv::kFrameOffRegister + 2, m_highAddr);
    putWord(frame, zorv::kFrameOffLength, m_length);
    // Padding to n bytes here keeps the loop from reading past data shorter than m_length.
    const QByteArray bytes = firstBytes(m_data, n);
    for (int i = 0; i < n; ++i)
        frame[static_cast<int>(zorv::kFrameDataOffset) + i] = bytes[i];
    // Counts from the first summed byte to the last data byte, the same range ReviseOk sums.
    const int checked = static_cast<int>(zorv::kFrameDataOffset) + n - static_cast<int>(zorv::kFrameCheckStart);
    const uint16_t check = zorv::frameCheckValue(
        reinterpret_cast<const uint8_t*>(frame.constData()) + zorv::kFrameCheckStart, static_cast<size_t>(checked));
    // Must follow all the other writes, since the check value covers them.
    putWord(frame, static_cast<int>(zorv::kFrameDataOffset) + n, check);
    setDataProto(frame);
    return frame;
}

// The unnamed bool only selects this overload; an int argument would be ambiguous with the
// CommResults one.
bool PackageRequestProto3rd::unPackageReply(QByteArray frame, bool)
{
    if (!ReviseOk(frame, 0, frame.size()))
        return false;
    // The ack byte goes into m_commResult and m_ackCode is left as it was; isPackageSuccess needs
    // both to be 0.
    m_commResult = byteAt(frame, zorv::kFrameOffAck);
    m_serial = byteAt(frame, zorv::kFrameOffLabels);
    m_source = byteAt(frame, zorv::kFrameOffSource);
    m_destination = byteAt(frame, zorv::kFrameOffDestination);
    m_deviceType = byteAt(frame, zorv::kFrameOffDeviceType);
    m_port = byteAt(frame, zorv::kFrameOffPort);
    m_boardAddress = wordAt(frame, zorv::kFrameOffBoard);
    // The enum has a fixed underlying type, so a code byte other than 0 or 1 is kept as it is;
    // such a frame gets its header decoded but no data.
    m_code = static_cast<enum_ProtoType>(byteAt(frame, zorv::kFrameOffCode));
    m_reserved = byteAt(frame, zorv::kFrameOffReserved);
    if (m_reserved == 1)
        m_packageType = 1;
    m_lowAddr = wordAt(frame, zorv::kFrameOffRegister);
    m_highAddr = wordAt(frame, zorv::kFrameOffRegister + 2);
    m_length = wordAt(frame, zorv::kFrameOffLength);
    const int dataOffset = static_cast<int>(zorv::kFrameDataOffset);
    // A nonzero length field does not prove that data follows, as a read request shows, so the
    // frame must also have at least one byte beyond the overhead.
    if ((m_code == ENUM_PROTO_READ || m_code == ENUM_PROTO_WRITE) && m_length != 0
        && frame.size() >= static_cast<int>(zorv::kFrameOverhead) + 1) {
        // Never the check value: at most the bytes between the header and the last two.
        const int available = frame.size() - 2 - dataOffset;
        // With a length field of 8 and 5 bytes available, 5 are taken while m_length stays 8, so
        // use the size of data() to bound access to the bytes. They are appended to whatever
        // m_data held before.
        m_data.append(frame.mid(dataOffset, qMin<int>(m_length, available)));
    }
    return true;
}

bool PackageRequestProto3rd::unPackageReply(QByteArray, CommResults) { return true; }

QByteArray PackageRequestProto3rd::data() const { return m_data; }

// ---------------------------------------------------------------------------------------------------------------
// PackageRequestWriteData

PackageRequestWriteData::PackageRequestWriteData(QString portName, uint8_t source, uint8_t destination,
                                                 uint8_t deviceType, uint8_t port, uint16_t boardAddress,
                                                 uint16_t highAddr, uint16_t lowAddr, uint8_t reserved, int timeOut,
                                                 QString tag, bool flag, QByteArray data, int length)
    : PackageRequestWriteData(std::move(portName), source, destination, deviceType, port, boardAddress, highAddr,
                              lowAddr, reserved, timeOut, std::move(tag), 0, flag, std::move(data), length)
{
}

// Cutting or padding the data here means data() already shows what will be sent: 3 bytes with
// length 5 gain two zeros.
PackageRequestWriteData::PackageRequestWriteData(QString portName, uint8_t source, uint8_t destination,
                                                 uint8_t deviceType, uint8_t port, uint16_t boardAddress,
                                                 uint16_t highAddr, uint16_t lowAddr, uint8_t reserved, int timeOut,
                                                 QString tag, CommResults result, bool flag, QByteArray data,
                                                 int length)
    : PackageRequestProto3rd(std::move(portName), source, destination, deviceType, port, boardAddress, highAddr,
                             lowAddr, reserved, timeOut, std::move(tag), result, flag, firstBytes(data, length),
                             length, ENUM_PROTO_WRITE, 0)
{
}

PackageRequestWriteData::PackageRequestWriteData(const PackageRequestWriteData& other)
    : PackageRequestProto3rd(other)
{
}

// Unlike the base class's assignment, this leaves m_flag as it was.
PackageRequestWriteData& PackageRequestWriteData::operator=(const PackageRequestWriteData& other)
{
    m_data = other.m_data;
    m_length = other.m_length;
    return *this;
}

// ---------------------------------------------------------------------------------------------------------------
// PackageRequestReadData3rd

PackageRequestReadData3rd::PackageRequestReadData3rd(QString portName, uint8_t source, uint8_t destination,
                                                     uint8_t deviceType, uint8_t port, uint16_t boardAddress,
                                                     uint16_t highAddr, uint16_t lowAddr, uint8_t reserved,
                                                     int timeOut, QString tag, int length)
    : PackageRequestReadData3rd(std::move(portName), source, destination, deviceType, port, boardAddress,
                                highAddr, lowAddr, reserved, timeOut, std::move(tag), 0, length)
{
}

// The length is kept twice: in 16 bits for the frame and in full in m_dataLength. setDataLength
// changes only the latter, not what ParseSendRequest writes.
PackageRequestReadData3rd::PackageRequestReadData3rd(QString portName, uint8_t source, uint8_t destination,
                                                     uint8_t deviceType, uint8_t port, uint16_t boardAddress,
                                                     uint16_t highAddr, uint16_t lowAddr, uint8_t reserved,
                                                     int timeOut, QString tag, CommResults result, int length)
    : PackageRequestProto3rd(std::move(portName), source, destination, deviceType, port, boardAddress, highAddr,
                             lowAddr, reserved, timeOut, std::move(tag), result, length, ENUM_PROTO_READ, 0),
      m_dataLength(static_cast<uint32_t>(length))
{
}

// Starts from the default base, so even the 16-bit frame length is 0 in the copy.
PackageRequestReadData3rd::PackageRequestReadData3rd(const PackageRequestReadData3rd& other)
    : PackageRequestProto3rd(), m_replyData(other.m_replyData), m_dataLength(other.m_dataLength)
{
}

PackageRequestReadData3rd& PackageRequestReadData3rd::operator=(const PackageRequestReadData3rd& other)
{
    m_replyData = other.m_replyData;
    m_dataLength = other.m_dataLength;
    return *this;
}

QByteArray PackageRequestReadData3rd::data() const { return m_replyData; }

// ---------------------------------------------------------------------------------------------------------------
// NotifyStruct, WndPackageBase

NotifyStruct::NotifyStruct() : m_id(QUuid::createUuid().toString()) {}

// Takes ownership, so `package` must come from new and must not be deleted elsewhere unless
// releasePackage gives it up first.
WndPackageBase::WndPackageBase(int wndHandle, PackageBase* package) : m_package(package), m_wndHandle(wndHandle) {}

// Null after releasePackage, which delete accepts; the virtual destructor of PackageBase frees the
// derived package whole.
WndPackageBase::~WndPackageBase() { delete m_package; }

