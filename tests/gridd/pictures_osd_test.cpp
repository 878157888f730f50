// The OSD layer: the picture of the OSD record drawn where the record places it, cut to the output (the preview's
// size while the programme shows the preview), and the OSD registers that change the record, list the stored
// pictures and select the picture a transfer carries.

#include "pictures_fixture.h"

#include "mcuprocessthread.h"
#include "modellock.h"

#include <climits>
#include <cstring>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// Address of the record's first byte; the low bits of a register address select a byte, so
// 0x13411003 writes byte 3 and 0x13411020 writes byte 32.
constexpr uint32_t kOsdRecord = 0x13411000;

// The 32 bytes of the OSD layer, encoded here field by field at their offsets.
struct Layer {
    uint8_t en = 0;
    uint32_t ddr = 0;
    uint16_t width = 0, height = 0;
    uint16_t cutX = 0, cutY = 0, cutW = 0, cutH = 0;
    uint16_t picX = 0, picY = 0;
    uint8_t priority = 0, attribute = 0, threshB = 0, threshG = 0, threshR = 0;

    // The fields sit unaligned (the address starts at byte 1), so they are placed one by one
    // instead of copied from a struct.
    Bytes bytes() const
    {
        Bytes b(32, 0);
        b[0] = en;
        putLe(b, 1, ddr, 4);
        putLe(b, 5, width, 2);
        putLe(b, 7, height, 2);
        putLe(b, 9, cutX, 2);
        putLe(b, 11, cutY, 2);
        putLe(b, 13, cutW, 2);
        putLe(b, 15, cutH, 2);
        putLe(b, 17, picX, 2);
        putLe(b, 19, picY, 2);
        b[21] = priority;
        b[22] = attribute;
        b[23] = threshB;
        b[24] = threshG;
        b[25] = threshR;
        // Set whatever the other fields hold, so a hidden layer is expected to carry it too.
        b[31] = 1;
        return b;
    }
};

// Not an all-zero block: byte 31 stays 1. Hiding the OSD is therefore a layer write with the
// enable cleared, not the absence of a write.
Layer hidden() { return Layer {}; }

// Picture 3, 400 x 300, shown with priority 1 and no key unless a row says otherwise.
Layer shown(uint16_t picX, uint16_t cutX, uint16_t cutW, uint16_t picY, uint16_t cutY, uint16_t cutH)
{
    Layer l;
    l.en = 1;
    // The slot of picture 3: 0x4000000 + 3 * 0x400000 = 0x4C00000.
    l.ddr = 0x4C00000;
    // Width and height stay those of the stored picture however much is cut; only the cut fields
    // shrink.
    l.width = 400;
    l.height = 300;
    l.picX = picX;
    l.cutX = cutX;
    l.cutW = cutW;
    l.picY = picY;
    l.cutY = cutY;
    l.cutH = cutH;
    l.priority = 1;
    return l;
}

class OsdLayer : public PictureFixture {
protected:
    void SetUp() override
    {
        PictureFixture::SetUp();
        OutResPara_T& res = Data_Screen::getInstance()->SolutionParaReg;
        // The two output sizes differ so that a clipped result tells which of them was used.
        res.OutputRes.OutResHor = 1920;
        res.OutputRes.OutResVer = 1080;
        res.MvrRes.OutResHor = 1280;
        res.MvrRes.OutResVer = 720;
        OSDLOGOBKGCtrlBasicPara_T& osd = Data_Global::getInstance()->_OSDPara;
        osd.OnOrOff = 1;
        osd.ImageID = 3;
        // 13 in the record becomes priority 1 in the layer, the value shown() expects; 14 becomes
        // 0.
        osd.ImagePriority = 13;
        // The layer is shown only when the picture is in the store, so the file must be there
        // before the first apply().
        storePicture(3, pictureHead(400, 300), pixels(400, 300, 3));
    }

    // The OSD applied as the change worker applies it; the layer it wrote.
    Bytes apply()
    {
        clearFpgaWrites();
        {
            // The model is held for the handler alone; the block ends before the writes are read
            // back.
            ModelGuard model;
            Data_Global::getInstance()->_OSDChangeHandler();
        }
        const std::vector<FpgaWrite> writes = pictureWrites();
        // Anything but exactly one write at 0x40010 yields an empty result, which can never equal
        // the 32 expected bytes, so the caller's comparison fails.
        if (writes.size() != 1 || writes[0].addr != 0x40010)
            return {};
        return writes[0].data;
    }
};

struct ClipCase {
    const char* name;
    int32_t x;
    int32_t y;
    // Copied to pvw_output_change_flg: 1 clips to the preview's 1280 x 720, 0 to 1920 x 1080.
    uint8_t previewShown;
    Layer expected;
};

class OsdClipping : public OsdLayer, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(OsdClipping, CutsThePictureToTheOutput)
{
    const ClipCase& c = GetParam();
    Data_Global::getInstance()->_OSDPara.DisplayStartX = c.x;
    Data_Global::getInstance()->_OSDPara.DisplayStartY = c.y;
    Data_Screen::getInstance()->pvw_output_change_flg = c.previewShown;
    EXPECT_EQ(c.expected.bytes(), apply());
    // The enable flag kept in the global data must agree with the one sent to the FPGA.
    EXPECT_EQ(c.expected.en, Data_Global::getInstance()->OsdDisplayEnable);
}

// A negative start moves into the cut: x = -100 gives position 0, cut start 100 and 400 - 100 =
// 300 pixels. A start too far right or down only shortens it: y = 900 leaves 1080 - 900 = 180
// rows. The edges differ: x = 1920 is hidden, while x = -400 is still enabled with width 0 and
// only -401 hides. For the preview, 1280 - 1000 = 280 and 720 - 600 = 120. The INT32 extremes are
// there because negating the smallest, or adding 400 to the largest, does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Osd, OsdClipping,
    ::testing::Values(
        ClipCase {"LeftOfTheOutputAndPastItsFoot", -100, 900, 0, shown(0, 100, 300, 900, 0, 180)},
        ClipCase {"Inside", 100, 200, 0, shown(100, 0, 400, 200, 0, 300)},
        ClipCase {"AtTheRightEdgeIsHidden", 1920, 0, 0, hidden()},
        ClipCase {"EndingAtTheLeftEdgeIsShownWithNoWidth", -400, 0, 0, shown(0, 400, 0, 0, 0, 300)},
        ClipCase {"WhollyLeftOfTheOutputIsHidden", -401, 0, 0, hidden()},
        ClipCase {"BelowTheOutputIsHidden", 0, 1080, 0, hidden()},
        ClipCase {"WhollyAboveTheOutputIsHidden", 0, -301, 0, hidden()},
        ClipCase {"FarthestLeftStartIsHidden", INT32_MIN, 0, 0, hidden()},
        ClipCase {"FarthestRightStartIsHidden", INT32_MAX, 0, 0, hidden()},
        // The programme output shows the preview: its 1280 x 720 clip the picture (1920 x 1080 would not).
        ClipCase {"ThePreviewSizeClipsWhileTheProgrammeShowsThePreview", 1000, 600, 1,
                  shown(1000, 0, 280, 600, 0, 120)},
        ClipCase {"TheProgrammeSizeClipsOtherwise", 1000, 600, 0, shown(1000, 0, 400, 600, 0, 300)}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST_F(OsdLayer, PriorityAndKeyedText)
{
    Data_Global::getInstance()->_OSDPara.ImagePriority = 14;
    Layer below = shown(0, 0, 400, 0, 0, 300);
    below.priority = 0;
    EXPECT_EQ(below.bytes(), apply());

    // The length must match the size: 400 * 300 * 3 = 360000.
    HeadFields text {360000, 400, 300};
    text.imageType = 1;
    text.blue = 0x0111;
    text.green = 0x0222;
    text.red = 0x0333;
    // Only the stored head changes between the two apply() calls, so the key has to come from the
    // file.
    storePicture(3, pictureHead(text), pixels(400, 300, 3));
    // Image type 1 gives attribute 3, and each threshold is the low byte of its 16-bit colour:
    // 0x0111 becomes 0x11.
    below.attribute = 3;
    below.threshB = 0x11;
    below.threshG = 0x22;
    below.threshR = 0x33;
    EXPECT_EQ(below.bytes(), apply());
}

TEST_F(OsdLayer, IsHiddenWithoutAPictureToShow)
{
    const struct {
        const char* name;
        uint8_t on;
        uint8_t picture;
    } rows[] = {
        {"switched off", 0, 3},
        {"picture not stored", 1, 5},
        {"picture beyond 7, though a file of that number is there", 1, 8},
    };
    // With this file present, the last row can be hidden only because of its number, not for want
    // of a picture.
    storePicture(8, pictureHead(400, 300), pixels(400, 300, 8));
    for (const auto& r : rows) {
        Data_Global::getInstance()->_OSDPara.OnOrOff = r.on;
        Data_Global::getInstance()->_OSDPara.ImageID = r.picture;
        EXPECT_EQ(hidden().bytes(), apply()) << r.name;
        EXPECT_EQ(0, Data_Global::getInstance()->OsdDisplayEnable) << r.name;
    }
}

TEST_F(OsdLayer, AWriteFromPcSoftwareIsAppliedStoredAndReported)
{
    // Starts switched off, so that the layer checked below can come only from the write.
    Data_Global::getInstance()->_OSDPara.OnOrOff = 0;
    ASSERT_EQ(0, write(kOsdRecord, {0x01}));
    clearFpgaWrites();
    // The acknowledgement comes before the change is applied; this runs the one change the write
    // queued.
    EXPECT_EQ(1, runChanges());
    const std::vector<FpgaWrite> writes = pictureWrites();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(shown(0, 0, 400, 0, 0, 300).bytes(), writes[0].data);
    EXPECT_EQ(1, flash(0xF560, 1)[0]) << "the OSD record of the working scene";
    // exchange() empties the sent messages when it ends, so those searched here come from
    // runChanges(). Bytes 12 to 15 hold the register, low byte first; the size is tested before
    // they are indexed.
    bool reported = false;
    for (const SentMessage& m : sent())
        reported = reported || (m.payload.size() > 16 && m.payload[12] == 0x00 && m.payload[13] == 0x10
                                && m.payload[14] == 0x41 && m.payload[15] == 0x13);
    EXPECT_TRUE(reported) << "the panel hears of the record at 0x13411000";
}

// The OSD registers with the change worker replaced by a recorder of the messages queued.
class OsdRegisters : public PictureFixture {
protected:
    void SetUp() override
    {
        PictureFixture::SetUp();
        // Each byte gets its own value, 0x80 to 0xBF, so a lost or shifted byte shows in the
        // comparison.
        for (size_t i = 0; i < 64; ++i)
            record()[i] = static_cast<uint8_t>(0x80 + i);
        record()[3] = 2; // the picture shown
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* block) {
            m_keys.push_back(block->m_key);
            // Copied out, so the payload can be compared after the callback has returned.
            m_payloads.emplace_back(block->getData(), block->getData() + block->getDataLen());
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it has to be removed before the fixture goes.
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        PictureFixture::TearDown();
    }

    static uint8_t* record() { return reinterpret_cast<uint8_t*>(&Data_Global::getInstance()->_OSDPara); }
    static Bytes current() { return Bytes(record(), record() + 64); }

    std::vector<int32_t> m_keys;
    std::vector<Bytes> m_payloads;
};

TEST_F(OsdRegisters, WritesQueueTheWholeRecordOrNothing)
{
    Bytes whole(64);
    for (size_t i = 0; i < 64; ++i)
        whole[i] = static_cast<uint8_t>(i);
    Bytes wrongPicture = whole;
    wrongPicture[3] = 9;
    // Starts from the record as it stands and replaces the given bytes. The recorder applies
    // nothing, so rows do not build on each other: the "picture" row still expects 0x80 in byte 0,
    // although "switch on" wrote 1 there.
    auto with = [](std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
        Bytes r = current();
        for (const auto& b : bytes)
            r[b.first] = b.second;
        return r;
    };
    // A change of one field queues all 64 bytes. The start bytes are little-endian signed numbers:
    // 9C FF FF FF is -100 and 84 03 00 00 is 900. An acknowledgement of 0 does not imply a change:
    // the opacity and the 63-byte rows are accepted and queue nothing.
    const struct {
        const char* name;
        uint32_t reg;
        Bytes data;
        uint8_t ack;
        Bytes queued; // empty: nothing queued
    } rows[] = {
        {"switch on", 0x13411000, {0x01}, 0, with({{0, 0x01}})},
        {"priority 1 is 14", 0x13411001, {0x01}, 0, with({{1, 14}})},
        {"priority 0 is 0", 0x13411001, {0x00}, 0, with({{1, 0}})},
        {"picture", 0x13411003, {0x07}, 0, with({{3, 7}})},
        {"start x", 0x13411020, {0x9C, 0xFF, 0xFF, 0xFF}, 0, with({{32, 0x9C}, {33, 0xFF}, {34, 0xFF}, {35, 0xFF}})},
        {"start y", 0x13411024, {0x84, 0x03, 0x00, 0x00}, 0, with({{36, 0x84}, {37, 0x03}, {38, 0}, {39, 0}})},
        {"whole record", 0x13411000, whole, 0, whole},
        {"whole record at the logo's address", 0x13416000, whole, 0, whole},
        {"opacity is not acted on", 0x13411007, {0x80}, 0, {}},
        {"63 bytes are no record", 0x13411000, Bytes(whole.begin(), whole.begin() + 63), 0, {}},
        {"picture 8 has no slot", 0x13411003, {0x08}, JSHL_invalidCMD, {}},
        {"a record of picture 9", 0x13411000, wrongPicture, JSHL_invalidCMD, {}},
        {"no data", 0x13411000, {}, JSHL_invalidCMD, {}},
    };
    for (const auto& r : rows) {
        m_keys.clear();
        m_payloads.clear();
        EXPECT_EQ(r.ack, write(r.reg, r.data)) << r.name;
        runChanges();
        if (r.queued.empty()) {
            EXPECT_TRUE(m_keys.empty()) << r.name;
            continue;
        }
        // Stops here when nothing was queued, before the first elements are read.
        ASSERT_EQ(1u, m_keys.size()) << r.name;
        EXPECT_EQ(OSDParaInfoKey, m_keys[0]) << r.name;
        EXPECT_EQ(r.queued, m_payloads[0]) << r.name;
    }
    EXPECT_EQ(JSHL_invalidCMD, exchange(requestFrame(1, 2, kOsdRecord, {1})).ack) << "code 2";
}

TEST_F(OsdRegisters, ReadsAnswerTheRecordOrTheStoredPictures)
{
    storePicture(1, pictureHead(4, 2), pixels(4, 2, 1));
    storePicture(4, pictureHead(2, 2), pixels(2, 2, 4));
    // The length and size are right (4 * 2 * 3 = 24); only the valid flag keeps this picture out
    // of the list.
    HeadFields unmarked {24, 4, 2};
    unmarked.validFlag = 0;
    storePicture(2, pictureHead(unmarked), pixels(4, 2, 2));
    storePicture(6, pictureHead(HeadFields {24, 0, 2}), pixels(4, 2, 6));
    ASSERT_TRUE(writeFile(whole(0), std::string(100, 'x'))); // shorter than a head

    // The first byte is the count, not a picture number: two pictures, 1 and 4, then 0xFF up to
    // the length asked for. Pictures 0, 2 and 6 are left out for their heads.
    Bytes list = {2, 1, 4};
    list.resize(17, 0xFF);
    Bytes wholeList = {2, 1, 4};
    wholeList.resize(128, 0xFF);
    const Bytes record = current();
    // A record read starts at byte 0 whatever the offset in its address: 0x13411020 answers bytes
    // 0 to 3, not 32 to 35. The longest reads answered are 128 bytes for the list and 64 for the
    // record; one byte more is refused.
    const struct {
        uint32_t reg;
        uint16_t length;
        uint8_t ack;
        Bytes data;
    } rows[] = {
        {0x13410400, 17, 0, list},
        {0x13410580, 17, 0, list},
        {0x13410FFF, 128, 0, wholeList},
        {0x13410400, 129, JSHL_invalidCMD, {}},
        {0x13411020, 4, 0, Bytes(record.begin(), record.begin() + 4)},
        {0x1341F000, 64, 0, record},
        {0x13411000, 65, JSHL_invalidCMD, {}},
        {0x13410100, 8, 0, {}},
        {0x13411000, 0, 0, {}},
    };
    for (const auto& r : rows) {
        const Answer a = read(r.reg, r.length);
        EXPECT_EQ(r.ack, a.ack) << std::hex << r.reg << " " << r.length;
        EXPECT_EQ(r.data, a.data) << std::hex << r.reg << " " << r.length;
    }
    EXPECT_TRUE(m_keys.empty());
}

TEST_F(OsdRegisters, ThePictureSelectionOpensATransferOfPictures0To7)
{
    // Points at the live flags, so each row sees them as the selection just left them: kind,
    // picture, position and expected total.
    uint32_t* flags = Data_OSDBKGLOGO::getInstance()->OsdFlag;
    const PictureCtrlPara_T& pick = Data_OSDBKGLOGO::getInstance()->OSDUnionCtrlPara.PictureCtrlPara;
    flags[0] = flags[1] = flags[2] = flags[3] = 0xFFFFFFFF;
    // The order matters, as each row starts from the state the one before left: {3, 1} changes
    // nothing both with no transfer open and with that of 3 open.
    const struct {
        Bytes selection;
        uint32_t kind, picture, position;
    } rows[] = {
        {{8, 0}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // no picture 8: nothing opens
        {{3, 1}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // another file type: nothing opens
        {{3, 0}, 0, 3, 0},
        {{3, 1}, 0, 3, 0}, // another file type leaves the transfer of 3
        {{8, 0}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // no picture 8: the transfer of 3 ends
        {{7, 0}, 0, 7, 0},
        {{9, 1}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, // above 7, whatever the type
    };
    for (const auto& r : rows) {
        // Even a selection that opens nothing is acknowledged with 0 and kept in FileID and
        // FileType.
        EXPECT_EQ(0, write(kPictureSelect, r.selection));
        EXPECT_EQ(r.selection[0], pick.FileID);
        EXPECT_EQ(r.selection[1], pick.FileType);
        EXPECT_EQ(r.kind, flags[0]);
        EXPECT_EQ(r.picture, flags[1]);
        EXPECT_EQ(r.position, flags[2]);
        EXPECT_EQ(0xFFFFFFFF, flags[3]) << "the expected total is the head's to set";
    }
    EXPECT_TRUE(m_keys.empty());
}

} // namespace
