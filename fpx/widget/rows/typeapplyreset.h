#pragma once
// The button-pair row (control type 23): two push buttons, each acting on an item of its own (the row's item N
// and N + 1). While the row is the page's current row the knob first moves a focus between the two buttons; a
// turn beyond them goes on to the page's other rows.

#include "multipartrow.h"

#include <QList>

class QHBoxLayout;
class QPushButton;

namespace ZORV {

class typeapplyreset : public MultiPartRow {
    Q_OBJECT

public:
    typeapplyreset(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    void setTypeStyleSheet();

    void EnterEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QPushButton* firstButton() const { return m_firstButton; }
    QPushButton* secondButton() const { return m_secondButton; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    QPushButton* m_firstButton = nullptr;
    QPushButton* m_secondButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QList<QString> m_widths;
    QString m_firstText;
    QString m_secondText; // stored in the record's `Icon`
    bool m_enabled = true;
};

} // namespace ZORV
