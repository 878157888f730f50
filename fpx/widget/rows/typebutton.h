#pragma once
// The action row (control type 0): an optional icon, the item's text, its value at the right and a small
// right-hand picture. OK runs the item's action in the parameter processor. It also serves the scene slots (text,
// state icon and state word) and the file names of the cabinet-configuration list.

#include "zorvuiobject.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace ZORV {

class typebutton : public ZorvUiObject {
    Q_OBJECT

public:
    typebutton(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void EnterEntry(ENUM_MenuIndex item, QString value) override;
    void UpdateTagName(ENUM_MenuIndex item, QString text) override;
    void UpdateALLUI(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QPushButton* rightButton() const { return m_rightButton; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QPushButton* m_rightButton = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_icon;
    QString m_tag;
    QString m_value;
    QString m_iconEx;
    bool m_enabled = true;
};

} // namespace ZORV
