// The input registers through the receive path: the input resolutions (0x13010000), the input settings with the
// EDID read-back (0x13014000), the input operations (0x13019000) and the input backup (0x13120000); what each read
// answers and what each write queues.

#include "changekeys.h"
#include "commandrunner.h"
#include "data_common.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "inputSource.h"
#include "mcuprocessthread.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// Raw memory image of a plain record, used to show that a refused write left the table untouched.
template <class Record>
Bytes bytesOf(const Record& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// A copy of one change block, so that tests can compare it after the worker is done with the block
// itself.
struct Queued {
    int32_t key;
    Bytes data;
    // Compares length and content of the data; comparing two vectors of these also checks the
    // order in which changes were queued.
    bool operator==(const Queued& o) const { return key == o.key && data == o.data; }
};

// Found by GoogleTest through the argument's namespace; a failed comparison then shows key and
// bytes.
void PrintTo(const Queued& q, std::ostream* os)
{
    *os << "key " << q.key << ":";
    // The cast keeps a byte from being printed as a character, and std::dec restores decimal for
    // the next key.
    for (uint8_t b : q.data)
        *os << " " << std::hex << int(b) << std::dec;
}

// Sends request frames and catches the changes they queue instead of letting them be applied. A
// test can so tell what a register answers at once from what it leaves to the change worker.
class InputRegisters : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        buildSourceTable();
        setPowerUpState(kPowerUpReady);
        // Gives each entry its own code and group number, so an answer that starts at the wrong
        // entry is noticed.
        for (int g = 0; g < EN_INPUT_GROUP_NUM; ++g) {
            ISfromFPGA_T& r = stored(g);
            r.InSourceCode = static_cast<uint8_t>(InputSource::getInstance()->gsource[g].src_code);
            r.GroupNo = static_cast<uint8_t>(g);
        }
        // Takes the place of the change handlers, so the queued blocks alter no settings. The data
        // is copied, as the block is not the fixture's to keep.
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* b) {
            m_queued.push_back(Queued {b->m_key, Bytes(reinterpret_cast<const uint8_t*>(b->getData()),
                                                       reinterpret_cast<const uint8_t*>(b->getData()) + b->m_dataLen)});
        });
    }
    void TearDown() override
    {
        // The function set in SetUp() holds a pointer to this fixture and must be gone before the
        // fixture is.
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static ISfromFPGA_T& stored(int g) { return Data_Layer::getInstance()->InputSolutionSaveAllTimes[g]; }

    Answer read(uint32_t reg, uint16_t length) { return request(readFrame(1, reg, length)); }
    // Code 1 is the write access; access() takes the code as an argument so that tests can try
    // another, such as 2, which is refused.
    Answer write(uint32_t reg, const Bytes& data) { return request(requestFrame(1, 1, reg, data)); }
    Answer access(uint8_t code, uint32_t reg, const Bytes& data) { return request(requestFrame(1, code, reg, data)); }

    std::vector<Queued> queued()
    {
        // Changes reach m_queued when the worker runs, not when the frame is answered. The swap
        // below empties the member, so each call returns what came since the one before.
        runChanges();
        std::vector<Queued> out;
        out.swap(m_queued);
        return out;
    }

    std::vector<Queued> m_queued;
};

// --- input resolutions -----------------------------------------------------------------------------------------------

TEST_F(InputRegisters, TheCountAndTheEntries)
{
    EXPECT_EQ(Bytes {8}, read(0x13010000, 1).data);
    // The count is one byte; another length is acknowledged, but without data.
    Answer a = read(0x13010000, 2);
    EXPECT_EQ(0, a.ack);
    EXPECT_TRUE(a.data.empty());
    EXPECT_EQ(Bytes {8}, read(0x13010FFE, 1).data) << "every even offset";

    a = read(0x13010001, 256);
    EXPECT_EQ(0, a.ack);
    ASSERT_EQ(256u, a.data.size());
    // Byte 21 of each entry is its group.
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(stored(g).InSourceCode, a.data[32 * g]);
        EXPECT_EQ(g, a.data[32 * g + 21]);
    }
    // 8 entries of 32 bytes are 256, so one byte more is refused rather than cut short.
    EXPECT_EQ(4, read(0x13010001, 257).ack);

    // A length need not be a multiple of 32: 40 bytes give entry 0 and the first 8 bytes of entry
    // 1.
    a = read(0x13010001, 40);
    ASSERT_EQ(40u, a.data.size());
    EXPECT_EQ(0x62, a.data[32]) << "entry 1 begins";
    // Any odd offset answers from the first entry.
    EXPECT_EQ(Bytes(a.data.begin(), a.data.begin() + 32), read(0x13010021, 32).data);
    EXPECT_TRUE(queued().empty());
}

TEST_F(InputRegisters, WritesAndOtherSubKeysAreRefused)
{
    // The refused writes are judged by the table too, not by their acknowledgement alone.
    const Bytes before = bytesOf(Data_Layer::getInstance()->InputSolutionSaveAllTimes);
    EXPECT_EQ(4, write(0x13010000, {1}).ack);
    EXPECT_EQ(4, write(0x13010001, Bytes(32, 0)).ack);
    EXPECT_EQ(4, access(2, 0x13010001, {}).ack);
    // Registers in the gaps around the three blocks 0x13010000, 0x13014000 and 0x13019000, among
    // them both ends of the gaps between these.
    for (uint32_t reg : {0x13011000u, 0x13013FFFu, 0x13015000u, 0x13018FFFu, 0x1301A000u, 0x1301F001u})
        EXPECT_EQ(4, read(reg, 1).ack) << std::hex << reg;
    EXPECT_EQ(before, bytesOf(Data_Layer::getInstance()->InputSolutionSaveAllTimes));
    EXPECT_TRUE(queued().empty());
}

struct PeriodCase {
    uint16_t stored;
    uint16_t answered;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.stored << " us"; }

class AnsweredPeriod : public InputRegisters, public ::testing::WithParamInterface<PeriodCase> {};

// Measured periods are snapped to the standard rates: the fractional rates to their exact periods, the others to
// a whole number of hertz.
TEST_P(AnsweredPeriod, IsSnappedToAStandardRate)
{
    // An entry without timing would be answered as 1080p60 and hide the stored period, so a timing
    // state is needed here.
    stored(0).InSourceTimeState = 3;
    stored(0).InSourceFramerate = GetParam().stored;
    const Bytes e = read(0x13010001, 32).data;
    ASSERT_EQ(32u, e.size());
    EXPECT_EQ(1, e[2]) << "a timing state reads as 1";
    EXPECT_EQ(GetParam().answered, e[7] | e[8] << 8);
    // The snapping is done on the answer; the table keeps the measured value for its other users.
    EXPECT_EQ(GetParam().stored, +stored(0).InSourceFramerate) << "the stored table is left alone";
}

// 16667 us is 59.999 Hz, taken as 60 and answered as 1000000 / 60 = 16666; 16684 us is nearer to
// 59.94 Hz and becomes 16683. 41667 us goes to the fractional period 41701, not to that of 24 Hz.
// 65535 us is 15.26 Hz, rounded to 15: 66666 - 65536 = 1130.
INSTANTIATE_TEST_SUITE_P(
    Periods, AnsweredPeriod,
    ::testing::Values(PeriodCase {16667, 16666}, PeriodCase {16666, 16666}, PeriodCase {16683, 16683},
                      PeriodCase {16684, 16683}, PeriodCase {33367, 33366}, PeriodCase {33333, 33333},
                      PeriodCase {41708, 41701}, PeriodCase {41667, 41701}, PeriodCase {40000, 40000},
                      PeriodCase {20854, 20855}, PeriodCase {13903, 13902}, PeriodCase {13889, 13888},
                      PeriodCase {8342, 8341}, PeriodCase {8333, 8333},
                      // a rate that rounds to 15 Hz: 66666 kept to 16 bits
                      PeriodCase {64517, 1130}, PeriodCase {65535, 1130},
                      // no finite rate, or one that rounds to 256 Hz: the period as stored
                      PeriodCase {0, 0}, PeriodCase {3906, 3906}));

TEST_F(InputRegisters, AnInputWithoutTimingReadsAs1080p60)
{
    // State 0 makes the answer ignore the size and period stored below: 720 x 576 at 20000 reads
    // as 1920 x 1080 at 16666, with the state still 0.
    stored(2).InSourceTimeState = 0;
    stored(2).InSourceWidth = 720;
    stored(2).InSourceHeight = 576;
    stored(2).InSourceFramerate = 20000;
    const Bytes a = read(0x13010001, 96).data;
    ASSERT_EQ(96u, a.size());
    EXPECT_EQ(hexBytes("69 00 00 80 07 38 04 1A 41"), Bytes(a.begin() + 64, a.begin() + 73));
}

struct ColourCase {
    uint8_t group;
    uint8_t stored;
    uint8_t answered;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << "group " << +c.group << " code " << +c.stored; }

class ColourClass : public InputRegisters, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourClass, IsRgbYuv422OrYuv444)
{
    const ColourCase& c = GetParam();
    stored(c.group).ColorSpace = c.stored;
    const Bytes a = read(0x13010001, 256).data;
    ASSERT_EQ(256u, a.size());
    // Byte 26 of the entry holds the colour code.
    EXPECT_EQ(c.answered, a[32 * c.group + 26]);
}

// For groups 0 to 3 the codes 0 and 1 read as 0, 3 and 5 as 2, 6 and 7 as 1, and 10 is passed on
// unchanged. Group 4, the SDI input, reads as 1 for each of the codes tried.
INSTANTIATE_TEST_SUITE_P(Codes, ColourClass,
                         ::testing::Values(ColourCase {0, 0, 0}, ColourCase {0, 1, 0}, ColourCase {0, 3, 2},
                                           ColourCase {1, 5, 2}, ColourCase {1, 6, 1}, ColourCase {2, 7, 1},
                                           ColourCase {3, 10, 10}, ColourCase {4, 0, 1}, ColourCase {4, 3, 1},
                                           ColourCase {4, 10, 1}));

// --- input settings: the EDID read-back ------------------------------------------------------------------------------

struct EdidReadCase {
    const char* name;
    // Source code and group, written as two bytes; the same two are given to ReadEDIDInfo() for
    // comparison.
    Bytes selection;
    bool dvi; // the image of a DVI input (with its product name), else of an HDMI input
};

void PrintTo(const EdidReadCase& c, std::ostream* os) { *os << c.name; }

class EdidReadBack : public InputRegisters, public ::testing::WithParamInterface<EdidReadCase> {};

TEST_P(EdidReadBack, AnswersTheImageOfTheSelectedKindOfInput)
{
    const EdidReadCase& c = GetParam();
    // The selection must come before the read, which carries no hint of which input is meant.
    ASSERT_EQ(0, write(0x13014200, c.selection).ack);
    EXPECT_TRUE(queued().empty()) << "the selection is taken at once";
    const Answer a = read(0x13014000, 256);
    ASSERT_EQ(0, a.ack);
    ASSERT_EQ(256u, a.data.size());
    uint8_t image[256];
    // Asks for the image directly, so equality proves that the register passes it on whole. The
    // checks after it look at the image itself, as both sides could share a mistake.
    ASSERT_TRUE(InputSource::getInstance()->ReadEDIDInfo(c.selection[0], c.selection[1], image));
    EXPECT_EQ(Bytes(image, image + 256), a.data);
    // The name descriptor of a DVI image: tag 0xFC, "ZORV DVI".
    const std::string text(a.data.begin(), a.data.end());
    // The line feed ends the name in its descriptor, so a longer name would not match.
    EXPECT_EQ(c.dvi, text.find("ZORV DVI\n") != std::string::npos);

    const std::string path = m_root.at("/edid.bin");
    ASSERT_TRUE(writeFile(path, text));
    // An independent decoder checks the image; -c makes it judge conformity as well. It reads a
    // file, hence the copy written above.
    const zorv::CommandResult decoded = zorv::runCommand({"edid-decode", "-c", path});
    ASSERT_GE(decoded.status, 0) << "edid-decode is not installed; scripts/test installs it";
    EXPECT_NE(std::string::npos, decoded.output.find("EDID conformity: PASS")) << decoded.output;
    EXPECT_EQ(c.dvi, decoded.output.find("Display Product Name: 'ZORV DVI'") != std::string::npos);
}

// Codes 0x61 and 0x69 are both HDMI 1.4 inputs; with group 2 the latter gets the DVI image.
INSTANTIATE_TEST_SUITE_P(Selections, EdidReadBack,
                         ::testing::Values(EdidReadCase {"Hdmi", {0x10, 1}, false},
                                           EdidReadCase {"Dvi", {0x00, 2}, true},
                                           EdidReadCase {"Hdmi14", {0x61, 0}, false},
                                           EdidReadCase {"Hdmi14UsedAsDvi", {0x69, 2}, true}),
                         [](const ::testing::TestParamInfo<EdidReadCase>& info) { return info.param.name; });

TEST_F(InputRegisters, EdidReadLengthsAndSelections)
{
    ASSERT_EQ(0, write(0x130142FF, {0x61, 0}).ack) << "any register of 0x4200 to 0x42FF selects";
    // A single byte is acknowledged without data, while 128 bytes, half the image, are answered.
    Answer a = read(0x13014000, 1);
    EXPECT_EQ(0, a.ack);
    EXPECT_TRUE(a.data.empty());
    uint8_t image[256];
    ASSERT_TRUE(InputSource::getInstance()->ReadEDIDInfo(0x61, 0, image));
    // The offset within the register block does not matter: 0x13014123 also answers from the first
    // byte of the image.
    EXPECT_EQ(Bytes(image, image + 128), read(0x13014123, 128).data);
    // Nothing lies beyond the image, and a kind of input without one has nothing to answer.
    EXPECT_EQ(4, read(0x13014000, 257).ack);
    // An SDI input can be selected, but it has no image, so the refusal comes with the read.
    ASSERT_EQ(0, write(0x13014200, {0x30, 4}).ack);
    EXPECT_EQ(4, read(0x13014000, 256).ack);
}

struct SettingWriteCase {
    const char* name;
    uint32_t reg;
    Bytes data;
    uint8_t ack;
    std::vector<Queued> queued;
};

void PrintTo(const SettingWriteCase& c, std::ostream* os) { *os << c.name; }

class SettingWrites : public InputRegisters, public ::testing::WithParamInterface<SettingWriteCase> {};

TEST_P(SettingWrites, QueueTheEdidTimingOrNothing)
{
    const SettingWriteCase& c = GetParam();
    EXPECT_EQ(c.ack, write(c.reg, c.data).ack);
    EXPECT_EQ(c.queued, queued());
}

// Low byte first: 80 07 is 1920, 38 04 is 1080 and 70 17 is 6000.
const Bytes kTiming = hexBytes("30 00 80 07 38 04 70 17"); // SDI, group 0, 1920 x 1080, 6000

// A timing takes 8 bytes at 0x13014200: a ninth is dropped, and 7 are acknowledged but queue
// nothing. The two other registers acknowledge the same bytes without effect. A write without data
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Writes, SettingWrites,
    ::testing::Values(SettingWriteCase {"Timing", 0x13014200, kTiming, 0, {{InputResParaKey, kTiming}}},
                      SettingWriteCase {"TimingWithANinthByte", 0x13014200, hexBytes("30 00 80 07 38 04 70 17 99"), 0,
                                        {{InputResParaKey, kTiming}}},
                      SettingWriteCase {"SevenBytes", 0x13014200, hexBytes("30 00 80 07 38 04 70"), 0, {}},
                      SettingWriteCase {"AtTheEdidRegister", 0x13014000, kTiming, 0, {}},
                      SettingWriteCase {"AtTheMaxRegister", 0x13014300, kTiming, 0, {}},
                      SettingWriteCase {"WithoutData", 0x13014200, {}, 4, {}}),
    [](const ::testing::TestParamInfo<SettingWriteCase>& info) { return info.param.name; });

// --- input operations ------------------------------------------------------------------------------------------------

TEST_F(InputRegisters, OperationRecordsRead)
{
    InputSetPara_T& s = InputSource::getInstance()->InSetPara;
    // HDCP first, audio second; they appear as bytes 3 and 4 of the 16-byte record.
    s.InPlus[1] = InPlusPara_T {1, 3};
    s.InPlus[6] = InPlusPara_T {0, 2};
    stored(7).GroupNo = 9; // a stored group beyond the inputs has no settings to show
    EXPECT_EQ(Bytes {8}, read(0x13019000, 1).data);
    const Answer a = read(0x13019001, 128);
    ASSERT_EQ(128u, a.data.size());
    // Record 1 starts at byte 16: code 0x62, group 1, HDCP 1, audio 3.
    EXPECT_EQ(hexBytes("62 01 00 01 03 00 00 00 00 00 00 00 00 00 00 00"),
              Bytes(a.data.begin() + 16, a.data.begin() + 32));
    EXPECT_EQ(hexBytes("EA 06 00 00 02"), Bytes(a.data.begin() + 96, a.data.begin() + 101));
    // Record 7 keeps the stored group 9 but shows zeros, as settings exist for groups 0 to 7
    // alone.
    EXPECT_EQ(hexBytes("E0 09 00 00 00"), Bytes(a.data.begin() + 112, a.data.begin() + 117));
    // 8 records of 16 bytes are 128, the longest read.
    EXPECT_EQ(4, read(0x13019001, 129).ack);
    // Any odd offset answers from record 0; 20 bytes end inside record 1.
    EXPECT_EQ(Bytes(a.data.begin(), a.data.begin() + 20), read(0x13019FFF, 20).data);
}

struct OperationWriteCase {
    const char* name;
    uint32_t reg;
    Bytes data;
    uint8_t ack;
    std::vector<Queued> queued;
};

void PrintTo(const OperationWriteCase& c, std::ostream* os) { *os << c.name; }

class OperationWrites : public InputRegisters, public ::testing::WithParamInterface<OperationWriteCase> {};

TEST_P(OperationWrites, QueueHdcpAndAudioChangesOrNothing)
{
    const OperationWriteCase& c = GetParam();
    EXPECT_EQ(c.ack, write(c.reg, c.data).ack);
    EXPECT_EQ(c.queued, queued());
}

// Operation records whose group byte (byte 1) names the group, not the record's place.
Bytes records(size_t n)
{
    Bytes b(16 * n, 0);
    for (size_t i = 0; i < n; ++i) {
        // Groups run backwards, so record 0 names group 7. Code that took the place for the group
        // would queue the wrong one. From record 8 on the groups start again at 7.
        b[16 * i + 1] = static_cast<uint8_t>(7 - i % 8);
        b[16 * i + 3] = static_cast<uint8_t>(i % 2);
        b[16 * i + 4] = static_cast<uint8_t>(0x10 + i);
    }
    return b;
}

std::vector<Queued> bulk(size_t n)
{
    std::vector<Queued> out;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t g = static_cast<uint8_t>(7 - i % 8);
        // HDCP is taken from the first four records by their place, here groups 7 to 4, and comes
        // before the audio of the same record. Record 8 names group 7 again but brings audio
        // alone.
        if (i < 4)
            out.push_back({InputHdcpKey, {g, static_cast<uint8_t>(i % 2)}});
        out.push_back({InputAudioKey, {g, static_cast<uint8_t>(0x10 + i)}});
    }
    return out;
}

Bytes firstBytes(Bytes b, size_t n)
{
    // Cuts the last record short: 40 bytes are two whole records and 8 bytes that must be ignored.
    b.resize(n);
    return b;
}

Bytes withGroup(Bytes b, size_t record, uint8_t group)
{
    // Puts a group into one record and leaves the others valid, to show whether a bad record stops
    // the whole write.
    b[16 * record + 1] = group;
    return b;
}

// A single byte addresses a field: 0x13019001 + 16 x group + 3 is HDCP, + 4 audio, so 0x13019075
// is the audio of group 7 and 0x13019084 the HDCP of group 8, refused. Writes at 0x13019001 are
// whole records. One record with group 9 refuses them all: the two valid records before it queue
// nothing either.
INSTANTIATE_TEST_SUITE_P(
    Writes, OperationWrites,
    ::testing::Values(OperationWriteCase {"HdcpOfGroup0", 0x13019004, {1}, 0, {{InputHdcpKey, {0, 1}}}},
                      OperationWriteCase {"HdcpOfGroup1", 0x13019014, {0}, 0, {{InputHdcpKey, {1, 0}}}},
                      OperationWriteCase {"AudioOfGroup0", 0x13019005, {2}, 0, {{InputAudioKey, {0, 2}}}},
                      OperationWriteCase {"AudioOfGroup7", 0x13019075, {1}, 0, {{InputAudioKey, {7, 1}}}},
                      OperationWriteCase {"TwoBytesAtHdcp", 0x13019004, {1, 1}, 0, {}},
                      OperationWriteCase {"AnotherField", 0x13019006, {1}, 0, {}},
                      OperationWriteCase {"BelowTheRecords", 0x13019000, {1}, 0, {}},
                      // group 8 and beyond would index past the eight inputs
                      OperationWriteCase {"HdcpOfGroup8", 0x13019084, {1}, 4, {}},
                      OperationWriteCase {"AudioOfGroup255", 0x13019FF5, {1}, 4, {}},
                      OperationWriteCase {"WholeRecords", 0x13019001, records(8), 0, bulk(8)},
                      // records name their groups: more records than inputs set some groups twice, in order
                      OperationWriteCase {"TenRecords", 0x13019001, records(10), 0, bulk(10)},
                      OperationWriteCase {"FortyBytes", 0x13019001, firstBytes(records(3), 40), 0, bulk(2)},
                      OperationWriteCase {"FifteenBytes", 0x13019001, Bytes(15, 1), 0, {}},
                      OperationWriteCase {"ARecordOfGroup9", 0x13019001, withGroup(records(4), 2, 9), 4, {}},
                      OperationWriteCase {"WithoutData", 0x13019004, {}, 4, {}}),
    [](const ::testing::TestParamInfo<OperationWriteCase>& info) { return info.param.name; });

// --- input backup ----------------------------------------------------------------------------------------------------

class BackupRegisters : public InputRegisters {
protected:
    void SetUp() override
    {
        InputRegisters::SetUp();
        _InputBackupPara_t& b = Data_Global::getInstance()->InputBackup;
        Bytes raw(sizeof b);
        // The 53 bytes run from 0x40 to 0x74: all differ, none is 0, so cleared states show, and
        // none is 0xFF, so the three pairs count as having a backup.
        for (size_t i = 0; i < raw.size(); ++i)
            raw[i] = static_cast<uint8_t>(0x40 + i);
        std::memcpy(&b, raw.data(), sizeof b);
    }
    static Bytes record() { return bytesOf(Data_Global::getInstance()->InputBackup); }

    // The stored settings with the pairs' codes of the current sources: A, B, C, D and the mosaic (0xE0).
    static Bytes refreshed(Bytes settings)
    {
        // The main codes lie 4 bytes apart and are replaced whatever was written.
        settings[16] = 0x61;
        settings[20] = 0x69;
        settings[24] = 0xE0;
        // A backup code of 0xFF means a pair without backup and is kept; any other value gives way
        // to the code of the source, so 0x00 at byte 18 becomes 0x62.
        for (size_t at : {18u, 22u, 26u})
            if (settings[at] != 0xFF)
                settings[at] = at == 18 ? 0x62 : at == 22 ? 0x6A : 0xE0;
        return settings;
    }
};

TEST_F(BackupRegisters, ReadsAnswerTheRecord)
{
    const Bytes whole = record();
    EXPECT_EQ(whole, read(0x13120000, 53).data);
    // 0x1C is 28, the first byte after the settings; unlike the input tables, this record is read
    // from the offset asked for.
    EXPECT_EQ(Bytes(whole.begin() + 28, whole.end()), read(0x1312001C, 25).data) << "the backup states";
    // Offset 50 with 4 bytes ends at 54, one past the 53 of the record.
    EXPECT_EQ(4, read(0x13120032, 4).ack) << "past the record";
    EXPECT_EQ(4, access(2, 0x13120000, {}).ack);
    EXPECT_TRUE(queued().empty());
}

struct BackupWriteCase {
    const char* name;
    // Counted from the start of the record; offset and length together must stay within its 53
    // bytes, as the test copies the data into an image of that size.
    uint32_t offset;
    Bytes data;
};

void PrintTo(const BackupWriteCase& c, std::ostream* os) { *os << c.name; }

class BackupWrites : public BackupRegisters, public ::testing::WithParamInterface<BackupWriteCase> {};

// The written bytes over the record, the codes of the pairs from the current sources, the 28 bytes of settings
// queued; what lies beyond them is not the register protocol's to set.
TEST_P(BackupWrites, QueueTheSettingsWithTheSourcesCodes)
{
    const BackupWriteCase& c = GetParam();
    Bytes expected = record();
    std::copy(c.data.begin(), c.data.end(), expected.begin() + c.offset);
    // Cut after the copy, not before: a write to the states lands beyond byte 28 and has to fit
    // first.
    expected.resize(28);
    expected = refreshed(expected);
    EXPECT_EQ(0, write(0x13120000 + c.offset, c.data).ack);
    EXPECT_EQ((std::vector<Queued> {{InputBackupParaKey, expected}}), queued());
}

// An empty write and one to the states alone are still acknowledged and queue the settings, with
// their codes refreshed. With 28 bytes of 0xFF the main codes are replaced while the backup codes
// stay 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Writes, BackupWrites,
    ::testing::Values(BackupWriteCase {"SwitchOn", 0, {0x5B}}, BackupWriteCase {"PairWithoutBackup", 18, {0xFF}},
                      BackupWriteCase {"PairEnabledTakesTheCodeOfB", 18, {0x00}},
                      BackupWriteCase {"MainCodeIsTheSourcesOwn", 16, {0x33}},
                      BackupWriteCase {"TheStatesOnly", 28, Bytes(25, 0)},
                      BackupWriteCase {"WholeSettings", 0, Bytes(28, 0xFF)},
                      BackupWriteCase {"WithoutData", 0, {}}),
    [](const ::testing::TestParamInfo<BackupWriteCase>& info) { return info.param.name; });

TEST_F(BackupRegisters, AWritePastTheRecordIsRefused)
{
    // 48 + 6 = 54 is one byte too long and the write is refused as a whole; the next one starts
    // beyond the record.
    EXPECT_EQ(4, write(0x13120030, Bytes(6, 0)).ack);
    EXPECT_EQ(4, write(0x13120040, {1}).ack);
    EXPECT_TRUE(queued().empty());
}

// Applied by the change worker: the settings, the states cleared, the whole record stored at 0x10600.
TEST_F(BackupRegisters, TheQueuedSettingsAreStoredWithTheRecord)
{
    // Gives the changes back to the real handlers, which SetUp() had cut off.
    McuIProcessThread::instance()->SetDispatchForTest(nullptr);
    ASSERT_EQ(0, write(0x13120000, {0x00}).ack);
    // At least one: applying the settings can queue a further change, which runs here too.
    ASSERT_LE(1, runChanges());
    const _InputBackupPara_t& b = Data_Global::getInstance()->InputBackup;
    EXPECT_EQ(0, b.SetPara.Switch);
    // The fill pattern left 0x50 here, so 0x61 can come only from the source table.
    EXPECT_EQ(0x61, b.SetPara.InputBackupPara[0].InputPara.InputCode);
    for (const BackupPara_t& s : b.LayerBackup)
        EXPECT_EQ(0, s.BackupFlg);
    EXPECT_EQ(record(), flash(zorv::kFlashInputBackupRecord, 53));
}

} // namespace
