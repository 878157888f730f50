#pragma once
// What the menu rows and their option pop-ups share: the parameter processor, looked up at each use (a row keeps
// no pointer to it); an item's record as the processor gives it; the translation of a stored text; the road of a
// change (limits first, then the store in the user-edit mode); the interface language; and the look of a
// disabled row.

#include "menuconfig.h"
#include "menuconfig_names.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <functional>

class QHBoxLayout;
class QIcon;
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

// The left icon of a row: a 24 x 24 label showing the picture at `path`.
QLabel* makeIconLabel(QWidget* row, const QString& path);

// The right-hand arrow of a row: an 8 x 16 button showing the picture at `path`, without a focus frame.
QPushButton* makeArrowButton(QWidget* row, const QString& path);
// The icon of a picture: one compiled into the program is read once and shared by every row that shows it; a file
// is read each time (it may have changed).
QIcon pictureIcon(const QString& path);

// The layout of a row up to its text: 8 pixels, then `icon` and 4 pixels when `withIcon` (the icon label is
// created either way), then `text`; contents margins 0, 0, 8, 0, and no spacing but the row's own (the text
// starts at 36 after an icon). The caller adds what follows the text.
QHBoxLayout* layOutRowStart(QWidget* row, QLabel* icon, bool withIcon, QLabel* text);

// The 320 x 36 spacer (size policy Maximum both ways) that pushes what follows it to the right edge of a row.
void addRightPush(QHBoxLayout* layout);

// The right end of a row with a value: the spacer above, `value`, `gap` pixels and the arrow.
void addValueAndArrow(QHBoxLayout* layout, QWidget* value, int gap, QWidget* arrow);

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

// Gives part `part` (1 to the number of parts) the keyboard focus, after clearing every part's focus; false for
// any other part, which leaves none focused.
bool focusPart(const QList<QWidget*>& parts, unsigned int part);

// A new option pop-up of `item`, shown over `page` where every pop-up sits.
template <class Popup>
Popup* openPopup(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* page)
{
    auto* popup = new Popup(item, object);
    popup->setParent(page);
    popup->show();
    popup->setGeometry(kPopupLeft, kPopupTop, kPopupWidth, kPopupHeight);
    return popup;
}

// Before a frame-rate item's pop-up opens, the processor recomputes from the current resolution which rates are
// enabled and refreshes the row, so that the pop-up disables what the resolution cannot carry. Other items: nothing.
void refreshFrameRates(ENUM_MenuIndex item);

// The knob while a row's option pop-up is open moves the pop-up's highlight.
template <class Popup>
void movePopup(Popup* popup, ENUM_MenuIndex item, bool down)
{
    if (popup == nullptr)
        return;
    if (down)
        popup->DownEntry(item);
    else
        popup->UpEntry(item);
    popup->show();
}

// A value set on a list row from outside it (the store, a device report, a page): a value that is none of
// `options` becomes "0"; `showInPopup` passes the set on to the open pop-up; then the value is brought within
// its limits and stored, in the user-edit mode when either changed it, and not at all when it came as a device
// report that needed no change. An empty value only reaches the pop-up.
void setListValue(QString& current, const QString& value, const QMap<QString, QString>& options, ENUM_MenuIndex item,
                  ENUM_MODE_SET_XML mode, const std::function<void()>& showInPopup);

} // namespace rowsupport

} // namespace ZORV
