/*
 * Connects the panel to the platform IPC with two threads. The wait thread sits in qipc_loop_wait,
 * whose callback ipc_event_deal queues a message in the library and counts it with NoteArrival.
 * The receive thread takes it from that queue, and sortMessage turns it into a notice signal or a
 * frame in the inbox, which drainInbox empties in the object's own thread. Sending uses neither
 * thread: SendData runs in its caller's. StopAndJoin ends both threads and must come before the
 * members they use are destroyed, so the destructor calls it.
 */
#include "qipcsocket.h"

#include "ipcheader.h"
#include "ipcheaderinfo.h"
#include "qipc.h"

#include <QDebug>
#include <QMutexLocker>

#include <cstring>

namespace {

constexpr int kResultInvalid = 3;

// The id registered with the library and also the one written into the envelope of outgoing
// frames.
uint32_t ownTask() { return zorv::fullTaskId(qcard_bit_self(), zorv::kTaskFpx); }

} // namespace

QipcSocket::QipcSocket(QObject* parent) : QObject(parent) {}

QipcSocket::~QipcSocket() { StopAndJoin(); }

bool QipcSocket::Initialize()
{
    qDebug() << "QIPC Init before!";
    qDebug() << "QIPC Init before1!";
    const int result = qipc_init(ownTask(), 0);
    qDebug() << "QIPC Init after1!";
    if (result != 0) {
        qDebug().noquote() << QString::asprintf("QIPC Init failed(%d)!", result);
        // The library keeps the task and registers it once the relay answers; the threads wait for that.
        if (CreateThread() != 0)
            qDebug().noquote() << QString::asprintf("QIPC CreateThread failed(%d)!", 0);
        return false;
    }
    qDebug() << "QIPC Init success!";
    if (CreateThread() != 0) {
        qDebug().noquote() << QString::asprintf("QIPC CreateThread failed(%d)!", 0);
        return false;
    }
    return true;
}

// Call it once: assigning to a std::thread that is still joinable ends the process. If only the
// second thread fails to start, the first keeps running until StopAndJoin.
int QipcSocket::CreateThread()
{
    try {
        m_waitThread = std::thread([this] { QipcMsg(); });
    } catch (const std::system_error&) {
        return -1;
    }
    try {
        m_recvThread = std::thread([this] { RecvMsg(); });
    } catch (const std::system_error&) {
        return -1;
    }
    return 0;
}

int QipcSocket::QipcMsg()
{
    qDebug() << "QipcMsg process thread begin:";
    // When the library's loop returns without a stop request, it is entered again.
    while (!m_waitExit) {
        qDebug() << "Qipc: begin wait message...";
        qipc_loop_wait(this, &ipc_event_deal);
        qDebug() << "Qipc: finish wait message.";
    }
    qDebug() << "QipcMsg process thread exit.";
    return 0;
}

// `arg` is the QipcSocket that QipcMsg gave to qipc_loop_wait. The arrival is counted only after
// the message is in the queue, so a woken receive thread finds it there.
int ipc_event_deal(__qsess_st*, void* arg, void* data, unsigned int len)
{
    if (data == nullptr) {
        qDebug() << "=== ipc_event_deal ===Qipc, the data is null, return.";
        return kResultInvalid;
    }
    const int result = qipc_enq(&data, arg, data, len);
    if (result < 0) {
        qDebug() << "=== ipc_event_deal ===Qipc, Data into queue invalid, return.";
        return kResultInvalid;
    }
    if (arg != nullptr)
        static_cast<QipcSocket*>(arg)->NoteArrival();
    return result;
}

void QipcSocket::NoteArrival()
{
    {
        std::lock_guard<std::mutex> lock(m_arrivalMutex);
        ++m_arrivals;
    }
    m_arrivalCv.notify_one();
}

// Sleeps until the count differs from `seen` or a stop is asked for. If `seen` is 7 and a message
// has already raised the count to 8, it returns at once.
void QipcSocket::waitForArrival(uint64_t seen)
{
    std::unique_lock<std::mutex> lock(m_arrivalMutex);
    m_arrivalCv.wait(lock, [this, seen] { return m_arrivals != seen || m_recvExit.load(); });
}

int QipcSocket::RecvMsg()
{
    qDebug() << "RecvMeg process thread begin:";
    // ipc_event_deal_th handles message after message and comes back only on a stop or an invalid
    // message.
    while (!m_recvExit) {
        ipc_event_deal_th();
        if (m_recvExit)
            break;
        // Only after an invalid message: a pause before the queue is looked at again.
        std::unique_lock<std::mutex> lock(m_arrivalMutex);
        // The condition looks at the stop flag alone, so an arrival does not cut this pause short.
        m_arrivalCv.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_recvExit.load(); });
    }
    qDebug() << "RecvMeg process thread exit.";
    return 0;
}

int QipcSocket::ipc_event_deal_th()
{
    qDebug() << "Qipc ipc_event_deal_th begin...";
    for (;;) {
        void* handle = nullptr;
        for (;;) {
            // Counted before the look, so that a message queued after an empty look is not slept through.
            uint64_t seen;
            {
                std::lock_guard<std::mutex> lock(m_arrivalMutex);
                seen = m_arrivals;
            }
            if (qipc_deq(&handle) >= 0)
                break;
            if (m_recvExit)
                return 0;
            waitForArrival(seen);
        }
        if (handle == nullptr) {
            qDebug() << "=== ipc_event_deal_th ===Recv, msg is invalid, return.";
            return kResultInvalid;
        }
        auto* message = static_cast<const uint8_t*>(qipc_que_attach(handle));
        if (message == nullptr) {
            qDebug() << "=== ipc_event_deal_th ===Recv, boday is invalid, return.";
            qipc_que_detach(handle, nullptr); // the library takes an unreadable message back
            return kResultInvalid;
        }
        sortMessage(message);
        // From here on the bytes belong to the library again, which is why sortMessage copies what
        // it passes on.
        qipc_que_detach(handle, const_cast<uint8_t*>(message));
    }
}

// Runs in the receive thread and emits the notice signals from there. Label pairs that match no
// branch are dropped without a log line.
void QipcSocket::sortMessage(const uint8_t* message)
{
    // The library never hands up a message whose payloadLength claims more than the bytes behind the envelope.
    const ipcHeaderInfo head = zorv::decodeIpcHeader(message);
    const uint8_t* payload = message + zorv::kIpcHeaderSize;
    const int length = static_cast<int>(head.payloadLength);
    // Read as signed so that it compares directly with the label constants.
    const auto large = static_cast<int16_t>(head.largeLabel);
    const uint16_t small = head.smallLabel;
    if (large == zorv::kLabelThirdProto) {
        if (small == zorv::kSmallLabelFrame || small == zorv::kSmallLabelFrameOther) {
            SetReceiveSucessFlag(true);
            AddMessage(reinterpret_cast<const char*>(payload), length);
        }
    } else if (large == zorv::kLabelUsbDisk && (small == 4 || small == 5)) {
        if (length < 1) {
            qDebug() << "USB-disk request without its type dropped";
            return;
        }
        const quint8 type = payload[0];
        if (small == 4) {
            qDebug() << "================= label udisk UBACK_CREAT =================";
            qDebug() << "================= label udisk type =================" << type;
            emit signal_back_up(type);
        } else {
            qDebug() << "================= label udisk LABEL_MSG_NET =================";
            qDebug() << "================= label udisk type =================" << type;
            emit signal_restore(type);
        }
    } else if (large == zorv::kLabelUpgrade && small == 4) {
        qDebug() << "SMALL_LABEL(lab) == 0x04";
        if (length < 2) {
            qDebug() << "upgrade progress without its count dropped";
            return;
        }
        // Low byte first: the bytes 0x2C 0x01 give 44 + 256 = 300.
        const quint16 count = static_cast<quint16>(payload[0] | payload[1] << 8);
        qDebug() << "cnt == " << count;
        emit signal_update(0, count);
    } else if (large == zorv::kLabelUpgrade && small == 5) {
        qDebug() << "SMALL_LABEL(lab) == 0x05";
        // Mode 1 comes without a count, so the payload is not read.
        emit signal_update(1, 0);
    }
}

int QipcSocket::AddMessage(const char* data, int len)
{
    QByteArray copy(data, len);
    qDebug().noquote().nospace() << "AddMessage, iLen: " << len << ",data:" << copy.toHex(' ');
    // Queued and posted under the inbox lock, which the drain takes before it touches the frames or the event that
    // brought it: everything this thread did with them is seen by the GUI thread.
    std::lock_guard<std::mutex> lock(m_inboxMutex);
    m_inbox.push_back(std::move(copy));
    // One queued drain serves the frames that gather before it runs: three quick frames cause one
    // call and three signals. If posting fails the flag stays false and the next frame tries
    // again.
    if (!m_drainPosted)
        m_drainPosted = QMetaObject::invokeMethod(this, "drainInbox", Qt::QueuedConnection);
    return 0;
}

void QipcSocket::drainInbox()
{
    std::deque<QByteArray> frames;
    {
        std::lock_guard<std::mutex> lock(m_inboxMutex);
        // Taken out in one swap, so the signals below are emitted without the lock and the receive
        // thread can go on adding. The flag is cleared under the same lock, so a frame added
        // afterwards posts a new drain.
        frames.swap(m_inbox);
        m_drainPosted = false;
    }
    for (const QByteArray& frame : frames)
        emit receivedInfos(frame);
}

bool QipcSocket::SendData(QByteArray payload)
{
    // The header keeps a pointer to `payload`, which is this call's own copy and lives until the
    // message is assembled.
    IpcHeaderInfo header(&payload, static_cast<unsigned>(payload.size()), ownTask(), 1, 0, 0,
                         zorv::kSmallLabelFrameOther, zorv::kLabelThirdProto);
    QByteArray buffer;
    buffer.reserve(payload.size() + static_cast<int>(zorv::kIpcHeaderSize));
    if (!header.AssembleMessage(buffer))
        return false;
    // Addressed to the relay task on the same board, not to the daemon itself. A true result means
    // only that the library accepted the message.
    const int result = qipc_send(zorv::fullTaskId(qcard_bit_self(), zorv::kTaskRelayFpx), buffer.constData(),
                                 static_cast<unsigned int>(buffer.size()));
    if (result != 0) {
        qDebug() << "QIPC Send Failed(QTID_KRX_DOWN)!";
        return false;
    }
    return true;
}

bool QipcSocket::SendUpdateData(QByteArray)
{
    m_updateFlag = false;
    return true;
}

void QipcSocket::SetReceiveSucessFlag(bool received)
{
    // Locked because the receive thread sets the flag while other threads may read it.
    QMutexLocker lock(&m_mutex);
    m_receiveSuccess = received;
}

bool QipcSocket::ReceiveSucessFlag()
{
    QMutexLocker lock(&m_mutex);
    return m_receiveSuccess;
}

void QipcSocket::StopAndJoin()
{
    // Set before the shutdown call; otherwise QipcMsg could find the flag still false and enter
    // the wait loop again. A second call does nothing more, as neither thread is joinable then.
    m_waitExit = true;
    m_recvExit = true;
    if (m_waitThread.joinable()) {
        zorv_qipc_shutdown(); // ends qipc_loop_wait
        m_waitThread.join();
    }
    {
        // The empty lock closes a gap: the receive thread may have read the stop flag as false but
        // not be asleep yet. Once this lock is obtained it is either waiting, and the notify
        // reaches it, or will see the flag.
        std::lock_guard<std::mutex> lock(m_arrivalMutex);
    }
    m_arrivalCv.notify_all();
    if (m_recvThread.joinable())
        m_recvThread.join();
}

void QipcSocket::slot_Test()
{
    // Kept between calls, in steps of 100. The first round emits 0, 100 and so on to 9900, then
    // mode 1 at 10000; later rounds start at 100, because the step is also added after the reset.
    static quint16 counter = 0;
    qDebug() << "slot_Test == " << counter;
    if (counter == 10000) {
        counter = 0;
        emit signal_update(1, 0);
    } else {
        emit signal_update(0, counter);
    }
    counter = static_cast<quint16>(counter + 100);
}
