/*
 * Answers register reads and writes in the window address space, turning reads into bytes copied
 * from the Data_Layer records and writes into queued change messages. Addr_Window picks the block
 * from address bits 12 to 15 and hands the message to the window or the crop singleton through the
 * entry functions at the end. Each block first checks offset and length against its record, then
 * separates the whole-record form from the form that touches a single field or entry. Writes leave
 * the live records alone: they are checked completely, packed into a payload and queued under a
 * key that says what changed.
 */
#include "addr_window.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"
#include "vntcutil.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace ZORV_VNTC {

namespace {

// Keeps address bits 12 to 15: 0x13024010 gives 0x4000, the crop row, and 0x13020010 gives 0, the
// window parameter row.
constexpr uint32_t kGroupMask = 0xF000;
constexpr uint32_t kParasSubKey = 0x0000;
constexpr uint32_t kCutSubKey = 0x4000;
// Subtracted from the full address to get the byte offset within a record. The subtraction is
// unsigned, so an address below the base becomes a very large offset.
constexpr uint32_t kWindowParasBase = 0x13020000;
constexpr uint32_t kWindowCutBase = 0x13024000;
constexpr uint32_t kListingBase = 0x1000000;

constexpr uint32_t kRecordHeader = 16; // both records start with 16 header bytes
constexpr uint32_t kWindowRecordSize = sizeof(WindowPara_T);
constexpr uint32_t kWindowSize = sizeof(WinVal_T);
constexpr uint32_t kCutRecordSize = sizeof(WindowsCutPara_T);
constexpr uint32_t kCutBlockSize = sizeof(WinPastePara_T);
constexpr uint32_t kCropEntrySize = sizeof(SourcePara_T);
// Bytes of a crop block that come before its first entry; entry positions are counted from here.
constexpr uint32_t kCropEntryHead = offsetof(WinPastePara_T, WinPaste);
constexpr uint8_t kWindowSlots = 3;
constexpr uint8_t kSignalsPerWindow = 8;

// A write that becomes a window change: the field offset within a window and the length written.
struct WindowField {
    uint32_t field;
    uint16_t length;
    _ValueChanged_Table key;
};
// Offset and length must both match a row. No row has length 2, so a two-byte write matches
// nothing wherever it starts. The last row covers a complete window written from its first byte.
constexpr WindowField kWindowFields[] = {
    {offsetof(WinVal_T, Switch), 1, WindowSwitchParaKey},
    {offsetof(WinVal_T, GrpNo), 3, WindowSourceParaKey}, // the priority and source-code bytes that follow are ignored
    {offsetof(WinVal_T, Priority), 1, WindowPriorityKey},
    {offsetof(WinVal_T, WinStartX), 16, WindowPosParaKey},
    {offsetof(WinVal_T, TransparencyLevel), 1, WindowTransparencyKey},
    {0, static_cast<uint16_t>(sizeof(WinVal_T)), WindowAllParaKey},
};

// The trace lines of both window blocks.
constexpr LeafLines kWindowLines = [] {
    // Members not set here keep the defaults of LeafLines; the lambda runs at compile time.
    LeafLines l;
    l.failed = "switch mode paras failed";
    l.refusedNamesAddr = false;
    l.acceptedNamesAddr = false;
    return l;
}();

// Window and group numbers written over the protocol select records of the data model: three windows, eight
// groups. A write that names another is refused whole.
bool windowNumberOk(uint8_t window)
{
    if (window < kWindowSlots)
        return true;
    VNTC_LOG(kTraceError, "invalid window number " << window);
    return false;
}

bool groupNumberOk(uint8_t group)
{
    if (group < EN_INPUT_GROUP_NUM)
        return true;
    VNTC_LOG(kTraceError, "invalid input group " << group);
    return false;
}

// A whole window may also have no group (255): its layer is then switched off.
bool windowGroupOk(uint8_t group) { return group == EN_INPUT_INVALID || groupNumberOk(group); }

// The blocks of an all-windows or all-crops write, each with its WinNo byte: every block must name one of the
// three windows (and, for windows, a group or none).
template <class Block>
bool blocksOk(const uint8_t* blocks, uint32_t n)
{
    // With n = 0 the result is true. The caller must have made sure that n whole blocks are
    // present, since only n bounds the reads. One bad block refuses the whole write, before
    // placeBlocks has copied anything.
    for (uint32_t j = 0; j < n; ++j) {
        const uint8_t* block = blocks + sizeof(Block) * j;
        if (!windowNumberOk(block[offsetof(Block, WinNo)]))
            return false;
        // Settled at compile time by the block type, so the group check drops out for crop blocks.
        if constexpr (std::is_same_v<Block, WinVal_T>) {
            if (!windowGroupOk(block[offsetof(WinVal_T, GrpNo)]))
                return false;
        }
    }
    return true;
}

// Each block goes whole into the slot its WinNo byte names (a later block over an earlier one); a slot that no
// block names keeps the current window.
template <class Block>
void placeBlocks(Block (&slots)[kWindowSlots], const Block (&current)[kWindowSlots], const uint8_t* blocks,
                 uint32_t n)
{
    // Remembers which slots were filled. Blocks naming windows 2, 0 and 2 leave the third block in
    // slot 2 and the second in slot 0, while slot 1 is taken from the current record.
    bool named[kWindowSlots] = {};
    for (uint32_t j = 0; j < n; ++j) {
        const uint8_t* block = blocks + sizeof(Block) * j;
        const uint8_t slot = block[offsetof(Block, WinNo)];
        // The slot number is used as an index without a test here, so blocksOk must have accepted
        // the same blocks first. memcpy also copes with a block that starts at an unaligned byte
        // of the frame.
        std::memcpy(&slots[slot], block, sizeof(Block));
        named[slot] = true;
    }
    for (uint8_t k = 0; k < kWindowSlots; ++k) {
        if (!named[k])
            slots[k] = current[k];
    }
}

void traceWritten(const ThirdProtoVNTCMsg& frame)
{
    // Tested first so that the buffer and the hex text cost nothing when info tracing is off.
    if (!CTrace::is_written(kTraceInfo))
        return;
    // Room for three characters per byte plus a closing zero: 4 data bytes need 13 characters.
    std::vector<char> text(3 * frame.m_data.size() + 1, '\0');
    Bytes2String(reinterpret_cast<const char*>(frame.m_data.data()), static_cast<int>(frame.m_data.size()),
                 text.data(), static_cast<int>(text.size()));
    VNTC_LOG(kTraceInfo, "ReceiveDataBuf data length = " << frame.m_usValidDataLength
                                                          << " ReceiveDataBuf= " << text.data());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The group.

VNTC_SINGLETON(Addr_Window)

Addr_Window::Addr_Window()
{
    // Row addresses use only bits 12 to 15, the same form as the masked key that Ssh_print looks
    // up. A row with lower bits set could not be found that way.
    cmd_tblOffset[0].RegisterAddr = kParasSubKey;
    cmd_tblOffset[0].cmd_str = "global";
    cmd_tblOffset[0].cmd_exp = "window register";
    cmd_tblOffset[0].called_fun = &Ssh_cmdWindow_Paras;
    cmd_tblOffset[0].print_fun = &Ssh_printWindow_Paras;
    cmd_tblOffset[1].RegisterAddr = kCutSubKey;
    cmd_tblOffset[1].cmd_str = "global";
    cmd_tblOffset[1].cmd_exp = "window cut register";
    cmd_tblOffset[1].called_fun = &Ssh_cmdWindow_Cut;
    cmd_tblOffset[1].print_fun = &Ssh_printWindow_Cut;
    BuildRegisterIndex(cmd_tblOffset, 5, m_mapProtoOffsetShl, false);
}

// The row and the position arguments are ignored; the address inside the message alone decides
// which block runs.
JSHL_Type_e Addr_Window::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RouteToMember(m_mapProtoOffsetShl, msg, kGroupMask);
}

JSHL_Type_e Addr_Window::Ssh_print(KRX_proto3rd* msg)
{
    // A null message counts as sub key 0, which is the key of the window parameter row.
    const uint32_t subKey = msg != nullptr ? msg->proto.m_uiRegisterUnitAddress & kGroupMask : 0;
    auto it = m_mapProtoOffsetShl.find(subKey);
    if (it != m_mapProtoOffsetShl.end() && it->second.cmd->print_fun != nullptr)
        return it->second.cmd->print_fun(msg);
    // Reached when no row has this key or the row has no listing function. The group's own rows
    // are listed instead, and the result is still JSHL_OK.
    Ssh_printRegister(m_mapProtoOffsetShl, msg);
    return JSHL_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// The window parameters.

VNTC_SINGLETON(Addr_WindowParas)

Addr_WindowParas::Addr_WindowParas()
{
    NameRow(cmd_tblOffset_paras[0], 0, "Total Window", PROTO_RW);
    NameRow(cmd_tblOffset_paras[1], 1, "Total", PROTO_RW);
    NameRow(cmd_tblOffset_paras[2], 2, "Mixed Source", PROTO_RW);
    m_baseRegisterAddr = kListingBase;
    initData();
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_WindowParas::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return RunLeaf(this, msg, kWindowLines); }

JSHL_Type_e Addr_WindowParas::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_WindowParas::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    // Window_Paras runs first, because its result is an argument of AckResult. The offset
    // parameter is unused, as Window_Paras works the offset out from the message address.
    return AckResult(msg, Window_Paras(msg), kWindowLines);
}

// Chooses the handler by the shape of the request. With a 160-byte record and three windows, a
// window takes 48 bytes, so 64, 112 or 160 bytes at offset 0 are the all-windows form. Everything
// else inside the record goes to Window_ParasRadom, including 16 bytes at offset 0, which is the
// header alone.
JSHL_Type_e Addr_WindowParas::Window_Paras(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t o = frame.m_uiRegisterUnitAddress - kWindowParasBase;
    const uint32_t L = frame.m_usValidDataLength;
    // An empty request is refused here, and so is one that does not fit the record. The handlers
    // below rely on this range when they copy bytes or derive a window number.
    if (L == 0 || !WithinRecord(o, L, kWindowRecordSize)) {
        VNTC_LOG(kTraceError, "invalid length");
        return JSHL_invalidTypeErr;
    }
    // The length must exceed the header before the subtraction, which is unsigned and would wrap
    // for a shorter request.
    if (o == 0 && L > kRecordHeader && (L - kRecordHeader) % kWindowSize == 0)
        return Window_ParasTotalWindow(msg);
    return Window_ParasRadom(msg);
}

JSHL_Type_e Addr_WindowParas::Window_ParasRadom(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t o = frame.m_uiRegisterUnitAddress - kWindowParasBase;
    const uint16_t L = frame.m_usValidDataLength;
    // A read may cover any byte range of the record, even one that cuts through fields; the field
    // table matters for writes only.
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        AppendRecordBytes(msg, Data_Layer::getInstance()->WindowParaReg, o, L);
        return JSHL_OK;
    }
    if (frame.m_ucCode != JSHL_PROTOWRITE) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    // The payload bytes are read through d from here on, so the frame must be known to hold them
    // first.
    if (!CarriesData(frame))
        return JSHL_invalidTypeErr;

    const uint8_t* d = frame.m_data.data();
    const WindowField* match = nullptr;
    uint8_t w = 0;
    // Offsets 0 to 15 are the record header and belong to no window, so match stays null for them.
    // Otherwise, with 48-byte windows, offset 70 gives w = (70 - 16) / 48 = 1 and field offset f =
    // 6. Since the offset stays below 160, w is at most 2.
    if (o >= kRecordHeader) {
        w = static_cast<uint8_t>((o - kRecordHeader) / kWindowSize);
        const uint32_t f = (o - kRecordHeader) % kWindowSize;
        for (const WindowField& field : kWindowFields) {
            if (field.field == f && field.length == L)
                match = &field;
        }
    }
    // Such a write is still answered with JSHL_OK, and a message without payload is queued for it.
    if (match == nullptr) {
        // No field of a window: nothing to change.
        QueueChange(msg, BasicDataKey);
    } else {
        switch (match->key) {
        case WindowSourceParaKey: {
            // Only the eight real groups pass. The value for no group is refused here, although a
            // whole-window write accepts it.
            if (!groupNumberOk(d[0]))
                return JSHL_invalidTypeErr;
            const _WindowSourcePara_T p {w, d[0]};
            QueueChange(msg, match->key, p);
            break;
        }
        case WindowPosParaKey: {
            // The payload is the window number followed by the position bytes as they arrived. The
            // matching row fixes L at 16, so the copy fills bytes 1 to 16.
            uint8_t p[sizeof(_WindowPosPara_T)];
            p[0] = w;
            std::memcpy(p + 1, d, L);
            QueueChange(msg, match->key, p);
            break;
        }
        case WindowAllParaKey:
            // The window replaced is the one the written WinNo byte names.
            if (!blocksOk<WinVal_T>(d, 1))
                return JSHL_invalidTypeErr;
            // The window number taken from the address is not used in this case: a write at the
            // address of window 0 whose WinNo byte is 2 changes window 2.
            WinVal_T window;
            std::memcpy(&window, d, sizeof window);
            QueueChange(msg, match->key, window);
            break;
        default: {
            // Switch, priority and transparency: the window and the one byte written.
            const uint8_t p[2] = {w, d[0]};
            QueueChange(msg, match->key, p);
            break;
        }
        }
    }
    // Refused writes have returned by now, so the bytes traced are those of writes that queued a
    // message.
    traceWritten(frame);
    return JSHL_OK;
}

JSHL_Type_e Addr_WindowParas::Window_ParasTotalWindow(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t L = frame.m_usValidDataLength;
    const WindowPara_T& current = Data_Layer::getInstance()->WindowParaReg;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        AppendRecordBytes(msg, current, 0, L);
        return JSHL_OK;
    }
    if (frame.m_ucCode != JSHL_PROTOWRITE) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    if (!CarriesData(frame))
        return JSHL_invalidTypeErr;
    // For a length below 16 the subtraction wraps, but the next test refuses such a length before
    // n is used. A length of 112 gives (112 - 16) / 48 = 2 windows.
    const uint32_t n = (L - kRecordHeader) / kWindowSize;
    if (L <= kRecordHeader || (L - kRecordHeader) % kWindowSize != 0 || n > kWindowSlots) {
        VNTC_LOG(kTraceError, "unsupportd length");
        return JSHL_invalidTypeErr;
    }
    const uint8_t* d = frame.m_data.data();
    if (!blocksOk<WinVal_T>(d + kRecordHeader, n))
        return JSHL_invalidTypeErr;

    // Built from zeros, so header bytes that are not set below are sent as 0 and no leftover stack
    // bytes get into the message.
    WindowPara_T record;
    std::memset(&record, 0, sizeof record);
    record.WinMax = kWindowSlots;
    // The count of windows on never passes the number of slots.
    const uint8_t total = d[offsetof(WindowPara_T, WinTotal)];
    // The count is the sender's own byte and is independent of n: a write may carry one block and
    // still state three windows. A value of 9 becomes 3, while 2 stays 2.
    record.WinTotal = total > kWindowSlots ? kWindowSlots : total;
    // Windows the write does not name are copied from the live record as it stands now, so the
    // queued message holds all three windows.
    placeBlocks(record.Win, current.Win, d + kRecordHeader, n);

    VNTC_LOG(kTraceInfo, " total win setting = " << n);
    VNTC_LOG(kTraceInfo, " total win max = " << record.WinMax);
    VNTC_LOG(kTraceInfo, " total win  = " << record.WinTotal);
    for (uint32_t k = 0; k < kWindowSlots; ++k) {
        const WinVal_T& win = record.Win[k];
        VNTC_LOG(kTraceInfo, " win = " << k);
        VNTC_LOG(kTraceInfo, " win Priority= " << win.Priority);
        VNTC_LOG(kTraceInfo, " win switch= " << win.Switch);
        VNTC_LOG(kTraceInfo, " win start X = " << win.WinStartX);
        VNTC_LOG(kTraceInfo, " win start Y = " << win.WinStartY);
        VNTC_LOG(kTraceInfo, " win start Width = " << win.WinWidth);
        VNTC_LOG(kTraceInfo, " win start Height = " << win.WinHeight);
    }
    QueueChange(msg, AllWindowParaKey, record);
    return JSHL_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// The window crops.

VNTC_SINGLETON(Addr_WindowCut)

Addr_WindowCut::Addr_WindowCut()
{
    NameRow(cmd_tblOffset_cut[0], 0x4000, "Total Windows", PROTO_RW);
    NameRow(cmd_tblOffset_cut[1], 0x4001, "Signal Total", PROTO_RW);
    NameRow(cmd_tblOffset_cut[2], 0x4002, "Selected mode", PROTO_RW);
    m_baseRegisterAddr = kListingBase;
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_WindowCut::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int) { return RunLeaf(this, msg, kWindowLines); }

JSHL_Type_e Addr_WindowCut::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_WindowCut::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Window_Cut(msg), kWindowLines);
}

JSHL_Type_e Addr_WindowCut::Window_Cut(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t o = frame.m_uiRegisterUnitAddress - kWindowCutBase;
    const uint32_t L = frame.m_usValidDataLength;
    if (L == 0 || !WithinRecord(o, L, kCutRecordSize)) {
        VNTC_LOG(kTraceError, "invalid length");
        return JSHL_invalidTypeErr;
    }
    // Any access that starts at offset 0 takes the whole-record form, whatever its length. This
    // differs from Window_Paras, which also looks at the length.
    if (o == 0)
        return Window_CutTotalWindow(msg);
    return Window_CutRadom(msg);
}

JSHL_Type_e Addr_WindowCut::Window_CutTotalWindow(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t L = frame.m_usValidDataLength;
    const WindowsCutPara_T& current = Data_Layer::getInstance()->WindowCorpsParaReg;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        AppendRecordBytes(msg, current, 0, L);
        return JSHL_OK;
    }
    if (frame.m_ucCode != JSHL_PROTOWRITE) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    // A length of exactly 16 passes and gives n = 0: every crop then comes from the current
    // record. With a 412-byte record and three blocks, a block takes 132 bytes, so 280 bytes carry
    // two blocks.
    if (L < kRecordHeader || (L - kRecordHeader) % kCutBlockSize != 0) {
        VNTC_LOG(kTraceError, "unsupportd length");
        return JSHL_invalidTypeErr;
    }
    if (!CarriesData(frame))
        return JSHL_invalidTypeErr;
    const uint32_t n = (L - kRecordHeader) / kCutBlockSize;
    const uint8_t* d = frame.m_data.data();
    if (!blocksOk<WinPastePara_T>(d + kRecordHeader, n))
        return JSHL_invalidTypeErr;

    WindowsCutPara_T record;
    std::memset(&record, 0, sizeof record);
    // Both totals are fixed here; the values the sender put in the header bytes are not used.
    record.WinTotal = kWindowSlots;
    record.SgnTotal = kSignalsPerWindow;
    VNTC_LOG(kTraceInfo, " total win cut setting = " << n);
    VNTC_LOG(kTraceInfo, " total win cut max = " << record.WinTotal);
    VNTC_LOG(kTraceInfo, " total win SgnTotal  = " << record.SgnTotal);
    for (uint32_t j = 0; j < n; ++j)
        VNTC_LOG(kTraceInfo, " win cut= " << d[kRecordHeader + kCutBlockSize * j + offsetof(WinPastePara_T, WinNo)]);
    placeBlocks(record.WinCut, current.WinCut, d + kRecordHeader, n);
    QueueChange(msg, AllWindowCutParaKey, record);
    return JSHL_OK;
}

JSHL_Type_e Addr_WindowCut::Window_CutRadom(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t o = frame.m_uiRegisterUnitAddress - kWindowCutBase;
    const uint16_t L = frame.m_usValidDataLength;
    // Keeps w within 0 to 2 even when this method is called without going through Window_Cut.
    if (L == 0 || !WithinRecord(o, L, kCutRecordSize)) {
        VNTC_LOG(kTraceError, "invalid length");
        return JSHL_invalidTypeErr;
    }
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        AppendRecordBytes(msg, Data_Layer::getInstance()->WindowCorpsParaReg, o, L);
        return JSHL_OK;
    }
    if (frame.m_ucCode != JSHL_PROTOWRITE) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    if (o < kRecordHeader)
        return JSHL_OK; // header bytes are set by the all-crops form only
    // With 132-byte blocks, offset 148 gives w = 1 and p = 0, the first byte of the second block.
    const uint32_t w = (o - kRecordHeader) / kCutBlockSize;
    const uint32_t p = (o - kRecordHeader) % kCutBlockSize;
    // The write must start exactly on an entry and have the length of one entry. The first
    // comparison comes before the unsigned subtraction, which would wrap for a p inside the
    // block's head.
    const bool cropEntry = p >= kCropEntryHead && (p - kCropEntryHead) % kCropEntrySize == 0
                           && L == sizeof(_WinCutInputPara_T);
    if (!cropEntry)
        return JSHL_OK; // not one whole crop entry: nothing to change
    // The handler fills the entry of the group the written GrpNo byte names, not of the one the address names.
    const uint8_t* d = frame.m_data.data();
    // The group comes from the data, while the window still comes from the address through w.
    if (!groupNumberOk(d[offsetof(_WinCutInputPara_T, GrpNo)]))
        return JSHL_invalidTypeErr;
    // The window number goes in front of the entry, because the entry bytes themselves do not tell
    // which window was addressed.
    uint8_t payload[sizeof(_WinCutInputSendPara_T)];
    payload[0] = static_cast<uint8_t>(w);
    std::memcpy(payload + 1, d, sizeof(_WinCutInputPara_T));
    QueueChange(msg, WindowCutParaKey, payload);
    return JSHL_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// Entry functions.

JSHL_Type_e Ssh_cmdWindow(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Window::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printWindow(KRX_proto3rd* frame) { return Addr_Window::getInstance()->Ssh_print(frame); }

// These are free functions because Addr_Window stores their addresses in its table rows; each
// forwards to the singleton of its block.
JSHL_Type_e Ssh_cmdWindow_Paras(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_WindowParas::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printWindow_Paras(KRX_proto3rd* msg) { return Addr_WindowParas::getInstance()->Ssh_print(msg); }

JSHL_Type_e Ssh_cmdWindow_Cut(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_WindowCut::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printWindow_Cut(KRX_proto3rd* msg) { return Addr_WindowCut::getInstance()->Ssh_print(msg); }

} // namespace ZORV_VNTC
