/*
 * Moves a focus across the parts of one row as the knob turns. Both directions meet in turn(),
 * which lets rowsupport compute the new inner focus and the steps left over, then has setfocus()
 * apply it to the widgets. Leftover steps go back to the caller through uKeySpeed.
 */
#include "multipartrow.h"

#include "rowsupport.h"

#include <QDebug>
#include <QWidget>

namespace ZORV {

// The pointer `rowName` is kept, not the text, so the text must outlive the row, as a string
// literal does.
MultiPartRow::MultiPartRow(ENUM_ObjectIndex object, const char* rowName, QWidget* parent)
    : ZorvUiObject(object, parent), m_rowName(rowName)
{
}

unsigned int MultiPartRow::setfocus(unsigned int part)
{
    if (rowsupport::focusPart(m_parts, part))
        return 1;
    qDebug() << m_rowName << "m_currentItem is invalid!" << part;
    return 0;
}

bool MultiPartRow::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void MultiPartRow::DownEntry(ENUM_MenuIndex, unsigned char& uKeySpeed, bool edge) { turn(uKeySpeed, edge, true); }

void MultiPartRow::UpEntry(ENUM_MenuIndex, unsigned char& uKeySpeed, bool edge) { turn(uKeySpeed, edge, false); }

void MultiPartRow::turn(unsigned char& uKeySpeed, bool edge, bool down)
{
    qDebug() << m_rowName << (down ? "DownEntry" : "UpEntry") << m_currentItem << uKeySpeed;
    bool limited = false;
    const int parts = m_parts.size();
    // With two parts, focus 1 and speed 3 downwards, one step reaches part 2 and the focus becomes
    // 0 with uKeySpeed 2.
    m_currentItem = down ? rowsupport::innerFocusDown(m_currentItem, uKeySpeed, edge, parts, limited)
                         : rowsupport::innerFocusUp(m_currentItem, uKeySpeed, edge, parts, limited);
    // At the edge the focus keeps its part and uKeySpeed is already 0, so the widgets need no
    // change.
    if (limited) {
        qDebug() << (down ? "Down is limit" : "up is limit");
        return;
    }
    // A turn that ended inside the row asked for a part; one that left it cleared them all.
    if (setfocus(static_cast<unsigned int>(m_currentItem)) == 0 && uKeySpeed == 0)
        qDebug() << "set focus faild!";
}

} // namespace ZORV
