/*
 * Reads key records from the keypad on a thread of its own, tells short presses, long presses and
 * combinations apart, and drives the panel's LEDs. handleRecord() arms a timer when a key goes
 * down and cancels it on release; OnTimerEvent() reports the holds. They share m_listTimer under
 * m_pressMutex and hand events to the GUI thread through post(). The LED half keeps a live and a
 * saved table under m_ledMutex and turns them into mask requests. InitKeyDriver() has to come
 * before the thread starts, as a pass already waiting does not notice a device opened later.
 */
#include "keyevent.h"

#include "TimerWrapper.h"
#include "activewindowkeeper.h"
#include "guithread.h"
#include "zorv_devfile.h"
#include "zorv_keypad.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/select.h>
#include <unistd.h>

namespace {
// Tests wait on it: a record that posts no event is handled only once this has counted it.
std::atomic<uint64_t> g_recordsHandled {0};
// And on this one to see the thread idle: each pass of its loop counts.
std::atomic<uint64_t> g_passes {0};
} // namespace

using ZORV::enLedStatus;
using ZORV::LedStatus;

namespace {

constexpr int kReadBufferSize = 512;
constexpr unsigned long kPassMs = 5;    // every pass of the key thread sleeps this long first
constexpr int kFiredInCombination = -2; // counts as armed; no timer of the service has this id

// The GUI-thread object key events are handed over to; created with the driver, on the GUI thread.
QObject* g_keyContext = nullptr;

// The two knob codes lie inside the range but get no timer, so a knob never gives a long press.
bool hasLongPressTimer(unsigned char code)
{
    return code >= ZORV::KEY_LAYER_MAIN && code <= ZORV::KEY_ESC && code != ZORV::KEY_KNOB_LEFT
           && code != ZORV::KEY_KNOB_RIGHT;
}

bool inLongPressRange(unsigned char code) { return code >= ZORV::KEY_LAYER_MAIN && code <= ZORV::KEY_ESC; }

// Writes the lowest byte first whatever the processor's own byte order: 0x0102 at index 3 puts 02
// 01 00 00 into bytes 12 to 15.
void putWord(uint8_t* record, int index, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        record[4 * index + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

KeyEvent* KeyEvent::m_instance = nullptr;
std::atomic<QApplication*> KeyEvent::m_pApplication {nullptr};
QList<LongPress> KeyEvent::m_listTimer;
QList<LedStatus> KeyEvent::m_listLed;
QList<LedStatus> KeyEvent::m_listLedSave;
bool KeyEvent::m_bLight = false;
bool KeyEvent::m_bFiber = false;
bool KeyEvent::m_bTest = false;
bool KeyEvent::m_LenBlinkFlg = false;
std::mutex KeyEvent::m_pressMutex;
// Recursive because the blink timer and the light modes call SendLedBitMap() while they hold it; a
// plain mutex would lock up there.
std::recursive_mutex KeyEvent::m_ledMutex;

// The context object is made before the driver that posts to it. The check takes no lock, so the
// first call has to be finished before other threads call.
KeyEvent* KeyEvent::getInstance()
{
    if (m_instance == nullptr) {
        g_keyContext = new QObject;
        m_instance = new KeyEvent;
        m_instance->InitLedStatus();
    }
    return m_instance;
}

KeyEvent::KeyEvent() : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) { TIMER_Initialize(); }

KeyEvent::~KeyEvent()
{
    TIMER_UnInitialize();
    quit();
    stopThread();
    // Closed only after the thread has ended, since its select() may be waiting on this descriptor
    // until then.
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void KeyEvent::stopThread()
{
    // Requested before the wake-up is written, so that the woken thread finds the request at the
    // top of its loop.
    requestInterruption();
    // The thread waits for the device without a time limit: the wake-up ends its wait.
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        if (::write(m_wakeFd, &one, sizeof one) < 0)
            qDebug() << "key thread wake-up failed";
    }
    wait();
    uint64_t pending = 0;
    // run() never reads the wake-up, so it is taken out here; left in, it would end every wait of
    // a restarted thread at once. The read resets the counter and the next one fails instead of
    // blocking, because the descriptor is non-blocking.
    while (m_wakeFd >= 0 && ::read(m_wakeFd, &pending, sizeof pending) > 0) {
    }
}

int KeyEvent::InitLedStatus()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
        for (int i = 0; i < kLedCount; ++i) {
            // Entry i belongs to LED i; the rest of the code uses the LED number as the index.
            m_listLed.append({static_cast<unsigned char>(i), ZORV::LED_OFF});
            m_listLedSave.append({static_cast<unsigned char>(i), ZORV::LED_OFF});
        }
        m_LenBlinkFlg = false;
    }
    return TIMER_SetTimer(kBlinkMs, kTimerPeriodic, &KeyEvent::OnTimerLedEvent, nullptr, &m_blinkTimer);
}

bool KeyEvent::InitKeyDriver(QApplication* app)
{
    if (app == nullptr)
        return false;
    // Stored before the device is opened, so LED commands pass their application check even when
    // the opening fails.
    m_pApplication.store(app);
    m_fd.store(zorv_dev_open(ZORV_KEYPAD_DEVICE, O_RDONLY));
    if (m_fd.load() < 0)
        return false;
    std::lock_guard<std::mutex> lock(m_pressMutex);
    m_listTimer.reserve(kKeyCount);
    return true;
}

void KeyEvent::run()
{
    {
        // Filled before the first record is read: handleRecord() indexes the table by key code
        // without a size check.
        std::lock_guard<std::mutex> lock(m_pressMutex);
        m_listTimer.clear();
        for (int i = 0; i < kKeyCount; ++i)
            m_listTimer.append(LongPress());
    }
    uint8_t buffer[kReadBufferSize] = {};
    while (true) {
        if (isInterruptionRequested()) {
            // The exchange hands the descriptor to one closer only; ResetForTest() takes it the
            // same way.
            const int fd = m_fd.exchange(-1);
            if (fd >= 0)
                zorv_dev_close(fd);
            return;
        }
        QThread::msleep(kPassMs);
        g_passes.fetch_add(1);
        // Until a record can be read or the thread is to stop: an idle keypad costs no wake-ups. Without a device
        // only the stop is waited for.
        const int fd = m_fd.load();
        // Built anew on each pass because select() overwrites the set with its result.
        fd_set readable;
        FD_ZERO(&readable);
        int highest = -1;
        if (fd >= 0) {
            FD_SET(fd, &readable);
            highest = fd;
        }
        if (m_wakeFd >= 0) {
            FD_SET(m_wakeFd, &readable);
            highest = std::max(highest, m_wakeFd);
        }
        if (highest < 0)
            continue;
        const int ready = ::select(highest + 1, &readable, nullptr, nullptr, nullptr);
        // A failed wait and a wake-up both go back to the loop's start, where the stop request is
        // looked at.
        if (ready <= 0 || fd < 0 || !FD_ISSET(fd, &readable))
            continue;
        const ssize_t n = zorv_dev_read(fd, buffer, sizeof buffer);
        if (n <= 0)
            continue;
        // Two bytes make a record, low byte first: 05 01 becomes 0x0105, which is key code 5 with
        // speed 1. An odd byte at the end is dropped.
        for (ssize_t i = 0; i + 1 < n; i += 2) {
            handleRecord(static_cast<uint16_t>(buffer[i] | buffer[i + 1] << 8));
            g_recordsHandled.fetch_add(1);
        }
    }
}

void KeyEvent::handleRecord(uint16_t record)
{
    const auto code = static_cast<unsigned char>(record & 0xFF);
    const auto speed = static_cast<unsigned char>(record >> 8);
    qDebug() << "uKey == " << static_cast<int>(code);
    // The key-up flag is taken off first, so that a press and its release are checked as the same
    // key.
    const auto key = static_cast<unsigned char>(code & ~ZORV_KEYPAD_KEY_UP);
    if (!ZORV::isDeviceKey(key)) {
        // No key of the panel sends it; the keys 18 to 20 are made by the program, never by the keypad.
        qDebug() << "unknown key code" << static_cast<int>(code) << "ignored";
        return;
    }
    if ((code & ZORV_KEYPAD_KEY_UP) == 0) {
        if (hasLongPressTimer(key)) {
            qDebug() << "TIMER_SetTimer == " << static_cast<int>(key);
            // Held across the scheduling, so that the timer cannot fire before its id is in the table.
            std::lock_guard<std::mutex> lock(m_pressMutex);
            int id = -1;
            TIMER_SetTimer(kLongPressMs, 0, &KeyEvent::OnTimerEvent, nullptr, &id);
            m_listTimer[key].timerId = id;
            // A new press forgets an earlier long press; otherwise its release would be swallowed.
            m_listTimer[key].fired = false;
        }
        post(ZORV::KEY_PRESS, key, speed, false);
        return;
    }
    if (!inLongPressRange(key)) {
        post(ZORV::KEY_RELEASE, key, speed, false);
        return;
    }
    std::lock_guard<std::mutex> lock(m_pressMutex);
    LongPress& entry = m_listTimer[key];
    // The hold has already been reported or counted towards a combination, so the release is not
    // posted. KEY_PRESET is the exception: its release is posted even then.
    if (entry.fired) {
        entry.fired = false;
        if (entry.timerId == kFiredInCombination)
            entry.timerId = -1; // up again: no longer part of a combination
        if (key != ZORV::KEY_PRESET)
            return;
    }
    if (entry.timerId != -1) {
        qDebug() << "TIMER_CancelTimer == " << static_cast<int>(key);
        TIMER_CancelTimer(entry.timerId);
        // A timer that fires while this lock is held looks for its id afterwards, finds it gone
        // and reports nothing.
        entry.timerId = -1;
    }
    post(ZORV::KEY_RELEASE, key, speed, false);
}

void KeyEvent::OnTimerEvent(int timerId, void*)
{
    std::lock_guard<std::mutex> lock(m_pressMutex);
    // The table is empty until the thread has filled it and again after ResetForTest().
    if (m_listTimer.size() < kKeyCount)
        return;
    int k = ZORV::KEY_LAYER_MAIN;
    while (k <= ZORV::KEY_ESC && m_listTimer[k].timerId != timerId)
        ++k;
    if (k > ZORV::KEY_ESC)
        return;
    qDebug() << "OnTimerEvent == " << k;
    // Armed means that the key is down with its timer running, or that its timer fired while a
    // combination was still open.
    auto armed = [](int code) { return m_listTimer[code].timerId != -1; };
    QList<int> combination;
    unsigned char result = 0;
    // Say OK goes down and ESC 100 ms later, both held. OK's timer finds ESC armed, marks OK as
    // fired and waits; ESC's timer then finds both fired and KEY_LOCK is posted. Had OK been
    // released in between, it would no longer be armed and ESC would give its own long press.
    if ((k == ZORV::KEY_ESC && armed(ZORV::KEY_OK)) || (k == ZORV::KEY_OK && armed(ZORV::KEY_ESC))) {
        combination = {ZORV::KEY_OK, ZORV::KEY_ESC};
        result = ZORV::KEY_LOCK;
    } else if ((k == ZORV::KEY_INPUT_HDMI1 && armed(ZORV::KEY_INPUT_DVI1) && armed(ZORV::KEY_PRESET))
               || (k == ZORV::KEY_INPUT_DVI1 && armed(ZORV::KEY_INPUT_HDMI1) && armed(ZORV::KEY_PRESET))
               || (k == ZORV::KEY_PRESET && armed(ZORV::KEY_INPUT_HDMI1) && armed(ZORV::KEY_INPUT_DVI1))) {
        combination = {ZORV::KEY_INPUT_HDMI1, ZORV::KEY_INPUT_DVI1, ZORV::KEY_PRESET};
        result = ZORV::KEY_SELF_TEST;
    }
    if (combination.isEmpty()) {
        // The key counts as fired but no longer as armed, so a key pressed later cannot form a
        // combination with it.
        post(ZORV::KEY_LONG_PRESS, static_cast<unsigned char>(k), 1, true);
        m_listTimer[k].timerId = -1;
        m_listTimer[k].fired = true;
        return;
    }
    // The key's timer is done; it stays armed for the combination under an id no other timer can be given.
    m_listTimer[k].fired = true;
    m_listTimer[k].timerId = kFiredInCombination;
    for (int c : combination) {
        if (!m_listTimer[c].fired)
            return; // the last key's timer completes the combination
    }
    post(ZORV::KEY_LONG_PRESS, result, 1, true);
    // All keys of the combination are disarmed but stay marked as fired, so their releases are
    // handled like those after a single long press.
    for (int c : combination) {
        m_listTimer[c].timerId = -1;
        m_listTimer[c].fired = true;
    }
}

void KeyEvent::post(ZORV::KEY_TYPE type, unsigned char key, unsigned char speed, bool longPress)
{
    // The active window is a GUI-thread value, not to be read from the key and timer threads: the event goes to
    // the window active when the hand-over runs.
    ZORV::GuiThread::post(g_keyContext, [type, key, speed, longPress] { deliver(type, key, speed, longPress); });
}

void KeyEvent::deliver(ZORV::KEY_TYPE type, unsigned char key, unsigned char speed, bool longPress)
{
    QWidget* active = ZORV::ActiveWindowKeeper::activeWindow();
    if (active == nullptr) {
        qDebug() << "null == activeWid";
        return;
    }
    qDebug() << "activeWid" << active;
    // Qt takes over the posted event and deletes it after delivery, so it has to be allocated on
    // the heap.
    QCoreApplication::postEvent(active, new KeypadEvent(type, key, speed, longPress));
}

// ---------------------------------------------------------------------------------------------------------------
// LEDs

void KeyEvent::BuildLedRequest(uint16_t mask, bool on, uint8_t* record)
{
    for (int i = 0; i < ZORV_KEYPAD_LED_RECORD_SIZE; ++i)
        record[i] = 0;
    putWord(record, ZORV_KEYPAD_LED_WORD_SIZE, ZORV_KEYPAD_LED_RECORD_SIZE);
    putWord(record, ZORV_KEYPAD_LED_WORD_KIND, ZORV_KEYPAD_LED_KIND);
    // The mask is split over two words: LED 9 is bit 0x0200, which gives 0 in the low word and 2
    // in the high one.
    putWord(record, ZORV_KEYPAD_LED_WORD_MASK_LOW, mask & 0xFFu);
    putWord(record, ZORV_KEYPAD_LED_WORD_MASK_HIGH, mask >> 8);
    putWord(record, ZORV_KEYPAD_LED_WORD_SWITCH, on ? ZORV_KEYPAD_LED_ON : ZORV_KEYPAD_LED_OFF);
}

// Opens the device for this one request and closes it again on every path, independently of the
// descriptor the key thread reads. Returns 0 on success and 1 when opening or the request fails.
int KeyEvent::sendLedRequest(uint16_t mask, bool on)
{
    uint8_t record[ZORV_KEYPAD_LED_RECORD_SIZE];
    BuildLedRequest(mask, on, record);
    // One try: a device that fails is reported to the caller, not asked again.
    const int fd = zorv_dev_open(ZORV_KEYPAD_DEVICE, O_RDWR);
    if (fd < 0) {
        std::printf("fail to open\n");
        std::fflush(stdout);
        return 1;
    }
    if (zorv_dev_ioctl(fd, ZORV_KEYPAD_LED_IOCTL, record) < 0) {
        std::printf("fail to ioctl a led light\n");
        std::fflush(stdout);
        zorv_dev_close(fd);
        return 1;
    }
    zorv_dev_close(fd);
    return 0;
}

// Bits follow the position in the list, not the entry's own LED number. A blinking LED is counted
// for any state asked for: with LED 0 on, LED 1 off and LED 2 blinking, LED_ON gives 0x05 and
// LED_OFF gives 0x06.
uint16_t KeyEvent::maskOf(enLedStatus state, const QList<LedStatus>& list)
{
    uint16_t mask = 0;
    for (int i = 0; i < list.size() && i < kLedCount; ++i) {
        if (list[i].state == state || list[i].state == ZORV::LED_BLINK)
            mask = static_cast<uint16_t>(mask | 1u << i);
    }
    return mask;
}

QList<LedStatus> KeyEvent::allLeds(enLedStatus state)
{
    QList<LedStatus> list;
    for (int i = 0; i < kLedCount; ++i)
        list.append({static_cast<unsigned char>(i), state});
    return list;
}

int KeyEvent::SendLedCommand(unsigned char led, enLedStatus state)
{
    if (m_pApplication.load() == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    // During a mode only the saved table takes the change and the device is not touched, so the
    // mode's picture stays.
    if (m_bFiber || m_bLight || m_bTest) {
        // Shown when the mode ends.
        if (led < kLedCount && led < m_listLedSave.size())
            m_listLedSave[led].state = state;
        return 0;
    }
    if (led < kLedCount && led < m_listLed.size())
        m_listLed[led].state = state;
    const uint16_t mask = led < kLedCount ? static_cast<uint16_t>(1u << led) : 0;
    // A blinking LED is switched on right away; the blink timer takes over from its next tick. A
    // number outside the range gives an empty mask.
    return sendLedRequest(mask, state != ZORV::LED_OFF);
}

// Goes to the device without touching either table and regardless of the modes, so the recorded
// state of the LED survives a brief flash.
int KeyEvent::SendLedCommandOnce(unsigned char led, enLedStatus state)
{
    if (m_pApplication.load() == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    const uint16_t mask = led < kLedCount ? static_cast<uint16_t>(1u << led) : 0;
    return sendLedRequest(mask, state != ZORV::LED_OFF);
}

// Unlike SendLedCommand() it writes the live table and the device even while a mode is on, so
// single LEDs can be lit after LightAllOff().
int KeyEvent::SendLedCommandTest(unsigned char led, enLedStatus state)
{
    if (m_pApplication.load() == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    if (led < kLedCount && led < m_listLed.size())
        m_listLed[led].state = state;
    const uint16_t mask = led < kLedCount ? static_cast<uint16_t>(1u << led) : 0;
    return sendLedRequest(mask, state != ZORV::LED_OFF);
}

int KeyEvent::SendLedBitMap(enLedStatus state, QList<LedStatus> list)
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    return sendLedRequest(maskOf(state, list), state != ZORV::LED_OFF);
}

void KeyEvent::OnTimerLedEvent(int, void*)
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    const bool dark = m_LenBlinkFlg;
    // The steady LEDs get the opposite of the state that is sent, which keeps them out of the
    // mask. With LEDs 2 and 5 blinking, the mask is 0x24 on every tick: one tick switches them
    // off, the next one on.
    QList<LedStatus> list = allLeds(dark ? ZORV::LED_OFF : ZORV::LED_ON);
    bool blinking = false;
    for (int i = 0; i < kLedCount && i < m_listLed.size(); ++i) {
        if (m_listLed[i].state == ZORV::LED_BLINK) {
            list[i].state = dark ? ZORV::LED_ON : ZORV::LED_OFF;
            blinking = true;
        }
    }
    m_LenBlinkFlg = !dark;
    // With no LED blinking the request would switch nothing; a device that is missing is not asked each second.
    if (!blinking)
        return;
    SendLedBitMap(dark ? ZORV::LED_ON : ZORV::LED_OFF, list);
}

void KeyEvent::LightNumber(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    // A repeated call must stop here: switching on twice would save the mode's own picture over
    // the real states.
    if (m_bLight == on)
        return;
    m_bLight = false;
    // Everything goes dark first, because the requests below only switch LEDs on.
    sendLedRequest(0xFFFF, false);
    if (on) {
        m_listLedSave = m_listLed;
        // The LEDs of the ten number keys.
        for (int i = 0; i < kLedCount && i < m_listLed.size(); ++i) {
            const bool number = (i >= 4 && i <= 10) || i == 12 || i == 13 || i == 15;
            m_listLed[i].state = number ? ZORV::LED_ON : ZORV::LED_OFF;
        }
        SendLedBitMap(ZORV::LED_ON, m_listLed);
        m_bLight = true;
    } else {
        // The saved table also holds the changes SendLedCommand() made during the mode, so they
        // show now. Blinking LEDs are lit at once with the steady ones.
        m_listLed = m_listLedSave;
        SendLedBitMap(ZORV::LED_ON, m_listLed);
    }
}

void KeyEvent::LightFiber(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    if (m_bFiber == on)
        return;
    m_bFiber = false;
    if (on) {
        m_listLedSave = m_listLed;
        // No entry is left blinking, so the blink timer sends nothing while the mode lasts.
        for (LedStatus& s : m_listLed)
            s.state = ZORV::LED_OFF;
        SendLedBitMap(ZORV::LED_OFF, m_listLed);
        m_bFiber = true;
    } else {
        m_listLed = m_listLedSave;
        // Switching on is enough here, since the mode had turned all listed LEDs off.
        SendLedBitMap(ZORV::LED_ON, m_listLed);
    }
}

int KeyEvent::LightAllOff()
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    // With this flag set, SendLedCommand() writes only to the saved table and the panel stays dark
    // for SendLedCommandTest().
    m_bTest = true;
    m_listLedSave = m_listLed;
    for (LedStatus& s : m_listLed)
        s.state = ZORV::LED_OFF;
    SendLedBitMap(ZORV::LED_OFF, m_listLed);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Tests

void KeyEvent::ResetForTest()
{
    KeyEvent* driver = getInstance();
    // The thread has to be gone first: it reads the descriptor and the key table that are cleared
    // below.
    driver->stopThread();
    // A thread that ran has closed the device itself and left -1; one that was never started
    // leaves it open for this call.
    const int fd = driver->m_fd.exchange(-1);
    if (fd >= 0)
        zorv_dev_close(fd);
    m_pApplication.store(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_pressMutex);
        m_listTimer.clear();
    }
    g_recordsHandled.store(0);
    g_passes.store(0);
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    // The blink timer keeps running, but with every LED off its ticks send nothing.
    m_listLed = allLeds(ZORV::LED_OFF);
    m_listLedSave = allLeds(ZORV::LED_OFF);
    m_bLight = m_bFiber = m_bTest = false;
    m_LenBlinkFlg = false;
}

// A record is counted after handleRecord() returns, so its table changes are done by then, while a
// posted event may still be waiting for the GUI thread.
uint64_t KeyEvent::RecordsHandledForTest() { return g_recordsHandled.load(); }

uint64_t KeyEvent::PassesForTest() { return g_passes.load(); }

// Returns a copy taken under the lock; a code outside the table, or a table not filled yet, gives
// a default entry.
LongPress KeyEvent::LongPressForTest(int code)
{
    std::lock_guard<std::mutex> lock(m_pressMutex);
    return code >= 0 && code < m_listTimer.size() ? m_listTimer[code] : LongPress();
}

QList<LedStatus> KeyEvent::LedTableForTest()
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    return m_listLed;
}

QList<LedStatus> KeyEvent::SavedLedTableForTest()
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    return m_listLedSave;
}

bool KeyEvent::NumberLightingForTest()
{
    std::lock_guard<std::recursive_mutex> lock(m_ledMutex);
    return m_bLight;
}
