// A scene slot as a file stream over the scene-data registers: the head and the body read in chunks, the stream
// written back into another slot in chunks, committed once head and body have arrived.

#include "scenes_fixture.h"


using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kData = 0x13500000;
constexpr uint32_t kTransfer = 0x13510000;
constexpr size_t kHead = 256;
constexpr size_t kBody = 1453;

// The body of a slot: its parts in the order of the stream, then zeros up to 1453 bytes.
Bytes bodyOf(const Bytes& slot)
{
    const struct {
        size_t at;
        size_t length;
    } parts[] = {{0x100, 74}, {0x200, 256}, {0x400, 160}, {0xA00, 412}, {0x600, 160},
                 {0x1000, 257}, {0xF00, 48}, {0x1140, 10}, {0x1150, 11}};
    Bytes body;
    for (const auto& p : parts)
        body = cat({body, slice(slot, p.at, p.length)});
    EXPECT_EQ(1388u, body.size());
    body.resize(kBody, 0);
    return body;
}

class SceneStream : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        fillLiveRecords();
        // Three crops whose fractions a restored slot computes from the stream: a stable 1920 x 1080 input, an
        // input without timing, and a timing that reports no size (both measured as 1920 x 1080).
        WindowsCutPara_T& cuts = layer()->WindowCorpsParaReg;
        for (WinPastePara_T& w : cuts.WinCut)
            for (SourcePara_T& e : w.WinPaste)
                e.InCropEn = 0;
        cuts.WinCut[1].WinPaste[2] = crop(480, 270, 960, 540);
        cuts.WinCut[0].WinPaste[5] = crop(0, 0, 960, 1080);
        cuts.WinCut[2].WinPaste[6] = crop(0, 0, 480, 540);
        layer()->InputSolutionSaveAllTimes[5].InSourceTimeState = 0;
        layer()->InputSolutionSaveAllTimes[6].InSourceWidth = 0;
        layer()->InputSolutionSaveAllTimes[6].InSourceHeight = 0;
        writeFlash(slotAddr(3) + 512, pattern(256, 1, 'a'));
        command(0x13510102, {3});
        m_saved = slot(3);
        m_stream = cat({slice(m_saved, 0, kHead), bodyOf(m_saved)});
        clearSent();
    }

    static SourcePara_T crop(uint16_t x, uint16_t y, uint16_t w, uint16_t h)
    {
        SourcePara_T e {};
        e.InCropEn = 1;
        e.InCropStartX = x;
        e.InCropStartY = y;
        e.InCropWidth = w;
        e.InCropHeight = h;
        return e;
    }

    // Slot 3 as slot 7 holds it after the stream was written there: the crop fractions computed from the
    // stream's crops and inputs, the OSD record (which the stream does not carry) as slot 7 had it.
    Bytes restoredFrom3(const Bytes& osdBefore)
    {
        Bytes s = m_saved;
        std::fill(s.begin() + 2048, s.begin() + 2048 + 192, 0);
        auto put = [&](int w, int g, const char* hex) {
            const Bytes b = hexBytes(hex);
            std::copy(b.begin(), b.end(), s.begin() + 2048 + 64 * w + 8 * g);
        };
        put(1, 2, "00 20 00 20 00 40 00 40");
        put(0, 5, "00 00 00 00 00 40 00 80"); // width 960 of an input without timing: 16384
        put(2, 6, "00 00 00 00 00 20 00 40");
        std::copy(osdBefore.begin(), osdBefore.end(), s.begin() + 4448);
        return s;
    }

    void chooseScene(uint8_t n) { ASSERT_EQ(0, write(kTransfer, {n, static_cast<uint8_t>(n == 10 ? 2 : 0)})); }

    void writeChunks(const Bytes& stream, const std::vector<size_t>& chunks)
    {
        size_t at = 0;
        for (size_t n : chunks) {
            ASSERT_EQ(0, write(kData + static_cast<uint32_t>(at), slice(stream, at, n))) << "chunk at " << at;
            at += n;
        }
    }

    Bytes m_saved;
    Bytes m_stream;
};

// ---------------------------------------------------------------------------------------------------------------
// Reading.

struct ReadCase {
    const char* name;
    std::vector<uint16_t> chunks;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SceneStreamReads : public SceneStream, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SceneStreamReads, TheHeadThenTheBodyInAnyChunks)
{
    chooseScene(3);
    const Answer head = read(kData, 256);
    ASSERT_EQ(0, head.ack);
    EXPECT_EQ(slice(m_saved, 0, kHead), head.data);
    Bytes body;
    for (uint16_t n : GetParam().chunks) {
        // The register of a chunk does not matter.
        const Answer a = read(kData + 0x777, n);
        ASSERT_EQ(0, a.ack);
        ASSERT_EQ(n, a.data.size());
        body = cat({body, a.data});
    }
    EXPECT_EQ(bodyOf(m_saved), body);
    EXPECT_EQ(Bytes(65, 0), slice(body, 1388, 65));
    EXPECT_EQ(4, read(kData, 100).ack) << "the transfer is over";
}

INSTANTIATE_TEST_SUITE_P(Chunks, SceneStreamReads,
                         ::testing::Values(ReadCase {"Whole", {1453}}, ReadCase {"TwoReads", {1000, 453}},
                                           ReadCase {"HeadSizedChunks", {256, 256, 256, 256, 256, 173}}),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(SceneStream, AReadNeedsATransferThatTheHeadReadStarts)
{
    chooseScene(3);
    EXPECT_EQ(4, read(kData, 128).ack) << "not the head read";
    EXPECT_EQ(4, read(kData + 1, 256).ack) << "the head is read at the space's first register";
    ASSERT_EQ(0, read(kData, 256).ack);
    const Answer next = read(kData, 256);
    EXPECT_EQ(0, next.ack);
    EXPECT_EQ(slice(bodyOf(m_saved), 0, 256), next.data) << "while a transfer runs a head read is a chunk";

    chooseScene(3); // a new transfer scene ends the transfer
    EXPECT_EQ(4, read(kData, 100).ack);
}

TEST_F(SceneStream, ARefusedReadIsAnsweredWithItsOwnCode)
{
    const Answer a = request(requestFrame(1, 2, kData, {1}));
    EXPECT_EQ(7, a.ack);
    EXPECT_EQ(7, write(kData, {}));
}

// ---------------------------------------------------------------------------------------------------------------
// Writing.

TEST_F(SceneStream, WrittenIn512ByteChunksTheStreamIsStoredOnlyWithItsLastByte)
{
    const Bytes before = slot(7);
    chooseScene(7);
    writeChunks(m_stream, {512, 512, 512});
    // 1536 bytes are more than the body but not the stream: its tail records have not arrived.
    EXPECT_EQ(before, slot(7));
    writeChunks(slice(m_stream, 1536, 173), {173});
    EXPECT_NE(before, slot(7));

    const Bytes restored = slot(7);
    EXPECT_EQ(restoredFrom3(slice(before, 4448, 64)), restored);
    EXPECT_EQ(0xA8, restored[10]);
    EXPECT_TRUE(panelReports().empty());
}

TEST_F(SceneStream, OneWriteOfTheWholeStreamAndMoreIsStoredToo)
{
    const Bytes before = slot(8);
    chooseScene(8);
    // A last chunk padded to its full size: bytes past the stream are not used.
    writeChunks(cat({m_stream, Bytes(2048 - m_stream.size(), 0xEE)}), {2048});
    EXPECT_EQ(restoredFrom3(slice(before, 4448, 64)), slot(8));

    // Far more than the collecting buffer holds: what passes it is counted, not kept.
    const Bytes other = slot(9);
    chooseScene(9);
    writeChunks(cat({m_stream, Bytes(64000 - m_stream.size(), 0xEE)}), {64000});
    EXPECT_EQ(restoredFrom3(slice(other, 4448, 64)), slot(9));
}

struct CutCase {
    const char* name;
    std::vector<size_t> chunks;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class SceneStreamCut : public SceneStream, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SceneStreamCut, AStreamCutShortChangesNothingAndTheNextStartsAfresh)
{
    const Bytes before = slot(7);
    chooseScene(7);
    writeChunks(m_stream, GetParam().chunks);
    EXPECT_EQ(before, slot(7));

    // Choosing the scene again starts over: the whole stream is stored as it was sent.
    chooseScene(7);
    EXPECT_EQ(before, slot(7));
    writeChunks(m_stream, {1024, m_stream.size() - 1024});
    EXPECT_EQ(restoredFrom3(slice(before, 4448, 64)), slot(7));
}

INSTANTIATE_TEST_SUITE_P(Cuts, SceneStreamCut,
                         ::testing::Values(CutCase {"AfterOneChunk", {1024}},
                                           CutCase {"AfterTheBodyLength", {512, 512, 512}},
                                           CutCase {"OneByteShort", {1000, 708}}),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(SceneStream, TheWorkingSlotIsWrittenWithoutChangingWhatIsShown)
{
    const Bytes windows = bytesOf(layer()->WindowParaReg);
    win(0).WinStartX = 640;
    command(0x13510102, {4}); // another arrangement in slot 4
    chooseScene(4);
    ASSERT_EQ(0, read(kData, 256).ack);
    ASSERT_EQ(0, read(kData, 1453).ack);
    const Bytes live = bytesOf(layer()->WindowParaReg);
    clearSent();
    clearFpgaWrites();

    chooseScene(10);
    writeChunks(m_stream, {m_stream.size()});
    EXPECT_EQ(windows, slice(slot(10), 1024, 160)) << "slot 3's windows";
    EXPECT_EQ(live, bytesOf(layer()->WindowParaReg));
    EXPECT_TRUE(panelReports().empty());
    EXPECT_TRUE(fpgaWrites().empty());
}

} // namespace
