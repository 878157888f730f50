// Display modes: normal, freeze, fade to black and the test pattern exclude one another. The mode is kept as
// process data 3390; the Fn, freeze and test key LEDs follow it.

#include "paraprocess.h"

#include "keyevent.h"
#include "keypadevent.h"
#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>
#include <QStringList>

namespace ZORV {

namespace {

using namespace steps;

// The LEDs of the Fn, freeze and test keys.
const auto kFnLed = static_cast<unsigned char>(keyInfo(KEY_FN).led);
const auto kFreezeLed = static_cast<unsigned char>(keyInfo(KEY_FREEZE).led);
const auto kTestLed = static_cast<unsigned char>(keyInfo(KEY_TEST_PATTERN).led);
constexpr int kDisplayMode = 3390;
constexpr int kPatternGroup = 3391;
constexpr int kFnFunction = 3208; // position of the Fn function's row among 2345 to 2349

// The display-mode rows, with their row objects.
constexpr int kNormal = 1021;
constexpr int kFreeze = 1022;
constexpr int kBlack = 1023;
constexpr int kTestPattern = 1025;
constexpr int kNormalRow = 102;
constexpr int kFreezeRow = 103;
constexpr int kBlackRow = 104;
constexpr int kTestPatternRow = 106;

// One display mode: its item and row, its number, the Fn function that lights the Fn LED on entering it (null
// for none), the Fn functions that switch it off, and its debug text.
struct Mode {
    int item;
    int row;
    const char* number;
    const char* fnOn;
    std::initializer_list<const char*> fnOff;
    const char* trace;
};

const Mode kModes[] = {
    {kNormal, kNormalRow, "0", nullptr, {"2", "3", "4"},
     "ENUM_MENUINDEX_SCREEN_CONTROL_NORMAL_DISPLAY_MENU::: testMode="},
    {kFreeze, kFreezeRow, "1", "3", {"2", "4"}, "ENUM_MENUINDEX_SCREEN_CONTROL_PIC_FROZEN_MENU::: testMode="},
    {kBlack, kBlackRow, "2", "2", {"3", "4"}, "ENUM_MENUINDEX_SCREEN_CONTROL_PIC_BLACK_MENU::: testMode="},
    {kTestPattern, kTestPatternRow, "3", "4", {"2", "3"}, nullptr},
};

const Mode& modeOf(int item)
{
    for (const Mode& m : kModes) {
        if (m.item == item)
            return m;
    }
    return kModes[0];
}

void led(unsigned char number, bool on) { KeyEvent::SendLedCommand(number, on ? LED_ON : LED_OFF); }

} // namespace

void ParaProcess::DisplayModeBody(BodyCall& call)
{
    const Mode& mode = modeOf(call.index);
    const QString fn = GetParaFromIndex(mi(kFnFunction));
    if (mode.trace != nullptr)
        qDebug().noquote() << mode.trace + fn;
    for (const char* off : mode.fnOff) {
        if (fn == QLatin1String(off))
            led(kFnLed, false);
    }
    if (mode.fnOn != nullptr && fn == QLatin1String(mode.fnOn))
        led(kFnLed, true);
    led(kFreezeLed, call.index == kFreeze);
    led(kTestLed, call.index == kTestPattern);

    // Normal display always runs through; the others stop when the device is already in their mode.
    if (call.index != kNormal && GetParaFromIndex(mi(kDisplayMode)) == QLatin1String(mode.number))
        return;

    Rows rows(call.store);
    const auto uncheck = [&rows](int item, int row) {
        if (rows.mark(item, row, UNSELECTED))
            rows.refresh(item, row);
    };
    switch (static_cast<int>(call.index)) {
    case kNormal:
        for (const auto& r : {std::pair<int, int> {kFreeze, kFreezeRow}, {kBlack, kBlackRow}}) {
            if (rows.mark(r.first, r.second, UNSELECTED))
                rows.enable(r.first, r.second);
        }
        rows.enable(kTestPattern, kTestPatternRow);
        break;
    case kFreeze:
    case kBlack:
        uncheck(kNormal, kNormalRow);
        uncheck(call.index == kFreeze ? kBlack : kFreeze, call.index == kFreeze ? kBlackRow : kFreezeRow);
        rows.disable(kTestPattern, kTestPatternRow);
        break;
    default: {
        if (call.mode == ENUM_MODE_USER_EDIT) {
            // The pattern of the current group starts with its stored value.
            const QString group = GetParaFromIndex(mi(kPatternGroup));
            const int k = QStringList {"0", "1", "2"}.indexOf(group); // pure colour, gradient, grid
            if (k >= 0) {
                qDebug().noquote() << "ENUM_MENUINDEX_TEST_MODE_CUR == " + group;
                rows.send(2326 + k, 199 + k, GetParaFromIndex(mi(2326 + k)));
            }
        }
        uncheck(kNormal, kNormalRow);
        for (const auto& r : {std::pair<int, int> {kFreeze, kFreezeRow}, {kBlack, kBlackRow}}) {
            if (rows.mark(r.first, r.second, UNSELECTED))
                rows.disable(r.first, r.second);
        }
        break;
    }
    }
    // The row of the mode entered carries the mark, a reported mode as much as a chosen one.
    if (call.index != kTestPattern)
        call.store->UpdataItemCurChoice(call.index, SELECTED);
    SaveProcessData(QString::fromLatin1(mode.number), mi(kDisplayMode));
    if (call.index != kTestPattern)
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(mode.row));
}

} // namespace ZORV
