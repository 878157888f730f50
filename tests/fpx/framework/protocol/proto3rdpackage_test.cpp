// The panel's third-protocol packages: the request frames they write and the frames they read, byte for byte
// against golden vectors, and against the daemon's own frame code in both directions.

#include "proto3rdpackage.h"
#include "protocolinterface.h"
#include "vntcmessagestruct.h"

#include "fpxtest.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ZORV;

// Takes ints so that values above 0x7F, such as 0xFE, can stand in a braced list without a
// narrowing error; the cast then keeps their low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The check value written as the frame's last two bytes, computed here without the code under test.
QByteArray withCheck(QByteArray frame)
{
    // The sum starts at 0x5555 and leaves out the two mark bytes at the front. For the read frame
    // in the first test the remaining bytes add up to 0x164, giving 0x56B9, so B9 56 is appended.
    unsigned sum = 0x5555;
    for (int i = 2; i < frame.size(); ++i)
        sum += static_cast<uint8_t>(frame[i]);
    // The low byte goes first, like the other multi-byte fields of the frame. The cast to uint8_t
    // above matters where char is signed: 0xFE would otherwise add -2 instead of 254.
    frame.append(static_cast<char>(sum & 0xFF));
    frame.append(static_cast<char>((sum >> 8) & 0xFF));
    return frame;
}

// Building a package takes the next number from PackageBase::serialNum, so the count and order of
// these calls decide the serial byte a test sees.
PackageRequestReadData3rd readOf(uint16_t high, uint16_t low, int length)
{
    return PackageRequestReadData3rd("@local", 0xFE, 0x01, 0x00, 0x02, 0x0304, high, low, 0, 10, "read", length);
}

PackageRequestWriteData writeOf(uint16_t high, uint16_t low, const QByteArray& data, int length)
{
    return PackageRequestWriteData("@local", 0xFE, 0x01, 0x00, 0x02, 0x0304, high, low, 0, 10, "write", false, data,
                                   length);
}

TEST(Packages, ARequestWritesItsHeaderLengthDataAndCheckValue)
{
    // The counter is static and shared by the tests, so it is set here rather than assumed. The
    // read takes 0x21 and the write built after it takes 0x22.
    PackageBase::serialNum = 0x21;
    auto read = readOf(0x1304, 0x2000, 4);
    // Byte 3 is the serial number, bytes 8 and 9 hold 0x0304 low byte first, and byte 10 is 0 for
    // a read and 1 for a write. The register halves 0x1304 and 0x2000 become 00 20 04 13, followed
    // by the two-byte length.
    EXPECT_EQ(withCheck(bytes({0x55, 0xAA, 0x00, 0x21, 0xFE, 0x01, 0x00, 0x02, 0x04, 0x03, 0x00, 0x00, 0x00, 0x20,
                               0x04, 0x13, 0x04, 0x00})),
              read.ParseSendRequest());
    // Building the frame a second time must neither take a new serial number nor append a second
    // check value.
    EXPECT_EQ(read.ParseSendRequest(), read.getDataProto());

    auto write = writeOf(0x1302, 0x0010, bytes({0x80}), 1);
    EXPECT_EQ(withCheck(bytes({0x55, 0xAA, 0x00, 0x22, 0xFE, 0x01, 0x00, 0x02, 0x04, 0x03, 0x01, 0x00, 0x10, 0x00,
                               0x02, 0x13, 0x01, 0x00, 0x80})),
              write.ParseSendRequest());
}

TEST(Packages, DataIsCutOrFilledToTheLengthOfTheWrite)
{
    // 18 bytes of header and length, 2 of data and 2 of check value make 22; the length argument
    // decides, not the four bytes passed in.
    const QByteArray longer = writeOf(0x1302, 0, bytes({1, 2, 3, 4}), 2).ParseSendRequest();
    ASSERT_EQ(22, longer.size());
    EXPECT_EQ(bytes({1, 2}), longer.mid(18, 2));
    // A shorter data argument is never read past: the missing bytes are zeros.
    const QByteArray shorter = writeOf(0x1302, 0, bytes({7}), 3).ParseSendRequest();
    ASSERT_EQ(23, shorter.size());
    EXPECT_EQ(bytes({7, 0, 0}), shorter.mid(18, 3));
    // A length of zero drops the data byte altogether and leaves 18 + 2 bytes.
    EXPECT_EQ(20, writeOf(0x1302, 0, bytes({7}), 0).ParseSendRequest().size());
}

TEST(Packages, SerialNumbersWrapAfter255AndTheDefaultPackageTakesNone)
{
    // Three packages take 254, 255 and 0, which leaves the counter at 1. The default package also
    // reports 0, so the last check is what shows that it took no number.
    PackageBase::serialNum = 254;
    EXPECT_EQ(254, readOf(0x1300, 0, 1).getSerialNum());
    EXPECT_EQ(255, readOf(0x1300, 0, 1).getSerialNum());
    EXPECT_EQ(0, readOf(0x1300, 0, 1).getSerialNum());
    PackageRequestProto3rd empty;
    EXPECT_EQ(0, empty.getSerialNum());
    EXPECT_EQ(1, PackageBase::serialNum);
}

// One received frame and what must be readable afterwards. The result comes from byte 2 of the
// frame and the type from byte 11. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct ReplyCase {
    const char* name;
    QByteArray frame;
    bool decoded;
    QByteArray data;
    uint32_t result;
    uint32_t type;
};

class Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, AreCheckedThenDecodedWithinTheirBytes)
{
    const ReplyCase& c = GetParam();
    // A default package starts with serial number 0, so the 0x09 checked below can only have come
    // from the frame.
    PackageRequestProto3rd package;
    EXPECT_EQ(c.decoded, package.unPackageReply(c.frame, false));
    EXPECT_EQ(c.data, package.data());
    EXPECT_EQ(c.result, package.getCommResult());
    EXPECT_EQ(c.type, package.getPackageType());
    EXPECT_EQ(0u, package.getAckCode()); // a decoded answer keeps its ack as the communication result
    if (c.decoded) {
        EXPECT_EQ(0x13042000u, package.registerAddress());
        EXPECT_EQ(0x09, package.getSerialNum());
    }
}

// The first 16 bytes of an answer: the mark is AA 55, the reverse of a request's, the serial
// number is 9, and the last four bytes are address 0x13042000 low byte first. The cases append a
// length, data and check value.
const QByteArray kAnswerHead = bytes({0xAA, 0x55, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x20, 0x04, 0x13});

// In the case with a length past the bytes, the frame declares six data bytes but holds two. Those
// two are returned, and the check value behind them must not be taken for data.
INSTANTIATE_TEST_SUITE_P(
    Cases, Replies,
    ::testing::Values(
        ReplyCase {"ReadAnswerOfSixBytes", withCheck(kAnswerHead + bytes({6, 0, 1, 2, 3, 4, 5, 6})), true,
                   bytes({1, 2, 3, 4, 5, 6}), 0, 0},
        ReplyCase {"LengthPastTheBytesTakesWhatIsThere", withCheck(kAnswerHead + bytes({6, 0, 1, 2})), true,
                   bytes({1, 2}), 0, 0},
        ReplyCase {"WrongCheckValueDecodesNothing",
                   [] {
                       QByteArray f = withCheck(kAnswerHead + bytes({1, 0, 9}));
                       // Flips one bit in the high byte of a correct check value, putting it off
                       // by 256 while header, length and data stay valid. A refusal can then come
                       // from the check alone.
                       f[f.size() - 1] = static_cast<char>(f[f.size() - 1] ^ 1);
                       return f;
                   }(),
                   false, QByteArray(), 0, 0},
        ReplyCase {"AckAndReservedByteOne",
                   [] {
                       QByteArray h = kAnswerHead;
                       // Both bytes lie inside the summed range, so they are changed before
                       // withCheck runs; changed afterwards, the frame would be refused.
                       h[2] = 4;
                       h[11] = 1;
                       return withCheck(h + bytes({0, 0}));
                   }(),
                   true, QByteArray(), 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// One corpus, two codes: what the panel writes the daemon reads field for field, and what the daemon writes the
// panel reads the same.
TEST(Packages, ThePanelAndTheDaemonReadEachOthersFramesAlike)
{
    struct Frame {
        uint16_t high, low;
        QByteArray data;
        int length;
        bool write;
    };
    // The read asks for 48 bytes and carries none. The 300-byte write has length 0x012C, which
    // needs both length bytes, and 0xFF is a data byte that turns negative in a signed char.
    const std::vector<Frame> corpus = {{0x1302, 0x0000, bytes({1, 2, 3, 4, 5, 6, 7, 8}), 8, true},
                                       {0x1304, 0x2000, QByteArray(), 48, false},
                                       {0x0200, 0x0001, bytes({0xFF}), 1, true},
                                       {0x1300, 0x1004, QByteArray(300, '\x5A'), 300, true}};
    for (const Frame& f : corpus) {
        PackageRequestProto3rd panel("@local", 0xFE, 0x01, 0x00, 0x02, 0x0304, f.high, f.low, 0, 10, "corpus", 0,
                                     false, f.data, f.length, f.write ? ENUM_PROTO_WRITE : ENUM_PROTO_READ, 0);
        const QByteArray frame = panel.ParseSendRequest();
        const auto* raw = reinterpret_cast<const unsigned char*>(frame.constData());
        ASSERT_TRUE(ZORV_VNTC::VNTCMsg::Checkout(raw, frame.size()));
        ZORV_VNTC::ThirdProtoVNTCMsg daemon;
        int length = frame.size();
        ASSERT_EQ(0, daemon.Decode(raw, length));
        EXPECT_EQ(uint32_t(f.high) << 16 | f.low, daemon.m_uiRegisterUnitAddress);
        EXPECT_EQ(f.write ? 1 : 0, daemon.m_ucCode);
        EXPECT_EQ(panel.getSerialNum(), daemon.m_ucLabels);
        EXPECT_EQ(0x0304, daemon.m_usBoardAddress);
        // For a read this is the number of bytes asked for, so it is 48 while m_data below stays
        // empty.
        EXPECT_EQ(f.length, daemon.m_usValidDataLength);
        EXPECT_EQ(f.write ? std::vector<uint8_t>(f.data.begin(), f.data.end()) : std::vector<uint8_t>(),
                  daemon.m_data);

        // The daemon's answer to it, read back by the panel.
        ZORV_VNTC::ThirdProtoVNTCMsg answer(zorv::kFrameReportHeader, 0, daemon.m_ucLabels, 0, 0, 0, 0, 0x0304,
                                            daemon.m_ucCode, daemon.m_uiRegisterUnitAddress);
        // A write is answered without data, a read with as many bytes as it asked for. Label, code
        // and address are repeated from the request.
        answer.m_data = f.write ? std::vector<uint8_t>() : std::vector<uint8_t>(static_cast<size_t>(f.length), 0x3C);
        answer.m_usValidDataLength = static_cast<uint16_t>(answer.m_data.size());
        std::vector<unsigned char> out(zorv::kFrameMaxSize);
        const int written = answer.Encode(out.data(), static_cast<unsigned int>(out.size()));
        ASSERT_GT(written, 0);
        PackageRequestProto3rd back;
        // The buffer has the full frame size, so just the bytes Encode reports are handed over;
        // the unused tail would otherwise be read as part of the frame.
        ASSERT_TRUE(back.unPackageReply(QByteArray(reinterpret_cast<const char*>(out.data()), written), false));
        EXPECT_EQ(daemon.m_uiRegisterUnitAddress, back.registerAddress());
        EXPECT_EQ(panel.getSerialNum(), back.getSerialNum());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(answer.m_data.data()),
                             static_cast<int>(answer.m_data.size())),
                  back.data());
    }
}

TEST(Packages, PendingEntriesOwnTheirPackage)
{
    auto* first = new PackageRequestProto3rd;
    auto* second = new PackageRequestProto3rd;
    // A QPointer turns null when its object is destroyed, so deletion can be observed without
    // touching freed memory.
    QPointer<PackageRequestProto3rd> firstAlive(first);
    QPointer<PackageRequestProto3rd> secondAlive(second);
    {
        WndPackageBase entry(3, first);
        // The entry takes over both raw pointers: replacing the package deletes the first, and the
        // end of the scope deletes the second. A caller must not delete them itself.
        entry.setPackage(second);
        EXPECT_TRUE(firstAlive.isNull());
        EXPECT_EQ(second, entry.package());
    }
    EXPECT_TRUE(secondAlive.isNull());
}

TEST(ProtocolHelpers, OnlyTheExactTextTrueIsTrue)
{
    EXPECT_EQ("True", CommondData::setBool(true));
    EXPECT_EQ("False", CommondData::setBool(false));
    EXPECT_TRUE(CommondData::getBool("True"));
    EXPECT_FALSE(CommondData::getBool("true"));
    EXPECT_FALSE(CommondData::getBool("False"));
}

} // namespace
