/*
 * Drives DriverUtil against simulated hardware below a temporary root and checks what arrives at
 * the devices. Failures are provoked by arming a named fault with a count, and successes are
 * judged by the recorded FPGA writes, the flash contents, the logs and the files written. Where a
 * call repeats a failed access, the count left over after it tells how many tries it made.
 */
#include "driverutil.h"
#include "griddharness.h"
#include "wallclock.h"
#include "zorv_devfile.h"
#include "zorv_fault.h"
#include "zorv_flash.h"
#include "zorv_fpga.h"
#include "zorv_sysconf.h"

#include <cstdlib>
#include <ctime>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

class HardwareAccess : public GriddHarness {};

TEST_F(HardwareAccess, FpgaRetriesWritesThreeAndReadsSixTimes)
{
    DriverUtil* d = DriverUtil::getInstance();
    const uint8_t value = 0x5A;

    // Each failed try takes one off the armed count. With more faults than tries the call fails
    // and the remainder gives the number: 10 - 7 = 3 writes here, 10 - 4 = 6 reads below.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FPGA_WRITE, 10));
    EXPECT_LT(d->FPGA_WriteBlock(kFpgaVideo, 0x3000, 1, &value), 0);
    EXPECT_EQ(7, zorv_fault_peek("fpga.write"));

    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FPGA_WRITE, 2)); // the third try gets through
    EXPECT_GE(d->FPGA_WriteBlock(kFpgaVideo, 0x3000, 1, &value), 0);
    EXPECT_EQ(0, zorv_fault_peek("fpga.write"));
    // One entry only, although four calls to the device failed before it got through or gave up:
    // failed tries leave no record.
    ASSERT_EQ(1u, fpgaWrites().size());
    EXPECT_EQ(0, fpgaWrites()[0].index);
    EXPECT_EQ(0x3000u, fpgaWrites()[0].addr);

    uint8_t back = 0;
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FPGA_READ, 10));
    EXPECT_LT(d->FPGA_ReadBlock(kFpgaVideo, 0x3000, 1, &back), 0);
    EXPECT_EQ(4, zorv_fault_peek("fpga.read"));
    // Five faults use up all but the last of the six tries, so the sixth must bring back the 0x5A
    // written above.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FPGA_READ, 5));
    EXPECT_GE(d->FPGA_ReadBlock(kFpgaVideo, 0x3000, 1, &back), 0);
    EXPECT_EQ(0x5A, back);
}

TEST_F(HardwareAccess, DeviceSelectorsAndLengths)
{
    DriverUtil* d = DriverUtil::getInstance();
    const uint8_t value = 7;
    // An unknown selector is refused with -1 and nothing is recorded as written. The known ones
    // map to an index: kFpgaVideo to 0, kFpgaSecond to 1.
    EXPECT_EQ(-1, d->FPGA_WriteBlock(252, 0x10, 1, &value));
    EXPECT_TRUE(fpgaWrites().empty());
    EXPECT_GE(d->FPGA_WriteOneWord(kFpgaSecond, 0x1DE, 9), 0);
    ASSERT_EQ(1u, fpgaWrites().size());
    EXPECT_EQ(1, fpgaWrites()[0].index);
    EXPECT_EQ(9, d->FPGA_ReadOneWord(kFpgaSecond, 0x1DE));

    // The library takes 16 bits of length: 65537 bytes reach it as 1.
    std::vector<uint8_t> big(65537, 0xAB);
    // The word write above is already on record; without clearing it the list would hold two
    // entries and the check for one would fail.
    clearFpgaWrites();
    EXPECT_GE(d->FPGA_WriteBlock(kFpgaVideo, 0x50000, static_cast<uint32_t>(big.size()), big.data()), 0);
    ASSERT_EQ(1u, fpgaWrites().size());
    EXPECT_EQ(1u, fpgaWrites()[0].data.size());
}

TEST_F(HardwareAccess, FlashTriesThreeTimes)
{
    DriverUtil* d = DriverUtil::getInstance();
    const uint8_t data[4] = {1, 2, 3, 4};
    // Five faults less three tries leave 2. The byte at 0x2000 still reads 0xFF afterwards, so no
    // failed try changed the flash.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_WRITE, 5));
    EXPECT_NE(0, d->WriteDataToFlash(1, 0x2000, 4, data));
    EXPECT_EQ(2, zorv_fault_peek("flash.write"));
    EXPECT_EQ(0xFF, flash(0x2000, 1)[0]);

    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_WRITE, 2));
    EXPECT_EQ(0, d->WriteDataToFlash(1, 0x2000, 4, data));
    EXPECT_EQ((Bytes {1, 2, 3, 4}), flash(0x2000, 4));

    uint8_t back[4] = {};
    // Three faults are exactly one call's tries: the first read fails and uses them up, and the
    // same read then succeeds without any disarming.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_READ, 3));
    EXPECT_NE(0, d->ReadBytesFromFlash(1, 0x2000, 4, back));
    EXPECT_EQ(0, zorv_fault_peek("flash.read"));
    EXPECT_EQ(0, d->ReadBytesFromFlash(1, 0x2000, 4, back));
    EXPECT_EQ(3, back[2]);
}

TEST_F(HardwareAccess, ReceivingCardPacket)
{
    const uint8_t data[1] = {0xFF};
    // The sum runs over single bytes: 2 + 1 from the first value, 2 from the second, 1 + 3 from
    // 0x0103, 1 for the length and a fixed 1 make 11; the data byte adds 255, giving 266 or 0x10A.
    EXPECT_EQ(0x10A, DriverUtil::CardChecksum(0x02000100, 2, 0x0103, 1, data, 0));
    // 300 bytes of 0xFF: 1 + 44 + 1 in the head, 76500 in the data, kept to 16 bits.
    const std::vector<uint8_t> many(300, 0xFF);
    // 46 + 76500 = 76546, and less 65536 that is 11010.
    EXPECT_EQ(11010, DriverUtil::CardChecksum(0, 0, 0, 300, many.data(), 0));

    // The same values as in the first checksum, so the packet in the log must carry 0x010A too.
    EXPECT_EQ(0, DriverUtil::getInstance()->SendCardPara(0x02000100, 2, 0x0103, 1, data, 0));
    const std::string log = readFile(m_root.at("/var/fpga/cards.log"));
    EXPECT_NE(std::string::npos, log.find("checksum=0x010A")) << log;
}

TEST_F(HardwareAccess, ClockChipRequests)
{
    DriverUtil* d = DriverUtil::getInstance();
    EXPECT_EQ(0, d->SetClock(0, 148500000));
    EXPECT_EQ(0, d->SetClock(1, 74250000));
    const std::string log = readFile(m_root.at("/var/sim/clock.log"));
    // The log has one line per request. Splitting at the first line end keeps the values of output
    // 0 from satisfying the checks for output 1.
    const size_t first = log.find('\n');
    ASSERT_NE(std::string::npos, first) << log;
    const std::string one = log.substr(0, first);
    const std::string two = log.substr(first + 1);
    EXPECT_NE(std::string::npos, one.find("out_clk=0x31")) << one;
    EXPECT_NE(std::string::npos, one.find("fre_hz=148500000")) << one;
    EXPECT_NE(std::string::npos, one.find("out_select=2")) << one;
    EXPECT_NE(std::string::npos, one.find("mode_select=3")) << one;
    EXPECT_NE(std::string::npos, two.find("out_clk=0x21")) << two;
    EXPECT_NE(std::string::npos, two.find("out_select=1")) << two;

    // A failed ioctl and a failed open both come back as 255, so the result does not tell which
    // step went wrong.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_CLOCK_IOCTL, 1));
    EXPECT_EQ(255, d->SetClock(0, 1));
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_CLOCK_OPEN, 1));
    EXPECT_EQ(255, d->SetClock(0, 1));
}

TEST_F(HardwareAccess, CalendarFieldsOnTheVirtualClock)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    DriverUtil* d = DriverUtil::getInstance();
    // Taken before the date is written, to show afterwards that only the virtual clock moved.
    const timeval hostBefore = [] {
        timeval tv {};
        ::gettimeofday(&tv, nullptr);
        return tv;
    }();

    d->WriteDate(24, 1, 31);
    d->WriteTime(13, 45, 10);
    // The argument of ReadTime picks the field: 0 to 5 run from the two-digit year down to the
    // second, 6 is the weekday with Sunday as 0, and 7 gives 0.
    EXPECT_EQ(24, d->ReadTime(0));
    EXPECT_EQ(1, d->ReadTime(1));
    EXPECT_EQ(31, d->ReadTime(2));
    EXPECT_EQ(13, d->ReadTime(3));
    EXPECT_EQ(45, d->ReadTime(4));
    EXPECT_EQ(3, d->ReadTime(6)); // 31 January 2024 was a Wednesday
    EXPECT_EQ(0, d->ReadTime(7));

    const uint8_t second = d->ReadTime(5);
    d->WriteWeekday(0); // the weekday follows from the date
    EXPECT_EQ(31, d->ReadTime(2));
    EXPECT_EQ(45, d->ReadTime(4));
    // The clock runs on between the two reads, so one second of difference is allowed. Starting at
    // second 10 keeps the minute from turning over meanwhile.
    EXPECT_LE(d->ReadTime(5) - second, 1);

    timeval hostAfter {};
    ::gettimeofday(&hostAfter, nullptr);
    EXPECT_GE(hostAfter.tv_sec, hostBefore.tv_sec); // the host clock was not set back to 2024
    // This bound is the end of 2024, so a host clock moved to the written date would fail here as
    // well.
    EXPECT_GT(hostAfter.tv_sec, 1735689600);
}

TEST_F(HardwareAccess, PictureFiles)
{
    DriverUtil* d = DriverUtil::getInstance();
    // A head of 256 bytes and 2 x 2 pixels of 3 bytes, 268 in all. Kind 0 stores the whole, kind 1
    // only the 12 pixel bytes, each in a file of its own.
    Bytes file(256 + 2 * 2 * 3);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(0, d->WritePicture(0, 3, 2, 2, file.data()));
    EXPECT_EQ(file.size(), static_cast<size_t>(fileSize(m_root.at("/usr/zorv/etc/osd/3_osd_all.bmp"))));
    ASSERT_EQ(0, d->WritePicture(1, 3, 2, 2, file.data() + 256));
    EXPECT_EQ(12, fileSize(m_root.at("/usr/zorv/etc/osd/3_osd.bmp")));

    Bytes back(12);
    // 256 + 12 ends exactly at byte 268. From 257 the same length would run one byte past the end,
    // and the read gives -1 instead of a shortened result.
    EXPECT_EQ(12, d->ReadPicture(0, 3, 256, 12, back.data()));
    EXPECT_EQ(Bytes(file.begin() + 256, file.end()), back);
    EXPECT_EQ(-1, d->ReadPicture(0, 3, 257, 12, back.data()));
    EXPECT_EQ(-1, d->ReadPicture(0, 4, 0, 1, back.data()));
}

TEST_F(HardwareAccess, VersionAndStoredNumbers)
{
    DriverUtil* d = DriverUtil::getInstance();
    ASSERT_EQ(0, sysconf_openenv());
    ASSERT_EQ(0, sysconf_setenv("boot_screen", "7"));
    ASSERT_EQ(0, sysconf_setenv("ethmode", "2"));
    sysconf_closeenv();
    // The boot_screen entry is what GetStoredtime returns, and ethmode what GetDhcpMode returns.
    EXPECT_EQ(7, d->GetStoredtime());
    EXPECT_EQ(2, d->GetDhcpMode());

    EXPECT_EQ(0, d->GetSysVersion()); // "ver_rootfs" missing
    ASSERT_EQ(0, sysconf_openenv());
    ASSERT_NE(nullptr, sysconf_getenv("ver_gridd"));
    EXPECT_STREQ("V1.0.0.0", sysconf_getenv("ver_gridd"));
    ASSERT_EQ(0, sysconf_setenv("ver_rootfs", "V2.3.4.5"));
    sysconf_closeenv();
    EXPECT_EQ(0, d->GetSysVersion());
    ASSERT_EQ(0, sysconf_openenv());
    EXPECT_STREQ("V2.3.4.5", sysconf_getenv("ver_gridd"));
    sysconf_closeenv();

    // A missing version entry still gave 0 above; settings that cannot be opened give -1.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_SYSCONF_OPEN, 1));
    EXPECT_EQ(-1, d->GetSysVersion());
}

TEST_F(HardwareAccess, FlashStartReportsTheLibrary)
{
    // Here 1 means success and 0 failure, the reverse of the flash and picture writes above.
    EXPECT_EQ(1, DriverUtil::getInstance()->initialize());
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_INIT, 1));
    EXPECT_EQ(0, DriverUtil::getInstance()->initialize());
}

} // namespace
