// The scene schedule through its registers: the stored record, the device clock set through it (the clock of the
// simulated device, never the host's), and the scene in force that the rebuild finds at the time of day.

#include "scenes_fixture.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// A write to the schedule register either replaces the start of the 160-byte record in flash or,
// with byte 9 set, sets the device clock and leaves the record alone. Both take effect without the
// change worker, so the tests look at the results right after the ack. They write a schedule first
// and then the clock, and read the sorted tables, the scene number and the index of the next entry
// from the live state.
constexpr uint32_t kSchedule = 0x13110000;

struct Entry {
    uint8_t hour;
    uint8_t minute;
    uint8_t scene;
    uint8_t second; // two decimal digits, 0x59 for 59
};

// The record keeps its entries in separate columns: hour and minute pairs from byte 32, scenes
// from 96, seconds from 128. Each column has room for 32 entries, so the last one ends at byte
// 159; a longer list would run into the next column and past the record.
Bytes scheduleRecord(uint8_t marker, uint8_t count, const std::vector<Entry>& entries)
{
    Bytes r(160, 0);
    r[0] = marker;
    r[1] = count;
    for (size_t i = 0; i < entries.size(); ++i) {
        r[32 + 2 * i] = entries[i].hour;
        r[33 + 2 * i] = entries[i].minute;
        r[96 + i] = entries[i].scene;
        r[128 + i] = entries[i].second;
    }
    return r;
}

// 08:00:30 scene 2, 08:00:10 scene 5, 20:00:00 scene 1.
const Bytes kExample = scheduleRecord(0x5B, 3, {{8, 0, 2, 0x30}, {8, 0, 5, 0x10}, {20, 0, 1, 0x00}});

class SceneSchedule : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
    }

    uint8_t write(const Bytes& data, uint32_t reg = kSchedule) { return request(requestFrame(1, 1, reg, data)).ack; }
    Answer read(uint16_t length, uint32_t reg = kSchedule) { return request(readFrame(1, reg, length)); }

    // The device clock to 15 June 2024 (a Saturday) at hh:mm:00, through the schedule's clock switch.
    uint8_t setClock(uint8_t hour, uint8_t minute)
    {
        // The 1 in byte 9 makes this a clock write; bytes 2 to 8 are year, month, day, weekday,
        // hour, minute and second. The marker and count in front are not stored by it.
        return write({0x5B, 3, 24, 6, 15, 6, hour, minute, 0, 1});
    }

    static Data_Preset* preset() { return Data_Preset::getInstance(); }
    static uint8_t sceneNo() { return Data_Global::getInstance()->VR_State.SceneNo; }
};

struct TimeCase {
    const char* name;
    uint8_t hour;
    uint8_t minute;
    uint8_t scene;
    // Index in the sorted tables of the entry that comes next, 0 when that is the first one of the
    // following day.
    uint16_t next;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class SceneScheduleAt : public SceneSchedule, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(SceneScheduleAt, TheSceneInForceIsTheLastEntryBegunByThen)
{
    const TimeCase& c = GetParam();
    ASSERT_EQ(0, write(kExample));
    ASSERT_EQ(0, setClock(c.hour, c.minute));

    EXPECT_EQ(c.scene, sceneNo());
    EXPECT_EQ(c.next, preset()->SceneTimeTableOrder);
    // Sorted by time, the two entries of 08:00 by their seconds.
    EXPECT_EQ(3, preset()->SceneActiveNum);
    // Each time is the hour in the high byte and the minute in the low one, in plain binary: 20:00
    // is 0x1400.
    EXPECT_EQ((std::vector<uint16_t> {0x0800, 0x0800, 0x1400}),
              std::vector<uint16_t>(preset()->SceneTimeUpdateTable, preset()->SceneTimeUpdateTable + 3));
    EXPECT_EQ((Bytes {10, 30, 0}), Bytes(preset()->SceneTimeSecUpdateTable, preset()->SceneTimeSecUpdateTable + 3));
    EXPECT_EQ((Bytes {5, 2, 1}), Bytes(preset()->SceneNumUpdateTable, preset()->SceneNumUpdateTable + 3));

    // The clock write was not stored; a read shows the stored record with the device's date and time in it.
    const Answer a = read(160);
    ASSERT_EQ(0, a.ack);
    ASSERT_EQ(160u, a.data.size());
    EXPECT_EQ(slice(kExample, 0, 2), slice(a.data, 0, 2));
    EXPECT_EQ((Bytes {24, 6, 15, 6, c.hour, c.minute}), slice(a.data, 2, 6));
    EXPECT_LT(a.data[8], 30) << "seconds since the clock was set";
    EXPECT_EQ(0, a.data[9]);
    EXPECT_EQ(slice(kExample, 10, 150), slice(a.data, 10, 150));
    EXPECT_EQ(kExample, flash(71168, 160));
    // The device's clock is an offset of the simulated device; the host's clock is not set.
    EXPECT_TRUE(fileExists(m_root.at("/var/sim/clock.offset")));
}

// Sorted, the example is scene 5, scene 2, scene 1. At 07:00 nothing has begun yet, so the last
// entry of the day before, scene 1, is still in force and index 0 is next. At 08:00:00 scene 2 is
// already expected, though its entry says second 30: the seconds order the entries of a minute,
// but the lookup goes by the minute.
INSTANTIATE_TEST_SUITE_P(Times, SceneScheduleAt,
                         ::testing::Values(TimeCase {"Noon", 12, 0, 2, 2}, TimeCase {"BeforeTheFirst", 7, 0, 1, 0},
                                           TimeCase {"AfterTheLast", 21, 0, 1, 0},
                                           TimeCase {"AtTheFirstEntriesMinute", 8, 0, 2, 2}),
                         [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

TEST_F(SceneSchedule, ACountAbove32UsesTheThirtyTwoEntriesThereAre)
{
    std::vector<Entry> entries;
    // Entries at 01:00 to 01:31 with scenes 40 to 71 fill every column. Taking the count of 40
    // literally would read the time of a 33rd entry from byte 96, where the scene numbers start.
    for (uint8_t i = 0; i < 32; ++i)
        entries.push_back(Entry {1, i, static_cast<uint8_t>(40 + i), 0x45});
    ASSERT_EQ(0, write(scheduleRecord(0x5B, 40, entries)));
    ASSERT_EQ(0, setClock(23, 0));
    EXPECT_EQ(32, preset()->SceneActiveNum);
    EXPECT_EQ(71, sceneNo()) << "the last of the 32, 01:31";
    EXPECT_EQ(0, preset()->SceneTimeTableOrder);
    EXPECT_EQ(45, preset()->SceneTimeSecUpdateTable[0]) << "0x45 is 45 seconds";
}

TEST_F(SceneSchedule, AScheduleNotSwitchedOnLeavesTheSceneNumber)
{
    ASSERT_EQ(0, setClock(12, 0));
    // 9 is not a scene of the example, which would give scene 2 at noon, so a schedule wrongly
    // applied shows up.
    Data_Global::getInstance()->VR_State.SceneNo = 9;
    for (uint8_t marker : {0, 1, 0x5A}) {
        Bytes r = kExample;
        r[0] = marker;
        ASSERT_EQ(0, write(r));
        EXPECT_EQ(marker, preset()->RtcActive);
        EXPECT_EQ(9, sceneNo());
    }
    ASSERT_EQ(0, write(scheduleRecord(0x5B, 0, {{12, 0, 3, 0}})));
    EXPECT_EQ(9, sceneNo()) << "no entries";
}

TEST_F(SceneSchedule, AShortWriteReplacesTheFirstBytesAndKeepsTheRest)
{
    ASSERT_EQ(0, write(kExample));
    // Byte 9 is 0, so this is stored and not taken as a clock setting. The offset 0x40 in the
    // register does not move the data: the ten bytes land at the start of the record.
    ASSERT_EQ(0, write({0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}, kSchedule + 0x40));
    EXPECT_EQ(cat({hexBytes("01 02 00 00 00 00 00 00 00 00"), slice(kExample, 10, 150)}), flash(71168, 160));
}

TEST_F(SceneSchedule, ReadsStartAtTheRecordsFirstByteAndOffsetsEndAt160)
{
    ASSERT_EQ(0, write(kExample));
    ASSERT_EQ(0, setClock(12, 0));
    EXPECT_EQ((Bytes {0x5B, 3, 24, 6}), read(4, kSchedule + 0x20).data);
    const Answer none = read(0);
    EXPECT_EQ(0, none.ack);
    EXPECT_TRUE(none.data.empty());
    // Offset 160 is already one past the last byte but still accepted; 161 is the first one
    // refused.
    EXPECT_EQ(0, read(1, kSchedule + 160).ack);
    EXPECT_EQ(4, read(1, kSchedule + 161).ack);
    EXPECT_EQ(4, write({1}, kSchedule + 161));
}

TEST_F(SceneSchedule, RefusedAccessesLeaveTheRecord)
{
    ASSERT_EQ(0, write(kExample));
    EXPECT_EQ(4, write({})) << "no data";
    EXPECT_EQ(4, write(Bytes(161, 0x11))) << "longer than the record";
    EXPECT_EQ(4, read(161).ack);
    EXPECT_EQ(4, request(requestFrame(1, 2, kSchedule, {1})).ack);
    EXPECT_EQ(kExample, flash(71168, 160));
    // The byte behind the record is still erased, so the write of 161 bytes was not stored in part
    // either.
    EXPECT_EQ(0xFF, flash(71168 + 160, 1)[0]);
}

} // namespace
