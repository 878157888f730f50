/*
 * Serves byte-wise reads and writes of the mosaic record held in the shared data model. A request
 * passes from Ssh_cmd through the check step to InputMosaic_Paras, which checks the range before
 * anything else. Reads copy bytes into the answer; writes patch a copy and queue it whole as a
 * change message. The stored record is not modified here.
 */
#include "addr_inputmosaic.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

namespace ZORV_VNTC {

namespace {
constexpr uint32_t kMosaicBase = 0x13060000;
constexpr unsigned kMosaicRecordSize = sizeof(_InputMosaicPara_t);

// The check step names no block of its own.
constexpr LeafLines kMosaicLines = [] {
    LeafLines l;
    l.failed = "invalid register access";
    return l;
}();
} // namespace

VNTC_SINGLETON(Addr_InputMosaic)

Addr_InputMosaic::Addr_InputMosaic()
{
    NameRow(cmd_tblOffset[0], 0, "input mosiac", PROTO_RW);
    BuildRegisterIndex(cmd_tblOffset, 2, m_mapProtoOffsetShl, false);
}

// A failed handler's own code reaches the ack in the check step first; RunLeaf then overwrites it
// with JSHL_invalidCMD, while the returned result keeps the code.
JSHL_Type_e Addr_InputMosaic::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return RunLeaf(this, msg, kMosaicLines); }

JSHL_Type_e Addr_InputMosaic::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_InputMosaic::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, InputMosaic_Paras(msg), kMosaicLines);
}

JSHL_Type_e Addr_InputMosaic::InputMosaic_Paras(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t length = frame.m_usValidDataLength;
    // Unsigned subtraction: an address below the base wraps to a huge offset, which the range
    // check refuses. With 48 bytes, offset 44 takes length 4 but not 5.
    const uint32_t offset = frame.m_uiRegisterUnitAddress - kMosaicBase;

    // The record ends at byte 47: an access beyond it is refused and changes nothing.
    if (!WithinRecord(offset, length, kMosaicRecordSize)) {
        VNTC_LOG(kTraceError, "access beyond the mosaic record, offset = " << offset << " length = " << length);
        return JSHL_invalidCMD;
    }

    const _InputMosaicPara_t& stored = Data_Global::getInstance()->MosaicPara;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        AppendRecordBytes(msg, stored, offset, length);
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE) {
        // A write without data queues the record unchanged.
        if (frame.m_data.size() < length)
            return JSHL_invalidTypeErr;
        // Bytes outside the written range keep their stored values, since the queued message
        // carries the full record.
        _InputMosaicPara_t record = stored;
        LayOver(record, offset, frame);
        QueueChange(msg, InputMosaicParaKey, record);
        return JSHL_OK;
    }
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

JSHL_Type_e Ssh_cmdInputMosaic(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_InputMosaic::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printInputMosaic(KRX_proto3rd* frame) { return Addr_InputMosaic::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
