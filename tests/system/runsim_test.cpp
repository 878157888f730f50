// scripts/run-sim with the programs of this build: the whole device with fpx -snapshot as its panel, whose picture
// follows the keys pressed, and everything stopped by the script when it is told to stop.

#include "simtest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/socket.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

std::string textOf(const std::string& path) { return readFile(path); }

TEST(RunSim, StartsThePanelProgramWhosePictureFollowsTheKeysAndStopsEverything)
{
    // Every test is given the variable; only the cross build sets it to an emulator.
    if (underEmulator())
        GTEST_SKIP() << "run-sim starts the programs itself, not under the emulator";
    SimRoot sim;
    const std::string output = sim.at("/run-sim.out");
    ChildProcess script;
    ASSERT_TRUE(script.startLogged(ZORV_RUN_SIM_PATH, {"--root", sim.path(), "--bin", ZORV_BUILD_DIR}, {}, output));
    ASSERT_TRUE(waitFor([&] { return textOf(output).find("Ctrl-C stops everything.") != std::string::npos
                                     || !script.running(); },
                        kSimWait))
        << textOf(output);
    ASSERT_TRUE(script.running()) << textOf(output);
    const std::string said = textOf(output);
    EXPECT_NE(std::string::npos, said.find(sim.path() + "/var/sim/panel.png"));
    EXPECT_NE(std::string::npos, said.find("key press 34"));
    EXPECT_NE(std::string::npos, said.find("key knob +1"));

    // A new device: the panel asks for its language; OK answers, and the picture follows.
    const std::string picture = sim.at("/var/sim/panel.png");
    const std::string texts = sim.at("/var/sim/panel.txt");
    ASSERT_TRUE(waitFor([&] { return textOf(texts).find("window=dialog_languageSelect") == 0; }, 20s));
    const std::string before = readFile(picture);
    EXPECT_FALSE(before.empty());
    ASSERT_EQ(0, sim.devsim({"key", "press", "34"}).status);
    ASSERT_EQ(0, sim.devsim({"key", "release", "34"}).status);
    ASSERT_TRUE(waitFor([&] { return textOf(texts).find("window=MainWindow") == 0; }, 20s)) << textOf(texts);
    EXPECT_NE(before, readFile(picture));
    // The panel's link was its last start-up step; the daemon's power-up waited for it.
    EXPECT_TRUE(waitFor([&] { return textOf(output).find("run-sim: the daemon answers") != std::string::npos; },
                        kSimWait))
        << textOf(output);

    EXPECT_TRUE(script.signal(SIGTERM));
    EXPECT_NE(-1, script.wait(20s));
    EXPECT_NE(std::string::npos, textOf(output).find("run-sim: stopped"));
    EXPECT_FALSE(socketAccepts(sim.at("/run/qipc.sock"), SOCK_SEQPACKET));
}

} // namespace
} // namespace zorv::test
