// Failed stores are never silent: a flash write or FPGA write that fails after its tries, and a flash image that
// was missing or of the wrong size at start, each leave an Error line that names what was lost and where. The
// answers PC software gets stay as they were (a write is acknowledged when it is queued).

#include "data_common.h"
#include "driverutil.h"
#include "flashlayout.h"
#include "vntctrace.h"
#include "windows_fixture.h"
#include "zorv_fault.h"
#include "zorv_flash.h"
#include "zorv_fpga.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <unistd.h>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

constexpr uint32_t kWin = 0x13020000;

std::string hex8(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", v);
    return text;
}

// Trace on at every level, read back line by line.
class TracedStores : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        g_logLevel = 3;
        CTrace::instance()->reset_for_test();
    }
    void TearDown() override
    {
        g_logLevel = 4;
        CTrace::instance()->reset_for_test();
        WindowsFixture::TearDown();
    }

    // The texts of the Error lines written since the last reset, after the file and line they came from.
    static std::vector<std::string> errors()
    {
        std::vector<std::string> out;
        std::istringstream lines(readFile(CTrace::instance()->current_file_name()));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t at = line.find("] Error:");
            if (at == std::string::npos)
                continue;
            const size_t text = line.find(' ', line.find(" : ", at) + 3);
            out.push_back(text == std::string::npos ? line.substr(at) : line.substr(text + 1));
        }
        return out;
    }

    static bool anyErrorStartsWith(const std::string& text)
    {
        for (const std::string& e : errors())
            if (e.compare(0, text.size(), text) == 0)
                return true;
        return false;
    }

    static std::string allErrors()
    {
        std::string all;
        for (const std::string& e : errors())
            all += e + "\n";
        return all;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Flash writes lost on the way of a window change.

enum class Loss { WriteSwitch, InitFailed, ImageDeleted };

struct StoreCase {
    const char* name;
    Loss loss;
    uint32_t reg;
    Bytes data;
    const char* record;
    uint32_t addr;
    uint32_t length;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class LostStores : public TracedStores, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(LostStores, AreAcknowledgedAsBeforeAndNamedInAnErrorLine)
{
    const StoreCase& c = GetParam();
    const Bytes before = flash(c.addr, c.length);
    switch (c.loss) {
    case Loss::WriteSwitch:
        ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_WRITE, -1));
        break;
    case Loss::InitFailed:
        ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_INIT, 1));
        EXPECT_EQ(0, DriverUtil::getInstance()->initialize());
        EXPECT_TRUE(anyErrorStartsWith("uhdpara file fail")) << allErrors();
        break;
    case Loss::ImageDeleted:
        ASSERT_EQ(0, ::unlink(m_root.at("/var/flash.bin").c_str()));
        break;
    }

    const Answer a = request(requestFrame(7, 1, c.reg, c.data));
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(1, runChanges());

    const std::string expected = std::string("flash write failed: ") + c.record + " at " + hex8(c.addr) + " length "
                                 + std::to_string(c.length) + ", result -1";
    EXPECT_TRUE(anyErrorStartsWith(expected)) << "wanted: " << expected << "\nError lines:\n" << allErrors();

    // Nothing was stored: the bytes in flash are what they were.
    zorv_fault_clear_all();
    if (c.loss != Loss::ImageDeleted) {
        ASSERT_EQ(0, Flash_Init());
        EXPECT_EQ(before, flash(c.addr, c.length));
    }
}

const Bytes kPosition = hexBytes("10 00 00 00 20 00 00 00 00 05 00 00 d0 02 00 00");
const Bytes kCrop = hexBytes("61 00 01 08 00 04 00 00 04 00 03");

INSTANTIATE_TEST_SUITE_P(
    WindowChanges, LostStores,
    ::testing::Values(
        StoreCase {"PositionWithTheWriteSwitch", Loss::WriteSwitch, kWin + 0x75, kPosition, "window record",
                   zorv::kFlashWorkingSceneWindows, zorv::kSceneSlotWindowsLength},
        StoreCase {"SwitchWithTheWriteSwitch", Loss::WriteSwitch, kWin + 0x40, {1}, "window record",
                   zorv::kFlashWorkingSceneWindows, zorv::kSceneSlotWindowsLength},
        StoreCase {"CropWithTheWriteSwitch", Loss::WriteSwitch, 0x13024014, kCrop, "window crop record",
                   zorv::kFlashWorkingSceneWindowCuts, zorv::kSceneSlotWindowCutsLength},
        StoreCase {"PositionAfterAFailedStart", Loss::InitFailed, kWin + 0x75, kPosition, "window record",
                   zorv::kFlashWorkingSceneWindows, zorv::kSceneSlotWindowsLength},
        StoreCase {"CropAfterAFailedStart", Loss::InitFailed, 0x13024014, kCrop, "window crop record",
                   zorv::kFlashWorkingSceneWindowCuts, zorv::kSceneSlotWindowCutsLength},
        StoreCase {"PositionWithTheImageDeleted", Loss::ImageDeleted, kWin + 0x75, kPosition, "window record",
                   zorv::kFlashWorkingSceneWindows, zorv::kSceneSlotWindowsLength}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return info.param.name; });

TEST_F(TracedStores, AFlashWriteThatGetsThroughOnItsLastTryLeavesNoErrorLine)
{
    const uint8_t data[4] = {1, 2, 3, 4};
    DriverUtil* d = DriverUtil::getInstance();
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_WRITE, 2));
    EXPECT_EQ(0, d->WriteDataToFlash(1, 0x2000, 4, data, "general record"));
    EXPECT_EQ(std::vector<std::string> {}, errors());

    // Bytes stored without a name are named by their address and length.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FLASH_WRITE, 3));
    EXPECT_NE(0, d->WriteDataToFlash(1, 0x2000, 4, data));
    EXPECT_TRUE(anyErrorStartsWith("flash write failed: parameter bytes at 0x00002000 length 4, result -1"))
        << allErrors();
}

// ---------------------------------------------------------------------------------------------------------------
// FPGA accesses that fail after their tries.

struct FpgaCase {
    const char* name;
    bool write;
    uint8_t dev;
    uint32_t addr;
    uint32_t length;
    int failures;        // tries the fault switch fails
    const char* error;   // the Error line that must follow, "" for none
};

void PrintTo(const FpgaCase& c, std::ostream* os) { *os << c.name; }

class FpgaFailures : public TracedStores, public ::testing::WithParamInterface<FpgaCase> {};

TEST_P(FpgaFailures, AreErrorLinesNamingDeviceAndRegister)
{
    const FpgaCase& c = GetParam();
    Bytes data(c.length, 0x5A);
    ASSERT_EQ(0, zorv_fault_arm(c.write ? ZORV_FAULT_FPGA_WRITE : ZORV_FAULT_FPGA_READ, c.failures));
    DriverUtil* d = DriverUtil::getInstance();
    const int result = c.write ? d->FPGA_WriteBlock(c.dev, c.addr, c.length, data.data())
                               : d->FPGA_ReadBlock(c.dev, c.addr, c.length, data.data());
    if (c.error[0] == '\0') {
        EXPECT_GE(result, 0);
        EXPECT_EQ(std::vector<std::string> {}, errors());
    } else {
        EXPECT_LT(result, 0);
        EXPECT_TRUE(anyErrorStartsWith(c.error)) << "wanted: " << c.error << "\nError lines:\n" << allErrors();
        EXPECT_EQ(1u, errors().size()) << allErrors();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Accesses, FpgaFailures,
    ::testing::Values(
        FpgaCase {"WriteFailsThreeTimes", true, kFpgaVideo, 0x20040, 8, 3,
                  "fpga write failed: device 0xfe register 0x00020040 length 8, result -1 after 3 tries"},
        FpgaCase {"WriteOfTheSecondDevice", true, kFpgaSecond, 0x1DE, 1, -1,
                  "fpga write failed: device 0xfd register 0x000001de length 1, result -1 after 3 tries"},
        FpgaCase {"WriteThroughOnTheThirdTry", true, kFpgaVideo, 0x20040, 8, 2, ""},
        FpgaCase {"ReadFailsSixTimes", false, kFpgaVideo, 0x10000, 14, 6,
                  "fpga read failed: device 0xfe register 0x00010000 length 14, result -1 after 6 tries"},
        FpgaCase {"ReadThroughOnTheSixthTry", false, kFpgaVideo, 0x10000, 14, 5, ""}),
    [](const ::testing::TestParamInfo<FpgaCase>& info) { return info.param.name; });

TEST_F(TracedStores, AWindowChangeWhoseFpgaWritesFailIsAcknowledgedAndLogged)
{
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_FPGA_WRITE, -1));
    const Answer a = request(requestFrame(8, 1, kWin + 0x75, kPosition));
    EXPECT_EQ(0, a.ack);
    EXPECT_EQ(1, runChanges());
    EXPECT_TRUE(anyErrorStartsWith("fpga write failed: device 0xfe register 0x")) << allErrors();
    EXPECT_TRUE(fpgaWrites().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// The flash image the daemon finds at start.

enum class Image { AsMade, Deleted, Cut, Emptied, Grown };

struct ImageCase {
    const char* name;
    Image image;
    off_t size;         // Cut, Grown: the length the image is given
    const char* error;  // the Error line, "" for none
    bool recordKept;    // the stored general record loads as it was, else the loader takes its defaults
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

class ImageAtStart : public TracedStores, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ImageAtStart, AMissingOrMisSizedImageIsAnErrorLineAndLoadsAsTheLoaderSays)
{
    const ImageCase& c = GetParam();
    GeneralVal_T stored = DefaultGeneralRecord();
    stored.SourceEffectTime = 120;
    stored.AudioVolume = 80;
    Bytes bytes(sizeof stored);
    std::memcpy(bytes.data(), &stored, sizeof stored);
    writeFlash(zorv::kFlashGeneralRecord, bytes);

    const std::string path = m_root.at("/var/flash.bin");
    switch (c.image) {
    case Image::AsMade:
        break;
    case Image::Deleted:
        ASSERT_EQ(0, ::unlink(path.c_str()));
        break;
    case Image::Cut:
    case Image::Grown:
        ASSERT_EQ(0, ::truncate(path.c_str(), c.size));
        break;
    case Image::Emptied:
        ASSERT_EQ(0, ::truncate(path.c_str(), 0));
        break;
    }
    CTrace::instance()->reset_for_test();
    EXPECT_EQ(1, DriverUtil::getInstance()->initialize());
    if (c.error[0] == '\0') {
        EXPECT_EQ(std::vector<std::string> {}, errors());
    } else {
        EXPECT_TRUE(anyErrorStartsWith(c.error)) << "wanted: " << c.error << "\nError lines:\n" << allErrors();
        EXPECT_EQ(1u, errors().size()) << allErrors();
    }

    Data_Global::deleteInstance();
    Data_Global::getInstance()->InitParaTableFromFlash();
    const GeneralVal_T& v = Data_Global::getInstance()->VR_State;
    EXPECT_EQ(c.recordKept ? 120 : 50, int(v.SourceEffectTime));
    EXPECT_EQ(c.recordKept ? 80 : 50, int(v.AudioVolume));
}

INSTANTIATE_TEST_SUITE_P(
    Images, ImageAtStart,
    ::testing::Values(
        ImageCase {"AsMade", Image::AsMade, 0, "", true},
        ImageCase {"Deleted", Image::Deleted, 0, "flash image missing: created erased", false},
        ImageCase {"CutBeforeTheGeneralRecord", Image::Cut, 0x1000,
                   "flash image of 4096 bytes, 16777216 expected: padded erased", false},
        ImageCase {"CutAfterTheGeneralRecord", Image::Cut, 0x3000,
                   "flash image of 12288 bytes, 16777216 expected: padded erased", true},
        ImageCase {"Emptied", Image::Emptied, 0, "flash image of 0 bytes, 16777216 expected: padded erased", false},
        ImageCase {"OneByteTooLong", Image::Grown, ZORV_FLASH_SIZE + 1,
                   "flash image of 16777217 bytes, 16777216 expected", true}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return info.param.name; });

} // namespace
