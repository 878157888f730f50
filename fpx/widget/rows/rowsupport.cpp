#include "rowsupport.h"

#include "paraprocess.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>
#include <iterator>
#include <limits>

namespace ZORV::rowsupport {

const char* const kDisabledRowStyle = "*:disabled{color: #54535c;}";
const char* const kNoFocusOutlineStyle = "*:focus{outline: none;}";

namespace {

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
    if (ParaProcess* p = processor())
        p->GetInfoFromIndex(item, record);
    return record;
}

QString translated(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("MainWindow", utf8.constData());
}

bool writeLimited(QString& value, ENUM_MenuIndex item)
{
    ParaProcess* p = processor();
    if (p == nullptr)
        return false;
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

int optionColumns(int col, int options) { return std::max(1, std::min(col, options)); }

int innerFocusDown(int focus, unsigned char& speed, bool edge, int parts, bool& limited)
{
    limited = edge && focus == parts;
    if (limited) {
        speed = 0;
        return focus;
    }
    const int target = focus + speed;
    if (target <= parts) {
        speed = 0;
        return target;
    }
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
    const int target = start - speed;
    if (target >= 1) {
        speed = 0;
        return target;
    }
    speed = static_cast<unsigned char>(speed - (start - 1));
    return 0;
}

} // namespace ZORV::rowsupport

namespace ZORV::rowsupport {

const char* const kEditingValueStyle =
    "QLabel{color:#ebc613;border-width: 1px;border-style: solid;border-color: #3939ad;}";
const char* const kPlainValueStyle = "QLabel{border: 0px solid #54535c;}";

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
    if (__builtin_add_overflow(a, b, &r))
        return saturated(b < 0);
    return r;
}

qint64 saturatedMul(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return saturated((a < 0) != (b < 0));
    return r;
}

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

AdjustRowParts buildAdjustRow(QWidget* row, const QString& icon, const QString& tag, const QString& iconEx,
                              const QString& shownValue, bool enabled)
{
    AdjustRowParts parts {};
    parts.icon = new QLabel(row);
    parts.icon->setFixedSize(24, 24);
    parts.icon->setPixmap(QPixmap(icon));
    parts.text = new QLabel(translated(tag), row);
    // The number is shown as it stands: it is no text key.
    parts.value = new QLabel(shownValue, row);
    parts.button = new QPushButton(QString(), row);
    parts.button->setIcon(QIcon(iconEx));
    parts.button->setFixedSize(8, 16);

    parts.layout = new QHBoxLayout(row);
    parts.layout->addSpacing(8);
    if (!icon.isEmpty()) {
        parts.layout->addWidget(parts.icon);
        parts.layout->addSpacing(4);
    }
    parts.layout->addWidget(parts.text);
    parts.layout->addItem(new QSpacerItem(320, 36, QSizePolicy::Maximum, QSizePolicy::Maximum));
    parts.layout->addWidget(parts.value);
    parts.layout->addSpacing(4);
    parts.layout->addWidget(parts.button);
    parts.layout->setContentsMargins(0, 0, 8, 0);

    row->setStyleSheet(kDisabledRowStyle);
    row->setEnabled(enabled);
    parts.button->setStyleSheet(kNoFocusOutlineStyle);
    return parts;
}

} // namespace ZORV::rowsupport
