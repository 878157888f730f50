/*
 * Stores a picture that arrives chunk by chunk, or hands the stored picture back the same way.
 * Both directions keep their place in the OsdFlag array of Data_OSDBKGLOGO: entry 1 names the
 * picture and entry 2 is the position, so chunks must come in order. A write starts with a head of
 * fixed size and runs until the store reports OsdSendFinished, after which all flags are closed. A
 * new selection is then needed before the next transfer.
 */
#include "addr_picture.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "addr_logo.h"
#include "data_osdbkglogo.h"
#include "driverutil.h"
#include "singleton.h"
#include "vntctrace.h"

#include <algorithm>
#include <vector>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kHighestOffset = 2080;

// A failure is told by the check step's line alone.
constexpr LeafLines kPictureLines = [] {
    LeafLines l;
    l.failed = "picture paras fail";
    l.refused = nullptr;
    return l;
}();

} // namespace

VNTC_SINGLETON(Addr_Picture)

Addr_Picture::Addr_Picture()
{
    // Two rows are named out of the 23 entries, yet the whole array is handed to
    // BuildRegisterIndex.
    const struct {
        uint32_t offset;
        const char* name;
        int type;
        int maxLength;
    } rows[] = {{0, "Read/Write", PROTO_RW, static_cast<int>(kHighestOffset)},
                {kHighestOffset, "----------max register-----------", 0, 1}};
    size_t r = 0;
    for (const auto& row : rows)
        NameRow(cmd_tblOffset[r++], row.offset, row.name, row.type, Fcmd_len(1, row.maxLength));
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Picture::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    // The low 16 bits are checked against the limit and then play no further part. For example,
    // 0x13400820 is offset 2080 and passes, while 0x13400821 is refused.
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & 0xFFFF;
    if (offset > kHighestOffset)
        return RefuseOffset(msg, offset, kPlainLines);
    return RunLeaf(this, msg, kPictureLines);
}

JSHL_Type_e Addr_Picture::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_Picture::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Picture_Paras(msg), kPictureLines);
}

JSHL_Type_e Addr_Picture::Picture_Paras(KRX_proto3rd* msg)
{
    if (msg->proto.m_ucCode == JSHL_PROTOWRITE)
        return writeChunk(msg);
    if (msg->proto.m_ucCode == JSHL_PROTOREAD)
        return readChunk(msg);
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

JSHL_Type_e Addr_Picture::writeChunk(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    Data_OSDBKGLOGO* store = Data_OSDBKGLOGO::getInstance();
    const uint16_t length = frame.m_usValidDataLength;
    // This starts as true, so a chunk that arrives while no transfer is open is acknowledged
    // without being stored.
    bool taken = true;
    // Size alone does not make a head. A chunk of the same size that comes when the position is
    // not 0 is treated as picture data.
    if (store->OsdFlag[2] == 0 && length == kPictureHeadSize) {
        // This must be cleared before the head is saved. If it stayed 1, the test below would
        // close the transfer right after the head, and later chunks would not reach SavePicture.
        store->OsdSendFinished = 0;
        store->OsdFlag[2] = 0;
        store->OsdFlag[3] = 0;
        VNTC_LOG(kTraceInfo, "save pic begin ");
        taken = store->SavePicture(frame.m_data.data(), length);
    } else if (store->OsdSendFinished == 0) {
        taken = store->SavePicture(frame.m_data.data(), length);
    }
    if (store->OsdSendFinished == 1) {
        VNTC_LOG(kTraceInfo, "save pic end");
        // Closing covers the picture selection as well as the position, so a read that follows
        // without a new selection gets zeros.
        for (uint32_t& flag : store->OsdFlag)
            flag = kTransferClosed;
    }
    ReportPcPresence(msg);
    // A head the store refused stored nothing: the client hears of it and sends the picture anew.
    return taken ? JSHL_OK : JSHL_invalidCMD;
}

JSHL_Type_e Addr_Picture::readChunk(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t length = frame.m_usValidDataLength;
    if (length == 0) {
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    // The pointer leads into the shared store, so moving the position below carries over to the
    // next request.
    uint32_t* flags = Data_OSDBKGLOGO::getInstance()->OsdFlag;
    // A read that returns fewer bytes than asked counts as failed: the whole chunk is zeroed, not
    // just the missing end.
    std::vector<uint8_t> chunk(length, 0);
    // Without a picture 0 to 7 selected (a closed transfer) the answer is zeros.
    if (flags[1] < kPictureCount
        && DriverUtil::getInstance()->ReadPicture(0, flags[1], flags[2], length, chunk.data()) != length)
        std::fill(chunk.begin(), chunk.end(), 0);
    // The position advances even when the answer was zeros. Two reads of 512 bytes from the start
    // cover 0 to 511 and then 512 to 1023.
    flags[2] += length;
    frame.m_data.insert(frame.m_data.end(), chunk.begin(), chunk.end());
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdPicture(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Picture::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printPicture(KRX_proto3rd* frame) { return Addr_Picture::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
