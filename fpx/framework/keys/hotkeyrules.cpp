/*
 * Turns hot-key presses into row edits, row OK actions and LED commands. Values arrive by two
 * routes: item() asks the parameter processor for an item's current text, while record() fetches a
 * whole record from the item store where a rule also needs option labels or the state of an
 * option. The rules compare these texts with fixed digits and act through setRow() or enterRow();
 * the two refresh functions turn the same texts into LED states. Nothing is remembered between
 * calls, so a toggle is decided from the values read at that moment.
 */
#include "hotkeyrules.h"

#include "keyevent.h"
#include "menuanalysis.h"
#include "paraprocess.h"
#include "zorvuiobject.h"

#include <QTimer>

namespace ZORV::hotkeys {

// The cast gives null for an object of another type too, so callers need just the one null test.
ParaProcess* processor() { return dynamic_cast<ParaProcess*>(ZorvObject::GetObjectFromPool(ENUM_PARAPROCESS)); }

MenuAnalysis* itemStore() { return dynamic_cast<MenuAnalysis*>(ZorvObject::GetObjectFromPool(ENUM_MENUANALYSIS)); }

// An empty text differs from "0" as well as from "1", so a test for "not 0" passes on it.
// refreshLayerLeds() and refreshSourceLeds() test that way and therefore look for the processor
// first.
QString item(int index)
{
    ParaProcess* process = processor();
    return process == nullptr ? QString() : process->GetParaFromIndex(mi(index));
}

bool record(int index, ST_ItemInfo& info)
{
    MenuAnalysis* store = itemStore();
    return store != nullptr && store->GetMenuItem(mi(index), info);
}

ZorvUiObject* uiObject(int index)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

void setRow(ItemRow ir, const QString& value)
{
    if (ZorvUiObject* row = uiObject(ir.row))
        row->SetParaEntry(ir.item, value, ENUM_MODE_USER_EDIT);
}

void enterRow(ItemRow ir)
{
    if (ZorvUiObject* row = uiObject(ir.row))
        row->EnterEntry(ir.item);
}

// Relies on the layer key codes being consecutive. The -1 is no index into the row tables, so a
// caller must sort it out before passing the result on.
int layerOfKey(unsigned char key) { return key >= KEY_LAYER_MAIN && key <= KEY_LAYER_PIP2 ? key - KEY_LAYER_MAIN : -1; }

bool switchLayerOn(int layer)
{
    // Only an exact "0" counts as off; an empty or other status leaves the layer alone.
    if (item(itemRows::kLayerStatus[layer].item) != QLatin1String("0"))
        return false;
    if (layer != 0) {
        // The label of the main layer's source: a record or a value the store lacks has none.
        ST_ItemInfo main;
        record(items::kMainLayerSource, main);
        // The current value is looked up as a key in Params, so the test depends on the label and
        // not on the value itself.
        if (main.Params.value(main.strCurValue) == QLatin1String("MOSAIC"))
            return false;
    }
    setRow(itemRows::kLayerStatus[layer], QStringLiteral("1"));
    return true;
}

void switchLayerOff(int layer)
{
    if (item(itemRows::kLayerStatus[layer].item) == QLatin1String("1"))
        setRow(itemRows::kLayerStatus[layer], QStringLiteral("0"));
}

void toggleScaling()
{
    if (processor() == nullptr || item(items::kMosaicStatus) == QLatin1String("1"))
        return;
    const QString lowest = item(items::kLowestLayer);
    // Text that is no number converts to 0 and passes this test, but it matches none of the
    // comparisons below, ends with layer -1 and changes nothing.
    if (lowest.toUInt() == 255)
        return;
    // The main layer goes from "0" to "2", and from "1" or "2" to "0".
    if (lowest == QLatin1String("0")) {
        setRow(itemRows::kLayerScaling[0],
               item(items::kMainLayerScaling) == QLatin1String("0") ? QStringLiteral("2") : QStringLiteral("0"));
        return;
    }
    const int layer = lowest == QLatin1String("1") ? 1 : lowest == QLatin1String("2") ? 2 : -1;
    if (layer < 0)
        return;
    // A record the store lacks holds no "0": the layer goes to full screen.
    ST_ItemInfo scaling;
    record(itemRows::kLayerScaling[layer].item, scaling);
    QString next = QStringLiteral("2");
    // The block is tested only on the way to full screen: a layer at "2" whose option "0" reads
    // "Disable" stays at "2", while one at "0" always may go to "2".
    if (scaling.strCurValue != QLatin1String("0")) {
        // Full screen may be blocked for a picture-in-picture layer; the main layer has no such test.
        if (scaling.Params1.value(QStringLiteral("0")) == QLatin1String("Disable"))
            return;
        next = QStringLiteral("0");
    }
    setRow(itemRows::kLayerScaling[layer], next);
}

bool chooseSource(int layer, int source)
{
    ST_ItemInfo info;
    record(itemRows::kLayerSource[layer].item, info);
    const QString value = QString::number(source);
    const auto it = info.Params1.constFind(value);
    // A missing record leaves the option map empty, so it is refused here just like an unknown
    // source.
    if (it == info.Params1.cend() || *it == QLatin1String("Disable"))
        return false;
    setRow(itemRows::kLayerSource[layer], value);
    return true;
}

Display display()
{
    const QString d = item(items::kDisplayMode);
    if (d == QLatin1String("1"))
        return Display::Freeze;
    if (d == QLatin1String("2"))
        return Display::Black;
    if (d == QLatin1String("3"))
        return Display::TestPattern;
    // An empty or unknown mode text counts as normal too.
    return Display::Normal;
}

void toggleFreeze()
{
    const Display d = display();
    // From black the freeze row is entered directly, with no step through normal.
    if (d != Display::TestPattern)
        enterRow(d == Display::Freeze ? itemRows::kNormal : itemRows::kFreeze);
}

void toggleBlack()
{
    const Display d = display();
    if (d != Display::TestPattern)
        enterRow(d == Display::Black ? itemRows::kNormal : itemRows::kFadeToBlack);
}

TestStep testKey()
{
    switch (display()) {
    case Display::Freeze:
    case Display::Black:
        return TestStep::None;
    case Display::TestPattern:
        enterRow(itemRows::kNormal);
        return TestStep::BackToNormal;
    case Display::Normal:
        break;
    }
    enterRow(itemRows::kTestPattern);
    // The pattern of the current kind (item 3391: "0" pure colour, "1" gradient, "2" grid) is sent again.
    const QString kind = item(items::kPatternGroup);
    // Kind "1" writes only row 1, with the value it already has. A kind that matches no row sends
    // nothing, and the step is still PatternOn.
    for (int k = 0; k < itemRows::kPatterns.count; ++k) {
        if (kind == QString::number(k))
            setRow(itemRows::kPatterns[k], item(itemRows::kPatterns[k].item));
    }
    return TestStep::PatternOn;
}

void toggleTestPattern()
{
    enterRow(display() == Display::TestPattern ? itemRows::kNormal : itemRows::kTestPattern);
}

FnAction fnAction()
{
    // The position in this table is the stored function number, so "3" gives Freeze; reordering
    // the entries changes what the key does.
    static const FnAction kActions[] = {FnAction::Synchronisation, FnAction::HdmiOutput, FnAction::Black,
                                        FnAction::Freeze, FnAction::TestPattern};
    const QString fn = item(items::kFnFunction);
    for (int k = 0; k < 5; ++k) {
        if (fn == QString::number(k))
            return kActions[k];
    }
    return FnAction::None;
}

bool refreshLayerLeds(unsigned char layer)
{
    if (processor() == nullptr)
        return false;
    for (int l = 0; l < itemRows::kLayerStatus.count; ++l) {
        enLedStatus state = item(itemRows::kLayerStatus[l].item) == QLatin1String("0") ? LED_OFF : LED_ON;
        // The blink wins over on and off: with layer 1 passed in, its LED blinks even if that
        // layer's status is "0".
        if (l == layer)
            state = LED_BLINK;
        KeyEvent::SendLedCommand(static_cast<unsigned char>(keyInfo(static_cast<unsigned char>(KEY_LAYER_MAIN + l)).led),
                                 state);
    }
    return true;
}

bool refreshSourceLeds()
{
    if (processor() == nullptr)
        return false;
    const bool sendingCard = item(items::kWorkingMode) == QLatin1String("2");
    for (unsigned char code = KEY_INPUT_HDMI1; code <= KEY_INPUT_MOSAIC; ++code) {
        const KeyInfo key = keyInfo(code);
        if (key.input == kNoInput)
            continue;
        bool used = false;
        for (int l = 0; l < itemRows::kLayerSource.count; ++l) {
            // A source text that is no number names no source.
            bool number = false;
            const int source = item(itemRows::kLayerSource[l].item).toInt(&number, 10);
            used = used || (item(itemRows::kLayerStatus[l].item) != QLatin1String("0") && number && source == key.input);
        }
        enLedStatus state = LED_OFF;
        // Slots lie kSlotStride items apart, so input 2 is read at kSlotTimingState + 2 *
        // kSlotStride. A signal is tested before use, so a used source with a signal is lit
        // steadily.
        if (item(items::kSlotTimingState + items::kSlotStride * key.input) == QLatin1String("3"))
            state = LED_ON;
        else if (used)
            state = LED_BLINK;
        if (sendingCard && code == KEY_INPUT_MOSAIC)
            state = LED_OFF;
        KeyEvent::SendLedCommand(static_cast<unsigned char>(key.led), state);
    }
    return true;
}

void keyClickOff(int led)
{
    // The LED number is captured by value because the call has returned by the time the timer
    // fires. SendLedCommandOnce() leaves the LED tables as they are.
    QTimer::singleShot(kKeyClickMs, [led] { KeyEvent::SendLedCommandOnce(static_cast<unsigned char>(led), LED_OFF); });
}

} // namespace ZORV::hotkeys
