/*
 * Finds the LED, digit and input of a key code by scanning one constant table, and builds the
 * event that carries a key to the widgets. Lookups hold no changing state.
 */
#include "keypadevent.h"

namespace ZORV {

namespace {

// LED, digit and input are numbered independently: code 10 has LED 8, digit 6 and input 4. Keep
// codes unique, since the first match wins.
const KeyInfo kKeys[] = {
    {KEY_LAYER_MAIN, 0, kNoDigit, kNoInput},
    {KEY_LAYER_PIP1, 1, kNoDigit, kNoInput},
    {KEY_LAYER_PIP2, 2, kNoDigit, kNoInput},
    {KEY_SCALE, 3, kNoDigit, kNoInput},
    {KEY_INPUT_HDMI1, 6, 1, 0},
    {KEY_INPUT_HDMI2, 7, 2, 1},
    {KEY_INPUT_DVI1, 4, 3, 2},
    {KEY_INPUT_DVI2, 5, 4, 3},
    {KEY_INPUT_SDI, 8, 6, 4},
    {KEY_INPUT_OPT1_1, 9, 7, 5},
    {KEY_INPUT_OPT1_2, 10, 8, 6},
    {KEY_FN, 11, kNoDigit, kNoInput},
    {KEY_FREEZE, 12, 0, kNoInput},
    {KEY_INPUT_MOSAIC, 13, 9, 7},
    {KEY_TEST_PATTERN, 14, kNoDigit, kNoInput},
    {KEY_PRESET, 15, 5, kNoInput},
};

} // namespace

KeyInfo keyInfo(unsigned char code)
{
    for (const KeyInfo& k : kKeys) {
        if (k.code == code)
            return k;
    }
    // Codes without a row, OK (34) among them, end here.
    return {code, kNoLed, kNoDigit, kNoInput};
}

bool isDeviceKey(unsigned char code)
{
    return (code >= KEY_LAYER_MAIN && code <= KEY_PRESET) || (code >= KEY_KNOB_LEFT && code <= KEY_ESC);
}

} // namespace ZORV

KeypadEvent::KeypadEvent(ZORV::KEY_TYPE type, unsigned char key, unsigned char speed, bool longPress)
    : QEvent(kEventType), m_key(key), m_type(type), m_longPress(longPress), m_speed(speed)
{
}

KeypadEvent::~KeypadEvent() = default;
