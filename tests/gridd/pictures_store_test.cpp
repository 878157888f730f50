// What is stored of a picture when storing goes wrong: a full file system and a cut at a chosen write leave the
// picture stored before whole, and the transfer that could not be stored is refused; a stored file whose head a
// transfer would refuse is no picture for the inventory, the picture-send thread or the OSD. The full file system
// is a small tmpfs on the picture directory (smallfs.h): main enters a mount namespace before any thread starts.

#include "pictures_fixture.h"

#include "devicepath.h"
#include "smallfs.h"
#include "vntctrace.h"
#include "waitfor.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kInventory = 0x13410400;
constexpr uint8_t kPicture = 5;

// The names in a directory, "." and ".." left out.
std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                out.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class PictureStore : public PictureFixture {
protected:
    std::string osdDir() const { return m_root.at("/usr/zorv/etc/osd"); }

    // A 4 x 2 picture stored before, as a complete transfer stores it.
    void storeOld()
    {
        ASSERT_EQ(0, select(kPicture));
        ASSERT_EQ(0, write(kPictureFile, pictureHead(4, 2)));
        ASSERT_EQ(0, write(kPictureFile, pixels(4, 2, 7)));
        m_oldWhole = fileOf(whole(kPicture));
        m_oldPixels = fileOf(pixelFile(kPicture));
        ASSERT_EQ(280u, m_oldWhole.size());
    }

    // A 100 x 50 picture sent over it but for its last chunk, which is returned.
    Bytes sendAllButTheLastChunk()
    {
        const Bytes p = pixels(100, 50, 3);
        EXPECT_EQ(0, select(kPicture));
        EXPECT_EQ(0, write(kPictureFile, pictureHead(100, 50)));
        EXPECT_EQ(0, write(kPictureFile, Bytes(p.begin(), p.end() - 1000)));
        clearFpgaWrites();
        m_panel.clear();
        return Bytes(p.end() - 1000, p.end());
    }

    void expectOldPictureWhole()
    {
        EXPECT_EQ(m_oldWhole, fileOf(whole(kPicture)));
        EXPECT_EQ(m_oldPixels, fileOf(pixelFile(kPicture)));
    }

    // The picture-send thread of the next start, and what it loaded.
    std::vector<FpgaWrite> loadAtTheNextStart()
    {
        clearFpgaWrites();
        Data_OSDBKGLOGO* store = Data_OSDBKGLOGO::getInstance();
        store->OSDLoadOverFlag = false;
        EXPECT_EQ(0, store->CreatSendPicThread());
        EXPECT_TRUE(waitFor([&] { return store->OSDLoadOverFlag.load(); }, 30s));
        Data_OSDBKGLOGO::StopSendPicThreadForTest();
        return pictureWrites();
    }

    Bytes m_oldWhole, m_oldPixels;
};

// A full file system: the new picture is refused, the one before stays whole and loads at the next start.
TEST_F(PictureStore, AFullFileSystemRefusesTheTransferAndKeepsThePictureBefore)
{
    SmallFileSystem fs;
    ASSERT_TRUE(zorv::makeDirs(osdDir(), 0755));
    const std::string problem = fs.mount(osdDir(), "size=64k,mode=0755");
    if (!problem.empty())
        GTEST_SKIP() << problem;
    storeOld();
    const Bytes last = sendAllButTheLastChunk();
    ASSERT_GT(fillUp(osdDir() + "/filler"), 0);

    EXPECT_EQ(JSHL_invalidCMD, write(kPictureFile, last)) << "the picture could not be stored";
    expectOldPictureWhole();
    EXPECT_EQ((std::vector<std::string> {"5_osd.bmp", "5_osd_all.bmp", "filler"}), namesIn(osdDir()))
        << "no temporary file left";
    EXPECT_TRUE(pictureWrites().empty()) << "nothing loaded";
    EXPECT_EQ(std::vector<Bytes> {{0x01}}, pictureStates(kPicture)) << "the picture before is still there";
    const Answer inventory = read(kInventory, 2);
    EXPECT_EQ((Bytes {1, kPicture}), inventory.data);

    const std::vector<FpgaWrite> loads = loadAtTheNextStart();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(hexBytes("00 00 40 05 04 00 02 00 00 00 00 00 00 00 00 01"), loads[0].data) << "the 4 x 2 one";
}

// A cut while the new picture is stored (the child's file size limit ends it at that write): the picture before
// stays whole.
TEST_F(PictureStore, ACutWhileStoringKeepsThePictureBefore)
{
    storeOld();
    const Bytes last = sendAllButTheLastChunk();
    const pid_t child = ::fork();
    if (child == 0) {
        g_logLevel = 4;
        const rlimit limit {4096, 4096}; // the new complete file is 15,256 bytes
        ::setrlimit(RLIMIT_FSIZE, &limit);
        write(kPictureFile, last);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "cut while a file was written";

    expectOldPictureWhole();
    const std::vector<FpgaWrite> loads = loadAtTheNextStart();
    ASSERT_FALSE(loads.empty());
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(hexBytes("00 00 40 05 04 00 02 00 00 00 00 00 00 00 00 01"), loads[0].data) << "the 4 x 2 one";
    EXPECT_EQ(paddedRows(pixels(4, 2, 7), 4, 64), loads[1].data) << "with its own pixels";
    EXPECT_EQ((Bytes {1, kPicture}), read(kInventory, 2).data);
}

// Files whose head a transfer refuses, left in the store (by a cut, an older daemon, a copy): none is a picture.
TEST_F(PictureStore, AStoredHeadATransferWouldRefuseIsNoPicture)
{
    const struct {
        uint8_t picture;
        HeadFields head;
        size_t pixelBytes;
    } files[] = {
        {1, {1365 * 1025 * 3, 1365, 1025}, 1365 * 1025 * 3}, // its padded rows exceed the 4 MiB slot
        {2, {65540 * 2 * 3, 65540, 2}, 65540 * 2 * 3},        // a width beyond the FPGA's 16 bits (4)
        {3, {25, 4, 2}, 25},                                  // a length that disagrees with the size
        {4, {24, 4, 2}, 20},                                  // fewer pixels than the head names
    };
    for (const auto& f : files)
        storePicture(f.picture, pictureHead(f.head), Bytes(f.pixelBytes, 0x3C));
    storePicture(6, pictureHead(4, 2), pixels(4, 2, 6));

    EXPECT_EQ((Bytes {1, 6, 0xFF}), read(kInventory, 3).data) << "only picture 6";
    std::vector<Bytes> heads;
    for (const FpgaWrite& w : loadAtTheNextStart())
        if (w.addr == 0x40000)
            heads.push_back(w.data);
    EXPECT_EQ(std::vector<Bytes> {hexBytes("00 00 80 05 04 00 02 00 00 00 00 00 00 00 00 01")}, heads)
        << "picture 6 alone is loaded";

    // Shown as the OSD picture, such a file shows nothing.
    Data_Global::getInstance()->_OSDPara.OnOrOff = 1;
    Data_Global::getInstance()->_OSDPara.ImageID = 2;
    clearFpgaWrites();
    Data_Global::getInstance()->_OSDChangeHandler();
    const std::vector<FpgaWrite> osd = pictureWrites();
    ASSERT_EQ(1u, osd.size());
    EXPECT_EQ(0, osd[0].data.at(offsetof(OSD_FPAG_PARA, OSDDisplayEn))) << "the OSD is off";
}

} // namespace

int main(int argc, char** argv)
{
    zorv::test::enterMountNamespace(); // before any thread; the full-disk test skips with the reason when it failed
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
