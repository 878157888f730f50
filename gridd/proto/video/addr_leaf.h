#pragma once
// What the register blocks share: naming and listing a leaf's rows, the group's routing to its members, the leaf
// path that turns a failed handler into ack 4, the test for a write that carries its data, laying written bytes
// over a copy of a record, appending a record's bytes to an answer, and queueing one change message.

#include "changekeys.h"
#include "mcuprocessthread.h"
#include "tshl_ctl.h"
#include "vntctrace.h"

#include <cstdint>
#include <cstring>

namespace ZORV_VNTC {

// The trace lines of a leaf's request path. The blocks have their own texts, which those who read the logs know,
// so each block names its own; the path is the same. The defaults are the common path's.
struct LeafLines {
    // The check step, level 0: "<failed>, result = R" (the result only with failedNamesResult).
    const char* failed = "register access failed";
    bool failedNamesResult = true;
    // The refusal with ack 4, level 0: "<refused>, addr = N result = R" (each part only when named). A bound on the
    // offset is refused with the same line, without the result.
    const char* refused = "invalid register access";
    bool refusedNamesAddr = true;
    bool refusedNamesResult = true;
    // How the lines name the offset: "addr = " in decimal, or another name, in hex.
    const char* addrName = "addr";
    bool addrInHex = false;
    // A request served: "<accepted>, addr = N" (the offset only when named).
    const char* accepted = "valid register access";
    bool acceptedNamesAddr = true;
    int acceptedLevel = kTraceInfo;
};

inline constexpr LeafLines kLeafLines {};

// "invalid register access" and "valid register access", naming neither offset nor result.
inline constexpr LeafLines kPlainLines = [] {
    LeafLines l;
    l.refusedNamesAddr = false;
    l.refusedNamesResult = false;
    l.acceptedNamesAddr = false;
    return l;
}();

namespace leafdetail {

struct Refusal {
    const LeafLines& lines;
    unsigned int offset;
    bool namesResult;
    int result;
};

// The offset as a block's lines name it.
struct Offset {
    const LeafLines& lines;
    unsigned int offset;
};

inline CTrace::CLogRecorder& operator<<(CTrace::CLogRecorder& out, const Offset& o)
{
    out << ", " << o.lines.addrName << " = ";
    if (o.lines.addrInHex)
        out << CTrace::hex;
    return out << o.offset;
}

inline CTrace::CLogRecorder& operator<<(CTrace::CLogRecorder& out, const Refusal& r)
{
    out << r.lines.refused;
    if (r.lines.refusedNamesAddr)
        out << Offset {r.lines, r.offset};
    if (r.namesResult)
        out << (r.lines.refusedNamesAddr ? " result = " : ", result = ") << r.result;
    return out;
}

struct Acceptance {
    const LeafLines& lines;
    unsigned int offset;
};

inline CTrace::CLogRecorder& operator<<(CTrace::CLogRecorder& out, const Acceptance& a)
{
    out << a.lines.accepted;
    if (a.lines.acceptedNamesAddr)
        out << Offset {a.lines, a.offset};
    return out;
}

} // namespace leafdetail

// Names one register of a leaf's table for the listing; a leaf's request path never reads its rows.
inline void NameRow(Fshl_cmd& row, uint32_t offset, const char* description, int type, Fcmd_len length = {})
{
    row.RegisterAddr = offset;
    row.cmd_str = "";
    row.cmd_exp = description;
    row.cmdType = type;
    row.cmdLen = length;
    row.check_fun = &Ssh_checkFun;
}

// A leaf's listing: its index on standard output.
inline JSHL_Type_e PrintLeaf(const MAP_INT_Fshl_cmd& index, KRX_proto3rd* msg)
{
    Ssh_printRegister(index, msg);
    return JSHL_OK;
}

// A group's routing: the member whose sub-key (the register address AND `mask`) is in the index gets the request
// and leaves the ack; an unknown sub-key is refused with ack 4, traced at `level`.
inline JSHL_Type_e RouteToMember(MAP_INT_Fshl_cmd& index, KRX_proto3rd* msg, uint32_t mask, int level = kTraceError)
{
    auto it = index.find(msg->proto.m_uiRegisterUnitAddress & mask);
    if (it == index.end()) {
        msg->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(level, "invalid register access");
        return JSHL_OK;
    }
    Fshl_cmd* row = it->second.cmd;
    if (row == nullptr || row->called_fun == nullptr)
        return JSHL_OK;
    return row->called_fun(msg, row, 0);
}

// A leaf's own bound on the offset: refused with ack 4 before any handler runs.
inline JSHL_Type_e RefuseOffset(KRX_proto3rd* msg, unsigned int offset, const LeafLines& lines = kLeafLines)
{
    msg->proto.m_ucAck = JSHL_invalidCMD;
    if (lines.refused != nullptr)
        VNTC_LOG(kTraceError, (leafdetail::Refusal {lines, offset, false, 0}));
    return JSHL_invalidCMD;
}

// Stores a handler's non-zero result in the ack, with the block's line.
inline JSHL_Type_e AckResult(KRX_proto3rd* msg, JSHL_Type_e result, const LeafLines& lines = kLeafLines)
{
    if (result != JSHL_OK) {
        msg->proto.m_ucAck = static_cast<uint8_t>(result);
        if (lines.failedNamesResult)
            VNTC_LOG(kTraceError, lines.failed << ", result = " << static_cast<int>(result));
        else
            VNTC_LOG(kTraceError, lines.failed);
    }
    return result;
}

// The common leaf path on the offset (the register address AND `mask`): the block's check step runs the handler,
// and a non-zero result then becomes ack 4.
template <class Block>
JSHL_Type_e RunLeaf(Block* block, KRX_proto3rd* msg, const LeafLines& lines = kLeafLines, uint32_t mask = 0xFFFF)
{
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & mask;
    const JSHL_Type_e result = block->Ssh_cmdCheckAndExcute(offset, msg);
    if (result != JSHL_OK) {
        msg->proto.m_ucAck = JSHL_invalidCMD;
        if (lines.refused != nullptr)
            VNTC_LOG(kTraceError,
                     (leafdetail::Refusal {lines, offset, lines.refusedNamesResult, static_cast<int>(result)}));
    } else {
        VNTC_LOG(lines.acceptedLevel, (leafdetail::Acceptance {lines, offset}));
    }
    return result;
}

// The path of the blocks that answer a failure with the handler's own code: no ack 4 and no refusal line.
template <class Block>
JSHL_Type_e RunLeafKeepingCode(Block* block, KRX_proto3rd* msg, const LeafLines& lines, uint32_t mask = 0xFFFF)
{
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & mask;
    const JSHL_Type_e result = block->Ssh_cmdCheckAndExcute(offset, msg);
    if (result == JSHL_OK)
        VNTC_LOG(lines.acceptedLevel, (leafdetail::Acceptance {lines, offset}));
    return result;
}

// An access of `length` bytes from `offset` that lies in a record of `size` bytes. The offset names one of the
// record's bytes: one past its end is no register of the record, even for an access of no bytes.
constexpr bool WithinRecord(uint32_t offset, uint32_t length, uint32_t size)
{
    return offset < size && length <= size - offset;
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
void QueueChange(const KRX_proto3rd* msg, int32_t key, const Payload& payload)
{
    static_assert(zorv::isFlashRecord<Payload>, "change payloads move as bytes");
    auto* block = new MCUProcessDataBlock();
    block->ipcHeader = msg->ipcHeader;
    block->m_key = key;
    block->setData(&payload, static_cast<int>(sizeof payload));
    McuIProcessThread::instance()->addMessageToList(block);
}

// A change message without data: the key alone says what to do.
inline void QueueChange(const KRX_proto3rd* msg, int32_t key)
{
    auto* block = new MCUProcessDataBlock();
    block->ipcHeader = msg->ipcHeader;
    block->m_key = key;
    McuIProcessThread::instance()->addMessageToList(block);
}

} // namespace ZORV_VNTC
