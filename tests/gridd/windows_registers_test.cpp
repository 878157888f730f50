// The window group through the real receive path: window-parameter and window-crop registers, what a read answers
// and which change message a write queues. The change handlers are replaced by a recorder here.

#include "windows_fixture.h"

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// Sends read and write requests for the window and crop registers and checks the acknowledge, the
// answered bytes and the messages queued for the change worker. SetUp fills both records with
// known patterns and puts the recorder in place. A write goes through request(), which returns the
// answer; queued() then runs the pending changes, and the recorder turns each message into a
// Queued for comparison. Since no handler changes the records, the rows of a table all start from
// the same data.
struct Queued {
    int32_t key;
    Bytes payload;
    bool operator==(const Queued& o) const { return key == o.key && payload == o.payload; }
};

// GoogleTest prints failures through this and finds it because it shares the namespace of Queued.
// Bytes are hex, the key is decimal.
std::ostream& operator<<(std::ostream& os, const Queued& q)
{
    os << "key " << q.key << " [";
    for (uint8_t b : q.payload)
        os << ' ' << std::hex << int(b) << std::dec;
    return os << " ]";
}

// The window record is 160 bytes: a header of 16 and three blocks of 48, so window 2 starts at
// 0x70.
constexpr uint32_t kWin = 0x13020000;
// The crop record is 412 bytes: a header of 16 and three blocks of 132, each 4 bytes and eight
// entries of 16. Window 1, group 1 is at 16 + 132 + 4 + 16 = 168, or 0xA8.
constexpr uint32_t kCut = 0x13024000;

// With an odd mul the values repeat only after 256 bytes, so a slice from a neighbouring offset
// shows up as different.
Bytes pattern(size_t n, unsigned mul, unsigned add)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * mul + add);
    return b;
}

// One written window block: its WinNo and GrpNo bytes, everything else `fill`.
Bytes windowBlock(uint8_t winNo, uint8_t grpNo, uint8_t fill)
{
    Bytes b(48, fill);
    b[1] = winNo;
    b[2] = grpNo;
    return b;
}

Bytes cutBlock(uint8_t winNo, uint8_t fill)
{
    Bytes b(132, fill);
    b[1] = winNo;
    return b;
}

Bytes slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + long(from), b.begin() + long(from + n)); }

class WindowRegisters : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        m_windows = pattern(160, 1, 1);
        m_cuts = pattern(412, 3, 1);
        std::memcpy(&layer()->WindowParaReg, m_windows.data(), m_windows.size());
        std::memcpy(&layer()->WindowCorpsParaReg, m_cuts.data(), m_cuts.size());
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* block) {
            m_queued.push_back(Queued {block->m_key, Bytes(block->getData(), block->getData() + block->getDataLen())});
            m_uiids.push_back(block->ipcHeader.uiid);
        });
    }
    void TearDown() override
    {
        // The recorder holds this, so it must be gone before the fixture is destroyed.
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        WindowsFixture::TearDown();
    }

    // Runs the waiting changes first, since a message reaches the recorder only then. The swap
    // empties m_queued, so each call returns what came after the previous one; m_uiids keeps
    // growing.
    std::vector<Queued> queued()
    {
        runChanges();
        std::vector<Queued> out;
        out.swap(m_queued);
        return out;
    }

    Bytes m_windows;
    Bytes m_cuts;
    std::vector<Queued> m_queued;
    std::vector<uint32_t> m_uiids;
};

// ---------------------------------------------------------------------------------------------------------------
// Reads.

TEST_F(WindowRegisters, ReadsAnswerRecordBytesAndRefuseWhatPassesTheRecord)
{
    struct Case {
        uint32_t reg;
        uint16_t length;
        // 0 means taken and 4 refused, here and in the write tables.
        uint8_t ack;
        Bytes data;
    };
    // Offset plus length decides: 0x9F with one byte ends exactly at 160 and is served, with two
    // it is refused whole, not shortened. A length of zero is refused too.
    const Case cases[] = {
        {kWin, 1, 0, {m_windows[0]}},                       // WinMax
        {kWin, 160, 0, m_windows},                           // the whole record
        {kWin + 0x70, 48, 0, slice(m_windows, 112, 48)},     // window 2
        {kWin + 0x10 + 48 + 47, 1, 0, {m_windows[111]}},     // window 1's transparency
        {kWin + 0x9F, 1, 0, {m_windows[159]}},
        {kWin + 0x9F, 2, 4, {}},
        {kWin + 0xA0, 1, 4, {}},
        {kWin + 0x10, 0, 4, {}},
        {kCut, 412, 0, m_cuts},
        {kCut, 11, 0, slice(m_cuts, 0, 11)},                 // the all-crops form serves any length
        {kCut + 0x19B, 1, 0, {m_cuts[411]}},                 // the last byte
        {kCut + 396, 16, 0, slice(m_cuts, 396, 16)},         // window 2, group H
        {kCut + 0x19B, 2, 4, {}},
        {kCut + 0xFFF, 1, 4, {}},
        {kWin + 0x1000, 1, 4, {}},                           // sub-keys the group does not know
        {kWin + 0x3FFF, 1, 4, {}},
        {kWin + 0x5000, 1, 4, {}},
    };
    for (const Case& c : cases) {
        const Answer a = request(readFrame(1, c.reg, c.length));
        EXPECT_EQ(c.ack, a.ack) << std::hex << c.reg << " " << std::dec << c.length;
        EXPECT_EQ(c.data, a.data) << std::hex << c.reg;
    }
    EXPECT_TRUE(queued().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// Writes.

struct WriteCase {
    const char* name;
    uint32_t reg;
    Bytes data;
    uint8_t ack;
    // An empty list means nothing is queued. One BasicDataKey entry with an empty payload is a
    // message all the same.
    std::vector<Queued> expected;
};

TEST_F(WindowRegisters, SingleFieldWritesQueueTheirChange)
{
    // Little-endian x, y, width, height: 80 07 00 00 is 0x780 or 1920, 38 04 00 00 is 1080.
    const Bytes pos = hexBytes("10 00 00 00 20 00 00 00 80 07 00 00 38 04 00 00");
    const Bytes whole = windowBlock(2, 6, 0x33);
    // The window number at the front of a field's message comes from the address: 0x43 - 0x10 is
    // 51, or 48 + 3, so window 1. The source field takes three bytes but only the first is passed
    // on. A write inside the window record that fits no field still queues an empty BasicDataKey,
    // while one that fits no crop entry is acknowledged and queues nothing. A crop entry is
    // written as 11 bytes, although entries are 16 apart.
    const WriteCase cases[] = {
        {"Switch", kWin + 0x40, {1}, 0, {{WindowSwitchParaKey, {1, 1}}}},
        {"Source", kWin + 0x12, {4, 9, 9}, 0, {{WindowSourceParaKey, {0, 4}}}},
        {"Priority", kWin + 0x43, {2}, 0, {{WindowPriorityKey, {1, 2}}}},
        {"Position", kWin + 0x75, pos, 0, {{WindowPosParaKey, cat({{2}, pos})}}},
        {"Transparency", kWin + 0x9F, {50}, 0, {{WindowTransparencyKey, {2, 50}}}},
        // The window replaced is the one the written WinNo byte names, whatever the address says.
        {"WholeWindow", kWin + 0x40, whole, 0, {{WindowAllParaKey, whole}}},
        {"WholeWindowWithoutGroup", kWin + 0x70, windowBlock(2, 0xFF, 7), 0,
         {{WindowAllParaKey, windowBlock(2, 0xFF, 7)}}},
        {"TwoBytesOfTheSourceField", kWin + 0x12, {1, 2}, 0, {{BasicDataKey, {}}}},
        {"FourBytesOfThePosition", kWin + 0x15, {1, 2, 3, 4}, 0, {{BasicDataKey, {}}}},
        {"InsideTheHeader", kWin + 1, {2}, 0, {{BasicDataKey, {}}}},
        {"CropEntry00", kCut + 0x14, hexBytes("50 00 52 53 54 55 56 57 58 59 5A"), 0,
         {{WindowCutParaKey, hexBytes("00 50 00 52 53 54 55 56 57 58 59 5A")}}},
        {"CropEntry11", kCut + 0xA8, hexBytes("61 01 01 00 00 00 00 80 07 38 04"), 0,
         {{WindowCutParaKey, hexBytes("01 61 01 01 00 00 00 00 80 07 38 04")}}},
        {"CropEntry27", kCut + 0x18C, hexBytes("30 07 00 10 00 20 00 30 00 40 00"), 0,
         {{WindowCutParaKey, hexBytes("02 30 07 00 10 00 20 00 30 00 40 00")}}},
        {"PartOfACropEntry", kCut + 0x17, {1, 2}, 0, {}},
        {"AWholeSixteenByteEntry", kCut + 0x14, Bytes(16, 1), 0, {}},
        {"CropHeaderByte", kCut + 2, {1}, 0, {}},
        {"PastTheWindowRecord", kWin + 0x9F, {1, 2}, 4, {}},
        {"PastTheCropRecord", kCut + 0xFFF, {1}, 4, {}},
        {"CropRecordOfTwelve", kCut, Bytes(12, 0), 4, {}},
        {"CropRecordOfAHundred", kCut, Bytes(100, 0), 4, {}},
        {"UnknownSubKey", kWin + 0x1000, {1}, 4, {}},
        {"SubKeyBelowTheCrops", kWin + 0x3FFF, {1}, 4, {}},
        {"SubKeyAboveTheCrops", kWin + 0x5000, {1}, 4, {}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = request(requestFrame(2, 1, c.reg, c.data));
        EXPECT_EQ(c.ack, a.ack);
        EXPECT_TRUE(a.data.empty());
        EXPECT_EQ(c.expected, queued());
    }
    // The data model waits for the change worker.
    EXPECT_EQ(m_windows, bytesOf(layer()->WindowParaReg));
    EXPECT_EQ(m_cuts, bytesOf(layer()->WindowCorpsParaReg));
}

TEST_F(WindowRegisters, TheQueuedChangeCarriesTheRequestersEnvelope)
{
    request(requestFrame(2, 1, kWin + 0x10, {1}), kFpxTask);
    request(requestFrame(3, 1, kWin + 0x10, {0}), kPcTask);
    // queued() has to come first: it is what runs the changes and so fills m_uiids.
    EXPECT_EQ(2u, queued().size());
    EXPECT_EQ((std::vector<uint32_t> {kFpxTask, kPcTask}), m_uiids);
}

TEST_F(WindowRegisters, AllWindowsWritesBuildTheWholeRecord)
{
    // The 9 and the 0xEE bytes must not come through: of this header only the count in byte 1 is
    // used.
    const Bytes header = cat({{9, 2}, Bytes(14, 0xEE)});
    const Bytes a = windowBlock(0, 3, 0x11);
    const Bytes b = windowBlock(1, 4, 0x22);
    const Bytes c = windowBlock(2, 5, 0x44);
    const Bytes built = cat({{3, 2}, Bytes(14, 0)});
    const Bytes current0 = slice(m_windows, 16, 48);
    const Bytes current1 = slice(m_windows, 64, 48);
    const Bytes current2 = slice(m_windows, 112, 48);
    // Each block is placed by its own number, not by its position, and the gaps are filled from
    // the current record. OneNamingWindow2 sends 16 + 48 bytes, yet a full 160-byte record is
    // queued with c as its last block.
    const WriteCase cases[] = {
        {"TwoInOrder", kWin, cat({header, a, b}), 0, {{AllWindowParaKey, cat({built, a, b, current2})}}},
        {"TwoSwapped", kWin, cat({header, b, a}), 0, {{AllWindowParaKey, cat({built, a, b, current2})}}},
        // The block goes to window 2; the windows no block names stay as they are.
        {"OneNamingWindow2", kWin, cat({header, c}), 0,
         {{AllWindowParaKey, cat({built, current0, current1, c})}}},
        // A window without a group (255) is taken; the layer programming switches it off.
        {"OneWithoutGroup", kWin, cat({header, windowBlock(1, 0xFF, 0x55)}), 0,
         {{AllWindowParaKey, cat({built, current0, windowBlock(1, 0xFF, 0x55), current2})}}},
        {"ThreeIgnoreTheHeader", kWin, cat({header, c, a, b}), 0, {{AllWindowParaKey, cat({built, a, b, c})}}},
        // The count of windows on never passes the three slots.
        {"CountCapped", kWin, cat({{0, 7}, Bytes(14, 0), a}), 0,
         {{AllWindowParaKey, cat({{3, 3}, Bytes(14, 0), a, current1, current2})}}},
    };
    for (const WriteCase& w : cases) {
        SCOPED_TRACE(w.name);
        const Answer answer = request(requestFrame(4, 1, w.reg, w.data));
        EXPECT_EQ(w.ack, answer.ack);
        EXPECT_EQ(w.expected, queued());
    }
}

TEST_F(WindowRegisters, AllCropsWritesBuildTheWholeRecord)
{
    const Bytes header = Bytes(16, 0xEE);
    // Unlike the window record, nothing of the sent header is kept: the first bytes become 3
    // windows and 8 groups, the rest zero.
    const Bytes built = cat({{3, 8}, Bytes(14, 0)});
    const Bytes b0 = cutBlock(0, 0x11);
    const Bytes b1 = cutBlock(1, 0x22);
    const Bytes b2 = cutBlock(2, 0x33);
    const Bytes current0 = slice(m_cuts, 16, 132);
    const Bytes current1 = slice(m_cuts, 148, 132);
    const Bytes current2 = slice(m_cuts, 280, 132);
    // A header alone is valid and queues the current crops again. The lengths taken here are 16
    // plus whole blocks of 132, so 148 is one block, while the 100 bytes tried further up are
    // refused.
    const WriteCase cases[] = {
        {"HeaderOnly", kCut, header, 0, {{AllWindowCutParaKey, cat({built, slice(m_cuts, 16, 396)})}}},
        {"OneBlock", kCut, cat({header, b0}), 0, {{AllWindowCutParaKey, cat({built, b0, current1, current2})}}},
        {"OneBlockNamingWindow1", kCut, cat({header, b1}), 0,
         {{AllWindowCutParaKey, cat({built, current0, b1, current2})}}},
        {"AllThreeIgnoreTheHeader", kCut, cat({header, b2, b0, b1}), 0,
         {{AllWindowCutParaKey, cat({built, b0, b1, b2})}}},
    };
    for (const WriteCase& w : cases) {
        SCOPED_TRACE(w.name);
        const Answer answer = request(requestFrame(5, 1, w.reg, w.data));
        EXPECT_EQ(w.ack, answer.ack);
        EXPECT_EQ(w.expected, queued());
    }
}

// Window numbers above 2 and groups above 7 select no record: refused, and nothing is queued.
TEST_F(WindowRegisters, WindowAndGroupNumbersOutOfRangeAreRefusedAnywhere)
{
    Bytes crop = hexBytes("61 08 01 00 00 00 00 80 07 38 04");
    // 255 is taken as no group in a window block but refused by the source field; 254 is refused
    // in blocks too. One bad block refuses the whole message: in AllWindowsGroup8 window 0 is
    // valid, yet nothing is queued.
    const WriteCase cases[] = {
        {"SourceGroup8", kWin + 0x12, {8, 0, 0}, 4, {}},
        {"SourceGroup255", kWin + 0x42, {0xFF, 0, 0}, 4, {}},
        {"WholeWindowGroup8", kWin + 0x10, windowBlock(0, 8, 0), 4, {}},
        {"WholeWindowGroup254", kWin + 0x40, windowBlock(1, 254, 0), 4, {}},
        {"AllWindowsGroup254", kWin, cat({Bytes(16, 0), windowBlock(2, 254, 0)}), 4, {}},
        {"WholeWindowNumber3", kWin + 0x10, windowBlock(3, 0, 0), 4, {}},
        {"AllWindowsGroup8", kWin, cat({Bytes(16, 0), windowBlock(0, 0, 0), windowBlock(1, 8, 0)}), 4, {}},
        {"AllWindowsNumber3", kWin, cat({Bytes(16, 0), windowBlock(3, 0, 0)}), 4, {}},
        {"CropGroup8", kCut + 0x14, crop, 4, {}},
        {"AllCropsNumber3", kCut, cat({Bytes(16, 0), cutBlock(3, 0)}), 4, {}},
        {"AllCropsSecondBlockNumber9", kCut, cat({Bytes(16, 0), cutBlock(0, 0), cutBlock(9, 0)}), 4, {}},
        {"CodeTwo", kWin + 0x10, {1}, 4, {}},
    };
    for (const WriteCase& w : cases) {
        SCOPED_TRACE(w.name);
        // CodeTwo repeats a switch write that code 1 gets through, so the refusal comes from the
        // code alone.
        Bytes frame = requestFrame(6, std::string(w.name) == "CodeTwo" ? 2 : 1, w.reg, w.data);
        const Answer answer = request(frame);
        EXPECT_EQ(w.ack, answer.ack);
        EXPECT_EQ(w.expected, queued());
    }
    crop[1] = 7; // the same crop for group H is taken
    // The address is group 0's entry while the data names group 7, and the write is still taken:
    // the range check looks at the data.
    EXPECT_EQ(0, request(requestFrame(7, 1, kCut + 0x14, crop)).ack);
    EXPECT_EQ(1u, queued().size());
}

} // namespace
