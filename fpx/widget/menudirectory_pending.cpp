/*
 * Keeps the page state shared by all pages and a one-column table that follows the current row;
 * the key and LED functions only log that they are not built.
 */
#include "menudirectory.h"

#include "pending.h"

#include <QTableWidget>

namespace ZORV {

ENUM_ObjectIndex MenuDirectory::m_currentObj = ENUM_OBJECT_NONE;
unsigned char MenuDirectory::m_currentLayer = MenuDirectory::kNoLayer;
Factory* MenuDirectory::m_factory = nullptr;
DevCheckWin* MenuDirectory::m_win = nullptr;
bool MenuDirectory::bSetScreenBrightness = false;

MenuDirectory::MenuDirectory(ENUM_ObjectIndex index) : ZorvUiObject(index), m_tableWidget(new QTableWidget(this))
{
    m_tableWidget->setColumnCount(1);
}

void MenuDirectory::keypadEScEvent(KeypadEvent*) { FPX_NOT_BUILT("MenuDirectory::keypadEScEvent"); }

int MenuDirectory::UpdateLayerLedStatus(unsigned char)
{
    FPX_NOT_BUILT("MenuDirectory::UpdateLayerLedStatus");
    return 0;
}

// The number is kept even when the table lacks that row: with 3 rows, 5 makes CurrentRow() return
// 5 while the selection stays.
void MenuDirectory::SetCurrentRow(unsigned char row)
{
    m_currentRow = row;
    // The table itself would take a row it lacks as no current cell at all.
    if (row < m_tableWidget->rowCount())
        m_tableWidget->setCurrentCell(row, 0);
}

} // namespace ZORV
