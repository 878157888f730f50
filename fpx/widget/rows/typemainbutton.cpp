/*
 * Builds a row for an item that leads to a sub-page. The constructor reads the item's record into
 * members and then creates the widgets from them, so that order has to stay. A refresh reads the
 * record again and renews the text and the enabled state, while OK hands writeLimited an empty
 * value.
 */
#include "typemainbutton.h"

#include "rowsupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ZORV {

using namespace rowsupport;

typemainbutton::typemainbutton(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typemainbutton::UpdataEntry(ENUM_MenuIndex item)
{
    // A sub-page row shows no value: the record's value is not read.
    const ST_ItemInfo record = readRecord(item);
    m_icon = record.Icon;
    m_tag = record.Tag;
    m_iconEx = record.IconEx;
    m_enabled = record.Enable;
}

void typemainbutton::CreatEntry()
{
    m_iconLabel = makeIconLabel(this, m_icon);
    m_textLabel = new QLabel(translated(m_tag), this);
    m_rightButton = makeArrowButton(this, m_iconEx);

    m_layout = layOutRowStart(this, m_iconLabel, !m_icon.isEmpty(), m_textLabel);
    addRightPush(m_layout);
    m_layout->addWidget(m_rightButton);

    // Set on the row, so the disabled colour also reaches the labels, which setEnabled on the row
    // disables with it.
    setStyleSheet("*:disabled{color:#54535c;}");
    setEnabled(m_enabled);
}

bool typemainbutton::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typemainbutton::EnterEntry(ENUM_MenuIndex item)
{
    QString value;
    writeLimited(value, item);
}

void typemainbutton::SetParaEntry(ENUM_MenuIndex item, QString, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    setEnabled(m_enabled);
    m_textLabel->setText(translated(m_tag));
}

} // namespace ZORV
