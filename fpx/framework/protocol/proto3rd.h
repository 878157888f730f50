#pragma once
// The third protocol (object 3000), between the menu side, the menu-change sender and the daemon link. Outgoing:
// a changed menu value goes on to the sender, and the send timer sends the write the sender holds back while the
// knob turns. Incoming: every payload the link receives is looked at here: the PC software's heartbeat is
// recognised, what the panel does not handle is dropped, every drop with a debug line, and the rest is queued;
// a 10 ms drain decodes the queued frames, returns the panel home and locks it for a copy of a PC request, and
// hands answers and reports to the reply decoder. It also watches the PC connection (heartbeat, USB and Ethernet
// links) and locks and releases the panel through the home window. Everything here runs in the GUI thread.

#include "factoryitems.h"
#include "proto3rdpackage.h"
#include "protocolinterface.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

class MsgThread;
class QTimer;

namespace ZORV {

class MainWindowAccess;
class PackageHandler;
class ParaProcess;

class Proto3rd : public ProtocolInterface {
    Q_OBJECT

public:
    // The timers' periods. The watch's tick (heartbeat watchdog and link poll) is 1000 ms and the unlock timer
    // five ticks; on the host ZORV_FPX_WATCH_TICK_MS shortens the tick for tests, and ZORV_FPX_SEND_HELD_MS sets
    // how long a held write waits, so that a test's keys reach the panel while it is held.
    struct Intervals {
        int notifyMs = 10;
        int sendMs = 200;
        int sendHeldMs = 100; // after the sender's first hold
        int watchTickMs = 1000;
        int unlockMs = 5000;
        unsigned silentTicks = 16; // watchdog ticks without a heartbeat that release the panel
    };
    static Intervals intervalsFromEnvironment();

    explicit Proto3rd(ENUM_ObjectIndex index);
    ~Proto3rd() override;

    // Starts the drain, the reply decoder, the link-state, send and unlock timers, and connects the lock and
    // calibration signals to the home window; the links as they are then are shown, and only their changes
    // release the panel; true.
    virtual bool initialize();
    bool BuildHandshake(const ZorvObject* peer, QMap<QString, QString> params) override;
    // Item 1001: the names of the cabinet files, joined by "+", appended to `value`; 1.
    int GetValueByIndexSYN(ENUM_MenuIndex index, QString* value) override;
    // From now on the send timer runs every 100 ms (the sender calls it when it first holds a write back).
    virtual void ResetTimer();

    // The check value of `frame` holds: its type (1 when its reserved byte is 1) into `type`.
    bool unPackageReplyType(QByteArray frame, PackageType& type);
    // A new package decoded from the entry's frame; the caller owns it.
    PackageBase* parseCompleteReply(NotifyStruct* entry);
    // The position of the first pending request with this serial number, or -1.
    int matchRequest(unsigned short serial, WndPackageBase* unused);
    bool InsertPackToRequestList(PackageRequestWriteData* package);
    bool InsertReadPackToRequestList(PackageRequestReadData3rd* package);
    // Both links went down: a running watchdog releases the panel at its next tick.
    void DealNetorUsbLink(bool linked);

    void SetIntervals(const Intervals& intervals) { m_intervals = intervals; }
    const Intervals& intervals() const { return m_intervals; }
    PackageHandler* messageHandler() const { return m_pMessageHandler; }
    // Tests.
    int NotifyListSizeForTest();
    MsgThread* NotifyTickerForTest() const { return m_notifyThread; }
    QTimer* SendTimerForTest() const { return m_sendTimer; }
    QTimer* LinkStateTimerForTest() const { return m_linkStateTimer; }
    QTimer* UnlockTimerForTest() const { return m_unlockTimer; }

    // The PC-connection watch, one for the program.
    static QTimer* m_pHeatBeat; // the heartbeat watchdog while heartbeats come, else null
    static uint32_t HeardBeatOvertime;
    static bool resetFlag;
    static bool UsborNetUnlink;

public slots:
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override;
    void slot_ReceivePackHandle(QByteArray datagram) override;
    void slot_notifyThreadFun(bool isDeleteThread);
    virtual void slot_ComLinkState();
    // The send timer: sends the write the sender holds back, if any.
    virtual void slot_SendData();
    void slot_Unlock();
    void slot_Heartbeat();

signals:
    void signal_return_main(bool released);
    void signal_soft_calibrate(quint8 state);
    // The USB or Ethernet link of the PC connection came up (production test).
    void signal_update_menuitem(en_inout_test_index index, en_item_state state);

private:
    void receiveFrame(const QByteArray& frame);
    void receiveMessage(const QByteArray& datagram);
    // A frame the panel decodes: whole, its length field agreeing with its size, its check value right, and, for
    // an answer, not refused; false, with a debug line, otherwise.
    bool soundFrame(const QByteArray& frame, const char* road);
    void queueFrame(const QByteArray& frame);
    void heartbeat();
    void handOver(PackageBase* package);
    // The processor is there and the device is not a fibre converter: the panel may be locked and released.
    bool lockAllowed() const;
    void release();
    // The links as the poll last read them, on the home window.
    void showLinks();
    void restartUnlockTimer();
    MainWindowAccess* mainWindow() const;
    int productionTestStep() const;

    Intervals m_intervals;
    bool m_stopped = false;
    MsgThread* m_notifyThread = nullptr;
    PackageHandler* m_pMessageHandler = nullptr;
    QMutex m_pendingMutex;
    QList<WndPackageBase*> m_pendingList;
    QMutex m_notifyMutex;
    QList<NotifyStruct*> m_notifyList;
    QTimer* m_linkStateTimer = nullptr;
    QTimer* m_sendTimer = nullptr;
    QTimer* m_unlockTimer = nullptr;
    bool m_unlockFlag = false;
    ParaProcess* m_paraProcess = nullptr;
    // The link state as the poll last read it.
    int m_usbLink = 0;
    int m_ethLink = 0;
    int m_priority = 0;
};

} // namespace ZORV
