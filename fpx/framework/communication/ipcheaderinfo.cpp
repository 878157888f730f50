/*
 * Puts the link's envelope in front of a frame and takes it off again. AssembleMessage reads the
 * payload through the pointer given at construction, so that array must outlive the call;
 * UnpackMessage needs no object.
 */
#include "ipcheaderinfo.h"

#include "ipcheader.h"
#include "thirdproto.h"

#include <QDebug>

#include <cstdint>

IpcHeaderInfo::IpcHeaderInfo(QByteArray* payload, unsigned payloadLength, unsigned uiid, unsigned labelCount,
                             unsigned result, unsigned detail, unsigned short smallLabel, unsigned short largeLabel)
    : m_uiid(uiid), m_labelCount(labelCount), m_result(result), m_detail(detail), m_smallLabel(smallLabel),
      m_largeLabel(largeLabel), m_payloadLength(payloadLength), m_payload(payload)
{
}

IpcHeaderInfo::IpcHeaderInfo(QByteArray* payload) : m_payload(payload) {}

bool IpcHeaderInfo::AssembleMessage(QByteArray& out)
{
    if (m_payload == nullptr)
        return false;
    qDebug().noquote() << "before:3" << m_payload->toHex(' ');
    // Tests the length the caller stated. The one-argument constructor leaves it at 0, so a
    // payload alone is not enough to assemble a message.
    if (m_payloadLength < zorv::kFrameOverhead)
        return false;
    // Never more payload than the array holds.
    const unsigned length = qMin<unsigned>(m_payloadLength, static_cast<unsigned>(m_payload->size()));
    // The size counts the envelope too: 100 payload bytes give a size of 128 and a payloadLength
    // of 100.
    m_size = length + zorv::kIpcHeaderSize;
    ipcHeaderInfo header;
    header.uiid = m_uiid;
    header.labelCount = m_labelCount;
    header.size = m_size;
    header.result = m_result;
    header.detail = m_detail;
    header.smallLabel = m_smallLabel;
    header.largeLabel = m_largeLabel;
    header.payloadLength = length;
    uint8_t envelope[zorv::kIpcHeaderSize];
    zorv::encodeIpcHeader(header, envelope);
    out = QByteArray(reinterpret_cast<const char*>(envelope), static_cast<int>(sizeof envelope));
    out.append(m_payload->constData(), static_cast<int>(length));
    return true;
}

bool IpcHeaderInfo::UnpackMessage(const char* data, int len, QByteArray& out)
{
    const int envelope = static_cast<int>(zorv::kIpcHeaderSize);
    if (data == nullptr || len < envelope + static_cast<int>(zorv::kFrameOverhead))
        return false;
    // Whatever `out` held stays behind the new bytes, unlike in AssembleMessage, which replaces
    // it.
    out.prepend(QByteArray(data + envelope, len - envelope));
    return true;
}
