#include "typebutton.h"

#include "rowsupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPixmap>

namespace ZORV {

using namespace rowsupport;

typebutton::typebutton(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typebutton::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_icon = record.Icon;
    m_tag = record.Tag;
    m_value = record.strCurValue;
    m_iconEx = record.IconEx;
    m_enabled = record.Enable;
}

void typebutton::CreatEntry()
{
    m_iconLabel = makeIconLabel(this, m_icon);
    m_textLabel = new QLabel(translated(m_tag), this);
    m_valueLabel = new QLabel(translated(m_value), this);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rightButton = makeArrowButton(this, m_iconEx);

    m_layout = layOutRowStart(this, m_iconLabel, !m_icon.isEmpty(), m_textLabel);
    m_layout->addSpacing(4);
    m_layout->addWidget(m_valueLabel);
    // As on the adjust and option rows: the value keeps off the button's face.
    m_layout->addSpacing(4);
    m_layout->addWidget(m_rightButton);

    setStyleSheet(kDisabledRowStyle);
    setEnabled(m_enabled);
}

bool typebutton::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typebutton::EnterEntry(ENUM_MenuIndex item)
{
    // The action lives in the processor's side effect of the item; the empty value itself is never stored.
    QString value;
    writeLimited(value, item);
}

void typebutton::EnterEntry(ENUM_MenuIndex, QString) {}

void typebutton::UpdateTagName(ENUM_MenuIndex, QString text)
{
    // Only the label: the next refresh shows the stored text key again.
    m_textLabel->setText(translated(text));
}

void typebutton::UpdateALLUI(ENUM_MenuIndex item)
{
    UpdataEntry(item);
    m_iconLabel->setPixmap(QPixmap(m_icon));
    m_textLabel->setText(translated(m_tag));
    m_valueLabel->setText(translated(m_value));
    setEnabled(m_enabled);
}

void typebutton::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    if (!value.isEmpty())
        m_value = value;
    setEnabled(m_enabled);
    m_iconLabel->setPixmap(QPixmap(m_icon));
    m_textLabel->setText(translated(m_tag));
    m_valueLabel->setText(translated(m_value));
}

} // namespace ZORV
