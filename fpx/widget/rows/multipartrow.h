#pragma once
// What the rows of several parts share (the button pair and the picture row): while the row is the page's current
// row the knob first walks a focus across its parts, and a turn beyond them goes on to the page's other rows.

#include "zorvuiobject.h"

#include <QList>

namespace ZORV {

class MultiPartRow : public ZorvUiObject {
public:
    // `rowName` names the row in its debug lines.
    MultiPartRow(ENUM_ObjectIndex object, const char* rowName, QWidget* parent = nullptr);

    // Gives part `part` (1 to the number of parts) the keyboard focus and answers 1; any other part clears every
    // part's focus and answers 0.
    unsigned int setfocus(unsigned int part);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void UpEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;
    void DownEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;

    // The inner focus: 0 none, 1 to the number of parts.
    int currentItem() const { return m_currentItem; }

protected:
    QList<QWidget*> m_parts; // in the order the knob walks them
    int m_currentItem = 0;

private:
    void turn(unsigned char& uKeySpeed, bool edge, bool down);

    const char* m_rowName;
};

} // namespace ZORV
