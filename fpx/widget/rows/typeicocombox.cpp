/*
 * Shows one menu option as a small picture and lets a pop-up change it. The stored record fills
 * the fields, the labels are built from them, and m_params turns the value into a picture path.
 * The opening call creates m_popup, the knob moves its highlight, and the next OK takes
 * strCurValue from it, writes it and closes it. m_value is what the row shows, while m_lastValue
 * is what ESC can put back. With no pop-up open, knob and ESC do nothing.
 */
#include "typeicocombox.h"

#include "icocomboxtable.h"
#include "rowsupport.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPixmap>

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

typeicocombox::typeicocombox(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent)
    : ZorvUiObject(object, parent), m_objectIndex(object)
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
    // Right after a read the two are equal, so ESC has nothing to put back until a knob step
    // changes m_value.
    m_lastValue = m_value;
}

void typeicocombox::CreatEntry()
{
    m_iconLabel = makeIconLabel(this, m_icon);
    m_tagLabel = new QLabel(translated(m_tag), this);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setFixedSize(36, 30);
    m_valueLabel->setPixmap(QPixmap(m_params.value(m_value)));
    m_arrowButton = makeArrowButton(this, m_iconEx);

    m_layout = layOutRowStart(this, m_iconLabel, !m_icon.isEmpty(), m_tagLabel);
    addValueAndArrow(m_layout, m_valueLabel, 0, m_arrowButton);

    setStyleSheet(kDisabledRowStyle);
    setEnabled(m_enabled);
}

icocomboxtable* typeicocombox::popup() const { return m_popup; }

bool typeicocombox::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void typeicocombox::showPicture() { m_valueLabel->setPixmap(QPixmap(m_params.value(m_value))); }

void typeicocombox::write(ENUM_MenuIndex item) { writeLimited(m_value, item); }

void typeicocombox::closePopup()
{
    // The pointer is already null when the page has deleted the pop-up, and deleting null does
    // nothing.
    delete m_popup;
    m_popup = nullptr;
}

// With editing at 0 the call opens the pop-up; any other value commits its choice. A repeated
// opening call leaves the open pop-up alone, so m_popup never loses track of it.
void typeicocombox::EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char editing, unsigned char)
{
    if (editing == 0) {
        if (m_popup != nullptr)
            return;
        m_popup = openPopup<icocomboxtable>(item, m_objectIndex, page);
        if (isTestPattern(m_menuIndex)) {
            // The stored pattern is written at once, before the first knob step, without waiting
            // for a change.
            write(item);
            showPicture();
        }
        return;
    }
    if (m_popup == nullptr)
        return; // nothing was chosen: nothing changes
    // Has to be read before closePopup, which deletes the object that holds it.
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
        // If the row held "0" and the knob went live through "1" and "2", m_value is "2" here and
        // "0" is written again. The value is restored first because write and showPicture both use
        // m_value.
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
    movePopup(m_popup.data(), item, down);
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
    // The callback passes the new value on to the pop-up if one is open, so its list and the row
    // do not drift apart.
    setListValue(m_value, value, m_params, item, mode, [&] {
        if (m_popup != nullptr)
            m_popup->SetParaEntry(item, value, mode);
    });
    qDebug().noquote() << "strCurValue" << m_value << "mapParams.value(strCurValue): " + m_params.value(m_value);
    m_tagLabel->setText(translated(m_tag));
    showPicture();
    // Also done while the pop-up is open: a later ESC then returns to this refreshed value, not to
    // the one from before the opening.
    m_lastValue = m_value;
}

} // namespace ZORV
