/*
 * Checks how a register address finds the block that serves it, and what is refused on the way.
 * The upper 16 bits of the address select an entry in the table of spaces, and the lower 16 bits
 * are left to that entry's block. The fixture tests either call Tshl_ctl directly or send whole
 * frames through request(), and runChanges() then shows that refused accesses queued nothing. The
 * last two tests need no harness: they run the length and access check and the index builder on
 * rows made on the spot.
 */
#include "addr_cmdregister.h"
#include "addr_entries.h"
#include "addr_featureregister.h"
#include "addr_global.h"
#include "data_common.h"
#include "data_osdbkglogo.h"
#include "griddharness.h"
#include "tshl_ctl.h"

#include <functional>

using namespace ZORV_VNTC;
using zorv::test::Bytes;

namespace {

struct SpaceCase {
    // A full register address, offset included; the test masks it down to its space before the
    // lookup.
    uint32_t reg;
    Fcalled_fun entry; // nullptr: not in the table
};

class RegisterSpaces : public zorv::test::GriddHarness {};

TEST_F(RegisterSpaces, EveryServedSpaceRoutesToItsBlock)
{
    // The 20 cases with an entry have 20 different upper halves, so together with the size check
    // below they cover the whole table. Several addresses carry an offset to show that it plays no
    // part in the choice. The spaces 0x1320 to 0x1322 share one function.
    const SpaceCase cases[] = {
        {0x01000005, &Addr_CMDRegister::Ssh_cmd},     {0x02000001, &Addr_FeatureRegister::Ssh_cmd},
        {0x13000400, &Ssh_cmdGlobal},                 {0x13014210, &Ssh_cmdInputinterface},
        {0x13020015, &Ssh_cmdWindow},                 {0x13030000, &Ssh_cmdScreen},
        {0x13040003, &Ssh_cmdOutputinterface},        {0x13051000, &Ssh_cmdImagequality},
        {0x13060012, &Ssh_cmdInputMosaic},            {0x13110000, &Ssh_cmdPresettime},
        {0x13120004, &Ssh_cmdInputbackup},            {0x13200000, &Ssh_cmdPresetrename},
        {0x13210005, &Ssh_cmdPresetrename},           {0x13220010, &Ssh_cmdPresetrename},
        {0x13400002, &Ssh_cmdPicture},                {0x13411000, &Ssh_cmdPictureCtrl},
        {0x13500000, &Ssh_cmdPreset_Paras},           {0x13510000, &Ssh_cmdPreset_Setting},
        {0x13800000, &Ssh_cmdSelfchecking},           {0x13A00001, &Ssh_cmdAutoTestReadBack},
        {0x13900000, nullptr},                        {0x13070000, nullptr},
        {0x00000000, nullptr},                        {0x13230000, nullptr},
    };
    const MAP_INT_Fshl_cmd& spaces = Tshl_ctl::getInstance()->spaces();
    EXPECT_EQ(20u, spaces.size());
    for (const SpaceCase& c : cases) {
        // For example, 0x13014210 becomes 0x13010000, the key of the input interface space.
        auto it = spaces.find(c.reg & 0xFFFF0000u);
        if (c.entry == nullptr) {
            EXPECT_EQ(spaces.end(), it) << std::hex << c.reg;
        } else {
            // This has to be an ASSERT, because the next line dereferences the iterator.
            ASSERT_NE(spaces.end(), it) << std::hex << c.reg;
            EXPECT_EQ(c.entry, it->second.cmd->called_fun) << std::hex << c.reg;
        }
    }
}

TEST_F(RegisterSpaces, UnknownSpaceIsRefusedAndTouchesNothing)
{
    for (uint32_t reg : {0x13070000u, 0x13900000u, 0x7F000000u}) {
        KRX_proto3rd frame;
        frame.proto.m_ucCode = 1;
        frame.proto.m_uiRegisterUnitAddress = reg;
        frame.proto.m_data = {1, 2, 3};
        // The refusal is reported twice with different codes: the return value says JSHL_TYPE_NG,
        // while the acknowledgement in the frame says JSHL_invalidCMD.
        EXPECT_EQ(JSHL_TYPE_NG, Tshl_ctl::getInstance()->Ssh_startSendCard(&frame));
        EXPECT_EQ(JSHL_invalidCMD, frame.proto.m_ucAck) << std::hex << reg;
    }
    // Without a frame there is no acknowledgement to fill in, so the return value itself carries
    // JSHL_invalidCMD.
    EXPECT_EQ(JSHL_invalidCMD, Tshl_ctl::getInstance()->Ssh_startSendCard(nullptr));
    EXPECT_EQ(0, runChanges());
}

// Reads that ask for more bytes than one answer frame holds (65,516) could never be answered; each block that
// serves any length would still have moved its state for them.
struct LongReadCase {
    const char* name;
    uint32_t reg;
    std::function<void()> before; // brings the block into a state a read moves
    std::function<void()> after;  // checks that the state did not move
};

TEST_F(RegisterSpaces, AReadLongerThanAnAnswerHoldsIsRefusedBeforeAnythingMoves)
{
    setPowerUpState(kPowerUpReady);
    // Direct pointers into the shared data let the cases raise and inspect state without sending a
    // frame, which could itself move that state.
    uint8_t* flags = Addr_GlobalData::getInstance()->GlobalData;
    uint32_t* picture = Data_OSDBKGLOGO::getInstance()->OsdFlag;
    // The transfer case opens with a 256-byte read and then probes with a 10-byte read of the same
    // register: an answer of 10 bytes shows that the refused read in between did not end the
    // transfer.
    const LongReadCase cases[] = {
        {"ChangeFlagsStayRaised", 0x13001000, [&]() { flags[4] = 1; },
         [&]() { EXPECT_EQ(1, flags[4]); }},
        {"SceneDataTransferGoesOn", 0x13500000,
         [&]() { ASSERT_EQ(0, request(zorv::test::readFrame(1, 0x13500000, 256)).ack); },
         [&]() {
             const zorv::test::Answer next = request(zorv::test::readFrame(1, 0x13500000, 10));
             EXPECT_EQ(0, next.ack) << "the transfer is still open";
             EXPECT_EQ(10u, next.data.size());
         }},
        {"PictureReadPositionStays", 0x13400000,
         [&]() {
             picture[1] = 3;
             picture[2] = 256;
         },
         [&]() { EXPECT_EQ(256u, picture[2]); }},
    };
    for (const LongReadCase& c : cases) {
        // 65517 is one byte over the limit, and 65535 is the largest length a 16-bit field can
        // hold.
        for (uint16_t length : {uint16_t {65517}, uint16_t {65535}}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(length));
            // The state is set up again for each length, since the check after a transfer case
            // reads 10 more bytes and so moves the transfer itself.
            c.before();
            const zorv::test::Answer answer = request(zorv::test::readFrame(1, c.reg, length));
            EXPECT_EQ(JSHL_invalidCMD, answer.ack);
            EXPECT_TRUE(answer.data.empty());
            c.after();
        }
    }
    // The longest answer that fits is served.
    flags[4] = 1;
    const zorv::test::Answer longest = request(zorv::test::readFrame(1, 0x13001000, 65516));
    EXPECT_EQ(0, longest.ack);
    EXPECT_EQ(65516u, longest.data.size());
    EXPECT_EQ(0, runChanges());
}

// The register one past a block's record is no register of it, whatever the length: an access there is refused
// as the block refuses (ack 4, the screen block its handler's code), also with no bytes, and changes nothing. The
// record's last byte is served.
struct RecordEndCase {
    const char* name;
    uint8_t code; // 0 read, 1 write
    uint32_t reg;
    // For a write, this is also the number of zero bytes sent as data.
    uint16_t length;
    uint8_t ack;
    size_t answered; // data bytes of the answer
};

TEST_F(RegisterSpaces, TheRegisterOnePastARecordIsRefusedWithAnyLength)
{
    setPowerUpState(kPowerUpReady);
    // Most records appear as a pair: the first register past the end with no bytes, and the last
    // byte with length 1. The mosaic record has 48 (0x30) bytes, so 0x1306002F is served and
    // 0x13060030 is not. Windows and crops share space 0x1302, and output and preview share
    // 0x1304, so the end is judged per record and not per space.
    const RecordEndCase cases[] = {
        {"MosaicWriteOfNoBytes", 1, 0x13060030, 0, 4, 0},
        {"MosaicReadOfNoBytes", 0, 0x13060030, 0, 4, 0},
        {"MosaicLastByte", 0, 0x1306002F, 1, 0, 1},
        {"BackupWriteOfNoBytes", 1, 0x13120035, 0, 4, 0},
        {"BackupReadOfNoBytes", 0, 0x13120035, 0, 4, 0},
        {"BackupLastByte", 0, 0x13120034, 1, 0, 1},
        {"WindowsWriteOfNoBytes", 1, 0x130200A0, 0, 4, 0},
        {"WindowsReadOfNoBytes", 0, 0x130200A0, 0, 4, 0},
        {"WindowsLastByte", 0, 0x1302009F, 1, 0, 1},
        {"CropsReadOfNoBytes", 0, 0x1302419C, 0, 4, 0},
        {"CropsLastByte", 0, 0x1302419B, 1, 0, 1},
        {"ScreenReadOfNoBytes", 0, 0x1303001C, 0, 7, 0}, // the screen block answers with its handler's code
        {"ScreenLastByte", 0, 0x1303001B, 1, 0, 1},
        {"ImageQualityReadOfNoBytes", 0, 0x130500A0, 0, 4, 0},
        {"ImageQualityLastByte", 0, 0x1305009F, 1, 0, 1},
        {"OutputReadOfNoBytes", 0, 0x13040010, 0, 4, 0},
        {"OutputLastByte", 0, 0x1304000F, 1, 0, 1},
        {"PreviewReadOfNoBytes", 0, 0x13041407, 0, 4, 0},
        {"PreviewLastByte", 0, 0x13041406, 1, 0, 1},
        {"SelfTestReadOfNoBytes", 0, 0x13801000, 0, 4, 0},
        {"SelfTestLastByte", 0, 0x13800FFF, 1, 0, 1},
    };
    for (const RecordEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes frame = c.code == 0 ? zorv::test::readFrame(1, c.reg, c.length)
                                        : zorv::test::requestFrame(1, 1, c.reg, Bytes(c.length, 0));
        const zorv::test::Answer answer = request(frame);
        EXPECT_EQ(c.ack, answer.ack);
        EXPECT_EQ(c.answered, answer.data.size());
        // Checked inside the loop so that a queued change is reported under the case that caused
        // it.
        EXPECT_EQ(0, runChanges()) << "nothing queued";
    }
}

TEST(RowCheck, LengthAndAccessType)
{
    struct Case {
        int cmdType;
        int min, max;
        uint8_t code;
        uint16_t length;
        JSHL_Type_e expected;
    };
    // The bounds are inclusive: with a maximum of 28, length 28 passes and 29 fails, and length 0
    // fails a minimum of 1. A write-only row refuses code 0 and a read-only row refuses code 1.
    // Code 2 is refused even by a row that allows both directions.
    const Case cases[] = {
        {PROTO_RW, 1, 28, 1, 28, JSHL_OK},
        {PROTO_RW, 1, 28, 1, 29, JSHL_invalidLenMaxMin},
        {PROTO_RW, 1, 28, 0, 0, JSHL_invalidLenMaxMin},
        {PROTO_W, 1, 512, 0, 4, JSHL_invalidTypeErr},
        {PROTO_W, 1, 512, 1, 4, JSHL_OK},
        {PROTO_R, 1, 512, 1, 4, JSHL_invalidTypeErr},
        {PROTO_R, 1, 512, 0, 4, JSHL_OK},
        {PROTO_RW, 1, 512, 2, 4, JSHL_invalidTypeErr},
    };
    for (const Case& c : cases) {
        Fcheck_func check;
        check.cmdType = c.cmdType;
        check.cmdLen = Fcmd_len(c.min, c.max);
        KRX_proto3rd frame;
        frame.proto.m_ucCode = c.code;
        // Only the declared length is set and no data is attached, so the check is exercised on
        // the length field alone.
        frame.proto.m_usValidDataLength = c.length;
        EXPECT_EQ(c.expected, Ssh_checkFun(&check, &frame))
            << "type " << c.cmdType << " code " << int(c.code) << " length " << c.length;
    }
}

TEST(RowIndex, StopsAtTheFirstRowWithoutAName)
{
    // Row 1 has an empty name, while row 2 has none at all. Row 3 is complete but lies behind the
    // end, so it must not be indexed.
    Fshl_cmd rows[5];
    rows[0].RegisterAddr = 0x10;
    rows[0].cmd_str = "a";
    rows[1].RegisterAddr = 0x20;
    rows[1].cmd_str = "";
    rows[2].RegisterAddr = 0x30; // no name: ends the table
    rows[3].RegisterAddr = 0x40;
    rows[3].cmd_str = "d";

    MAP_INT_Fshl_cmd blockIndex;
    EXPECT_EQ(2u, BuildRegisterIndex(rows, 5, blockIndex, false));
    EXPECT_EQ(2u, blockIndex.size());
    // NO is the row's position in the array, counted from 0.
    EXPECT_EQ(1u, blockIndex.at(0x20).NO);

    MAP_INT_Fshl_cmd spaceIndex; // the space table also ends at an empty name
    // With the last argument true, the empty name of row 1 already ends the table, which leaves
    // only row 0.
    EXPECT_EQ(1u, BuildRegisterIndex(rows, 5, spaceIndex, true));

    rows[1].RegisterAddr = 0x10; // a later row replaces an earlier one of the same address
    MAP_INT_Fshl_cmd replaced;
    BuildRegisterIndex(rows, 5, replaced, false);
    EXPECT_EQ(1u, replaced.size());
    // The index points at the caller's row instead of copying it, so the rows must outlive the
    // map.
    EXPECT_EQ(&rows[1], replaced.at(0x10).cmd);
}

} // namespace
