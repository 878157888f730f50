#pragma once
// The button-pair row (control type 23): two push buttons, each acting on an item of its own (the row's item N
// and N + 1). While the row is the page's current row the knob first moves a focus between the two buttons; a
// turn beyond them goes on to the page's other rows.

#include "zorvuiobject.h"

#include <QList>

class QHBoxLayout;
class QPushButton;

namespace ZORV {

class typeapplyreset : public ZorvUiObject {
    Q_OBJECT

public:
    typeapplyreset(ENUM_MenuIndex item, ENUM_ObjectIndex object);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    void setTypeStyleSheet();
    // Gives button `part` (1 or 2) the keyboard focus and answers 1; any other part clears the focus of both and
    // answers 0.
    unsigned int setfocus(unsigned int part);

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void UpEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;
    void DownEntry(ENUM_MenuIndex item, unsigned char& uKeySpeed, bool edge) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QPushButton* firstButton() const { return m_firstButton; }
    QPushButton* secondButton() const { return m_secondButton; }
    int currentItem() const { return m_currentItem; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    QPushButton* m_firstButton = nullptr;
    QPushButton* m_secondButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    int m_currentItem = 0; // the inner focus: 0 none, 1 the first button, 2 the second
    QList<QString> m_widths;
    QString m_firstText;
    QString m_secondText; // stored in the record's `Icon`
    bool m_enabled = true;
};

} // namespace ZORV
