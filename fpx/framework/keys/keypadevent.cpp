#include "keypadevent.h"

namespace ZORV {

namespace {

const KeyInfo kKeys[] = {
    {KEY_LAYER_MAIN, 0, kNoDigit, kNoInput},
    {KEY_LAYER_PIP1, 1, kNoDigit, kNoInput},
    {KEY_LAYER_PIP2, 2, kNoDigit, kNoInput},
    {KEY_SCALE, 3, kNoDigit, kNoInput},
    {6, 6, 1, 0},
    {7, 7, 2, 1},
    {8, 4, 3, 2},
    {9, 5, 4, 3},
    {10, 8, 6, 4},
    {11, 9, 7, 5},
    {12, 10, 8, 6},
    {KEY_FN, 11, kNoDigit, kNoInput},
    {KEY_FREEZE, 12, 0, kNoInput},
    {15, 13, 9, 7},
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
