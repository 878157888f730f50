#pragma once
// A ticker: a thread that only emits doInfo(false) every `interval` milliseconds, and doInfo(true) once when
// stopped; the slots it drives run in the GUI thread through queued connections. Given an idle check, it pauses
// after a tick while the queue its slot drains is empty, until Wake() says work arrived: an idle panel sleeps.
// The ticks reach the GUI thread as a count under a plain mutex, which a queued call there hands on as doInfo
// signals in order (the thread sanitizer cannot follow a signal's arguments through Qt's own event-queue lock).

#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

class MsgThread : public QThread {
    Q_OBJECT

public:
    explicit MsgThread(int interval, QObject* parent = nullptr);
    ~MsgThread() override;

    bool stop() const;
    void setStop(bool stop);
    int interval() const;
    void setInterval(int interval);
    void IsHighSpeed(bool highSpeed);

    // Called from any thread: `idle` tells whether the driven queue is empty (taking that queue's own lock).
    void SetIdleCheck(std::function<bool()> idle);
    // Work was queued for the driven slot: a paused ticker ticks again at once. Any thread.
    void Wake();
    // Tests: the ticker waits for work.
    bool PausedForTest() const;

public slots:
    void on_BegionRunEvent();
    // GUI thread: the ticks counted since the last delivery, then the stop tick, as doInfo.
    void deliverTicks();

signals:
    void doInfo(bool deleteThread);
    void begionRunEvent();

protected:
    void run() override;

private:
    // Counts a tick (the stop tick when `last`) for the GUI thread; any thread.
    void postTick(bool last);

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    int m_interval;
    bool m_highSpeed = false; // kept, read by nothing
    bool m_woken = false;
    bool m_paused = false;
    std::function<bool()> m_idle;

    std::mutex m_tickMutex;
    int m_ticksPending = 0;        // under m_tickMutex
    bool m_lastPending = false;    // under m_tickMutex
    bool m_deliveryPosted = false; // under m_tickMutex: a delivery is queued and has not yet taken the count
};
