// The key driver against the keypad as the host plays it: key records written into the FIFO "/dev/keypad0" give
// the key events the active window receives (long presses and the two combinations timed on a clock of the
// test's own, and a long press across a set of the device's clock), and the LED operations give the LED
// requests of var/sim/leds.log, byte for byte.

#include "fpxtest.h"

#include "childprocess.h"
#include "temproot.h"

#include "TimerWrapper.h"
#include "activewindowkeeper.h"
#include "dialog_msgbox.h"
#include "keyevent.h"
#include "wallclock.h"
#include "zorv_devfile.h"
#include "zorv_fault.h"
#include "zorv_keypad.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace {

using namespace zorv::fpxtest;
using namespace std::chrono_literals;
using ZORV::enLedStatus;

// One key event as the window received it.
struct Key {
    int type;
    int key;
    int speed;
    bool longPress;
    bool operator==(const Key& o) const
    {
        return type == o.type && key == o.key && speed == o.speed && longPress == o.longPress;
    }
};

std::ostream& operator<<(std::ostream& os, const Key& k)
{
    return os << "{" << k.type << "," << k.key << "," << k.speed << (k.longPress ? ",long}" : "}");
}

Key press(int key, int speed = 1) { return {0, key, speed, false}; }
Key release(int key, int speed = 1) { return {1, key, speed, false}; }
Key longPress(int key) { return {2, key, 1, true}; }

// A record is sixteen bits: the key code in the low seven, 0x80 for a release, the speed in the
// high byte. down(33, 7) is 0x0721 and up(5) is 0x0185.
uint16_t down(int key, int speed = 1) { return static_cast<uint16_t>(key | speed << 8); }
uint16_t up(int key, int speed = 1) { return static_cast<uint16_t>(key | 0x80 | speed << 8); }

// The active window: it keeps every key event it receives.
class KeyWindow : public QWidget {
public:
    // KeypadEvent has a type() of its own that tells press, release and long press apart, so the
    // Qt event type has to be read through the qualified call. Other events go on to QWidget,
    // which needs them to show and activate the window.
    bool event(QEvent* e) override
    {
        if (auto* k = dynamic_cast<KeypadEvent*>(e)) {
            EXPECT_EQ(1001, static_cast<int>(e->QEvent::type()));
            keys.push_back({k->type(), k->key(), k->KeySpeed(), k->IsLongPress()});
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<Key> keys;
};

// Until the timer service has completed two more ticks: every callback due at the clock's time has run.
void waitForTimerTicks()
{
    // One tick would not do: it may end a pass that began before the caller moved the clock and so
    // missed a callback. With Ticks() at 7 the wait lasts until 9. A timeout ends only this
    // helper, not the calling test.
    const uint64_t start = g_timer.Ticks();
    ASSERT_TRUE(waitFor([start] { return g_timer.Ticks() >= start + 2; }));
}

class KeyDriver : public FpxTest {
protected:
    // A fixture object lives for one test, the clock for the whole suite, hence the static
    // pointer. Derived suites inherit the pair and get a clock of their own unless they hide these
    // functions.
    static void SetUpTestSuite() { s_clock = new VirtualClock; }
    static void TearDownTestSuite()
    {
        delete s_clock;
        s_clock = nullptr;
    }

    // The FIFO has to exist before InitKeyDriver, which fails without the device. The window has
    // to be active before the first record, because keys without an active window are dropped.
    void SetUp() override
    {
        FpxTest::SetUp();
        zorv_fault_clear_all();
        ASSERT_EQ(0, ::mkdir(m_root.at("/dev").c_str(), 0755));
        ASSERT_EQ(0, ::mkfifo(m_root.at("/dev/keypad0").c_str(), 0666));
        KeyEvent::getInstance();
        KeyEvent::ResetForTest();
        m_window.resize(320, 240);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // The driver is reset first, so it has let go of the keypad before the write end is closed.
    // m_writer is -1 in tests that start no driver, and again after a test has closed it itself.
    void TearDown() override
    {
        KeyEvent::ResetForTest();
        if (m_writer >= 0)
            ::close(m_writer);
        zorv_fault_clear_all();
        FpxTest::TearDown();
    }

    void startDriver()
    {
        ASSERT_TRUE(KeyEvent::getInstance()->InitKeyDriver(qApp));
        KeyEvent::getInstance()->start();
        // Opening a FIFO for writing with O_NONBLOCK fails with ENXIO while nobody has it open for
        // reading, so this must follow InitKeyDriver. Without the flag the open would hang instead
        // of failing the test.
        m_writer = ::open(m_root.at("/dev/keypad0").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(m_writer, 0);
    }

    // A record goes out low byte first: down(33, 7), 0x0721, becomes 21 07. All records go in one
    // write call, so the driver can find a press and its release in a single read. m_written
    // counts records, not bytes, to match the driver's counter.
    void write(const std::vector<uint16_t>& records)
    {
        std::vector<uint8_t> bytes;
        for (uint16_t r : records) {
            bytes.push_back(static_cast<uint8_t>(r & 0xFF));
            bytes.push_back(static_cast<uint8_t>(r >> 8));
        }
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(m_writer, bytes.data(), bytes.size()));
        m_written += records.size();
    }

    // Until the driver's thread has handled every record written, those that post no event too.
    bool waitForRecordsHandled()
    {
        return waitFor([this] { return KeyEvent::RecordsHandledForTest() >= m_written; });
    }

    bool waitForKeys(size_t n)
    {
        return waitFor([this, n] { return m_window.keys.size() >= n; });
    }

    // A last record whose event ends the list: nothing posted before it is missed.
    std::vector<Key> keysUpToAMarker()
    {
        // Speed 0xEE appears in no other record, so the marker cannot be taken for a tested key,
        // and key 33 has no long press that could fire later. Records are handled in the order
        // written, so once the marker is last in the list, the events before it have arrived.
        const Key marker = press(33, 0xEE);
        write({down(33, 0xEE)});
        EXPECT_TRUE(waitFor([this, marker] { return !m_window.keys.empty() && m_window.keys.back() == marker; }));
        std::vector<Key> keys = m_window.keys;
        if (!keys.empty())
            keys.pop_back();
        return keys;
    }

    std::string ledLog() const { return zorv::test::readFile(m_root.at("/var/sim/leds.log")); }
    std::string ledState() const { return zorv::test::readFile(m_root.at("/var/sim/leds.state")); }

    static VirtualClock* s_clock;
    zorv::test::TempRoot m_root;
    KeyWindow m_window;
    int m_writer = -1;
    uint64_t m_written = 0; // key records written since the driver was reset
};

VirtualClock* KeyDriver::s_clock = nullptr;

// ---------------------------------------------------------------------------------------------------------------
// Key records to key events

// One step of a timeline: records written (one write), then the clock moved on, then the events so far.
struct Step {
    std::vector<uint16_t> records;
    int advanceMs;
    // The total awaited after the records and before the clock moves. What the move itself
    // triggers counts in the next step: key 6 held three seconds gives 1, 1, 2, and the 2 includes
    // the long press set off by the second step's one millisecond.
    size_t keysAfter;
};

struct Timeline {
    const char* name;
    std::vector<Step> steps;
    std::vector<Key> keys;
};

void PrintTo(const Timeline& t, std::ostream* os) { *os << t.name; }

class KeyTimeline : public KeyDriver, public ::testing::WithParamInterface<Timeline> {};

TEST_P(KeyTimeline, GivesTheKeyEventsOfTheKeypad)
{
    startDriver();
    for (const Step& s : GetParam().steps) {
        if (!s.records.empty())
            write(s.records);
        // The record must be handled at the old time, because a long press is timed from its
        // press. Were the clock moved first, a key meant to be held 3000 ms would start its count
        // after the move and not come due.
        ASSERT_TRUE(waitForRecordsHandled());
        ASSERT_TRUE(waitForKeys(s.keysAfter)) << "after a step, " << m_window.keys.size() << " keys";
        if (s.advanceMs != 0) {
            s_clock->advanceMs(s.advanceMs);
            waitForTimerTicks();
        }
    }
    EXPECT_EQ(GetParam().keys, keysUpToAMarker());
}

// Three seconds of holding make a long press. In the combination of 34 and 35, 34 goes down at 0
// ms and 35 at 1000; 34's own time ends at 3000 with 35 still down and brings no event of its own,
// and by 4000, with 35 held three seconds too, the pair gives the one long press 18. If 34 is let
// go at 3000, its release is silent and 35, alone at 4000, gives its own. Keys 6, 8 and 17 give 19
// in the same way, with only 17 reporting its release.
const Timeline kTimelines[] = {
    {"APressAndAReleaseInOneReadInThatOrder", {{{down(5), up(5)}, 0, 2}}, {press(5), release(5)}},
    {"TheKnobHasNoLongPressAndKeepsItsSpeed",
     {{{down(32, 3), up(32, 3)}, 0, 2}, {{down(33, 7)}, 3000, 3}},
     {press(32, 3), release(32, 3), press(33, 7)}},
    {"AKeyHeldThreeSecondsIsALongPressWithoutARelease",
     {{{down(6, 4)}, 2999, 1}, {{}, 1, 1}, {{up(6)}, 0, 2}},
     {press(6, 4), longPress(6)}},
    {"ThePresetKeyHeldIsReleasedToo", {{{down(17)}, 3000, 1}, {{up(17)}, 0, 3}},
     {press(17), longPress(17), release(17)}},
    {"AKeyReleasedEarlyCancelsItsLongPress", {{{down(2)}, 1000, 1}, {{up(2)}, 3000, 2}}, {press(2), release(2)}},
    {"OkHeldAloneIsItsOwnLongPress", {{{down(34)}, 3000, 1}, {{up(34)}, 0, 2}}, {press(34), longPress(34)}},
    {"OkAndEscHeldTogetherLockThePanelAndNothingElse",
     {{{down(34)}, 1000, 1}, {{down(35)}, 2000, 2}, {{}, 1000, 2}, {{up(34), up(35)}, 0, 3}},
     {press(34), press(35), longPress(18)}},
    {"Keys6And8And17HeldOpenTheSelfTestAndOnly17IsReleased",
     {{{down(6)}, 500, 1}, {{down(8)}, 500, 2}, {{down(17)}, 2000, 3}, {{}, 500, 3}, {{}, 500, 3},
      {{up(6), up(8), up(17)}, 0, 5}},
     {press(6), press(8), press(17), longPress(19), release(17)}},
    {"AKeyWhosePartnersAreUpGetsItsOwnLongPress",
     {{{down(35)}, 1000, 1}, {{down(34), up(34)}, 2000, 3}, {{up(35)}, 3000, 4}},
     {press(35), press(34), release(34), longPress(35)}},
    {"ACombinationKeyReleasedBeforeItsPartnerFiresNoLongerCounts",
     {{{down(34)}, 1000, 1}, {{down(35)}, 2000, 2}, {{up(34)}, 1000, 2}, {{up(35)}, 0, 3}},
     {press(34), press(35), longPress(35)}},
    {"RecordsOfCodesNoKeySendsAreIgnored",
     {{{down(0), down(1), down(18), up(19), down(20), down(21), down(31), down(36), down(127)}, 3000, 0},
      {{down(3)}, 0, 1}},
     {press(3)}},
};

INSTANTIATE_TEST_SUITE_P(Timelines, KeyTimeline, ::testing::ValuesIn(kTimelines),
                         [](const ::testing::TestParamInfo<Timeline>& info) { return info.param.name; });

// On the device's own clock, as the panel runs: its date set while a key is held.
class KeyDriverOnTheDeviceClock : public KeyDriver {
protected:
    // The empty functions hide those of KeyDriver, so this suite creates no virtual clock and
    // s_clock stays null: its tests must not use it.
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}
    // The device's clock only while this root is the test's: the timer thread then reads the environment.
    void SetUp() override
    {
        KeyDriver::SetUp();
        zorv::setWallClockSource(nullptr);
    }
    void TearDown() override
    {
        useHostClock();
        KeyDriver::TearDown();
    }
};

// OK held on a message box, and the date set an hour on meanwhile: the long press is due at once, and the box
// takes it as its answer before a guard of half a second ends it with 99. Unwatched, the set was seen only at the
// timer thread's next look, up to a second later (the LED blink's second).
TEST_F(KeyDriverOnTheDeviceClock, ALongPressMadeDueByASetOfTheDateIsTakenAtOnce)
{
    startDriver();
    dialog_msgBox box(&m_window, "BackupOver", ZORV::MSGBOX_CHECK, 0, QString());
    int answer = -1;
    QObject::connect(&box, &QDialog::finished, [&answer](int result) { answer = result; });
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    waitForTimerTicks(); // the blink runs on the device's clock now
    // Just after a pass the timer thread waits for the blink's next second.
    const uint64_t passes = g_timer.Ticks();
    ASSERT_TRUE(waitFor([passes] { return g_timer.Ticks() > passes; }));
    const uint64_t beforePress = g_timer.Ticks();
    write({down(34)});
    ASSERT_TRUE(waitForRecordsHandled());
    ASSERT_TRUE(waitFor([beforePress] { return g_timer.Ticks() > beforePress; })); // the long press is armed
    // The date may be set only once the long press is armed. Its due time would otherwise be
    // reckoned from the new date and lie three seconds ahead instead of nearly an hour back.
    const timeval now = zorv::wallClockNow();
    ASSERT_EQ(0, zorv::setWallClock(timeval {now.tv_sec + 3600, now.tv_usec}));
    // The guard has to stay shorter than the blink's second: with a longer one, a long press
    // noticed only at the timer thread's next look could still come first.
    QTimer::singleShot(500, &box, [&box] { box.done(99); });
    ASSERT_TRUE(waitFor([&answer] { return answer != -1; }));
    EXPECT_EQ(1, answer);
    write({up(34)});
    ASSERT_TRUE(waitForRecordsHandled());
}

TEST_F(KeyDriver, AnUnknownCodeLeavesADebugLine)
{
    LogCapture log;
    startDriver();
    write({down(40), down(4)});
    ASSERT_TRUE(waitForKeys(1));
    EXPECT_TRUE(log.contains("unknown key code 40 ignored"));
    EXPECT_EQ((std::vector<Key> {press(4)}), keysUpToAMarker());
}

TEST_F(KeyDriver, WithoutAnActiveWindowKeysAreDropped)
{
    LogCapture log;
    startDriver();
    m_window.hide();
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(waitFor([] { return QApplication::activeWindow() == nullptr; }));
    write({down(4)});
    // The log line tells that the key has been dropped. Showing the window earlier could let the
    // key find an active window after all.
    ASSERT_TRUE(waitFor([&log] { return log.contains("null == activeWid"); }));
    m_window.show();
    QApplication::setActiveWindow(&m_window);
    ASSERT_TRUE(waitFor([this] { return QApplication::activeWindow() == &m_window; }));
    EXPECT_EQ((std::vector<Key> {}), keysUpToAMarker());
}

TEST_F(KeyDriver, AnIdleKeypadLeavesTheKeyThreadWaiting)
{
    startDriver();
    write({down(4)});
    ASSERT_TRUE(waitForKeys(1));
    // One more pass is allowed because the thread may still be finishing the one that posted the
    // key. A polling thread would pass many times in half a second. The release that follows shows
    // that the waiting thread still wakes for a record.
    const uint64_t before = KeyEvent::PassesForTest();
    std::this_thread::sleep_for(500ms);
    EXPECT_LE(KeyEvent::PassesForTest() - before, 1u);
    write({up(4)});
    EXPECT_EQ((std::vector<Key> {press(4), release(4)}), keysUpToAMarker());
}

TEST_F(KeyDriver, OnTheHostKeysGoOnAfterADialogCloses)
{
    ZORV::ActiveWindowKeeper::install(qApp);
    startDriver();
    {
        QDialog dialog(&m_window);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.close();
    }
    write({down(4)});
    // The keys are gathered while the keeper is still installed, because the marker too needs
    // m_window as the active window to arrive.
    const std::vector<Key> keys = keysUpToAMarker();
    ZORV::ActiveWindowKeeper::uninstall();
    EXPECT_EQ((std::vector<Key> {press(4)}), keys);
}

TEST_F(KeyDriver, ADeviceThatCannotBeOpenedGivesFalse)
{
    ASSERT_EQ(0, ::unlink(m_root.at("/dev/keypad0").c_str()));
    EXPECT_FALSE(KeyEvent::getInstance()->InitKeyDriver(qApp));
    EXPECT_FALSE(KeyEvent::getInstance()->InitKeyDriver(nullptr));
}

TEST_F(KeyDriver, TheSimulatorsKeyCommandsReachARunningDriver)
{
    startDriver();
    // A call runs the simulator to its end before the next one starts, which fixes the order of
    // the records. A child ended by a signal has no exit status and gives -1, which matches no
    // expected code.
    const auto devsim = [this](const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--root", m_root.path(), "key"};
        all.insert(all.end(), args.begin(), args.end());
        zorv::test::ChildProcess child;
        EXPECT_TRUE(child.start(ZORV_DEVSIM_PATH, all));
        const int status = child.wait(30s);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(0, devsim({"press", "6"}));
    EXPECT_EQ(0, devsim({"knob", "+3", "--speed", "2"}));
    EXPECT_EQ(0, devsim({"knob", "-1"}));
    EXPECT_EQ(0, devsim({"release", "6"}));
    EXPECT_EQ(0, devsim({"hold", "13", "20"}));
    // Knob +3 with speed 2 comes as three presses of key 33 and no release, -1 as one press of key
    // 32. Key 6 is down across both knob commands, yet gives no long press, since the virtual
    // clock does not move.
    EXPECT_EQ((std::vector<Key> {press(6), press(33, 2), press(33, 2), press(33, 2), press(32), release(6),
                                 press(13), release(13)}),
              keysUpToAMarker());
    // A press without a key and a knob step without a sign end with 2. The 3 further down is the
    // answer when no driver has the keypad open.
    EXPECT_EQ(2, devsim({"press"}));
    EXPECT_EQ(2, devsim({"knob", "3"}));
    KeyEvent::ResetForTest(); // the driver lets go of the keypad
    ::close(m_writer);
    // Keeps TearDown from closing the same descriptor number twice, when it might already belong
    // to another file.
    m_writer = -1;
    EXPECT_EQ(3, devsim({"press", "6"}));
}

// ---------------------------------------------------------------------------------------------------------------
// LEDs

// The LED request for a mask as the key driver's record lays it out (nineteen 32-bit words), in the hex form of
// leds.log.
std::string requestHex(uint16_t mask, bool on)
{
    // 76 is the length of the nineteen words in bytes. Words are written low byte first whatever
    // the host's order, so the text opens with 4c000000 and has 152 digits. For mask 0x8421, word
    // 6 holds 0x21 and word 7 holds 0x84.
    uint32_t words[19] = {};
    words[0] = 76;
    words[1] = 6;
    words[6] = mask & 0xFF;
    words[7] = mask >> 8;
    words[10] = on ? 6 : 7;
    std::string hex;
    char byte[3];
    for (uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned>((w >> (8 * i)) & 0xFF));
            hex += byte;
        }
    }
    return hex;
}

std::string logLine(uint16_t mask, bool on)
{
    char head[48];
    std::snprintf(head, sizeof head, "mask=0x%04X switch=%s record=", mask, on ? "on" : "off");
    return head + requestHex(mask, on) + "\n";
}

std::string logOf(std::initializer_list<std::pair<uint16_t, bool>> requests)
{
    std::string log;
    for (const auto& r : requests)
        log += logLine(r.first, r.second);
    return log;
}

TEST(LedRequest, IsTheReadWriteRequest0xB4OfTypeKWith76Bytes)
{
    // Taken apart, 0xC0000000 is read and write, 0x4C the size 76, 0x6B the letter k and 0xB4 the
    // number. The value is written out so that the header's constant is checked against a plain
    // number.
    EXPECT_EQ(0xC04C6BB4UL, static_cast<unsigned long>(_IOWR('k', 0xB4, char[76])));
    EXPECT_EQ(0xC04C6BB4UL, ZORV_KEYPAD_LED_IOCTL);
    uint8_t record[76];
    KeyEvent::BuildLedRequest(0x8421, true, record);
    // 76, 6, four zero words, the mask's two bytes in the low bytes of words 6 and 7, word 10 on.
    std::vector<uint8_t> golden(76, 0);
    golden[0] = 0x4C;
    golden[4] = 0x06;
    golden[24] = 0x21;
    golden[28] = 0x84;
    golden[40] = 0x06;
    EXPECT_EQ(golden, std::vector<uint8_t>(record, record + 76));
    // The buffer still holds 0x84 in byte 28 from the first call, so the zero expected there shows
    // that a build overwrites the whole mask.
    KeyEvent::BuildLedRequest(0x0001, false, record);
    golden[24] = 0x01;
    golden[28] = 0x00;
    golden[40] = 0x07;
    EXPECT_EQ(golden, std::vector<uint8_t>(record, record + 76));
}

class Leds : public KeyDriver {
protected:
    void SetUp() override
    {
        KeyDriver::SetUp();
        // The key thread is not started: the LED operations need only what InitKeyDriver sets up.
        ASSERT_TRUE(KeyEvent::getInstance()->InitKeyDriver(qApp));
        waitForTimerTicks(); // a blink already due has come and gone; the clock stands still from here
    }
};

TEST_F(Leds, OneLedIsSwitchedByOneRequestOfItsMask)
{
    EXPECT_EQ(0, KeyEvent::SendLedCommand(3, ZORV::LED_ON));
    EXPECT_EQ(0, KeyEvent::SendLedCommand(12, ZORV::LED_ON));
    EXPECT_EQ(0, KeyEvent::SendLedCommand(3, ZORV::LED_OFF));
    EXPECT_EQ(0, KeyEvent::SendLedCommand(15, ZORV::LED_BLINK)); // lit at once
    EXPECT_EQ(0, KeyEvent::SendLedCommand(16, ZORV::LED_ON));    // no such LED: an empty mask
    EXPECT_EQ(logOf({{0x0008, true}, {0x1000, true}, {0x0008, false}, {0x8000, true}, {0x0000, true}}), ledLog());
    // Bit n of a mask is LED n, while the state line reads from LED 0 on the left: 12 and 15 are
    // lit, 3 is off again, and 16 changed nothing.
    EXPECT_EQ("0000000000001001\n", ledState());
    const QList<ZORV::LedStatus> table = KeyEvent::LedTableForTest();
    ASSERT_EQ(16, table.size());
    EXPECT_EQ(ZORV::LED_OFF, table[3].state);
    EXPECT_EQ(ZORV::LED_ON, table[12].state);
    EXPECT_EQ(ZORV::LED_BLINK, table[15].state);
}

TEST_F(Leds, ARequestOnceLeavesTheTableAndTheBitMapTakesEveryLedOfTheStateOrBlinking)
{
    EXPECT_EQ(0, KeyEvent::SendLedCommandOnce(11, ZORV::LED_BLINK));
    EXPECT_EQ(0, KeyEvent::SendLedCommandOnce(11, ZORV::LED_OFF));
    EXPECT_EQ(ZORV::LED_OFF, KeyEvent::LedTableForTest()[11].state);
    QList<ZORV::LedStatus> list;
    for (int i = 0; i < 16; ++i)
        list.append({static_cast<unsigned char>(i), i == 1 ? ZORV::LED_ON : i == 9 ? ZORV::LED_BLINK : ZORV::LED_OFF});
    // LED 9 blinks and so counts for both states. On takes LEDs 1 and 9, 0x0002 | 0x0200 = 0x0202;
    // off takes all but LED 1, 0xFFFF - 0x0002 = 0xFFFD.
    EXPECT_EQ(0, KeyEvent::SendLedBitMap(ZORV::LED_ON, list));
    EXPECT_EQ(0, KeyEvent::SendLedBitMap(ZORV::LED_OFF, list));
    EXPECT_EQ(logOf({{0x0800, true}, {0x0800, false}, {0x0202, true}, {0xFFFD, false}}), ledLog());
}

TEST_F(Leds, BeforeTheDriverHasTheApplicationNothingIsSentOrKept)
{
    // The reset takes away the application that SetUp handed over. The operations still answer 0,
    // so a caller cannot tell from the result that nothing was sent.
    KeyEvent::ResetForTest();
    EXPECT_EQ(0, KeyEvent::SendLedCommand(5, ZORV::LED_ON));
    EXPECT_EQ(0, KeyEvent::SendLedCommandOnce(5, ZORV::LED_ON));
    EXPECT_EQ(0, KeyEvent::SendLedCommandTest(5, ZORV::LED_ON));
    EXPECT_EQ(ZORV::LED_OFF, KeyEvent::LedTableForTest()[5].state);
    EXPECT_EQ("", ledLog());
}

TEST_F(Leds, TheNumberKeyModeLightsTheTenNumberKeysAndShowsChangesMadeMeanwhileAtItsEnd)
{
    KeyEvent::SendLedCommand(0, ZORV::LED_ON);
    KeyEvent::LightNumber(true);
    KeyEvent::LightNumber(true); // already on: nothing
    EXPECT_EQ(0, KeyEvent::SendLedCommand(5, ZORV::LED_ON)); // kept for the end of the mode
    EXPECT_EQ(0, KeyEvent::SendLedCommand(0, ZORV::LED_OFF));
    // Entering the mode darkens all sixteen, then lights 0xB7F0: bits 4 to 10, 12, 13 and 15, ten
    // in all. The two commands given during the mode add no request.
    EXPECT_EQ(logOf({{0x0001, true}, {0xFFFF, false}, {0xB7F0, true}}), ledLog());
    EXPECT_EQ("0000111111101101\n", ledState());
    KeyEvent::LightNumber(false);
    // On leaving, everything is darkened again and the table as it now stands is shown: LED 5,
    // turned on meanwhile, is 0x0020, and LED 0, turned off meanwhile, does not come back.
    EXPECT_EQ(logOf({{0x0001, true}, {0xFFFF, false}, {0xB7F0, true}, {0xFFFF, false}, {0x0020, true}}), ledLog());
    EXPECT_EQ("0000010000000000\n", ledState());
}

TEST_F(Leds, TheFiberModeDarkensEveryLedAndRestoresThemAfterwards)
{
    KeyEvent::SendLedCommand(2, ZORV::LED_BLINK);
    KeyEvent::SendLedCommand(14, ZORV::LED_ON);
    KeyEvent::LightFiber(true);
    KeyEvent::LightFiber(true);
    EXPECT_EQ(0, KeyEvent::SendLedCommand(7, ZORV::LED_ON));
    EXPECT_EQ("0000000000000000\n", ledState());
    KeyEvent::LightFiber(false);
    KeyEvent::LightFiber(false);
    // The repeated calls add nothing. The end sends one request, with no darkening first since the
    // LEDs are dark already: 0x4000 for LED 14, 0x0080 for LED 7 switched on meanwhile and 0x0004
    // for the blinking LED 2, together 0x4084.
    EXPECT_EQ(logOf({{0x0004, true}, {0x4000, true}, {0xFFFF, false}, {0x4084, true}}), ledLog());
    EXPECT_EQ("0010000100000010\n", ledState());
    EXPECT_EQ(ZORV::LED_BLINK, KeyEvent::LedTableForTest()[2].state);
}

TEST_F(Leds, TheProductionTestModeDarkensEveryLedAndLightsOnlyTheTestedOnes)
{
    KeyEvent::SendLedCommand(4, ZORV::LED_ON);
    EXPECT_EQ(0, KeyEvent::LightAllOff());
    EXPECT_EQ(0, KeyEvent::SendLedCommand(9, ZORV::LED_ON)); // only kept
    // SendLedCommandTest gets through while the mode holds back SendLedCommand, so only its 0x0040
    // follows the darkening. The state held back for LED 9 goes into the saved table.
    EXPECT_EQ(0, KeyEvent::SendLedCommandTest(6, ZORV::LED_ON));
    EXPECT_EQ(logOf({{0x0010, true}, {0xFFFF, false}, {0x0040, true}}), ledLog());
    EXPECT_EQ("0000001000000000\n", ledState());
    EXPECT_EQ(ZORV::LED_ON, KeyEvent::SavedLedTableForTest()[9].state);
}

TEST_F(Leds, BlinkingLedsAreDarkAndLitInTurnEverySecondAndTheOthersAreLeftAlone)
{
    KeyEvent::SendLedCommand(1, ZORV::LED_ON);
    KeyEvent::SendLedCommand(3, ZORV::LED_BLINK);
    KeyEvent::SendLedCommand(10, ZORV::LED_BLINK);
    const std::string start = logOf({{0x0002, true}, {0x0008, true}, {0x0400, true}});
    waitForTimerTicks();
    const std::string before = ledLog(); // a blink that was due already
    s_clock->advanceMs(1000);
    waitForTimerTicks();
    const std::string first = ledLog().substr(before.size());
    s_clock->advanceMs(1000);
    waitForTimerTicks();
    const std::string second = ledLog().substr(before.size() + first.size());
    EXPECT_EQ(start, before.substr(0, start.size()));
    ASSERT_EQ(1u, static_cast<size_t>(std::count(first.begin(), first.end(), '\n')));
    // Whether the first second darkens or lights depends on how far the blink had got, so both are
    // accepted, and the next must be the opposite. The two blinking LEDs share one request, 0x0008
    // | 0x0400 = 0x0408, and LED 1 is not in it.
    EXPECT_EQ(first == logLine(0x0408, false) ? logLine(0x0408, true) : logLine(0x0408, false), second);
    EXPECT_TRUE(first == logLine(0x0408, false) || first == logLine(0x0408, true));
    EXPECT_EQ('1', ledState()[1]);
}

TEST_F(Leds, WithNoLedBlinkingTheBlinkSendsNothing)
{
    KeyEvent::SendLedCommand(1, ZORV::LED_ON);
    waitForTimerTicks();
    const std::string before = ledLog();
    s_clock->advanceMs(2000);
    waitForTimerTicks();
    EXPECT_EQ(logOf({{0x0002, true}}), before);
    EXPECT_EQ(before, ledLog());
}

struct LedFailure {
    const char* name;
    bool removeDevice;
    const char* fault;
    const char* output;
};

void PrintTo(const LedFailure& f, std::ostream* os) { *os << f.name; }

class LedFailures : public Leds, public ::testing::WithParamInterface<LedFailure> {};

TEST_P(LedFailures, AreReportedOnceWithOneAndTheTableKeepsTheState)
{
    const LedFailure& f = GetParam();
    if (f.removeDevice) {
        ASSERT_EQ(0, ::unlink(m_root.at("/dev/keypad0").c_str()));
    }
    if (f.fault != nullptr) {
        zorv_fault_arm(f.fault, 1);
    }
    ::testing::internal::CaptureStdout();
    // In the first case the device goes away after InitKeyDriver has succeeded, and the command
    // still fails to open it: a LED request opens the device anew. Only this call is captured, so
    // the text must come exactly once.
    const int result = KeyEvent::SendLedCommand(7, ZORV::LED_ON);
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, result);
    EXPECT_EQ(f.output, output);
    EXPECT_EQ(ZORV::LED_ON, KeyEvent::LedTableForTest()[7].state);
    EXPECT_EQ("", ledLog());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LedFailures,
    ::testing::Values(LedFailure {"TheDeviceIsMissing", true, nullptr, "fail to open\n"},
                      LedFailure {"TheDeviceDoesNotOpen", false, ZORV_FAULT_KEYPAD_OPEN, "fail to open\n"},
                      LedFailure {"TheRequestFails", false, ZORV_FAULT_KEYPAD_IOCTL, "fail to ioctl a led light\n"}),
    [](const ::testing::TestParamInfo<LedFailure>& info) { return info.param.name; });

} // namespace
