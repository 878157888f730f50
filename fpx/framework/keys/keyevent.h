#pragma once
// The driver of the front-panel keypad and its 16 key LEDs ("/dev/keypad0"). Its thread reads key records and
// posts one KeypadEvent each to the active window; with the timer service it turns a key held 3000 ms into a long
// press and OK + ESC, or keys 6 + 8 + 17, held together into the keys 18 and 19. It switches LEDs by ioctl,
// blinks them every 1000 ms, and keeps three LED modes in which the LEDs show something else than their states.

#include "keypadevent.h"

#include <QList>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>

class QApplication;

namespace ZORV {

enum enLedStatus : int32_t {
    LED_OFF = 0,
    LED_ON = 1,
    LED_BLINK = 2,
};

struct LedStatus {
    unsigned char led;
    enLedStatus state;
};

} // namespace ZORV

// One entry of the long-press table.
struct LongPress {
    int timerId = -1;   // -1: no long-press timer armed for the key
    bool fired = false; // its long press (or its part of a combination) was reported: its release is not
};

class KeyEvent : public QThread {
    Q_OBJECT

public:
    static constexpr unsigned int kLongPressMs = 3000;
    static constexpr unsigned int kBlinkMs = 1000;
    static constexpr int kKeyCount = 36; // key codes 0 to 35
    static constexpr int kLedCount = 16;

    static KeyEvent* getInstance();
    ~KeyEvent() override;

    int InitLedStatus();
    // Keeps the application (the LED operations do nothing before) and opens the key device; false when it
    // cannot be opened.
    bool InitKeyDriver(QApplication* app);

    static void OnTimerEvent(int timerId, void* userData);
    static void OnTimerLedEvent(int timerId, void* userData);

    // The results: 0 done (or nothing to do), 1 the device did not open or refused the request.
    static int SendLedCommand(unsigned char led, ZORV::enLedStatus state);
    static int SendLedCommandOnce(unsigned char led, ZORV::enLedStatus state);
    static int SendLedCommandTest(unsigned char led, ZORV::enLedStatus state);
    static int SendLedBitMap(ZORV::enLedStatus state, QList<ZORV::LedStatus> list);
    static void LightNumber(bool on);
    static void LightFiber(bool on);
    static int LightAllOff();

    // One 76-byte LED request: the LEDs of `mask` on or off.
    static void BuildLedRequest(uint16_t mask, bool on, uint8_t* record);

    // Tests: stop the thread, close the device, forget the application and go back to all LEDs off with no mode
    // and no long press armed (the blink timer keeps running).
    static void ResetForTest();
    static LongPress LongPressForTest(int code);
    static QList<ZORV::LedStatus> LedTableForTest();
    static QList<ZORV::LedStatus> SavedLedTableForTest();
    static bool NumberLightingForTest(); // the number keys are lit for digit entry
    static uint64_t RecordsHandledForTest(); // key records read and handled since the last reset
    static uint64_t PassesForTest();         // passes of the key thread's loop since the last reset

protected:
    void run() override;

private:
    KeyEvent();
    void handleRecord(uint16_t record);
    // Asks the thread to stop, wakes it from its wait and waits for its end.
    void stopThread();
    static void post(ZORV::KEY_TYPE type, unsigned char key, unsigned char speed, bool longPress);
    // On the GUI thread: the event posted to the window active now, or dropped when there is none.
    static void deliver(ZORV::KEY_TYPE type, unsigned char key, unsigned char speed, bool longPress);
    static int sendLedRequest(uint16_t mask, bool on);
    static uint16_t maskOf(ZORV::enLedStatus state, const QList<ZORV::LedStatus>& list);
    static QList<ZORV::LedStatus> allLeds(ZORV::enLedStatus state);

    std::atomic<int> m_fd {-1}; // the key device; the thread closes it when it stops, tests after that
    int m_wakeFd = -1; // written to wake the thread from its wait for the device
    int m_blinkTimer = 0;

    static KeyEvent* m_instance;
    static std::atomic<QApplication*> m_pApplication;
    static QList<LongPress> m_listTimer;
    static QList<ZORV::LedStatus> m_listLed;
    static QList<ZORV::LedStatus> m_listLedSave;
    static bool m_bLight;
    static bool m_bFiber;
    static bool m_bTest;
    static bool m_LenBlinkFlg; // blink phase: true while the blinking LEDs are dark
    static std::mutex m_pressMutex; // the long-press table
    static std::recursive_mutex m_ledMutex; // the LED tables, the modes and the blink phase
};
