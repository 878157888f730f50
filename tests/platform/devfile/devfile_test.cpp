/*
 * Drives the zorv_dev_ calls against a temporary root and checks what they return, which errno
 * they set and what the simulated devices write under /var/sim. Helpers build a valid clock or LED
 * request; a test sends it as it is, spoils one field, or arms a fault first, and then reads the
 * log to see whether a line was added. Armed faults are state shared between calls, so both
 * fixtures clear them before and after each test. The keypad tests also need a FIFO, which their
 * fixture creates before the device is opened.
 */
#include "zorv_clockchip.h"
#include "zorv_devfile.h"
#include "zorv_fault.h"
#include "zorv_keypad.h"

#include "temproot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The request the hardware access layer builds for one output frequency.
i2cdev_ioctl_access_t clockRequest(uint32_t outClk, uint32_t hz, uint32_t outSelect)
{
    i2cdev_ioctl_access_t request;
    // The record is cleared first because the layout test compares all 256 bytes, and the fields
    // not set below have to read as zero there.
    std::memset(&request, 0, sizeof request);
    // The length covers the whole record, 256 bytes; a length of 24, the header alone, is refused
    // in the ShortHeaderLength case.
    request.header.length = sizeof request;
    request.header.type = T_I2CDEV;
    request.header.cmd = COMIF_WRITE;
    request.extra.header.subtype = T_I2CDEV_CLK_CFG;
    request.extra.header.devtype = T_I2CDEV_DEVTYPE_IDT6965;
    request.extra.clk_config.out_clk = outClk;
    request.extra.clk_config.fre_hz = hz;
    request.extra.clk_config.out_select = outSelect;
    request.extra.clk_config.mode_select = 3;
    return request;
}

// Stores v least significant byte first whatever the host's byte order: 256 at offset 0 gives 00
// 01 00 00. The vector must already hold offset + 4 bytes, since the index is not checked.
void putU32(Bytes& b, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The root is a member, so it exists before SetUp and outlives TearDown; GoogleTest makes a new
// fixture for each test, so no log carries over.
class DevFile : public ::testing::Test {
protected:
    void SetUp() override { zorv_fault_clear_all(); }
    void TearDown() override { zorv_fault_clear_all(); }
    std::string clockLog() const { return zorv::test::readFile(m_root.at("/var/sim/clock.log")); }

    zorv::test::TempRoot m_root;
};

TEST_F(DevFile, ClockRequestRecordIsLaidOutAsTheDriverReadsIt)
{
    EXPECT_EQ(256u, sizeof(i2cdev_ioctl_access_t));
    EXPECT_EQ(24u, sizeof(comif_ioctl_t));
    EXPECT_EQ(40u, sizeof(i2cdev_extra_t));
    i2cdev_ioctl_access_t request = clockRequest(0x31, 148500000, 2);
    // Each filler repeats the byte offset its field should have, such as 0x0C for 12 and 0x74 for
    // 116, so a field that moved shows where it belongs. The first and last elements pin both ends
    // of the arrays: 24 header bytes, 96 of value, 96 of mask and 40 of extra make 256.
    request.header.index = 0x0C0C0C0C;
    request.header.error = 0x10101010;
    request.header.data_len = 0x14141414;
    request.value[0] = 0x18181818;
    request.value[23] = 0x74747474;
    request.mask[0] = 0x78787878;
    request.mask[23] = 0xD4D4D4D4;
    request.extra.addr.value = 0xE0E0E0E0;
    std::memset(request.extra.clk_config.header, 0xE4, sizeof request.extra.clk_config.header);
    request.extra.length = 0xFCFCFCFC;

    // Starting from zeros also checks that the array elements between the first and the last stay
    // clear.
    Bytes golden(256, 0x00);
    putU32(golden, 0, 256);
    putU32(golden, 4, 1);
    putU32(golden, 8, 2);
    putU32(golden, 12, 0x0C0C0C0C);
    putU32(golden, 16, 0x10101010);
    putU32(golden, 20, 0x14141414);
    putU32(golden, 24, 0x18181818);
    putU32(golden, 116, 0x74747474);
    putU32(golden, 120, 0x78787878);
    putU32(golden, 212, 0xD4D4D4D4);
    putU32(golden, 216, 6);
    putU32(golden, 220, 9);
    putU32(golden, 224, 0xE0E0E0E0);
    putU32(golden, 228, 0xE4E4E4E4);
    putU32(golden, 232, 0xE4E4E4E4);
    putU32(golden, 236, 0x31);
    putU32(golden, 240, 148500000);
    putU32(golden, 244, 2);
    putU32(golden, 248, 3);
    putU32(golden, 252, 0xFCFCFCFC);
    // 148500000 = 0x08D9EE20, little-endian
    EXPECT_EQ((Bytes {0x20, 0xEE, 0xD9, 0x08}), Bytes(golden.begin() + 240, golden.begin() + 244));

    Bytes bytes(sizeof request);
    std::memcpy(bytes.data(), &request, sizeof request);
    EXPECT_EQ(golden, bytes);
}

TEST_F(DevFile, EachClockConfigurationIsRecordedAsOneLine)
{
    const int fd = zorv_dev_open(ZORV_CLOCKCHIP_DEVICE, O_RDWR);
    ASSERT_GE(fd, 0);
    i2cdev_ioctl_access_t main = clockRequest(0x31, 148500000, 2);
    EXPECT_EQ(0, zorv_dev_ioctl(fd, ZORV_I2CDEV_IOCTL_ACCESS, &main));
    i2cdev_ioctl_access_t other = clockRequest(0x21, 74250000, 1);
    // The number is written out here instead of the constant, so the test also notices a change of
    // the constant's value on the library's side.
    EXPECT_EQ(0, zorv_dev_ioctl(fd, 0xC10065A0UL, &other));
    EXPECT_EQ(0, zorv_dev_close(fd));

    EXPECT_EQ("length=256 type=1 cmd=2 subtype=6 devtype=9 out_clk=0x31 fre_hz=148500000 out_select=2 "
              "mode_select=3\n"
              "length=256 type=1 cmd=2 subtype=6 devtype=9 out_clk=0x21 fre_hz=74250000 out_select=1 "
              "mode_select=3\n",
              clockLog());
}

// One way to make a good request unacceptable. As just one thing differs from the valid request,
// the error can be put down to it.
struct RefusedCase {
    const char* name;
    unsigned long request;
    // Null where the request number itself is wrong and the record stays valid.
    void (*spoil)(i2cdev_ioctl_access_t&);
    int error;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages
// instead of the struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// DevFile already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DevFileRefused : public DevFile, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DevFileRefused, ARequestTheChipCannotTakeFailsAndLeavesNoLine)
{
    const RefusedCase& c = GetParam();
    const int fd = zorv_dev_open(ZORV_CLOCKCHIP_DEVICE, O_RDWR);
    ASSERT_GE(fd, 0);
    i2cdev_ioctl_access_t request = clockRequest(0x31, 148500000, 2);
    if (c.spoil != nullptr)
        c.spoil(request);
    // A successful call need not reset errno, so it is cleared to keep an older value from passing
    // for the expected one.
    errno = 0;
    EXPECT_EQ(-1, zorv_dev_ioctl(fd, c.request, &request));
    EXPECT_EQ(c.error, errno);
    zorv_dev_close(fd);
    EXPECT_EQ("", clockLog());
}

// An unknown request number answers ENOTTY, while a known number with unacceptable contents
// answers EINVAL. The spoiled values sit next to good ones: cmd 1 for 2, subtype 5 for 6, devtype
// 8 for 9.
INSTANTIATE_TEST_SUITE_P(
    Requests, DevFileRefused,
    ::testing::Values(
        RefusedCase {"OtherRequestNumber", 0xC10065A1UL, nullptr, ENOTTY},
        RefusedCase {"ShortHeaderLength", ZORV_I2CDEV_IOCTL_ACCESS,
                     [](i2cdev_ioctl_access_t& r) { r.header.length = 24; }, EINVAL},
        RefusedCase {"NoI2cRequest", ZORV_I2CDEV_IOCTL_ACCESS, [](i2cdev_ioctl_access_t& r) { r.header.type = 0; },
                     EINVAL},
        RefusedCase {"ReadCommand", ZORV_I2CDEV_IOCTL_ACCESS, [](i2cdev_ioctl_access_t& r) { r.header.cmd = 1; },
                     EINVAL},
        RefusedCase {"OtherSubtype", ZORV_I2CDEV_IOCTL_ACCESS,
                     [](i2cdev_ioctl_access_t& r) { r.extra.header.subtype = 5; }, EINVAL},
        RefusedCase {"OtherChip", ZORV_I2CDEV_IOCTL_ACCESS,
                     [](i2cdev_ioctl_access_t& r) { r.extra.header.devtype = 8; }, EINVAL}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(DevFile, ClockFaultsFailExactlyTheCallsTheyName)
{
    // The count of 1 is used up by the first open, so the identical open after it succeeds.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_CLOCK_OPEN, 1));
    EXPECT_EQ(-1, zorv_dev_open(ZORV_CLOCKCHIP_DEVICE, O_RDWR));
    const int fd = zorv_dev_open(ZORV_CLOCKCHIP_DEVICE, O_RDWR);
    ASSERT_GE(fd, 0);

    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_CLOCK_IOCTL, 1));
    i2cdev_ioctl_access_t request = clockRequest(0x31, 25000000, 2);
    errno = 0;
    EXPECT_EQ(-1, zorv_dev_ioctl(fd, ZORV_I2CDEV_IOCTL_ACCESS, &request));
    EXPECT_EQ(EIO, errno);
    EXPECT_EQ("", clockLog());
    // The same record is sent again unchanged: the fault is spent, and the log ends up with one
    // line, not two.
    EXPECT_EQ(0, zorv_dev_ioctl(fd, ZORV_I2CDEV_IOCTL_ACCESS, &request));
    EXPECT_EQ(0, zorv_dev_close(fd));
    EXPECT_EQ("length=256 type=1 cmd=2 subtype=6 devtype=9 out_clk=0x31 fre_hz=25000000 out_select=2 mode_select=3\n",
              clockLog());
}

TEST_F(DevFile, TheClockHandleTakesNoReadsOrWrites)
{
    const int fd = zorv_dev_open(ZORV_CLOCKCHIP_DEVICE, O_RDWR);
    ASSERT_GE(fd, 0);
    char byte = 'x';
    errno = 0;
    EXPECT_EQ(-1, zorv_dev_write(fd, &byte, 1));
    EXPECT_EQ(EINVAL, errno);
    errno = 0;
    EXPECT_EQ(-1, zorv_dev_read(fd, &byte, 1));
    EXPECT_EQ(EINVAL, errno);
    zorv_dev_close(fd);
    EXPECT_EQ("", clockLog());
}

TEST_F(DevFile, OtherDeviceFilesAreOpenedUnderTheDeviceRoot)
{
    ASSERT_TRUE(zorv::test::writeFile(m_root.at("/dev/keypad0"), "\x01\x02"));
    const int in = zorv_dev_open("/dev/keypad0", O_RDONLY);
    ASSERT_GE(in, 0);
    char got[4] = {};
    // Four bytes are asked for and two come back, the whole content of the file.
    EXPECT_EQ(2, zorv_dev_read(in, got, sizeof got));
    // Neither byte is zero, so a string built from the literal keeps both.
    EXPECT_EQ(std::string("\x01\x02"), std::string(got, 2));
    // A plain file takes no ioctl (the kernel says ENOTTY, qemu-arm ENOSYS for a request it does not know).
    EXPECT_EQ(-1, zorv_dev_ioctl(in, ZORV_I2CDEV_IOCTL_ACCESS, got));
    EXPECT_EQ(0, zorv_dev_close(in));

    const int out = zorv_dev_open("/dev/led0", O_WRONLY | O_CREAT);
    ASSERT_GE(out, 0);
    EXPECT_EQ(3, zorv_dev_write(out, "abc", 3));
    EXPECT_EQ(0, zorv_dev_close(out));
    EXPECT_EQ("abc", zorv::test::readFile(m_root.at("/dev/led0")));

    // "/etc/hostname" exists on the host, but not under the device root.
    errno = 0;
    EXPECT_EQ(-1, zorv_dev_open("/etc/hostname", O_RDONLY));
    EXPECT_EQ(ENOENT, errno);
}

// If the library went on treating the number as a clock handle after the direct close, the read
// below would fail with EINVAL, as reads on the clock do. Opening a file has to replace what was
// remembered for that number.
TEST_F(DevFile, AClosedClockHandleNumberServesAnOrdinaryFileAfterwards)
{
    ASSERT_TRUE(zorv::test::writeFile(m_root.at("/dev/plain"), "p"));
    const int clock = zorv_dev_open(ZORV_CLOCKCHIP_DEVICE, O_RDWR);
    ASSERT_GE(clock, 0);
    ASSERT_EQ(0, ::close(clock)); // closed behind the seam's back
    const int plain = zorv_dev_open("/dev/plain", O_RDONLY);
    // POSIX hands out the lowest free descriptor. Without the same number the rest would prove
    // nothing, hence the assertion.
    ASSERT_EQ(clock, plain) << "the lowest free number is given again";
    char got = 0;
    EXPECT_EQ(1, zorv_dev_read(plain, &got, 1));
    EXPECT_EQ('p', got);
    zorv_dev_close(plain);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The keypad "/dev/keypad0": a FIFO under the root whose LED requests are recorded.

namespace {

// Builds a valid LED record. The mask is split over two words, low byte at 24 and high byte at 28:
// 0x8009 becomes 0x09 and 0x80. The record size must reach past offset 43 for the last putU32.
std::vector<uint8_t> ledRequest(uint16_t mask, uint32_t switchWord)
{
    std::vector<uint8_t> r(ZORV_KEYPAD_LED_RECORD_SIZE, 0);
    putU32(r, 0, 76);
    putU32(r, 4, 6);
    putU32(r, 24, mask & 0xFF);
    putU32(r, 28, mask >> 8);
    putU32(r, 40, switchWord);
    return r;
}

// The directory has to exist before the FIFO can be made in it; a failed assertion in SetUp keeps
// the test body from running.
class Keypad : public ::testing::Test {
protected:
    void SetUp() override
    {
        zorv_fault_clear_all();
        ASSERT_EQ(0, ::mkdir(m_root.at("/dev").c_str(), 0755));
        ASSERT_EQ(0, ::mkfifo(m_root.at("/dev/keypad0").c_str(), 0666));
    }
    void TearDown() override { zorv_fault_clear_all(); }

    zorv::test::TempRoot m_root;
};

TEST_F(Keypad, OpensWithoutAWriterAndReadsTheRecordsWrittenIntoTheFifo)
{
    // A plain blocking open of a FIFO for reading waits for a writer, so returning here at all is
    // part of the test.
    const int fd = zorv_dev_open(ZORV_KEYPAD_DEVICE, O_RDONLY);
    ASSERT_GE(fd, 0);
    // With O_NONBLOCK a write-only open fails with ENXIO when nobody has the FIFO open for
    // reading, so the device handle must be open first.
    const int writer = ::open(m_root.at("/dev/keypad0").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const uint8_t records[4] = {0x05, 0x01, 0x85, 0x01};
    ASSERT_EQ(4, ::write(writer, records, sizeof records));
    ::close(writer); // no end of file for the reader: it holds the FIFO for writing too
    uint8_t got[16] = {};
    EXPECT_EQ(4, zorv_dev_read(fd, got, sizeof got));
    EXPECT_EQ(0, std::memcmp(records, got, 4));
    EXPECT_EQ(0, zorv_dev_close(fd));
}

TEST_F(Keypad, EachLedRequestIsOneLineAndTheStateFollowsTheMask)
{
    const int fd = zorv_dev_open(ZORV_KEYPAD_DEVICE, O_RDWR);
    ASSERT_GE(fd, 0);
    // The state line has bit 0 on the left: 0x8009 sets bits 0, 3 and 15 and gives
    // 1001000000000001. Switching off 0x0008 clears bit 3 and leaves the LEDs outside the mask
    // lit.
    std::vector<uint8_t> on = ledRequest(0x8009, ZORV_KEYPAD_LED_ON);
    std::vector<uint8_t> off = ledRequest(0x0008, ZORV_KEYPAD_LED_OFF);
    EXPECT_EQ(0, zorv_dev_ioctl(fd, ZORV_KEYPAD_LED_IOCTL, on.data()));
    EXPECT_EQ("1001000000000001\n", zorv::test::readFile(m_root.at("/var/sim/leds.state")));
    EXPECT_EQ(0, zorv_dev_ioctl(fd, 0xC04C6BB4UL, off.data()));
    EXPECT_EQ("1000000000000001\n", zorv::test::readFile(m_root.at("/var/sim/leds.state")));
    EXPECT_EQ(0, zorv_dev_close(fd));
    const std::string log = zorv::test::readFile(m_root.at("/var/sim/leds.log"));
    EXPECT_EQ(0u, log.find("mask=0x8009 switch=on record=4c00000006000000"));
    // The leading newline ties the match to the start of the second line; the record dump begins
    // with 76 and 6 as little-endian words.
    EXPECT_NE(std::string::npos, log.find("\nmask=0x0008 switch=off record=4c00000006000000"));
    EXPECT_EQ(2, std::count(log.begin(), log.end(), '\n'));
}

TEST_F(Keypad, ARequestThatIsNoLedRequestIsRefusedAndRecordsNothing)
{
    const int fd = zorv_dev_open(ZORV_KEYPAD_DEVICE, O_RDWR);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> shortSize = ledRequest(0x0001, ZORV_KEYPAD_LED_ON);
    // Lowering the low byte alone turns the length word from 76 into 75, as its other three bytes
    // are zero.
    shortSize[0] = 75;
    std::vector<uint8_t> otherSwitch = ledRequest(0x0001, 8);
    std::vector<uint8_t> good = ledRequest(0x0001, ZORV_KEYPAD_LED_ON);
    errno = 0;
    EXPECT_EQ(-1, zorv_dev_ioctl(fd, ZORV_KEYPAD_LED_IOCTL, shortSize.data()));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(-1, zorv_dev_ioctl(fd, ZORV_KEYPAD_LED_IOCTL, otherSwitch.data()));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(-1, zorv_dev_ioctl(fd, ZORV_KEYPAD_LED_IOCTL + 1, good.data()));
    EXPECT_EQ(ENOTTY, errno);
    // Armed after the malformed requests, so the fault meets a request that would otherwise be
    // accepted.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_KEYPAD_IOCTL, 1));
    EXPECT_EQ(-1, zorv_dev_ioctl(fd, ZORV_KEYPAD_LED_IOCTL, good.data()));
    EXPECT_EQ(EIO, errno);
    EXPECT_EQ(0, zorv_dev_close(fd));
    // The log must not even have been created; an empty one would fail here.
    EXPECT_FALSE(zorv::test::fileExists(m_root.at("/var/sim/leds.log")));
}

} // namespace
