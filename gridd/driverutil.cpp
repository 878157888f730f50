/*
 * Turns requests for registers, flash bytes, card packets, time, pictures and settings into
 * library and system calls, and reduces each outcome to a small status value. FPGA calls of every
 * width end in fpgaTransfer and the three clock setters end in setClockFields, so retry and
 * calendar rules sit in one place each. The flash library is started by initialize, which
 * therefore belongs ahead of the flash calls. Success is coded differently by group: 1 from
 * initialize, 0 or more from the FPGA calls, 0 from flash, and the byte count from ReadPicture.
 */
#include "driverutil.h"

#include "devicepath.h"
#include "vntctrace.h"
#include "wallclock.h"
#include "zorv_clockchip.h"
#include "zorv_devfile.h"
#include "zorv_flash.h"
#include "zorv_fpga.h"
#include "zorv_sysconf.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZORV_VNTC {

namespace {

// The try counts include the first attempt, so a write reaches the library at most three times.
constexpr int kFpgaWriteTries = 3;
constexpr int kFpgaReadTries = 6;
constexpr int kFlashTries = 3;
constexpr useconds_t kFlashRetryPauseUs = 100;
// Selects the trace wording in WriteDataToFlash; the write itself is the same at this address as
// at others.
constexpr uint32_t kFlashScreenSize = 0xC20000;
constexpr unsigned long kClockChipRequest = 0xC10065A0UL;
constexpr uint32_t kOutClk[4] = {0x21, 0x31, 0x41, 0x51};
// Bytes that precede the pixels in a kind 0 picture; WritePicture expects them at the front of the
// caller's data.
constexpr size_t kPictureHeadSize = 256;

} // namespace

// Every kind other than 0 maps to the same name, so kinds 1 and 2 of picture 7 are both 7_osd.bmp.
// DeletePicture relies on this when it tries only kinds 0 and 1.
std::string DriverUtil::PicturePath(uint32_t type, uint32_t No)
{
    // The longest result is 40 characters (18 of directory, 10 digits, 12 of suffix) plus the
    // terminator, so 64 bytes hold any 32-bit number.
    char path[64];
    std::snprintf(path, sizeof path, type == 0 ? "/usr/zorv/etc/osd/%u_osd_all.bmp" : "/usr/zorv/etc/osd/%u_osd.bmp",
                  No);
    return zorv::devicePath(path);
}

DriverUtil* DriverUtil::getInstance()
{
    // Built on the first call; the language makes that initialization happen once even when
    // several threads arrive together.
    static DriverUtil driver;
    return &driver;
}

namespace {

// What the flash library found of the image at its start, when it was not an image of the whole area: the records
// then read erased (or cut short) and the loaders take their defaults, which nobody would see without this line.
void reportFlashImage()
{
#ifdef ZORV_PLATFORM_HOST
    // Only the host build has an image file to report on; elsewhere the body is empty. An image of
    // the expected size falls to the default case and leaves no line.
    long long size = 0;
    switch (zorv_flash_image_found(&size)) {
    case ZORV_FLASH_IMAGE_CREATED:
        VNTC_LOG(kTraceError, "flash image missing: created erased, the settings start from their defaults");
        break;
    case ZORV_FLASH_IMAGE_PADDED:
        VNTC_LOG(kTraceError, "flash image of " << size << " bytes, " << ZORV_FLASH_SIZE
                                                << " expected: padded erased, the records past its end read erased");
        break;
    case ZORV_FLASH_IMAGE_LONG:
        VNTC_LOG(kTraceError, "flash image of " << size << " bytes, " << ZORV_FLASH_SIZE
                                                << " expected: the bytes past the area are left as they are");
        break;
    default:
        break;
    }
#endif
}

} // namespace

// The result is inverted against the library: Flash_Init gives 0 for success and this gives 1. The
// image report comes after a successful start, because it asks the library what that start found.
int DriverUtil::initialize()
{
    VNTC_LOG(kTraceDebug, "start");
    if (Flash_Init() == 0) {
        reportFlashImage();
        VNTC_LOG(kTraceInfo,
                 "============================= Finish uhdpara file init ===========================");
        VNTC_LOG(kTraceDebug, "end");
        return 1;
    }
    VNTC_LOG(kTraceError, "uhdpara file fail");
    VNTC_LOG(kTraceDebug, "end");
    return 0;
}

// Shared path for reads and writes, repeated without a pause until a result of 0 or more. The
// caller gets the last library result, or -1 for an unknown selector, which is turned away before
// any hardware access. len must not exceed 65535.
int DriverUtil::fpgaTransfer(bool write, uint8_t dev, uint32_t addr, uint32_t len, uint8_t* data)
{
    VNTC_LOG(kTraceInfo, (write ? "fpga w " : "fpga r ") << CTrace::hex << static_cast<unsigned int>(dev)
                                                           << " addr:" << CTrace::hex << addr << " len:" << len);
    int index;
    if (dev == kFpgaVideo)
        index = 0;
    else if (dev == kFpgaSecond)
        index = 1;
    else
        return -1;
    const auto length = static_cast<uint16_t>(len); // the library takes 16 bits
    const int tries = write ? kFpgaWriteTries : kFpgaReadTries;
    int result = -1;
    for (int loop = 0; loop < tries; ++loop) {
        result = write ? WriteFPGABlock(index, addr, length, data) : ReadFPGABlock(index, addr, length, data);
        if (result >= 0)
            break;
        VNTC_LOG(kTraceInfo, (write ? "FPGA_WriteBlock_phy failed: " : "FPGA_ReadBlock_phy failed: ")
                                 << result << "loop: " << loop << " cmd: " << static_cast<unsigned int>(dev));
        VNTC_LOG(kTraceInfo, "addr: " << CTrace::hex << addr << "    length: " << len);
    }
    if (result < 0) {
        // Reached only when every try failed, so one failed transfer gives a single Error line
        // after the per-try Info lines.
        VNTC_LOG(kTraceError, (write ? "fpga write failed: device 0x" : "fpga read failed: device 0x")
                                  << CTrace::hex << static_cast<int>(dev) << " register " << CTrace::hex << addr
                                  << " length " << len << ", result " << result << " after " << tries << " tries");
    }
    return result;
}

int DriverUtil::FPGA_WriteBlock(uint8_t dev, uint32_t addr, uint32_t len, const uint8_t* data)
{
    // The cast only fits the shared signature: with write set, the buffer goes to WriteFPGABlock
    // and not to the read call.
    return fpgaTransfer(true, dev, addr, len, const_cast<uint8_t*>(data));
}

int DriverUtil::FPGA_ReadBlock(uint8_t dev, uint32_t addr, uint32_t len, uint8_t* data)
{
    return fpgaTransfer(false, dev, addr, len, data);
}

int DriverUtil::FPGA_WriteOneWord(uint8_t dev, uint32_t addr, uint8_t value)
{
    return FPGA_WriteBlock(dev, addr, 1, &value);
}

// A register that holds 0 and a failed read look alike here. Use FPGA_ReadBlock where the caller
// has to tell them apart.
uint8_t DriverUtil::FPGA_ReadOneWord(uint8_t dev, uint32_t addr)
{
    uint8_t value = 0; // a failed read leaves 0
    FPGA_ReadBlock(dev, addr, 1, &value);
    return value;
}

uint16_t DriverUtil::CardChecksum(uint32_t RegStartAddr, uint8_t PortAddr, uint16_t BoardAddr, uint16_t Num,
                                  const uint8_t* ParaPtr, uint8_t DevType)
{
    // Multi-byte fields go in low byte first: register 0x01020304 is summed as 04 03 02 01. The
    // fixed 1 and 0 are the code and PacketType that SendCardPara puts in the real head, so the
    // two places have to change together.
    const uint8_t head[12] = {DevType,
                              PortAddr,
                              static_cast<uint8_t>(BoardAddr),
                              static_cast<uint8_t>(BoardAddr >> 8),
                              1,
                              0,
                              static_cast<uint8_t>(RegStartAddr),
                              static_cast<uint8_t>(RegStartAddr >> 8),
                              static_cast<uint8_t>(RegStartAddr >> 16),
                              static_cast<uint8_t>(RegStartAddr >> 24),
                              static_cast<uint8_t>(Num),
                              static_cast<uint8_t>(Num >> 8)};
    // The sum wraps modulo 65536. Example: device 0, port 1, board 0x0203, register 0x10, Num 2
    // and data {5, 6} give a head of 1+3+2+1+16+2 = 25 and a checksum of 36.
    uint16_t sum = 0;
    for (uint8_t b : head)
        sum = static_cast<uint16_t>(sum + b);
    // Null data adds nothing, although Num is still counted through the head.
    for (uint16_t i = 0; ParaPtr != nullptr && i < Num; ++i)
        sum = static_cast<uint16_t>(sum + ParaPtr[i]);
    return sum;
}

int DriverUtil::SendCardPara(uint32_t RegStartAddr, uint8_t PortAddr, uint16_t BoardAddr, uint16_t Num,
                             const uint8_t* ParaPtr, uint8_t DevType)
{
    VNTC_LOG(kTraceInfo, "SendCardPara: Address = " << CTrace::hex << RegStartAddr << " Port = " << PortAddr
                                                    << " Board = " << BoardAddr << " length =" << Num);
    RECVCARD_MESG_T head;
    // Zeroes whatever the assignments below do not set, so no stack contents go out with the head.
    std::memset(&head, 0, sizeof head);
    head.DeviceType = DevType;
    head.ProtAddr = PortAddr;
    head.BoardAddr = BoardAddr;
    head.code = 1;
    head.PacketType = 0;
    head.RegisterAddr = RegStartAddr;
    head.length = Num;
    head.checksum = CardChecksum(RegStartAddr, PortAddr, BoardAddr, Num, ParaPtr, DevType);
    const int ret = WriteFPGAToRecvCard(1, &head, PortAddr, ParaPtr);
    VNTC_LOG(kTraceInfo, "ret == " << ret);
    return ret;
}

// The flash number is ignored. Only a result of exactly 0 counts as success, unlike the FPGA calls
// where positive values pass too; each failed try is followed by a 100 microsecond pause, and the
// last result is returned.
int DriverUtil::ReadBytesFromFlash(uint8_t, uint32_t addr, uint32_t length, uint8_t* data)
{
    int result = -1;
    for (int i = 0; i < kFlashTries; ++i) {
        result = ReadDataFromFlashx(addr, length, data);
        if (result == 0)
            return 0;
        ::usleep(kFlashRetryPauseUs);
    }
    return result;
}

int DriverUtil::WriteDataToFlash(uint8_t, uint32_t addr, uint32_t length, const uint8_t* data, const char* what)
{
    int result = -1;
    for (int i = 0; i < kFlashTries; ++i) {
        result = WriteDataToFlashx(addr, length, const_cast<uint8_t*>(data));
        if (result == 0)
            break;
        ::usleep(kFlashRetryPauseUs);
    }
    // The length test guards the trace of data[1]; a one-byte write to this address takes the
    // plain line below.
    if (addr == kFlashScreenSize && data != nullptr && length >= 2) {
        VNTC_LOG(kTraceInfo, "WriteDataToFlash: RK7P SCREEN_SIZE start address = "
                                 << CTrace::hex << addr << " length = " << length << "data[0]=" << data[0]
                                 << "data[1]=" << data[1]);
    } else {
        VNTC_LOG(kTraceInfo, "WriteDataToFlash: start address = " << CTrace::hex << addr << " length = " << length);
    }
    if (result != 0) {
        VNTC_LOG(kTraceError, "flash write failed: " << (what != nullptr ? what : "parameter bytes") << " at "
                                                     << CTrace::hex << addr << " length " << length << ", result "
                                                     << result << " after " << kFlashTries << " tries");
    }
    return result;
}

uint8_t DriverUtil::ReadTime(uint8_t index)
{
    VNTC_LOG(kTraceInfo, "start");
    const timeval now = zorv::wallClockNow();
    // A separate time_t is needed because localtime_r takes a pointer to one, and tv_sec need not
    // have that exact type.
    time_t secs = now.tv_sec;
    struct tm t {};
    ::localtime_r(&secs, &t);
    VNTC_LOG(kTraceInfo, "time=" << t.tm_year + 1900 << "-" << t.tm_mon + 1 << "-" << t.tm_mday << " " << t.tm_hour
                                 << ":" << t.tm_min << ":" << t.tm_sec);
    switch (index) {
    case 0:
        // The year is returned as an offset so that it fits a byte: 2024 gives 24. An index above
        // 6 gives 0, which is also a valid minute, second or Sunday.
        return static_cast<uint8_t>(t.tm_year + 1900 - 2000);
    case 1:
        return static_cast<uint8_t>(t.tm_mon + 1);
    case 2:
        return static_cast<uint8_t>(t.tm_mday);
    case 3:
        return static_cast<uint8_t>(t.tm_hour);
    case 4:
        return static_cast<uint8_t>(t.tm_min);
    case 5:
        return static_cast<uint8_t>(t.tm_sec);
    case 6:
        return static_cast<uint8_t>(t.tm_wday);
    default:
        return 0;
    }
}

// Replaces calendar fields of the local time and sets the device clock, keeping the sub-second part.
// fieldSet 0: time (a, b, c = hour, minute, second); 1: date (a year since 2000, b month 1..12, c day); 2: weekday.
void DriverUtil::setClockFields(int fieldSet, uint8_t a, uint8_t b, uint8_t c)
{
    VNTC_LOG(kTraceInfo, "start");
    const timeval now = zorv::wallClockNow();
    time_t secs = now.tv_sec;
    // Starts from the current local time, so the fields that a set does not name keep their
    // values.
    struct tm t {};
    ::localtime_r(&secs, &t);
    if (fieldSet == 0) {
        t.tm_hour = a;
        t.tm_min = b;
        t.tm_sec = c;
    } else if (fieldSet == 1) {
        // tm_year counts from 1900 and tm_mon from 0: a = 24, b = 3 become 124 and 2.
        t.tm_year = 2000 + a - 1900;
        t.tm_mon = b - 1;
        t.tm_mday = c;
    } else {
        t.tm_wday = a; // follows from the date: mktime recomputes it, so the clock keeps its time
    }
    // Lets mktime work out daylight saving for the new date. Keeping the old flag would shift the
    // hour when a date change crosses a switch.
    t.tm_isdst = -1;
    // Out-of-range fields are normalized rather than refused: 31 April becomes 1 May. The trace
    // below is built from the resulting time, so it shows the date really set.
    const time_t set = ::mktime(&t);
    if (set == static_cast<time_t>(-1)) {
        VNTC_LOG(kTraceError, "invalid time");
        return;
    }
    timeval tv {};
    tv.tv_sec = set;
    tv.tv_usec = now.tv_usec;
    zorv::setWallClock(tv);
    char text[32];
    struct tm shown {};
    ::localtime_r(&set, &shown);
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &shown);
    VNTC_LOG(kTraceInfo, "time=" << text);
}

void DriverUtil::WriteTime(uint8_t hours, uint8_t minutes, uint8_t seconds)
{
    setClockFields(0, hours, minutes, seconds);
    VNTC_LOG(kTraceInfo, "end");
}

void DriverUtil::WriteDate(uint8_t year, uint8_t month, uint8_t date)
{
    setClockFields(1, year, month, date);
    VNTC_LOG(kTraceDebug, "end");
}

void DriverUtil::WriteWeekday(uint8_t day)
{
    setClockFields(2, day, 0, 0);
    VNTC_LOG(kTraceInfo, "end");
}

int DriverUtil::WritePicture(uint32_t type, uint32_t No, uint16_t width, uint16_t height, const uint8_t* data)
{
    const std::string path = PicturePath(type, No);
    const std::string dir = path.substr(0, path.rfind('/'));
    // The result is not looked at here: a directory that could not be made shows up as a failed
    // open below.
    zorv::makeDirs(dir, 0755);
    // Three bytes per pixel, widened before multiplying: 1920 x 1080 gives 6220800, or 6221056
    // with the head of kind 0. The caller's buffer must hold that many bytes.
    size_t size = static_cast<size_t>(width) * height * 3;
    if (type == 0)
        size += kPictureHeadSize;
    // It sits in the same directory because rename replaces a file in one step only within a
    // single file system.
    const std::string temporary = path + ".new";
    const char* failed = nullptr;
    int error = 0;
    // Keeps the first failure and its errno. The close that still runs after a failed write would
    // otherwise hide the real cause.
    auto fail = [&](const char* what) {
        if (failed == nullptr) {
            failed = what;
            error = errno;
        }
    };
    // O_TRUNC clears what an interrupted earlier store may have left under the temporary name.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail("open");
    } else {
        // write may take fewer bytes than asked, so done advances by what was accepted and the
        // rest is sent again. An interrupted call (EINTR) is simply repeated.
        for (size_t done = 0; data != nullptr && done < size && failed == nullptr;) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (n == 0 || errno != EINTR)
                fail("write");
        }
        // The data must be on disk before the rename, or a power cut could leave the final name on
        // an incomplete file.
        if (failed == nullptr && ::fsync(fd) != 0)
            fail("sync");
        if (::close(fd) != 0)
            fail("close");
    }
    if (failed == nullptr && std::rename(temporary.c_str(), path.c_str()) != 0)
        fail("rename");
    if (failed != nullptr) {
        VNTC_LOG(kTraceError, "picfile not stored, " << failed << " failed with errno " << error << ": " << path);
        ::unlink(temporary.c_str());
        return -1;
    }
    // The rename lasts once the directory is synced too.
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so a failure here does not change the result.
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
    return 0;
}

// Reads from the complete file whatever kind is passed, so offset counts from its head and the
// pixels begin at 256. Returns length when all of it was read, else -1; a short read is not
// reported as a partial count.
int DriverUtil::ReadPicture(uint32_t, uint32_t No, uint32_t offset, uint32_t length, uint8_t* data)
{
    const std::string path = PicturePath(0, No);
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) {
        VNTC_LOG(kTraceInfo, "open picfile fail: " << path);
        return -1;
    }
    struct stat st {};
    // A failed lstat counts as size 0, which makes the range check refuse any request that reaches
    // past offset 0.
    const long size = ::lstat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
    VNTC_LOG(kTraceInfo, "read picfile size: " << size);
    int result = static_cast<int>(length);
    // The sum is taken in 64 bits: offset 0xFFFFFFFF with length 2 would wrap to 1 in 32 bits and
    // pass.
    if (static_cast<uint64_t>(offset) + length > static_cast<uint64_t>(size)) {
        VNTC_LOG(kTraceInfo, "read picfile size fail: " << size);
        result = -1;
    } else if (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0) {
        VNTC_LOG(kTraceInfo, "seek picfile fail: " << offset);
        result = -1;
    } else {
        // With null data nothing is read, and the call fails unless length is 0.
        const size_t got = data != nullptr ? std::fread(data, 1, length, f) : 0;
        if (got < length) {
            VNTC_LOG(kTraceInfo, "read picfile fail: " << static_cast<unsigned long>(got));
            result = -1;
        }
    }
    std::fclose(f);
    return result;
}

int DriverUtil::DeletePicture(uint32_t No)
{
    int result = 0;
    for (uint32_t type = 0; type < 2; ++type) {
        // A library call: the picture number never reaches a shell.
        const std::string path = PicturePath(type, No);
        // A failure does not end the loop, so the second file is still tried and -1 tells that at
        // least one could not be removed.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            VNTC_LOG(kTraceError, "remove picfile fail: " << path << " errno=" << errno);
            result = -1;
        }
    }
    return result;
}

uint8_t DriverUtil::SetClock(uint8_t output, uint32_t fre)
{
    // Output 0 takes the second table entry with select 2; any other value takes the first with
    // select 1. The pair must stay matched.
    const uint32_t outClk = output == 0 ? kOutClk[1] : kOutClk[0];
    const uint32_t outSelect = output == 0 ? 2 : 1;
    // Device files are reached through the device-file seam, which plays them on the host.
    const int fd = zorv_dev_open("/dev/i2cdev9", O_RDWR);
    if (fd < 0) {
        std::printf("fail to open!!!\n");
        return 255;
    }
    i2cdev_ioctl_access_t request;
    // The whole structure is handed to the device, so fields not set below go as zero.
    std::memset(&request, 0, sizeof request);
    request.header.length = sizeof request;
    request.header.type = T_I2CDEV;
    request.header.cmd = COMIF_WRITE;
    request.extra.header.subtype = T_I2CDEV_CLK_CFG;
    request.extra.header.devtype = T_I2CDEV_DEVTYPE_IDT6965;
    request.extra.clk_config.out_clk = outClk;
    request.extra.clk_config.fre_hz = fre;
    request.extra.clk_config.out_select = outSelect;
    request.extra.clk_config.mode_select = 3;
    if (zorv_dev_ioctl(fd, kClockChipRequest, &request) != 0) {
        std::printf("fail to ioctl config!!!\n");
        // Both ways out after a successful open close the descriptor, so repeated failures do not
        // use descriptors up.
        zorv_dev_close(fd);
        return 255;
    }
    zorv_dev_close(fd);
    return 0;
}

// Null is stored as an empty string. Failures are only traced, so callers cannot learn of them
// from the return.
void DriverUtil::SetGriddVersion(const char* version)
{
    if (sysconf_openenv() != 0)
        VNTC_LOG(kTraceInfo, "openenv faild");
    if (sysconf_setenv("ver_gridd", version != nullptr ? version : "") != 0)
        VNTC_LOG(kTraceInfo, "setenv faild");
    sysconf_closeenv();
}

int DriverUtil::GetSysVersion()
{
    if (sysconf_openenv() != 0) {
        sysconf_closeenv();
        return -1;
    }
    const char* value = sysconf_getenv("ver_rootfs");
    // Held in a string of its own because SetGriddVersion opens and closes the store while the
    // text is still needed.
    const std::string version = value != nullptr ? value : "V1.0.0.0";
    SetGriddVersion(version.c_str());
    sysconf_closeenv();
    return 0;
}

namespace {
int storedNumber(const char* key)
{
    sysconf_openenv(); // a failure is ignored: the key then reads as missing
    const char* value = sysconf_getenv(key);
    // Converted before the store is closed, while the pointer is still in use. A missing key, "0"
    // and text without a leading number all give 0, so callers cannot tell them apart.
    const int number = value != nullptr ? std::atoi(value) : 0;
    sysconf_closeenv();
    return number;
}
} // namespace

int DriverUtil::GetStoredtime()
{
    const int seconds = storedNumber("boot_screen");
    VNTC_LOG(kTraceInfo, "boot_screen: " << seconds);
    return seconds;
}

int DriverUtil::GetDhcpMode()
{
    const int mode = storedNumber("ethmode");
    VNTC_LOG(kTraceInfo, "DhcpMode: " << mode);
    return mode;
}

} // namespace ZORV_VNTC
