// The panel on the host: a real fpx process in a fresh device root, worked through its keypad FIFO with
// `zorv-devsim key` as a person would, without the daemon. Through the first-start language dialog to the home
// window; through the preset page's scene choice and the message box after it, and on with the page below; and
// through the lock and its indicator, whose two seconds lose no key. Every key the panel reads reaches a window:
// the panel's log ("activeWid ...") names the window of each, and never says "null == activeWid".

#include "simtest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zorv::test::ChildProcess;

// The panel under the sanitizers starts in a few seconds, under the emulator in ten or more.
const std::chrono::milliseconds kWait = zorv::test::underEmulator() ? 90s : 30s;
constexpr int kOk = 34;
constexpr int kEsc = 35;
constexpr int kKnobRight = 33;
constexpr int kPreset = 17;

class PanelKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, m_sim.devsim({"prepare"}).status);
        // The platform's flag that the panel waits for at start.
        ASSERT_TRUE(zorv::test::writeFile(m_sim.at("/etc/init.d/flag_fpgaspi"), ""));
        m_panel.setOutput(logPath());
        ASSERT_TRUE(
            m_panel.start(FPX_PATH, {"-snapshot"}, {"ZORV_ROOT=" + m_sim.path(), "QT_QPA_PLATFORM=offscreen"}));
    }
    void TearDown() override
    {
        m_panel.stop();
        if (HasFailure()) {
            const std::string all = log();
            std::printf("--- the panel's log, its end:\n%s\n", all.substr(all.size() > 6000 ? all.size() - 6000 : 0).c_str());
        }
    }

    std::string logPath() const { return m_sim.at("/var/sim/fpx.log"); }
    std::string log() const { return zorv::test::readFile(logPath()); }
    bool logShows(const std::string& text, std::chrono::milliseconds timeout = kWait)
    {
        return zorv::test::waitFor([&] { return log().find(text) != std::string::npos || !m_panel.running(); },
                                   timeout, 5ms)
               && log().find(text) != std::string::npos;
    }

    void key(const std::string& what, int code)
    {
        ASSERT_EQ(0, m_sim.devsim({"key", what, std::to_string(code)}).status) << what << " " << code;
    }
    void press(int code)
    {
        key("press", code);
        key("release", code);
    }

    // The window a key pressed and released goes to, as the panel hands its press over: "null" when the panel
    // had no window for it, "" when the panel did not take both records.
    std::string windowOfKey(int code)
    {
        const size_t from = log().size();
        press(code);
        static const std::regex delivered("activeWid ([A-Za-z0-9_:]+)\\(|null == activeWid");
        std::vector<std::string> windows;
        const bool came = zorv::test::waitFor(
            [&] {
                const std::string tail = log().substr(from);
                windows.clear();
                for (std::sregex_iterator it(tail.begin(), tail.end(), delivered), end; it != end; ++it)
                    windows.push_back((*it)[1].matched ? (*it)[1].str() : std::string("null"));
                return windows.size() >= 2 || !m_panel.running();
            },
            kWait, 5ms);
        return came && !windows.empty() ? windows.front() : std::string();
    }

    // The window the panel's screen shows ("" before its first picture).
    std::string screenWindow() const
    {
        const std::string text = zorv::test::readFile(m_sim.at("/var/sim/panel.txt"));
        const size_t at = text.find("window=");
        return at == std::string::npos ? std::string() : text.substr(at + 7, text.find('\n', at) - at - 7);
    }
    // A person presses a key once the screen shows the window it is meant for: under the emulator a dialog opens
    // slower than a next key at the host's pace would come.
    std::string windowOfKeyOn(const std::string& shown, int code)
    {
        EXPECT_TRUE(zorv::test::waitFor([&] { return screenWindow() == shown || !m_panel.running(); }, kWait, 20ms))
            << "the screen shows " << screenWindow() << ", not " << shown;
        return windowOfKey(code);
    }

    // The value of item `index` in the item file, as the store last wrote it.
    std::string storedValue(int index) const
    {
        const std::string file = zorv::test::readFile(m_sim.at("/usr/zorv/etc/fpx/config/config.xml"));
        const size_t at = file.find("<Items Index=\"" + std::to_string(index) + "\">");
        const size_t value = file.find("<Value>", at);
        const size_t end = file.find("</Value>", value);
        if (at == std::string::npos || value == std::string::npos || end == std::string::npos)
            return "(none)";
        return file.substr(value + 7, end - value - 7);
    }
    bool stores(int index, const std::string& value)
    {
        return zorv::test::waitFor([&] { return storedValue(index) == value; }, kWait, 20ms);
    }

    zorv::test::SimRoot m_sim;
    ChildProcess m_panel;
};

TEST_F(PanelKeys, KeysReachAWindowThroughEveryDialogAndOn)
{
    // First start: the language dialog, then the wait notice, then the home window.
    ASSERT_TRUE(logShows("file is find!"));
    ASSERT_EQ("dialog_languageSelect", windowOfKeyOn("dialog_languageSelect", kOk));
    ASSERT_TRUE(logShows("init OK!"));
    ASSERT_TRUE(stores(1072, "1"));
    ASSERT_EQ("MainWindow", windowOfKeyOn("MainWindow", kKnobRight)); // the second home page
    ASSERT_EQ("MainWindow2", windowOfKeyOn("MainWindow2", 32));         // the knob turned left: back

    // The preset key opens the preset page; OK there the scene choice; its first choice a message box that closes
    // itself. The page under it has the keys again.
    ASSERT_EQ("MainWindow", windowOfKeyOn("MainWindow", kPreset));
    ASSERT_EQ("ZORV::MenuDirectory", windowOfKeyOn("ZORV::MenuDirectory", kOk));
    ASSERT_EQ("Dialog_scene", windowOfKeyOn("Dialog_scene", kOk));
    std::string after;
    ASSERT_TRUE(zorv::test::waitFor(
        [&] {
            after = windowOfKey(kKnobRight);
            return after != "dialog_msgBox";
        },
        kWait, 100ms));
    EXPECT_EQ("ZORV::MenuDirectory", after);
    // The preset page: back to the main menu; the main menu: back to the home window.
    EXPECT_EQ("ZORV::MenuDirectory", windowOfKeyOn("ZORV::MenuDirectory", kEsc));
    EXPECT_EQ("ZORV::MenuDirectory", windowOfKeyOn("ZORV::MenuDirectory", kEsc));
    EXPECT_EQ("MainWindow", windowOfKeyOn("MainWindow", kKnobRight));
    EXPECT_EQ("MainWindow2", windowOfKeyOn("MainWindow2", 32));

    // OK and ESC held together lock the panel; the indicator shows for two seconds and takes no key: a key
    // meanwhile reaches the home window, which shows the lock again.
    const size_t beforeLock = log().size();
    key("press", kOk);
    key("press", kEsc);
    ASSERT_TRUE(zorv::test::waitFor([&] { return log().find("SetLockState End!!!", beforeLock) != std::string::npos; },
                                    kWait, 5ms));
    key("release", kOk);
    key("release", kEsc);
    EXPECT_EQ("MainWindow", windowOfKeyOn("MainWindow", kKnobRight));
    EXPECT_TRUE(stores(3232, "1"));
    // Held again, after the indicator has gone: the panel is unlocked.
    key("press", kOk);
    key("press", kEsc);
    EXPECT_TRUE(stores(3232, "0"));
    key("release", kOk);
    key("release", kEsc);
    EXPECT_EQ("MainWindow", windowOfKeyOn("MainWindow", kKnobRight));

    EXPECT_EQ(std::string::npos, log().find("null == activeWid"));
    EXPECT_TRUE(m_panel.running());
}

} // namespace
