/*
 * Answers the picture list and the OSD control record, and takes picture selections and OSD
 * changes. PictureCtrl_Paras splits requests by direction, then by offset: a selection goes
 * straight to the picture store, other writes go to writeRecord, which edits a copy of the data
 * model's record and queues it. The inventory is rebuilt from the stored heads for each read that
 * asks for it. A non-zero result is logged by the check step and ends as JSHL_invalidCMD in the
 * ack.
 */
#include "addr_logo.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "data_osdbkglogo.h"
#include "driverutil.h"
#include "registermap.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kSelection = 0x0000;      // 2 bytes: picture number, file type
constexpr uint32_t kInventoryFirst = 0x0400; // reads up to 0x0FFF answer the inventory
constexpr uint32_t kRecordFirst = 0x1000;    // reads and whole-record writes from here on: the OSD record
constexpr uint8_t kPriorityBelow = 14;

// The field registers of the OSD record: a write of exactly `length` bytes at `offset` sets the field.
enum class Field { OnOrOff, Priority, ImageID, StartX, StartY };
constexpr struct {
    uint32_t offset;
    uint16_t length;
    Field field;
} kFieldWrites[] = {
    {0x1000, 1, Field::OnOrOff}, {0x1001, 1, Field::Priority}, {0x1003, 1, Field::ImageID},
    {0x1020, 4, Field::StartX},  {0x1024, 4, Field::StartY},
};

// Builds the value from little-endian bytes whatever the host order. Widening to unsigned before
// the shift keeps a top byte of 0x80 or more from overflowing int: 9C FF FF FF gives 0xFFFFFF9C,
// which is -100.
int32_t le32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8
                                | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The refusal line stays bare because the check step's line already carries the result.
constexpr LeafLines kLogoLines = [] {
    LeafLines l;
    l.failed = "LOGO paras fail";
    l.refusedNamesAddr = false;
    l.refusedNamesResult = false;
    return l;
}();

bool validPicture(uint32_t No)
{
    // Only the success of the lookup counts; the head itself is discarded.
    PictureBasicPara_T head;
    return Data_OSDBKGLOGO::StoredHead(No, head);
}

} // namespace

void ReportPcPresence(const KRX_proto3rd* msg)
{
    // The panel's own writes are not reported back to it.
    if (Tprocess_ctl::IsFromFpx(&msg->ipcHeader))
        return;
    const uint8_t heartbeat = 0;
    Tprocess_ctl::SendParaToFpx(zorv::reg::kHeartbeatReport, &heartbeat, 1);
}

VNTC_SINGLETON(Addr_OSD_BKG_LOGOCtrl)

Addr_OSD_BKG_LOGOCtrl::Addr_OSD_BKG_LOGOCtrl()
{
    // The lengths here serve the listing; the limits that bind a request are the size checks in
    // PictureCtrl_Paras and writeRecord.
    const struct {
        uint32_t offset;
        const char* name;
        int type;
        int maxLength;
    } rows[] = {{kSelection, "Write", PROTO_W, 1000}, {kRecordFirst, "OSD", PROTO_RW, 8192}};
    size_t r = 0;
    for (const auto& row : rows)
        NameRow(cmd_tblOffset[r++], row.offset, row.name, row.type, Fcmd_len(1, row.maxLength));
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_OSD_BKG_LOGOCtrl::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RunLeaf(this, msg, kLogoLines);
}

JSHL_Type_e Addr_OSD_BKG_LOGOCtrl::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_OSD_BKG_LOGOCtrl::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, PictureCtrl_Paras(msg), kLogoLines);
}

OSDUnionFilePara_T Addr_OSD_BKG_LOGOCtrl::Load_PICInfo()
{
    OSDUnionFilePara_T info;
    // Filling with 0xFF first marks the unused slots, a value no picture number can take. With
    // pictures 0, 3 and 5 valid, the list reads 0, 3, 5, 0xFF and so on, and the total is 3.
    std::memset(&info, 0xFF, sizeof info);
    uint8_t count = 0;
    for (uint32_t n = 0; n < kPictureCount; ++n)
        if (validPicture(n))
            info.Reserved[count++] = static_cast<uint8_t>(n);
    info.validPICTotal = count;
    return info;
}

JSHL_Type_e Addr_OSD_BKG_LOGOCtrl::PictureCtrl_Paras(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t offset = frame.m_uiRegisterUnitAddress & 0xFFFF;
    const uint16_t length = frame.m_usValidDataLength;

    if (frame.m_ucCode == JSHL_PROTOREAD) {
        // Reads below the inventory succeed with no bytes added to the answer.
        if (offset < kInventoryFirst)
            return JSHL_OK;
        // A read longer than the record it answers from is refused rather than padded with bytes of nothing.
        if (offset < kRecordFirst) {
            const OSDUnionFilePara_T info = Load_PICInfo();
            // AppendRecordBytes does not check the range itself, so this test must come first: 128
            // bytes are served, 129 refused. The offset only picks the record; the bytes start at
            // its beginning.
            if (length > sizeof info) {
                VNTC_LOG(kTraceError, "read beyond the picture list, length = " << length);
                return JSHL_invalidCMD;
            }
            AppendRecordBytes(msg, info, 0, length);
            return JSHL_OK;
        }
        const OSDLOGOBKGCtrlBasicPara_T record = Data_Global::getInstance()->_OSDPara;
        if (length > sizeof record) {
            VNTC_LOG(kTraceError, "read beyond the OSD record, length = " << length);
            return JSHL_invalidCMD;
        }
        AppendRecordBytes(msg, record, 0, length);
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE) {
        // Everything below indexes the data by the stated length, so this check has to precede the
        // selection and writeRecord.
        if (!CarriesData(frame)) {
            VNTC_LOG(kTraceError, "OSD write without data");
            return JSHL_invalidTypeErr;
        }
        // Sent before the offset is looked at, so a write that is later refused or ignored still
        // counts as a sign of presence.
        ReportPcPresence(msg);
        // Only a two-byte write selects. Any other length at this offset falls through to
        // writeRecord, matches no row there and has no effect.
        if (offset == kSelection && length == 2) {
            Data_OSDBKGLOGO* store = Data_OSDBKGLOGO::getInstance();
            PictureCtrlPara_T& pick = store->OSDUnionCtrlPara.PictureCtrlPara;
            pick.FileID = frame.m_data[0];
            pick.FileType = frame.m_data[1];
            if (pick.FileID >= kPictureCount) {
                // No such picture, whatever the type: nothing sent after it may land on the one selected before.
                VNTC_LOG(kTraceError, "invalid data");
                store->RefuseTransfer();
            } else if (pick.FileType == 0) {
                store->SelectPicture(pick.FileID);
            }
            // An unknown picture number also returns JSHL_OK, so the ack is not turned into a
            // refusal; the store is told instead.
            return JSHL_OK;
        }
        return writeRecord(msg, offset);
    }
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

// Relies on the caller having checked that the frame carries its stated number of bytes. Changes
// are made on a copy, so returning early leaves nothing half applied.
JSHL_Type_e Addr_OSD_BKG_LOGOCtrl::writeRecord(KRX_proto3rd* msg, uint32_t offset)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    const uint8_t* data = frame.m_data.data();
    OSDLOGOBKGCtrlBasicPara_T record = Data_Global::getInstance()->_OSDPara;
    bool setsPicture = false;
    // A write of exactly the record's size replaces all of it, at any offset from kRecordFirst on,
    // and is tested before the single fields.
    if (offset >= kRecordFirst && frame.m_usValidDataLength == sizeof record) {
        std::memcpy(&record, data, sizeof record);
        setsPicture = true;
    } else {
        // Offset and length must both match: four bytes at 0x1020 set the X start, two bytes there
        // match no row.
        const auto* row = std::find_if(std::begin(kFieldWrites), std::end(kFieldWrites), [&](const auto& f) {
            return f.offset == offset && f.length == frame.m_usValidDataLength;
        });
        if (row == std::end(kFieldWrites))
            return JSHL_OK; // a control the daemon does not act on
        switch (row->field) {
        case Field::OnOrOff: record.OnOrOff = data[0]; break;
        // The value is reduced to two levels: 0 stays 0, while 1 and 200 both store 14.
        case Field::Priority: record.ImagePriority = data[0] != 0 ? kPriorityBelow : 0; break;
        case Field::ImageID:
            record.ImageID = data[0];
            setsPicture = true;
            break;
        case Field::StartX: record.DisplayStartX = le32(data); break;
        case Field::StartY: record.DisplayStartY = le32(data); break;
        }
    }
    // Pictures are numbered 0 to 7: no other number has a stored picture or a slot in the picture memory.
    if (setsPicture && record.ImageID >= kPictureCount) {
        VNTC_LOG(kTraceError, "invalid data: picture " << record.ImageID);
        return JSHL_invalidCMD;
    }
    // Even a one-byte field write queues the full record, with the other fields as they stood in
    // the data model when it was copied.
    QueueChange(msg, OSDParaInfoKey, record);
    return JSHL_OK;
}

// Has the signature that RouteToMember calls through a row's called_fun, and forwards to the
// single instance.
JSHL_Type_e Ssh_cmdPictureCtrl(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_OSD_BKG_LOGOCtrl::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printPictureCtrl(KRX_proto3rd* frame)
{
    return Addr_OSD_BKG_LOGOCtrl::getInstance()->Ssh_print(frame);
}

} // namespace ZORV_VNTC
