// Every register space of the daemon's dispatch, as PC software reaches it through the relay: for each block its
// first, last and one-past-last register, the request codes 0, 1 and 2, a data length of 0, and the length bounds
// of its record or row with one beyond. Every answer carries the ack that block gives, and the daemon goes on
// serving: a read is answered after each case.

#include "simtest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace zorv::test {
namespace {

constexpr int kAnyAck = -1;  // the block leaves this answer open; it must still come
constexpr int kAnyData = -1; // no data length checked

struct SpaceCase {
    const char* name;
    uint8_t code;
    uint32_t reg;
    uint16_t length; // a read's asked length; a write's data length (its bytes are zero)
    int ack;
    int dataLength; // of an answer with ack 0 to a read
};

constexpr uint8_t R = 0; // read
constexpr uint8_t W = 1; // write
constexpr uint8_t X = 2; // neither

// clang-format off
const SpaceCase kCases[] = {
    // 0x0100 command: one register, 0x01000002, checked against its row (1 to 512 bytes, read or write). A write
    // with data would reset the device, so the row's bounds are taken with reads.
    {"Command_Space_Start",        R, 0x01000000,    1, 4, kAnyData},
    {"Command_First",              R, 0x01000002,    1, 0, 0},
    {"Command_Last_RowMax",        R, 0x01000002,  512, 0, 0},
    {"Command_RowMaxPlusOne",      R, 0x01000002,  513, 4, kAnyData},
    {"Command_PastLast",           R, 0x01000003,    1, 4, kAnyData},
    {"Command_Code2",              X, 0x01000002,    1, 4, kAnyData},
    {"Command_ReadLength0",        R, 0x01000002,    0, 4, kAnyData},
    {"Command_WriteLength0",       W, 0x01000002,    0, 4, kAnyData},
    // 0x0200 feature: every register reaches the one row (1 to 1024 bytes); a field not served reads as zeros.
    {"Feature_First",              R, 0x02000000,    1, 0, 1},
    {"Feature_Enable",             R, 0x02000039,    3, 0, 3},
    {"Feature_Last",               R, 0x0200FFFF,    1, 0, 1},
    {"Feature_RowMax",             R, 0x02000040, 1024, 0, 1024},
    {"Feature_RowMaxPlusOne",      R, 0x02000040, 1025, 4, kAnyData},
    {"Feature_PastLast",           R, 0x02010000,    1, 4, kAnyData},
    {"Feature_Code2",              X, 0x02000040,    1, 4, kAnyData},
    {"Feature_ReadLength0",        R, 0x02000040,    0, 4, kAnyData},
    {"Feature_WriteLength0",       W, 0x02000040,    0, 4, kAnyData},
    {"Feature_WriteNotServed",     W, 0x02000040,    1, 0, kAnyData},
    // 0x1300 global status: the 161-byte general record.
    {"Status_First",               R, 0x13000000,    1, 0, 1},
    {"Status_Last",                R, 0x130000A0,    1, 0, 1},
    {"Status_WholeRecord",         R, 0x13000000,  161, 0, 161},
    {"Status_PastLast",            R, 0x130000A1,    1, kAnyAck, kAnyData},
    {"Status_Code2",               X, 0x13000000,    1, 4, kAnyData},
    {"Status_ReadLength0",         R, 0x13000000,    0, 0, 0},
    {"Status_WriteLength0",        W, 0x13000000,    0, 4, kAnyData},
    {"Global_UnknownSubKey",       R, 0x13000500,    1, 4, kAnyData},
    // 0x1300 date: nine registers, 0x13000300 to 0x13000308.
    {"Date_First",                 R, 0x13000300,    1, 0, 1},
    {"Date_Last",                  R, 0x13000308,    1, 0, 1},
    {"Date_WholeRecord",           R, 0x13000300,    9, 0, 9},
    {"Date_RecordPlusOne",         R, 0x13000300,   10, 4, kAnyData},
    {"Date_PastLast",              R, 0x13000309,    1, 4, kAnyData},
    {"Date_Code2",                 X, 0x13000300,    1, 4, kAnyData},
    {"Date_WriteLength0",          W, 0x13000300,    0, 4, kAnyData},
    // 0x1300 change flags: a read window of 100 flags; writes refused, 0x13002000 written does nothing.
    {"Flags_First",                R, 0x13001000,    1, 0, 1},
    {"Flags_Last",                 R, 0x13001063,    1, 0, 1},
    {"Flags_AllFlags",             R, 0x13001000,  100, 0, 100},
    {"Flags_PastLast",             R, 0x13001100,    1, 4, kAnyData},
    {"Flags_Code2",                X, 0x13001000,    1, 4, kAnyData},
    {"Flags_ReadLength0",          R, 0x13001000,    0, 0, 0},
    {"Flags_WriteLength0",         W, 0x13001000,    0, 4, kAnyData},
    {"Flags_Write",                W, 0x13001004,    1, 4, kAnyData},
    {"Flags_Clear",                W, 0x13002000,    1, 0, kAnyData},
    {"Flags_ClearRead",            R, 0x13002000,    1, 4, kAnyData},
    // 0x1301 input resolutions: 0x13010000 to 0x13010FFF; odd offsets read the entries, up to 256 bytes.
    {"InputRes_First",             R, 0x13010000,    1, 0, 1},
    {"InputRes_EvenLength2",       R, 0x13010000,    2, 0, 0},
    {"InputRes_AllEntries",        R, 0x13010001,  256, 0, 256},
    {"InputRes_AllEntriesPlusOne", R, 0x13010001,  257, 4, kAnyData},
    {"InputRes_Last",              R, 0x13010FFF,    1, kAnyAck, kAnyData},
    {"InputRes_PastLast",          R, 0x13011000,    1, 4, kAnyData},
    {"InputRes_Code2",             X, 0x13010000,    1, 4, kAnyData},
    {"InputRes_ReadLength0",       R, 0x13010000,    0, 0, 0},
    {"InputRes_Write",             W, 0x13010000,    1, 4, kAnyData},
    {"InputRes_WriteLength0",      W, 0x13010000,    0, 4, kAnyData},
    // 0x1301 input settings: 0x13014000 to 0x13014FFF.
    {"InputSet_First",             R, 0x13014000,    1, 0, 0},
    {"InputSet_EdidChunk",         R, 0x13014123,  128, 0, 128},
    {"InputSet_Last",              R, 0x13014FFF,    1, kAnyAck, kAnyData},
    {"InputSet_PastLast",          R, 0x13015000,    1, 4, kAnyData},
    {"InputSet_Code2",             X, 0x13014000,    1, 4, kAnyData},
    {"InputSet_WriteLength0",      W, 0x13014000,    0, 4, kAnyData},
    {"InputSet_WriteNoRegister",   W, 0x13014000,    8, 0, kAnyData},
    // 0x1301 input operations: 0x13019000 to 0x13019FFF, eight 16-byte records read up to 128 bytes.
    {"InputOp_First",              R, 0x13019000,    1, 0, 1},
    {"InputOp_AllRecords",         R, 0x13019001,  128, 0, 128},
    {"InputOp_AllRecordsPlusOne",  R, 0x13019001,  129, 4, kAnyData},
    {"InputOp_Last",               R, 0x13019FFF,    1, kAnyAck, kAnyData},
    {"InputOp_PastLast",           R, 0x1301A000,    1, 4, kAnyData},
    {"InputOp_Code2",              X, 0x13019000,    1, 4, kAnyData},
    {"InputOp_WriteLength0",       W, 0x13019000,    0, 4, kAnyData},
    {"InputOp_WriteNoRegister",    W, 0x13019006,    1, 0, kAnyData},
    // 0x1302 window parameters: the 160-byte window record.
    {"Window_First",               R, 0x13020000,    1, 0, 1},
    {"Window_Last",                R, 0x1302009F,    1, 0, 1},
    {"Window_WholeRecord",         R, 0x13020000,  160, 0, 160},
    {"Window_RecordPlusOne",       R, 0x13020000,  161, 4, kAnyData},
    {"Window_PastLast",            R, 0x130200A0,    1, 4, kAnyData},
    {"Window_Code2",               X, 0x13020000,    1, 4, kAnyData},
    {"Window_ReadLength0",         R, 0x13020000,    0, 4, kAnyData},
    {"Window_WriteLength0",        W, 0x13020000,    0, 4, kAnyData},
    {"Window_PastLastLength0",     W, 0x130200A0,    0, 4, kAnyData},
    {"Window_UnknownSubKey",       R, 0x13021000,    1, 4, kAnyData},
    // 0x1302 window crops: the 412-byte crop record.
    {"Crop_First",                 R, 0x13024000,    1, 0, 1},
    {"Crop_Last",                  R, 0x1302419B,    1, 0, 1},
    {"Crop_WholeRecord",           R, 0x13024000,  412, 0, 412},
    {"Crop_RecordPlusOne",         R, 0x13024000,  413, 4, kAnyData},
    {"Crop_PastLast",              R, 0x1302419C,    1, 4, kAnyData},
    {"Crop_Code2",                 X, 0x13024000,    1, 4, kAnyData},
    {"Crop_ReadLength0",           R, 0x13024000,    0, 4, kAnyData},
    {"Crop_WriteLength0",          W, 0x13024000,    0, 4, kAnyData},
    {"Crop_AllCropsWrongLength",   W, 0x13024000,   17, 4, kAnyData},
    // 0x1303 screen: the 28-byte screen record; refusals keep the block's own code, 7.
    {"Screen_First",               R, 0x13030000,    1, 0, 1},
    {"Screen_Last",                R, 0x1303001B,    1, 0, 1},
    {"Screen_WholeRecord",         R, 0x13030000,   28, 0, 28},
    {"Screen_PastLast",            R, 0x1303001C,    1, kAnyAck, kAnyData},
    {"Screen_Code2",               X, 0x13030000,    1, 7, kAnyData},
    {"Screen_ReadLength0",         R, 0x13030000,    0, 0, 0},
    {"Screen_WriteLength0",        W, 0x13030000,    0, 7, kAnyData},
    {"Screen_WriteNoEntry",        W, 0x13030001,    1, 0, kAnyData},
    // 0x1304 output resolutions: the 16-byte programme and preview record, the preview window from 0x1400.
    {"Output_First",               R, 0x13040000,    1, 0, 1},
    {"Output_Last",                R, 0x1304000F,    1, 0, 1},
    {"Output_WholeRecord",         R, 0x13040000,   16, 0, 16},
    {"Output_Preview",             R, 0x13041400,    7, 0, 7},
    {"Output_PreviewSwitch",       R, 0x13042007,    1, 0, 1},
    {"Output_PastLast",            R, 0x13040010,    1, kAnyAck, kAnyData},
    {"Output_Code2",               X, 0x13040000,    1, 4, kAnyData},
    {"Output_ReadLength0",         R, 0x13040000,    0, 0, 0},
    {"Output_WriteLength0",        W, 0x13040000,    0, 4, kAnyData},
    // 0x1305 image quality: the 160-byte record; bits 8 to 11 choose the member.
    {"Quality_First",              R, 0x13050000,    1, 0, 1},
    {"Quality_Last",               R, 0x1305009F,    1, 0, 1},
    {"Quality_WholeRecord",        R, 0x13050000,  160, 0, 160},
    {"Quality_RecordPlusOne",      R, 0x13050000,  161, 4, kAnyData},
    {"Quality_PastLast",           R, 0x130500A0,    1, 4, kAnyData},
    {"Quality_HighBits",           R, 0x13051000,    1, 4, kAnyData},
    {"Quality_UnknownSubKey",      R, 0x13050100,    1, 4, kAnyData},
    {"Quality_Code2",              X, 0x13050000,    1, 4, kAnyData},
    {"Quality_ReadLength0",        R, 0x13050000,    0, 4, kAnyData},
    {"Quality_WriteLength0",       W, 0x13050000,    0, 4, kAnyData},
    // 0x1306 input mosaic: the 48-byte mosaic record; an empty write queues it unchanged, one past its end is
    // refused.
    {"Mosaic_First",               R, 0x13060000,    1, 0, 1},
    {"Mosaic_Last",                R, 0x1306002F,    1, 0, 1},
    {"Mosaic_WholeRecord",         R, 0x13060000,   48, 0, 48},
    {"Mosaic_RecordPlusOne",       R, 0x13060000,   49, kAnyAck, kAnyData},
    {"Mosaic_PastLast",            R, 0x13060030,    1, kAnyAck, kAnyData},
    {"Mosaic_Code2",               X, 0x13060000,    1, 4, kAnyData},
    {"Mosaic_ReadLength0",         R, 0x13060000,    0, 0, 0},
    {"Mosaic_WriteLength0",        W, 0x13060000,    0, 0, kAnyData},
    {"Mosaic_PastLastLength0",     W, 0x13060030,    0, 4, kAnyData},
    {"Mosaic_PastLastReadLength0", R, 0x13060030,    0, 4, kAnyData},
    {"Space_NotInTable",           R, 0x13070000,    1, 4, kAnyData},
    // 0x1311 scene schedule: the 160-byte record; offsets up to 160 are served.
    {"Schedule_First",             R, 0x13110000,    1, 0, 1},
    {"Schedule_Last",              R, 0x1311009F,    1, 0, 1},
    {"Schedule_WholeRecord",       R, 0x13110000,  160, 0, 160},
    {"Schedule_Ceiling",           R, 0x131100A0,    1, 0, kAnyData},
    {"Schedule_PastCeiling",       R, 0x131100A1,    1, 4, kAnyData},
    {"Schedule_Code2",             X, 0x13110000,    1, 4, kAnyData},
    {"Schedule_ReadLength0",       R, 0x13110000,    0, 0, 0},
    {"Schedule_WriteLength0",      W, 0x13110000,    0, 4, kAnyData},
    // 0x1312 input backup: the 53-byte backup record.
    {"Backup_First",               R, 0x13120000,    1, 0, 1},
    {"Backup_Last",                R, 0x13120034,    1, 0, 1},
    {"Backup_WholeRecord",         R, 0x13120000,   53, 0, 53},
    {"Backup_RecordPlusOne",       R, 0x13120000,   54, kAnyAck, kAnyData},
    {"Backup_PastLast",            R, 0x13120035,    1, kAnyAck, kAnyData},
    {"Backup_Code2",               X, 0x13120000,    1, 4, kAnyData},
    {"Backup_WriteLength0",        W, 0x13120000,    0, kAnyAck, kAnyData},
    {"Backup_PastLastLength0",     W, 0x13120035,    0, 4, kAnyData},
    // 0x1320 to 0x1322 scene names: the 10-byte status read of 32, names of 256 bytes for scenes 0 to 9.
    {"Names_Status",               R, 0x13200000,   32, 0, 10},
    {"Names_StatusShort",          R, 0x13200000,   10, 4, kAnyData},
    {"Names_First",                R, 0x13201000,  256, 0, 256},
    {"Names_FirstShort",           R, 0x13201000,  255, 4, kAnyData},
    {"Names_Last",                 R, 0x1320A000,  256, 0, 256},
    {"Names_PastLast",             R, 0x1320B000,  256, 4, kAnyData},
    {"Names_Code2",                X, 0x13201000,  256, 4, kAnyData},
    {"Names_WriteLength0",         W, 0x13201000,    0, 4, kAnyData},
    {"Names_WriteShort",           W, 0x13201000,  255, 4, kAnyData},
    {"Names_Space1321",            R, 0x13210000,  256, 4, kAnyData},
    {"Names_Space1322",            W, 0x13221000,  256, 4, kAnyData},
    // 0x1340 picture files: offsets up to 2080; without a selection a read answers zeros.
    {"Picture_First",              R, 0x13400000,    1, 0, 1},
    {"Picture_Last",               R, 0x13400820,    1, 0, 1},
    {"Picture_PastLast",           R, 0x13400821,    1, 4, kAnyData},
    {"Picture_Code2",              X, 0x13400000,    1, 4, kAnyData},
    {"Picture_WriteLength0",       W, 0x13400000,    0, 4, kAnyData},
    // 0x1341 OSD, logo and background: every offset reaches the block.
    {"Osd_First",                  R, 0x13410000,    1, 0, kAnyData},
    {"Osd_NoRegister",             R, 0x13410100,    1, 0, 0},
    {"Osd_Control",                R, 0x13411000,   64, 0, 64},
    {"Osd_Last",                   R, 0x1341FFFF,    1, kAnyAck, kAnyData},
    {"Osd_Code2",                  X, 0x13411000,    1, 4, kAnyData},
    {"Osd_WriteLength0",           W, 0x13411000,    0, 4, kAnyData},
    {"Osd_WriteNoRow",             W, 0x13411007,    1, 0, kAnyData},
    // 0x1350 scene data: nothing to read without a transfer; refusals keep the block's own code.
    {"SceneData_NoTransfer",       R, 0x13500000,  128, 4, kAnyData},
    {"SceneData_Last",             R, 0x1350FFFF,    1, kAnyAck, kAnyData},
    {"SceneData_Code2",            X, 0x13500000,    1, 7, kAnyData},
    {"SceneData_WriteLength0",     W, 0x13500000,    0, 7, kAnyData},
    // 0x1351 scene settings: the loaded scene and the scene list.
    {"SceneSet_First",             R, 0x13510100,    1, 0, 1},
    {"SceneSet_List",              R, 0x13511000,   37, 0, 37},
    {"SceneSet_Code2",             X, 0x13510100,    1, 7, kAnyData},
    {"SceneSet_WriteLength0",      W, 0x13510100,    0, 7, kAnyData},
    {"SceneSet_WriteNoRegister",   W, 0x13510100,    2, 0, kAnyData},
    // 0x1380 self test: the report text, zeros after it within 4096 bytes.
    {"SelfTest_First",             R, 0x13800000,    1, 0, 1},
    {"SelfTest_Last",              R, 0x13800FFF,    1, 0, 1},
    {"SelfTest_PastLast",          R, 0x13801000,    1, kAnyAck, kAnyData},
    {"SelfTest_Code2",             X, 0x13800000,    1, 4, kAnyData},
    {"SelfTest_WriteFromPc",       W, 0x13800000,    1, 0, kAnyData},
    // 0x13A0 test read-back: the file of 16 bytes from 0x13A00100; the 256 registers below are refused.
    {"ReadBack_First",             R, 0x13A00000,    1, 4, kAnyData},
    {"ReadBack_BelowFile",         R, 0x13A000FF,    1, 4, kAnyData},
    {"ReadBack_WholeFile",         R, 0x13A00100,   16, 0, 16},
    {"ReadBack_FilePlusOne",       R, 0x13A00100,   17, 4, kAnyData},
    {"ReadBack_Last",              R, 0x13A0010F,    1, 0, 1},
    {"ReadBack_EndLength0",        R, 0x13A00110,    0, 0, 0},
    {"ReadBack_PastLast",          R, 0x13A00110,    1, 4, kAnyData},
    {"ReadBack_Code2",             X, 0x13A00000,    1, 4, kAnyData},
    {"ReadBack_WriteLength0",      W, 0x13A00100,    0, 0, kAnyData},
    {"ReadBack_Write",             W, 0x13A00100,   16, 0, kAnyData},
};
// clang-format on

// One loop over the table, not one test per row: ctest runs every test in a process of its own, and the table is
// meant for one daemon that has served every case before it.
TEST(RegisterSpaces, EveryCaseAnsweredWithItsAckAndTheDaemonServesOn)
{
    SimDevice device;
    // The file the read-back registers serve.
    for (const char* d : {"/usr", "/usr/zorv", "/usr/zorv/etc", "/usr/zorv/etc/fpx", "/usr/zorv/etc/fpx/config"})
        ::mkdir(device.at(d).c_str(), 0755);
    std::ofstream(device.at("/usr/zorv/etc/fpx/config/user_test_file"), std::ios::binary) << "0123456789abcdef";
    ASSERT_TRUE(device.start());
    PcSoftware pc;
    ASSERT_EQ(0, pc.start());
    ASSERT_TRUE(waitFor([&] { return pc.daemonConnected(); }, kSimWait));

    for (const SpaceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(device.daemon().running()) << "the daemon ended";
        const std::vector<uint8_t> data(c.code == W ? c.length : 0, 0);
        const PcReply r = pc.ask(c.code, c.reg, c.length, data);
        ASSERT_TRUE(r.answered) << "no answer";
        if (c.ack != kAnyAck) {
            EXPECT_EQ(c.ack, r.ack);
        }
        if (c.code == R && r.ack == 0 && c.dataLength != kAnyData) {
            EXPECT_EQ(static_cast<size_t>(c.dataLength), r.data.size());
        }
        if (r.ack != 0) {
            EXPECT_TRUE(r.data.empty()) << "a refused request carries data";
        }

        const PcReply after = pc.read(0x13060000, 48);
        ASSERT_TRUE(after.answered) << "the daemon stopped serving";
        EXPECT_EQ(0, after.ack);
        EXPECT_EQ(48u, after.data.size());
    }
    pc.stop();
}

} // namespace
} // namespace zorv::test
