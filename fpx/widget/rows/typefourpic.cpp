/*
 * Shows four pictures side by side, each in its on or off form, with a focus marking one of the
 * slots. The record supplies a string of flags, one character per slot, and the chosen slot's
 * number. CreatEntry loads both forms of each picture once, and showSlotPictures then swaps them
 * according to the flags. SetParaEntry also moves the focus to the record's choice, whose number
 * OK requires before it writes.
 */
#include "typefourpic.h"

#include "rowsupport.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace ZORV {

using namespace rowsupport;

namespace {

constexpr int kPictures = 4;
// `%1` is the slot number from 1 and `%2` the state, so slot 0 uses custom1_off.png and
// custom1_on.png.
const QString kCustom = QStringLiteral(":/resource/image/imageControl/custom/custom%1_%2.png");

} // namespace

typefourpic::typefourpic(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : MultiPartRow(object, "typefourpic", parent)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

typefourpic::~typefourpic()
{
    // Pixmaps are not QObjects and have no parent to delete them, so the row must. The labels hold
    // their own copies.
    qDeleteAll(m_offPictures);
    qDeleteAll(m_onPictures);
}

void typefourpic::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_slotFlags = record.strPixValue;
    m_choice = record.strCurValue;
}

bool typefourpic::slotShowsOn(int k) const
{
    // A stored record may carry fewer flags than slots: a missing flag is "not set".
    return k < m_slotFlags.size() && m_slotFlags.at(k) == QLatin1Char('1');
}

void typefourpic::showSlotPictures()
{
    // Needs both picture lists filled. Flags "0100" show only the second slot's picture as on.
    for (int k = 0; k < kPictures; ++k)
        m_picture[k]->setPixmap(slotShowsOn(k) ? *m_onPictures.at(k) : *m_offPictures.at(k));
}

void typefourpic::CreatEntry()
{
    for (int k = 0; k < kPictures; ++k) {
        m_slot[k] = new QWidget(this);
        m_slot[k]->setFixedSize(74, 46);
        m_picture[k] = new QLabel(m_slot[k]);
        m_picture[k]->setGeometry(17, 5, 48, 39);
        // Appended in slot order, so part number n, counted from 1, is always `m_parts.at(n - 1)`.
        m_parts.append(m_slot[k]);
        m_pictures.append(m_picture[k]);
        // Made once, for the row's whole life.
        m_offPictures.append(new QPixmap(kCustom.arg(k + 1).arg(QStringLiteral("off"))));
        m_onPictures.append(new QPixmap(kCustom.arg(k + 1).arg(QStringLiteral("on"))));
    }
    showSlotPictures();

    m_layout = new QHBoxLayout(this);
    m_layout->setAlignment(Qt::AlignVCenter);
    m_layout->addStretch();
    for (QWidget* slot : m_parts)
        m_layout->addWidget(slot);
    m_layout->addStretch();
    // Four slots of 74 with three gaps of 1 take 299 pixels; the stretches at both ends centre
    // them.
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(0, 0, 0, 0);

    // The `:focus` rule is the more specific one, so it wins although the transparent rule follows
    // it.
    setStyleSheet("QWidget:focus{background-color:#3939ad; }QWidget{background-color:rgba(0,0,0,0); }");
    for (QWidget* slot : m_parts)
        slot->clearFocus();
}

void typefourpic::EnterEntry(ENUM_MenuIndex item)
{
    if (processor() == nullptr)
        return;
    // Part numbers start at 1; anything lower means no slot is chosen, and OK then writes nothing.
    if (m_currentItem < 1) {
        qDebug() << "m_currentItem is invalid! cant set!" << m_currentItem;
        return;
    }
    qDebug() << "typefourpic EnterEntry sendto Index:" << static_cast<int>(item) + m_currentItem - 1;
    // The row's own item whatever slot is focused: the chosen slot lives in the focus only.
    QString value;
    writeLimited(value, item);
}

void typefourpic::SetParaEntry(ENUM_MenuIndex item, QString, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    qDebug() << "typefourpic::SetParaEntry";
    bool ok = false;
    const int choice = m_choice.toInt(&ok, 10);
    // Choice "3" focuses `m_parts.at(2)` and sets the current part to 3. Text that is not a
    // number, or one outside 1 to 4, leaves the focus and the current part as they were.
    if (ok && choice >= 1 && choice <= kPictures) {
        m_parts.at(choice - 1)->setFocus(Qt::OtherFocusReason);
        qDebug() << m_choice << choice;
        m_currentItem = choice;
    }
    showSlotPictures();
}

} // namespace ZORV
