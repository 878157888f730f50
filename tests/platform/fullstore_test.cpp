// The flash and FPGA host libraries on a file system that fills up: a small tmpfs under the test's root
// (smallfs.h; main enters the mount namespace before any thread starts). Files the libraries made whole keep taking
// stores when the file system is full; a file they cannot make whole fails the start with ENOSPC; a store the file
// system refuses fails the call with its errno, and never raises a signal.

#include "zorv_fault.h"
#include "zorv_flash.h"
#include "zorv_fpga.h"

#include "smallfs.h"
#include "temproot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using zorv::test::fileBytes;
using Bytes = std::vector<uint8_t>;

// Room for the flash image and both register spaces (16 MiB each) with a little to spare.
constexpr const char* kSmallOptions = "size=56m,mode=0755";
constexpr off_t kPage = 4096;

// The names in a directory ("." and ".." left out); empty when it cannot be read.
std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                out.push_back(e->d_name);
        }
        ::closedir(d);
    }
    return out;
}

bool wholeFile(const std::string& path, off_t size)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size == size && static_cast<off_t>(st.st_blocks) * 512 >= size;
}

// A file as an older run of the library left it: `size` bytes grown by ftruncate, so without blocks but for the
// bytes written at `at`.
bool sparseFile(const std::string& path, off_t size, const Bytes& bytes, off_t at)
{
    const size_t slash = path.rfind('/');
    ::mkdir(path.substr(0, path.rfind('/', slash - 1)).c_str(), 0755);
    ::mkdir(path.substr(0, slash).c_str(), 0755);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, size) == 0
                    && ::pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

// Takes the blocks of one page of a file back, as if it had never been written: the page has holes again.
bool punchPage(const std::string& path, off_t at)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, at, kPage) == 0;
    ::close(fd);
    return ok;
}

class FullFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        zorv_fault_clear_all();
        zorv_fpga_close();
        const std::string problem = m_fs.mount(m_root.path(), kSmallOptions);
        if (!problem.empty())
            GTEST_SKIP() << problem;
    }
    void TearDown() override
    {
        zorv_fpga_close(); // unmaps the register files before their file system goes
        m_fs.unmount();
    }

    void fill()
    {
        ::mkdir(m_root.at("/var").c_str(), 0755);
        ASSERT_GT(zorv::test::fillUp(m_root.at("/var/filler.bin")), 0);
        ASSERT_EQ(0, zorv::test::freeBlocks(m_root.path())) << "the file system is not full";
    }

    std::string dev(int index) const { return m_root.at(index == 0 ? "/var/fpga/dev0.bin" : "/var/fpga/dev1.bin"); }
    std::string image() const { return m_root.at("/var/flash.bin"); }

    zorv::test::TempRoot m_root;
    zorv::test::SmallFileSystem m_fs; // after the root: unmounted before the root goes
};

TEST_F(FullFileSystem, FilesMadeWholeBeforeItFilledKeepTakingStores)
{
    ASSERT_EQ(0, Flash_Init());
    ASSERT_EQ(0, FPGA_UDP_Init());
    EXPECT_TRUE(wholeFile(dev(0), ZORV_FPGA_SPACE_SIZE));
    EXPECT_TRUE(wholeFile(dev(1), ZORV_FPGA_SPACE_SIZE));
    EXPECT_TRUE(wholeFile(image(), ZORV_FLASH_SIZE));
    fill();

    // Registers and flash bytes never written before, spread over the spaces.
    const Bytes block(0xFFFF, 0xA5);
    struct Store {
        int index; // 0, 1 an FPGA, -1 the flash
        uint32_t addr;
        Bytes data;
    };
    const Store stores[] = {
        {0, 0x3000, {0x02}},
        {0, 0x20040, {0x01, 0x02, 0x03}},
        {0, ZORV_FPGA_SPACE_SIZE - 0xFFFF, block},
        {1, ZORV_FPGA_SPACE_SIZE - 1, {0x07}},
        {-1, 0x2000, {0x01, 0x02, 0x03, 0x00, 0xA8}},
        {-1, ZORV_FLASH_SIZE - 1, {0x3C}},
    };
    for (const Store& s : stores) {
        SCOPED_TRACE(std::to_string(s.index) + " at " + std::to_string(s.addr));
        Bytes back(s.data.size());
        if (s.index >= 0) {
            EXPECT_EQ(0, WriteFPGABlock(s.index, s.addr, static_cast<uint16_t>(s.data.size()), s.data.data()));
            EXPECT_EQ(0, ReadFPGABlock(s.index, s.addr, static_cast<uint16_t>(back.size()), back.data()));
        } else {
            EXPECT_EQ(0, WriteDataToFlashx(s.addr, static_cast<uint32_t>(s.data.size()), s.data.data()));
            EXPECT_EQ(0, ReadDataFromFlashx(s.addr, static_cast<uint32_t>(back.size()), back.data()));
        }
        EXPECT_EQ(s.data, back);
    }

    // A second program opening them needs no block either.
    EXPECT_EQ(0, FPGA_UDP_Init());
    EXPECT_EQ(0, Flash_Init());
    EXPECT_EQ(ZORV_FLASH_IMAGE_WHOLE, zorv_flash_image_found(nullptr));
    Bytes back(1);
    EXPECT_EQ(0, ReadFPGABlock(1, ZORV_FPGA_SPACE_SIZE - 1, 1, back.data()));
    EXPECT_EQ(Bytes {0x07}, back);

    // Appends need new blocks: they fail with the file system's error.
    const uint8_t pixels[2] = {0x01, 0x02};
    errno = 0;
    EXPECT_GT(0, WriteFPGABlock(0, ZORV_FPGA_STREAM_PORT, 2, pixels));
    EXPECT_EQ(ENOSPC, errno);
    RECVCARD_MESG_T head;
    std::memset(&head, 0, sizeof head);
    head.length = 2;
    errno = 0;
    EXPECT_GT(0, WriteFPGAToRecvCard(1, &head, 1, pixels));
    EXPECT_EQ(ENOSPC, errno);
}

// A store into a page whose blocks the file system no longer holds, once it is full.
TEST_F(FullFileSystem, AStoreTheFileSystemRefusesFailsWithItsErrorAndNoSignal)
{
    ASSERT_EQ(0, Flash_Init());
    ASSERT_EQ(0, FPGA_UDP_Init());
    ASSERT_TRUE(punchPage(dev(0), 0x5000));
    ASSERT_TRUE(punchPage(image(), 0x3000));
    fill();

    const uint8_t value = 0x5A;
    errno = 0;
    EXPECT_GT(0, WriteFPGABlock(0, 0x5010, 1, &value));
    EXPECT_EQ(ENOSPC, errno);
    errno = 0;
    EXPECT_NE(0, WriteDataToFlashx(0x3010, 1, &value));
    EXPECT_EQ(ENOSPC, errno);

    // Nothing landed, and everything else goes on.
    uint8_t back = 0xEE;
    EXPECT_EQ(0, ReadFPGABlock(0, 0x5010, 1, &back));
    EXPECT_EQ(0x00, back);
    EXPECT_EQ(0, WriteFPGABlock(0, 0x6010, 1, &value));
    EXPECT_EQ(0, ReadFPGABlock(0, 0x6010, 1, &back));
    EXPECT_EQ(value, back);
    EXPECT_EQ(0, WriteDataToFlashx(0x4010, 1, &value));
    EXPECT_EQ((Bytes {value}), fileBytes(image(), 0x4010, 1));
}

enum class Library { Flash, Fpga };
enum class Before { Missing, Sparse, Short, Whole };

struct OpenCase {
    const char* name;
    Library library;
    Before before;
    bool opens;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class FullFileSystemOpen : public FullFileSystem, public ::testing::WithParamInterface<OpenCase> {};

// Starting on a full file system: only files that already have all their blocks will do; anything else fails the
// start with ENOSPC and leaves no half-made file behind, and the bytes an older file holds are kept.
TEST_P(FullFileSystemOpen, OnlyFilesThatHaveAllTheirBlocksOpen)
{
    const OpenCase& c = GetParam();
    const bool fpga = c.library == Library::Fpga;
    const off_t size = fpga ? ZORV_FPGA_SPACE_SIZE : ZORV_FLASH_SIZE;
    const std::vector<std::string> files = fpga ? std::vector<std::string> {dev(0), dev(1)}
                                                : std::vector<std::string> {image()};
    const Bytes kept = {0x98, 0x08};
    switch (c.before) {
    case Before::Missing:
        break;
    case Before::Sparse:
        for (const std::string& f : files)
            ASSERT_TRUE(sparseFile(f, size, kept, 0x30000));
        break;
    case Before::Short:
        for (const std::string& f : files)
            ASSERT_TRUE(sparseFile(f, 0x30002, kept, 0x30000));
        break;
    case Before::Whole:
        ASSERT_EQ(0, fpga ? FPGA_UDP_Init() : Flash_Init());
        zorv_fpga_close();
        break;
    }
    fill();

    errno = 0;
    const int result = fpga ? FPGA_UDP_Init() : Flash_Init();
    if (c.opens) {
        EXPECT_EQ(0, result);
        for (const std::string& f : files)
            EXPECT_TRUE(wholeFile(f, size)) << f;
        return;
    }
    EXPECT_EQ(-1, result);
    EXPECT_EQ(ENOSPC, errno) << std::strerror(errno);
    if (fpga) {
        const uint8_t value = 1;
        EXPECT_GT(0, WriteFPGABlock(0, 0x3000, 1, &value)); // the link stays closed
    } else {
        EXPECT_EQ(ZORV_FLASH_IMAGE_UNKNOWN, zorv_flash_image_found(nullptr));
    }
    if (c.before == Before::Missing) {
        const std::string dir = m_root.at(fpga ? "/var/fpga" : "/var");
        EXPECT_EQ(fpga ? std::vector<std::string> {} : std::vector<std::string> {"filler.bin"}, namesIn(dir));
    } else {
        for (const std::string& f : files)
            EXPECT_EQ(kept, fileBytes(f, 0x30000, 2)) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FullFileSystemOpen,
    ::testing::Values(OpenCase {"FpgaMissing", Library::Fpga, Before::Missing, false},
                      OpenCase {"FpgaLeftSparse", Library::Fpga, Before::Sparse, false},
                      OpenCase {"FpgaShort", Library::Fpga, Before::Short, false},
                      OpenCase {"FpgaWhole", Library::Fpga, Before::Whole, true},
                      OpenCase {"FlashMissing", Library::Flash, Before::Missing, false},
                      OpenCase {"FlashSparse", Library::Flash, Before::Sparse, false},
                      OpenCase {"FlashShort", Library::Flash, Before::Short, false},
                      OpenCase {"FlashWhole", Library::Flash, Before::Whole, true}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

} // namespace

int main(int argc, char** argv)
{
    zorv::test::enterMountNamespace(); // before any thread; the fixture skips with the reason when it failed
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
