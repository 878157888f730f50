/*
 * Builds a one-choice option table and steps its highlight. A position counts cells row by row,
 * while the record's options are keyed by value; the two differ only for reversed lists, and
 * `strCurValue` holds the position. UpdataEntry loads the record, CreatEntry lays its options out
 * in cells, and a knob turn goes through move, which wraps the position, lets getNextEnableIndex
 * pass over disabled options and then highlights the result. SetParaEntry reloads the record and
 * takes a value, so it converts that value to a position before highlighting it.
 */
#include "stringcomboxtable.h"

#include "focusdelegate.h"
#include "rowsupport.h"

#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

namespace ZORV {

using namespace rowsupport;

namespace {

const QString kDisable = QStringLiteral("Disable");

// Positions wrap around the ends of the list.
int wrapped(int position, int count) { return ((position % count) + count) % count; }

// The reversed lists show "1" first: position "0" stands for the value "1" and position "1" for "0".
QString reversedChoice(const QString& value) { return value == QLatin1String("0") ? "1" : "0"; }

} // namespace

stringcomboxtable::stringcomboxtable(ENUM_MenuIndex item, ENUM_ObjectIndex object) : ZorvUiObject(object)
{
    // Order matters: UpdataEntry needs `m_reversed` to turn the stored value into a position, and
    // CreatEntry needs the options, the column count and that position.
    m_menuIndex = item;
    m_reversed = isReversedTwoOption(item);
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void stringcomboxtable::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    strCurValue = record.strCurValue;
    m_columns = optionColumns(record.Col, record.Params.size());
    m_params = record.Params;
    m_params1 = record.Params1;
    // From here on `strCurValue` is a position. In a reversed list a stored "0" becomes position
    // "1", and anything else becomes "0".
    if (m_reversed)
        strCurValue = reversedChoice(strCurValue);
}

bool stringcomboxtable::getItemEnabled(int position) const
{
    // An option without an entry in `m_params1` yields an empty string here and so counts as
    // enabled.
    return m_params1.value(QString::number(position)) != kDisable;
}

int stringcomboxtable::getNextEnableIndex(int start, int count, bool down) const
{
    // Without stored states nothing can be disabled, so the start position is already the answer.
    if (m_params1.isEmpty())
        return start;
    // The search never passes the end of the list in the direction of the move: it falls back to option 0.
    if (down) {
        if (start >= count)
            return start;
        for (int p = start; p < count; ++p) {
            if (getItemEnabled(p))
                return p;
        }
        // With 4 options of which 2 and 3 are disabled, a move down starting at 2 finds nothing
        // and lands on 0.
        return 0;
    }
    if (start <= 0)
        return start;
    // Stops at 1 because position 0 is the fallback below in any case.
    for (int p = start; p >= 1; --p) {
        if (getItemEnabled(p))
            return p;
    }
    return 0;
}

void stringcomboxtable::CreatEntry()
{
    m_tableView = new QTableView(this);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setItemDelegate(new FocusDelegate(m_tableView));
    m_tableView->setGridStyle(Qt::NoPen);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_tableView->verticalScrollBar()->setStyleSheet("QScrollBar:horizontal{height:0px}QScrollBar:vertical{width:0px}");
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);

    const QString font = englishInterface() ? QStringLiteral("\"Arial\"") : QStringLiteral("\"宋体\"");
    // The arg call applies only to the middle literal, the one with the font family. The font name
    // carries its own double quotes for the style sheet.
    const QString style =
        QStringLiteral("QTableView::item:disabled{color: #54535c;}QTableView::item{border: 0px;padding-left: 15px;}"
                       "QTableView{border:1px solid rgba(1,25,63);border-bottom:0px;border-right:0px;"
                       "border-top:none;margin:0px;padding:0px;}")
        + QStringLiteral("QTableView{font-family: %1;font-size: 22px;color:#b8b4cc;background-color: rgb(35,17,82);}")
              .arg(font)
        + QStringLiteral("QTableView::item:selected{color:#b8b4cc;background:rgba(62,62,189);}");
    m_tableView->setStyleSheet(style);
    qDebug().noquote() << style;

    // setModel does not take ownership; the view as parent deletes the model, and the pop-up in
    // turn deletes the view.
    m_model = new QStandardItemModel(m_tableView);
    m_tableView->setModel(m_model);

    const int n = m_params.size();
    QModelIndex current;
    QModelIndex firstEnabled;
    for (int k = 0; k < n; ++k) {
        QString key = QString::number(k);
        // Only the text is looked up by value: in a reversed list cell 0 shows the text of "1" and
        // cell 1 that of "0". The enabled state and the current choice go by position `k`.
        if (m_reversed)
            key = k == 0 ? QStringLiteral("1") : QString::number(k - 1);
        auto* option = new QStandardItem(translated(m_params.value(key)));
        option->setEnabled(getItemEnabled(k));
        option->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Fills row by row: with 2 columns option 5 goes to row 2, column 1. The model grows as
        // needed and owns the item.
        m_model->setItem(k / m_columns, k % m_columns, option);
        const QModelIndex cell = m_model->index(k / m_columns, k % m_columns);
        if (!firstEnabled.isValid() && option->isEnabled())
            firstEnabled = cell;
        if (QString::number(k) == strCurValue) {
            // The current value stays reachable even when its option is disabled.
            option->setEnabled(true);
            current = cell;
        }
    }
    m_tableView->horizontalHeader()->setDefaultSectionSize(190);
    m_tableView->verticalHeader()->setDefaultSectionSize(36);
    m_tableView->setFixedSize(kPopupWidth, kPopupHeight);
    // Without a cell for the current value the first enabled option is highlighted; with neither,
    // nothing is selected.
    const QModelIndex shown = current.isValid() ? current : firstEnabled;
    if (shown.isValid())
        m_tableView->selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
}

bool stringcomboxtable::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void stringcomboxtable::UpEntry(ENUM_MenuIndex) { move(false); }

void stringcomboxtable::DownEntry(ENUM_MenuIndex) { move(true); }

void stringcomboxtable::move(bool down)
{
    const int n = m_params.size();
    // Taken from the model and not from `m_columns`, so that the arithmetic fits the table as
    // built: with fewer options than columns the model has only as many columns as options.
    const int m = m_model->columnCount();
    // Also keeps `wrapped` from dividing by zero.
    if (n == 0 || m == 0)
        return;
    const QModelIndex at = m_tableView->currentIndex();
    const int p = at.row() * m + at.column();
    // Wraps before the search: with 5 options, a move up from 0 gives -1 and starts at 4, and a
    // move down from 4 starts at 0.
    const int start = wrapped(down ? p + 1 : p - 1, n);
    const int target = getNextEnableIndex(start, n, down);
    highlight(target);
    strCurValue = target < 0 ? QStringLiteral("0") : QString::number(target);
}

void stringcomboxtable::highlight(int position)
{
    const int m = m_model->columnCount();
    if (m == 0 || position < 0)
        return;
    // Through the selection model: the view itself does not move its current index onto a disabled option, and
    // the highlight would stay behind the choice.
    m_tableView->selectionModel()->setCurrentIndex(m_model->index(position / m, position % m),
                                                   QItemSelectionModel::ClearAndSelect);
}

void stringcomboxtable::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML)
{
    if (!resolveItem(item, m_menuIndex))
        return;
    UpdataEntry(item);
    if (!value.isEmpty()) {
        // `value` is an option key here, not a position. An unknown key counts as "0" and is then
        // converted like any other, which is position 1 in a reversed list.
        strCurValue = m_params.contains(value) ? value : QStringLiteral("0");
        if (m_reversed)
            strCurValue = reversedChoice(strCurValue);
    }
    highlight(strCurValue.toInt());
}

} // namespace ZORV
