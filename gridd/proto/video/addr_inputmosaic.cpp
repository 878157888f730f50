#include "addr_inputmosaic.h"

#include "addr_entries.h"
#include "data_common.h"
#include "mcuprocessthread.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <cstring>

namespace ZORV_VNTC {

namespace {
constexpr uint32_t kMosaicBase = 0x13060000;
constexpr unsigned kMosaicRecordSize = sizeof(_InputMosaicPara_t);
} // namespace

VNTC_SINGLETON(Addr_InputMosaic)

Addr_InputMosaic::Addr_InputMosaic()
{
    cmd_tblOffset[0].RegisterAddr = 0;
    cmd_tblOffset[0].cmd_str = "";
    cmd_tblOffset[0].cmd_exp = "input mosiac";
    cmd_tblOffset[0].cmdType = PROTO_RW;
    cmd_tblOffset[0].cmdLen = Fcmd_len(1, 512);
    cmd_tblOffset[0].check_fun = &Ssh_checkFun;
    BuildRegisterIndex(cmd_tblOffset, 2, m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_InputMosaic::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & 0xFFFF;
    const JSHL_Type_e result = Ssh_cmdCheckAndExcute(offset, msg);
    if (result != JSHL_OK) {
        msg->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "invalid register access, addr = " << offset << " result = " << static_cast<int>(result));
    } else {
        VNTC_LOG(kTraceInfo, "valid register access, addr = " << offset);
    }
    return result;
}

JSHL_Type_e Addr_InputMosaic::Ssh_print(KRX_proto3rd* msg)
{
    Ssh_printRegister(m_mapProtoOffsetShl, msg);
    return JSHL_OK;
}

JSHL_Type_e Addr_InputMosaic::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    const JSHL_Type_e result = InputMosaic_Paras(msg);
    if (result != JSHL_OK) {
        msg->proto.m_ucAck = static_cast<uint8_t>(result);
        VNTC_LOG(kTraceError, "invalid register access, result = " << static_cast<int>(result));
    }
    return result;
}

JSHL_Type_e Addr_InputMosaic::InputMosaic_Paras(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t length = frame.m_usValidDataLength;
    const uint32_t offset = frame.m_uiRegisterUnitAddress - kMosaicBase;

    // The record ends at byte 47: an access beyond it is refused and changes nothing.
    if (offset > kMosaicRecordSize || length > kMosaicRecordSize - offset) {
        VNTC_LOG(kTraceError, "access beyond the mosaic record, offset = " << offset << " length = " << length);
        return JSHL_invalidCMD;
    }

    uint8_t record[kMosaicRecordSize];
    std::memcpy(record, &Data_Global::getInstance()->MosaicPara, kMosaicRecordSize);

    if (frame.m_ucCode == JSHL_PROTOREAD) {
        frame.m_data.insert(frame.m_data.end(), record + offset, record + offset + length);
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE) {
        if (frame.m_data.size() < length)
            return JSHL_invalidTypeErr;
        if (length > 0)
            std::memcpy(record + offset, frame.m_data.data(), length);
        auto* block = new MCUProcessDataBlock();
        block->ipcHeader = msg->ipcHeader;
        block->m_key = InputMosaicParaKey;
        block->setData(record, static_cast<int>(kMosaicRecordSize));
        McuIProcessThread::instance()->addMessageToList(block);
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
