/*
 * Shows a text at the left and a value at the right, both translated, with optional pictures at
 * either end. The constructor reads the stored record first and then builds the labels from it.
 * Later updates go through SetParaEntry, which reads the record again and renews the two texts and
 * the enabled state.
 */
#include "typeinformation.h"

#include "rowsupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace ZORV {

using namespace rowsupport;

typeinformation::typeinformation(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typeinformation::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_tag = record.Tag;
    m_value = record.strCurValue;
    m_icon = record.Icon;
    m_picture = record.IconEx;
    m_enabled = record.Enable;
}

void typeinformation::CreatEntry()
{
    m_iconLabel = new QLabel(this);
    // Without an icon the label still exists, so iconLabel() is never null after construction, but
    // it gets no size and is left out of the layout below.
    if (!m_icon.isEmpty()) {
        m_iconLabel->setFixedSize(24, 24);
        m_iconLabel->setPixmap(QPixmap(m_icon));
    }
    m_textLabel = new QLabel(translated(m_tag), this);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_valueLabel = new QLabel(translated(m_value), this);
    m_valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pictureLabel = new QLabel(this);
    if (!m_picture.isEmpty()) {
        // Loaded before it is set because the label takes its fixed size from the picture,
        // whatever that size is.
        const QPixmap picture(m_picture);
        m_pictureLabel->setPixmap(picture);
        m_pictureLabel->setFixedSize(picture.size());
    }

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 10, 0);
    if (!m_icon.isEmpty()) {
        m_layout->addWidget(m_iconLabel);
        m_layout->addSpacing(10);
    }
    m_layout->addWidget(m_textLabel);
    // Keeps the text at the left edge and the value, with its picture, at the right.
    m_layout->addStretch();
    m_layout->addWidget(m_valueLabel);
    if (!m_picture.isEmpty()) {
        m_layout->addSpacing(6);
        m_layout->addWidget(m_pictureLabel);
    }

    setStyleSheet(kDisabledRowStyle);
    setEnabled(m_enabled);
}

bool typeinformation::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typeinformation::EnterEntry(ENUM_MenuIndex item)
{
    // The page never asks for it on this row kind; another caller gets the action of an action row.
    QString value;
    writeLimited(value, item);
}

void typeinformation::ChangeStyleEntry(ENUM_MenuIndex, unsigned char) {}

void typeinformation::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    // Must come before the value is applied below, because it overwrites m_value with the stored
    // one.
    UpdataEntry(item);
    setEnabled(m_enabled);
    // An empty value means "show what is stored": the one just read stays. A given value is only
    // shown here, not written.
    if (!value.isEmpty())
        m_value = value;
    m_textLabel->setText(translated(m_tag));
    m_valueLabel->setText(translated(m_value));
}

} // namespace ZORV
