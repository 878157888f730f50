// The daemon with its neighbours as real processes in a root that lies on a small file system of its own, which
// the test fills to the last byte once the daemon is up. Window writes must still be answered and applied, and
// reads answered: the register spaces and the flash image were allocated whole when they were made, so nothing the
// daemon keeps there needs a block the full file system no longer has.
//
// The file system is a tmpfs in a mount namespace of this test process (smallfs.h), which the programs it starts
// inherit; main enters the namespace before any thread starts.

#include "flashlayout.h"
#include "registermap.h"
#include "simtest.h"
#include "smallfs.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

// Flash image and both register spaces (16 MiB each), with room for the logs until the test fills the rest.
constexpr const char* kStoreOptions = "size=64m,mode=0755";

constexpr uint32_t kWindows = 0x13020000;
constexpr uint32_t kCrops = 0x13024000;

std::vector<uint8_t> le32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> le16(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }

std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class FullStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string problem = m_store.mount(m_device.path(), kStoreOptions);
        if (!problem.empty())
            GTEST_SKIP() << problem;

        ASSERT_TRUE(m_device.prepare(false));
        ASSERT_TRUE(m_device.startRelay());
        ASSERT_TRUE(m_device.startPlinthd());
        ASSERT_TRUE(m_device.launchDaemon({"-debug"}));
        ASSERT_EQ(0, m_device.sim().devsim({"flag-fpgaload"}).status);
        ASSERT_TRUE(m_device.startPanel());
        ASSERT_TRUE(m_device.waitForReady(0))
            << "the daemon ended during power-up, wait status " << m_device.daemon().status();
    }

    void TearDown() override
    {
        m_device.stop();
        m_store.unmount();
    }

    ToolRun write(uint32_t reg, const std::vector<uint8_t>& data) { return m_device.write(reg, data); }
    ToolRun read(uint32_t reg, unsigned length) { return m_device.read(reg, length); }

    // The bytes of a read answered with ack 0; empty when it was not.
    std::vector<uint8_t> readBytes(uint32_t reg, unsigned length) { return bytesOf(m_device.readData(reg, length)); }

    SimDevice m_device;
    SmallFileSystem m_store; // after the root, so that it is unmounted before the root goes
};

TEST_F(FullStore, WindowWritesAreAnsweredAndAppliedAndReadsAnsweredOnAFullFileSystem)
{
    ASSERT_GT(fillUp(m_device.at("/var/filler.bin")), 0);
    ASSERT_EQ(0, freeBlocks(m_device.path())) << "the file system is not full";

    // Window 2: origin (16, 32), 1280 x 720. Window 1 switched on. Window 0's crop of group 0: (8, 4), 1024 x 768.
    const std::vector<uint8_t> position = cat({le32(16), le32(32), le32(1280), le32(720)});
    const std::vector<uint8_t> crop =
        cat({{0x61, 0x00, 0x01}, le16(8), le16(4), le16(1024), le16(768)});
    struct Step {
        const char* name;
        uint32_t reg;
        std::vector<uint8_t> data;
        uint32_t readReg;     // where the change shows
        unsigned readLength;
    };
    const Step steps[] = {
        {"Window2Position", kWindows + 0x10 + 2 * 48 + 5, position, zorv::reg::layerReport(2) + 5, 16},
        {"Window1On", kWindows + 0x10 + 48, {1}, zorv::reg::layerReport(1), 1},
        {"Window0CropOfGroup0", zorv::reg::windowCropReport(0, 0), crop, zorv::reg::windowCropReport(0, 0), 11},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const ToolRun w = write(s.reg, s.data);
        EXPECT_EQ(0, w.status) << w.output;
        ChildProcess& daemon = m_device.daemon();
        EXPECT_TRUE(waitFor([&] { return readBytes(s.readReg, s.readLength) == s.data || !daemon.running(); }, 20s))
            << "the change never showed; last read: " << read(s.readReg, s.readLength).output;
        ASSERT_TRUE(daemon.running()) << "the daemon ended, wait status " << daemon.status();
    }

    // Reads of whole records are still answered, and the daemon is still there.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(160u, readBytes(kWindows, 160).size());
        EXPECT_EQ(412u, readBytes(kCrops, 412).size());
    }
    EXPECT_TRUE(m_device.daemon().running());

    // The window record went to the flash image, which needed no new block.
    const std::vector<uint8_t> stored = [&] {
        std::vector<uint8_t> out(16);
        const int fd = ::open(m_device.at("/var/flash.bin").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::pread(fd, out.data(), out.size(), zorv::kFlashWorkingSceneWindows + 16 + 2 * 48 + 5) != 16)
            out.clear();
        if (fd >= 0)
            ::close(fd);
        return out;
    }();
    EXPECT_EQ(position, stored);
}

} // namespace
} // namespace zorv::test

int main(int argc, char** argv)
{
    zorv::test::enterMountNamespace(); // before any thread; the fixture skips with the reason when it failed
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
