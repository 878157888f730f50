/*
 * Reads the screen record from memory and turns writes to its one entry into queued changes.
 * Ssh_cmd runs Screen_Paras directly, without RunLeaf, and gives its result to AckResult. A write
 * is laid over a copy of Data_Screen's record, and the entry of that copy is queued under
 * ScreenParaKey; the shared record itself is not changed here.
 */
#include "addr_screen.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "singleton.h"

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kScreenBase = 0x13030000;
constexpr uint32_t kRecordSize = sizeof(ScreenPara_T);
constexpr uint32_t kEntryBase = offsetof(ScreenPara_T, ScrNo);
constexpr uint32_t kEntrySize = sizeof(ScreenPos_T);

// A write that starts at one of these fields of the entry changes the fields it covers.
constexpr uint32_t kEntryFields[] = {
    offsetof(ScreenPos_T, ScrStartX),
    offsetof(ScreenPos_T, ScrStartY),
    offsetof(ScreenPos_T, ScrWidth),
    offsetof(ScreenPos_T, ScrHeight),
};

// Only the exact first byte of a field counts. An offset in the header, or in the middle of a
// field, returns false.
bool startsAField(uint32_t offset)
{
    if (offset < kEntryBase)
        return false;
    for (uint32_t f : kEntryFields)
        if (offset - kEntryBase == f)
            return true;
    return false;
}

} // namespace

VNTC_SINGLETON(Addr_Screen)

Addr_Screen::Addr_Screen()
{
    // Row 0 is filled by hand, with its own explanation text and check function; the second row
    // keeps its default state.
    cmd_tblOffset[0].RegisterAddr = 0;
    cmd_tblOffset[0].cmd_str = "screen info";
    cmd_tblOffset[0].cmd_exp = "screen info register";
    cmd_tblOffset[0].cmdType = 0;
    cmd_tblOffset[0].cmdLen = Fcmd_len(1, 512);
    cmd_tblOffset[0].check_fun = &Ssh_checkFun;
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Screen::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return AckResult(msg, Screen_Paras(msg)); }

JSHL_Type_e Addr_Screen::Ssh_print(KRX_proto3rd*) { return JSHL_OK; }

JSHL_Type_e Addr_Screen::Screen_Paras(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    // A register below the base wraps to a very large offset, far outside the record.
    const uint32_t offset = frame.m_uiRegisterUnitAddress - kScreenBase;
    const uint32_t length = frame.m_usValidDataLength;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        if (!WithinRecord(offset, length, kRecordSize)) {
            VNTC_LOG(kTraceError, "read beyond the screen record, offset = " << offset << " length = " << length);
            return JSHL_invalidTypeErr;
        }
        AppendRecordBytes(msg, Data_Screen::getInstance()->Screen2ParaReg, offset, length);
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE)
        return write(msg, offset);
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

JSHL_Type_e Addr_Screen::write(KRX_proto3rd* msg, uint32_t offset)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    if (!CarriesData(frame))
        return JSHL_invalidTypeErr;
    const uint32_t length = frame.m_usValidDataLength;
    // Must come before LayOver, which copies the frame's bytes into the local record at this
    // offset.
    if (!WithinRecord(offset, length, kRecordSize)) {
        // The layout leaves room for further entries that the record does not hold.
        if (offset >= kRecordSize && (offset - kEntryBase) % kEntrySize == 0) {
            VNTC_LOG(kTraceError, "screen entry " << (offset - kEntryBase) / kEntrySize << " is not held");
            return JSHL_invalidCMD;
        }
        VNTC_LOG(kTraceError, "write beyond the screen record, offset = " << offset << " length = " << length);
        return JSHL_invalidTypeErr;
    }

    // The header is set by nobody; only the entry's fields travel, and those the write does not cover keep their
    // stored values.
    ScreenPara_T record = Data_Screen::getInstance()->Screen2ParaReg;
    // A write of the full record also brings header bytes, but they end in the local copy, as the
    // payload takes the entry alone. A write may start at one field and run on into the next ones.
    if (offset == 0 && length == kRecordSize) {
        LayOver(record, 0, frame);
    } else if (startsAField(offset)) {
        LayOver(record, offset, frame);
    } else {
        // The request is acknowledged as successful although nothing is queued.
        VNTC_LOG(kTraceInfo, "screen write without a field, offset = " << offset);
        return JSHL_OK;
    }
    _ScrPara_T payload;
    payload.output_num = 0;
    // The whole entry is sent, so a write of a single field carries the other fields' current
    // values with it.
    payload.SrcPos = record.ScrNo[0];
    QueueChange(msg, ScreenParaKey, payload);
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdScreen(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Screen::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printScreen(KRX_proto3rd* frame) { return Addr_Screen::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
