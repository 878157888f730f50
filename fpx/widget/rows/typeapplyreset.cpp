#include "typeapplyreset.h"

#include "rowsupport.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace ZORV {

using namespace rowsupport;

namespace {

constexpr unsigned int kDefaultWidth = 128; // the width of every button of the built-in records
constexpr unsigned int kRowWidth = 320;
constexpr int kButtonHeight = 32;

} // namespace

typeapplyreset::typeapplyreset(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent)
    : MultiPartRow(object, "typeapplyreset", parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
    setTypeStyleSheet();
}

void typeapplyreset::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_widths = record.strPixValue.split(QLatin1Char('.'));
    m_firstText = record.Tag;
    m_secondText = record.Icon;
    m_enabled = record.Enable;
}

void typeapplyreset::CreatEntry()
{
    // A stored record may hold fewer widths than buttons, or widths no row can show.
    auto width = [this](int k) {
        if (k >= m_widths.size())
            return static_cast<int>(kDefaultWidth);
        return static_cast<int>(std::min(m_widths.at(k).toUInt(), kRowWidth));
    };
    m_firstButton = new QPushButton(this);
    m_firstButton->setFixedSize(width(0), kButtonHeight);
    m_firstButton->setText(translated(m_firstText));
    m_secondButton = new QPushButton(this);
    m_secondButton->setFixedSize(width(1), kButtonHeight);
    m_secondButton->setText(translated(m_secondText));
    m_parts = {m_firstButton, m_secondButton};

    m_layout = new QHBoxLayout(this);
    m_layout->setAlignment(Qt::AlignVCenter);
    m_layout->addStretch();
    m_layout->addWidget(m_firstButton);
    m_layout->addWidget(m_secondButton);
    m_layout->addStretch();
    m_layout->setSpacing(8);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void typeapplyreset::setTypeStyleSheet()
{
    // The buttons stay enabled widgets: a disabled item only greys their texts, and the page keeps OK from it.
    if (m_enabled) {
        setStyleSheet("QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color:#b8b4cc;"
                      "background-color:rgba(0,0,0,0); outline: none;}"
                      "QPushButton:focus{background-color:#3939ad; color: #b8b4cc; border:none; outline: none;}");
    } else {
        setStyleSheet("QPushButton:enabled{border:1px solid #3939ad;border-radius:4px;color: #54535c;"
                      "background-color:rgba(0,0,0,0); outline: none;}"
                      "QPushButton:focus{background-color:#3939ad; color: #54535c; border:none; outline: none;}");
    }
    for (QWidget* part : m_parts)
        part->clearFocus();
}

void typeapplyreset::EnterEntry(ENUM_MenuIndex item)
{
    if (processor() == nullptr)
        return;
    if (m_currentItem < 1) {
        qDebug() << "m_currentItem is invalid! cant set!" << m_currentItem;
        return;
    }
    const auto target = static_cast<ENUM_MenuIndex>(item + m_currentItem - 1);
    qDebug() << "typeapplyreset EnterEntry sendto Index:" << static_cast<int>(target);
    // The processor's action for the second item asks its own confirmation first.
    QString value;
    writeLimited(value, target);
}

void typeapplyreset::SetParaEntry(ENUM_MenuIndex item, QString, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    // The drawn focus goes, its number stays: OK still acts on the part that was focused.
    setTypeStyleSheet();
    m_firstButton->setText(translated(m_firstText));
    m_secondButton->setText(translated(m_secondText));
}

} // namespace ZORV
