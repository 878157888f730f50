#pragma once
// The daemon link's endpoint on the platform IPC: it registers the panel's task (0x0A3900 with the board slot),
// runs the library's wait loop and a receive thread, sorts what arrives by its labels and sends one frame at a
// time through the panel's relay task. The receive thread sleeps until the wait loop queues a message. Received
// frames reach the GUI thread through an inbox under a plain mutex, which the GUI thread drains and hands on by
// receivedInfos (the thread sanitizer cannot follow a hand-off through Qt's own event-queue lock).

#include <QByteArray>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

struct __qsess_st;

class QipcSocket : public QObject {
    Q_OBJECT

public:
    explicit QipcSocket(QObject* parent = nullptr);
    ~QipcSocket() override;

    // Registers the task and starts both threads; false, logged, when either fails (after a failed registration the
    // threads still start: the library registers the task as soon as the relay answers).
    bool Initialize();
    // Starts the wait thread, then the receive thread; 0, or -1 when one cannot be started.
    int CreateThread();

    // The thread bodies; 0 or 3.
    int QipcMsg();
    int RecvMsg();
    int ipc_event_deal_th();

    // A copy of `len` bytes of a received frame, put in the inbox for the GUI thread, which hands it on by
    // receivedInfos; 0.
    int AddMessage(const char* data, int len);
    // One frame to the daemon in its envelope; false when it cannot be sent.
    bool SendData(QByteArray payload);
    // Clears the update flag; sends nothing.
    bool SendUpdateData(QByteArray payload);
    void SetReceiveSucessFlag(bool received);
    bool ReceiveSucessFlag();

    // The wait loop queued a message: the receive thread takes it.
    void NoteArrival();
    // Tests: both threads end and are joined (the device never stops them).
    void StopAndJoin();

public slots:
    void slot_Test();
    // GUI thread: every frame in the inbox, in the order received, emitted by receivedInfos.
    void drainInbox();

signals:
    void receivedInfos(QByteArray infos);
    void signal_update(quint8 mode, quint16 count);
    void signal_back_up(quint8 type);
    void signal_restore(quint8 type);

private:
    // Sorts one message (envelope, then payload) by its labels.
    void sortMessage(const uint8_t* message);
    void waitForArrival(uint64_t seen);

    std::thread m_waitThread;
    std::thread m_recvThread;
    std::atomic<bool> m_waitExit {false};
    std::atomic<bool> m_recvExit {false};
    bool m_updateFlag = false;
    bool m_receiveSuccess = false; // under m_mutex
    QMutex m_mutex;

    std::mutex m_arrivalMutex;
    std::condition_variable m_arrivalCv;
    uint64_t m_arrivals = 0;

    std::mutex m_inboxMutex;
    std::deque<QByteArray> m_inbox; // under m_inboxMutex
    bool m_drainPosted = false;     // under m_inboxMutex: a drain is queued and has not yet taken the inbox
};

// The library's receive callback, run in the wait thread: queues the message for the receive thread.
int ipc_event_deal(__qsess_st* handle, void* arg, void* data, unsigned int len);
