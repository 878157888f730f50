/*
 * Serves a register space in three groups: a general status record, the date and time, and change
 * flags that a read clears. A request enters through Ssh_cmdGlobal; Addr_Global selects a group
 * from the address bits in kGroupMask, and the group's entry function hands the frame to its
 * singleton. Reads append bytes to the frame. Status writes mostly leave the record alone and
 * queue change messages for the fields they cover, while date writes go to the
 * system-configuration setters. The status and flag groups share Data_Global; DateConfig and
 * GlobalData persist between requests.
 */
#include "addr_global.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "changepayloads.h"
#include "data_common.h"
#include "inputSource.h"
#include "mcuasyntask.h"
#include "mcuprocessthread.h"
#include "registermap.h"
#include "singleton.h"
#include "tprocess_ctl.h"
#include "vntctrace.h"
#include "zorv_sysconf.h"

#include <cstdio>
#include <cstring>

namespace ZORV_VNTC {

namespace {

constexpr uint32_t kGroupMask = 0xFF00;
constexpr uint32_t kStatusCeiling = 0x100;
constexpr uint32_t kWorkingCopySize = 5120; // the most a status write may carry

// Offsets of the general record in the status window.
constexpr uint32_t kOffSourceEffect = offsetof(GeneralVal_T, SourceEffect);
constexpr uint32_t kOffSourceEffectTime = offsetof(GeneralVal_T, SourceEffectTime);
constexpr uint32_t kOffDispMode = offsetof(GeneralVal_T, DispMode);
constexpr uint32_t kOffTestPatten = offsetof(GeneralVal_T, TestPatten);
constexpr uint32_t kOffIp = offsetof(GeneralVal_T, IpAdr);
constexpr uint32_t kOffDhcp = offsetof(GeneralVal_T, DhcpEn);
constexpr uint32_t kOffSyncState = offsetof(GeneralVal_T, SyncModeState);
constexpr uint32_t kOffSyncSel = offsetof(GeneralVal_T, SyncModeSel);
constexpr uint32_t kOffSysMode = offsetof(GeneralVal_T, SysMode);
constexpr uint32_t kOffFtbTime = offsetof(GeneralVal_T, FtbTime);
constexpr uint32_t kOffTestBri = offsetof(GeneralVal_T, TestBriValue);
constexpr uint32_t kOffSplicSwitch = offsetof(GeneralVal_T, SplicSwitch);
constexpr uint32_t kOffSplicName = offsetof(GeneralVal_T, SplicName);
constexpr uint32_t kOffAudioSelect = offsetof(GeneralVal_T, AudioOutputSelect);
constexpr uint32_t kOffAudioVolume = offsetof(GeneralVal_T, AudioVolume);
constexpr uint32_t kOffVideoBypass = offsetof(GeneralVal_T, VideoBypass);
constexpr uint32_t kOffCommand = 0xFF; // not stored: 2 factory defaults, anything else an output-board reset
// A read sets this bit in the SysMode byte while VideoBypass is 1; a write of the mode with high
// nibble 1 asks for the same bypass, so both directions must agree on it.
constexpr uint8_t kSysModeBypassBit = 0x10;
constexpr uint8_t kFactoryDefaultsMode = 2;

// The date window.
constexpr uint32_t kDateFirst = 0x300;
constexpr uint32_t kDateLast = 0x308;
constexpr size_t kDateTextMax = 20;

// The change-flag window.
constexpr uint32_t kFlagWindowEnd = 0x1100;
constexpr uint32_t kFlagNoOp = 0x2000; // accepts a write and does nothing
constexpr uint32_t kFlagOffsetMask = 0xFFF;

// The trace lines of the status and date leaves; the change flags trace plain lines.
constexpr LeafLines kStatusLines = [] {
    LeafLines l;
    l.failed = "gloabl status failed";
    l.refusedNamesResult = false;
    l.accepted = "register access ok";
    l.acceptedLevel = kTraceDebug;
    return l;
}();
constexpr LeafLines kDateLines = [] {
    LeafLines l = kPlainLines;
    l.failed = "date config failed";
    return l;
}();

// Copies instead of casting the pointer, as raw bytes need not be aligned for Record. The caller
// provides at least sizeof(Record) bytes, and Record must be trivially copyable.
template <class Record>
Record recordFrom(const uint8_t* bytes)
{
    Record r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

// One status write: its start S, its end E (one past the last offset written) and its bytes, over the general
// record as it stands when the write arrives.
class StatusWrite {
public:
    // The payload is borrowed, so the frame's data must outlive this object and keep its size. The
    // record is copied, so the messages of one write start from the same state even if the record
    // changes meanwhile.
    StatusWrite(uint32_t start, const uint8_t* data, uint32_t length, const GeneralVal_T& current)
        : m_start(start), m_end(start + length), m_data(data)
    {
        std::memcpy(m_current, &current, sizeof m_current);
    }

    uint32_t start() const { return m_start; }
    uint32_t end() const { return m_end; }
    uint32_t length() const { return m_end - m_start; }
    bool covers(uint32_t offset) const { return offset >= m_start && offset < m_end; }
    // Valid only for an offset that covers() accepts; there is no bounds check, and a smaller
    // offset would wrap the index.
    uint8_t newByte(uint32_t offset) const { return m_data[offset - m_start]; }
    // Offsets past the general record give 0, so a payload that reaches beyond it holds zeros
    // there unless the write supplies the bytes.
    uint8_t current(uint32_t offset) const { return offset < sizeof m_current ? m_current[offset] : 0; }
    // The record's bytes from `offset` on, written ones new and the others current.
    void merged(uint32_t offset, uint8_t* out, size_t length) const
    {
        for (size_t i = 0; i < length; ++i) {
            const uint32_t f = offset + static_cast<uint32_t>(i);
            out[i] = covers(f) ? newByte(f) : current(f);
        }
    }
    // The bytes of `length` from `offset`: every byte current except the one field [from, from + n) taken new.
    void withField(uint32_t offset, uint8_t* out, size_t length, uint32_t from, uint32_t n) const
    {
        // Callers must have checked that the write holds all of [from, from + n), as newByte does
        // not. Unlike in merged(), other bytes stay current even if the write covers them.
        for (size_t i = 0; i < length; ++i) {
            const uint32_t f = offset + static_cast<uint32_t>(i);
            out[i] = f >= from && f < from + n ? newByte(f) : current(f);
        }
    }

private:
    uint32_t m_start;
    uint32_t m_end;
    const uint8_t* m_data;
    uint8_t m_current[sizeof(GeneralVal_T)];
};

// The payload of `Record` laid at `offset` with only [from, from + n) new.
template <class Record>
Record fieldPayload(const StatusWrite& w, uint32_t offset, uint32_t from, uint32_t n)
{
    // Record must have the same layout as the general record from `offset` on, since the bytes are
    // taken over by position, not by field name.
    uint8_t bytes[sizeof(Record)];
    w.withField(offset, bytes, sizeof bytes, from, n);
    return recordFrom<Record>(bytes);
}

// "%d-%d-%d" or "%d:%d:%d": the leading decimal digits of each part (none give 0), at most three parts.
int splitNumbers(const char* text, char sep, unsigned out[3])
{
    // Example: 2024-03-09 split at '-' gives 2024, 3 and 9 and returns 3; 2024 alone returns 1 and
    // leaves out[1] and out[2] as they were, so callers go by the count.
    int parts = 0;
    const char* p = text;
    while (*p != '\0' && parts < 3) {
        unsigned v = 0;
        // Nine digits at most keep the value below 1000000000, which fits a 32-bit unsigned;
        // further digits are skipped below with the rest of the part.
        for (int digits = 0; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits)
            v = v * 10 + static_cast<unsigned>(*p - '0');
        out[parts++] = v;
        while (*p != '\0' && *p != sep)
            ++p;
        if (*p == sep)
            ++p;
    }
    return parts;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The group

VNTC_SINGLETON(Addr_Global)

Addr_Global::Addr_Global()
{
    struct Row {
        uint32_t subKey;
        const char* name;
        const char* description;
        Fcalled_fun entry;
        Fprint_fun print;
    };
    // The keys are addresses under kGroupMask, so their low byte is zero: 0x0305 belongs to the
    // row 0x0300. 0x1000 and 0x2000 share one entry, which tells them apart itself.
    const Row rows[] = {
        {0x0000, "global", "status register", &Ssh_cmdGlobalStatus, &Ssh_printGlobalStatus},
        {0x0300, "date", "dateconfig register", &Ssh_cmdDATEConfig, &Ssh_printDATEConfig},
        {0x1000, "global", "data register", &Ssh_cmdGlobalData, &Ssh_printGlobalData},
        {0x2000, "global", "data register", &Ssh_cmdGlobalData, &Ssh_printGlobalData},
    };
    // BuildRegisterIndex stops at a null name, so the table keeps at least one row more than is
    // filled here.
    static_assert(sizeof rows / sizeof rows[0] < sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], "an empty row ends");
    size_t i = 0;
    for (const Row& r : rows) {
        Fshl_cmd& row = cmd_tblOffset[i++];
        row.RegisterAddr = r.subKey;
        row.cmd_str = r.name;
        row.cmd_exp = r.description;
        row.called_fun = r.entry;
        row.print_fun = r.print;
    }
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Global::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    return RouteToMember(m_mapProtoOffsetShl, msg, kGroupMask, kTraceWarning);
}

JSHL_Type_e Addr_Global::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

// ---------------------------------------------------------------------------------------------------------------
// Status: the general record byte for byte; writes become one change message per field group they cover

VNTC_SINGLETON(Addr_GlobalStatus)

Addr_GlobalStatus::Addr_GlobalStatus()
{
    struct Row {
        uint32_t offset;
        const char* description;
        int minLength;
    };
    // Register names only; no request consults them.
    const Row rows[] = {
        {0x01, "Channel Effect", 1}, {0x02, "Channel Switch Time", 2}, {0x04, "Display Mode", 1},
        {0x05, "Test Pattern", 1},   {0x06, "Ip1 Address", 2},         {0x08, "Ip2 Address", 2},
        {0x0A, "Ip3 Address", 2},    {0x0C, "Ip4 Address", 2},         {0x0E, "Subnet1 Mask", 2},
        {0x10, "Subnet2 Mask", 2},   {0x12, "Subnet3 Mask", 2},        {0x14, "Subnet4 Mask", 2},
        {0x16, "Gateway1", 2},       {0x18, "Gateway2", 2},            {0x1A, "Gateway3", 2},
        {0x1C, "Gateway4", 2},       {0x2A, "sync mode enable", 1},    {0x2B, "GenLOCK", 1},
    };
    static_assert(sizeof rows / sizeof rows[0] == 18, "eighteen named rows");
    size_t i = 0;
    for (const Row& r : rows) {
        NameRow(cmd_tblOffset[i++], r.offset, r.description, PROTO_RW, Fcmd_len(r.minLength, 256));
    }
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_GlobalStatus::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    // Drops the space number in the upper 16 bits. Only the start is checked: 0x100 passes and
    // 0x101 is refused, while a request that starts lower may run past the ceiling.
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & 0xFFFF;
    if (offset > kStatusCeiling)
        return RefuseOffset(msg, offset, kStatusLines);
    return RunLeaf(this, msg, kStatusLines);
}

JSHL_Type_e Addr_GlobalStatus::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_GlobalStatus::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Global_Status(msg), kStatusLines);
}

JSHL_Type_e Addr_GlobalStatus::Global_Status(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        const Data_Global* global = Data_Global::getInstance();
        uint8_t record[sizeof(GeneralVal_T)];
        // The reply is built from a copy, so the bypass bit set below reaches the reader but not
        // the stored SysMode. A stored mode of 2 with bypass on reads as 0x12.
        std::memcpy(record, &global->VR_State, sizeof record);
        if (global->VR_State.VideoBypass == 1)
            record[kOffSysMode] |= kSysModeBypassBit;
        const uint32_t offset = frame.m_uiRegisterUnitAddress & 0xFFFF;
        // Beyond the record the window reads as zeros.
        for (uint32_t i = 0; i < frame.m_usValidDataLength; ++i) {
            const uint32_t f = offset + i;
            frame.m_data.push_back(f < sizeof record ? record[f] : 0);
        }
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE)
        return write(msg);
    VNTC_LOG(kTraceError, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

JSHL_Type_e Addr_GlobalStatus::write(KRX_proto3rd* msg)
{
    const ThirdProtoVNTCMsg& frame = msg->proto;
    const uint32_t length = frame.m_usValidDataLength;
    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "gloabl status invalid data");
        return JSHL_invalidTypeErr;
    }
    if (length > kWorkingCopySize) {
        VNTC_LOG(kTraceError, "gloabl status write too long, length = " << length);
        return JSHL_invalidLenMaxMin;
    }
    Data_Global* global = Data_Global::getInstance();
    const StatusWrite w(frame.m_uiRegisterUnitAddress & 0xFFFF, frame.m_data.data(), length, global->VR_State);
    // A field of n bytes at f is wholly written when S <= f and E >= f + n. For two bytes at 2, a
    // write with S 1 and E 4 qualifies; S 3 and E 4 holds just the second byte. The field groups
    // below are tested separately, so one write may queue several messages, in the order of the
    // code.
    const uint32_t S = w.start();
    const uint32_t E = w.end();

    // Source effect, then its switch time (both bytes needed).
    if (w.covers(kOffSourceEffect))
        QueueChange(msg, SourceEffectKey,
                    fieldPayload<_SourceEffect_t>(w, kOffSourceEffect, kOffSourceEffect, 1));
    if (S <= kOffSourceEffectTime && E >= kOffSourceEffectTime + 2)
        QueueChange(msg, SourceEffectKey,
                    fieldPayload<_SourceEffect_t>(w, kOffSourceEffect, kOffSourceEffectTime, 2));

    // Display mode, with the test pattern only when both are written.
    if (S <= kOffDispMode && E >= kOffTestPatten + 1)
        QueueChange(msg, ImageCtrlKey, fieldPayload<_ImgCtrlPara_t>(w, kOffDispMode, kOffDispMode, 2));
    else if (w.covers(kOffDispMode))
        QueueChange(msg, ImageCtrlKey, fieldPayload<_ImgCtrlPara_t>(w, kOffDispMode, kOffDispMode, 1));

    // Network settings. A write from the address on changes what it covers and keeps the rest, so that writing the
    // address alone does not clear the mask, the gateway and the DHCP switch.
    if (S == kOffIp) {
        uint8_t ip[sizeof(_IpPara_t)];
        w.merged(kOffIp, ip, sizeof ip);
        QueueChange(msg, IpParaKey, recordFrom<_IpPara_t>(ip));
    } else {
        // From another start, the settings before the DHCP switch go out only when wholly written;
        // a write inside them that stops before the switch queues nothing. The switch has its own
        // message, so a write over the settings and the switch queues both.
        if (S <= kOffIp && E >= kOffDhcp)
            QueueChange(msg, IpParaKey, fieldPayload<_IpPara_t>(w, kOffIp, kOffIp, kOffDhcp - kOffIp));
        if (w.covers(kOffDhcp))
            QueueChange(msg, IpParaKey, fieldPayload<_IpPara_t>(w, kOffIp, kOffDhcp, 1));
    }

    // Genlock on and its reference.
    if (S == kOffSyncState && w.length() == 1)
        QueueChange(msg, GenlockParaKey, fieldPayload<_SyncPara_t>(w, kOffSyncState, kOffSyncState, 1));
    else if (S == kOffSyncSel && w.length() == 1)
        QueueChange(msg, GenlockParaKey, fieldPayload<_SyncPara_t>(w, kOffSyncState, kOffSyncSel, 1));
    else if (S <= kOffSyncState && E >= kOffSyncSel + 1)
        QueueChange(msg, GenlockParaKey, fieldPayload<_SyncPara_t>(w, kOffSyncState, kOffSyncState, 2));

    // One byte of the pair alone queues nothing, so a half-written time is never sent.
    if (S <= kOffFtbTime && E >= kOffFtbTime + 2)
        QueueChange(msg, FtbTimeKey, fieldPayload<uint16_t>(w, kOffFtbTime, kOffFtbTime, 2));

    // The three test-pattern levels, each on its own.
    for (uint32_t f = kOffTestBri; f < kOffTestBri + 3; ++f) {
        if (w.covers(f))
            QueueChange(msg, TestImageParaKey, fieldPayload<_TestPara_t>(w, kOffTestBri, f, 1));
    }

    // Splicing from its switch on; the name alone needs all 64 bytes and the byte after them.
    if (w.covers(kOffSplicSwitch)) {
        // Bytes of the payload that the write leaves out keep their current values, so writing the
        // switch alone does not lose the name.
        uint8_t splicing[sizeof(_SplicPara_t)];
        w.merged(kOffSplicSwitch, splicing, sizeof splicing);
        QueueChange(msg, SplicingParaKey, recordFrom<_SplicPara_t>(splicing));
    }
    if (S <= kOffSplicName && E >= kOffSplicName + sizeof(GeneralVal_T::SplicName) + 1)
        QueueChange(msg, SplicingParaKey,
                    fieldPayload<_SplicPara_t>(w, kOffSplicSwitch, kOffSplicName, sizeof(GeneralVal_T::SplicName)));

    if (w.covers(kOffAudioSelect))
        QueueChange(msg, AudioOutputSetKey, fieldPayload<_AudioOutputSet_t>(w, kOffAudioSelect, kOffAudioSelect, 1));
    if (w.covers(kOffAudioVolume))
        QueueChange(msg, AudioOutputSetKey, fieldPayload<_AudioOutputSet_t>(w, kOffAudioSelect, kOffAudioVolume, 1));

    // Video bypass, directly or as the system mode's high nibble; the low nibble is the system mode itself.
    const bool sysMode = S == kOffSysMode && w.length() == 1;
    // The mode byte counts only as a one-byte write at its own offset; a longer write that passes
    // over it leaves the mode alone. Example: 0x13 notifies with 0x13, queues bypass 1 and stores
    // mode 3; 0x02 queues bypass 0 and stores mode 2.
    if (w.covers(kOffVideoBypass) || sysMode) {
        // For a mode write this stays 0 for every high nibble but 1, so a mode such as 0x20 also
        // asks for bypass off.
        uint8_t bypass = 0;
        if (sysMode) {
            const uint8_t mode = w.newByte(kOffSysMode);
            Tprocess_ctl::SendSysModeChangedNotify(&mode, 1);
            switch (mode >> 4) {
            case 0x0:
                VNTC_LOG(kTraceInfo, "==== Mode change to VideoCtrl == " << mode);
                break;
            case 0x1:
                bypass = 1;
                VNTC_LOG(kTraceInfo, "==== Mode change to VideoBypass == " << mode);
                break;
            default:
                VNTC_LOG(kTraceInfo, "==== Mode change to Other == " << mode);
                break;
            }
            // The mode is stored here directly, while bypass goes through the queue. The high
            // nibble is left out of the record; a read adds its bypass bit from VideoBypass.
            global->VR_State.SysMode = mode & 0x0F;
        } else {
            bypass = w.newByte(kOffVideoBypass);
        }
        QueueChange(msg, GriddBypassParaKey, bypass);
    }

    // The command byte acts at once; the factory defaults wait for the answer and run on the change worker.
    if (w.covers(kOffCommand)) {
        // Long writes reach this byte too: 256 bytes from offset 0 include it, 255 do not, so a
        // bulk write of the window carries a command.
        if (w.newByte(kOffCommand) == kFactoryDefaultsMode) {
            // The lambda captures nothing, so it does not depend on the frame, which may be gone
            // when the work runs.
            McuIProcessThread::instance()->addWorkToList(
                [] { Data_Global::getInstance()->ReturnToDefaultVideo(kFactoryDefaultsMode); });
        } else {
            InputSource::getInstance()->OutputRest();
        }
    }
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdGlobalStatus(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_GlobalStatus::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printGlobalStatus(KRX_proto3rd* msg) { return Addr_GlobalStatus::getInstance()->Ssh_print(msg); }

// ---------------------------------------------------------------------------------------------------------------
// Date and time over the system-configuration store

VNTC_SINGLETON(Addr_DATEConfig)

Addr_DATEConfig::Addr_DATEConfig()
{
    // The position in the list is the zone number of the register: 0 is Asia/Shanghai, 13 is
    // Etc/GMT. Inserting or reordering would change the meaning of numbers already in use, so new
    // zones belong at the end. In the Etc names the sign is reversed: Etc/GMT+12 is twelve hours
    // behind UTC.
    const char* const zones[] = {
        "Asia/Shanghai",     "Etc/GMT+12",        "Etc/GMT+11",          "Pacific/Honolulu", "America/Anchorage",
        "America/Los_Angeles", "America/Denver",  "America/Chicago",     "America/New_York", "America/Halifax",
        "America/Godthab",   "Etc/GMT+2",         "Atlantic/Cape_Verde", "Etc/GMT",          "Europe/London",
        "Europe/Berlin",     "Africa/Cairo",      "Europe/Moscow",       "Asia/Tbilisi",     "Asia/Karachi",
        "Asia/Dhaka",        "Asia/Bangkok",      "Asia/Tokyo",          "Asia/Seoul",       "Australia/Sydney",
        "Asia/Magadan",      "Pacific/Fiji",      "Pacific/Tongatapu",   "Pacific/Kiritimati",
    };
    static_assert(sizeof zones / sizeof zones[0] == 29, "29 zones");
    int n = 0;
    for (const char* z : zones)
        tz_list[n++] = z;
    SetDateSettersForTest({});
}

void Addr_DATEConfig::SetDateSettersForTest(DateSetters setters)
{
    // Each setter falls back on its own, so a test may replace one and keep the others; none is
    // left empty, and the callers need no check.
    m_setters.ymd = setters.ymd ? std::move(setters.ymd) : &sysconf_set_date_ymd;
    m_setters.hms = setters.hms ? std::move(setters.hms) : &sysconf_set_date_hms;
    m_setters.tz = setters.tz ? std::move(setters.tz) : &sysconf_set_date_tz;
}

JSHL_Type_e Addr_DATEConfig::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    // Checks the start only; 0x300 to 0x308 are the nine bytes of the record. The length is
    // checked against the record in DATE_Config.
    const unsigned int reg = msg->proto.m_uiRegisterUnitAddress & 0xFFF;
    if (reg < kDateFirst || reg > kDateLast)
        return RefuseOffset(msg, reg, kDateLines);
    return RunLeaf(this, msg, kDateLines, 0xFFF);
}

JSHL_Type_e Addr_DATEConfig::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_DATEConfig::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, DATE_Config(msg), kDateLines);
}

JSHL_Type_e Addr_DATEConfig::DATE_Config(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    // Offset into the record: register 0x304 gives 4. Ssh_cmd has already refused anything below
    // 0x300, where the unsigned subtraction would wrap.
    const uint32_t o = (frame.m_uiRegisterUnitAddress & 0xFFF) - kDateFirst;
    const uint32_t length = frame.m_usValidDataLength;
    // The record is nine bytes; nothing may reach past it.
    if (!WithinRecord(o, length, sizeof DateConfig))
        return JSHL_invalidAddrLen;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        // Refreshes the whole record first, whatever part is asked. A value the system does not
        // deliver keeps what the record held before.
        Get_Date();
        AppendRecordBytes(msg, DateConfig, o, length);
        return JSHL_OK;
    }
    if (frame.m_ucCode == JSHL_PROTOWRITE) {
        if (!CarriesData(frame))
            return JSHL_invalidTypeErr;
        LayOver(DateConfig, o, frame);
        // Only these exact ranges reach the system: 0 to 3 is the date, 4 to 6 the time, 7 and 8
        // the zone. Another range, such as one byte at 2, changes the held record alone, and a
        // later read fetches the system's values over it.
        if (o == 0 && length == 4) {
            setDate();
        } else if (o == 4 && length == 3) {
            setTime();
        } else if (o == 7 && length == 2) {
            setZone();
        } else if (o == 0 && length == 9) {
            // The zone goes first, so that the date and the time are set under the new zone.
            setZone();
            setDate();
            setTime();
        } else if (o == 0 && length == 7) {
            setDate();
            setTime();
        }
        return JSHL_OK;
    }
    VNTC_LOG(kTraceWarning, "unsupportd register type");
    return JSHL_invalidTypeErr;
}

void Addr_DATEConfig::setDate()
{
    char text[kDateTextMax];
    std::snprintf(text, sizeof text, "%d-%d-%d", DateConfig.year, DateConfig.month, DateConfig.day);
    const int r = m_setters.ymd(text);
    if (r != 0)
        VNTC_LOG(kTraceInfo, "set date ymd error = " << r);
}

void Addr_DATEConfig::setTime()
{
    char text[kDateTextMax];
    std::snprintf(text, sizeof text, "%d:%d:%d", DateConfig.hour, DateConfig.min, DateConfig.second);
    const int r = m_setters.hms(text);
    if (r != 0)
        VNTC_LOG(kTraceInfo, "set date hms error = " << r);
}

// A zone number outside the list sets nothing.
void Addr_DATEConfig::setZone()
{
    // Uses find rather than operator[], which would add an empty name for an unknown number and so
    // make that number look valid in later lookups.
    auto it = tz_list.find(DateConfig.timezone);
    if (it == tz_list.end())
        return;
    const int r = m_setters.tz(it->second.c_str());
    if (r != 0)
        VNTC_LOG(kTraceInfo, "set date tz error = " << r);
}

void Addr_DATEConfig::Get_Date()
{
    char text[ZORV_SYSCONF_DATE_TEXT_MAX];
    unsigned parts[3] = {};

    // Cleared so that a getter that fails without writing leaves an empty text, which splits into
    // no parts and keeps the old fields.
    std::memset(text, 0, sizeof text);
    int r = sysconf_get_date_ymd(text);
    if (r != 0)
        VNTC_LOG(kTraceInfo, "get date ymd error = " << r);
    text[sizeof text - 1] = '\0';
    const int ymd = splitNumbers(text, '-', parts);
    // Only the parts found are stored: 2024-03 updates year and month and keeps the day.
    if (ymd > 0)
        DateConfig.year = static_cast<uint16_t>(parts[0]);
    if (ymd > 1)
        DateConfig.month = static_cast<uint8_t>(parts[1]);
    if (ymd > 2)
        DateConfig.day = static_cast<uint8_t>(parts[2]);

    // The buffer is used again. Left uncleared before a getter that fails, the date 2024-03-09
    // split at ':' would give one part, 2024, and an hour of 232 once cut to eight bits.
    std::memset(text, 0, sizeof text);
    r = sysconf_get_date_hms(text);
    if (r != 0)
        VNTC_LOG(kTraceInfo, "get date hms error = " << r);
    text[sizeof text - 1] = '\0';
    const int hms = splitNumbers(text, ':', parts);
    if (hms > 0)
        DateConfig.hour = static_cast<uint8_t>(parts[0]);
    if (hms > 1)
        DateConfig.min = static_cast<uint8_t>(parts[1]);
    if (hms > 2)
        DateConfig.second = static_cast<uint8_t>(parts[2]);

    std::memset(text, 0, sizeof text);
    r = sysconf_get_date_tz(text);
    if (r != 0)
        VNTC_LOG(kTraceInfo, "get date tz error = " << r);
    text[sizeof text - 1] = '\0';
    for (const auto& zone : tz_list) {
        if (zone.second == text) {
            DateConfig.timezone = static_cast<uint16_t>(zone.first);
            break;
        }
    }
}

JSHL_Type_e Ssh_cmdDATEConfig(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_DATEConfig::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printDATEConfig(KRX_proto3rd* msg) { return Addr_DATEConfig::getInstance()->Ssh_print(msg); }

// ---------------------------------------------------------------------------------------------------------------
// Change flags

VNTC_SINGLETON(Addr_GlobalData)

Addr_GlobalData::Addr_GlobalData()
{
    struct Row {
        uint32_t reg;
        const char* description;
        int type;
        bool checked;
    };
    const Row rows[] = {
        {0x1000, "data change flag1", PROTO_R, true},
        {0x1001, "data change flag2", PROTO_R, true},
        {0x1004, "data change switch", PROTO_R, true},
        {0x10FF, "----------max register-----------", PROTO_RW, false},
    };
    size_t i = 0;
    for (const Row& r : rows) {
        Fshl_cmd& row = cmd_tblOffset[i++];
        row.RegisterAddr = r.reg;
        // The name must not be null, or the index would end at this row and leave out the ones
        // after it.
        row.cmd_str = "";
        row.cmd_exp = r.description;
        row.cmdType = r.type;
        row.cmdLen = Fcmd_len(1, 4351);
        row.check_fun = r.checked ? &Ssh_checkFun : nullptr;
    }
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_GlobalData::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & 0xFFFF;
    // Must come before the window test, which would refuse 0x2000. Reads there go on to that test
    // and are refused; 0x10FF is the last register it lets through.
    if (offset == kFlagNoOp && msg->proto.m_ucCode == JSHL_PROTOWRITE)
        return JSHL_OK;
    if (offset >= kFlagWindowEnd)
        return RefuseOffset(msg, offset, kPlainLines);
    return RunLeaf(this, msg, kPlainLines);
}

JSHL_Type_e Addr_GlobalData::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_GlobalData::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg) { return Global_data(msg); }

JSHL_Type_e Addr_GlobalData::Global_data(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    JSHL_Type_e result = JSHL_OK;
    if (frame.m_ucCode == JSHL_PROTOREAD) {
        // PC software polls this register; the panel takes the report as the sign that it is still there.
        if (frame.m_uiRegisterUnitAddress == zorv::reg::kHeartbeatReport) {
            // The register itself is the signal; the value sent is a fixed 0. The test above takes
            // the full address, so a read that merely runs over this register sends no report.
            const uint8_t beat = 0;
            Tprocess_ctl::SendParaToFpx(zorv::reg::kHeartbeatReport, &beat, 1);
        }
        // Beyond the flags the window reads as zeros.
        const uint32_t n = frame.m_uiRegisterUnitAddress & kFlagOffsetMask;
        for (uint32_t i = 0; i < frame.m_usValidDataLength; ++i) {
            const uint32_t f = n + i;
            frame.m_data.push_back(f < kChangeFlagCount ? GlobalData[f] : 0);
        }
        // Clears every flag, not just those returned: a one-byte read at 0x1001 also drops flag 0.
        // A reader that needs several flags must ask for them in one request.
        std::memset(GlobalData, 0, sizeof GlobalData);
    } else {
        VNTC_LOG(kTraceWarning, "unsupportd register type");
        result = JSHL_invalidTypeErr;
    }
    // Every access by an application other than the panel is a sign of PC software; the periodic task watches it.
    if (!Tprocess_ctl::IsFromFpx(&msg->ipcHeader)) {
        // Reached also by the writes refused above, since both branches lead here. A write to
        // 0x2000 returns in Ssh_cmd and is not counted.
        const uint32_t count = ++Data_Global::getInstance()->software_connt;
        VNTC_LOG(kTraceInfo, " software_connt Update ....... :" << count);
        // The first access starts the watch; later ones are seen when the watch is next due.
        if (count == 1)
            McuAsynTask::instance()->Wake();
    }
    return result;
}

JSHL_Type_e Ssh_cmdGlobalData(KRX_proto3rd* msg, Fshl_cmd* row, int validDataBegin)
{
    return Addr_GlobalData::getInstance()->Ssh_cmd(msg, row, validDataBegin);
}

JSHL_Type_e Ssh_printGlobalData(KRX_proto3rd* msg) { return Addr_GlobalData::getInstance()->Ssh_print(msg); }

// ---------------------------------------------------------------------------------------------------------------
// The space's entry, as the register-space table stores it

JSHL_Type_e Ssh_cmdGlobal(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    // Fcalled_fun is a plain function pointer and cannot hold a member function, so this free
    // function fetches the singleton and forwards to it.
    return Addr_Global::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printGlobal(KRX_proto3rd* frame) { return Addr_Global::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
