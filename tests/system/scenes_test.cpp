// Scenes with the daemon as a real process, driven as PC software drives it through the relay: a scene saved, a
// window moved, the scene loaded and the window back where it was; the daemon restarted and the scene still there.

#include "simtest.h"

#include <chrono>
#include <gtest/gtest.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

// The main thread looks at the power-up state every 5 s; each wait allows for that and for a slow emulator.
constexpr auto kWait = 60s;

constexpr const char* kWindow0 = "0x13020010"; // the 48 bytes of window 0
constexpr const char* kWindow0Position = "0x13020015";
constexpr const char* kSaveScene = "0x13510102";
constexpr const char* kLoadScene = "0x13510100";
constexpr const char* kSceneList = "0x13511000";

std::string fieldOf(const std::string& output, const std::string& name)
{
    const size_t at = output.find(name + "=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size() + 1;
    return output.substr(start, output.find_first_of(" \n", start) - start);
}

class ScenesOverTheRelay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, m_sim.devsim({"prepare", "--flag-fpgaload"}).status);
        ASSERT_TRUE(m_sim.startRelay(m_relay));
        ASSERT_TRUE(m_sim.startRole(m_panel, "panel"));
        ASSERT_TRUE(m_sim.startRole(m_plinthd, "plinthd"));
    }

    void TearDown() override
    {
        m_daemon.stop();
        m_panel.stop();
        m_plinthd.stop();
        m_relay.stop();
    }

    // Starts the daemon on the root's flash and waits until it answers register reads.
    bool startDaemon()
    {
        if (!m_daemon.start(GRIDD_PATH, {}, {"ZORV_ROOT=" + m_sim.path()}))
            return false;
        return waitFor([&] { return !m_daemon.running() || read(kWindow0, 48, 1000).status == 0; }, kWait)
               && m_daemon.running();
    }

    ToolRun read(const char* reg, int length, int timeoutMs = 5000)
    {
        return m_sim.regctl({"--timeout", std::to_string(timeoutMs), "read", reg, std::to_string(length)});
    }
    std::string readData(const char* reg, int length) { return fieldOf(read(reg, length).output, "data"); }
    int write(const char* reg, const std::string& hex) { return m_sim.regctl({"write", reg, hex}).status; }

    // Waits until a read of `reg` answers `hex`; the change worker applies a write after its answer.
    bool readsBack(const char* reg, int length, const std::string& hex)
    {
        return waitFor([&] { return readData(reg, length) == hex; }, kWait);
    }

    SimRoot m_sim;
    ChildProcess m_relay;
    ChildProcess m_panel;
    ChildProcess m_plinthd;
    ChildProcess m_daemon;
};

TEST_F(ScenesOverTheRelay, ALoadedSceneBringsTheWindowBackAndOutlivesARestart)
{
    ASSERT_TRUE(startDaemon());
    const std::string saved = readData(kWindow0, 48);
    ASSERT_EQ(96u, saved.size());

    ASSERT_EQ(0, write(kSaveScene, "03"));
    // Slot 3 and the working scene are valid.
    ASSERT_TRUE(readsBack(kSceneList, 5, "0203000a02")) << readData(kSceneList, 5);

    // Window 0 to 100, 50, 640 x 480.
    const std::string position = "64000000" "32000000" "80020000" "e0010000";
    ASSERT_EQ(0, write(kWindow0Position, position));
    const std::string moved = saved.substr(0, 10) + position + saved.substr(42);
    ASSERT_TRUE(readsBack(kWindow0, 48, moved)) << readData(kWindow0, 48);

    ASSERT_EQ(0, write(kLoadScene, "03"));
    EXPECT_TRUE(readsBack(kWindow0, 48, saved)) << readData(kWindow0, 48);
    // The load notes its scene after the scene's settle time, while reads are served.
    EXPECT_TRUE(readsBack(kLoadScene, 1, "03")) << readData(kLoadScene, 1);

    // Moved again, and the daemon restarted: the working scene and scene 3 are both kept in flash.
    ASSERT_EQ(0, write(kWindow0Position, position));
    ASSERT_TRUE(readsBack(kWindow0, 48, moved));
    // The daemon stops only once the moved window is in the working scene's flash record.
    ASSERT_TRUE(waitFor([&] { return hexOf(fileBytes(m_sim.at("/var/flash.bin"), 0xE800 + 16, 48)) == moved; }, kWait));
    m_daemon.stop();
    ASSERT_TRUE(startDaemon());
    EXPECT_EQ(moved, readData(kWindow0, 48));
    EXPECT_EQ("0203000a02", readData(kSceneList, 5));
    EXPECT_EQ("03", readData(kLoadScene, 1));

    ASSERT_EQ(0, write(kLoadScene, "03"));
    EXPECT_TRUE(readsBack(kWindow0, 48, saved)) << readData(kWindow0, 48);
}

} // namespace
} // namespace zorv::test
