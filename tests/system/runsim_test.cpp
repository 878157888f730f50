// scripts/run-sim with the programs of this build: the whole device with fpx -snapshot as its panel, whose picture
// follows the keys pressed, the PC lock the guide shows and the ways out it prints, everything stopped by the script
// when it is told to stop; and the build a first start makes.

#include "panelsim.h"
#include "simtest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kDefaultPcTask = 0x000B1100; // the task zorv-regctl takes unless told otherwise
constexpr int kPanelLock = 3232;                // "1" while the panel is locked

std::string textOf(const std::string& path) { return readFile(path); }

// The HTTP API service on a free port, not the device's 8001 that a run-sim beside the test may hold.
std::string httpApiPort() { return "ZORV_HTTPAPI_PORT=" + std::to_string(freePort()); }

// The line of the guide whose comment holds `comment`, without the comment: a command to run as it stands.
std::string guideCommand(const std::string& guide, const std::string& comment)
{
    std::istringstream lines(guide);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t hash = line.find(" # ");
        if (hash != std::string::npos && line.find(comment, hash) != std::string::npos)
            return line.substr(0, hash);
    }
    return std::string();
}

// Runs a line of the guide as a user types it; a failure names the line and what it printed.
::testing::AssertionResult runLine(const std::string& line)
{
    const ToolRun r = runTool("sh", {"-c", "(" + line + ") 2>&1"});
    if (r.status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << line << ": status " << r.status
                                         << " (-1: still running at the tool runner's bound, and killed)\n"
                                         << r.output;
}

bool lockIs(const SimRoot& sim, const std::string& value, std::chrono::milliseconds timeout)
{
    return waitFor(
        [&] {
            const auto items = storedItems(sim.root());
            const auto it = items.find(kPanelLock);
            return it != items.end() && it->second.value == value;
        },
        timeout);
}

// run-sim in a root of the test's own. Its programs' output is under the root, which goes with the test: a failure
// prints the script's output and the end of each program's.
class RunSim : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The script gives its programs 5 s after its TERM, then KILLs them: with that much room none outlives it.
        script.stop(std::chrono::seconds(10));
        if (!HasFailure())
            return;
        std::printf("--- run-sim's output:\n%s\n", textOf(output).c_str());
        for (const char* name : {"relay", "devsim", "httpapi", "gridd", "fpx"}) {
            const std::string all = textOf(sim.at("/log/sim/" + std::string(name) + ".out"));
            const std::string end = all.substr(all.size() > 3000 ? all.size() - 3000 : 0);
            std::printf("--- %s.out, its end:\n%s\n", name, end.c_str());
        }
        std::printf("--- the panel on the PC's lock and its links:\n%s",
                    linesWith(textOf(sim.at("/log/sim/fpx.out")),
                              {"Handle Sync Data", "SetLockState", "eth_link", "usb_link", "usb link", "eth_unlink"})
                        .c_str());
    }

    SimRoot sim;
    const std::string output = sim.at("/run-sim.out");
    ChildProcess script;
};

TEST_F(RunSim, StartsThePanelProgramWhosePictureFollowsTheKeysAndStopsEverything)
{
    // Every test is given the variable; only the cross build sets it to an emulator.
    if (underEmulator())
        GTEST_SKIP() << "run-sim starts the programs itself, not under the emulator";
    ASSERT_TRUE(script.startLogged(ZORV_RUN_SIM_PATH, {"--root", sim.path(), "--bin", ZORV_BUILD_DIR},
                                   {httpApiPort()}, output));
    ASSERT_TRUE(waitFor([&] { return textOf(output).find("Ctrl-C stops everything.") != std::string::npos
                                     || !script.running(); },
                        kSimWait))
        << textOf(output);
    ASSERT_TRUE(script.running()) << textOf(output);
    const std::string said = textOf(output);
    EXPECT_NE(std::string::npos, said.find(sim.path() + "/var/sim/panel.png"));
    EXPECT_NE(std::string::npos, said.find("key press 34"));
    EXPECT_NE(std::string::npos, said.find("key knob +1"));

    // A user who types the guide's zorv-regctl command while the script waits for the daemon holds the default
    // PC task meanwhile (a watch holds it for good): the script's own wait must not need it.
    Party user;
    ASSERT_EQ(0, user.start(kDefaultPcTask));

    // A new device: the panel asks for its language; the knob marks 中文 and OK chooses it, as the guide says.
    const std::string picture = sim.at("/var/sim/panel.png");
    const std::string texts = sim.at("/var/sim/panel.txt");
    ASSERT_TRUE(waitFor([&] { return textOf(texts).find("window=dialog_languageSelect") == 0; }, 20s));
    const std::string before = readFile(picture);
    EXPECT_FALSE(before.empty());
    ASSERT_NE(std::string::npos, said.find("(key knob +1), which marks 中文, then OK"));
    ASSERT_EQ(0, sim.devsim({"key", "knob", "+1"}).status);
    ASSERT_EQ(0, sim.devsim({"key", "press", "34"}).status);
    ASSERT_EQ(0, sim.devsim({"key", "release", "34"}).status);
    ASSERT_TRUE(waitFor([&] { return textOf(texts).find("window=MainWindow") == 0; }, 20s)) << textOf(texts);
    EXPECT_TRUE(waitFor([&] { return textOf(texts).find("\nlabScreen=屏幕\n") != std::string::npos; }, 10s))
        << textOf(texts);
    EXPECT_NE(before, readFile(picture));
    // The panel's link was its last start-up step; the daemon's power-up waited for it.
    EXPECT_TRUE(waitFor([&] { return textOf(output).find("run-sim: the daemon answers") != std::string::npos; },
                        kSimWait))
        << textOf(output);
    user.stop();

    // The guide's PC write locks the panel, and each way out it prints ends the lock.
    const std::string write = guideCommand(said, "# window 0 at 0,0 1920x1080");
    const std::string heartbeatLine = guideCommand(said, "# a PC's heartbeat");
    const std::string cable = guideCommand(said, "# a cable plugged and pulled");
    ASSERT_FALSE(write.empty()) << said;
    ASSERT_FALSE(heartbeatLine.empty()) << said;
    ASSERT_FALSE(cable.empty()) << said;
    ASSERT_TRUE(runLine(write));
    // Sound: the write's copy reaches the panel in milliseconds, and its lock is in the item file at the store's next
    // flush, a second later (under the thread sanitizer too); the fault, a write that does not lock the panel (its
    // copy lost, or the lock undone within the same second), never brings it.
    ASSERT_TRUE(lockIs(sim, "1", 20s));
    const auto heartbeat = std::chrono::steady_clock::now();
    ASSERT_TRUE(runLine(heartbeatLine));
    // The watch lets 16 s pass without a heartbeat; then the item file is written within a second.
    EXPECT_TRUE(lockIs(sim, "0", 30s));
    // And not before: sound, the watch gives the panel back 16 s after the heartbeat reached it; the faults, a lock
    // undone by the panel's first look at its links or by its 5 s unlock, end it within 6 s of the write.
    const auto held = std::chrono::steady_clock::now() - heartbeat;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::seconds>(held).count(), 12)
        << "the PC's lock ended before its watch ran out";
    ASSERT_TRUE(runLine(write));
    ASSERT_TRUE(lockIs(sim, "1", 20s));
    ASSERT_TRUE(runLine(cable));
    EXPECT_TRUE(lockIs(sim, "0", 10s));

    EXPECT_TRUE(script.signal(SIGTERM));
    EXPECT_NE(-1, script.wait(20s));
    EXPECT_NE(std::string::npos, textOf(output).find("run-sim: stopped"));
    EXPECT_FALSE(socketAccepts(sim.at("/run/qipc.sock"), SOCK_SEQPACKET));
}

bool writeProgram(const std::string& path, const std::string& text)
{
    return writeFile(path, text) && ::chmod(path.c_str(), 0755) == 0;
}

// The words after "--target" on the line of the log that builds.
std::set<std::string> builtTargets(const std::string& log)
{
    std::istringstream lines(log);
    std::string line;
    std::set<std::string> targets;
    while (std::getline(lines, line)) {
        if (line.compare(0, 8, "--build ") != 0)
            continue;
        std::istringstream words(line);
        std::string word;
        bool named = false;
        while (words >> word) {
            if (named)
                targets.insert(word);
            named = named || word == "--target";
        }
        if (!named)
            targets.insert("(every target)");
    }
    return targets;
}

TEST_F(RunSim, AFirstStartBuildsOnlyTheProgramsItRuns)
{
    if (underEmulator())
        GTEST_SKIP() << "run-sim starts the programs itself, not under the emulator";
    // A checkout of the scripts without a build. Its cmake notes what it is asked to do, and builds a target by
    // linking that program of this build tree into place; so only what the script had built can start. Every
    // package is installed.
    const std::string top = sim.at("/checkout");
    const std::string scripts = std::string(ZORV_RUN_SIM_PATH).substr(0, std::string(ZORV_RUN_SIM_PATH).rfind('/'));
    ASSERT_TRUE(writeProgram(top + "/scripts/run-sim", readFile(scripts + "/run-sim")));
    ASSERT_TRUE(writeFile(top + "/scripts/lib.sh", readFile(scripts + "/lib.sh")));
    const std::string log = sim.at("/cmake.log");
    ASSERT_TRUE(writeProgram(top + "/bin/cmake",
                             "#!/bin/sh\n"
                             "echo \"$*\" >>'" + log + "'\n"
                             "[ \"$1\" = --build ] || exit 0\n"
                             "while [ $# -gt 0 ] && [ \"$1\" != --target ]; do shift; done\n"
                             "[ $# -gt 0 ] && shift\n"
                             "for t in \"$@\"; do\n"
                             "  p=$(cd '" ZORV_BUILD_DIR "' && find . -name \"$t\" -type f -perm -u+x | head -n 1)\n"
                             "  [ -n \"$p\" ] || exit 1\n"
                             "  mkdir -p '" + top + "/build/dev/'\"$(dirname \"$p\")\"\n"
                             "  ln -sf '" ZORV_BUILD_DIR "/'\"$p\" '" + top + "/build/dev/'\"$p\"\n"
                             "done\n"));
    ASSERT_TRUE(writeProgram(top + "/bin/dpkg-query", "#!/bin/sh\nprintf 'install ok installed'\n"));

    const char* path = std::getenv("PATH");
    ASSERT_TRUE(script.startLogged(top + "/scripts/run-sim", {"--root", sim.path()},
                                   {httpApiPort(), "PATH=" + top + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin")},
                                   output));
    ASSERT_TRUE(waitFor([&] { return textOf(output).find("Ctrl-C stops everything.") != std::string::npos
                                     || !script.running(); },
                        kSimWait))
        << textOf(output);
    EXPECT_TRUE(script.running()) << textOf(output);
    EXPECT_TRUE(fileExists(sim.at("/var/sim/panel.png")));
    EXPECT_EQ((std::set<std::string> {"fpx", "gridd", "zorv-devsim", "zorv-httpapi", "zorv-regctl", "zorv-relay"}),
              builtTargets(textOf(log)))
        << textOf(log);

    EXPECT_TRUE(script.signal(SIGTERM));
    EXPECT_NE(-1, script.wait(20s));
}

} // namespace
} // namespace zorv::test
