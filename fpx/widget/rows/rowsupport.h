#pragma once
// What the menu rows and their option pop-ups share: the parameter processor, looked up at each use (a row keeps
// no pointer to it); an item's record as the processor gives it; the translation of a stored text; the road of a
// change (limits first, then the store in the user-edit mode); the interface language; and the look of a
// disabled row.

#include "menuconfig.h"
#include "menuconfig_names.h"

#include <QString>
#include <QtGlobal>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace ZORV {

class ParaProcess;

namespace rowsupport {

// The item argument that stands for the row's own item.
constexpr ENUM_MenuIndex kOwnItem = static_cast<ENUM_MenuIndex>(-1);

// A row's texts are grey while it is disabled; everything else comes from the page's table.
extern const char* const kDisabledRowStyle;
// Buttons of the rows never draw a focus frame.
extern const char* const kNoFocusOutlineStyle;

// Object 3011 as the parameter processor; null when it is missing or of another class.
ParaProcess* processor();

// The item's stored record, or the default record when there is no processor or the store does not hold it.
ST_ItemInfo readRecord(ENUM_MenuIndex item);

// The text translated in the context every panel text uses; a text without a translation comes back as it is.
QString translated(const QString& key);

// The write road of a change: the value brought within its limits, then stored and sent in the user-edit mode.
// `value` becomes the limited value. False, with nothing limited or written, when there is no processor.
bool writeLimited(QString& value, ENUM_MenuIndex item);

// Item 1070 (English) chosen; the interface is Chinese otherwise, also without a processor.
bool englishInterface();

// The item an operation acts on: `item`, or `own` for -1; false when that is -1 too.
bool resolveItem(ENUM_MenuIndex& item, ENUM_MenuIndex own);

// The two-option items whose pop-up lists "1" before "0" (status and on/off switches, the network mode).
bool isReversedTwoOption(ENUM_MenuIndex item);

// The frame-rate items whose enabled options the processor recomputes before their pop-up opens.
bool isFrameRateItem(ENUM_MenuIndex item);

// The columns of an option pop-up: the record's `Col`, 1 when it is 0 or less, and never more than the options
// (a stored record may carry any number; empty columns beyond the options show nothing).
int optionColumns(int col, int options);

// Where every option pop-up sits on its page: the right-hand part under the 24-pixel title line.
constexpr int kPopupLeft = 130;
constexpr int kPopupTop = 24;
constexpr int kPopupWidth = 190;
constexpr int kPopupHeight = 216;

// Numbers of the adjust rows. A text that does not parse counts as 0; sums and products saturate at the ends of
// 64 bits, so that no entry wraps around past a bound.
qint64 toInt64(const QString& text);
qint64 saturatedAdd(qint64 a, qint64 b);
qint64 saturatedMul(qint64 a, qint64 b);

// `value` below `min` becomes the minimum text, then above `max` the maximum text (compared as doubles); whether
// a bound was taken.
bool clampToBounds(QString& value, const QString& min, const QString& max);

// The value label of an adjust row while the value is edited, and after editing.
extern const char* const kEditingValueStyle;
extern const char* const kPlainValueStyle;

// The widgets of an adjust row, built on `row`: icon (placed only when there is one), text, a spacer that pushes
// the value to the right, the value with its unit, and the right-hand arrow.
struct AdjustRowParts {
    QLabel* icon;
    QLabel* text;
    QLabel* value;
    QPushButton* button;
    QHBoxLayout* layout;
};
AdjustRowParts buildAdjustRow(QWidget* row, const QString& icon, const QString& tag, const QString& iconEx,
                              const QString& shownValue, bool enabled);

// The knob on a row of several parts (the page's side is in the page's key handling): the inner focus `focus`
// (0 none, 1 to `parts`) moves by as many steps of `speed` as it can; `speed` is left with the steps that go on
// to the page's rows (0 when the turn ended inside the row). `edge`: the row is the page's last row (down) or
// its first (up), where the focus stops on the last or first part. Answers the new focus; `limited` tells that
// the edge stopped it.
int innerFocusDown(int focus, unsigned char& speed, bool edge, int parts, bool& limited);
int innerFocusUp(int focus, unsigned char& speed, bool edge, int parts, bool& limited);

} // namespace rowsupport

} // namespace ZORV
