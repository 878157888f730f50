/*
 * Serves three register blocks about the video inputs: measured resolutions (read only), EDID
 * selection and custom timing, and the HDCP and audio settings. The group object routes a request
 * by the top four bits of its 16-bit offset to a block object, whose handler result goes through
 * AckResult into the answer. Reads are built from Data_Layer and InputSource. Writes are queued as
 * changes, except the EDID selection, which is stored at once in InputSource and decides what
 * later EDID reads return.
 */
#include "addr_inputinterface.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "inputSource.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cstdio>
#include <cstring>

namespace ZORV_VNTC {

namespace {

// Keeps bits 12 to 15 of the address: 0x4201 gives 0x4000 and 0x9014 gives 0x9000.
constexpr uint32_t kGroupMask = 0xF000;
constexpr uint32_t kParasSubKey = 0x0000;
constexpr uint32_t kSettingSubKey = 0x4000;
constexpr uint32_t kOperationSubKey = 0x9000;

constexpr uint8_t kEntryCount = EN_INPUT_GROUP_NUM; // what an even offset of the resolution and operation blocks reads
constexpr uint32_t kEntrySize = sizeof(ISfromFPGA_T);
constexpr uint32_t kOptRecordSize = 16;

// Inputs without timing read as 1920 x 1080 at 60 Hz.
constexpr uint16_t kNoTimingPeriod = 16666;
// Group 4 carries the SDI input, whose colour class is YCbCr 4:2:2 whatever its board reports.
constexpr int kSdiGroup = 4;
constexpr uint8_t kClassRgb = 0;
constexpr uint8_t kClassYuv422 = 1;
constexpr uint8_t kClassYuv444 = 2;

// Rates (hundredths of a hertz) of the standard fractional frame rates and the band of measured rates snapped
// to each.
struct RateBand {
    uint32_t from;
    uint32_t to;
    uint32_t value;
};
// The bands do not overlap, so a rate matches one at most. Each ends below the neighbouring whole
// rate: 30 Hz is 3000 and lies outside 2995 to 2998, so it is not pulled down to 29.97.
constexpr RateBand kRateBands[] = {
    {2995, 2998, 2997}, {5992, 5995, 5994}, {2396, 2399, 2398},
    {4793, 4796, 4795}, {7191, 7194, 7193}, {11986, 11989, 11988},
};

// The input-setting block's EDID selection and timing registers: bits 8 to 15 of the address.
constexpr uint32_t kSettingRegisters = 0x42;
constexpr uint16_t kEdidSelectionLength = 2;
constexpr uint16_t kEdidTimingLength = 8;
constexpr uint16_t kEdidTimingLengthPadded = 9; // a ninth byte is dropped

// The input-operation block: its records lie from 0x9001 on, 16 bytes each.
constexpr uint32_t kOptRecords = 0x9001;
constexpr uint32_t kOptFieldHdcp = 3;
constexpr uint32_t kOptFieldAudio = 4;
constexpr uint32_t kOptGroupOfRecord = 1;
constexpr uint32_t kOptHdcpRecords = 4; // records 0 to 3 also set HDCP
constexpr uint32_t kOptMaxRecords = 255;

// Maps the stored codes 0 to 9 to the three classes and returns other codes unchanged. It must be
// applied once only, to a stored code: 6 becomes class 1, and a second pass would turn that 1 into
// 0.
uint8_t colourClass(uint8_t code)
{
    if (code <= 1)
        return kClassRgb;
    if (code >= 6 && code <= 9)
        return kClassYuv422;
    if (code >= 2 && code <= 5)
        return kClassYuv444;
    return code;
}

// One entry as the register protocol reads it.
ISfromFPGA_T normalised(ISfromFPGA_T e, int index)
{
    if (e.InSourceTimeState == 0) {
        e.InSourceWidth = 1920;
        e.InSourceHeight = 1080;
        e.InSourceFramerate = kNoTimingPeriod;
    } else {
        // Any non-zero timing state is reported as 1.
        e.InSourceTimeState = 1;
        const uint16_t period = e.InSourceFramerate;
        // A period of 0 states no rate: it is answered as it stands.
        if (period != 0) {
            const double rate = 1000000.0 / period;
            // Hundredths of a hertz, cut off, to compare with the bands. A period of 16680 gives
            // 59.952 Hz and r = 5995, which falls in the 59.94 band.
            const uint32_t r = static_cast<uint32_t>(rate * 100);
            const RateBand* band = nullptr;
            for (const RateBand& b : kRateBands)
                if (r >= b.from && r <= b.to)
                    band = &b;
            if (band != nullptr) {
                // Answers the period of the band's nominal rate: for 59.94 Hz that is 16683,
                // whatever period within the band was measured.
                e.InSourceFramerate = static_cast<uint16_t>(static_cast<uint32_t>(1000000 / (band->value / 100.0)));
            } else {
                // Outside the bands the rate is rounded to whole hertz and turned back into a
                // period: 16672 is 59.98 Hz, becomes 60 and is answered as 16666.
                const uint8_t f = static_cast<uint8_t>(static_cast<uint32_t>(rate + 0.5));
                // A rate that rounds to a multiple of 256 has no period in eight bits: it stays as stored.
                if (f != 0)
                    e.InSourceFramerate = static_cast<uint16_t>(1000000u / f);
            }
        }
    }
    e.ColorSpace = colourClass(e.ColorSpace);
    // Comes after the mapping so that it overrides it. The test uses the entry's position in the
    // array, not its GroupNo.
    if (index == kSdiGroup)
        e.ColorSpace = kClassYuv422;
    return e;
}

// Entries (or records) that `length` bytes reach into.
uint32_t entriesFor(uint32_t length, uint32_t size) { return length / size + (length % size != 0 ? 1 : 0); }

// The listing of the member a request names.
JSHL_Type_e printMember(MAP_INT_Fshl_cmd& index, KRX_proto3rd* msg)
{
    auto it = index.find(msg->proto.m_uiRegisterUnitAddress & kGroupMask);
    if (it == index.end()) {
        msg->proto.m_ucAck = JSHL_invalidCMD;
        VNTC_LOG(kTraceError, "invalid register access");
        return JSHL_OK;
    }
    Fshl_cmd* row = it->second.cmd;
    return row->print_fun != nullptr ? row->print_fun(msg) : JSHL_OK;
}

// The trace lines of the three leaves.
constexpr LeafLines kParasLines = [] {
    LeafLines l;
    l.refusedNamesAddr = false;
    l.accepted = "valid register access\n";
    l.acceptedNamesAddr = false;
    return l;
}();
constexpr LeafLines kSettingLines = [] {
    LeafLines l;
    l.failed = "input interface setting failed";
    l.failedNamesResult = false;
    l.refusedNamesAddr = false;
    l.acceptedNamesAddr = false;
    return l;
}();
// Starts from kPlainLines and borrows the failure text of kSettingLines, which must therefore be
// defined above it.
constexpr LeafLines kOperationLines = [] {
    LeafLines l = kPlainLines;
    l.failed = kSettingLines.failed;
    l.failedNamesResult = false;
    return l;
}();

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The group.

VNTC_SINGLETON(Addr_Inputinterface)

Addr_Inputinterface::Addr_Inputinterface()
{
    // One row per block. The keys must be values that kGroupMask can produce, otherwise a block
    // could never be found.
    const struct {
        uint32_t key;
        const char* exp;
        Fcalled_fun called;
        Fprint_fun print;
    } rows[] = {
        {kParasSubKey, "status register", &Ssh_cmdInputinterface_Paras, &Ssh_printInputinterface_Paras},
        {kSettingSubKey, "data register", &Ssh_cmdInputinterface_Setting, &Ssh_printInputinterface_Setting},
        {kOperationSubKey, "data register", &Ssh_cmdInputinterface_Operation, &Ssh_printInputinterface_Operation},
    };
    size_t i = 0;
    for (const auto& r : rows) {
        Fshl_cmd& row = cmd_tblOffset[i++];
        row.RegisterAddr = r.key;
        row.cmd_str = "global";
        row.cmd_exp = r.exp;
        row.called_fun = r.called;
        row.print_fun = r.print;
    }
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Inputinterface::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int validDataBegin)
{
    VNTC_LOG(kTraceInfo, "input interface access, validDataBegin = " << validDataBegin);
    return RouteToMember(m_mapProtoOffsetShl, msg, kGroupMask);
}

JSHL_Type_e Addr_Inputinterface::Ssh_print(KRX_proto3rd* msg) { return printMember(m_mapProtoOffsetShl, msg); }

// ---------------------------------------------------------------------------------------------------------------
// Input resolutions.

VNTC_SINGLETON(Addr_Inputinterface_Paras)

Addr_Inputinterface_Paras::Addr_Inputinterface_Paras()
{
    // Row 0 is the count, initData fills the rows from 1 on, and the last row marks the end of the
    // block. kRows must leave room for all three parts.
    NameRow(cmd_tblOffset[0], 0, "Total", PROTO_R);
    initData();
    Fshl_cmd& max = cmd_tblOffset[kRows - 1];
    max.RegisterAddr = 0x101;
    max.cmd_str = "";
    max.cmd_exp = "----------max register-----------";
    max.cmdType = PROTO_RW;
    max.cmdLen = Fcmd_len(1, 1);
    BuildRegisterIndex(cmd_tblOffset, kRows, m_mapProtoOffsetShl, false);
}

// The fourteen named registers of each of the eight sources, after the "Total" row.
void Addr_Inputinterface_Paras::initData()
{
    const struct {
        uint32_t offset;
        const char* format;
        int minLength;
    } fields[] = {
        {1, "Input Source%d Code.", 1},          {2, "Source%d Interlaced/Progressive", 1},
        {3, "Source%d Timing State", 1},         {4, "Source%d Active Width", 2},
        {6, "Source%d Active Height", 2},        {8, "Source%d Framerate count", 2},
        {10, "Source%d H Total", 2},             {12, "Source%d V Total", 2},
        {14, "Source%d H Sync Pulse", 1},        {16, "Source%d V Sync Pulse", 2},
        {18, "Source%d H Back Porch", 2},        {20, "Source%d V Back Porch", 2},
        {22, "Source%d Card no", 1},             {23, "reserved", 10},
    };
    // Eight sources of fourteen fields fill rows 1 to 112, and each row uses the description slot
    // of the same index. Field offsets start at 1 because offset 0 is the count, so the width of
    // source 2 lies at kEntrySize + 4.
    size_t i = 1;
    for (int s = 1; s <= kEntryCount; ++s) {
        for (const auto& f : fields) {
            // The "reserved" format has no %d; snprintf ignores the surplus argument. A text
            // longer than its slot is cut.
            std::snprintf(m_descriptions[i], sizeof m_descriptions[i], f.format, s);
            NameRow(cmd_tblOffset[i], kEntrySize * static_cast<uint32_t>(s - 1) + f.offset, m_descriptions[i],
                    PROTO_R, Fcmd_len(f.minLength, 257));
            ++i;
        }
    }
}

JSHL_Type_e Addr_Inputinterface_Paras::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RunLeaf(this, msg, kParasLines);
}

JSHL_Type_e Addr_Inputinterface_Paras::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_Inputinterface_Paras::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Inputinterface_Paras(msg), kParasLines);
}

JSHL_Type_e Addr_Inputinterface_Paras::Inputinterface_Paras(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    // The block is read only: a write is refused before the address is looked at.
    if (frame.m_ucCode != JSHL_PROTOREAD) {
        VNTC_LOG(kTraceWarning, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    const uint32_t length = frame.m_usValidDataLength;
    // Only bit 0 of the offset selects: the count, or the entries from the first.
    if ((frame.m_uiRegisterUnitAddress & 1) == 0) {
        VNTC_LOG(kTraceInfo, "input source total read ");
        // A count read of any length other than 1 succeeds but adds no data.
        if (length == 1)
            frame.m_data.push_back(kEntryCount);
        return JSHL_OK;
    }
    VNTC_LOG(kTraceInfo, "input source ResSolution read ");
    const uint32_t n = entriesFor(length, kEntrySize);
    // This also bounds the copy below: at most eight entries means length is at most sizeof work.
    // Without it, bytes + length could run past the local array.
    if (n > kEntryCount)
        return JSHL_invalidTypeErr;
    ISfromFPGA_T work[kEntryCount];
    std::memset(work, 0, sizeof work);
    const ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;
    // Only the entries the read reaches are prepared. The answer always begins with the first
    // entry, so a read at offset 3 returns the same bytes as one at offset 1.
    for (uint32_t i = 0; i < n; ++i)
        work[i] = normalised(stored[i], static_cast<int>(i));
    uint8_t bytes[sizeof work];
    std::memcpy(bytes, work, sizeof bytes);
    // Copies length bytes, not whole entries, so the last entry may be cut short.
    frame.m_data.insert(frame.m_data.end(), bytes, bytes + length);
    return JSHL_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// Input settings.

VNTC_SINGLETON(Addr_Inputinterface_Setting)

Addr_Inputinterface_Setting::Addr_Inputinterface_Setting()
{
    const struct {
        uint32_t offset;
        const char* exp;
        int min;
        int max;
    } rows[] = {
        {0x4000, "EDID", 256, 512},       {0x4200, "Source Select", 1, 512}, {0x4201, "Card no", 1, 512},
        {0x4202, "Hori Width", 2, 512},   {0x4204, "Vert Width", 2, 512},    {0x4206, "Frame Rate", 2, 512},
        {0x4208, "reserved", 1, 248},     {0x4300, "----------max register-----------", 1, 1},
    };
    size_t i = 0;
    for (const auto& r : rows)
        NameRow(cmd_tblOffset[i++], r.offset, r.exp, PROTO_RW, Fcmd_len(r.min, r.max));
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Inputinterface_Setting::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RunLeaf(this, msg, kSettingLines);
}

JSHL_Type_e Addr_Inputinterface_Setting::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_Inputinterface_Setting::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Inputinterface_Setting(msg), kSettingLines);
}

JSHL_Type_e Addr_Inputinterface_Setting::Inputinterface_Setting(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t length = frame.m_usValidDataLength;
    InputSource* in = InputSource::getInstance();
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        // A one-byte read is accepted but returns no data, and the image is not fetched.
        if (length == 1)
            return JSHL_OK;
        // The image is 256 bytes: a longer read, or a selection of a kind of input without an image, is refused.
        if (length > kEdidImageSize) {
            VNTC_LOG(kTraceError, "EDID read longer than the image, length = " << length);
            return JSHL_invalidTypeErr;
        }
        uint8_t image[kEdidImageSize] = {};
        // Which image is read depends on the selection made by an earlier two-byte write, not on
        // the address. The selection is shared through InputSource, so a sender that wants a
        // particular image must write it before reading.
        if (!in->ReadEDIDInfo(in->G_EDID.G_Source, in->G_EDID.G_Group, image))
            return JSHL_invalidTypeErr;
        frame.m_data.insert(frame.m_data.end(), image, image + length);
        return JSHL_OK;
    }
    if (frame.m_ucCode != JSHL_PROTOWRITE) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data.");
        return JSHL_invalidTypeErr;
    }
    // The shift binds tighter than the mask, so 0x4201 gives 0x42. Writes to other registers of
    // the block, 0x4000 for instance, are acknowledged without effect. The low address byte is not
    // examined: from here on the length alone decides what the data means.
    if ((frame.m_uiRegisterUnitAddress >> 8 & 0xFF) != kSettingRegisters)
        return JSHL_OK;
    const uint8_t* d = frame.m_data.data();
    if (length == kEdidSelectionLength) {
        VNTC_LOG(kTraceInfo, "Inputinterface Setting register type");
        // Takes effect immediately rather than through the queue, so the next EDID read already
        // uses it.
        in->G_EDID.G_Source = d[0];
        in->G_EDID.G_Group = d[1];
    } else if (length == kEdidTimingLength || length == kEdidTimingLengthPadded) {
        VNTC_LOG(kTraceInfo, "Inputinterface Setting register common ");
        _input_res_set_t payload;
        // The timing names its own source and group in the first two bytes and leaves the current
        // EDID selection alone.
        payload.input_info = G_EDID_T {d[0], d[1]};
        // The numbers arrive low byte first: 0x80, 0x07 is 0x0780, a width of 1920.
        payload.res_info.InResHor = static_cast<uint16_t>(d[2] | d[3] << 8);
        payload.res_info.InResVer = static_cast<uint16_t>(d[4] | d[5] << 8);
        payload.res_info.InResFrame = static_cast<uint16_t>(d[6] | d[7] << 8);
        QueueChange(msg, InputResParaKey, payload);
    }
    // Data of any other length is also acknowledged, with nothing stored or queued.
    return JSHL_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// Input operations.

VNTC_SINGLETON(Addr_Inputinterface_Operation)

Addr_Inputinterface_Operation::Addr_Inputinterface_Operation()
{
    // No row is named here; the handler works out its registers from the address by arithmetic.
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Inputinterface_Operation::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RunLeaf(this, msg, kOperationLines);
}

JSHL_Type_e Addr_Inputinterface_Operation::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_Inputinterface_Operation::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Inputinterface_Operation(msg), kOperationLines);
}

JSHL_Type_e Addr_Inputinterface_Operation::Inputinterface_Operation(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    if (frame.m_ucCode == JSHL_PROTOWRITE)
        return write(msg);
    if (frame.m_ucCode != JSHL_PROTOREAD) {
        VNTC_LOG(kTraceWarning, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    const uint32_t length = frame.m_usValidDataLength;
    // Laid out like the resolution block: an even address answers the count, an odd one the
    // records from the first, wherever in the block it points.
    if ((frame.m_uiRegisterUnitAddress & 1) == 0) {
        VNTC_LOG(kTraceInfo, "input source total read ");
        if (length == 1)
            frame.m_data.push_back(kEntryCount);
        return JSHL_OK;
    }
    VNTC_LOG(kTraceInfo, "input source ResSolution read ");
    const uint32_t n = entriesFor(length, kOptRecordSize);
    // Keeps length within the 128 bytes of records (8 x 16), which the insert below relies on.
    if (n > kEntryCount)
        return JSHL_invalidTypeErr;
    // Zeroed first, because only bytes 0, 1, 3 and 4 of a record are filled and the others are
    // sent too.
    uint8_t records[kEntryCount * kOptRecordSize] = {};
    const ISfromFPGA_T* stored = Data_Layer::getInstance()->InputSolutionSaveAllTimes;
    const InputSetPara_T& settings = InputSource::getInstance()->InSetPara;
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t* r = records + i * kOptRecordSize;
        r[0] = stored[i].InSourceCode;
        r[kOptGroupOfRecord] = stored[i].GroupNo;
        // A stored group beyond the eight inputs has no settings to show.
        if (stored[i].GroupNo < EN_INPUT_GROUP_NUM) {
            // Settings are looked up by the entry's GroupNo, which need not equal its position i.
            r[kOptFieldHdcp] = settings.InPlus[stored[i].GroupNo].HdcpOff;
            r[kOptFieldAudio] = settings.InPlus[stored[i].GroupNo].AudioSet;
        }
    }
    frame.m_data.insert(frame.m_data.end(), records, records + length);
    return JSHL_OK;
}

JSHL_Type_e Addr_Inputinterface_Operation::write(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data.");
        return JSHL_invalidTypeErr;
    }
    const uint32_t length = frame.m_usValidDataLength;
    const uint8_t* d = frame.m_data.data();
    const uint32_t offset = frame.m_uiRegisterUnitAddress & 0xFFFF;
    if (offset == kOptRecords) {
        // Only whole records count: 40 bytes give 2 and the last 8 are ignored. Fewer than 16
        // bytes give 0, so the write succeeds with nothing queued.
        const uint32_t m = length / kOptRecordSize;
        // Every record names the group it sets; one beyond the eight inputs refuses the whole write.
        if (m > kOptMaxRecords) {
            VNTC_LOG(kTraceError, "too many operation records: " << m);
            return JSHL_invalidTypeErr;
        }
        // All records are checked before the first is queued. With a single loop, a bad group in
        // record 3 would be refused after records 0 to 2 had already been queued.
        for (uint32_t i = 0; i < m; ++i) {
            if (d[i * kOptRecordSize + kOptGroupOfRecord] >= EN_INPUT_GROUP_NUM) {
                VNTC_LOG(kTraceError, "invalid input group in record " << i);
                return JSHL_invalidTypeErr;
            }
        }
        // Changes are queued in record order, and two records may name the same group. Records
        // from the fifth on set the audio only.
        for (uint32_t i = 0; i < m; ++i) {
            const uint8_t* r = d + i * kOptRecordSize;
            if (i < kOptHdcpRecords)
                QueueChange(msg, InputHdcpKey, _input_hdcp_para_t {r[kOptGroupOfRecord], r[kOptFieldHdcp]});
            QueueChange(msg, InputAudioKey, _input_audio_para_t {r[kOptGroupOfRecord], r[kOptFieldAudio]});
        }
        return JSHL_OK;
    }
    // From here on only single-byte writes past 0x9001 count; the rest are acknowledged without
    // effect. The lower bound must be tested before the subtraction, which is unsigned and would
    // wrap for 0x9000.
    if (offset < kOptRecords || length != 1)
        return JSHL_OK;
    // Example: 0x9014 - 0x9001 = 0x13, which is field 3 (HDCP) of group 1; 0x9075 gives 0x74,
    // field 4 (audio) of group 7. Here the position names the group, whereas in a record write
    // byte 1 of the record does. HDCP can be set this way for all eight groups.
    const uint32_t delta = offset - kOptRecords;
    const uint32_t field = delta & 0x0F;
    if (field != kOptFieldHdcp && field != kOptFieldAudio)
        return JSHL_OK;
    const uint32_t group = delta >> 4;
    // Tested at full width, before the cast to eight bits: a group of 0x100 would otherwise turn
    // into 0 and change the wrong input.
    if (group >= EN_INPUT_GROUP_NUM) {
        VNTC_LOG(kTraceError, "invalid input group " << group);
        return JSHL_invalidTypeErr;
    }
    const uint8_t g = static_cast<uint8_t>(group);
    if (field == kOptFieldHdcp)
        QueueChange(msg, InputHdcpKey, _input_hdcp_para_t {g, d[0]});
    else
        QueueChange(msg, InputAudioKey, _input_audio_para_t {g, d[0]});
    return JSHL_OK;
}

// ---------------------------------------------------------------------------------------------------------------
// Entry and listing functions.

JSHL_Type_e Ssh_cmdInputinterface(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Inputinterface::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printInputinterface(KRX_proto3rd* frame)
{
    return Addr_Inputinterface::getInstance()->Ssh_print(frame);
}

JSHL_Type_e Ssh_cmdInputinterface_Paras(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Inputinterface_Paras::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printInputinterface_Paras(KRX_proto3rd* msg)
{
    return Addr_Inputinterface_Paras::getInstance()->Ssh_print(msg);
}

JSHL_Type_e Ssh_cmdInputinterface_Setting(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Inputinterface_Setting::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printInputinterface_Setting(KRX_proto3rd* msg)
{
    return Addr_Inputinterface_Setting::getInstance()->Ssh_print(msg);
}

JSHL_Type_e Ssh_cmdInputinterface_Operation(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Inputinterface_Operation::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printInputinterface_Operation(KRX_proto3rd* msg)
{
    return Addr_Inputinterface_Operation::getInstance()->Ssh_print(msg);
}

} // namespace ZORV_VNTC
