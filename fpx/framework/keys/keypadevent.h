#pragma once
// One front-panel key event as the widgets receive it: the key driver posts one per key pressed, released or
// held long, and for the two key combinations. The key codes and what they belong to.

#include <QEvent>
#include <QObject>

#include <cstdint>

namespace ZORV {

// Kind of a key event.
enum KEY_TYPE : int32_t {
    KEY_PRESS = 0,
    KEY_RELEASE = 1,
    KEY_LONG_PRESS = 2,
};

// Key codes of the panel.
enum KeyCode : unsigned char {
    KEY_LAYER_MAIN = 2,
    KEY_LAYER_PIP1 = 3,
    KEY_LAYER_PIP2 = 4,
    KEY_SCALE = 5,
    KEY_INPUT_HDMI1 = 6, // the input keys, by the input each selects (0 to 7)
    KEY_INPUT_HDMI2 = 7,
    KEY_INPUT_DVI1 = 8,
    KEY_INPUT_DVI2 = 9,
    KEY_INPUT_SDI = 10,
    KEY_INPUT_OPT1_1 = 11,
    KEY_INPUT_OPT1_2 = 12,
    KEY_FN = 13,
    KEY_FREEZE = 14,
    KEY_INPUT_MOSAIC = 15,
    KEY_TEST_PATTERN = 16,
    KEY_PRESET = 17,
    KEY_LOCK = 18,         // made by the key driver from OK + ESC held
    KEY_SELF_TEST = 19,    // made by the key driver from keys 6 + 8 + 17 held
    KEY_FACTORY_STEP = 20, // made by the self-test report parser
    KEY_KNOB_LEFT = 32,
    KEY_KNOB_RIGHT = 33,
    KEY_OK = 34,
    KEY_ESC = 35,
};

constexpr int kNoLed = -1;
constexpr int kNoDigit = -1;
constexpr int kNoInput = -1;

// What a key code belongs to: its key LED, the digit it enters while a row is edited, the input it selects.
struct KeyInfo {
    unsigned char code;
    int led;
    int digit;
    int input;
};

// The key of `code`, or one with no LED, digit or input for a code the panel has no key of that kind for.
KeyInfo keyInfo(unsigned char code);
// Whether the keypad itself sends `code` (2 to 17 and 32 to 35); 18 to 20 are made by the program.
bool isDeviceKey(unsigned char code);

} // namespace ZORV

class KeypadEvent : public QEvent {
    Q_GADGET

public:
    static constexpr QEvent::Type kEventType = static_cast<QEvent::Type>(QEvent::User + 1); // 1001

    KeypadEvent(ZORV::KEY_TYPE type, unsigned char key, unsigned char speed, bool longPress);
    ~KeypadEvent() override;

    unsigned char key() const { return m_key; }
    ZORV::KEY_TYPE type() const { return m_type; }
    unsigned char KeySpeed() const { return m_speed; }
    bool IsLongPress() const { return m_longPress; }

private:
    unsigned char m_key;
    ZORV::KEY_TYPE m_type;
    bool m_longPress;
    unsigned char m_speed; // the knob's turning speed, as the device reports it
};
