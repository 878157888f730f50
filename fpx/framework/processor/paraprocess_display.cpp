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

// One display mode: its item and row, its number, the Fn function that lights the Fn LED on entering it (null
// for none), the Fn functions that switch it off, and its debug text.
struct Mode {
    ItemRow own;
    const char* number;
    const char* fnOn;
    std::initializer_list<const char*> fnOff;
    const char* trace;
};

const Mode kModes[] = {
    {itemRows::kNormal, "0", nullptr, {"2", "3", "4"},
     "ENUM_MENUINDEX_SCREEN_CONTROL_NORMAL_DISPLAY_MENU::: testMode="},
    {itemRows::kFreeze, "1", "3", {"2", "4"}, "ENUM_MENUINDEX_SCREEN_CONTROL_PIC_FROZEN_MENU::: testMode="},
    {itemRows::kFadeToBlack, "2", "2", {"3", "4"}, "ENUM_MENUINDEX_SCREEN_CONTROL_PIC_BLACK_MENU::: testMode="},
    {itemRows::kTestPattern, "3", "4", {"2", "3"}, nullptr},
};

const Mode& modeOf(int item)
{
    for (const Mode& m : kModes) {
        if (m.own.item == item)
            return m;
    }
    return kModes[0];
}

void led(unsigned char number, bool on) { KeyEvent::SendLedCommand(number, on ? LED_ON : LED_OFF); }

} // namespace

void ParaProcess::DisplayModeBody(BodyCall& call)
{
    const Mode& mode = modeOf(call.index);
    const QString fn = GetParaFromIndex(items::kFnFunction);
    if (mode.trace != nullptr)
        qDebug().noquote() << mode.trace + fn;
    for (const char* off : mode.fnOff) {
        if (fn == QLatin1String(off))
            led(kFnLed, false);
    }
    if (mode.fnOn != nullptr && fn == QLatin1String(mode.fnOn))
        led(kFnLed, true);
    led(kFreezeLed, call.index == items::kFreeze);
    led(kTestLed, call.index == items::kTestPattern);

    // Normal display always runs through; the others stop when the device is already in their mode.
    if (call.index != items::kNormal && GetParaFromIndex(items::kDisplayMode) == QLatin1String(mode.number))
        return;

    Rows rows(call.store);
    const auto uncheck = [&rows](ItemRow r) {
        if (rows.mark(r, UNSELECTED))
            rows.refresh(r);
    };
    switch (static_cast<int>(call.index)) {
    case items::kNormal:
        for (const ItemRow r : {itemRows::kFreeze, itemRows::kFadeToBlack}) {
            if (rows.mark(r, UNSELECTED))
                rows.enable(r);
        }
        rows.enable(itemRows::kTestPattern);
        break;
    case items::kFreeze:
    case items::kFadeToBlack:
        uncheck(itemRows::kNormal);
        uncheck(call.index == items::kFreeze ? itemRows::kFadeToBlack : itemRows::kFreeze);
        rows.disable(itemRows::kTestPattern);
        break;
    default: {
        if (call.mode == ENUM_MODE_USER_EDIT) {
            // The pattern of the current group starts with its stored value.
            const QString group = GetParaFromIndex(items::kPatternGroup);
            const int k = QStringList {"0", "1", "2"}.indexOf(group); // pure colour, gradient, grid
            if (k >= 0) {
                qDebug().noquote() << "ENUM_MENUINDEX_TEST_MODE_CUR == " + group;
                rows.send(itemRows::kPatterns[k], GetParaFromIndex(itemRows::kPatterns[k].item));
            }
        }
        uncheck(itemRows::kNormal);
        for (const ItemRow r : {itemRows::kFreeze, itemRows::kFadeToBlack}) {
            if (rows.mark(r, UNSELECTED))
                rows.disable(r);
        }
        break;
    }
    }
    // The row of the mode entered carries the mark, a reported mode as much as a chosen one.
    if (call.index != items::kTestPattern)
        call.store->UpdataItemCurChoice(call.index, SELECTED);
    SaveProcessData(QString::fromLatin1(mode.number), items::kDisplayMode);
    if (call.index != items::kTestPattern)
        standardForwarding(call, mode.own.row);
}

} // namespace ZORV
