#pragma once
// What the leaf register blocks share: the leaf path that turns a failed handler into ack 4, the test for a write
// that carries its data, laying written bytes over a copy of a record, and queueing one change message.

#include "changekeys.h"
#include "mcuprocessthread.h"
#include "tshl_ctl.h"
#include "vntctrace.h"

#include <cstdint>
#include <cstring>

namespace ZORV_VNTC {

// The common leaf path: the handler's non-zero result is first stored in the ack, then the ack becomes 4.
template <class Block>
JSHL_Type_e RunLeaf(Block* block, KRX_proto3rd* msg)
{
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & 0xFFFF;
    const JSHL_Type_e result = block->Ssh_cmdCheckAndExcute(offset, msg);
    if (result != JSHL_OK) {
        msg->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "invalid register access, addr = " << offset << " result = " << static_cast<int>(result));
    } else {
        VNTC_LOG(kTraceInfo, "valid register access, addr = " << offset);
    }
    return result;
}

// Stores a handler's non-zero result in the ack, with its trace line.
inline JSHL_Type_e AckResult(KRX_proto3rd* msg, JSHL_Type_e result)
{
    if (result != JSHL_OK) {
        msg->proto.m_ucAck = static_cast<uint8_t>(result);
        VNTC_LOG(kTraceError, "register access failed, result = " << static_cast<int>(result));
    }
    return result;
}

// A write with as many data bytes as its length names, and at least one.
inline bool CarriesData(const ThirdProtoVNTCMsg& frame)
{
    return frame.m_usValidDataLength > 0 && frame.m_data.size() >= frame.m_usValidDataLength;
}

// Lays the written bytes over `record` from `offset` on; bytes beyond the record are not laid.
template <class Record>
void LayOver(Record& record, uint32_t offset, const ThirdProtoVNTCMsg& frame)
{
    static_assert(zorv::isFlashRecord<Record>, "records move as bytes");
    if (offset >= sizeof(Record))
        return;
    uint8_t bytes[sizeof(Record)];
    std::memcpy(bytes, &record, sizeof bytes);
    size_t n = frame.m_usValidDataLength;
    if (n > sizeof bytes - offset)
        n = sizeof bytes - offset;
    if (n > frame.m_data.size())
        n = frame.m_data.size();
    if (n == 0)
        return;
    std::memcpy(bytes + offset, frame.m_data.data(), n);
    std::memcpy(&record, bytes, sizeof bytes);
}

// Appends `length` bytes of `record` from `offset` on to the answer; the caller has checked the range.
template <class Record>
void AppendRecordBytes(KRX_proto3rd* msg, const Record& record, uint32_t offset, uint32_t length)
{
    uint8_t bytes[sizeof(Record)];
    std::memcpy(bytes, &record, sizeof bytes);
    msg->proto.m_data.insert(msg->proto.m_data.end(), bytes + offset, bytes + offset + length);
}

// One change message with the request's envelope; the worker takes ownership.
template <class Payload>
void QueueChange(KRX_proto3rd* msg, _ValueChanged_Table key, const Payload& payload)
{
    static_assert(zorv::isFlashRecord<Payload>, "change payloads move as bytes");
    auto* block = new MCUProcessDataBlock();
    block->ipcHeader = msg->ipcHeader;
    block->m_key = key;
    block->setData(&payload, static_cast<int>(sizeof payload));
    McuIProcessThread::instance()->addMessageToList(block);
}

} // namespace ZORV_VNTC
