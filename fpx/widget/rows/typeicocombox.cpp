#include "typeicocombox.h"

#include "icocomboxtable.h"
#include "paraprocess.h"
#include "rowsupport.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace ZORV {

using namespace rowsupport;

namespace {

// The items whose highlighted option is written at every knob step; the test patterns also at opening.
bool followsHighlight(ENUM_MenuIndex item)
{
    return item == items::kWiring || (item >= items::kPureColor && item <= items::kGrid);
}
bool isTestPattern(ENUM_MenuIndex item) { return item >= items::kPureColor && item <= items::kGrid; }

} // namespace

typeicocombox::typeicocombox(ENUM_MenuIndex item, ENUM_ObjectIndex object)
    : ZorvUiObject(object), m_objectIndex(object)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typeicocombox::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_icon = record.Icon;
    m_tag = record.Tag;
    m_value = record.strCurValue;
    m_iconEx = record.IconEx;
    m_enabled = record.Enable;
    m_params = record.Params;
    m_params1 = record.Params1;
    m_lastValue = m_value;
}

void typeicocombox::CreatEntry()
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(24, 24);
    m_iconLabel->setPixmap(QPixmap(m_icon));
    m_tagLabel = new QLabel(translated(m_tag), this);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setFixedSize(36, 30);
    m_valueLabel->setPixmap(QPixmap(m_params.value(m_value)));
    m_arrowButton = new QPushButton(QString(), this);
    m_arrowButton->setIcon(QIcon(m_iconEx));
    m_arrowButton->setFixedSize(8, 16);
    m_arrowButton->setStyleSheet(kNoFocusOutlineStyle);

    m_layout = new QHBoxLayout(this);
    m_layout->addSpacing(8);
    if (!m_icon.isEmpty()) {
        m_layout->addWidget(m_iconLabel);
        m_layout->addSpacing(4);
    }
    m_layout->addWidget(m_tagLabel);
    m_layout->addItem(new QSpacerItem(320, 36, QSizePolicy::Maximum, QSizePolicy::Maximum));
    m_layout->addWidget(m_valueLabel);
    m_layout->addSpacing(0);
    m_layout->addWidget(m_arrowButton);
    m_layout->setContentsMargins(0, 0, 8, 0);

    setStyleSheet(kDisabledRowStyle);
    setEnabled(m_enabled);
}

icocomboxtable* typeicocombox::popup() const { return m_popup; }

bool typeicocombox::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typeicocombox::showPicture() { m_valueLabel->setPixmap(QPixmap(m_params.value(m_value))); }

void typeicocombox::write(ENUM_MenuIndex item) { writeLimited(m_value, item); }

void typeicocombox::closePopup()
{
    delete m_popup;
    m_popup = nullptr;
}

void typeicocombox::EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char editing, unsigned char)
{
    if (editing == 0) {
        if (m_popup != nullptr)
            return;
        m_popup = new icocomboxtable(item, m_objectIndex);
        m_popup->setParent(page);
        m_popup->show();
        m_popup->setGeometry(kPopupLeft, kPopupTop, kPopupWidth, kPopupHeight);
        if (isTestPattern(m_menuIndex)) {
            write(item);
            showPicture();
        }
        return;
    }
    if (m_popup == nullptr)
        return; // nothing was chosen: nothing changes
    m_value = m_popup->strCurValue;
    // Written also when it is the value from before the opening.
    write(item);
    closePopup();
    showPicture();
    m_lastValue = m_value;
}

void typeicocombox::EscEntry(ENUM_MenuIndex item)
{
    if (m_popup == nullptr)
        return;
    closePopup();
    // The routing way went live with every step: ESC puts the one from before the opening back. The test
    // patterns keep the one written last.
    if (m_menuIndex == items::kWiring && m_value != m_lastValue) {
        m_value = m_lastValue;
        write(item);
        showPicture();
    }
}

void typeicocombox::UpEntry(ENUM_MenuIndex item) { move(item, false); }

void typeicocombox::DownEntry(ENUM_MenuIndex item) { move(item, true); }

void typeicocombox::move(ENUM_MenuIndex item, bool down)
{
    if (m_popup == nullptr)
        return;
    if (down)
        m_popup->DownEntry(item);
    else
        m_popup->UpEntry(item);
    m_popup->show();
    if (followsHighlight(m_menuIndex)) {
        m_value = m_popup->strCurValue;
        write(item);
        showPicture();
    }
}

void typeicocombox::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    setEnabled(m_enabled);
    ENUM_MODE_SET_XML writeMode = mode;
    if (!value.isEmpty()) {
        m_value = value;
        if (!m_params.contains(value)) {
            m_value = QStringLiteral("0");
            writeMode = ENUM_MODE_USER_EDIT;
        }
    }
    if (m_popup != nullptr)
        m_popup->SetParaEntry(item, value, mode);
    ParaProcess* p = processor();
    if (!value.isEmpty() && p != nullptr) {
        const QString limited = p->CalParaLimit(m_value, item);
        if (limited != m_value)
            writeMode = ENUM_MODE_USER_EDIT;
        m_value = limited;
        if (writeMode != ENUM_MODE_DEVICE_REPORT)
            p->SetParaToXml(m_value, item, writeMode);
    }
    qDebug().noquote() << "strCurValue" << m_value << "mapParams.value(strCurValue): " + m_params.value(m_value);
    m_tagLabel->setText(translated(m_tag));
    showPicture();
    m_lastValue = m_value;
}

} // namespace ZORV
