/*
 * Shows two source boxes beside a total-resolution text and lets the user change the first source
 * through a pop-up. UpdataEntry copies the item's record into members, CreatEntry builds the
 * widgets from them, and setTypeStyleSheet then styles the finished boxes. EnterEntry works in two
 * steps: a zero commit opens the pop-up, a nonzero one writes its choice and deletes it.
 * updateSplite moves the same two boxes between a vertical and a horizontal layout, and m_placed
 * records which one the main layout owns, which the destructor relies on.
 */
#include "typemosaic.h"

#include "rowsupport.h"
#include "stringcomboxtable.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ZORV {

using namespace rowsupport;

namespace {

QString totalResolution(const QString& size) { return translated(QStringLiteral("TotalResolution")) + "\r\n" + size; }

} // namespace

typemosaic::typemosaic(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent) : ZorvUiObject(object, parent), m_objectIndex(object)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
    setTypeStyleSheet();
}

typemosaic::~typemosaic()
{
    // The source layout that is not placed belongs to no layout; the placed one goes with the main layout.
    if (m_placed != m_verticalLayout)
        delete m_verticalLayout;
    if (m_placed != m_horizontalLayout)
        delete m_horizontalLayout;
}

void typemosaic::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    m_total = totalResolution(record.strPixValue);
    m_first = record.strCurValue;
    m_second = record.strPerBase;
    m_enabled = record.Enable;
    m_params = record.Params;
    m_firstName = m_params.value(m_first);
    m_secondName = m_params.value(m_second);
}

void typemosaic::CreatEntry()
{
    m_mainLayout = new QHBoxLayout(this);
    m_sizeLabel = new QLabel(translated(m_total), this);
    m_sizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sizeLabel->setProperty("sizeLable", true);
    auto* column = new QVBoxLayout;
    column->addWidget(m_sizeLabel);

    sourceLable1 = new QLabel(translated(m_firstName), this);
    sourceLable2 = new QLabel(translated(m_secondName), this);
    for (QLabel* box : {sourceLable1, sourceLable2}) {
        box->setAlignment(Qt::AlignCenter);
        box->setProperty("source", true);
        // With no spacing between them the fixed boxes touch: 60 x 76 pixels in all when stacked,
        // 120 x 38 when side by side.
        box->setFixedSize(60, 38);
    }
    // The boxes live in the source layout that the main layout holds; the other one waits empty.
    m_verticalLayout = new QVBoxLayout;
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->addStretch();
    m_verticalLayout->addWidget(sourceLable1);
    m_verticalLayout->addWidget(sourceLable2);
    m_verticalLayout->addStretch();
    m_horizontalLayout = new QHBoxLayout;
    m_horizontalLayout->setSpacing(0);

    m_mainLayout->addLayout(column);
    m_mainLayout->addStretch();
    m_mainLayout->addLayout(m_verticalLayout);
    m_placed = m_verticalLayout;
    // The row stays enabled here; a refresh applies the item's state.
}

void typemosaic::setTypeStyleSheet()
{
    // The style sheet tells the boxes apart by their enabled state. The second is disabled
    // explicitly, so Qt keeps it disabled even when the whole row is enabled again.
    sourceLable1->setEnabled(true);
    sourceLable2->setEnabled(false);
    setStyleSheet("QLabel[sizeLable=true]{color:#54535c;}"
                  "QLabel[source=true]:enabled{color:#b8b4cc; background-color:#3939ad; border:none;}"
                  "QLabel[source=true]{font-family: \"Arial\";font-size:16px;color:#b8b4cc; "
                  "background-color:#0b0b47; border:1px dashed #ebc613;}"
                  "QTableView::item:disabled{color: #54535c;}QTableView::item{border:0px;padding-left:10px;}"
                  "QTableView::item:selected{background:rgba(14,76,170,66%);}"
                  "QTableView{border:1px solid rgba(1,25,63);border-bottom:0px;border-right:0px;border-top:none; "
                  "margin:0px; padding:0px;color:#b8b4cc;background-color:rgb(11,35,72);}");
}

stringcomboxtable* typemosaic::popup() const { return m_popup; }

bool typemosaic::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

// Looks up just the part before the first dot: a choice of "3.1" is checked as "3". A key missing
// from the map gives an empty string, which counts as enabled; a closed pop-up or an empty map
// counts as disabled.
bool typemosaic::CurrentItemEnabled()
{
    if (m_params.isEmpty() || m_popup == nullptr)
        return false;
    // The source names themselves are consulted, not the option states.
    const QString choice = m_popup->strCurValue.section(QLatin1Char('.'), 0, 0);
    return m_params.value(choice) != QLatin1String("Disable");
}

void typemosaic::EnterEntry(ENUM_MenuIndex item, QWidget* page, unsigned char commit, unsigned char)
{
    if (commit == 0) {
        if (m_popup != nullptr)
            return;
        // The pop-up reads the item itself, so it highlights the stored first source.
        m_popup = openPopup<stringcomboxtable>(item, m_objectIndex, page);
        return;
    }
    if (m_popup == nullptr)
        return; // nothing was chosen: nothing changes
    m_first = m_popup->strCurValue;
    // Written before the pop-up goes, so that a refresh during the write reaches the open pop-up.
    writeLimited(m_first, item);
    delete m_popup;
    m_popup = nullptr;
    sourceLable1->setText(translated(m_params.value(m_first)));
}

void typemosaic::EnterEntry(ENUM_MenuIndex item)
{
    QString value;
    writeLimited(value, item);
}

void typemosaic::updateSplite(QString layout)
{
    // The placed source layout is the last item of the main layout, because CreatEntry adds it
    // last and this method appends it again. Taking it out frees nothing: the members keep both
    // layouts for the next switch.
    if (m_mainLayout->count() > 0)
        m_mainLayout->takeAt(m_mainLayout->count() - 1);
    // Both layouts are asked to let go of both boxes, since the call can come in either
    // arrangement; removeWidget does nothing for a widget the layout does not hold.
    m_verticalLayout->removeWidget(sourceLable1);
    m_verticalLayout->removeWidget(sourceLable2);
    m_horizontalLayout->removeWidget(sourceLable1);
    m_horizontalLayout->removeWidget(sourceLable2);
    // "0" is the 1 x 2 template (the boxes one above the other), anything else the 2 x 1 template.
    if (layout == QLatin1String("0")) {
        // With the boxes out, the vertical layout holds its two stretches at 0 and 1, so inserting
        // at 1 and 2 puts the boxes between them and keeps them centred.
        m_verticalLayout->insertWidget(1, sourceLable1);
        m_verticalLayout->insertWidget(2, sourceLable2);
        m_placed = m_verticalLayout;
    } else {
        m_horizontalLayout->addWidget(sourceLable1);
        m_horizontalLayout->addWidget(sourceLable2);
        m_placed = m_horizontalLayout;
    }
    m_mainLayout->addLayout(m_placed);
}

// The new text lasts until the next SetParaEntry, which rebuilds m_total from the record.
void typemosaic::updatePixValue(QString text)
{
    m_total = totalResolution(text);
    m_sizeLabel->setText(translated(m_total));
}

void typemosaic::updateSource(ENUM_SOURCELABLEINDEX which, QString text)
{
    (which == ENUM_SOURCELABLE_FIRST ? sourceLable1 : sourceLable2)->setText(translated(text));
}

// Drops the pop-up without reading its choice, so m_first stays as it was; with none open,
// deleting null does nothing.
void typemosaic::EscEntry(ENUM_MenuIndex)
{
    delete m_popup;
    m_popup = nullptr;
}

void typemosaic::UpEntry(ENUM_MenuIndex item) { movePopup(m_popup.data(), item, false); }

void typemosaic::DownEntry(ENUM_MenuIndex item) { movePopup(m_popup.data(), item, true); }

void typemosaic::ChangeStyleEntry(ENUM_MenuIndex, unsigned char) {}

void typemosaic::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    setEnabled(m_enabled);
    setListValue(m_first, value, m_params, item, mode, [&] {
        if (m_popup != nullptr)
            m_popup->SetParaEntry(item, value, mode);
    });
    // Looked up afresh, because UpdataEntry set m_firstName before setListValue was handed
    // m_first.
    const QString firstName = m_params.value(m_first);
    sourceLable1->setText(translated(firstName));
    sourceLable2->setText(translated(m_secondName));
    qDebug().noquote() << "sourceLable1->setText" << firstName;
    qDebug().noquote() << "sourceLable2->setText" << m_secondName;
    m_sizeLabel->setText(translated(m_total));
}

} // namespace ZORV
