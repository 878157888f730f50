#include "typecheckitem.h"

#include "rowsupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace ZORV {

using namespace rowsupport;

typecheckitem::typecheckitem(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typecheckitem::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_icon = record.Icon;
    m_tag = record.Tag;
    m_checkPicture = record.IconEx;
    m_chosen = record.Choice;
    m_enabled = record.Enable;
}

void typecheckitem::CreatEntry()
{
    m_iconLabel = makeIconLabel(this, m_icon);
    m_textLabel = new QLabel(translated(m_tag), this);
    m_checkLabel = new QLabel(this);
    m_checkLabel->setPixmap(QPixmap(m_checkPicture));
    m_checkLabel->setVisible(m_chosen == SELECTED);

    m_layout = layOutRowStart(this, m_iconLabel, !m_icon.isEmpty(), m_textLabel);
    addRightPush(m_layout);
    m_layout->addWidget(m_checkLabel);

    setStyleSheet(kDisabledRowStyle);
    setEnabled(m_enabled);
}

bool typecheckitem::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typecheckitem::markChosen()
{
    m_chosen = SELECTED;
    m_checkLabel->setVisible(true);
}

void typecheckitem::EnterEntry(ENUM_MenuIndex item)
{
    if (processor() == nullptr)
        return;
    // The sending-card mode: its mark is shown before the processor runs the mode change, whose side effects
    // redraw the panel while they work.
    if (m_menuIndex == items::kSendingCard)
        markChosen();
    // The processor records the group's new choice and clears the marks of the other rows of the group.
    QString value;
    writeLimited(value, item);
    if (m_menuIndex != items::kSendingCard)
        markChosen();
}

void typecheckitem::SetParaEntry(ENUM_MenuIndex item, QString, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    setEnabled(m_enabled);
    m_checkLabel->setVisible(m_chosen == SELECTED);
    m_textLabel->setText(translated(m_tag));
}

} // namespace ZORV
