/*
 * Supplies the shared groundwork of the menu rows: reading and writing item values through the
 * parameter processor, arithmetic for knob steps and inner focus, and the building of widgets and
 * layouts. The functions keep no state of their own between calls; the processor is fetched from
 * the object pool each time, and functions that need it cope with its absence. Changed values pass
 * through CalParaLimit before SetParaToXml, so what is stored is the limited text, which is also
 * handed back to the row.
 */
#include "rowsupport.h"

#include "backgroundpicture.h"
#include "paraprocess.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <limits>

namespace ZORV::rowsupport {

const char* const kDisabledRowStyle = "*:disabled{color: #54535c;}";
const char* const kNoFocusOutlineStyle = "*:focus{outline: none;}";

namespace {

// Searched from end to end by listed(), so the order of the numbers does not matter.
constexpr int kReversedItems[] = {1040, 1054, 1055, 2013, 2100, 2110, 2120, 2302, 2307, 2312, 2317,
                                  2340, 2350, 2359, 2374, 2380, 3000, 3006, 3012, 3088, 3090, 3091};
constexpr int kFrameRateItems[] = {2015, 3024, 3036, 3048, 3060};

template <size_t N>
bool listed(const int (&list)[N], ENUM_MenuIndex item)
{
    return std::find(std::begin(list), std::end(list), static_cast<int>(item)) != std::end(list);
}

} // namespace

ParaProcess* processor() { return dynamic_cast<ParaProcess*>(ZorvObject::GetObjectFromPool(ENUM_PARAPROCESS)); }

ST_ItemInfo readRecord(ENUM_MenuIndex item)
{
    ST_ItemInfo record;
    // GetInfoFromIndex fills the record in place; without a processor the caller gets it as
    // constructed.
    if (ParaProcess* p = processor())
        p->GetInfoFromIndex(item, record);
    return record;
}

QString translated(const QString& key)
{
    // translate() takes its source text as a char pointer, so the key is passed as UTF-8.
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("MainWindow", utf8.constData());
}

bool writeLimited(QString& value, ENUM_MenuIndex item)
{
    ParaProcess* p = processor();
    if (p == nullptr)
        return false;
    // The caller's variable is overwritten before the store, so the row shows the same text that
    // is written.
    value = p->CalParaLimit(value, item);
    p->SetParaToXml(value, item, ENUM_MODE_USER_EDIT);
    return true;
}

bool englishInterface()
{
    return readRecord(items::kLanguageEn).Choice == SELECTED;
}

bool resolveItem(ENUM_MenuIndex& item, ENUM_MenuIndex own)
{
    if (item == kOwnItem)
        item = own;
    return item != kOwnItem;
}

bool isReversedTwoOption(ENUM_MenuIndex item) { return listed(kReversedItems, item); }

bool isFrameRateItem(ENUM_MenuIndex item) { return listed(kFrameRateItems, item); }

// The lower bound is applied last and wins: 4 columns for 3 options give 3, while 0 columns or 0
// options give 1.
int optionColumns(int col, int options) { return std::max(1, std::min(col, options)); }

int innerFocusDown(int focus, unsigned char& speed, bool edge, int parts, bool& limited)
{
    limited = edge && focus == parts;
    if (limited) {
        speed = 0;
        return focus;
    }
    const int target = focus + speed;
    // Focus 0 counts as standing just above part 1, so the sum names the part directly: from 0,
    // speed 2 ends on part 2.
    if (target <= parts) {
        speed = 0;
        return target;
    }
    // The steps that reached the last part are used up; the rest goes on. With 3 parts, focus 2
    // and speed 4, the target is 6 and 3 steps remain.
    speed = static_cast<unsigned char>(target - parts);
    return 0;
}

int innerFocusUp(int focus, unsigned char& speed, bool edge, int parts, bool& limited)
{
    limited = edge && focus == 1;
    if (limited) {
        speed = 0;
        return focus;
    }
    // A knob event without steps moves nothing (from no focus it would name a part beyond the last).
    if (speed == 0)
        return focus;
    // Entered from below: the turn starts beyond the last part.
    const int start = focus == 0 ? parts + 1 : focus;
    // With 3 parts and focus 0 the start is 4, so speed 2 ends on part 2.
    const int target = start - speed;
    if (target >= 1) {
        speed = 0;
        return target;
    }
    // It takes start - 1 steps to reach part 1 and these are used up: from part 2 with speed 3,
    // one is spent and 2 go on to the page's rows.
    speed = static_cast<unsigned char>(speed - (start - 1));
    return 0;
}

bool focusPart(const QList<QWidget*>& parts, unsigned int part)
{
    qDebug() << "setfocus:" << part;
    for (QWidget* w : parts)
        w->clearFocus();
    // Parts count from 1 while the list counts from 0; 0 therefore means no part.
    if (part >= 1 && part <= static_cast<unsigned int>(parts.size())) {
        parts.at(static_cast<int>(part) - 1)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void refreshFrameRates(ENUM_MenuIndex item)
{
    if (!isFrameRateItem(item))
        return;
    // The call is made for its effect on the processor; the value it returns is dropped.
    if (ParaProcess* p = processor())
        p->CalParaLimit(QString(), item);
}

// Works in two stages: first the value is checked against the options, then against the limits. A
// device report of "7" for options "0" to "3" becomes "0" and is stored as a user edit; a report
// of "2" that the limits leave alone is not written back.
void setListValue(QString& current, const QString& value, const QMap<QString, QString>& options, ENUM_MenuIndex item,
                  ENUM_MODE_SET_XML mode, const std::function<void()>& showInPopup)
{
    ENUM_MODE_SET_XML writeMode = mode;
    if (!value.isEmpty()) {
        current = value;
        if (!options.contains(value)) {
            current = QStringLiteral("0");
            writeMode = ENUM_MODE_USER_EDIT;
        }
    }
    // Runs before the limits are applied and also for an empty value, so the pop-up follows the
    // set even when nothing is stored.
    showInPopup();
    ParaProcess* p = processor();
    if (value.isEmpty() || p == nullptr)
        return;
    const QString limited = p->CalParaLimit(current, item);
    // A correction changes the write mode, so that a corrected device report gets past the check
    // below and is stored.
    if (limited != current)
        writeMode = ENUM_MODE_USER_EDIT;
    current = limited;
    if (writeMode != ENUM_MODE_DEVICE_REPORT)
        p->SetParaToXml(current, item, writeMode);
}

} // namespace ZORV::rowsupport

namespace ZORV::rowsupport {

const char* const kEditingValueStyle =
    "QLabel{color:#ebc613;border-width: 1px;border-style: solid;border-color: #3939ad;}";
const char* const kPlainValueStyle = "QLabel{border: 0px solid #54535c;}";

// The whole text must be a decimal integer that fits 64 bits: "12" gives 12, but "12.5" gives 0.
qint64 toInt64(const QString& text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? v : 0;
}

namespace {

qint64 saturated(bool negative)
{
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

} // namespace

qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 r = 0;
    // A sum overflows just when both operands have the same sign, so the sign of `b` tells which
    // end was passed: the largest value plus 1 stays the largest value.
    if (__builtin_add_overflow(a, b, &r))
        return saturated(b < 0);
    return r;
}

qint64 saturatedMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    // Differing signs mean a product too far below zero, equal signs one too far above.
    if (__builtin_mul_overflow(a, b, &r))
        return saturated((a < 0) != (b < 0));
    return r;
}

// Compares as numbers, so "9" lies below "10", but copies the bound's own text into `value`. Text
// that does not parse counts as 0. The maximum is checked last and wins if the bounds cross.
bool clampToBounds(QString& value, const QString& min, const QString& max)
{
    bool clamped = false;
    if (value.toDouble() < min.toDouble()) {
        value = min;
        clamped = true;
    }
    if (value.toDouble() > max.toDouble()) {
        value = max;
        clamped = true;
    }
    return clamped;
}

QLabel* makeIconLabel(QWidget* row, const QString& path)
{
    auto* icon = new QLabel(row);
    icon->setFixedSize(24, 24);
    icon->setPixmap(QPixmap(path));
    return icon;
}

QIcon pictureIcon(const QString& path)
{
    return sharedPicture<QIcon>(path, [](const QString& file) { return QIcon(file); });
}

QPushButton* makeArrowButton(QWidget* row, const QString& path)
{
    auto* arrow = new QPushButton(QString(), row);
    arrow->setIcon(pictureIcon(path));
    arrow->setFixedSize(8, 16);
    arrow->setStyleSheet(kNoFocusOutlineStyle);
    return arrow;
}

QHBoxLayout* layOutRowStart(QWidget* row, QLabel* icon, bool withIcon, QLabel* text)
{
    // Installs itself as the layout of `row`, which must not have one yet.
    auto* layout = new QHBoxLayout(row);
    // Every gap of the row is one of its own spacings: the style's spacing between two widgets would move the
    // text 6 pixels to the right of 8 + 24 + 4.
    layout->setSpacing(0);
    layout->addSpacing(8);
    if (withIcon) {
        layout->addWidget(icon);
        layout->addSpacing(4);
    }
    layout->addWidget(text);
    layout->setContentsMargins(0, 0, 8, 0);
    return layout;
}

void addRightPush(QHBoxLayout* layout)
{
    // The layout takes ownership of the spacer.
    layout->addItem(new QSpacerItem(320, 36, QSizePolicy::Maximum, QSizePolicy::Maximum));
}

void addValueAndArrow(QHBoxLayout* layout, QWidget* value, int gap, QWidget* arrow)
{
    addRightPush(layout);
    layout->addWidget(value);
    layout->addSpacing(gap);
    layout->addWidget(arrow);
}

AdjustRowParts buildAdjustRow(QWidget* row, const QString& icon, const QString& tag, const QString& iconEx,
                              const QString& shownValue, bool enabled)
{
    AdjustRowParts parts {};
    parts.icon = makeIconLabel(row, icon);
    parts.text = new QLabel(translated(tag), row);
    // The number is shown as it stands: it is no text key.
    parts.value = new QLabel(shownValue, row);
    parts.button = makeArrowButton(row, iconEx);

    // An empty path leaves the icon label out of the layout, so the text starts at 8 pixels; the
    // label remains a child of the row and is deleted with it.
    parts.layout = layOutRowStart(row, parts.icon, !icon.isEmpty(), parts.text);
    addValueAndArrow(parts.layout, parts.value, 4, parts.button);

    row->setStyleSheet(kDisabledRowStyle);
    // Disabling the row disables its child widgets too, which is what makes the :disabled colour
    // set above apply to the texts.
    row->setEnabled(enabled);
    return parts;
}

} // namespace ZORV::rowsupport
