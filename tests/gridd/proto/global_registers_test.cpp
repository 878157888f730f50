// The global register space through the real receive path: the group's routing, the status window over the
// general record (reads, and writes turned into one change message per field group), the date and time over the
// system-configuration store, and the change flags with the heartbeat and the count of PC accesses.

#include "../windows_fixture.h"

#include "addr_global.h"
#include "data_common.h"
#include "driverutil.h"
#include "mcuprocessthread.h"
#include "modellock.h"
#include "registermap.h"
#include "temproot.h"
#include "zorv_sysconf.h"

#include <ctime>
#include <sys/stat.h>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// First addresses of three blocks told apart by bits 8 to 15 (0x00, 0x03 and 0x10). The tests add
// the offset of a field within its block.
constexpr uint32_t kStatus = 0x13000000;
constexpr uint32_t kDate = 0x13000300;
constexpr uint32_t kFlags = 0x13001000;
// Goes out in the requests built by read and write and comes back in byte 3 of the answer, where
// exchange looks for it. A frame built by hand must carry it too, or its answer lands among the
// others.
constexpr uint8_t kSerial = 0x37;

// The answer to one request (found by its serial number, as the requester finds it) and the other frames sent.
struct Exchange {
    // Stays 0xFF when no answer was found, so a missing answer fails a check for 0 as well as one
    // for 4.
    uint8_t ack = 0xFF;
    Bytes data;
    std::vector<SentFrame> others;
};

class GlobalSpace : public WindowsFixture {
protected:
    Exchange exchange(const Bytes& frame, uint32_t sender = kPcTask)
    {
        clearSent();
        deliver(ipcMessage(sender, frame));
        Exchange out;
        const std::vector<SentMessage> messages = sent();
        const std::vector<SentFrame> frames = decodeFrames(messages);
        bool found = false;
        // The two indexes move apart: a payload under 20 bytes is taken to have no entry in
        // frames, so only i advances. This limit has to agree with what decodeFrames skips, or
        // every later message is paired with the wrong frame.
        for (size_t i = 0, f = 0; i < messages.size() && f < frames.size(); ++i) {
            const Bytes& p = messages[i].payload;
            if (p.size() < 20)
                continue;
            const SentFrame& s = frames[f++];
            // The answer is the first frame that opens with 0xAA 0x55, carries the serial number
            // and is addressed to the sender. Whatever else was sent, even a second match, goes to
            // the others, so reports and copies to the panel can be checked apart from it.
            if (!found && p[0] == 0xAA && p[1] == 0x55 && p[3] == kSerial && s.uiid == sender) {
                out.ack = s.ack;
                out.data = s.data;
                found = true;
            } else {
                out.others.push_back(s);
            }
        }
        clearSent();
        return out;
    }
    Exchange read(uint32_t reg, uint16_t length, uint32_t sender = kPcTask)
    {
        return exchange(readFrame(kSerial, reg, length), sender);
    }
    Exchange write(uint32_t reg, const Bytes& data, uint32_t sender = kPcTask)
    {
        // Code 1 is a write. Tests of other codes build their frame themselves and call exchange.
        return exchange(requestFrame(kSerial, 1, reg, data), sender);
    }

    // Keeps the order of sending, and returns an empty list when nothing went to the register.
    static std::vector<SentFrame> at(const std::vector<SentFrame>& frames, uint32_t reg)
    {
        std::vector<SentFrame> out;
        for (const SentFrame& f : frames) {
            if (f.reg == reg)
                out.push_back(f);
        }
        return out;
    }
};

// One queued change message: its key and payload, or a task of the daemon's own.
struct Queued {
    int32_t key;
    Bytes payload;
    bool task;
    bool operator==(const Queued& o) const { return key == o.key && payload == o.payload && task == o.task; }
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of Queued;
// without it a failed comparison would print raw bytes.
void PrintTo(const Queued& q, std::ostream* os)
{
    *os << "key " << q.key << (q.task ? " task" : "") << " " << ::testing::PrintToString(q.payload);
}

// The status window with the change worker replaced by a recorder: what a write queues is the block's work.
class StatusWindow : public GlobalSpace {
protected:
    void SetUp() override
    {
        GlobalSpace::SetUp();
        // Byte n of the general record holds n, so that every value tells where it came from.
        uint8_t* record = reinterpret_cast<uint8_t*>(&global()->VR_State);
        // The record is 161 bytes long, so n ends at 160 and fits a byte without wrapping.
        for (size_t i = 0; i < sizeof(GeneralVal_T); ++i)
            record[i] = static_cast<uint8_t>(i);
        // The one exception to the pattern: the bypass is shown in the byte read for the system
        // mode at 0x2C, so leaving 160 here could alter that byte.
        global()->VR_State.VideoBypass = 0;
        // Blocks end in this recorder and are not carried out, so a queued change never reaches
        // the record in these tests. A block with m_work set is a task to run; the others are a
        // key with its bytes.
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* block) {
            m_queued.push_back(Queued {block->m_key, Bytes(block->getData(), block->getData() + block->getDataLen()),
                                       static_cast<bool>(block->m_work)});
        });
    }
    void TearDown() override
    {
        // The recorder captures this, and the worker is a singleton that outlives the fixture, so
        // it has to be taken out before the fixture goes.
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GlobalSpace::TearDown();
    }

    std::vector<Queued> queued()
    {
        // Pending blocks reach the recorder only when they are run. The swap then empties the
        // list, so each call returns what was queued since the previous one.
        runChanges();
        std::vector<Queued> out;
        out.swap(m_queued);
        return out;
    }

    // Bytes first..last of the record as it stands (byte n = n).
    static Bytes current(uint8_t first, uint8_t last)
    {
        Bytes out;
        // The counter is wider than a byte, so last = 255 would still end the loop instead of
        // wrapping to 0.
        for (unsigned i = first; i <= last; ++i)
            out.push_back(static_cast<uint8_t>(i));
        return out;
    }

    std::vector<Queued> m_queued;
};

// ---------------------------------------------------------------------------------------------------------------
// Routing

TEST_F(GlobalSpace, TheGroupRoutesByBits8To15AndRefusesTheRest)
{
    // Bits 8 to 15 choose the block: 0x00, 0x03 and 0x10 are answered over the offsets tried here,
    // while 0x01, 0x04, 0x05 and 0x11 belong to no block and give 4. 0x20 is a block with one
    // register, which takes writes but no reads.
    const struct {
        uint32_t reg;
        uint8_t ack;
    } cases[] = {
        {kStatus, 0}, {kStatus + 0xFF, 0}, {kDate, 0},          {kFlags, 0},          {kFlags + 0xFF, 0},
        {0x13000100, 4}, {0x13000400, 4},  {0x13000500, 4},     {0x13001100, 4},      {0x13002001, 4},
        {0x13002000, 4}, // a read of the write-only register
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ack, read(c.reg, 1).ack) << std::hex << c.reg;
}

// ---------------------------------------------------------------------------------------------------------------
// Status

TEST_F(StatusWindow, ReadsAnswerTheGeneralRecordAndZerosBeyondIt)
{
    Bytes whole = current(0, 160);
    whole[160] = 0; // VideoBypass
    // Reading past the record is no error. Four bytes from 0x9E are 0x9E and 0x9F from the
    // pattern, the zeroed bypass at 0xA0, and a zero for 0xA1, which lies beyond the record. A
    // read of length 0 is answered too, with no data.
    const struct {
        uint32_t reg;
        uint16_t length;
        Bytes data;
    } cases[] = {
        {kStatus, 161, whole},
        {kStatus + 0x2B, 1, {0x2B}},
        {kStatus + 0x9E, 4, {0x9E, 0x9F, 0x00, 0x00}},
        {kStatus + 0xFF, 2, {0x00, 0x00}},
        {kStatus + 0x10, 0, {}},
    };
    for (const auto& c : cases) {
        const Exchange e = read(c.reg, c.length);
        EXPECT_EQ(0, e.ack) << std::hex << c.reg;
        EXPECT_EQ(c.data, e.data) << std::hex << c.reg;
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(StatusWindow, TheSystemModeReadsWithTheBypassBit)
{
    // The bypass appears as bit 4 over the mode: 0x10 + 2 = 0x12.
    global()->VR_State.SysMode = 2;
    global()->VR_State.VideoBypass = 1;
    EXPECT_EQ(Bytes {0x12}, read(kStatus + 0x2C, 1).data);
    global()->VR_State.VideoBypass = 0;
    EXPECT_EQ(Bytes {0x02}, read(kStatus + 0x2C, 1).data);
}

// A write of data at offset start, and the key and payload of the messages it must queue, in
// order. An empty list means the write is answered but changes nothing.
struct StatusWriteCase {
    const char* name;
    uint8_t start;
    Bytes data;
    std::vector<std::pair<int32_t, Bytes>> queued;
};

void PrintTo(const StatusWriteCase& c, std::ostream* os) { *os << c.name; }

class StatusWrites : public StatusWindow, public ::testing::WithParamInterface<StatusWriteCase> {};

TEST_P(StatusWrites, QueueOneMessagePerFieldGroupCovered)
{
    const StatusWriteCase& c = GetParam();
    EXPECT_EQ(0, write(kStatus + c.start, c.data).ack);
    std::vector<Queued> expected;
    for (const auto& q : c.queued)
        expected.push_back(Queued {q.first, q.second, false});
    EXPECT_EQ(expected, queued());
    // The pattern must be intact after the write, as the changes were recorded and not applied. A
    // one-byte write of the system mode would fail here because it changes the record at once; it
    // has its own test.
    Bytes whole = current(0, 160);
    whole[160] = 0;
    EXPECT_EQ(0, std::memcmp(whole.data(), &global()->VR_State, whole.size())) << "the record waits for the worker";
}

Bytes cat2(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Serves for new bytes and for old ones: counting(0x80, n) differs from the record at the offsets
// written, while counting(0x0E, 13) gives 0x0E to 0x1A, exactly what the record holds at those
// offsets.
Bytes counting(uint8_t from, size_t n)
{
    Bytes out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(from + i));
    return out;
}

// Four numbers of two bytes each, low byte first: 0x14, 0x00 is 20.
const Bytes kAddress = {0xC0, 0x00, 0xA8, 0x00, 0x01, 0x00, 0x14, 0x00};

// A message carries its whole field group, and what the write leaves out is filled from the
// record, where byte n is n: 0x07 at offset 0x01 becomes 0x07, 0x02, 0x03. Half of a two-byte
// field queues nothing. Source effect and its time in one write give two messages, each with the
// other's old value, while display mode and pattern share one. Pattern, mask or splicing name
// written alone queue nothing.
INSTANTIATE_TEST_SUITE_P(
    Writes, StatusWrites,
    ::testing::Values(
        StatusWriteCase {"SourceEffect", 0x01, {0x07}, {{SourceEffectKey, {0x07, 0x02, 0x03}}}},
        StatusWriteCase {"SourceEffectTime", 0x02, {0x34, 0x12}, {{SourceEffectKey, {0x01, 0x34, 0x12}}}},
        StatusWriteCase {"SourceEffectTimeHalf", 0x02, {0x34}, {}},
        StatusWriteCase {"SourceEffectAndTimeEachOnItsOwn",
                         0x01,
                         {0x07, 0x34, 0x12},
                         {{SourceEffectKey, {0x07, 0x02, 0x03}}, {SourceEffectKey, {0x01, 0x34, 0x12}}}},
        StatusWriteCase {"DisplayModeAlone", 0x04, {0x06}, {{ImageCtrlKey, {0x06, 0x05}}}},
        StatusWriteCase {"DisplayModeAndPattern", 0x04, {0x06, 0x09}, {{ImageCtrlKey, {0x06, 0x09}}}},
        StatusWriteCase {"PatternAlone", 0x05, {0x09}, {}},
        // From the address on a write changes what it covers and keeps the rest.
        StatusWriteCase {"AddressAloneKeepsMaskGatewayAndDhcp", 0x06, kAddress,
                         {{IpParaKey, cat2(kAddress, counting(0x0E, 13))}}},
        StatusWriteCase {"AddressMaskGatewayKeepDhcp", 0x06, counting(0x80, 20),
                         {{IpParaKey, cat2(counting(0x80, 20), {0x1A})}}},
        StatusWriteCase {"WholeNetwork", 0x06, counting(0x80, 21), {{IpParaKey, counting(0x80, 21)}}},
        StatusWriteCase {"DhcpAlone", 0x1A, {0xA8}, {{IpParaKey, cat2(counting(0x06, 20), {0xA8})}}},
        StatusWriteCase {"MaskAlone", 0x0E, counting(0x80, 8), {}},
        StatusWriteCase {"SyncOn", 0x2A, {0x01}, {{GenlockParaKey, {0x01, 0x2B}}}},
        StatusWriteCase {"SyncGroup", 0x2B, {0x02}, {{GenlockParaKey, {0x2A, 0x02}}}},
        StatusWriteCase {"SyncBoth", 0x2A, {0x01, 0x02}, {{GenlockParaKey, {0x01, 0x02}}}},
        StatusWriteCase {"FadeTimeHalf", 0x33, {0x10}, {}},
        StatusWriteCase {"FadeTime", 0x33, {0x10, 0x00}, {{FtbTimeKey, {0x10, 0x00}}}},
        StatusWriteCase {"TestLevelsEachOnItsOwn",
                         0x42,
                         {0x01, 0x02, 0x03},
                         {{TestImageParaKey, {0x01, 0x43, 0x44}},
                          {TestImageParaKey, {0x42, 0x02, 0x44}},
                          {TestImageParaKey, {0x42, 0x43, 0x03}}}},
        StatusWriteCase {"SplicingWhole", 0x53, counting(0x80, 65), {{SplicingParaKey, counting(0x80, 65)}}},
        StatusWriteCase {"SplicingSwitch", 0x53, {0x01}, {{SplicingParaKey, cat2({0x01}, counting(0x54, 64))}}},
        StatusWriteCase {"SplicingNameToTheByteAfter", 0x54, counting(0x80, 65),
                         {{SplicingParaKey, cat2({0x53}, counting(0x80, 64))}}},
        StatusWriteCase {"SplicingNameAlone", 0x54, counting(0x80, 64), {}},
        StatusWriteCase {"AudioEachOnItsOwn",
                         0x9E,
                         {0x01, 0x32},
                         {{AudioOutputSetKey, {0x01, 0x9F}}, {AudioOutputSetKey, {0x9E, 0x32}}}},
        StatusWriteCase {"VideoBypass", 0xA0, {0x01}, {{GriddBypassParaKey, {0x01}}}},
        StatusWriteCase {"SystemModeTwoBytes", 0x2C, {0x13, 0x00}, {}},
        StatusWriteCase {"Reserved", 0x00, {0x05}, {}},
        StatusWriteCase {"BeyondTheRecord", 0xA1, {0x05, 0x06}, {}}),
    [](const ::testing::TestParamInfo<StatusWriteCase>& info) { return std::string(info.param.name); });

TEST_F(StatusWindow, TheSystemModeIsSetAtOnceReportedAndQueuesTheBypass)
{
    // The low four bits are the mode and bit 4 is the bypass. 0x25 gives mode 5 and bypass 0, as
    // its bit 5 belongs to neither, yet the report to the panel repeats the byte as written.
    const struct {
        uint8_t written;
        uint8_t sysMode;
        uint8_t bypass;
    } cases[] = {{0x13, 3, 1}, {0x25, 5, 0}, {0x04, 4, 0}};
    for (const auto& c : cases) {
        const Exchange e = write(kStatus + 0x2C, {c.written});
        EXPECT_EQ(0, e.ack);
        EXPECT_EQ(c.sysMode, global()->VR_State.SysMode) << "before the worker runs";
        const std::vector<SentFrame> reports = at(e.others, zorv::reg::kSysModeReport);
        // Stops the test here, since the next lines index the first report.
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(kFpxTask, reports[0].uiid);
        EXPECT_EQ(Bytes {c.written}, reports[0].data);
        EXPECT_EQ((std::vector<Queued> {{GriddBypassParaKey, {c.bypass}, false}}), queued());
    }
}

TEST_F(StatusWindow, FactoryDefaultsWaitForTheAnswerAndRunOnTheWorker)
{
    const Exchange e = write(kStatus + 0xFF, {0x02});
    EXPECT_EQ(0, e.ack);
    EXPECT_EQ(1u, McuIProcessThread::instance()->PendingCount()) << "answered before it runs";
    // The task shows up with key 0 and no payload. The recorder notes it without running it, so no
    // defaults are applied in this test.
    EXPECT_EQ((std::vector<Queued> {{0, {}, true}}), queued());

    EXPECT_EQ(0, write(kStatus + 0xFF, {0x01}).ack); // the output board is reset at once
    EXPECT_TRUE(queued().empty());
}

TEST_F(StatusWindow, RefusedWritesQueueNothing)
{
    EXPECT_EQ(4, write(kStatus + 0x01, {}).ack) << "empty";
    Bytes code2 = requestFrame(kSerial, 2, kStatus + 0x01, {0x01});
    EXPECT_EQ(4, exchange(code2).ack) << "code 2";
    // Too much data is refused as a whole: the fields at the front of the block, which would fit,
    // queue nothing either.
    EXPECT_EQ(4, write(kStatus + 0x01, Bytes(5121, 0x01)).ack) << "more than the working copy";
    EXPECT_TRUE(queued().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Date and time

class DateRegisters : public GlobalSpace {
protected:
    void SetUp() override
    {
        GlobalSpace::SetUp();
        // Each test starts from the store's defaults, so a zone or date set by another test cannot
        // show through.
        ASSERT_EQ(0, zorv_sysconf_write_defaults());
        // The store's own setters, each call written down first.
        DateSetters recorder;
        // The recorders pass the call on to the real store, so a write leaves its trace and also
        // takes effect; the tests that read the clock back depend on that.
        recorder.ymd = [this](const char* t) { return record("ymd ", t, sysconf_set_date_ymd(t)); };
        recorder.hms = [this](const char* t) { return record("hms ", t, sysconf_set_date_hms(t)); };
        recorder.tz = [this](const char* t) { return record("tz ", t, sysconf_set_date_tz(t)); };
        Addr_DATEConfig::getInstance()->SetDateSettersForTest(recorder);
    }
    void TearDown() override
    {
        // The setters capture this, while the register object is a singleton. An empty set drops
        // them before the fixture is gone.
        Addr_DATEConfig::getInstance()->SetDateSettersForTest({});
        GlobalSpace::TearDown();
    }

    // The store's call is an argument of this one, so its result is known when the text is noted
    // and a refusal can be marked. The result goes back unchanged, and the registers see what the
    // store said.
    int record(const char* what, const char* text, int result)
    {
        m_calls.push_back(std::string(what) + text + (result == 0 ? "" : " failed"));
        return result;
    }

    std::vector<std::string> m_calls;
};

// reg is the low 16 bits of the address, and calls lists the setter calls expected in order.
struct DateWriteCase {
    const char* name;
    uint16_t reg;
    Bytes data;
    std::vector<std::string> calls;
};

void PrintTo(const DateWriteCase& c, std::ostream* os) { *os << c.name; }

class DateWrites : public DateRegisters, public ::testing::WithParamInterface<DateWriteCase> {};

TEST_P(DateWrites, SetWhatTheyCoverInTheStore)
{
    const DateWriteCase& c = GetParam();
    // The answer is 0 in all these cases, even where no setter is called or the store refuses, so
    // the calls are the real check.
    EXPECT_EQ(0, write(0x13000000u + c.reg, c.data).ack);
    EXPECT_EQ(c.calls, m_calls);
}

// The year is two bytes, low byte first: 0xE8, 0x07 is 2024. Month, day and time take a byte each
// and are written without leading zeros, and the zone is a two-byte number. In a write over
// everything the zone is set first although its bytes come last. The month alone covers only part
// of the date, and zone 0x1D has no name, so neither makes a call.
INSTANTIATE_TEST_SUITE_P(
    Writes, DateWrites,
    ::testing::Values(DateWriteCase {"Date", 0x300, {0xE8, 0x07, 0x03, 0x0F}, {"ymd 2024-3-15"}},
                      DateWriteCase {"Time", 0x304, {0x09, 0x05, 0x00}, {"hms 9:5:0"}},
                      DateWriteCase {"Zone", 0x307, {0x0E, 0x00}, {"tz Europe/London"}},
                      DateWriteCase {"ZoneNotInTheList", 0x307, {0x1D, 0x00}, {}},
                      DateWriteCase {"ZoneDateTimeInThisOrder",
                                     0x300,
                                     {0xE8, 0x07, 0x03, 0x0F, 0x0A, 0x14, 0x1E, 0x16, 0x00},
                                     {"tz Asia/Tokyo", "ymd 2024-3-15", "hms 10:20:30"}},
                      DateWriteCase {"DateThenTime",
                                     0x300,
                                     {0xE8, 0x07, 0x03, 0x0F, 0x0A, 0x14, 0x1E},
                                     {"ymd 2024-3-15", "hms 10:20:30"}},
                      DateWriteCase {"MonthAlone", 0x302, {0x05}, {}},
                      // What the store refuses is answered all the same.
                      DateWriteCase {"NoSuchDay", 0x300, {0xE8, 0x07, 0x02, 0x1E}, {"ymd 2024-2-30 failed"}}),
    [](const ::testing::TestParamInfo<DateWriteCase>& info) { return std::string(info.param.name); });

// The device's clock is the clock seam's: a date written is what a read, and the daemon's own clock, then give.
TEST_F(DateRegisters, ANineByteWriteSetsTheDevicesClockAndAReadReturnsIt)
{
    // Taken before the write, to show at the end that the host's own clock did not jump.
    const time_t hostBefore = std::time(nullptr);
    // 2030-06-01 10:20:30, zone 22 (Asia/Tokyo).
    ASSERT_EQ(0, write(kDate, {0xEE, 0x07, 0x06, 0x01, 0x0A, 0x14, 0x1E, 0x16, 0x00}).ack);
    EXPECT_EQ((std::vector<std::string> {"tz Asia/Tokyo", "ymd 2030-6-1", "hms 10:20:30"}), m_calls);

    const Exchange e = read(kDate, 9);
    ASSERT_EQ(0, e.ack);
    ASSERT_EQ(9u, e.data.size());
    EXPECT_EQ((Bytes {0xEE, 0x07, 0x06, 0x01, 0x0A, 0x14}), Bytes(e.data.begin(), e.data.begin() + 6));
    // The seconds run on after the write, so they are compared as a range. Starting from second
    // 30, the ten seconds allowed cannot turn the minute, which is why the bytes before can be
    // compared exactly.
    EXPECT_GE(e.data[6], 30);
    EXPECT_LE(e.data[6], 40) << "seconds since the write";
    EXPECT_EQ((Bytes {0x16, 0x00}), Bytes(e.data.begin() + 7, e.data.end()));

    EXPECT_EQ(30, DriverUtil::getInstance()->ReadTime(0)) << "year since 2000 of the daemon's clock";
    EXPECT_EQ(6, DriverUtil::getInstance()->ReadTime(1));
    struct stat st {};
    // The setting is kept as a file under the test's own root.
    EXPECT_EQ(0, ::stat(m_root.at("/var/sim/clock.offset").c_str(), &st));
    EXPECT_LT(std::abs(std::time(nullptr) - hostBefore), 60) << "the host clock is not touched";
}

TEST_F(DateRegisters, AZoneOutsideTheListReadsAsTheNumberHeldBefore)
{
    ASSERT_EQ(0, write(kDate + 7, {0x0E, 0x00}).ack);
    EXPECT_EQ((Bytes {0x0E, 0x00}), read(kDate + 7, 2).data);
    // The store takes a name that has no number in the list. The register then has nothing to
    // translate and repeats the last number it knew, 14.
    ASSERT_EQ(0, sysconf_set_date_tz("Mars/Olympus"));
    EXPECT_EQ((Bytes {0x0E, 0x00}), read(kDate + 7, 2).data);
}

TEST_F(DateRegisters, AccessesPastTheRecordAreRefused)
{
    // The record is nine bytes, offsets 0 to 8, and offset plus length may not pass 9: 8 + 1 is
    // answered, 8 + 2 and 0 + 10 are not. The status window differs, as it fills up with zeros.
    EXPECT_EQ(4, read(kDate, 10).ack);
    EXPECT_EQ(4, read(kDate + 9, 1).ack);
    EXPECT_EQ(4, read(kDate + 8, 9).ack);
    EXPECT_EQ(4, write(kDate + 8, Bytes(2, 0)).ack);
    EXPECT_EQ(4, write(kDate, {}).ack);
    EXPECT_EQ(4, exchange(requestFrame(kSerial, 2, kDate, {0x01})).ack);
    EXPECT_EQ(0, read(kDate + 8, 1).ack);
    // A write that is refused must not have reached the store in part.
    EXPECT_TRUE(m_calls.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Change flags, heartbeat and the count of PC accesses

class ChangeFlags : public GlobalSpace {
protected:
    void SetUp() override
    {
        GlobalSpace::SetUp();
        // The panel has talked to the daemon, so requests are copied to it.
        read(kStatus, 1, kFpxTask);
    }
    // A running count in a singleton, so the tests compare it with the value taken before.
    static uint32_t pcAccesses() { return Data_Global::getInstance()->software_connt.load(); }
};

// Window 0's position, 16 bytes at field offset 5 of its entry.
const Bytes kWindowPosition = hexBytes("10 00 00 00 20 00 00 00 00 04 00 00 00 02 00 00");

TEST_F(ChangeFlags, APanelChangeRaisesItsTopicAndAReadClearsEveryFlag)
{
    ASSERT_EQ(0, write(0x13020015, kWindowPosition, kFpxTask).ack);
    runChanges();
    // The flag goes up when the queued change is run, not at the write. A read takes down the
    // whole table and not just the byte asked for, so flag 9 has to be read first.
    EXPECT_EQ(Bytes {1}, read(kFlags + 9, 1).data);
    EXPECT_EQ(Bytes {0}, read(kFlags + 4, 1).data) << "the first read cleared them all";
}

TEST_F(ChangeFlags, APcChangeRaisesNone)
{
    // The same write as in the test above, with the sender as the only difference. One read has to
    // cover all ten flags, because a second would find them cleared anyway.
    ASSERT_EQ(0, write(0x13020015, kWindowPosition).ack);
    runChanges();
    EXPECT_EQ(Bytes(10, 0), read(kFlags, 10).data);
}

TEST_F(ChangeFlags, AColourSpaceChangeRaisesTheInputsFlag)
{
    post(InputColorSpaceKey, _input_csc_para_t {2, 4});
    runChanges();
    // Flag 4 goes up together with the inputs' own flag 6.
    EXPECT_EQ(hexBytes("00 00 00 00 01 00 01 00 00 00"), read(kFlags, 10).data);
}

TEST_F(ChangeFlags, TheWindowReadsZerosBeyondTheHundredFlags)
{
    // Flags 0 to 99 exist. Four bytes from 98 are flag 98, flag 99 and two zeros beyond the table.
    Addr_GlobalData::getInstance()->GlobalData[99] = 1;
    EXPECT_EQ(hexBytes("00 01 00 00"), read(kFlags + 98, 4).data);
    EXPECT_EQ(hexBytes("00 00 00 00"), read(kFlags + 0xFF, 4).data);
}

// counted is how much one poll by this sender adds to the count of PC accesses.
struct HeartbeatCase {
    const char* name;
    uint32_t sender;
    uint32_t counted;
};

void PrintTo(const HeartbeatCase& c, std::ostream* os) { *os << c.name; }

class Heartbeat : public ChangeFlags, public ::testing::WithParamInterface<HeartbeatCase> {};

TEST_P(Heartbeat, APollOfTheSwitchIsReportedToThePanel)
{
    const HeartbeatCase& c = GetParam();
    // One flag that is asked for and one that is not, so the check below shows that the poll
    // clears both.
    Addr_GlobalData::getInstance()->GlobalData[4] = 1;
    Addr_GlobalData::getInstance()->GlobalData[7] = 1;
    const uint32_t before = pcAccesses();

    const Exchange e = read(kFlags + 4, 1, c.sender);
    EXPECT_EQ(0, e.ack);
    EXPECT_EQ(Bytes {1}, e.data);
    std::vector<SentFrame> beats;
    for (const SentFrame& f : at(e.others, zorv::reg::kHeartbeatReport)) {
        // A request from the PC is also copied to the panel at this same register. The report is
        // told apart from that copy by its code 0 and its single zero byte.
        if (f.uiid == kFpxTask && f.code == 0 && f.data == Bytes {0})
            beats.push_back(f);
    }
    EXPECT_EQ(1u, beats.size());
    EXPECT_EQ(Bytes(100, 0), Bytes(Addr_GlobalData::getInstance()->GlobalData,
                                   Addr_GlobalData::getInstance()->GlobalData + 100));
    EXPECT_EQ(before + c.counted, pcAccesses());

    // Another flag register is no heartbeat.
    EXPECT_TRUE(at(read(kFlags + 5, 1, c.sender).others, zorv::reg::kHeartbeatReport).empty());
}

INSTANTIATE_TEST_SUITE_P(Senders, Heartbeat,
                         ::testing::Values(HeartbeatCase {"PcSoftwareIsCounted", kPcTask, 1},
                                           HeartbeatCase {"ThePanelIsNot", kFpxTask, 0}),
                         [](const ::testing::TestParamInfo<HeartbeatCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeFlags, AHeartbeatWriteIsRefusedCountedAndReachesThePanel)
{
    Addr_GlobalData::getInstance()->GlobalData[4] = 1;
    const uint32_t before = pcAccesses();
    const Exchange e = write(kFlags + 4, {0x01});
    // The refusal concerns the answer alone: the access is still counted and still passed on.
    EXPECT_EQ(4, e.ack);
    EXPECT_EQ(before + 1, pcAccesses());
    EXPECT_EQ(1, Addr_GlobalData::getInstance()->GlobalData[4]) << "writes never clear";
    // The request, as the PC sent it, goes on to the panel.
    const std::vector<SentFrame> copies = at(e.others, zorv::reg::kHeartbeatReport);
    ASSERT_EQ(1u, copies.size());
    EXPECT_EQ(kFpxTask, copies[0].uiid);
    // Code 1 marks this as the copied write; the report that a poll causes has code 0.
    EXPECT_EQ(1, copies[0].code);
    EXPECT_EQ(Bytes {0x01}, copies[0].data);
}

TEST_F(ChangeFlags, EveryPcAccessCountsExceptTheNoOpRegister)
{
    const uint32_t before = pcAccesses();
    read(kFlags, 1);
    read(kFlags + 0x20, 3);
    write(kFlags + 1, {0x00});
    // Three accesses add three: the length of a read plays no part, and the write counts although
    // flag registers refuse writes.
    EXPECT_EQ(before + 3, pcAccesses());

    // This register accepts a write without effect and refuses a read, and neither adds to the
    // count.
    EXPECT_EQ(0, write(0x13002000, {0x01}).ack);
    EXPECT_EQ(4, read(0x13002000, 1).ack);
    read(kStatus, 1); // other registers of the space are no poll
    EXPECT_EQ(before + 3, pcAccesses());
    // A poll by the panel clears flags like any other but is not counted.
    read(kFlags, 1, kFpxTask);
    EXPECT_EQ(before + 3, pcAccesses());
}

} // namespace
