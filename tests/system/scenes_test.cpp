// Scenes with the daemon as a real process, driven as PC software drives it through the relay: a scene saved, a
// window moved, the scene loaded and the window back where it was; the daemon restarted and the scene still there.

#include "simtest.h"

#include <chrono>
#include <gtest/gtest.h>

namespace zorv::test {
namespace {

constexpr uint32_t kWindow0 = 0x13020010; // the 48 bytes of window 0
constexpr uint32_t kWindow0Position = 0x13020015;
constexpr uint32_t kSaveScene = 0x13510102;
constexpr uint32_t kLoadScene = 0x13510100;
constexpr uint32_t kSceneList = 0x13511000;

class ScenesOverTheRelay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_device.start()); }

    SimDevice m_device;
};

TEST_F(ScenesOverTheRelay, ALoadedSceneBringsTheWindowBackAndOutlivesARestart)
{
    const std::string saved = m_device.readData(kWindow0, 48);
    ASSERT_EQ(96u, saved.size());

    ASSERT_EQ(0, m_device.write(kSaveScene, "03").status);
    // Slot 3 and the working scene are valid.
    ASSERT_TRUE(m_device.readsBack(kSceneList, 5, "0203000a02")) << m_device.readData(kSceneList, 5);

    // Window 0 to 100, 50, 640 x 480.
    const std::string position = "64000000" "32000000" "80020000" "e0010000";
    ASSERT_EQ(0, m_device.write(kWindow0Position, position).status);
    const std::string moved = saved.substr(0, 10) + position + saved.substr(42);
    ASSERT_TRUE(m_device.readsBack(kWindow0, 48, moved)) << m_device.readData(kWindow0, 48);

    ASSERT_EQ(0, m_device.write(kLoadScene, "03").status);
    EXPECT_TRUE(m_device.readsBack(kWindow0, 48, saved)) << m_device.readData(kWindow0, 48);
    // The load notes its scene after the scene's settle time, while reads are served.
    EXPECT_TRUE(m_device.readsBack(kLoadScene, 1, "03")) << m_device.readData(kLoadScene, 1);

    // Moved again, and the daemon restarted: the working scene and scene 3 are both kept in flash.
    ASSERT_EQ(0, m_device.write(kWindow0Position, position).status);
    ASSERT_TRUE(m_device.readsBack(kWindow0, 48, moved));
    // The daemon stops only once the moved window is in the working scene's flash record.
    ASSERT_TRUE(waitFor([&] { return m_device.flashHex(0xE800 + 16, 48) == moved; }, kSimWait));
    ASSERT_TRUE(m_device.restartDaemon());
    EXPECT_EQ(moved, m_device.readData(kWindow0, 48));
    EXPECT_EQ("0203000a02", m_device.readData(kSceneList, 5));
    EXPECT_EQ("03", m_device.readData(kLoadScene, 1));

    ASSERT_EQ(0, m_device.write(kLoadScene, "03").status);
    EXPECT_TRUE(m_device.readsBack(kWindow0, 48, saved)) << m_device.readData(kWindow0, 48);
}

} // namespace
} // namespace zorv::test
