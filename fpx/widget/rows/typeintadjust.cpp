#include "typeintadjust.h"

#include "menuanalysis.h"
#include "paraprocess.h"
#include "rowsupport.h"

#include <QLabel>

#include <limits>

namespace ZORV {

using namespace rowsupport;

namespace {

// The crop values of the three windows: a report of the device within Min and Max is only shown, because the
// device already applied the limits that depend on the input it crops.
bool isCropItem(ENUM_MenuIndex item)
{
    const int i = static_cast<int>(item);
    return (i >= 3001 && i <= 3004) || (i >= 3007 && i <= 3010) || (i >= 3013 && i <= 3016);
}

// |v| for a negative v, saturated for the smallest 64-bit number.
qint64 magnitude(qint64 v) { return v == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -v; }

} // namespace

typeintadjust::typeintadjust(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : AdjustRow(item, object, parent) {}

void typeintadjust::knobStep(ENUM_MenuIndex item, unsigned char speed, bool down)
{
    const qint64 delta = saturatedMul(toInt64(m_step), speed);
    qint64 v = toInt64(m_value);
    // Each direction checks only the bound it moves towards.
    if (down) {
        v = saturatedAdd(v, delta);
        v = std::min(v, toInt64(m_max));
    } else {
        v = saturatedAdd(v, saturatedMul(delta, -1));
        v = std::max(v, toInt64(m_min));
    }
    m_value = QString::number(v);
    writeLimited(m_value, item);
    showValue();
}

void typeintadjust::NumberEntry(ENUM_MenuIndex item, unsigned char digit)
{
    const qint64 d = digit;
    const qint64 max = toInt64(m_max);
    const qint64 min = toInt64(m_min);
    if (!m_typing) {
        // The first digit replaces the value; nothing is limited or stored before the commit.
        m_typing = true;
        m_value = QString::number(d > max ? max : d);
        showValue();
        return;
    }
    qint64 value = toInt64(m_value);
    QString candidate;
    if (value >= 0) {
        if (value >= max)
            value = 0; // a number that reached the maximum starts over
        const qint64 shifted = saturatedAdd(d, saturatedMul(value, 10));
        candidate = QString::number(shifted);
        if (shifted >= max) {
            candidate = m_max;
            m_typing = false;
        }
    } else {
        if (value <= min)
            value = 0;
        const qint64 shifted = saturatedMul(saturatedAdd(d, saturatedMul(magnitude(value), 10)), -1);
        candidate = QString::number(shifted);
        if (shifted <= min) {
            candidate = m_min;
            m_typing = false;
        }
    }
    m_value = candidate;
    if (ParaProcess* p = processor()) {
        const QString limited = p->CalParaLimit(candidate, item);
        if (toInt64(limited) < toInt64(candidate)) {
            m_value = limited;
            m_typing = false;
        }
    }
    showValue();
}

void typeintadjust::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    setEnabled(m_enabled);
    if (!value.isEmpty()) {
        m_value = value;
        ENUM_MODE_SET_XML writeMode = mode;
        const bool clamped = clampToBounds(m_value, m_min, m_max);
        if (clamped)
            writeMode = ENUM_MODE_USER_EDIT;
        const bool onlyShown = !clamped && mode == ENUM_MODE_DEVICE_REPORT && isCropItem(item);
        ParaProcess* p = processor();
        if (!onlyShown && p != nullptr) {
            const QString limited = p->CalParaLimit(m_value, item);
            if (limited != m_value)
                writeMode = ENUM_MODE_USER_EDIT;
            m_value = limited;
            // A report that needed no correction is only shown; a corrected one goes back to the device.
            if (writeMode != ENUM_MODE_DEVICE_REPORT)
                p->SetParaToXml(m_value, item, writeMode);
        }
    } else if (item == items::kRightEyeStart) { // the one item whose value may be stored empty
        m_value.clear();
        if (auto* store = dynamic_cast<MenuAnalysis*>(GetObjectFromPool(ENUM_MENUANALYSIS)))
            store->UpdataItemCurValue(item, QString());
    }
    m_textLabel->setText(translated(m_tag));
    showValue();
}

} // namespace ZORV
