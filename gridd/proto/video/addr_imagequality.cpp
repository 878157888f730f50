/*
 * Serves register reads and writes of the image-quality record held by Data_Imagequality. A
 * request enters at Ssh_cmdImagequality, the group object routes it by its address bits, and the
 * block object checks the range before it reads or writes. Reads are answered directly from the
 * stored record. Writes see that record only through a const reference: they build a changed copy
 * and hand it to QueueChange, in one of three forms chosen by the length alone.
 */
#include "addr_imagequality.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_imagequality.h"
#include "singleton.h"

namespace ZORV_VNTC {

namespace {

// Keeps address bits 8 to 11: 0x1305002D gives key 0x0000, the one block, while 0x13050100 gives
// 0x0100, for which no row is filled in.
constexpr uint32_t kGroupMask = 0x0F00;
constexpr uint32_t kInputSubKey = 0x0000;
constexpr uint32_t kQualityBase = 0x13050000;
constexpr uint32_t kRecordSize = sizeof(IMQua_T);
constexpr uint32_t kEntrySize = sizeof(ImageQuality_T);

struct NamedRow {
    uint32_t offset;
    const char* name;
    int minLength;
};
// Offsets within the first entry only. Offset 6 is absent because the hue takes two bytes, 5 and
// 6.
constexpr NamedRow kInputRows[] = {
    {0, "Input Source1 Code", 1},
    {1, "Input Source1 Brightness", 1},
    {2, "Input Source1 Contrast", 1},
    {3, "Input Source1 Sharpness", 1},
    {4, "Input Source1 Saturation", 1},
    {5, "Input Source1 Hue", 2},
    {7, "Input Source1 Gamma", 1},
    {8, "Input Source1 ColorT Red Bri", 1},
    {9, "Input Source1 ColorT Green Bri", 1},
    {10, "Input Source1 ColorT Blue Bri", 1},
    {11, "Input Source1 Card No", 1},
    {12, "Input Source1 Color Temperature", 2},
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The group.

VNTC_SINGLETON(Addr_Imagequality)

Addr_Imagequality::Addr_Imagequality()
{
    cmd_tblOffset[0].RegisterAddr = kInputSubKey;
    cmd_tblOffset[0].cmd_str = "global";
    cmd_tblOffset[0].cmd_exp = "status register";
    cmd_tblOffset[0].cmdLen = Fcmd_len(1, 512);
    cmd_tblOffset[0].called_fun = &Ssh_cmdImagequality_Intput;
    cmd_tblOffset[0].print_fun = &Ssh_printImagequality_Input;
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Imagequality::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RouteToMember(m_mapProtoOffsetShl, msg, kGroupMask);
}

JSHL_Type_e Addr_Imagequality::Ssh_print(KRX_proto3rd* msg)
{
    // A null msg is allowed here and lists the block under key 0; the acknowledge code is
    // therefore set only when there is a frame to carry it.
    const uint32_t subKey = msg != nullptr ? msg->proto.m_uiRegisterUnitAddress & kGroupMask : kInputSubKey;
    auto it = m_mapProtoOffsetShl.find(subKey);
    if (it == m_mapProtoOffsetShl.end()) {
        if (msg != nullptr)
            msg->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "invalid register access");
        // An unknown key still returns JSHL_OK; the refusal travels in the frame's m_ucAck.
        return JSHL_OK;
    }
    if (it->second.cmd->print_fun != nullptr)
        return it->second.cmd->print_fun(msg);
    return JSHL_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// The block of the eight entries.

VNTC_SINGLETON(Addr_Imagequality_Input)

Addr_Imagequality_Input::Addr_Imagequality_Input()
{
    size_t i = 0;
    for (const NamedRow& r : kInputRows)
        NameRow(cmd_tblOffset_Input[i++], r.offset, r.name, PROTO_RW, Fcmd_len(r.minLength, 512));
    initData();
    // The listing is built from the second table, which names no register.
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Imagequality_Input::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return RunLeaf(this, msg); }

JSHL_Type_e Addr_Imagequality_Input::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

// The offset argument is unused, because the handler derives the offset from the frame's own
// address.
JSHL_Type_e Addr_Imagequality_Input::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Imagequality_Paras(msg));
}

JSHL_Type_e Addr_Imagequality_Input::Imagequality_Paras(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t offset = frame.m_uiRegisterUnitAddress - kQualityBase;
    const uint32_t length = frame.m_usValidDataLength;
    // A length of 0 has to stop here: in write() it would match neither short form and fall
    // through to the whole-record change.
    if (length == 0 || !WithinRecord(offset, length, kRecordSize)) {
        VNTC_LOG(kTraceError, "invalid length");
        return JSHL_invalidTypeErr;
    }
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        AppendRecordBytes(msg, Data_Imagequality::getInstance()->IMParaReg, offset, length);
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE)
        return write(msg, offset);
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

JSHL_Type_e Addr_Imagequality_Input::write(KRX_proto3rd* msg, uint32_t offset)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "image quality invalid data");
        return JSHL_invalidTypeErr;
    }
    const IMQua_T& stored = Data_Imagequality::getInstance()->IMParaReg;
    const uint32_t length = frame.m_usValidDataLength;
    // One byte: the position gives the group. Offset 45 is group 45 / 20 = 2, byte 45 % 20 = 5.
    // The entry is first copied from the stored record, so its other 19 bytes keep their values in
    // the queued change.
    if (length == 1) {
        _ImageQualityData_T payload;
        std::memset(&payload, 0, sizeof payload);
        payload.group = static_cast<uint8_t>(offset / kEntrySize);
        payload.para = stored.ImageQulityParaReg[payload.group];
        LayOver(payload.para, offset % kEntrySize, frame);
        QueueChange(msg, ImageQulityParaKey, payload);
        return JSHL_OK;
    }
    // Exactly 20 bytes are taken as one complete entry even if the offset is not a multiple of 20,
    // so nothing from the stored record is needed.
    if (length == kEntrySize) {
        // The written entry names its group in its GrpNo byte, wherever it was written.
        _ImageQualityData_T payload;
        std::memset(&payload, 0, sizeof payload);
        payload.group = frame.m_data[offsetof(ImageQuality_T, GrpNo)];
        // The group comes from the sender's data, so it is bounded before anything is queued.
        if (payload.group >= EN_INPUT_GROUP_NUM) {
            VNTC_LOG(kTraceError, "invalid input group " << payload.group);
            return JSHL_invalidTypeErr;
        }
        LayOver(payload.para, 0, frame);
        VNTC_LOG(kTraceInfo, "cur input: " << payload.group);
        QueueChange(msg, ImageQulityParaKey, payload);
        return JSHL_OK;
    }
    // Any other length, such as the two bytes of a hue at offset 5, may cross entries. The change
    // is laid over a full copy and all 160 bytes are queued.
    IMQua_T record = stored;
    LayOver(record, offset, frame);
    QueueChange(msg, ImageQulityParaAllKey, record);
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdImagequality(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Imagequality::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printImagequality(KRX_proto3rd* frame) { return Addr_Imagequality::getInstance()->Ssh_print(frame); }

JSHL_Type_e Ssh_cmdImagequality_Intput(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Imagequality_Input::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printImagequality_Input(KRX_proto3rd* msg)
{
    return Addr_Imagequality_Input::getInstance()->Ssh_print(msg);
}

} // namespace ZORV_VNTC
