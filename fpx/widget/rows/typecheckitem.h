#pragma once
// The check row (control type 9): one entry of a group of mutually exclusive choices. It shows a check mark
// while its item is the group's current choice; OK makes it the choice (the processor clears the others).

#include "zorvuiobject.h"

class QHBoxLayout;
class QLabel;

namespace ZORV {

class typecheckitem : public ZorvUiObject {
    Q_OBJECT

public:
    typecheckitem(ENUM_MenuIndex item, ENUM_ObjectIndex object, QWidget* parent = nullptr);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void EnterEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    QLabel* checkLabel() const { return m_checkLabel; }

signals:
    void signal_EntryChangeValue(QString CurValue, ENUM_MenuIndex Index);

private:
    void markChosen();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_checkLabel = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QString m_icon;
    QString m_tag;
    QString m_checkPicture;
    QString m_chosen;
    bool m_enabled = true;
};

} // namespace ZORV
