/*
 * Keeps an option row in step with its stored record and edits it through a pop-up. EnterEntry
 * opens the pop-up when editing is zero and commits otherwise; up and down move the highlight in
 * between, and escape deletes the pop-up without a write. m_value holds the stored key, m_params
 * turns it into the shown label, and m_params1 holds the option states. The constructor must read
 * the record before it creates the widgets, and a refresh reaches both the row and an open pop-up.
 */
#include "typestringcombox.h"

#include "rowsupport.h"
#include "stringcomboxtable.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ZORV {

using namespace rowsupport;

typestringcombox::typestringcombox(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent)
    : ZorvUiObject(object, parent), m_objectIndex(object)
{
    m_menuIndex = item;
    m_reversed = isReversedTwoOption(item);
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void typestringcombox::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_icon = record.Icon;
    m_tag = record.Tag;
    m_value = record.strCurValue;
    m_iconEx = record.IconEx;
    m_enabled = record.Enable;
    m_params = record.Params;
    m_params1 = record.Params1;
}

void typestringcombox::CreatEntry()
{
    m_iconLabel = makeIconLabel(this, m_icon);
    m_tagLabel = new QLabel(translated(m_tag), this);
    m_valueLabel = new QLabel(translated(m_params.value(m_value)), this);
    m_arrowButton = makeArrowButton(this, m_iconEx);

    m_layout = layOutRowStart(this, m_iconLabel, !m_icon.isEmpty(), m_tagLabel);
    addValueAndArrow(m_layout, m_valueLabel, 4, m_arrowButton);

    setStyleSheet(kDisabledRowStyle);
    setEnabled(m_enabled);
}

stringcomboxtable* typestringcombox::popup() const { return m_popup; }

bool typestringcombox::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

// A key missing from m_params1 gives an empty string, which counts as enabled; an empty map or a
// closed pop-up counts as disabled.
bool typestringcombox::CurrentItemEnabled()
{
    // The raw choice is looked up, also on the reversed items (whose two options are both enabled).
    if (m_params1.isEmpty() || m_popup == nullptr)
        return false;
    return m_params1.value(m_popup->strCurValue) != QLatin1String("Disable");
}

void typestringcombox::EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char editing, unsigned char)
{
    if (editing == 0)
        open(item, page);
    else
        commit(item);
}

void typestringcombox::open(ENUM_MenuIndex item, QWidget* page)
{
    if (m_popup != nullptr)
        return; // already open: a second pop-up would be lost
    refreshFrameRates(item);
    m_popup = openPopup<stringcomboxtable>(item, m_objectIndex, page);
    qDebug().noquote() << "typestringcombox::EnterEntry: strCurValue=" + m_popup->strCurValue;
}

void typestringcombox::commit(ENUM_MenuIndex item)
{
    if (m_popup == nullptr)
        return; // nothing was chosen: nothing changes
    // Copied first, because the write below can make the pop-up disappear and the log line after
    // it still needs the choice.
    const QString chosen = m_popup->strCurValue;
    const QString old = m_value;
    m_value = chosen;
    // On a reversed item the stored key is the opposite of the pop-up's: choosing "0" stores "1",
    // and if "1" was already stored nothing is written.
    if (m_reversed)
        m_value = chosen == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
    if (m_value != old)
        writeLimited(m_value, item);
    qDebug().noquote() << "typestringcombox::EnterEntry: strCurValue=" + chosen;
    closePopup();
    // Runs after the write, so the label shows m_value as it stands then, including a change that
    // a refresh made meanwhile.
    showOption();
}

void typestringcombox::closePopup()
{
    // The store's side effects may have closed it already (a page that went back, for one).
    delete m_popup;
    m_popup = nullptr;
}

void typestringcombox::showOption() { m_valueLabel->setText(translated(m_params.value(m_value))); }

void typestringcombox::UpdateALLUI(ENUM_MenuIndex item)
{
    UpdataEntry(item);
    if (m_popup != nullptr)
        m_popup->SetParaEntry(item, m_value, ENUM_MODE_DEVICE_REPORT);
    showOption();
}

void typestringcombox::EscEntry(ENUM_MenuIndex) { closePopup(); }

void typestringcombox::UpEntry(ENUM_MenuIndex item) { movePopup(m_popup.data(), item, false); }

void typestringcombox::DownEntry(ENUM_MenuIndex item) { movePopup(m_popup.data(), item, true); }

void typestringcombox::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    setEnabled(m_enabled);
    setListValue(m_value, value, m_params, item, mode, [&] {
        if (m_popup != nullptr)
            m_popup->SetParaEntry(item, value, mode);
    });
    m_tagLabel->setText(translated(m_tag));
    showOption();
}

} // namespace ZORV
