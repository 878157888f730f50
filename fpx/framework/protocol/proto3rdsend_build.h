#pragma once
// What the sender's handlers share: the standard addressing of a catalogue builder, the value texts as numbers,
// little-endian records, the data log lines and the one-frame send with the handler's own failure line.

#include "paraprocess.h"
#include "proto3rdpackage.h"
#include "proto3rdsend.h"
#include "tgprotocolparser3rd.h"

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <cmath>
#include <cstdint>

namespace ZORV::sendbuild {

// A catalogue builder with the standard addressing: local port, destination 0, any port and board, time-out 10,
// flag false, no tag; then the data and the row's index arguments, if any.
template <class Row, class... Index>
PackageRequestWriteData* build(const Row& row, const QByteArray& data, Index... index)
{
    return row(DESPORTNAME, 0, 255, 0xFFFF, 10, false, QString(), data, static_cast<uint8_t>(index)...);
}

// Value texts as decimal numbers; a text that is not such a number is 0.
inline uint16_t u16(const QString& text) { return text.toUShort(); }
inline int16_t s16(const QString& text) { return text.toShort(); }
inline uint32_t u32(const QString& text) { return text.toUInt(); }
inline int32_t s32(const QString& text) { return text.toInt(); }
inline char low(uint32_t value) { return static_cast<char>(value & 0xFF); }

// A number truncated to an unsigned 32-bit integer as the device's integer conversion wraps it; a value that no
// 64-bit integer holds (or not a number) is 0, so that no text makes the conversion undefined.
inline uint32_t truncated(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

// A time or a rate in hundredths, computed in single precision as the device does (59.94 gives 5994, 23.976
// 2397), low 16 bits.
inline uint16_t hundredthsSingle(const QString& text)
{
    const float scaled = text.toFloat() * 100.0f;
    return static_cast<uint16_t>(truncated(static_cast<double>(scaled)) & 0xFFFF);
}

inline void le16(QByteArray& bytes, uint32_t value)
{
    bytes.append(low(value));
    bytes.append(low(value >> 8));
}

inline void le32(QByteArray& bytes, uint32_t value)
{
    le16(bytes, value);
    le16(bytes, value >> 16);
}

inline QByteArray oneByte(uint32_t value) { return QByteArray(1, low(value)); }

inline void logData(const QByteArray& data) { qDebug().noquote() << "parsedata:" << data.toHex(' '); }

inline void logInput(const QString& value, const QByteArray& data)
{
    qDebug().noquote() << "inputstr:" << value << "--parsedata:" << data.toHex(' ');
}

// Hands the package's frame to the daemon link and releases the package: 0, or 3 after `failure`.
inline int send(PackageRequestWriteData* package, const char* failure = "SendMsg Faild!")
{
    const int result = Proto3rdSend::SendMsgFromCommunication(package);
    delete package;
    if (result != Proto3rdSend::kDone) {
        qDebug() << failure;
        return Proto3rdSend::kSendFailed;
    }
    return Proto3rdSend::kDone;
}

// The current text of another item, as the store holds it (the changed one included); null when the sender has
// no parameter processor.
inline QString item(int index)
{
    if (Proto3rdSend::m_pParaProcess == nullptr)
        return QString();
    return Proto3rdSend::m_pParaProcess->GetParaFromIndex(static_cast<ENUM_MenuIndex>(index));
}

// A handler that sends a record of other items needs the processor to read them.
inline bool haveStore()
{
    if (Proto3rdSend::m_pParaProcess != nullptr)
        return true;
    qDebug() << "ParaProcess OBJ faild!";
    return false;
}

} // namespace ZORV::sendbuild
