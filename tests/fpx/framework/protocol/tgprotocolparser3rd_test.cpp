// The register catalogue: one row per builder, read against the register tables (register, step, length, device
// type, access) and checked as the frame it makes, byte for byte, against a frame written here.

#include "tgprotocolparser3rd.h"

#include "fpxtest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The values are taken as int so that results of shifts and masks fit the braced list without a
// narrowing error. Each value keeps its low 8 bits, so 0xAA is stored as the byte AA even where
// char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    // The bytes stand in list order, with no length prefix or terminator of their own; an empty
    // list gives an empty array.
    return out;
}

// 32 distinct data bytes, more than any row of fixed length takes, so that a row that sends more than its length
// shows.
const QByteArray kData = [] {
    // The bytes run from 0xA0 to 0xBF. As no two are equal, a builder that starts at the wrong
    // offset or copies in another order gives a frame that differs from the expected one.
    QByteArray d;
    for (int i = 0; i < 32; ++i)
        d.append(static_cast<char>(0xA0 + i));
    return d;
}();

// Addressing unlike the senders' standard one, so that each argument is seen to land in its byte.
const QString kPortName = QStringLiteral("@test");
// The standard destination is 0, so a builder that ignored this argument and put in the standard
// value would differ in byte 5 of the frame.
constexpr uint8_t kDestination = 0x05;
constexpr uint8_t kPort = 0x07;
// The two halves differ, so the byte order shows: the frame must carry 0B first and then 0A.
constexpr uint16_t kBoard = 0x0A0B;
// This differs from the 10 of standard(), so a fixed time-out in a builder would be noticed. It is
// compared on the package, as the frame has no field for it.
constexpr int kTimeOut = 33;
const QString kTag = QStringLiteral("tag");
// The serial number is byte 3 of the frame and counts in the check value, so it has to be known
// before an expected frame can be written.
constexpr uint8_t kSerial = 0x5C;

// What one row must produce. The rows fill it by position, as in {reg, code, deviceType, length,
// data}, so the first five members must keep their order; the rest take the test's addressing
// unless standard() or a row replaces them.
struct Expected {
    // The full address, already including the index. For a stepped register it is base + index *
    // step: window 2 with step 48 adds 96, or 0x60. The rows with two indexes add both: 0x130240B8
    // is 0x13024014 + 1 * 132 + 2 * 16.
    uint32_t reg;
    uint8_t code; // 1 write, 0 read
    uint8_t deviceType;
    // The value of the frame's length field, held apart from the data because a read names the
    // bytes it wants and carries none.
    uint16_t length;
    QByteArray data;        // the data bytes of a write
    // The defaults from here on are the arguments that the WRITE and READ macros pass, so that a
    // row made with them needs to state just its register, length and device type.
    uint8_t destination = kDestination;
    uint8_t port = kPort;
    uint16_t board = kBoard;
    QString portName = kPortName;
    QString tag = kTag;
    int timeOut = kTimeOut;
};

// The request frame of `e` with serial number `serial`, written from the frame layout: header 55 AA, ack 0, the
// serial number, source FE, destination, device type, port, board address, code, reserved 0, register address,
// length, data, then 0x5555 plus the bytes from the ack on.
QByteArray frameOf(const Expected& e, uint8_t serial)
{
    // Numbers of several bytes go low byte first: register 0x13020010 becomes 10 00 02 13, length
    // 144 becomes 90 00. These 18 bytes come before the data. The parts of the register are cast
    // to int because an unsigned 32-bit value would not be accepted in the int list.
    QByteArray f = bytes({0x55, 0xAA, 0x00, serial, 0xFE, e.destination, e.deviceType, e.port, e.board & 0xFF,
                          e.board >> 8, e.code, 0x00, int(e.reg & 0xFF), int((e.reg >> 8) & 0xFF),
                          int((e.reg >> 16) & 0xFF), int(e.reg >> 24), e.length & 0xFF, e.length >> 8});
    f.append(e.data);
    // Example with serial 5C, standard addressing and an empty write to 0x0200009D: the bytes from
    // the ack on add up to 0x04F7, and 0x5555 + 0x04F7 is 0x5A4C, so the frame ends in 4C 5A.
    unsigned sum = 0x5555;
    // Starting at 2 leaves out the header 55 AA. Each byte is read as unsigned, since with a
    // signed char the source FE would subtract 2 where it should add 254.
    for (int i = 2; i < f.size(); ++i)
        sum += static_cast<uint8_t>(f[i]);
    // Two bytes are kept, low one first, so a sum beyond 16 bits would wrap. They are appended
    // after the loop and therefore do not count in their own sum.
    f.append(static_cast<char>(sum & 0xFF));
    f.append(static_cast<char>((sum >> 8) & 0xFF));
    return f;
}

// One catalogue row. The builder is held as a callable and not as a finished package, so that it
// runs inside the test, after the serial number has been set.
struct BuilderCase {
    // This becomes the last part of the test's name, so it must be unique within its instantiation
    // and use just letters, digits and underscores, as GoogleTest demands of parameter names.
    std::string name;
    std::function<PackageRequestProto3rd*()> build;
    Expected expected;
};

// GoogleTest finds this by argument lookup and prints the row's name where it would otherwise dump
// the bytes of the struct.
void PrintTo(const BuilderCase& c, std::ostream* os) { *os << c.name; }

// A write row with the test's addressing and data, and what it must make.
#define WRITE(builder, ...)                                                                                       \
    [] { return TGProtocolParser3rd::builder(kPortName, kDestination, kPort, kBoard, kTimeOut, false, kTag, kData, \
                                             __VA_ARGS__); }
// A read builder gets neither data nor an index here: register and length come from the builder
// itself, which is why the row states both as expected values. The lambda captures nothing, as its
// arguments are constants at namespace scope.
#define READ(builder)                                                                                             \
    [] { return TGProtocolParser3rd::builder(kPortName, kDestination, kPort, kBoard, kTimeOut, kTag); }

// The length serves twice, for the length field and for the number of bytes taken from the front
// of kData: 3 gives A0 A1 A2. It must not exceed 32, or the field would announce more bytes than
// the expected data holds.
Expected writeOf(uint32_t reg, uint16_t length, uint8_t deviceType = 0)
{
    return Expected {reg, 1, deviceType, length, kData.left(length)};
}

// The length is what the read asks for and adds nothing to the frame: the LayerInfo row asks for
// 144 bytes in a frame of 20.
Expected readOf(uint32_t reg, uint16_t length) { return Expected {reg, 0, 0, length, QByteArray()}; }

// Standard addressing of the generic builders: destination 0, port 255, board 0xFFFF, time-out 10.
Expected standard(Expected e, const QString& tag = QString())
{
    // The argument is a copy, so the result can be nested in a row or changed further. Register,
    // code, device type, length and data pass through untouched; a row that needs another port or
    // board must set it after this call.
    e.destination = 0;
    e.port = 255;
    e.board = 0xFFFF;
    e.timeOut = 10;
    e.portName = QStringLiteral("@local");
    e.tag = tag;
    return e;
}

// One parameterized suite serves the three instantiations below, so each row becomes a separate
// test and a failing row does not hide the others.
class Builders : public zorv::fpxtest::FpxTest, public ::testing::WithParamInterface<BuilderCase> {};

// Builds the row's package and compares the serialized request with the frame made independently
// by frameOf, so a wrong register, step, length or addressing byte appears at its place in the
// frame.
TEST_P(Builders, MakeTheFrameOfTheirRow)
{
    const BuilderCase& c = GetParam();
    // The counter is static and shared by the packages of the whole process. It is set in each
    // case before the builder runs, so the result does not depend on which tests ran earlier.
    PackageBase::serialNum = kSerial;
    // The builder returns a raw pointer that the caller must delete. The unique_ptr does so even
    // when the assertion below leaves the test early.
    std::unique_ptr<PackageRequestProto3rd> package(c.build());
    ASSERT_NE(nullptr, package);
    // Both sides are compared as spaced hex text, so a failure shows readable byte pairs where raw
    // arrays would show control characters.
    EXPECT_EQ(frameOf(c.expected, kSerial).toHex(' '), package->ParseSendRequest().toHex(' '));
    EXPECT_EQ(c.expected.code == 1 ? ENUM_PROTO_WRITE : ENUM_PROTO_READ, package->getCode());
    // What stays in the package and never reaches the frame.
    EXPECT_EQ(c.expected.portName, package->getPortName());
    // Tag and time-out have no place in the frame layout, so the comparison above cannot notice
    // when a builder drops or swaps them.
    EXPECT_EQ(c.expected.tag, package->getTag());
    EXPECT_EQ(c.expected.timeOut, package->getTimeOut());
}

// Indexes: window 2 (or effect block 2) for the rows with a step, so that the step shows.
INSTANTIATE_TEST_SUITE_P(
    Windows, Builders,
    ::testing::Values(
        BuilderCase {"FormDisModel", WRITE(Set_FormDisModel, 2), writeOf(0x13020000 + 2 * 128, 1)},
        BuilderCase {"LayerInfo", READ(Get_LayerInfo), readOf(0x13020010, 144)},
        BuilderCase {"FormsStatus", WRITE(Set_SenderFormsStatusData, 2), writeOf(0x13020010 + 2 * 48, 1)},
        BuilderCase {"FormsSourceCard", WRITE(Set_SenderFormsRosourceCard, 2), writeOf(0x13020012 + 2 * 48, 3)},
        BuilderCase {"FormsPriority", WRITE(Set_SenderFormsPriorityData, 2), writeOf(0x13020073, 1)},
        BuilderCase {"FormsSourceData", WRITE(Set_SenderFormsRosourceData, 2), writeOf(0x13020014 + 2 * 48, 1)},
        BuilderCase {"FormsHorStart", WRITE(Set_SenderFormsHorStartData, 1), writeOf(0x13020045, 16)},
        BuilderCase {"FormsSize", WRITE(Set_SenderFormsSizeData, 2), writeOf(0x13020015 + 2 * 48, 16)},
        BuilderCase {"FormsVerStart", WRITE(Set_SenderFormsVerStartData, 2), writeOf(0x13020019 + 2 * 48, 4)},
        BuilderCase {"FormsHorWidth", WRITE(Set_SenderFormsHorWidthData, 2), writeOf(0x1302001D + 2 * 48, 4)},
        BuilderCase {"FormsVerHeight", WRITE(Set_SenderFormsVerHeightData, 2), writeOf(0x13020021 + 2 * 48, 4)},
        BuilderCase {"FormBkgSwitch", WRITE(Set_SenderFormBkgSwitch, 2), writeOf(0x13020025 + 2 * 48, 1)},
        BuilderCase {"BorderSwitch", WRITE(Set_BorderSwitchValue, 2), writeOf(0x13020026 + 2 * 48, 1)},
        BuilderCase {"BorderWidth", WRITE(Set_BorderWidthValue, 2), writeOf(0x13020027 + 2 * 48, 2)},
        BuilderCase {"BorderHeight", WRITE(Set_BorderHeightValue, 2), writeOf(0x13020029 + 2 * 48, 2)},
        BuilderCase {"BorderColor", WRITE(Set_BorderColorValue, 2), writeOf(0x1302002B + 2 * 48, 1)},
        BuilderCase {"LayerTurn", WRITE(Set_LayerTurn, 2), writeOf(0x1302002C + 2 * 48, 1)},
        BuilderCase {"MaskSwitch", WRITE(Set_MaskSwitchValue, 2), writeOf(0x1302002E + 2 * 48, 1)},
        BuilderCase {"MaskDefault", WRITE(Set_MaskDefaultValue, 2), writeOf(0x1302002F + 2 * 48, 16)},
        BuilderCase {"MaskTop", WRITE(Set_MaskTopValue, 2), writeOf(0x1302002F + 2 * 48, 4)},
        BuilderCase {"MaskBottom", WRITE(Set_MaskBottomValue, 2), writeOf(0x13020033 + 2 * 48, 4)},
        BuilderCase {"MaskLeft", WRITE(Set_MaskLeftValue, 2), writeOf(0x13020037 + 2 * 48, 4)},
        BuilderCase {"MaskRight", WRITE(Set_MaskRightValue, 2), writeOf(0x1302003B + 2 * 48, 4)},
        BuilderCase {"FormsTransparent", WRITE(Set_SenderFormsTransparent, 2), writeOf(0x1302003F + 2 * 48, 1)},
        BuilderCase {"CloneData", WRITE(Set_CloneData, 5), writeOf(0x13021000, 5)},
        BuilderCase {"CloneDataEmpty", WRITE(Set_CloneData, 0), writeOf(0x13021000, 0)},
        BuilderCase {"WindowShowModel", WRITE(Set_WindowShowModelValue, 2), writeOf(0x13022000 + 2 * 128, 1)},
        BuilderCase {"WindowSharp", WRITE(Set_WindoSharpValue, 2), writeOf(0x13022004 + 2 * 128, 2)},
        BuilderCase {"ShadowSwitch", WRITE(Set_SenderShadowSwitch, 2), writeOf(0x13022016 + 2 * 128, 1)},
        BuilderCase {"ShadowReset", WRITE(Set_SenderShadowReset, 2), writeOf(0x13022017 + 2 * 128, 21)},
        BuilderCase {"ShadowX", WRITE(Set_SenderShadowX, 1), writeOf(0x13022097, 4)},
        BuilderCase {"ShadowY", WRITE(Set_SenderShadowY, 2), writeOf(0x1302201B + 2 * 128, 4)},
        BuilderCase {"ShadowSize", WRITE(Set_SenderShadowSize, 2), writeOf(0x1302201F + 2 * 128, 8)},
        BuilderCase {"ShadowHeight", WRITE(Set_SenderShadowHeight, 2), writeOf(0x13022023 + 2 * 128, 4)},
        BuilderCase {"ShadowAlpha", WRITE(Set_SenderShadowAlpha, 2), writeOf(0x13022027 + 2 * 128, 1)},
        BuilderCase {"ShadowR", WRITE(Set_SenderShadowR, 2), writeOf(0x13022028 + 2 * 128, 1)},
        BuilderCase {"ShadowG", WRITE(Set_SenderShadowG, 2), writeOf(0x13022029 + 2 * 128, 1)},
        BuilderCase {"ShadowB", WRITE(Set_SenderShadowB, 2), writeOf(0x1302202A + 2 * 128, 1)},
        BuilderCase {"EdgeWidth", WRITE(Set_SenderEdgeWidth, 2), writeOf(0x1302202B + 2 * 128, 1)},
        BuilderCase {"BriSwitch", WRITE(Set_SenderBriSwitch, 2), writeOf(0x1302202C + 2 * 128, 1)},
        BuilderCase {"BriClip", WRITE(Set_SenderBriClip, 2), writeOf(0x1302202D + 2 * 128, 1)},
        BuilderCase {"BriGain", WRITE(Set_SenderBriGain, 2), writeOf(0x1302202E + 2 * 128, 1)},
        BuilderCase {"ChromaSwitch", WRITE(Set_SenderChromaSwitch, 2), writeOf(0x1302202F + 2 * 128, 1)},
        BuilderCase {"ChromaX", WRITE(Set_SenderChromaX, 2), writeOf(0x13022031 + 2 * 128, 4)},
        BuilderCase {"ChromaY", WRITE(Set_SenderChromaY, 2), writeOf(0x13022035 + 2 * 128, 1)},
        BuilderCase {"ChromaBGClip", WRITE(Set_SenderChromaBGClip, 2), writeOf(0x1302203C + 2 * 128, 4)},
        BuilderCase {"ChromaFGClip", WRITE(Set_SenderChromaFGClip, 2), writeOf(0x1302203E + 2 * 128, 1)},
        BuilderCase {"InterceptionSource", WRITE(Set_SenderInterceptionSource, 2), writeOf(0x13024012 + 2 * 132, 1)},
        BuilderCase {"InterceptionW1S2", WRITE(Set_SenderInterception, 1, 2), writeOf(0x130240B8, 11)},
        BuilderCase {"InterceptionW2S7", WRITE(Set_SenderInterception, 2, 7), writeOf(0x1302418C, 11)},
        // The largest sum of both indexes stays within the lower half.
        BuilderCase {"InterceptionW255S255", WRITE(Set_SenderInterception, 255, 255), writeOf(0x1302D380, 11)},
        BuilderCase {"InterceptionSwitch", WRITE(Set_SenderInterceptionSwitch, 2), writeOf(0x13024016 + 2 * 132, 1)},
        BuilderCase {"InterceptionStartX", WRITE(Set_SenderInterceptionStartX, 2), writeOf(0x13024017 + 2 * 132, 2)},
        BuilderCase {"InterceptionStartY", WRITE(Set_SenderInterceptionStartY, 2), writeOf(0x13024019 + 2 * 132, 2)},
        BuilderCase {"InterceptionWidth", WRITE(Set_SenderInterceptionWidth, 2), writeOf(0x1302401B + 2 * 132, 2)},
        BuilderCase {"InterceptionHeight", WRITE(Set_SenderInterceptionHeight, 2),
                     writeOf(0x1302401D + 2 * 132, 2)}),
    [](const auto& info) { return info.param.name; });

// These registers have a step of 20. Index 2 adds 40, or 0x28, so the plain 0x13050029 of the
// first row is 0x13050001 + 2 * 20. Hue takes two bytes, the other rows one.
INSTANTIATE_TEST_SUITE_P(
    InputQuality, Builders,
    ::testing::Values(
        BuilderCase {"Lightness", WRITE(Set_ScreenQulityLightness, 2), writeOf(0x13050029, 1)},
        BuilderCase {"Contrast", WRITE(Set_ScreenQulityContrast, 2), writeOf(0x13050002 + 2 * 20, 1)},
        BuilderCase {"Saturation", WRITE(Set_ScreenQulitySaturation, 2), writeOf(0x13050004 + 2 * 20, 1)},
        BuilderCase {"Hue", WRITE(Set_ScreenQulityHue, 2), writeOf(0x13050005 + 2 * 20, 2)},
        BuilderCase {"ColorRange", WRITE(Set_ScreenColorRange, 2), writeOf(0x13050013 + 2 * 20, 1)}),
    [](const auto& info) { return info.param.name; });

// Here the caller supplies the register. Set_CommonWrite takes its length from the data, so 32
// bytes give length 32. Set_ScannerCommonWrite and Set_ResetWrite take a length beside the data
// and cut the data to it: {9, 8, 7} with length 1 sends 09, and {5, 6, 7} with length 2 sends 05
// 06.
INSTANTIATE_TEST_SUITE_P(
    Generic, Builders,
    ::testing::Values(
        BuilderCase {"CommonWriteFull", WRITE(Set_CommonWrite, 0x13001234), writeOf(0x13001234, 32)},
        BuilderCase {"CommonWriteStandard",
                     [] { return TGProtocolParser3rd::Set_CommonWrite(bytes({1, 2, 3}), 0x02000018, "7"); },
                     standard(Expected {0x02000018, 1, 0, 3, bytes({1, 2, 3})}, "7")},
        // An empty data array: a write of length 0, a frame of 20 bytes.
        BuilderCase {"CommonWriteEmpty",
                     [] { return TGProtocolParser3rd::Set_CommonWrite(QByteArray(), 0x0200009D, QString()); },
                     standard(Expected {0x0200009D, 1, 0, 0, QByteArray()})},
        BuilderCase {"CommonRead", [] { return TGProtocolParser3rd::Get_CommonRead(0x02100006, 4); },
                     standard(readOf(0x02100006, 4))},
        BuilderCase {"ScannerCommonWrite",
                     [] { return TGProtocolParser3rd::Set_ScannerCommonWrite(bytes({9, 8, 7}), 1, 0x01000088); },
                     standard(Expected {0x01000088, 1, 1, 1, bytes({9})}, "2800")},
        BuilderCase {"ScannerParam",
                     [] { return TGProtocolParser3rd::Get_ScannerParam(0x02000500, 6, 3); },
                     [] {
                         // The row starts from the standard read and replaces what differs for
                         // this builder. The lambda is called on the spot, so the row receives the
                         // finished value.
                         Expected e = standard(readOf(0x02000500, 6));
                         e.deviceType = 1;
                         // The builder's last argument must arrive in the port byte, in place of
                         // the standard 255.
                         e.port = 3;
                         // The board address is 0 here and not the broadcast-like 0xFFFF that
                         // standard() filled in, so both board bytes of the frame are 00.
                         e.board = 0;
                         return e;
                     }()},
        BuilderCase {"ScannerCommonRead",
                     [] { return TGProtocolParser3rd::Get_ScannerCommonRead(0x02000500, 6, 9); },
                     [] {
                         Expected e = standard(readOf(0x02000500, 6));
                         e.deviceType = 1;
                         // The same place as in the row above but with 9 instead of 3, so a port
                         // fixed inside either builder would fail its row.
                         e.port = 9;
                         e.board = 0;
                         return e;
                     }()},
        BuilderCase {"ResetWrite",
                     [] { return TGProtocolParser3rd::Set_ResetWrite(0x01000001, 2, bytes({5, 6, 7})); },
                     standard(Expected {0x01000001, 1, 0, 2, bytes({5, 6})}, "2800")}),
    [](const auto& info) { return info.param.name; });

// A builder may answer null even for ordinary arguments, so code that takes its result must check
// the pointer before serializing the package.
TEST(Catalogue, TheBuilderWithoutARegisterBuildsNothing)
{
    EXPECT_EQ(nullptr, TGProtocolParser3rd::Set_VideoControlFrmData(kPortName, 0, 255, 0xFFFF, 10, false, kTag,
                                                                     kData, 1));
}

// The length belongs to the register and not to the data: surplus bytes from the caller are cut
// off and must not reach the neighbouring registers.
TEST(Catalogue, AWriteOfOneByteGivenThreeSendsOnlyTheFirst)
{
    std::unique_ptr<PackageRequestWriteData> package(
        TGProtocolParser3rd::Set_SenderFormsPriorityData(QStringLiteral("@local"), 0, 255, 0xFFFF, 10, false,
                                                         QString(), bytes({0x11, 0x22, 0x33}), 0));
    const QByteArray frame = package->ParseSendRequest();
    // 18 bytes before the data, 1 data byte and 2 check bytes make 21; had the three bytes been
    // sent, it would be 23. The assertion also guards the slice taken below.
    ASSERT_EQ(21, frame.size());
    // Offset 12 is where the register address starts. The seven bytes are the address 0x13020013
    // low byte first, the length 01 00 and the single data byte 11. Index 0 adds no step; index 2
    // in the table above gives 0x13020073.
    EXPECT_EQ(bytes({0x13, 0x00, 0x02, 0x13, 0x01, 0x00, 0x11}), frame.mid(12, 7));
}

} // namespace
