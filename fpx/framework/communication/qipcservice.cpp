/*
 * Moves frames between the IPC socket and the rest of the panel through two lists, each with its
 * own mutex and its own ticker. SendMsg appends to the send list and wakes its ticker, whose ticks
 * call slot_sendThreadFun; payloads from the socket take the same kind of path through
 * slot_receiveMessage to slot_notifyThreadFun and the protocol object. QipcInit makes the socket
 * and Initalize starts the tickers; until both have run, frames to be sent just wait in their
 * list.
 */
#include "qipcservice.h"

#include "homewindowaccess.h"
#include "msgthread.h"
#include "protocolinterface.h"
#include "qipcsocket.h"

#include <QDebug>
#include <QMutexLocker>

namespace ZORV {

QiPCService::QiPCService(ENUM_ObjectIndex index) : CommunicationClientInterface(index) {}

QiPCService::~QiPCService()
{
    // The tickers go first, because their idle checks use this object's lists and mutexes.
    Terminate();
    delete m_socket;
}

void QiPCService::QipcInit()
{
    if (m_socket != nullptr)
        return;
    m_socket = new QipcSocket;
    // The result is not needed: after a failed registration the socket's threads still start and
    // wait for the relay.
    m_socket->Initialize();
    connect(m_socket, &QipcSocket::receivedInfos, this, &QiPCService::slot_receiveMessage);
    ZorvObject* home = GetObjectFromPool(ENUM_MAINWINDOW);
    if (auto* notices = dynamic_cast<HomeNoticeAccess*>(home)) {
        // With `home` as the context the lambda runs in the home window's thread, although the
        // socket emits from its receive thread, and the connection ends with the window.
        connect(
            m_socket, &QipcSocket::signal_update, home,
            [notices](quint8 mode, quint16 count) { notices->slot_update(mode, count); }, Qt::QueuedConnection);
        connect(
            m_socket, &QipcSocket::signal_back_up, home,
            [notices](quint8 type) { notices->slot_softDeviceBackup(type); }, Qt::QueuedConnection);
        connect(
            m_socket, &QipcSocket::signal_restore, home,
            [notices](quint8 type) { notices->slot_softDeviceRestore(type); }, Qt::QueuedConnection);
    }
}

bool QiPCService::Initalize()
{
    if ((m_recvThread != nullptr && !m_recvStopped) || (m_sendThread != nullptr && !m_sendStopped))
        Terminate();
    m_recvStopped = false;
    m_recvThread = new MsgThread(kTickMs);
    // Runs in the ticker's thread, hence the lock.
    m_recvThread->SetIdleCheck([this] {
        QMutexLocker lock(&m_recvMutex);
        return m_recvList.isEmpty();
    });
    connect(m_recvThread, &MsgThread::doInfo, this, &QiPCService::slot_notifyThreadFun, Qt::QueuedConnection);
    m_recvThread->start(QThread::InheritPriority);
    m_sendStopped = false;
    m_sendThread = new MsgThread(kTickMs);
    m_sendThread->SetIdleCheck([this] {
        QMutexLocker lock(&m_sendMutex);
        return m_sendList.isEmpty();
    });
    connect(m_sendThread, &MsgThread::doInfo, this, &QiPCService::slot_sendThreadFun, Qt::QueuedConnection);
    m_sendThread->start(QThread::InheritPriority);
    // Looked up after the tickers start; their ticks arrive as queued calls, so none is handled
    // before this line when Initalize runs in this object's own thread.
    m_protocol = dynamic_cast<ProtocolInterface*>(GetObjectFromPool(ENUM_PROTOCOINTERFER_3RD));
    if (m_protocol == nullptr)
        qDebug() << "QiPCService:get PROTOCOINTERFER_3RD faild!";
    return true;
}

void QiPCService::Terminate()
{
    if (m_recvStopped)
        return;
    // Set before the tickers stop, so that ticks already queued find the flags and do nothing.
    m_recvStopped = true;
    m_sendStopped = true;
    if (m_recvThread != nullptr) {
        m_recvThread->setStop(true);
        m_recvThread->wait(1000);
        m_recvThread->exit();
        m_recvThread->deleteLater();
        m_recvThread = nullptr;
    }
    if (m_sendThread != nullptr) {
        m_sendThread->setStop(true);
        m_sendThread->wait(1000);
        m_sendThread->exit();
        delete m_sendThread;
        m_sendThread = nullptr;
    }
    {
        QMutexLocker lock(&m_recvMutex);
        m_recvList.clear();
    }
    QMutexLocker lock(&m_sendMutex);
    m_sendList.clear();
}

bool QiPCService::SendMsg(void* msg)
{
    if (msg == nullptr)
        return false;
    qDebug() << "SendMsg";
    {
        QMutexLocker lock(&m_sendMutex);
        // Appended before Wake: the other way round the ticker could look, find the list empty and
        // pause with the frame left in it. True means queued, not sent.
        m_sendList.append(*static_cast<const QByteArray*>(msg));
    }
    if (m_sendThread != nullptr)
        m_sendThread->Wake();
    return true;
}

bool QiPCService::BuildHandshake(const ZorvObject*, QMap<QString, QString>) { return true; }

void QiPCService::slot_receiveMessage(QByteArray infos)
{
    {
        QMutexLocker lock(&m_recvMutex);
        m_recvList.append(infos);
    }
    if (m_recvThread != nullptr)
        m_recvThread->Wake();
}

void QiPCService::slot_notifyThreadFun(bool)
{
    if (m_recvStopped)
        return;
    QMutexLocker lock(&m_recvMutex);
    // Unlike the send side, one tick empties the whole list. The mutex stays locked during the
    // handler, so code the handler runs in this thread must not lock it again.
    while (!m_recvList.isEmpty()) {
        const QByteArray head = m_recvList.takeFirst();
        if (m_protocol != nullptr)
            m_protocol->slot_ReceivePackHandle(head);
        else
            qDebug() << "no third protocol: received payload dropped";
    }
}

void QiPCService::slot_sendThreadFun(bool isDeleteThread)
{
    if (isDeleteThread || m_sendStopped || m_socket == nullptr)
        return;
    QMutexLocker lock(&m_sendMutex);
    if (m_sendList.isEmpty())
        return;
    m_sending = true;
    if (m_socket->SendData(m_sendList.first())) {
        if (!m_sendStopped)
            m_sendList.removeFirst();
        m_sending = false;
        return;
    }
    bool sent = false;
    // The retries follow each other without a pause, all within this tick. A frame that fails the
    // first try and all five retries is removed below, so it cannot hold up those behind it.
    for (int retry = 0; retry < kRetries && !sent; ++retry) {
        sent = m_socket->SendData(m_sendList.first());
        if (!sent)
            qDebug() << "send fail!";
    }
    if (!sent)
        qDebug() << "send fail 5 times!";
    m_sendList.removeFirst();
    m_sending = false;
}

int QiPCService::SendListSizeForTest()
{
    QMutexLocker lock(&m_sendMutex);
    return m_sendList.size();
}

int QiPCService::ReceiveListSizeForTest()
{
    QMutexLocker lock(&m_recvMutex);
    return m_recvList.size();
}

} // namespace ZORV
