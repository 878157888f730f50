// The output-resolution, screen and input image-quality registers through the real receive path: what a read
// answers, which change message a write queues and what a refused access leaves. The change handlers are replaced
// by a recorder here; the handlers themselves are in output_handlers_test.cpp.

#include "addr_global.h"
#include "changekeys.h"
#include "data_common.h"
#include "data_imagequality.h"
#include "griddharness.h"
#include "mcuprocessthread.h"
#include "registermap.h"

#include <cstring>
#include <ostream>
#include <string>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

struct Queued {
    int32_t key;
    Bytes payload;
    bool operator==(const Queued& o) const { return key == o.key && payload == o.payload; }
};

std::ostream& operator<<(std::ostream& os, const Queued& q)
{
    os << "key " << q.key << " [";
    for (uint8_t b : q.payload)
        os << ' ' << std::hex << int(b) << std::dec;
    return os << " ]";
}

template <class Record>
Bytes bytesOf(const Record& r)
{
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + long(from), b.begin() + long(from + n)); }

Bytes replaced(Bytes b, size_t at, const Bytes& with)
{
    std::copy(with.begin(), with.end(), b.begin() + long(at));
    return b;
}

constexpr uint32_t kOut = 0x13040000;
constexpr uint32_t kScr = 0x13030000;
constexpr uint32_t kIq = 0x13050000;

// The stored output record: programme 1920 x 1080 at 60 Hz with the panel's choices 0, 5, 2; preview type 4,
// 1280 x 720 at 50 Hz.
const Bytes kOutputRecord = hexBytes("00 05 02 80 07 38 04 70 17 04 00 05 D0 02 88 13");
// The stored screen record: a header the panel never sets, then X 100, Y -20, 640 x 480.
const Bytes kScreenRecord =
    hexBytes("01 02 03 A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC 64 00 00 00 EC FF FF FF 80 02 E0 01");

Bytes pattern(size_t n, unsigned mul, unsigned add)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * mul + add);
    return b;
}

class OutputRegisters : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        setPowerUpState(kPowerUpReady);
        std::memcpy(&screen()->SolutionParaReg, kOutputRecord.data(), kOutputRecord.size());
        std::memcpy(&screen()->Screen2ParaReg, kScreenRecord.data(), kScreenRecord.size());
        m_quality = pattern(160, 7, 3);
        std::memcpy(&Data_Imagequality::getInstance()->IMParaReg, m_quality.data(), m_quality.size());
        McuIProcessThread::instance()->SetDispatchForTest([this](MCUProcessDataBlock* block) {
            m_queued.push_back(Queued {block->m_key, Bytes(block->getData(), block->getData() + block->getDataLen())});
            m_uiids.push_back(block->ipcHeader.uiid);
        });
    }
    void TearDown() override
    {
        McuIProcessThread::instance()->SetDispatchForTest(nullptr);
        GriddHarness::TearDown();
    }

    static Data_Screen* screen() { return Data_Screen::getInstance(); }
    static uint8_t* changeFlags() { return Addr_GlobalData::getInstance()->GlobalData; }

    std::vector<Queued> queued()
    {
        runChanges();
        std::vector<Queued> out;
        out.swap(m_queued);
        return out;
    }

    // The request with code `code` and the records afterwards: nothing a register block does changes them.
    Answer access(uint8_t code, uint32_t reg, const Bytes& data, uint16_t readLength, uint32_t sender = kPcTask)
    {
        if (code == 0)
            return request(readFrame(1, reg, readLength), sender);
        return request(requestFrame(2, code, reg, data), sender);
    }

    void expectRecordsUntouched()
    {
        EXPECT_EQ(kOutputRecord, bytesOf(screen()->SolutionParaReg));
        EXPECT_EQ(kScreenRecord, bytesOf(screen()->Screen2ParaReg));
        EXPECT_EQ(m_quality, bytesOf(Data_Imagequality::getInstance()->IMParaReg));
    }

    Bytes m_quality;
    std::vector<Queued> m_queued;
    std::vector<uint32_t> m_uiids;
};

// One access and what it must give: the ack, the answer's data, the change queued.
struct AccessCase {
    const char* name;
    uint8_t code; // 0 read, 1 write, other values as sent
    uint32_t reg;
    Bytes data;           // written bytes
    uint16_t readLength;  // for reads
    uint8_t ack;
    Bytes answer;         // read data
    std::vector<Queued> expected;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class RegisterAccess : public OutputRegisters, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(RegisterAccess, AnswerAndQueuedChange)
{
    const AccessCase& c = GetParam();
    const Answer a = access(c.code, c.reg, c.data, c.readLength);
    EXPECT_EQ(c.ack, a.ack);
    if (c.code == 0) {
        EXPECT_EQ(c.answer, a.data);
    }
    EXPECT_EQ(c.expected, queued());
    // The records change only when the worker applies the message.
    expectRecordsUntouched();
    EXPECT_EQ(0, screen()->pvw_output_change_flg);
}

std::string caseName(const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; }

// The key-12 payload: output, change mode, then the 9-byte resolution.
Queued res(uint8_t output, uint8_t mode, const char* resolution)
{
    return Queued {OutResParaKey, cat({{output, mode}, hexBytes(resolution)})};
}

// ---------------------------------------------------------------------------------------------------------------
// Output resolution.

INSTANTIATE_TEST_SUITE_P(
    OutputResolution, RegisterAccess,
    ::testing::Values(
        AccessCase {"ReadWholeRecord", 0, kOut, {}, 16, 0, kOutputRecord, {}},
        AccessCase {"ReadFrameRate", 0, kOut + 7, {}, 2, 0, hexBytes("70 17"), {}},
        AccessCase {"ReadPreviewThroughTheProgrammeWindow", 0, kOut + 9, {}, 7, 0, slice(kOutputRecord, 9, 7), {}},
        AccessCase {"ReadPreviewRecord", 0, kOut + 0x1400, {}, 7, 0, slice(kOutputRecord, 9, 7), {}},
        AccessCase {"ReadPreviewHeight", 0, kOut + 0x1403, {}, 2, 0, hexBytes("D0 02"), {}},
        AccessCase {"ReadSwitch", 0, kOut + 0x2007, {}, 1, 0, {0x00}, {}},
        AccessCase {"ReadNothing", 0, kOut, {}, 0, 0, {}, {}},
        AccessCase {"ReadPastTheRecord", 0, kOut, {}, 17, 4, {}, {}},
        AccessCase {"ReadPastThePreviewRecord", 0, kOut + 0x1405, {}, 3, 4, {}, {}},
        AccessCase {"ReadBetweenTheWindows", 0, kOut + 0x10, {}, 1, 4, {}, {}},
        AccessCase {"ReadPastTheSwitch", 0, kOut + 0x2007, {}, 2, 4, {}, {}},
        // The programme size is the screen's: the stored width and height go out with the written rate.
        AccessCase {"FrameRate", 1, kOut + 7, hexBytes("88 13"), 0, 0, {}, {res(0, 1, "00 05 02 80 07 38 04 88 13")}},
        AccessCase {"WholeProgrammeRecord", 1, kOut, hexBytes("00 07 01 00 0F 70 08 4C 1D"), 0, 0, {},
                    {res(0, 1, "00 07 01 80 07 38 04 4C 1D")}},
        // A write that does not reach the rate leaves the stored rate, never 0.
        AccessCase {"SizeOnly", 1, kOut + 3, hexBytes("00 0F 70 08"), 0, 0, {},
                    {res(0, 1, "00 05 02 80 07 38 04 70 17")}},
        // Six bytes at 0x13040003, as the panel's report of the resolution lies: the rate is their last two.
        AccessCase {"SizeAndRateAsReported", 1, kOut + 3, hexBytes("00 0F 70 08 4C 1D"), 0, 0, {},
                    {res(0, 1, "00 05 02 80 07 38 04 4C 1D")}},
        AccessCase {"PanelChoiceOnly", 1, kOut + 1, {0x09}, 0, 0, {}, {res(0, 1, "00 09 02 80 07 38 04 70 17")}},
        AccessCase {"PreviewSizeAndRate", 1, kOut + 0x1401, hexBytes("00 05 D0 02 70 17"), 0, 0, {},
                    {res(1, 0, "00 00 00 00 05 D0 02 70 17")}},
        AccessCase {"PreviewRecord", 1, kOut + 0x1400, hexBytes("07 80 07 38 04 4C 1D"), 0, 0, {},
                    {res(1, 0, "00 00 00 80 07 38 04 4C 1D")}},
        AccessCase {"PreviewWidthOnly", 1, kOut + 0x1401, hexBytes("20 03"), 0, 0, {},
                    {res(1, 0, "00 00 00 20 03 D0 02 88 13")}},
        AccessCase {"PreviewRateOnly", 1, kOut + 0x1405, hexBytes("70 17"), 0, 0, {},
                    {res(1, 0, "00 00 00 00 05 D0 02 70 17")}},
        // Two bytes at the switch are no switch write: the preview as stored, applied again.
        AccessCase {"TwoBytesAtTheSwitch", 1, kOut + 0x2007, {1, 2}, 0, 0, {},
                    {res(1, 0, "00 00 00 00 05 D0 02 88 13")}},
        AccessCase {"LowestRate", 1, kOut + 7, hexBytes("60 09"), 0, 0, {}, {res(0, 1, "00 05 02 80 07 38 04 60 09")}},
        AccessCase {"HighestRate", 1, kOut + 0x1405, hexBytes("E0 2E"), 0, 0, {},
                    {res(1, 0, "00 00 00 00 05 D0 02 E0 2E")}},
        // No output runs at 0 Hz or outside 24 to 120 Hz.
        AccessCase {"RateZero", 1, kOut + 7, hexBytes("00 00"), 0, 4, {}, {}},
        AccessCase {"RateBelow24Hz", 1, kOut + 7, hexBytes("5F 09"), 0, 4, {}, {}},
        AccessCase {"RateAbove120Hz", 1, kOut + 0x1401, hexBytes("00 05 D0 02 E1 2E"), 0, 4, {}, {}},
        AccessCase {"WholeRecordWithRateZero", 1, kOut, hexBytes("00 00 00 80 07 38 04 00 00"), 0, 4, {}, {}},
        AccessCase {"SwitchValueTwo", 1, kOut + 0x2007, {2}, 0, 4, {}, {}},
        AccessCase {"WriteWithoutData", 1, kOut + 7, {}, 0, 4, {}, {}},
        AccessCase {"CodeTwo", 2, kOut + 7, hexBytes("70 17"), 0, 4, {}, {}}),
    caseName);

// ---------------------------------------------------------------------------------------------------------------
// Screen. A failed request keeps the block's own code: 7 for a length or an access type, 4 for an entry the record
// does not hold.

Queued scr(const char* position) { return Queued {ScreenParaKey, cat({{0x00}, hexBytes(position)})}; }

INSTANTIATE_TEST_SUITE_P(
    Screen, RegisterAccess,
    ::testing::Values(
        AccessCase {"ReadWholeRecord", 0, kScr, {}, 28, 0, kScreenRecord, {}},
        AccessCase {"ReadWidthAndHeight", 0, kScr + 0x18, {}, 4, 0, hexBytes("80 02 E0 01"), {}},
        AccessCase {"ReadPastTheRecord", 0, kScr + 0x18, {}, 5, 7, {}, {}},
        AccessCase {"ReadBeyondTheRecord", 0, kScr + 0x1C, {}, 1, 7, {}, {}},
        // The header is not carried; the entry is the record's bytes 16 to 27.
        AccessCase {"WholeRecord", 1, kScr,
                    cat({Bytes(16, 0x55), hexBytes("10 00 00 00 20 00 00 00 00 0F 70 08")}), 0, 0, {},
                    {scr("10 00 00 00 20 00 00 00 00 0F 70 08")}},
        AccessCase {"WholeEntry", 1, kScr + 0x10, hexBytes("F6 FF FF FF 0A 00 00 00 80 07 38 04"), 0, 0, {},
                    {scr("F6 FF FF FF 0A 00 00 00 80 07 38 04")}},
        // Each width the panel writes changes its field and keeps the others.
        AccessCase {"StartX", 1, kScr + 0x10, hexBytes("00 FF FF FF"), 0, 0, {},
                    {scr("00 FF FF FF EC FF FF FF 80 02 E0 01")}},
        AccessCase {"StartY", 1, kScr + 0x14, hexBytes("2C 01 00 00"), 0, 0, {},
                    {scr("64 00 00 00 2C 01 00 00 80 02 E0 01")}},
        AccessCase {"Width", 1, kScr + 0x18, hexBytes("00 04"), 0, 0, {}, {scr("64 00 00 00 EC FF FF FF 00 04 E0 01")}},
        AccessCase {"Height", 1, kScr + 0x1A, hexBytes("58 02"), 0, 0, {},
                    {scr("64 00 00 00 EC FF FF FF 80 02 58 02")}},
        AccessCase {"WidthAndHeight", 1, kScr + 0x18, hexBytes("00 04 58 02"), 0, 0, {},
                    {scr("64 00 00 00 EC FF FF FF 00 04 58 02")}},
        AccessCase {"HeaderOnly", 1, kScr, hexBytes("02 02 02 02"), 0, 0, {}, {}},
        AccessCase {"InsideAField", 1, kScr + 0x12, hexBytes("01 00"), 0, 0, {}, {}},
        AccessCase {"PastTheEntry", 1, kScr + 0x10, Bytes(13, 1), 0, 7, {}, {}},
        AccessCase {"SecondEntry", 1, kScr + 0x1C, Bytes(12, 1), 0, 4, {}, {}},
        AccessCase {"ThirdEntryStartX", 1, kScr + 0x28, Bytes(4, 1), 0, 4, {}, {}},
        AccessCase {"BeyondTheRecord", 1, kScr + 0x1E, Bytes(2, 1), 0, 7, {}, {}},
        AccessCase {"WriteWithoutData", 1, kScr + 0x10, {}, 0, 7, {}, {}},
        AccessCase {"CodeTwo", 2, kScr + 0x10, Bytes(4, 1), 0, 7, {}, {}}),
    caseName);

// ---------------------------------------------------------------------------------------------------------------
// Input image quality.

// Entry g of the stored record with byte k replaced.
Bytes entryWith(const Bytes& quality, uint8_t g, size_t k, uint8_t value)
{
    Bytes e = slice(quality, 20 * g, 20);
    e[k] = value;
    return e;
}

const Bytes kQuality = pattern(160, 7, 3);
const Bytes kEntry3 = replaced(pattern(20, 3, 1), 11, {3});

INSTANTIATE_TEST_SUITE_P(
    ImageQuality, RegisterAccess,
    ::testing::Values(
        AccessCase {"ReadWholeRecord", 0, kIq, {}, 160, 0, kQuality, {}},
        AccessCase {"ReadLastByte", 0, kIq + 0x9F, {}, 1, 0, {kQuality[159]}, {}},
        AccessCase {"ReadPastTheRecord", 0, kIq + 0x9F, {}, 2, 4, {}, {}},
        AccessCase {"ReadNothing", 0, kIq, {}, 0, 4, {}, {}},
        AccessCase {"BrightnessOfSource1", 1, kIq + 0x15, {60}, 0, 0, {},
                    {Queued {ImageQulityParaKey, cat({{1}, entryWith(kQuality, 1, 1, 60)})}}},
        AccessCase {"ColourRangeOfSource7", 1, kIq + 0x9F, {1}, 0, 0, {},
                    {Queued {ImageQulityParaKey, cat({{7}, entryWith(kQuality, 7, 19, 1)})}}},
        // A whole entry names its group in its byte 11, wherever it is written.
        AccessCase {"EntryOfGroup3AtSource1", 1, kIq + 0x14, kEntry3, 0, 0, {},
                    {Queued {ImageQulityParaKey, cat({{3}, kEntry3})}}},
        AccessCase {"EntryOffTheBoundary", 1, kIq + 0x05, kEntry3, 0, 0, {},
                    {Queued {ImageQulityParaKey, cat({{3}, kEntry3})}}},
        AccessCase {"HueOfSource2", 1, kIq + 0x2D, hexBytes("1E 00"), 0, 0, {},
                    {Queued {ImageQulityParaAllKey, replaced(kQuality, 45, hexBytes("1E 00"))}}},
        AccessCase {"WholeRecord", 1, kIq, pattern(160, 1, 0), 0, 0, {},
                    {Queued {ImageQulityParaAllKey, pattern(160, 1, 0)}}},
        AccessCase {"EntryOfGroup8", 1, kIq + 0x14, replaced(kEntry3, 11, {8}), 0, 4, {}, {}},
        AccessCase {"EntryOfGroup255", 1, kIq, replaced(kEntry3, 11, {0xFF}), 0, 4, {}, {}},
        AccessCase {"WritePastTheRecord", 1, kIq + 0x9F, {1, 2}, 0, 4, {}, {}},
        AccessCase {"WriteWithoutData", 1, kIq, {}, 0, 4, {}, {}},
        AccessCase {"SubKeyTheGroupDoesNotKnow", 1, kIq + 0x100, {1}, 0, 4, {}, {}},
        AccessCase {"ReadAtAnUnknownSubKey", 0, kIq + 0x0F00, {}, 1, 4, {}, {}},
        // Bits 12 to 15 do not select a member: the block finds the access beyond its record.
        AccessCase {"HighBitsReachTheBlock", 0, kIq + 0x1000, {}, 1, 4, {}, {}},
        AccessCase {"CodeTwo", 2, kIq, {1}, 0, 4, {}, {}}),
    caseName);

// ---------------------------------------------------------------------------------------------------------------
// The preview-output switch is set at once: from the panel it raises the change flags, from anyone else it goes
// to the panel.

TEST_F(OutputRegisters, SwitchFromThePanelRaisesTheFlags)
{
    const Answer a = access(1, kOut + 0x2007, {1}, 0, kFpxTask);
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(1, screen()->pvw_output_change_flg);
    EXPECT_EQ(1, changeFlags()[4]);
    EXPECT_EQ(1, changeFlags()[7]);
    EXPECT_EQ(0, changeFlags()[8]);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(kOutputRecord, bytesOf(screen()->SolutionParaReg));
}

TEST_F(OutputRegisters, SwitchFromThePcIsReportedToThePanel)
{
    clearSent();
    deliver(ipcMessage(kPcTask, requestFrame(3, 1, kOut + 0x2007, {1})));
    EXPECT_EQ(1, screen()->pvw_output_change_flg);
    EXPECT_EQ(0, changeFlags()[4]);
    EXPECT_EQ(0, changeFlags()[7]);
    std::vector<SentFrame> reports;
    bool answered = false;
    for (const SentFrame& f : decodeFrames(sent())) {
        if (f.uiid == kFpxTask && f.code == 0 && f.reg == zorv::reg::kPreviewOutputFlagReport)
            reports.push_back(f);
        if (f.uiid == kPcTask)
            answered = answered || f.ack == 0;
    }
    EXPECT_TRUE(answered);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(Bytes {0x01}, reports[0].data);
    EXPECT_TRUE(queued().empty());

    // And back to the programme layout.
    deliver(ipcMessage(kPcTask, requestFrame(4, 1, kOut + 0x2007, {0})));
    EXPECT_EQ(0, screen()->pvw_output_change_flg);
}

TEST_F(OutputRegisters, TheQueuedChangeCarriesTheRequestersEnvelope)
{
    access(1, kOut + 7, hexBytes("70 17"), 0, kFpxTask);
    access(1, kScr + 0x18, hexBytes("00 04"), 0, kPcTask);
    access(1, kIq + 0x15, {60}, 0, kFpxTask);
    EXPECT_EQ(3u, queued().size());
    EXPECT_EQ((std::vector<uint32_t> {kFpxTask, kPcTask, kFpxTask}), m_uiids);
}

} // namespace
