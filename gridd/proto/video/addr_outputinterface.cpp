/*
 * Answers register reads and writes for the resolutions of two outputs and for a one-byte switch.
 * Ssh_cmdCheckAndExcute has Outputinterface_Paras turn the register address into an offset, and
 * the message code then leads to read or write. A read copies bytes straight out of the
 * Data_Screen singleton. A resolution write merges its bytes with a copy of the stored record and
 * queues the result as a change, leaving the stored record as it is, while a switch write goes
 * through writeSwitch and is stored at once.
 */
#include "addr_outputinterface.h"

#include "addr_entries.h"
#include "addr_global.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "singleton.h"
#include "tprocess_ctl.h"

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kOutputBase = 0x13040000;
// The preview record is also reached on its own from here, and the preview-output switch at one address.
constexpr uint32_t kPreviewWindow = 0x1400;
// This lies above 0x1400, so read and write must test for it before they try the preview record.
// Otherwise it would count as byte 0xC07 of that record.
constexpr uint32_t kSwitch = 0x2007;
constexpr uint32_t kFrameRateField = offsetof(OutputReSulution_T, OutResFrame);

struct NamedRow {
    uint32_t offset;
    const char* name;
    int minLength;
    int maxLength;
};
// These rows feed the register index that Ssh_print lists from. Neither read nor write consults
// them, so a new row does not make an address readable or writable.
constexpr NamedRow kRows[] = {
    {0, "Resolution Type", 1, 256},
    {1, "width/height Number", 1, 256},
    {2, "Resolution Number", 1, 256},
    {3, "Resolution Hori Active", 2, 256},
    {5, "Resolution Vertical Active", 2, 256},
    {kFrameRateField, "Resolution Framerate", 2, 256},
    {256, "----------max register-----------", 1, 1},
};
// Seven rows go into the eight entries of cmd_tblOffset. An eighth row stops the build until the
// array and this bound are raised together.
static_assert(sizeof kRows / sizeof kRows[0] < 8, "the table ends with an empty row");

} // namespace

VNTC_SINGLETON(Addr_Outputinterface)

Addr_Outputinterface::Addr_Outputinterface()
{
    size_t i = 0;
    for (const NamedRow& r : kRows)
        NameRow(cmd_tblOffset[i++], r.offset, r.name, PROTO_RW, Fcmd_len(r.minLength, r.maxLength));
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Outputinterface::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return RunLeaf(this, msg); }

JSHL_Type_e Addr_Outputinterface::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

// The first argument is ignored because the address is taken from the message itself. The request
// is carried out before AckResult is entered, so bytes that a read appends are already in the
// message by then.
JSHL_Type_e Addr_Outputinterface::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Outputinterface_Paras(msg));
}

JSHL_Type_e Addr_Outputinterface::Outputinterface_Paras(KRX_proto3rd* msg)
{
    // For example, 0x13041402 gives 0x1402, which is byte 2 of the preview record. The subtraction
    // is unsigned: an address below the base wraps to a very large offset and cannot land in the
    // programme record.
    const uint32_t offset = msg->proto.m_uiRegisterUnitAddress - kOutputBase;
    if (msg->proto.m_ucCode == JSHL_PROTOREAD)
        return read(msg, offset);
    if (msg->proto.m_ucCode == JSHL_PROTOWRITE)
        return write(msg, offset);
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

// Reads stay inside the record they start in: the whole record from 0, the preview record from 0x1400, the switch.
JSHL_Type_e Addr_Outputinterface::read(KRX_proto3rd* msg, uint32_t offset)
{
    const Data_Screen* screen = Data_Screen::getInstance();
    const uint32_t length = msg->proto.m_usValidDataLength;
    // A request that runs past the end of the record is refused whole, not shortened, because none
    // of the later branches accepts an offset below 0x1400.
    if (offset < kPreviewWindow && WithinRecord(offset, length, sizeof(OutResPara_T))) {
        AppendRecordBytes(msg, screen->SolutionParaReg, offset, length);
        return JSHL_OK;
    }
    // A read of length 0 succeeds here and adds no byte.
    if (offset == kSwitch && length <= 1) {
        if (length == 1)
            msg->proto.m_data.push_back(screen->pvw_output_change_flg);
        return JSHL_OK;
    }
    if (offset >= kPreviewWindow && WithinRecord(offset - kPreviewWindow, length, sizeof(MvrReSulution_T))) {
        AppendRecordBytes(msg, screen->SolutionParaReg.MvrRes, offset - kPreviewWindow, length);
        return JSHL_OK;
    }
    VNTC_LOG(kTraceError, "read beyond the output records, offset = " << offset << " length = " << length);
    return JSHL_invalidCMD;
}

JSHL_Type_e Addr_Outputinterface::write(KRX_proto3rd* msg, uint32_t offset)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    if (offset == kSwitch && frame.m_usValidDataLength == 1)
        return writeSwitch(msg);

    Data_Screen* screen = Data_Screen::getInstance();
    const OutResPara_T& stored = screen->SolutionParaReg;
    // The written bytes lie over the stored record, so that the fields a write does not cover keep their values.
    _OutReSend_T payload;
    // The preview branch below fills three fields of OutRes, so the others reach the queue as the
    // zeros set here.
    std::memset(&payload, 0, sizeof payload);
    if (offset < kPreviewWindow) {
        // The programme size is the screen's (set through the feature registers); a write here carries the rest.
        OutputReSulution_T pgm = stored.OutputRes;
        // LayOver works on the copy, so a refused write leaves the stored record untouched.
        LayOver(pgm, offset, frame);
        payload.OutputNo = 0;
        payload.ParaMode = 1;
        payload.OutRes = pgm;
        // The two sizes must be put back after the whole-struct assignment above, which would
        // otherwise carry the client's values along. A write that covers both size and rate
        // therefore changes just the rate among these three fields.
        payload.OutRes.OutResHor = stored.OutputRes.OutResHor;
        payload.OutRes.OutResVer = stored.OutputRes.OutResVer;
    } else {
        MvrReSulution_T mvr = stored.MvrRes;
        LayOver(mvr, offset - kPreviewWindow, frame);
        payload.OutputNo = 1;
        payload.ParaMode = 0;
        // The preview record has a type of its own, so its fields are copied one by one. Unlike
        // the programme size, the preview size does come from the client.
        payload.OutRes.OutResHor = mvr.OutResHor;
        payload.OutRes.OutResVer = mvr.OutResVer;
        payload.OutRes.OutResFrame = mvr.OutResFrame;
    }
    VNTC_LOG(kTraceInfo, "OutResHor = " << payload.OutRes.OutResHor);
    VNTC_LOG(kTraceInfo, "OutResVer = " << payload.OutRes.OutResVer);
    VNTC_LOG(kTraceInfo, "OutResFrame = " << payload.OutRes.OutResFrame);
    // No output is timed at a rate of 0 or outside 24 to 120 Hz.
    if (!OutputFrameRateOk(payload.OutRes.OutResFrame)) {
        VNTC_LOG(kTraceError, "invalid frame rate " << payload.OutRes.OutResFrame);
        return JSHL_invalidTypeErr;
    }
    // The flag is raised after the rate check, so a refused write does not announce a change. That
    // check looks at the merged rate: a write that touches another field is still refused when the
    // stored rate is out of range.
    screen->output_change_flg = 1;
    QueueChange(msg, OutResParaKey, payload);
    return JSHL_OK;
}

// The switch takes effect with the next resolution change; the other side learns of it now.
JSHL_Type_e Addr_Outputinterface::writeSwitch(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    // Reading the first byte relies on the checks in write, which comes here after CarriesData has
    // passed and with a length of exactly 1.
    const uint8_t value = frame.m_data[0];
    if (value > 1) {
        VNTC_LOG(kTraceError, "invalid preview-output switch " << value);
        return JSHL_invalidTypeErr;
    }
    Data_Screen::getInstance()->pvw_output_change_flg = value;
    // The sender decides who is told. A value that came from Fpx raises the local change flags,
    // and any other is forwarded to Fpx; sending it back to its source could make the two sides
    // echo each other.
    if (Tprocess_ctl::IsFromFpx(&msg->ipcHeader)) {
        uint8_t* flags = Addr_GlobalData::getInstance()->GlobalData;
        flags[kChangeFlagAny] = 1;
        flags[kChangeFlagOutput] = 1;
    } else {
        Tprocess_ctl::SendParaToFpx(frame.m_uiRegisterUnitAddress, frame.m_data.data(), frame.m_usValidDataLength);
    }
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdOutputinterface(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    // Both free functions forward to the single instance. Ssh_cmd ignores the row and the start
    // index it is given here.
    return Addr_Outputinterface::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printOutputinterface(KRX_proto3rd* frame)
{
    return Addr_Outputinterface::getInstance()->Ssh_print(frame);
}

} // namespace ZORV_VNTC
