/*
 * Runs a row that edits one number held as text. The constructor loads the stored record into
 * members, then builds the widgets from them, so UpdataEntry has to come before CreatEntry. Knob
 * turns go to the derived class through knobStep, while leaving the editing state brings the value
 * within bounds, stores it and redraws it. m_value holds the bare number; the unit is appended
 * just for display.
 */
#include "adjustrow.h"

#include "rowsupport.h"

#include <QLabel>

namespace ZORV {

using namespace rowsupport;

AdjustRow::AdjustRow(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void AdjustRow::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_icon = record.Icon;
    m_tag = record.Tag;
    m_iconEx = record.IconEx;
    m_value = record.strCurValue;
    m_enabled = record.Enable;
    m_max = record.Max;
    m_min = record.Min;
    m_step = record.Step;
    m_unit = record.Unit;
}

void AdjustRow::CreatEntry()
{
    const AdjustRowParts parts = buildAdjustRow(this, m_icon, m_tag, m_iconEx, m_value + m_unit, m_enabled);
    m_iconLabel = parts.icon;
    m_textLabel = parts.text;
    m_valueLabel = parts.value;
    m_rightButton = parts.button;
    m_layout = parts.layout;
}

bool AdjustRow::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void AdjustRow::showValue() { m_valueLabel->setText(m_value + m_unit); }

// With `editing` 0 this just marks the value as being edited; any other value ends editing the
// same way EscEntry does.
void AdjustRow::EnterEntry(ENUM_MenuIndex item, unsigned char editing, unsigned char commit)
{
    if (editing == 0) {
        m_valueLabel->setStyleSheet(kEditingValueStyle);
        return;
    }
    leaveEditing(item, commit);
}

void AdjustRow::EscEntry(ENUM_MenuIndex item, unsigned char commit) { leaveEditing(item, commit); }

void AdjustRow::leaveEditing(ENUM_MenuIndex item, unsigned char commit)
{
    m_valueLabel->setFixedHeight(25);
    m_valueLabel->setStyleSheet(kPlainValueStyle);
    if (commit == 0)
        return;
    // There is no way back to the value from before editing: what is shown is stored and sent.
    clampToBounds(m_value, m_min, m_max);
    // writeLimited may change m_value again, so the label is refreshed after it. With bounds 0 and
    // 100, a typed 150 is already 100 here.
    writeLimited(m_value, item);
    showValue();
    m_typing = false;
}

void AdjustRow::UpEntry(ENUM_MenuIndex item, unsigned char& speed) { knobStep(item, speed, false); }

void AdjustRow::DownEntry(ENUM_MenuIndex item, unsigned char& speed) { knobStep(item, speed, true); }

} // namespace ZORV
