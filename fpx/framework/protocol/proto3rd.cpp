// The third-protocol object: the road of a received frame up to the reply decoder, the send timer of held-back
// writes, the cabinet-file list, and the watch over the PC connection.

#include "proto3rd.h"

#include "cabinetindex.h"
#include "homewindowaccess.h"
#include "ipcheader.h"
#include "menuconfig_names.h"
#include "msgthread.h"
#include "packagehandler.h"
#include "panelregisters.h"
#include "paraprocess.h"
#include "proto3rdsend.h"
#include "registermap.h"
#include "thirdproto.h"
#include "zorv_netinfo.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

namespace ZORV {

// These four hold the heartbeat watch. A non-null timer means a watch is running, the counter
// holds the ticks since the last heartbeat, resetFlag says that a heartbeat came since the last
// tick, and UsborNetUnlink asks the next tick to end the watch at once. They are static, so they
// outlast an object unless its destructor resets them.
QTimer* Proto3rd::m_pHeatBeat = nullptr;
uint32_t Proto3rd::HeardBeatOvertime = 0;
bool Proto3rd::resetFlag = false;
bool Proto3rd::UsborNetUnlink = false;

namespace {

// The connection pictures of the home window.
constexpr int kConnectEthernet = 0;
constexpr int kConnectNone = 2;
constexpr int kConnectUsb = 3;

// Production-test step at which the link poll reports the PC links to the test screen.
constexpr int kPortTestStep = 3;

// Reads past the end give 0, so the helpers below can look at a frame of any length before its
// size has been checked. The cast keeps bytes from 0x80 up from turning negative when they are
// widened.
uint8_t byteAt(const QByteArray& a, int i) { return i < a.size() ? static_cast<uint8_t>(a[i]) : 0; }

// The register is stored low byte first: the bytes 4A 00 00 02 give 0x0200004A, which is
// panelreg::kSoftConfig. Each byte is widened before its shift, so the top one cannot run into a
// sign bit.
uint32_t registerOf(const QByteArray& frame)
{
    const int r = static_cast<int>(zorv::kFrameOffRegister);
    return uint32_t(byteAt(frame, r)) | uint32_t(byteAt(frame, r + 1)) << 8 | uint32_t(byteAt(frame, r + 2)) << 16
           | uint32_t(byteAt(frame, r + 3)) << 24;
}

// Low byte first as well: 04 01 means 0x0104, or 260 data bytes.
uint16_t dataLengthOf(const QByteArray& frame)
{
    const int l = static_cast<int>(zorv::kFrameOffLength);
    return static_cast<uint16_t>(byteAt(frame, l) | byteAt(frame, l + 1) << 8);
}

bool isRequest(const QByteArray& f)
{
    return byteAt(f, 0) == zorv::kFrameRequestByte0 && byteAt(f, 1) == zorv::kFrameRequestByte1;
}

bool isAnswer(const QByteArray& f)
{
    return byteAt(f, 0) == zorv::kFrameAnswerByte0 && byteAt(f, 1) == zorv::kFrameAnswerByte1;
}

} // namespace

// The environment counts in host builds only; elsewhere the defaults stand. A value that is
// missing, not a number, zero or negative leaves its default alone. The unlock period follows the
// tick at five to one, so a tick of 100 ms gives an unlock period of 500 ms.
Proto3rd::Intervals Proto3rd::intervalsFromEnvironment()
{
    Intervals i;
#ifdef ZORV_PLATFORM_HOST
    bool ok = false;
    const int tick = qEnvironmentVariableIntValue("ZORV_FPX_WATCH_TICK_MS", &ok);
    if (ok && tick > 0) {
        i.watchTickMs = tick;
        i.unlockMs = 5 * tick;
    }
    const int held = qEnvironmentVariableIntValue("ZORV_FPX_SEND_HELD_MS", &ok);
    if (ok && held > 0)
        i.sendHeldMs = held;
#endif
    return i;
}

Proto3rd::Proto3rd(ENUM_ObjectIndex index) : ProtocolInterface(index), m_intervals(intervalsFromEnvironment()) {}

Proto3rd::~Proto3rd()
{
    // The notify thread goes before the lists, because its idle check looks at m_notifyList
    // through this object.
    delete m_notifyThread;
    delete m_pMessageHandler;
    qDeleteAll(m_notifyList);
    qDeleteAll(m_pendingList);
    // The watch is the program's; a test's next object starts it afresh.
    delete m_pHeatBeat;
    m_pHeatBeat = nullptr;
    HeardBeatOvertime = 0;
    resetFlag = false;
    UsborNetUnlink = false;
}

bool Proto3rd::initialize()
{
    qDebug() << "create m_notifyThread";
    m_stopped = false;
    m_notifyThread = new MsgThread(m_intervals.notifyMs);
    // Set before the thread starts, so that it never runs without the check. The lambda takes the
    // queue's mutex itself, so it must not be called with that mutex held.
    m_notifyThread->SetIdleCheck([this] {
        QMutexLocker lock(&m_notifyMutex);
        return m_notifyList.isEmpty();
    });
    // The queued connection moves the work out of the notify thread: slot_notifyThreadFun runs in
    // the thread this object lives in.
    connect(m_notifyThread, &MsgThread::doInfo, this, &Proto3rd::slot_notifyThreadFun, Qt::QueuedConnection);
    m_notifyThread->start(QThread::InheritPriority);

    qDebug() << "create m_pMessageHandler";
    m_pMessageHandler = new PackageHandler;
    m_pMessageHandler->start(QThread::InheritPriority);
    qDebug() << "create m_pMessageHandler end";

    // Start-up goes on without this object, but lockAllowed() then answers false.
    m_paraProcess = dynamic_cast<ParaProcess*>(GetObjectFromPool(ENUM_PARAPROCESS));
    if (m_paraProcess == nullptr)
        qDebug() << "Proto3rdSend Proto3rd OBJ faild!";

    // The links as they are at the start are no change of cable: the first poll, a second later, must not give
    // back the panel to a PC that took it over meanwhile. They are shown at once.
    m_usbLink = get_usb_otg_status();
    m_ethLink = get_eth1_status();
    m_priority = get_pc_connect_priority();
    showLinks();
    m_linkStateTimer = new QTimer(this);
    connect(m_linkStateTimer, &QTimer::timeout, this, &Proto3rd::slot_ComLinkState);
    m_linkStateTimer->start(m_intervals.watchTickMs);
    m_sendTimer = new QTimer(this);
    connect(m_sendTimer, &QTimer::timeout, this, &Proto3rd::slot_SendData);
    m_sendTimer->start(m_intervals.sendMs);
    m_unlockTimer = new QTimer(this);
    connect(m_unlockTimer, &QTimer::timeout, this, &Proto3rd::slot_Unlock);
    m_unlockTimer->start(m_intervals.unlockMs);

    ZorvObject* home = GetObjectFromPool(ENUM_MAINWINDOW);
    // The home window is the context object of both connections, so the lambdas run in its thread
    // and Qt drops them when it is destroyed; the captured pointer is not used after that. Without
    // a home window the two signals are left unconnected here.
    if (auto* notices = dynamic_cast<HomeNoticeAccess*>(home)) {
        connect(
            this, &Proto3rd::signal_return_main, home,
            [notices](bool released) { notices->slot_ReturnToMainSoft(released); }, Qt::QueuedConnection);
        connect(
            this, &Proto3rd::signal_soft_calibrate, home,
            [notices](quint8 state) { notices->slot_soft_calibrate(state); }, Qt::QueuedConnection);
    }
    return true;
}

bool Proto3rd::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void Proto3rd::slot_ValueChanged(QString value, ENUM_MenuIndex index)
{
    qDebug().noquote().nospace() << "Proto3rd::slot_ValueChanged, strValue:" << value << "; enMenuIndex: " << index;
    // Without a sender the result is kNoHandler, so the failure is logged but not noted as a
    // refusal.
    Proto3rdSend* sender = Proto3rdSend::getInstance();
    const int result = sender != nullptr ? sender->HandleMenuValueChanged(index, value) : Proto3rdSend::kNoHandler;
    if (result != 0)
        qDebug().noquote().nospace() << "HandleMenuValueChanged faild! strValue:" << value
                                     << "; enMenuIndex: " << index;
    // Only a value the handler refused counts: an item without a handler, or a frame the link did not take, is no
    // answer about the value.
    if (result == Proto3rdSend::kRefused)
        noteRefusal(index);
}

// Sends the one write held in mSendDate, if mSendFlg marks it as waiting. The packet is deleted
// whether or not the send succeeded, so a failed send is logged and not tried again.
void Proto3rd::slot_SendData()
{
    if (!Proto3rdSend::mSendFlg)
        return;
    Proto3rdSend::mSendFlg = false;
    if (Proto3rdSend::SendMsgFromCommunication(Proto3rdSend::mSendDate) != 0)
        qDebug() << "SendMsg Faild!";
    delete Proto3rdSend::mSendDate;
    Proto3rdSend::mSendDate = nullptr;
}

void Proto3rd::ResetTimer()
{
    if (m_sendTimer == nullptr) {
        qDebug() << "ResetTimer: the send timer has not started";
        return;
    }
    // Starting a running QTimer begins its period afresh, so repeated calls keep pushing the held
    // write back until they pause for sendHeldMs. That interval then also stays in force for the
    // ticks that follow.
    m_sendTimer->start(m_intervals.sendHeldMs);
}

// The road of a received payload.

void Proto3rd::slot_ReceivePackHandle(QByteArray datagram)
{
    // Two kinds of payload arrive here. A bare frame is known by its first two bytes; everything
    // else is taken for a message in an IPC envelope.
    if (isRequest(datagram) || isAnswer(datagram))
        receiveFrame(datagram);
    else
        receiveMessage(datagram);
}

// Sorts bare frames before they are queued. Heartbeats are used up here and never reach the queue,
// read requests are not served, and answers to writes are dropped; the write answers that
// slot_notifyThreadFun matches with their requests come in through receiveMessage, which has no
// such filter.
void Proto3rd::receiveFrame(const QByteArray& frame)
{
    const bool request = isRequest(frame);
    const uint8_t code = byteAt(frame, static_cast<int>(zorv::kFrameOffCode));
    if (frame.size() >= 16 && registerOf(frame) == zorv::reg::kHeartbeatReport) {
        // A heartbeat locks the panel: only a sound one.
        if (soundFrame(frame, "heartbeat"))
            heartbeat();
        return;
    }
    if (request && (frame.size() < 11 || code == zorv::kFrameCodeRead)) {
        qDebug() << "cant handle read request!";
        return;
    }
    if (!request && frame.size() > 10 && code == zorv::kFrameCodeWrite) {
        qDebug() << "cant handle write response!";
        return;
    }
    if (soundFrame(frame, "frame"))
        queueFrame(frame);
}

void Proto3rd::receiveMessage(const QByteArray& datagram)
{
    if (datagram.size() < static_cast<int>(zorv::kIpcHeaderSize)) {
        qDebug() << "IPC message of" << datagram.size() << "bytes without its envelope: dropped";
        return;
    }
    const ipcHeaderInfo head = zorv::decodeIpcHeader(reinterpret_cast<const uint8_t*>(datagram.constData()));
    qDebug().noquote() << QString::asprintf("LARGE LABEL:0x%x,SMALL LABEL:0x%x", head.largeLabel, head.smallLabel);
    // The size check above guarantees that this subtraction cannot wrap. Comparing this way round
    // also avoids adding to a length taken from the message, which could overflow. A payload
    // shorter than the rest of the datagram is accepted and the surplus is ignored.
    if (head.payloadLength > static_cast<uint32_t>(datagram.size()) - zorv::kIpcHeaderSize) {
        qDebug() << "IPC message whose payload runs past its end: dropped";
        return;
    }
    if (head.largeLabel != zorv::kLabelThirdProto)
        return;
    const QByteArray payload =
        datagram.mid(static_cast<int>(zorv::kIpcHeaderSize), static_cast<int>(head.payloadLength));
    if (soundFrame(payload, "message"))
        queueFrame(payload);
}

// The common gate before the queue and the heartbeat. The order matters: the size is settled
// first, then the frame's own check, and only then is the acknowledge byte believed. A refused
// answer stops here, so its request stays in the pending list until a later one is matched.
bool Proto3rd::soundFrame(const QByteArray& frame, const char* road)
{
    if (frame.size() < static_cast<int>(zorv::kFrameOverhead)) {
        qDebug() << road << "of" << frame.size() << "bytes is no frame: dropped";
        return false;
    }
    // The data length of a read request is what it asks for; every other frame carries its data.
    const bool readRequest = isRequest(frame) && byteAt(frame, static_cast<int>(zorv::kFrameOffCode)) == 0;
    // A write whose length field says 4 must be exactly kFrameOverhead + 4 bytes long, while a
    // read request asking for 4 bytes is kFrameOverhead bytes long.
    const int expected = static_cast<int>(zorv::kFrameOverhead) + (readRequest ? 0 : dataLengthOf(frame));
    if (frame.size() != expected) {
        qDebug().noquote() << QString::asprintf("%s of %d bytes whose length field says %d: dropped", road,
                                                frame.size(), dataLengthOf(frame));
        return false;
    }
    PackageType type = 0;
    if (!unPackageReplyType(frame, type)) {
        qDebug() << "false";
        return false;
    }
    const uint8_t ack = byteAt(frame, static_cast<int>(zorv::kFrameOffAck));
    if (isAnswer(frame) && ack != 0) {
        qDebug().noquote() << QString::asprintf("answer of %#x refused with ack %u: dropped", registerOf(frame), ack);
        return false;
    }
    return true;
}

// Fills `type` only when the frame passes its check: 1 if the reserved byte is 1 and the frame has
// more than 11 bytes, otherwise 0. On false the caller's value is untouched.
bool Proto3rd::unPackageReplyType(QByteArray frame, PackageType& type)
{
    if (!PackageBase::ReviseOk(frame, 0, frame.size()))
        return false;
    type = frame.size() > 11 && byteAt(frame, static_cast<int>(zorv::kFrameOffReserved)) == 1 ? 1 : 0;
    return true;
}

void Proto3rd::queueFrame(const QByteArray& frame)
{
    auto* entry = new NotifyStruct;
    entry->setByteArrayInfo(frame);
    {
        // The inner block ends the lock before Wake(), so the idle check, which needs the same
        // mutex, is not held up by this function.
        QMutexLocker lock(&m_notifyMutex);
        m_notifyList.append(entry);
    }
    if (m_notifyThread != nullptr)
        m_notifyThread->Wake();
}

PackageBase* Proto3rd::parseCompleteReply(NotifyStruct* entry)
{
    if (entry == nullptr)
        return nullptr;
    auto* package = new PackageRequestProto3rd;
    package->unPackageReply(entry->getByteArrayInfo(), false);
    return package;
}

// Returns the position of the oldest pending request with this serial number, or -1. The lock is
// gone on return; the position still holds afterwards because the insert functions only append,
// and entries are taken out by slot_notifyThreadFun alone.
int Proto3rd::matchRequest(unsigned short serial, WndPackageBase*)
{
    QMutexLocker lock(&m_pendingMutex);
    for (int i = 0; i < m_pendingList.size(); ++i) {
        const PackageBase* p = m_pendingList[i]->package();
        if (p != nullptr && p->getSerialNum() == serial)
            return i;
    }
    return -1;
}

// The list keeps the package until its answer arrives, until a younger request is answered, or
// until this object is destroyed.
bool Proto3rd::InsertPackToRequestList(PackageRequestWriteData* package)
{
    QMutexLocker lock(&m_pendingMutex);
    m_pendingList.append(new WndPackageBase(0, package));
    return true;
}

bool Proto3rd::InsertReadPackToRequestList(PackageRequestReadData3rd* package)
{
    QMutexLocker lock(&m_pendingMutex);
    m_pendingList.append(new WndPackageBase(0, package));
    return true;
}

// Takes the package over in either case: the decoder's queue gets it, or it is deleted here.
void Proto3rd::handOver(PackageBase* package)
{
    if (m_pMessageHandler == nullptr) {
        qDebug() << "no reply decoder: report dropped";
        delete package;
        return;
    }
    m_pMessageHandler->AddMessage(package, false);
}

// Empties the queue in order of arrival. The queue's mutex is held throughout, parsing included,
// so a receiver in another thread waits in queueFrame until the loop ends. An entry leaves the
// list only after it has been dealt with.
void Proto3rd::slot_notifyThreadFun(bool)
{
    if (m_stopped)
        return;
    QMutexLocker lock(&m_notifyMutex);
    while (!m_notifyList.isEmpty()) {
        NotifyStruct* head = m_notifyList.first();
        const QByteArray frame = head->getByteArrayInfo();
        PackageBase* package = parseCompleteReply(head);
        if (isRequest(frame)) {
            // A copy of another application's write: the new value arrives later as a report.
            if (registerOf(frame) != panelreg::kNoTakeOver) {
                qDebug() << "Handle Sync Data";
                if (lockAllowed())
                    emit signal_return_main(false);
            }
            delete package;
        } else if (package != nullptr) {
            const int pending = matchRequest(package->getSerialNum(), nullptr);
            WndPackageBase* matched = nullptr;
            if (pending >= 0) {
                QMutexLocker pendingLock(&m_pendingMutex);
                // The match is taken out first, then everything in front of it. With a match at
                // position 2, entry 2 is kept, entries 0 and 1 are deleted, and the former entry 3
                // becomes the head.
                matched = m_pendingList.takeAt(pending);
                // Older requests were left unanswered.
                for (int i = 0; i < pending; ++i)
                    delete m_pendingList.takeFirst();
            }
            if (package->getCode() == ENUM_PROTO_WRITE) {
                // For an answered write it is the request's own package that goes to the decoder,
                // with the acknowledge code of the answer copied in. A write answer that matches
                // no request has nothing to report and is dropped.
                if (matched != nullptr && matched->package() != nullptr) {
                    AckResults ack = package->getAckCode();
                    matched->package()->setAckCode(ack);
                    handOver(matched->package());
                    // The decoder owns the request's package from here on, so the wrapper must let
                    // go of it before it is deleted below.
                    matched->releasePackage();
                }
                delete package;
            } else {
                // Read answers and unasked reports go on whether or not a request matched; a
                // matched request is then simply deleted.
                handOver(package);
            }
            delete matched;
        }
        if (m_stopped)
            return;
        delete m_notifyList.takeFirst();
    }
}

int Proto3rd::NotifyListSizeForTest()
{
    QMutexLocker lock(&m_notifyMutex);
    return m_notifyList.size();
}

// Cabinet files.

int Proto3rd::GetValueByIndexSYN(ENUM_MenuIndex index, QString* value)
{
    if (index != items::kLoadCabinetFiles || value == nullptr) {
        qDebug() << "no handle this index to get:" << index;
        return 1;
    }
    // The names are joined with '+' up to the first empty one: A, B, empty, C gives "A+B". They
    // are appended to what `value` already holds, and the return value is 1 on both paths, so it
    // does not tell success from failure.
    QVector<QString> names;
    cabinet::readIndex(names);
    for (const QString& name : names) {
        if (name.isEmpty())
            break;
        value->append(name + QLatin1Char('+'));
        qDebug() << name;
    }
    if (value->endsWith(QLatin1Char('+')))
        value->chop(1);
    qDebug() << "readFileGetNames:" << *value;
    return 1;
}

// The PC-connection watch.

bool Proto3rd::lockAllowed() const
{
    return m_paraProcess != nullptr && m_paraProcess->GetParaFromIndex(items::kWorkingMode)
                                           != QLatin1String("1");
}

MainWindowAccess* Proto3rd::mainWindow() const
{
    return dynamic_cast<MainWindowAccess*>(GetObjectFromPool(ENUM_MAINWINDOW));
}

int Proto3rd::productionTestStep() const
{
    const auto* menu = dynamic_cast<const MainMenuAccess*>(GetObjectFromPool(ENUM_MAIN_MENU));
    return menu != nullptr ? menu->ProductionTestStep() : 0;
}

// Each accepted heartbeat locks the panel again, but only the first creates the timer. Later ones
// just set resetFlag, which the next tick of slot_Heartbeat turns into a fresh count.
void Proto3rd::heartbeat()
{
    if (m_paraProcess != nullptr
        && m_paraProcess->GetParaFromIndex(items::kWorkingMode) == QLatin1String("1"))
        return;
    emit signal_return_main(false);
    if (m_pHeatBeat != nullptr) {
        resetFlag = true;
        return;
    }
    m_pHeatBeat = new QTimer;
    connect(m_pHeatBeat, &QTimer::timeout, this, &Proto3rd::slot_Heartbeat);
    m_pHeatBeat->start(m_intervals.watchTickMs);
}

void Proto3rd::slot_Heartbeat()
{
    if (resetFlag) {
        resetFlag = false;
        HeardBeatOvertime = 0;
        if (!UsborNetUnlink)
            return;
    } else {
        ++HeardBeatOvertime;
        // With silentTicks at 3, the first two silent ticks return here and the third releases the
        // panel. A lost link skips the wait, even when a heartbeat came since the last tick.
        if (HeardBeatOvertime < m_intervals.silentTicks && !UsborNetUnlink)
            return;
    }
    if (lockAllowed())
        emit signal_return_main(true);
    if (m_pHeatBeat != nullptr) {
        m_pHeatBeat->stop();
        // The timer is the sender of the slot now running, so it is deleted later and not on the
        // spot. Clearing the pointer lets the next heartbeat start a new watch.
        m_pHeatBeat->deleteLater();
        m_pHeatBeat = nullptr;
    }
    HeardBeatOvertime = 0;
    UsborNetUnlink = false;
}

void Proto3rd::DealNetorUsbLink(bool linked)
{
    if (!linked && m_pHeatBeat != nullptr) {
        qDebug() << "UsborNetUnlink！！！！";
        UsborNetUnlink = true;
    }
}

void Proto3rd::release()
{
    if (!lockAllowed())
        return;
    emit signal_return_main(true);
    emit signal_soft_calibrate(0);
}

// Polls both cables and the priority, and acts only on a change from the values kept. Any change
// redraws the picture; unless both links are up, it also releases the panel through release().
void Proto3rd::slot_ComLinkState()
{
    bool changed = false;
    const int usb = get_usb_otg_status();
    if (usb != m_usbLink) {
        m_usbLink = usb;
        qDebug() << "usb_link == " << usb;
        changed = true;
        // Only a link that comes up during the port test is reported; one that goes down is not.
        // Without a main menu the step reads as 0, which never matches.
        if (productionTestStep() == kPortTestStep && usb != 0)
            emit signal_update_menuitem(static_cast<en_inout_test_index>(17), static_cast<en_item_state>(1));
    }
    const int eth = get_eth1_status();
    if (eth != m_ethLink) {
        m_ethLink = eth;
        qDebug() << "eth_link == " << eth;
        changed = true;
        if (productionTestStep() == kPortTestStep && eth != 0)
            emit signal_update_menuitem(static_cast<en_inout_test_index>(18), static_cast<en_item_state>(1));
    }
    const int priority = get_pc_connect_priority();
    if (priority != m_priority) {
        m_priority = priority;
        qDebug() << "priority == " << priority;
        changed = true;
    }
    if (!changed)
        return;
    showLinks();
    // With both cables in, a PC may still be connected, so the panel keeps its state.
    if (m_usbLink != 0 && m_ethLink != 0)
        return;
    if (m_usbLink != 0) {
        m_unlockFlag = false;
        restartUnlockTimer();
        qDebug() << "usb link eth_unlink";
    } else if (m_ethLink != 0) {
        m_unlockFlag = false;
        restartUnlockTimer();
        qDebug() << "eth_link &&  usb unlink";
    } else {
        m_unlockFlag = true;
        restartUnlockTimer();
        // A running heartbeat watch would otherwise count its silent ticks to the end; this makes
        // its next tick finish it.
        DealNetorUsbLink(false);
        qDebug() << "eth_unlink &&  usb unlink";
    }
    release();
}

void Proto3rd::showLinks()
{
    MainWindowAccess* home = mainWindow();
    if (home == nullptr)
        return;
    // With both links up the priority decides the picture: nonzero shows Ethernet, zero shows USB.
    if (m_usbLink != 0 && m_ethLink != 0)
        home->SetConnectState(m_priority != 0 ? kConnectEthernet : kConnectUsb);
    else if (m_usbLink != 0)
        home->SetConnectState(kConnectUsb);
    else if (m_ethLink != 0)
        home->SetConnectState(kConnectEthernet);
    else
        home->SetConnectState(kConnectNone);
}

void Proto3rd::restartUnlockTimer()
{
    // Starting again gives slot_Unlock a full period counted from this change of link.
    if (m_unlockTimer != nullptr)
        m_unlockTimer->start(m_intervals.unlockMs);
}

void Proto3rd::slot_Unlock()
{
    // The timer repeats, so while both links stay down the release is sent again every unlockMs,
    // until a link comes back and clears the flag.
    if (m_unlockFlag && lockAllowed())
        emit signal_return_main(true);
}

} // namespace ZORV
