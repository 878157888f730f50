#pragma once
// The sub-page row (control type 15, and every row that opens a sub-page): an optional icon, the item's text and
// a right-hand arrow. OK first runs the item's action like an action row; the page then opens the sub-page.

#include "zorvuiobject.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;

namespace ZORV {

class typemainbutton : public ZorvUiObject {
    Q_OBJECT

public:
    typemainbutton(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QPushButton* rightButton() const { return m_rightButton; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QPushButton* m_rightButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_icon;
    QString m_tag;
    QString m_iconEx;
    bool m_enabled = true;
};

} // namespace ZORV
