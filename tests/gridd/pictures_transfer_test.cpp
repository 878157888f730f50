// A picture sent to the picture registers as PC software sends it: the selection, the 256-byte head, the pixels in
// chunks. Once whole it is both files, one load into its slot of the FPGA's picture memory (the transfer head,
// then the rows padded to 64 bytes in pieces of at most 12,288 bytes to the data port) and the OSD re-applied.
// Heads that cannot be taken are refused with nothing stored, and so is what follows them until the next selection;
// a head of length 0 deletes the picture.

#include "pictures_fixture.h"

#include <algorithm>
#include <cstring>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// The OSD layer as a deletion or a hidden OSD leaves it: all zero, the update byte set.
Bytes hiddenOsd()
{
    Bytes b(32, 0);
    b[31] = 1;
    return b;
}

struct TransferCase {
    const char* name;
    uint8_t picture;
    uint32_t width;
    uint32_t height;
    std::vector<uint16_t> chunks; // chunk lengths, repeated until the pixels are sent
    const char* transferHead;     // the 16 bytes written to 0x40000
    uint32_t paddedRow;
    std::vector<size_t> pieces; // the writes to the data port 0x41000
};

class PictureTransfer : public PictureFixture, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(PictureTransfer, EndsAsBothFilesOneLoadAndTheReport)
{
    const TransferCase& c = GetParam();
    const Bytes head = pictureHead(c.width, c.height);
    const Bytes pixel = pixels(c.width, c.height, c.picture);

    ASSERT_EQ(0, select(c.picture));
    ASSERT_EQ(0, write(kPictureFile, head));
    EXPECT_EQ(std::vector<Bytes> {{0x01}}, pictureStates(c.picture)) << "the panel hears of the picture at its head";
    for (size_t at = 0, i = 0; at < pixel.size(); ++i) {
        const size_t n = std::min<size_t>(c.chunks[i % c.chunks.size()], pixel.size() - at);
        // The address within the space selects nothing.
        const uint32_t reg = kPictureFile + static_cast<uint32_t>(i % 3) * 0x10;
        const Bytes chunk(pixel.begin() + static_cast<long>(at), pixel.begin() + static_cast<long>(at + n));
        ASSERT_EQ(0, write(reg, chunk)) << "chunk at " << at;
        at += n;
    }

    EXPECT_EQ(cat(head, pixel), fileOf(whole(c.picture)));
    EXPECT_EQ(pixel, fileOf(pixelFile(c.picture)));

    // One transfer head, the pieces in order, then the OSD layer (the picture is the one selected).
    const std::vector<FpgaWrite> writes = pictureWrites();
    ASSERT_EQ(c.pieces.size() + 2, writes.size());
    EXPECT_EQ(0x40000u, writes.front().addr);
    EXPECT_EQ(hexBytes(c.transferHead), writes.front().data);
    Bytes sentRows;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        const FpgaWrite& w = writes[1 + i];
        EXPECT_EQ(0x41000u, w.addr);
        EXPECT_EQ(c.pieces[i], w.data.size()) << "piece " << i;
        sentRows = cat(sentRows, w.data);
    }
    const Bytes padded = paddedRows(pixel, c.width, c.paddedRow);
    EXPECT_EQ(padded, sentRows);
    EXPECT_EQ(0x40010u, writes.back().addr);
    EXPECT_EQ(hiddenOsd(), writes.back().data) << "the OSD is off: applied, and hidden";

    // What the FPGA holds: the data port's stream and the transfer head in the register file.
    EXPECT_EQ(padded, stream());
    EXPECT_EQ(hexBytes(c.transferHead), videoRegisters(0x40000, 16));

    // The transfer is closed: a further chunk is answered and changes nothing.
    clearFpgaWrites();
    EXPECT_EQ(0, write(kPictureFile, head));
    EXPECT_TRUE(pictureWrites().empty());
    EXPECT_EQ(cat(head, pixel), fileOf(whole(c.picture)));
    EXPECT_EQ(std::vector<Bytes> {{0x01}}, pictureStates(c.picture));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureTransfer,
    ::testing::Values(
        TransferCase {"FourByTwoInOneChunk", 2, 4, 2, {24}, "00 00 80 04 04 00 02 00 00 00 00 00 00 00 00 01", 64,
                      {128}},
        TransferCase {"FourByTwoInChunksOf10And10And4", 2, 4, 2, {10, 10, 4},
                      "00 00 80 04 04 00 02 00 00 00 00 00 00 00 00 01", 64, {128}},
        TransferCase {"Width64NeedsNoPadding", 7, 64, 3, {100, 1, 33},
                      "00 00 C0 05 40 00 03 00 00 00 00 00 00 00 00 01", 192, {576}},
        TransferCase {"Width100IsPaddedTo320BytesAndSentInThreePieces", 3, 100, 100, {2080, 1, 999, 256},
                      "00 00 C0 04 64 00 64 00 00 00 00 00 00 00 00 01", 320, {12288, 12288, 7424}}),
    [](const ::testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

struct HeadCase {
    const char* name;
    HeadFields head;
    size_t length; // bytes of the head chunk
    bool taken;
};

class PictureHeads : public PictureFixture, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(PictureHeads, AreTakenOrRefusedWithNothingStored)
{
    const HeadCase& c = GetParam();
    Bytes head = pictureHead(c.head);
    head.resize(c.length);
    // Picture 6 is stored; the transfer would replace it.
    const Bytes storedHead = pictureHead(4, 2);
    const Bytes storedPixels = pixels(4, 2, 3);
    storePicture(6, storedHead, storedPixels);
    ASSERT_EQ(0, select(6));
    if (c.taken) {
        EXPECT_EQ(0, write(kPictureFile, head));
        EXPECT_EQ(std::vector<Bytes> {{0x01}}, pictureStates(6));
        return;
    }
    EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile, head));
    // The refused head ends the transfer: nothing after it is taken, neither the pixel bytes, nor black pixels in a
    // chunk of a head's size (a deleting head), nor a sound head.
    for (const Bytes& next : {Bytes(24, 0x5A), Bytes(256, 0), pictureHead(4, 2)})
        EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile, next)) << next.size() << " bytes";
    EXPECT_TRUE(pictureStates(6).empty());
    EXPECT_EQ(cat(storedHead, storedPixels), fileOf(whole(6)));
    EXPECT_EQ(storedPixels, fileOf(pixelFile(6)));
    EXPECT_TRUE(pictureWrites().empty());
    EXPECT_EQ(Bytes(256, 0), keptHead()) << "no head kept";

    // A new selection opens the transfer again.
    ASSERT_EQ(0, select(6));
    ASSERT_EQ(0, write(kPictureFile, pictureHead(4, 2)));
    ASSERT_EQ(0, write(kPictureFile, pixels(4, 2, 1)));
    EXPECT_EQ(pixels(4, 2, 1), fileOf(pixelFile(6)));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureHeads,
    ::testing::Values(
        HeadCase {"LengthDisagreesWithTheSize", {25, 4, 2}, 256, false},
        HeadCase {"HeadOnlyMarkDoesNotExcuseADisagreeingLength", {25, 4, 2, 0xA8, 0xBB}, 256, false},
        // 65540 x 2 x 3 is the length, but the FPGA and the files take the width as 16 bits (4).
        HeadCase {"WidthBeyondSixteenBits", {393240, 65540, 2}, 256, false},
        // 65280 x 21931 x 3 = 0xFFFFFF00: the head and the pixels would wrap the 32-bit count to 0.
        HeadCase {"LengthWrapsTheReceiveCount", {0xFFFFFF00u, 65280, 21931}, 256, false},
        HeadCase {"FullHdExceedsItsFourMiBSlot", {1920 * 1080 * 3, 1920, 1080}, 256, false},
        // 1365 pixels are 4095 bytes, a padded row 4096: 1024 rows fill the slot exactly.
        HeadCase {"OneRowMoreThanTheSlotHolds", {1365 * 1025 * 3, 1365, 1025}, 256, false},
        HeadCase {"ShorterThanAHead", {24, 4, 2}, 100, false},
        HeadCase {"LongerThanAHead", {24, 4, 2}, 257, false},
        HeadCase {"FillsItsSlotExactly", {1365 * 1024 * 3, 1365, 1024}, 256, true},
        HeadCase {"SmallPicture", {24, 4, 2}, 256, true}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

// A selection of no picture 0 to 7 ends the transfer that was open: what is sent after it lands on no picture,
// neither the one selected before nor a number beyond the picture table.
TEST_F(PictureFixture, NothingSentAfterASelectionOfNoPictureIsTaken)
{
    for (const Bytes& selection : {Bytes {8, 0}, Bytes {255, 1}}) {
        SCOPED_TRACE(int(selection[0]));
        ASSERT_EQ(0, select(5));
        EXPECT_EQ(0, write(kPictureSelect, selection));
        EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile, pictureHead(4, 2)));
        EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile, pixels(4, 2, 8)));
        EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile, Bytes(256, 0))) << "nor a deleting head";
        EXPECT_FALSE(fileExists(whole(5)));
        EXPECT_TRUE(pictureStates(5).empty());
        EXPECT_TRUE(pictureWrites().empty());
        EXPECT_EQ(Bytes(256, 0), keptHead()) << "no head kept";
        const Answer inventory = read(0x13410400, 2);
        EXPECT_EQ((Bytes {0x00, 0xFF}), inventory.data);
    }
}

TEST_F(PictureFixture, AHeadOfLengthZeroDeletesThePicture)
{
    ASSERT_EQ(0, select(5));
    ASSERT_EQ(0, write(kPictureFile, pictureHead(4, 2)));
    ASSERT_EQ(0, write(kPictureFile, pixels(4, 2, 9)));
    ASSERT_TRUE(fileExists(whole(5)));
    ASSERT_TRUE(fileExists(pixelFile(5)));
    clearFpgaWrites();
    m_panel.clear();

    ASSERT_EQ(0, select(5));
    EXPECT_EQ(0, write(kPictureFile, pictureHead(HeadFields {0, 0, 0, 0})));
    EXPECT_FALSE(fileExists(whole(5)));
    EXPECT_FALSE(fileExists(pixelFile(5)));
    const std::vector<FpgaWrite> writes = pictureWrites();
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(0x40010u, writes[0].addr);
    EXPECT_EQ(hiddenOsd(), writes[0].data);
    EXPECT_EQ(std::vector<Bytes> {{0x00}}, pictureStates(5));

    // The position stayed 0: the next 256 bytes are a head again. Deleting what is not stored is no failure.
    EXPECT_EQ(0, write(kPictureFile, pictureHead(HeadFields {0, 0, 0, 0})));
    EXPECT_EQ((std::vector<Bytes> {{0x00}, {0x00}}), pictureStates(5));
    EXPECT_EQ(0, write(kPictureFile, pictureHead(4, 2)));
    EXPECT_EQ((std::vector<Bytes> {{0x00}, {0x00}, {0x01}}), pictureStates(5));
}

TEST_F(PictureFixture, AHeadMarkedHeadOnlyIsTheWholeTransfer)
{
    HeadFields f {24, 4, 2};
    f.byte39 = 0xBB;
    const Bytes head = pictureHead(f);
    ASSERT_EQ(0, select(1));
    ASSERT_EQ(0, write(kPictureFile, head));
    EXPECT_EQ(cat(head, Bytes(24, 0)), fileOf(whole(1)));
    EXPECT_EQ(Bytes(24, 0), fileOf(pixelFile(1)));
    EXPECT_EQ(Bytes(128, 0), stream()) << "the zero pixels are loaded";
    // Closed: the pixels that follow are not taken.
    EXPECT_EQ(0, write(kPictureFile, pixels(4, 2, 3)));
    EXPECT_EQ(Bytes(24, 0), fileOf(pixelFile(1)));
}

TEST_F(PictureFixture, AChunkPastTheTotalIsDroppedAndTheTransferNeverCompletes)
{
    ASSERT_EQ(0, select(2));
    ASSERT_EQ(0, write(kPictureFile, pictureHead(4, 2)));
    const Bytes pixel = pixels(4, 2, 4);
    ASSERT_EQ(0, write(kPictureFile, Bytes(pixel.begin(), pixel.begin() + 20)));
    EXPECT_EQ(0, write(kPictureFile, Bytes(10, 0xEE)));
    EXPECT_EQ(0, write(kPictureFile, Bytes(4, 0xEE)));
    EXPECT_FALSE(fileExists(whole(2)));
    EXPECT_TRUE(pictureWrites().empty());

    // A new selection and head start over.
    ASSERT_EQ(0, select(2));
    ASSERT_EQ(0, write(kPictureFile, pictureHead(4, 2)));
    ASSERT_EQ(0, write(kPictureFile, pixel));
    EXPECT_EQ(pixel, fileOf(pixelFile(2)));
}

TEST_F(PictureFixture, AStoredPictureIsReadBackInChunks)
{
    const Bytes head = pictureHead(4, 2);
    const Bytes pixel = pixels(4, 2, 7);
    ASSERT_EQ(0, select(4));
    ASSERT_EQ(0, write(kPictureFile, head));
    ASSERT_EQ(0, write(kPictureFile, pixel));

    // Without a new selection nothing is selected: zeros.
    Answer a = read(kPictureFile, 16);
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(Bytes(16, 0), a.data);

    ASSERT_EQ(0, select(4));
    a = read(kPictureFile, 256);
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(head, a.data);
    a = read(kPictureFile + 0x20, 20);
    EXPECT_EQ(Bytes(pixel.begin(), pixel.begin() + 20), a.data);
    // Past the end: zeros, and the position still moves on.
    a = read(kPictureFile, 10);
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(Bytes(10, 0), a.data);
    EXPECT_EQ(286u, Data_OSDBKGLOGO::getInstance()->OsdFlag[2]);
    EXPECT_EQ(JSHL_invalidCMD, read(kPictureFile, 0).ack);
}

TEST_F(PictureFixture, OffsetsUpTo2080AreServed)
{
    ASSERT_EQ(0, select(0));
    EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile + 2081, pictureHead(4, 2)));
    EXPECT_TRUE(pictureStates(0).empty());
    EXPECT_EQ(0, write(kPictureFile + 2080, pictureHead(4, 2)));
    EXPECT_EQ(std::vector<Bytes> {{0x01}}, pictureStates(0));
    // The answer at 0x13400002 repeats six bytes of the request, as the frame layer answers that register.
    const Answer a = exchange(requestFrame(1, 1, kPictureFile + 2, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ((Bytes {1, 2, 3, 4, 5, 6}), a.data);
    EXPECT_EQ(JSHL_invalidCMD, exchange(requestFrame(1, 2, kPictureFile, {1})).ack) << "code 2";
    EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile, {})) << "no data";
}

// Every write with data from PC software tells the panel that PC software is there; the panel's own writes do not.
TEST_F(PictureFixture, WritesFromPcSoftwareKeepThePanelInItsPcState)
{
    const struct {
        uint32_t reg;
        Bytes data;
        uint32_t sender;
        size_t heartbeats;
    } rows[] = {
        {kPictureSelect, {1, 0}, kPcTask, 1},       {kPictureSelect, {1, 0}, kFpxTask, 0},
        {kPictureFile, pictureHead(4, 2), kPcTask, 1}, {kPictureFile, pictureHead(4, 2), kFpxTask, 0},
        {0x13411007, {0x80}, kPcTask, 1},           {0x13411007, {0x80}, kFpxTask, 0},
        {kPictureSelect, {9, 0}, kPcTask, 1},
    };
    for (const auto& r : rows) {
        m_panel.clear();
        EXPECT_EQ(0, write(r.reg, r.data, r.sender)) << std::hex << r.reg;
        size_t heartbeats = 0;
        for (const SentFrame& f : m_panel) {
            if (f.reg == zorv::reg::kHeartbeatReport) {
                EXPECT_EQ(Bytes {0x00}, f.data);
                ++heartbeats;
            }
        }
        EXPECT_EQ(r.heartbeats, heartbeats) << std::hex << r.reg << " from " << r.sender;
    }
}

} // namespace
