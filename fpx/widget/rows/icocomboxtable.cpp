/*
 * Shows an item's options as a grid of pictures and tracks which one is highlighted. The
 * constructor reads the item's record, then builds the table from it. Option k, counted from 0,
 * sits at row k / columns and column k % columns, and its decimal text is both its key in the
 * parameter maps and the form of strCurValue. Knob moves and outside sets change the current cell
 * and strCurValue together, so whoever opened the pop-up can read the choice from that field.
 */
#include "icocomboxtable.h"

#include "focusdelegate.h"
#include "rowsupport.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>

namespace ZORV {

using namespace rowsupport;

namespace {

// Brings a position into 0 to count - 1, also from below zero, where % alone gives a negative
// result: with count 5, -1 becomes 4 and 5 becomes 0. `count` must not be 0.
int wrapped(int position, int count) { return ((position % count) + count) % count; }

} // namespace

icocomboxtable::icocomboxtable(ENUM_MenuIndex item, ENUM_ObjectIndex object) : ZorvUiObject(object)
{
    m_menuIndex = item;
    CreateMenuXml(item);
    UpdataEntry(item);
    CreatEntry();
}

void icocomboxtable::UpdataEntry(ENUM_MenuIndex item)
{
    const ST_ItemInfo record = readRecord(item);
    strCurValue = record.strCurValue;
    // At least 1 even without options, so CreatEntry can divide by it.
    m_columns = optionColumns(record.Col, record.Params.size());
    m_params = record.Params;
    m_params1 = record.Params1;
}

// Just the text "Disable" under the option's position disables it; a position absent from the map
// counts as enabled.
bool icocomboxtable::getItemEnabled(int position) const
{
    return m_params1.value(QString::number(position)) != QLatin1String("Disable");
}

void icocomboxtable::CreatEntry()
{
    const int n = m_params.size();
    const int c = m_columns;
    // Rounds up, so a partly filled last row is kept: 7 options in 3 columns give 2 + 1 = 3 rows.
    // No options give no rows.
    const int rows = n / c + (n % c != 0 ? 1 : 0);
    m_table = new QTableWidget(this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setRowCount(rows);
    m_table->setColumnCount(c);
    m_table->horizontalHeader()->setDefaultSectionSize(61);
    m_table->verticalHeader()->setDefaultSectionSize(39);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setGridStyle(Qt::NoPen);
    m_table->setFixedSize(kPopupWidth, kPopupHeight);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setStyleSheet(
        "QTableWidget{font-family: \"宋体\";font-size:16px;color:#b8b4cc;background-color: rgb(35,17,82);}"
        "QTableWidget::item:selected{background:rgba(62,62,189);}"
        "QTableWidget{border:1px solid rgba(51,34,128,66%);}");
    // The view does not take ownership of a delegate; the table as its parent deletes it.
    m_table->setItemDelegate(new FocusDelegate(m_table));

    int currentRow = 0;
    int currentColumn = 0;
    // Runs over the whole grid, not just the options: with 7 options in 3 columns, cells 7 and 8
    // get a bare widget without a picture.
    for (int k = 0; k < rows * c; ++k) {
        const QString path = k < n ? m_params.value(QString::number(k)) : QString();
        if (k < n && path.isEmpty())
            continue; // an option without a picture gets no cell widget
        auto* cell = new QWidget(m_table);
        cell->setFixedSize(46, 36);
        auto* layout = new QHBoxLayout(cell);
        auto* picture = new QLabel(cell);
        picture->setFixedSize(36, 30);
        picture->setAlignment(Qt::AlignCenter);
        if (k < n) {
            picture->setPixmap(QPixmap(path));
            // A disabled picture is drawn in the style's greyed form.
            picture->setEnabled(getItemEnabled(k));
            cell->setEnabled(getItemEnabled(k));
            layout->setSpacing(6);
            layout->addWidget(picture);
            layout->setContentsMargins(6, 3, 8, 3);
            qDebug().noquote() << "QString::number(iLoop) = " + QString::number(k)
                               << "strCurValue = " + strCurValue;
            // When no option matches the stored value, the highlight stays on the first cell.
            if (QString::number(k) == strCurValue) {
                currentRow = k / c;
                currentColumn = k % c;
            }
        }
        m_table->setCellWidget(k / c, k % c, cell);
    }
    m_table->setCurrentCell(currentRow, currentColumn, QItemSelectionModel::ClearAndSelect);
}

bool icocomboxtable::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void icocomboxtable::UpEntry(ENUM_MenuIndex) { move(false); }

void icocomboxtable::DownEntry(ENUM_MenuIndex) { move(true); }

void icocomboxtable::move(bool down)
{
    const int n = m_params.size();
    const int m = m_table->columnCount();
    // Also keeps wrapped() and the divisions below from dividing by zero.
    if (n == 0 || m == 0)
        return;
    const int p = m_table->currentRow() * m + m_table->currentColumn();
    // Wraps over the number of options, not of cells, so the unused cells of the last row are
    // passed over: with 7 options in 3 columns, down from option 6 (row 2, column 0) leads to
    // option 0.
    const int target = wrapped(down ? p + 1 : p - 1, n);
    // Through the selection model, as every option pop-up: highlight and choice stay together.
    m_table->setCurrentCell(target / m, target % m, QItemSelectionModel::ClearAndSelect);
    strCurValue = QString::number(target);
}

// UpdataEntry first puts the stored choice into strCurValue, so an empty `value` highlights that
// one, while a value that is no option key falls back to "0". The pictures stay as CreatEntry made
// them.
void icocomboxtable::SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML)
{
    UpdataEntry(item);
    if (!value.isEmpty())
        strCurValue = m_params.contains(value) ? value : QStringLiteral("0");
    // The grid on show decides the cell, since UpdataEntry has just reloaded m_columns without
    // resizing the table. In 3 columns, choice 5 is row 1, column 2.
    const int m = m_table->columnCount();
    const int choice = strCurValue.toInt();
    if (m > 0 && choice >= 0)
        m_table->setCurrentCell(choice / m, choice % m, QItemSelectionModel::ClearAndSelect);
}

} // namespace ZORV
