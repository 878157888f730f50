#pragma once
// The self-check list: the 30 items of the device self check, name on the left, value on the right, green when
// normal and red otherwise. The daemon link's report parser fills the item map; the window reads it when it is
// filled and asks the tools "fpga" and "stm32" for the last three items itself.

#include "devcheckitems.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <mutex>

namespace Ui {
class DevCheckWin;
}

class QLabel;
class QListWidget;

class DevCheckWin : public QWidget {
    Q_OBJECT

public:
    static constexpr int ITEM_HEIGHT = 36;
    static constexpr int kItemCount = 30;

    explicit DevCheckWin(QWidget* parent);
    ~DevCheckWin() override;

    // Refreshes the items that are read here and appends one row per item of the map; `testMode` (the
    // production test) keeps the window up for good.
    void InitDefaultItems(bool testMode);
    bool AddMenuItem(const ZORV::ListItemInfo& item);
    bool SetBackGroundImg(QString path, QWidget* widget);

    QListWidget* listWidget() const { return m_listWidget; }
    QLabel* titleLabel() const { return m_title; }

    // The items by key "0" to "29" (the core's self-check list, which the self-test report fills): whoever
    // touches the map holds m_mapMutex.
    static QMap<QString, ZORV::ListItemInfo>& m_mapDevChkItems;
    static std::mutex& m_mapMutex;
    static bool test_flg;

signals:
    void signal_devchk_end();

protected:
    bool event(QEvent* e) override;

private:
    void refreshToolItems(int i, ZORV::ListItemInfo& item);

    std::mutex m_mutex;
    QListWidget* m_listWidget;
    QLabel* m_title;
    Ui::DevCheckWin* ui;
};
