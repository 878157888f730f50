#include "typemainbutton.h"

#include "rowsupport.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace ZORV {

using namespace rowsupport;

typemainbutton::typemainbutton(ENUM_MenuIndex item, ENUM_ObjectIndex object) : ZorvUiObject(object)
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
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(24, 24);
    m_iconLabel->setPixmap(QPixmap(m_icon));
    m_textLabel = new QLabel(translated(m_tag), this);
    m_rightButton = new QPushButton(QString(), this);
    m_rightButton->setIcon(QIcon(m_iconEx));
    m_rightButton->setFixedSize(8, 16);

    m_layout = new QHBoxLayout(this);
    m_layout->addSpacing(8);
    if (!m_icon.isEmpty()) {
        m_layout->addWidget(m_iconLabel);
        m_layout->addSpacing(4);
    }
    m_layout->addWidget(m_textLabel);
    // Pushes the arrow to the right edge of the row.
    m_layout->addItem(new QSpacerItem(320, 36, QSizePolicy::Maximum, QSizePolicy::Maximum));
    m_layout->addWidget(m_rightButton);
    m_layout->setContentsMargins(0, 0, 8, 0);

    setStyleSheet("*:disabled{color:#54535c;}");
    setEnabled(m_enabled);
    m_rightButton->setStyleSheet(kNoFocusOutlineStyle);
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
