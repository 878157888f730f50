/*
 * Serves the scene schedule record and, through the same bytes, the device's clock. Ssh_cmd
 * refuses offsets above 160 and passes the rest to RunLeaf; Ssh_cmdCheckAndExcute runs
 * Presettime_Paras and hands its result to AckResult. Presettime_Paras works on a zeroed local
 * copy of the record: a read fills it from flash and lays the current time over it, a write fills
 * it from the frame and then either sets the clock or stores it. Transfers start at record byte 0,
 * so the length alone decides how much moves.
 */
#include "addr_presettime.h"

#include "addr_entries.h"
#include "addr_leaf.h"
#include "data_common.h"
#include "driverutil.h"
#include "singleton.h"
#include "vntctrace.h"

#include <cstdio>
#include <cstring>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr uint32_t kHighestOffset = kFlashSceneScheduleLength; // offsets 0 to 160 are served

// Bytes 2 to 9 of the record: the device's date and time, and the switch that sets the clock from them.
constexpr uint32_t kYear = 2;
constexpr uint32_t kMonth = 3;
constexpr uint32_t kDay = 4;
constexpr uint32_t kWeekday = 5;
constexpr uint32_t kHour = 6;
constexpr uint32_t kMinute = 7;
constexpr uint32_t kSecond = 8;
constexpr uint32_t kSetClock = 9;

// The record bytes that carry the date and time, with the ReadTime field of each.
constexpr struct {
    uint32_t at;
    uint8_t field;
} kClockBytes[] = {{kYear, 0}, {kMonth, 1}, {kDay, 2}, {kWeekday, 6}, {kHour, 3}, {kMinute, 4}, {kSecond, 5}};

constexpr const char* kHeadRows[10] = {
    "Scenes time enable",     "Scenes time numbers",     "Scenes Sync time year", "Scenes Sync time month",
    "Scenes Sync time data",  "Scenes Sync time week",   "Scenes Sync time hour", "Scenes Sync time minute",
    "Scenes Sync time second", "Scenes Sync time flag",
};

// Sets just the fields in which this block's trace texts differ from the LeafLines defaults.
constexpr LeafLines kScheduleLines = [] {
    LeafLines l;
    l.failed = "preset time paras failed";
    l.refusedNamesAddr = false;
    l.acceptedNamesAddr = false;
    return l;
}();

} // namespace

VNTC_SINGLETON(Addr_Presettime)

Addr_Presettime::Addr_Presettime()
{
    size_t r = 0;
    // The enable and count rows are readable and writable; the eight clock rows are marked for
    // writing.
    for (uint32_t i = 0; i < 10; ++i)
        NameRow(cmd_tblOffset[r++], i, kHeadRows[i], i < 2 ? PROTO_RW : PROTO_W, Fcmd_len(1, 512));
    size_t t = 0;
    // With 32 entries the three groups fill the record without overlap: minutes take two bytes
    // each from 32 to 95, indexes one byte from 96 to 127 and seconds one byte from 128 to 159.
    for (uint32_t n = 1; n <= kScheduleMaxEntries; ++n) {
        const struct {
            const char* format;
            uint32_t offset;
            int min;
        } entryRows[] = {{"Scenes time%u minute.", 30 + 2 * n, 2},
                         {"Scenes time%u index.", 95 + n, 1},
                         {"Scenes time%u second.", 127 + n, 1}};
        for (const auto& e : entryRows) {
            // The text is kept in a member so that it lives as long as the table. The longest,
            // such as "Scenes time32 minute.", needs 21 characters and the zero, within the 28
            // available. The counter t moves on in the next statement, after the text has been
            // written.
            std::snprintf(m_rowText[t], sizeof m_rowText[t], e.format, n);
            NameRow(cmd_tblOffset[r++], e.offset, m_rowText[t++], PROTO_R, Fcmd_len(e.min, 160));
        }
    }
    NameRow(cmd_tblOffset[r++], kHighestOffset, "----------max register-----------", PROTO_R, Fcmd_len(1, 1));
    BuildRegisterIndex(cmd_tblOffset, sizeof cmd_tblOffset / sizeof cmd_tblOffset[0], m_mapProtoOffsetShl, false);
}

JSHL_Type_e Addr_Presettime::Ssh_cmd(KRX_proto3rd* msg, Fshl_cmd*, int)
{
    // The low 16 bits are the offset within the block: 0x13110020 gives 32.
    const unsigned int offset = msg->proto.m_uiRegisterUnitAddress & 0xFFFF;
    if (offset > kHighestOffset)
        return RefuseOffset(msg, offset, kScheduleLines);
    return RunLeaf(this, msg, kScheduleLines);
}

JSHL_Type_e Addr_Presettime::Ssh_print(KRX_proto3rd* msg) { return PrintLeaf(m_mapProtoOffsetShl, msg); }

JSHL_Type_e Addr_Presettime::Ssh_cmdCheckAndExcute(unsigned int, KRX_proto3rd* msg)
{
    return AckResult(msg, Presettime_Paras(msg), kScheduleLines);
}

JSHL_Type_e Addr_Presettime::Presettime_Paras(KRX_proto3rd* msg)
{
    ThirdProtoVNTCMsg& frame = msg->proto;
    const uint16_t length = frame.m_usValidDataLength;
    DriverUtil* driver = DriverUtil::getInstance();
    // Testing the code first leaves two cases below: what is not a read is a write.
    if (frame.m_ucCode != JSHL_PROTOREAD && frame.m_ucCode != JSHL_PROTOWRITE) {
        VNTC_LOG(kTraceError, "unsupportd register type");
        return JSHL_invalidTypeErr;
    }
    // The record is 160 bytes: an access beyond it would read or write the flash that follows.
    if (length > kFlashSceneScheduleLength) {
        VNTC_LOG(kTraceError, "access beyond the schedule record, length = " << length);
        return JSHL_invalidCMD;
    }
    // The buffer has the full record size even for a short request, so the fixed positions used
    // below, up to byte 9, are within it and read as 0 when the frame did not supply them.
    uint8_t record[kFlashSceneScheduleLength] = {};

    if (frame.m_ucCode == JSHL_PROTOREAD) {
        // Every read starts at record byte 0, whatever the offset.
        driver->ReadBytesFromFlash(kFlashParamAreaNumber, kFlashSceneSchedule, length, record);
        // The clock bytes replace what flash held there, and this must follow the flash read or
        // they would be overwritten. A read of 4 bytes still fills all seven but sends bytes 0 to
        // 3, thus year and month. Byte 9 is answered as stored.
        for (const auto& c : kClockBytes)
            record[c.at] = driver->ReadTime(c.field);
        frame.m_data.insert(frame.m_data.end(), record, record + length);
        return JSHL_OK;
    }

    if (!CarriesData(frame)) {
        VNTC_LOG(kTraceError, "invalid data");
        return JSHL_invalidTypeErr;
    }
    std::memcpy(record, frame.m_data.data(), length);
    // A write shorter than 10 bytes leaves this byte 0 and is therefore stored. With the value 1
    // the frame serves the clock alone and none of it goes to flash.
    if (record[kSetClock] == 1) {
        // Time, weekday, date; the weekday itself follows from the date.
        driver->WriteTime(record[kHour], record[kMinute], record[kSecond]);
        driver->WriteWeekday(record[kWeekday]);
        driver->WriteDate(record[kYear], record[kMonth], record[kDay]);
    } else {
        // Stores the bytes that were sent; the part of the record behind them keeps its contents.
        driver->WriteDataToFlash(kFlashParamAreaNumber, kFlashSceneSchedule, length, record);
    }
    // Runs after either branch, so the rebuild finds the new record or the new clock.
    Data_Preset::getInstance()->UpDateSenceTimeTable();
    return JSHL_OK;
}

JSHL_Type_e Ssh_cmdPresettime(KRX_proto3rd* frame, Fshl_cmd* row, int validDataBegin)
{
    return Addr_Presettime::getInstance()->Ssh_cmd(frame, row, validDataBegin);
}

JSHL_Type_e Ssh_printPresettime(KRX_proto3rd* frame) { return Addr_Presettime::getInstance()->Ssh_print(frame); }

} // namespace ZORV_VNTC
