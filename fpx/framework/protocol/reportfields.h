#pragma once
// The report parsers' reading of a message's data: little-endian fields, and a byte at or beyond the message's
// length (or its data) reading as 0, so that no parser reads past what arrived.

#include "proto3rdmessage.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace ZORV {

class ReportFields {
public:
    explicit ReportFields(const stMessageHandle* msg)
        : ReportFields(msg->data, msg->length)
    {
    }
    // A record of `length` bytes held in `data` (which outlives the reader).
    ReportFields(const QByteArray& data, uint32_t length)
        : m_data(data), m_size(std::min<uint32_t>(length, static_cast<uint32_t>(data.size())))
    {
    }

    uint32_t size() const { return m_size; }
    uint8_t u8(uint32_t offset) const
    {
        return offset < m_size ? static_cast<uint8_t>(m_data[static_cast<int>(offset)]) : 0;
    }
    uint16_t u16(uint32_t offset) const { return static_cast<uint16_t>(u8(offset) | u8(offset + 1) << 8); }
    uint32_t u32(uint32_t offset) const
    {
        return uint32_t(u16(offset)) | uint32_t(u16(offset + 2)) << 16;
    }
    int32_t i32(uint32_t offset) const { return static_cast<int32_t>(u32(offset)); }

    // Decimal texts as the store keeps them.
    static QString text(int64_t value) { return QString::number(value); }

private:
    const QByteArray& m_data;
    uint32_t m_size;
};

} // namespace ZORV
