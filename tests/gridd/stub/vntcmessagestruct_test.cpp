/*
 * Checks the frame codec against frames written out by hand, then against a second encoder on
 * random frames. The helpers hex(), decode() and encode() turn text into bytes and run the codec
 * on whole vectors, so a test can compare complete frames. Decoding and verifying the check value
 * are separate steps, and tests that care about the check call Checkout themselves. The end of the
 * file covers the byte-order helpers and the 28-byte IPC envelope.
 */
#include "vntcmessagestruct.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

using namespace ZORV_VNTC;

namespace {

using Bytes = std::vector<uint8_t>;

// The value is read into an unsigned because extracting into a uint8_t would take a single
// character, not a number. Reading ends at the first word that is not hexadecimal.
Bytes hex(const std::string& text)
{
    Bytes out;
    std::istringstream in(text);
    unsigned v;
    while (in >> std::hex >> v)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Decode does not compare the check value: several tests change bytes or leave the check at 00 00
// and still expect 0.
int decode(ThirdProtoVNTCMsg& msg, const Bytes& payload)
{
    int length = static_cast<int>(payload.size());
    return msg.Decode(payload.data(), length);
}

// The buffer is filled with 0xEE so that a byte the encoder counts but does not write shows up in
// the comparison. A negative result becomes an empty vector, which equals none of the expected
// frames.
Bytes encode(ThirdProtoVNTCMsg& msg)
{
    Bytes buffer(zorv::kFrameMaxSize, 0xEE);
    int n = msg.Encode(buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0)
        return Bytes();
    buffer.resize(static_cast<size_t>(n));
    return buffer;
}

// Serves as the base that other tests alter by index: ack at 2, serial number at 3, code at 10,
// register at 12 to 15, data length at 16 and 17, check value in the last two bytes.
const Bytes kReadScreen = hex("55 AA 00 01 00 00 00 00 00 00 00 00 00 00 03 13 00 00 6C 55");

TEST(ThirdProtoFrame, DecodesTheScreenReadRequest)
{
    ThirdProtoVNTCMsg msg;
    ASSERT_TRUE(VNTCMsg::Checkout(kReadScreen.data(), static_cast<int>(kReadScreen.size())));
    ASSERT_EQ(0, decode(msg, kReadScreen));
    // Fields are read low byte first, so the bytes 55 AA become 0xAA55.
    EXPECT_EQ(0xAA55, msg.m_usHeader);
    EXPECT_EQ(1, msg.m_ucLabels);
    EXPECT_EQ(0, msg.m_ucCode);
    EXPECT_EQ(0x13030000u, msg.m_uiRegisterUnitAddress);
    EXPECT_EQ(0, msg.m_usValidDataLength);
    // 0x5555 plus 01+03+13, which is 0x17.
    EXPECT_EQ(0x556C, msg.m_usCheckout);
    EXPECT_TRUE(msg.m_data.empty());
}

TEST(ThirdProtoFrame, AnyChangedByteAfterTheHeaderFailsTheCheck)
{
    // The check's own two bytes too.
    for (size_t i = 2; i < kReadScreen.size(); ++i) {
        // A fresh copy each round keeps the change to one byte. Flipping its lowest bit moves the
        // sum or the stored check value by exactly one, so nothing can cancel it out.
        Bytes changed = kReadScreen;
        changed[i] ^= 0x01;
        EXPECT_FALSE(VNTCMsg::Checkout(changed.data(), static_cast<int>(changed.size()))) << "byte " << i;
    }
}

TEST(ThirdProtoFrame, AnswerOfTheScreenReadCarriesSwappedHeaderAndData)
{
    ThirdProtoVNTCMsg msg;
    ASSERT_EQ(0, decode(msg, kReadScreen));
    // The decoded request is turned into its answer in place. Length, check value and the swapped
    // header are left to Encode: 01+03+13+02+10+20 is 0x49, giving 0x559E.
    msg.m_ucAck = JSHL_OK;
    msg.m_data = {0x10, 0x20};
    EXPECT_EQ(hex("AA 55 00 01 00 00 00 00 00 00 00 00 00 00 03 13 02 00 10 20 9E 55"), encode(msg));
    // Encode also stores the check value in the message, replacing the 0x556C that came from the
    // request.
    EXPECT_EQ(0x559E, msg.m_usCheckout);
}

struct WriteAnswerCase {
    const char* name;
    const char* request;
    const char* answer;
};

void PrintTo(const WriteAnswerCase& c, std::ostream* os) { *os << c.name; }

class WriteAnswer : public ::testing::TestWithParam<WriteAnswerCase> {};

// The write is encoded again without touching the message, so the length of the answer follows
// from the register alone: 0x13000400 returns 1 byte, 0x13400003 returns the first 6 of 8, and
// 0x13020015 returns none.
TEST_P(WriteAnswer, CarriesTheRegistersAnswerLength)
{
    ThirdProtoVNTCMsg msg;
    const Bytes request = hex(GetParam().request);
    ASSERT_TRUE(VNTCMsg::Checkout(request.data(), static_cast<int>(request.size())));
    ASSERT_EQ(0, decode(msg, request));
    EXPECT_EQ(1, msg.m_ucCode);
    EXPECT_EQ(hex(GetParam().answer), encode(msg));
}

INSTANTIATE_TEST_SUITE_P(
    Registers, WriteAnswer,
    ::testing::Values(
        WriteAnswerCase {"OneByteRegister", "55 AA 00 05 00 00 00 00 00 00 01 00 00 04 00 13 01 00 07 7A 55",
                         "AA 55 00 05 00 00 00 00 00 00 01 00 00 04 00 13 01 00 07 7A 55"},
        WriteAnswerCase {"SixByteRegister",
                         "55 AA 00 06 00 00 00 00 00 00 01 00 03 00 40 13 08 00 01 02 03 04 05 06 07 08 DE 55",
                         "AA 55 00 06 00 00 00 00 00 00 01 00 03 00 40 13 06 00 01 02 03 04 05 06 CD 55"},
        WriteAnswerCase {"OtherRegister", "55 AA 00 07 00 00 00 00 00 00 01 00 15 00 02 13 04 00 01 02 03 04 95 55",
                         "AA 55 00 07 00 00 00 00 00 00 01 00 15 00 02 13 00 00 87 55"}),
    [](const ::testing::TestParamInfo<WriteAnswerCase>& info) { return std::string(info.param.name); });

TEST(ThirdProtoFrame, ShortWriteAnswerIsPaddedToItsLength)
{
    ThirdProtoVNTCMsg msg;
    msg.m_usHeader = 0xAA55;
    msg.m_ucLabels = 8;
    msg.m_ucCode = 1;
    // This register answers a write with 6 bytes. The message has no data, so six zeros fill the
    // place and the length field says 6.
    msg.m_uiRegisterUnitAddress = 0x13400002;
    EXPECT_EQ(hex("AA 55 00 08 00 00 00 00 00 00 01 00 02 00 40 13 06 00 00 00 00 00 00 00 B9 55"), encode(msg));
}

TEST(ThirdProtoFrame, RefusesShortAndOverlongPayloads)
{
    ThirdProtoVNTCMsg msg;
    const Bytes nineteen(kReadScreen.begin(), kReadScreen.begin() + 19);
    EXPECT_EQ(-1, decode(msg, nineteen));
    // A length that would do for a frame, so the refusal below is due to the null pointer.
    int zero = 20;
    EXPECT_EQ(-1, msg.Decode(nullptr, zero));

    // A write with data length 4 in a 20-byte payload: the decoder must not read past the payload.
    Bytes overlong = kReadScreen;
    overlong[10] = 1;
    // Four data bytes would need a payload of 24 bytes, and there are 20.
    overlong[16] = 4;
    EXPECT_EQ(-1, decode(msg, overlong));

    // A read names the number of bytes wanted and carries none.
    Bytes read48 = kReadScreen;
    read48[16] = 48;
    // The same kind of mismatch is accepted here because the code is 0: the length of a read is a
    // wish, not a description of the payload.
    ASSERT_EQ(0, decode(msg, read48));
    EXPECT_EQ(48, msg.m_usValidDataLength);
    EXPECT_TRUE(msg.m_data.empty());
}

TEST(ThirdProtoFrame, FeatureRegisterReadWithDataIsAWrite)
{
    ThirdProtoVNTCMsg msg;
    // The frame arrives with code 0 and register 0x02000001. The four data bytes turn it into a
    // write, so the decoded code differs from the one received.
    ASSERT_EQ(0, decode(msg, hex("55 AA 00 09 00 00 00 00 00 00 00 00 01 00 00 02 04 00 DE AD BE EF 9D 58")));
    EXPECT_EQ(1, msg.m_ucCode);
    EXPECT_EQ((Bytes {0xDE, 0xAD, 0xBE, 0xEF}), msg.m_data);

    // Without data it stays a read, also when it asks for 4 bytes.
    for (const char* bare : {"55 AA 00 09 00 00 00 00 00 00 00 00 01 00 00 02 00 00 00 00",
                             "55 AA 00 09 00 00 00 00 00 00 00 00 01 00 00 02 04 00 00 00"}) {
        // A new message for each frame, so that no code or data from an earlier decode can hide a
        // mistake.
        ThirdProtoVNTCMsg read;
        ASSERT_EQ(0, decode(read, hex(bare)));
        EXPECT_EQ(0, read.m_ucCode) << bare;
        EXPECT_TRUE(read.m_data.empty());
    }
}

TEST(ThirdProtoFrame, BaseClassCodecFails)
{
    VNTCMsg base;
    unsigned char buffer[32] = {};
    int length = 20;
    // The cast makes this a negative int, so callers that test for a result below zero see a
    // failure.
    EXPECT_EQ(static_cast<int>(0x80005001u), base.Encode(buffer, sizeof buffer));
    EXPECT_EQ(static_cast<int>(0x80005001u), base.Decode(buffer, length));
}

TEST(ThirdProtoFrame, SplitProtoStopsAtTheFirstLineFeed)
{
    const unsigned char text[] = {'a', 'b', 0x0A, 'c'};
    // The length goes in as the size of the text and comes back as the number of bytes before the
    // line feed, 2 for "ab". Without a line feed it stays as it was.
    int length = 4;
    EXPECT_EQ(0, VNTCMsg::splitProto(text, length));
    EXPECT_EQ(2, length);
    const unsigned char none[] = {'a', 'b'};
    length = 2;
    VNTCMsg::splitProto(none, length);
    EXPECT_EQ(2, length);
}

// An encoder written apart from the code under test: little-endian fields, check value from the ack on.
struct Fields {
    // The members stand in the order of the frame, which the encoder below relies on being easy to
    // compare. Header, data length and check value are not fields; they are added while encoding.
    uint8_t ack, labels, source, destination, deviceType, port;
    uint16_t board;
    uint8_t code, reserved;
    uint32_t reg;
};

// The two header bytes are parameters so that the same function can build a request (55 AA) and an
// answer (AA 55).
Bytes oracleFrame(uint8_t h0, uint8_t h1, const Fields& f, const Bytes& data)
{
    Bytes b;
    // Keeps the low 8 bits of its argument, which is why wider fields are put again after a shift.
    auto put = [&b](unsigned v) { b.push_back(static_cast<uint8_t>(v)); };
    put(h0);
    put(h1);
    for (uint8_t v : {f.ack, f.labels, f.source, f.destination, f.deviceType, f.port})
        put(v);
    put(f.board);
    put(f.board >> 8u);
    put(f.code);
    put(f.reserved);
    for (unsigned shift = 0; shift < 32; shift += 8)
        put(f.reg >> shift);
    put(static_cast<unsigned>(data.size()));
    put(static_cast<unsigned>(data.size()) >> 8u);
    for (uint8_t d : data)
        put(d);
    // The sum skips the two header bytes and may grow past 16 bits with long data; as just its two
    // low bytes are written, it wraps at 65536.
    unsigned sum = 0x5555;
    for (size_t i = 2; i < b.size(); ++i)
        sum += b[i];
    put(sum);
    put(sum >> 8u);
    return b;
}

TEST(ThirdProtoFrame, RandomFramesRoundTrip)
{
    // A fixed seed gives the same frames in each run, so a round reported as failing can be
    // repeated.
    std::mt19937 rng(20240601);
    auto byte = [&rng] { return static_cast<uint8_t>(rng()); };
    for (int round = 0; round < 2000; ++round) {
        // The code is 1 because a write carries data. Braced initialisers are evaluated from left
        // to right, which keeps the order of the random draws fixed.
        Fields f {byte(), byte(), byte(), byte(), byte(), byte(), static_cast<uint16_t>(rng()), 1, byte(), 0};
        // Draws again for registers with special treatment: those whose write answer has a length
        // of its own, and the 0x0200 group, where a read with data becomes a write.
        do {
            f.reg = static_cast<uint32_t>(rng());
        } while (ThirdProtoVNTCMsg::writeAnswerLength(f.reg) != 0 || (f.reg >> 16) == 0x0200);
        // Mostly 0 to 63 bytes, so empty data occurs too; every 50th round may have up to 3999,
        // which needs both bytes of the length field.
        Bytes data(rng() % (round % 50 == 0 ? 4000 : 64));
        for (uint8_t& d : data)
            d = byte();

        const Bytes request = oracleFrame(0x55, 0xAA, f, data);
        ASSERT_TRUE(VNTCMsg::Checkout(request.data(), static_cast<int>(request.size())));
        ThirdProtoVNTCMsg msg;
        ASSERT_EQ(0, decode(msg, request));
        EXPECT_EQ(f.ack, msg.m_ucAck);
        EXPECT_EQ(f.labels, msg.m_ucLabels);
        EXPECT_EQ(f.source, msg.m_ucSourceAddress);
        EXPECT_EQ(f.destination, msg.m_ucDestinationAddrerss);
        EXPECT_EQ(f.deviceType, msg.m_ucDeviceType);
        EXPECT_EQ(f.port, msg.m_ucPortAddress);
        EXPECT_EQ(f.board, msg.m_usBoardAddress);
        EXPECT_EQ(f.reserved, msg.m_ucReserved);
        EXPECT_EQ(f.reg, msg.m_uiRegisterUnitAddress);
        ASSERT_EQ(data, msg.m_data);

        // Answered as a read carrying the same bytes: the header comes out swapped.
        msg.m_ucCode = 0;
        // Just the code differs from the request. It has to be 0, since the answer to a write on
        // these registers would carry no data.
        Fields answer = f;
        answer.code = 0;
        ASSERT_EQ(oracleFrame(0xAA, 0x55, answer, data), encode(msg)) << "round " << round;
    }
}

TEST(ThirdProtoFrame, ByteHelpers)
{
    EXPECT_EQ(0x1234, BXR_MAKEWD(0x12, 0x34));
    EXPECT_EQ(0x12345678u, BXR_MAKEDW(0x12, 0x34, 0x56, 0x78));
    uint8_t p[4] = {};
    BXR_ENCWD(p, 0x1234);
    EXPECT_EQ((Bytes {0x34, 0x12}), Bytes(p, p + 2));
    // The R variant stores the high byte first, the reverse of the order used in the frames.
    BXR_RENCWD(p, 0x1234);
    EXPECT_EQ((Bytes {0x12, 0x34}), Bytes(p, p + 2));
    BXR_ENCDW(p, 0x12345678);
    EXPECT_EQ((Bytes {0x78, 0x56, 0x34, 0x12}), Bytes(p, p + 4));
}

TEST(IpcEnvelope, EncodesLittleEndianAtItsOffsets)
{
    // The values differ from each other, so two fields swapped in the encoder would change the
    // expected bytes.
    ipcHeaderInfo h;
    h.uiid = 0x010A3900;
    h.labelCount = 2;
    h.size = 48;
    h.result = 4;
    h.detail = 0x11223344;
    h.smallLabel = 1;
    h.largeLabel = 28;
    h.payloadLength = 20;
    uint8_t out[28];
    zorv::encodeIpcHeader(h, out);
    EXPECT_EQ(hex("00 39 0A 01 02 00 00 00 30 00 00 00 04 00 00 00 44 33 22 11 01 00 1C 00 14 00 00 00"),
              Bytes(out, out + 28));
    const ipcHeaderInfo back = zorv::decodeIpcHeader(out);
    EXPECT_EQ(h.uiid, back.uiid);
    EXPECT_EQ(h.detail, back.detail);
    EXPECT_EQ(h.largeLabel, back.largeLabel);
    EXPECT_EQ(h.payloadLength, back.payloadLength);

    Flabel label;
    // The label pair seen as one number: the low half is the small label 1, the high half the
    // large label 0x1C, which is 28. This matches the bytes 01 00 1C 00 in the envelope above.
    label.code = 0x001C0001;
    EXPECT_EQ(1u, label.dtl.small);
    EXPECT_EQ(28u, label.dtl.large);
}

} // namespace
