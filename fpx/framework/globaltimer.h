#pragma once
// The idle return: when no key has been touched for the time of item 1058 (seconds), the open menu page is left
// as if ESC had been pressed and the home window is shown again. Every key event restarts the count.

#include "menupageaccess.h"
#include "zorvobject.h"

class QTimer;

namespace ZORV {

class ParaProcess;

class GlobalTimer : public ZorvObject, public IdleTimerAccess {
    Q_OBJECT

public:
    static constexpr int kDefaultIdleSeconds = 60; // item 1058's default, used while it holds no valid number

    static GlobalTimer* getInstance();

    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;

    // Starts the timer with `home` as the window to return to (one that is no home window is none); 0.
    int Initialize(QWidget* home);
    // Reads item 1058 again and starts the full idle time from now; 1.
    int ResetReturnToMain();
    // Another home window to return to; the timer goes on. One that is no home window is none. 1.
    int ChangeMainWindow(QWidget* home) override;

    int interval() const { return m_interval; }
    // Milliseconds left until the next return; -1 without a running timer.
    int remainingTime() const;
    // Tests: the timer stopped and no home window, as before Initialize.
    void ResetForTest();
    QWidget* homeWindow() const { return m_home; }

public slots:
    void slot_ReturnToMain();

private:
    GlobalTimer();
    int idleMs();

    int m_interval = 60; // milliseconds
    QTimer* m_timer = nullptr;
    ParaProcess* m_process = nullptr;
    QWidget* m_home = nullptr; // a home window (MainWindowAccess) or null

    static GlobalTimer* globalTimer;
};

} // namespace ZORV
