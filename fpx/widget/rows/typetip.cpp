/*
 * Lays out a small icon and a word-wrapped text with no value to edit. The constructor reads icon
 * and tag from the record and then builds the labels from them; prompt tips, told by m_menuIndex,
 * swap in a fixed icon and take the language style at once. A refresh renews the text and puts the
 * style for the current language on the text label.
 */
#include "typetip.h"

#include "rowsupport.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace ZORV {

using namespace rowsupport;

namespace {

const char* const kPromptIcon = ":/resource/image/mainMenu/prompt_icon.png";

} // namespace

typetip::typetip(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

bool typetip::isPromptTip() const { return m_menuIndex == items::kTip3D || m_menuIndex == items::kTipReset; }

void typetip::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_icon = record.Icon;
    m_tag = record.Tag;
}

QString typetip::languageStyleSheet()
{
    if (englishInterface()) {
        qDebug() << "English";
        return QStringLiteral(
            "*{font-family: \"Arial\";font-size: 18px;color: #83818c;background-color:rgba(0,0,0,0);}");
    }
    qDebug() << "Chinese";
    return QStringLiteral(
        "*{font-family: \"宋体\";font-size: 18px;color: #70739c;background-color:rgba(0,0,0,0);}");
}

void typetip::CreatEntry()
{
    // Has to come after UpdataEntry, which would overwrite the path; a later refresh changes
    // m_icon but not the pixmap.
    if (isPromptTip())
        m_icon = QString::fromLatin1(kPromptIcon);
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(16, 16);
    m_iconLabel->setPixmap(QPixmap(m_icon));
    m_textLabel = new QLabel(translated(m_tag), this);
    m_textLabel->setWordWrap(true);

    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0); // the text follows the icon by the row's own 4 pixels, or none at all
    m_layout->addSpacing(8);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The text starts at pixel 28 with an ordinary icon (8 + 16 + 4), at 24 on a prompt tip and at
    // 8 without an icon.
    if (!m_icon.isEmpty()) {
        m_layout->addWidget(m_iconLabel);
        if (!isPromptTip())
            m_layout->addSpacing(4);
    }
    m_layout->addWidget(m_textLabel);

    // Set on the row so that it reaches both labels.
    if (isPromptTip())
        setStyleSheet(languageStyleSheet());
}

bool typetip::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typetip::EnterEntry(ENUM_MenuIndex item)
{
    QString value;
    writeLimited(value, item);
}

void typetip::ChangeStyleEntry(ENUM_MenuIndex, unsigned char) {}

void typetip::SetParaEntry(ENUM_MenuIndex item, QString, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    m_textLabel->setText(translated(m_tag));
    // A label's own sheet outranks the row's, so after a language change this one wins over the
    // sheet a prompt tip's row got at construction.
    m_textLabel->setStyleSheet(languageStyleSheet());
}

} // namespace ZORV
