#pragma once
// The production-test screen. Step 1 waits for the daemon's self-test report, step 2 tests every panel key and
// its LED (three times over), step 3 tests the inputs, outputs, network, USB and genlock ports; a completed port
// test is counted in the system-configuration store ("FACTORY_TEST_COUNT"). Nothing ends the test but a restart.

#include "factoryitems.h"

#include <QString>
#include <QWidget>

#include <mutex>

namespace Ui {
class Factory;
}

namespace ZORV {
class transport;
}

class KeypadEvent;
class QLabel;
class QTableWidget;
class QTimer;

class Factory : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRows = 8;
    static constexpr int kColumns = 3;
    static constexpr int kCells = kRows * kColumns;
    static constexpr int kInputTickMs = 200;
    static constexpr int kInputTicks = 40; // ticks of a stable input before it passes (8 s)
    static constexpr int kSettleMs = 2000;
    static constexpr int kCompletionCheckMs = 1000;
    static constexpr int kKeyTestCycles = 3;

    explicit Factory(QWidget* parent = nullptr);
    ~Factory() override;

    void InitDisp(_en_factory_step step);
    void KeyTest(KeypadEvent* e);
    void InOutTest(KeypadEvent* e);
    bool UpdateMenuItem(unsigned char row, unsigned char col);
    bool UpdateMenuItemAll();
    bool AddMenuItem(unsigned char row);
    // The cell of a port-test index; false (row and column untouched) for an index outside 0 to 19.
    bool Index2Coordinate(en_inout_test_index index, unsigned char& row, unsigned char& col) const;
    bool SetBackGroundImg(QString path, QWidget* widget);

    // What the screen shows, for its owner and tests.
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* selfTestLabel() const { return m_selfTestLabel; }
    QTableWidget* table() const { return m_table; }
    QLabel* cellLabel(int row, int col) const { return m_itemLabel[row * kColumns + col]; }
    en_item_state cellState(int row, int col) const;
    int keyTestCycle() const { return m_keyTestCycle; }
    bool inputTestRunning() const { return m_inputTestTimer != nullptr; }
    bool completed() const { return m_completed; }

    static _en_factory_step m_cur_step;
    static bool InputSoureStable;
    static unsigned char InputTestNumCur;

public slots:
    void slot_InputTestDone();
    bool slot_UpdateMenuItem(en_inout_test_index index, en_item_state state);
    void slot_Start_CountDown();
    void slot_InOutTestDone();
    void slot_2StimeOver();

protected:
    bool event(QEvent* e) override;

private:
    void setState(int cell, en_item_state state) { m_itemState[cell] = static_cast<unsigned char>(state); }
    bool portCellsPassed() const;
    void finishInputTest();
    void countPassedTest();
    void dropTimer(QTimer*& timer);

    Ui::Factory* ui;
    std::mutex m_mutex;
    ZORV::transport* m_tran = nullptr;
    QString m_keyText[kCells];
    QString m_portText[kCells];
    QString m_portCell[INOUT_COUNT];
    unsigned char m_itemState[kCells] = {};
    QLabel* m_itemLabel[kCells] = {};
    QWidget* m_bgWidget;
    QLabel* m_titleLabel;
    QLabel* m_selfTestLabel;
    QTableWidget* m_table;
    unsigned char m_keyTestCycle = 0;
    QTimer* m_inputTestTimer = nullptr;
    QTimer* m_inOutTestTimer = nullptr;
    QTimer* m_stableTimer = nullptr;
    unsigned char m_inputTicks = 0; // ticks of the running input test since its input settled
    bool m_completed = false;       // the port test passed and was counted
};
