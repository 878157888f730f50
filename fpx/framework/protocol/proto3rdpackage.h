#pragma once
// The panel's object for one third-protocol frame: a request it builds and sends to the daemon (a write with data
// or a read asking for a number of bytes), or an answer, report or request copy that arrives. The bytes are the
// daemon's frame (common/thirdproto.h): header, ack, labels (the package's serial number), source, destination,
// device type, port, board address, code, reserved byte, register address, length, data, check value.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

using CommResults = uint32_t;   // a decoded frame's ack byte
using AckResults = uint32_t;
using PackageType = uint32_t;   // 1 for a decoded frame whose reserved byte is 1
using ReadTypes = uint32_t;

enum enum_ProtoType : uint32_t {
    ENUM_PROTO_READ = 0,
    ENUM_PROTO_WRITE = 1,
};

class PackageBase : public QObject {
    Q_OBJECT

public:
    PackageBase();
    // Takes the next serial number (the class-wide counter wraps from 255 to 0).
    PackageBase(int timeOut, QString tag, enum_ProtoType code, ReadTypes readType, CommResults result);
    // Packages are not copied: a copy is an empty package, an assignment changes nothing.
    PackageBase(const PackageBase& other);
    PackageBase& operator=(const PackageBase& other);
    ~PackageBase() override;

    int getTimeOut() const { return m_timeOut; }
    void setTimeOut(int timeOut) { m_timeOut = timeOut; }
    CommResults getCommResult() const { return m_commResult; }
    void setCommResults(CommResults& result) { m_commResult = result; }
    AckResults getAckCode() const { return m_ackCode; }
    void setAckCode(AckResults& code) { m_ackCode = code; }
    PackageType getPackageType() const { return m_packageType; }
    void setPackageType(PackageType type) { m_packageType = type; }
    uint8_t getSerialNum() const { return m_serial; }
    void setSerialNum(int serial) { m_serial = static_cast<uint8_t>(serial); }
    QString getTag() const { return m_tag; }
    void setTag(QString& tag) { m_tag = tag; }
    QByteArray getDataProto() const { return m_frame; }
    void setDataProto(QByteArray& frame) { m_frame = frame; }
    enum_ProtoType getCode() const { return m_code; }

    // Both the communication result and the ack code are 0.
    bool isPackageSuccess() const { return m_commResult == 0 && m_ackCode == 0; }

    // Adds bytes start .. start + count - 1 of `frame` to `*sum` (seeded with 0x5555 by the caller); a position
    // beyond the end adds 0.
    static void CacuRevise(QByteArray frame, int start, int count, int* sum);
    // The check value at the end of `frame[start, start + length)`: the sum of bytes 2 to length - 3 against the
    // last two bytes, little-endian; a missing byte reads as 0.
    static bool ReviseOk(QByteArray frame, int start, int length);

    virtual QByteArray data() const;

    static uint8_t serialNum; // the next package's serial number

signals:
    // Declared for the request life cycle; nothing emits them.
    void BeginRequestEvent(void* sender, PackageBase* args);
    void CompleteRequestEvent(void* sender, PackageBase* args);

protected:
    CommResults m_commResult = 0;
    AckResults m_ackCode = 0;
    PackageType m_packageType = 0;
    uint8_t m_serial = 0;
    QString m_tag;
    QByteArray m_frame;
    int m_timeOut = 0;
    enum_ProtoType m_code = ENUM_PROTO_READ;
    ReadTypes m_readType = 0;
};

class PackageRequestProto3rd : public PackageBase {
    Q_OBJECT

public:
    PackageRequestProto3rd();
    PackageRequestProto3rd(QString portName, uint8_t source, uint8_t destination, uint8_t deviceType, uint8_t port,
                           uint16_t boardAddress, uint16_t highAddr, uint16_t lowAddr, uint8_t reserved,
                           int timeOut, QString tag, CommResults result, bool flag, QByteArray data, int length,
                           enum_ProtoType code, ReadTypes readType);
    // The read form: no flag and no data.
    PackageRequestProto3rd(QString portName, uint8_t source, uint8_t destination, uint8_t deviceType, uint8_t port,
                           uint16_t boardAddress, uint16_t highAddr, uint16_t lowAddr, uint8_t reserved,
                           int timeOut, QString tag, CommResults result, int length, enum_ProtoType code,
                           ReadTypes readType);
    // Copies the data, the length and the flag only.
    PackageRequestProto3rd(const PackageRequestProto3rd& other);
    PackageRequestProto3rd& operator=(const PackageRequestProto3rd& other);

    // Writes the request frame, keeps it as the package's frame and returns it.
    QByteArray ParseSendRequest();
    // Checks and decodes a received frame into this package; false, nothing stored, for a wrong check value.
    bool unPackageReply(QByteArray frame, bool unused);
    bool unPackageReply(QByteArray frame, CommResults result);

    uint16_t getReplyDataLength() const { return m_length; }
    uint16_t getHighAddr() const { return m_highAddr; }
    uint16_t getLowAddr() const { return m_lowAddr; }
    uint8_t getDeviceType() const { return m_deviceType; }
    uint8_t getSource() const { return m_source; }
    uint8_t getDestination() const { return m_destination; }
    uint8_t getPort() const { return m_port; }
    uint16_t getBoardAddress() const { return m_boardAddress; }
    uint8_t getReserved() const { return m_reserved; }
    QString getPortName() const { return m_portName; }
    // The register address: high half << 16 | low half.
    uint32_t registerAddress() const { return uint32_t(m_highAddr) << 16 | m_lowAddr; }

    QByteArray data() const override;

protected:
    QString m_portName;
    uint8_t m_source = 0;
    uint8_t m_destination = 0;
    uint8_t m_deviceType = 0;
    uint8_t m_port = 0;
    uint16_t m_boardAddress = 0;
    uint16_t m_highAddr = 0;
    uint16_t m_lowAddr = 0;
    uint8_t m_reserved = 0;
    bool m_flag = false;
    QByteArray m_data;
    uint16_t m_length = 0; // a write's data length, a read's requested length
};

class PackageRequestWriteData : public PackageRequestProto3rd {
    Q_OBJECT

public:
    // A write (code 1) of the first `length` bytes of `data` (zeros where it holds fewer).
    PackageRequestWriteData(QString portName, uint8_t source, uint8_t destination, uint8_t deviceType, uint8_t port,
                            uint16_t boardAddress, uint16_t highAddr, uint16_t lowAddr, uint8_t reserved,
                            int timeOut, QString tag, bool flag, QByteArray data, int length);
    PackageRequestWriteData(QString portName, uint8_t source, uint8_t destination, uint8_t deviceType, uint8_t port,
                            uint16_t boardAddress, uint16_t highAddr, uint16_t lowAddr, uint8_t reserved,
                            int timeOut, QString tag, CommResults result, bool flag, QByteArray data, int length);
    PackageRequestWriteData(const PackageRequestWriteData& other);
    PackageRequestWriteData& operator=(const PackageRequestWriteData& other);
};

class PackageRequestReadData3rd : public PackageRequestProto3rd {
    Q_OBJECT

public:
    // A read (code 0) asking for `length` bytes.
    PackageRequestReadData3rd(QString portName, uint8_t source, uint8_t destination, uint8_t deviceType,
                              uint8_t port, uint16_t boardAddress, uint16_t highAddr, uint16_t lowAddr,
                              uint8_t reserved, int timeOut, QString tag, int length);
    PackageRequestReadData3rd(QString portName, uint8_t source, uint8_t destination, uint8_t deviceType,
                              uint8_t port, uint16_t boardAddress, uint16_t highAddr, uint16_t lowAddr,
                              uint8_t reserved, int timeOut, QString tag, CommResults result, int length);
    // Copies the reply data and the data length only.
    PackageRequestReadData3rd(const PackageRequestReadData3rd& other);
    PackageRequestReadData3rd& operator=(const PackageRequestReadData3rd& other);

    unsigned dataLength() const { return m_dataLength; }
    void setDataLength(unsigned length) { m_dataLength = length; }

    QByteArray data() const override;

private:
    QByteArray m_replyData; // nothing fills it
    uint32_t m_dataLength = 0;
};

// A received frame that passed its check value, waiting in the third-protocol object's notify list.
class NotifyStruct : public QObject {
    Q_OBJECT

public:
    NotifyStruct();

    QString getId() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    void* reply() const { return m_reply; }
    void setReply(void* reply) { m_reply = reply; }
    QByteArray getByteArrayInfo() const { return m_frame; }
    void setByteArrayInfo(const QByteArray& frame) { m_frame = frame; }
    int wndHandle() const { return m_wndHandle; }
    void setWndHandle(int handle) { m_wndHandle = handle; }
    CommResults getCommResults() const { return m_result; }
    void setCommResults(CommResults result) { m_result = result; }
    PackageBase* packe() const { return m_package; }
    void setPacke(PackageBase* package) { m_package = package; }

private:
    QString m_id; // a new UUID's text
    void* m_reply = nullptr;
    QByteArray m_frame;
    int m_wndHandle = 0;
    CommResults m_result = 0;
    PackageBase* m_package = nullptr; // not owned
};

// One entry of the third-protocol object's pending-request list; it owns its package.
class WndPackageBase : public QObject {
    Q_OBJECT

public:
    WndPackageBase() = default;
    WndPackageBase(int wndHandle, PackageBase* package);
    ~WndPackageBase() override;
    WndPackageBase(const WndPackageBase&) = delete;
    WndPackageBase& operator=(const WndPackageBase&) = delete;

    PackageBase* package() const { return m_package; }
    // Takes `package` over; one it held before is deleted.
    void setPackage(PackageBase* package)
    {
        if (package != m_package)
            delete m_package;
        m_package = package;
    }
    // Gives the package up to the caller.
    PackageBase* releasePackage()
    {
        PackageBase* p = m_package;
        m_package = nullptr;
        return p;
    }
    int wndHandle() const { return m_wndHandle; }
    void setWndHandle(int handle) { m_wndHandle = handle; }

private:
    PackageBase* m_package = nullptr;
    int m_wndHandle = 0;
};

