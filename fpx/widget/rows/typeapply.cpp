/*
 * Shows one centred button for an item and triggers that item when OK is pressed. UpdataEntry
 * copies the text key and enabled flag from the record, and CreatEntry builds the button from
 * them. A refresh through SetParaEntry reloads both and restyles the existing button, ignoring the
 * value passed in.
 */
#include "typeapply.h"

#include "rowsupport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace ZORV {

using namespace rowsupport;

namespace {

constexpr int kRowWidth = 320;
constexpr int kButtonHeight = 32;

// At build time the button also gets a transparent background; a refresh leaves that rule out.
QString buttonStyle(bool enabled, bool withBackground)
{
    // The colour fills both `%1` places, so a disabled item's text stays grey while the button has
    // the focus.
    const QString colour = enabled ? QStringLiteral("#b8b4cc") : QStringLiteral("#54535c");
    return QStringLiteral("QPushButton{border-style: inset;border-radius:4px;color: %1; border: 1px solid #3939ad;%2}"
                          "QPushButton:focus{background:#3939ad; color: %1;outline: none;}")
        .arg(colour, withBackground ? QStringLiteral("background-color:rgba(0,0,0,0)") : QString());
}

} // namespace

typeapply::typeapply(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typeapply::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_tag = record.Tag;
    m_enabled = record.Enable;
}

void typeapply::CreatEntry()
{
    // A rule without a selector also reaches child widgets, so the button keeps a transparent
    // background after a refresh has dropped its own background rule.
    setStyleSheet("background-color: rgba(0, 0, 0, 0);");
    m_button = new QPushButton(this);
    m_button->setObjectName(m_tag);
    m_button->setFixedSize(m_buttonWidth, kButtonHeight);
    m_button->setText(translated(m_tag));
    m_button->setStyleSheet(buttonStyle(m_enabled, true));

    // Equal spacers centre the button: (320 - 128) / 2 gives 96 on each side.
    const int side = (kRowWidth - m_buttonWidth) / 2;
    m_leftSpacer = new QSpacerItem(side, 36, QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_rightSpacer = new QSpacerItem(side, 36, QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_layout = new QHBoxLayout(this);
    m_layout->addItem(m_leftSpacer);
    m_layout->addWidget(m_button);
    m_layout->addItem(m_rightSpacer);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The row itself stays enabled: a disabled item only greys the button text, and the page keeps OK from it.
}

bool typeapply::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typeapply::EnterEntry(ENUM_MenuIndex item)
{
    // The button has no value of its own, so an empty one goes out; the call matters for the item
    // it names.
    QString value;
    writeLimited(value, item);
}

void typeapply::ChangeStyleEntry(ENUM_MenuIndex, unsigned char selected)
{
    // The highlight is the `:focus` rule of the button's style sheet, so moving the focus is all
    // it takes.
    if (selected != 0)
        m_button->setFocus(Qt::OtherFocusReason);
    else
        m_button->clearFocus();
}

void typeapply::SetParaEntry(ENUM_MenuIndex item, QString, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    m_button->setStyleSheet(buttonStyle(m_enabled, false));
    m_button->setText(translated(m_tag));
}

} // namespace ZORV
