/*
 * Steps and refreshes a decimal value kept as text. A knob turn converts it to float, caps it,
 * formats it again and writes it; SetParaEntry limits an incoming value first and then decides
 * whether it has to be written.
 */
#include "typefloatadjust.h"

#include "paraprocess.h"
#include "rowsupport.h"

#include <QDebug>
#include <QLabel>

#include <algorithm>

namespace ZORV {

using namespace rowsupport;

namespace {

// As many decimals as the step has after its first ".", one for a step without it ("1." has none).
int decimalsOf(const QString& step)
{
    const int dot = step.indexOf(QLatin1Char('.'));
    // "0.25" has its dot at 1 and a size of 4, which gives 2 decimals.
    return dot < 0 ? 1 : step.size() - dot - 1;
}

} // namespace

typefloatadjust::typefloatadjust(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : AdjustRow(item, object, parent) {}

void typefloatadjust::knobStep(ENUM_MenuIndex item, unsigned char speed, bool down)
{
    // `down` raises the value. From "9.9" with step "0.1", speed 3 and maximum "10", the sum 10.2
    // is capped and shown as "10.0".
    const float delta = static_cast<float>(speed) * m_step.toFloat();
    float f = m_value.toFloat();
    if (down)
        f = std::min(f + delta, m_max.toFloat());
    else
        f = std::max(f - delta, m_min.toFloat());
    m_value = QString::number(f, 'f', decimalsOf(m_step));
    writeLimited(m_value, item);
    showValue();
}

void typefloatadjust::NumberEntry(ENUM_MenuIndex, unsigned char) {}

void typefloatadjust::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    setEnabled(m_enabled);
    if (!value.isEmpty()) {
        m_value = value;
        ENUM_MODE_SET_XML writeMode = mode;
        // A corrected value differs from what was sent, so it is written as a user edit even if it
        // came as a device report.
        if (clampToBounds(m_value, m_min, m_max))
            writeMode = ENUM_MODE_USER_EDIT;
        if (ParaProcess* p = processor()) {
            const QString limited = p->CalParaLimit(m_value, item);
            if (limited != m_value)
                writeMode = ENUM_MODE_USER_EDIT;
            m_value = limited;
            // A device report that passed both limits unchanged is only shown, not written back.
            if (writeMode != ENUM_MODE_DEVICE_REPORT)
                p->SetParaToXml(m_value, item, writeMode);
        }
    }
    m_textLabel->setText(translated(m_tag));
    showValue();
    qDebug().noquote() << "strCurValue = " + m_value;
}

} // namespace ZORV
