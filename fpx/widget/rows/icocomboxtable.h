#pragma once
// The icon option pop-up: a small table of an item's options as pictures, opened by the icon combo row. The knob
// moves its highlight (disabled options are not skipped); the row reads the current choice back on commit and
// deletes the pop-up. It writes nothing.

#include "zorvuiobject.h"

class QTableWidget;

namespace ZORV {

class icocomboxtable : public ZorvUiObject {
    Q_OBJECT

public:
    icocomboxtable(ENUM_MenuIndex item, ENUM_ObjectIndex object);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    bool getItemEnabled(int position) const;

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void UpEntry(ENUM_MenuIndex item) override;
    void DownEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QTableWidget* table() const { return m_table; }

    QString strCurValue; // the position of the highlighted option, decimal text

private:
    void move(bool down);

    QTableWidget* m_table = nullptr;
    int m_columns = 1;
    QMap<QString, QString> m_params;
    QMap<QString, QString> m_params1;
};

} // namespace ZORV
