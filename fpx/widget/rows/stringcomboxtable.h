#pragma once
// The string option pop-up: a small table of an item's options as translated texts, opened by a row over the
// right-hand part of its page. The knob moves its highlight over the enabled options; the row reads the current
// choice (the highlighted position as decimal text) back on commit and deletes the pop-up. It writes nothing.

#include "zorvuiobject.h"

class QStandardItemModel;
class QTableView;

namespace ZORV {

class stringcomboxtable : public ZorvUiObject {
    Q_OBJECT

public:
    // `object` is the opening row's own object index; the pop-up is never registered under it.
    stringcomboxtable(ENUM_MenuIndex item, ENUM_ObjectIndex object);

    void UpdataEntry(ENUM_MenuIndex item);
    void CreatEntry();
    // An option is enabled unless its state is "Disable"; positions are looked up, not values.
    bool getItemEnabled(int position) const;
    // Where a move that starts at `start` lands: the first enabled position towards the end of the list in the
    // direction of the move, or 0 when there is none.
    int getNextEnableIndex(int start, int count, bool down) const;

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    void UpEntry(ENUM_MenuIndex item) override;
    void DownEntry(ENUM_MenuIndex item) override;
    void SetParaEntry(ENUM_MenuIndex item, QString value, ENUM_MODE_SET_XML mode) override;

    QTableView* tableView() const { return m_tableView; }
    QStandardItemModel* model() const { return m_model; }

    QString strCurValue; // the position of the highlighted option, decimal text

private:
    void move(bool down);
    void highlight(int position);

    QTableView* m_tableView = nullptr;
    QStandardItemModel* m_model = nullptr;
    int m_columns = 1;
    QMap<QString, QString> m_params;
    QMap<QString, QString> m_params1;
    bool m_reversed = false;
};

} // namespace ZORV
