#include "qipcclient.h"

#include "qipcwire.h"
#include "zorv_fault.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorv::ipc {

namespace {

constexpr uint32_t kTagFree = 0x46524545;   // in the pool or being filled
constexpr uint32_t kTagHeld = 0x48454C44;   // handed to the callback, parked or queued
constexpr uint32_t kTagTaken = 0x54414B4E;  // taken out by deq, until detach
constexpr size_t kSmallCapacity = 512;      // register-sized messages fit; larger ones get a block of their own
constexpr size_t kPoolLimit = 64;
constexpr int kAnswerTimeoutMs = 2000;
constexpr int kReconnectPauseMs = 200;
constexpr int kNoTaskPauseMs = 100;
constexpr int kSendTimeoutMs = 1000;        // a send waits only for the relay to take it in, never for a reader
constexpr int kDrainBatch = 256;            // packets read per wake-up before the stop flag is looked at again

} // namespace

// A received message; its bytes follow this header in the same allocation.
struct QipcClient::Message {
    uint32_t tag = kTagFree;
    uint32_t capacity = 0;
    uint32_t length = 0;
    uint32_t sender = 0;

    static constexpr size_t kHeader = 16;
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this) + kHeader; }
};

QipcClient::QipcClient() : m_scratch(kMaxPacket)
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

QipcClient::~QipcClient()
{
    shutdown();
    {
        std::lock_guard<std::mutex> lk(m_poolMutex);
        for (Message* m : m_pool)
            ::operator delete(m);
        m_pool.clear();
    }
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// ---- blocks and the receive queue ----

QipcClient::Message* QipcClient::takeBlock(size_t length)
{
    static_assert(sizeof(Message) <= Message::kHeader, "message header");
    if (length <= kSmallCapacity) {
        std::lock_guard<std::mutex> lk(m_poolMutex);
        if (!m_pool.empty()) {
            Message* m = m_pool.back();
            m_pool.pop_back();
            return m;
        }
    }
    const size_t capacity = length <= kSmallCapacity ? kSmallCapacity : length;
    void* raw = ::operator new(Message::kHeader + capacity);
    Message* m = new (raw) Message;
    m->capacity = static_cast<uint32_t>(capacity);
    return m;
}

void QipcClient::releaseBlock(Message* m)
{
    m->tag = kTagFree;
    if (m->capacity == kSmallCapacity) {
        std::lock_guard<std::mutex> lk(m_poolMutex);
        if (m_pool.size() < kPoolLimit) {
            m_pool.push_back(m);
            return;
        }
    }
    ::operator delete(m);
}

bool QipcClient::pushQueue(Message* m)
{
    {
        std::lock_guard<std::mutex> lk(m_queueMutex);
        if (m_queue.size() >= kQueueLimit || m_queueBytes + m->length > kQueueByteLimit)
            return false;
        m_queue.push_back(m);
        m_queueBytes += m->length;
    }
    m_queueCv.notify_one();
    return true;
}

void QipcClient::clearQueue()
{
    std::deque<Message*> old;
    {
        std::lock_guard<std::mutex> lk(m_queueMutex);
        old.swap(m_queue);
        m_queueBytes = 0;
    }
    for (Message* m : old)
        releaseBlock(m);
    m_queueCv.notify_all();
}

int QipcClient::enq(void** message, void* data, unsigned int length)
{
    Message* m = nullptr;
    {
        std::lock_guard<std::mutex> lk(m_mutex);
        if (message == nullptr || *message == nullptr || m_current == nullptr || *message != m_current->bytes())
            return -1;
        if ((data != nullptr && data != *message) || (length != 0 && length != m_current->length))
            return -1;
        m = m_current;
        m_current = nullptr;
    }
    if (!pushQueue(m)) {
        ++m_droppedFull;
        releaseBlock(m);
        return -1;
    }
    return 0;
}

int QipcClient::deq(void** message)
{
    if (message == nullptr)
        return -1;
    *message = nullptr;
    std::unique_lock<std::mutex> lk(m_queueMutex);
    if (m_queue.empty())
        m_queueCv.wait_for(lk, std::chrono::milliseconds(kDeqWaitMs), [this] { return !m_queue.empty(); });
    if (m_queue.empty())
        return -1;
    Message* m = m_queue.front();
    m_queue.pop_front();
    m_queueBytes -= m->length;
    m->tag = kTagTaken;
    *message = m;
    return 0;
}

void* QipcClient::attach(void* message)
{
    auto* m = static_cast<Message*>(message);
    if (m == nullptr || m->tag != kTagTaken)
        return nullptr;
    return m->bytes();
}

int QipcClient::detach(void* message, void*)
{
    auto* m = static_cast<Message*>(message);
    if (m == nullptr || m->tag != kTagTaken)
        return -1;
    releaseBlock(m);
    return 0;
}

// ---- sending ----

int QipcClient::send(uint32_t task, const void* buffer, unsigned int length)
{
    if (zorv_fault_take(ZORV_FAULT_IPC_SEND))
        return ZORV_QIPC_SEND_FAULT;
    if (buffer == nullptr || length < zorv::kIpcHeaderSize || length > kMaxMessage)
        return ZORV_QIPC_SEND_BAD_MESSAGE;
    if (!m_registered.load())
        return ZORV_QIPC_SEND_NO_LINK;
    const uint32_t receiver = finalReceiver(task, static_cast<const uint8_t*>(buffer), m_registeredTask.load());
    {
        std::lock_guard<std::mutex> lk(m_presenceMutex);
        if (m_present.count(receiver) == 0)
            return ZORV_QIPC_SEND_NO_RECEIVER;
    }
    uint8_t head[kPacketHeaderSize];
    putHeader(head, kOpSend, task);
    iovec iov[2] = {{head, sizeof head}, {const_cast<void*>(buffer), length}};
    msghdr mh {};
    mh.msg_iov = iov;
    mh.msg_iovlen = 2;
    std::shared_lock<std::shared_mutex> sl(m_sendLock);
    if (m_fd < 0)
        return ZORV_QIPC_SEND_NO_LINK;
    ssize_t n;
    do
        n = ::sendmsg(m_fd, &mh, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof head + length) ? ZORV_QIPC_SEND_OK : ZORV_QIPC_SEND_NO_LINK;
}

// ---- the reader role and incoming packets ----

bool QipcClient::takeReaderRole(std::unique_lock<std::mutex>& lk, bool wait)
{
    while (m_readerBusy) {
        if (!wait)
            return false;
        m_cv.wait(lk);
    }
    m_readerBusy = true;
    m_reader = std::this_thread::get_id();
    return true;
}

void QipcClient::releaseReaderRole()
{
    m_readerBusy = false;
    m_reader = std::thread::id();
    m_cv.notify_all();
}

// Waits up to `timeoutMs` (-1: without limit) for input and handles what has arrived. False when the link was lost
// or is being shut down. Called by the reader-role holder with `lk` held.
bool QipcClient::readOnce(std::unique_lock<std::mutex>& lk, int timeoutMs, Mode mode, void* context,
                          qipc_callback_t callback)
{
    const int fd = m_fd;
    if (fd < 0 || m_stopping)
        return false;
    if (timeoutMs < 0) {
        // The wait loop: one blocking receive per packet, the cheapest wait there is. A shutdown wakes it by shutting
        // the socket down (shutdown()).
        lk.unlock();
        ssize_t n;
        do
            n = ::recv(fd, m_scratch.data(), m_scratch.size(), MSG_TRUNC);
        while (n < 0 && errno == EINTR);
        lk.lock();
        if (m_stopping)
            return false;
        if (n <= 0) { // the relay never sends an empty packet: 0 is the end of the connection
            dropConnection();
            return false;
        }
        handlePacket(lk, static_cast<size_t>(n), mode, context, callback);
        return m_fd >= 0 && !m_stopping;
    }
    pollfd p[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    lk.unlock();
    int r;
    do
        r = ::poll(p, 2, timeoutMs);
    while (r < 0 && errno == EINTR);
    lk.lock();
    if (m_stopping)
        return false;
    if (r < 0) {
        dropConnection();
        return false;
    }
    if (r == 0 || (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0)
        return true;
    for (int i = 0; i < kDrainBatch; ++i) {
        if (!readPacket(lk, mode, context, callback))
            return m_fd >= 0;
        if (m_stopping)
            return false;
    }
    return true;
}

// Reads one packet if one is there. False when nothing was there or the link was lost (then it is dropped).
bool QipcClient::readPacket(std::unique_lock<std::mutex>& lk, Mode mode, void* context, qipc_callback_t callback)
{
    ssize_t n;
    do
        n = ::recv(m_fd, m_scratch.data(), m_scratch.size(), MSG_TRUNC | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return false;
    if (n <= 0) {
        // The relay never sends an empty packet: 0 is the end of the connection.
        dropConnection();
        return false;
    }
    handlePacket(lk, static_cast<size_t>(n), mode, context, callback);
    return true;
}

// One packet of `total` bytes, received into the connection's buffer (a larger one was cut short there).
void QipcClient::handlePacket(std::unique_lock<std::mutex>& lk, size_t total, Mode mode, void* context,
                              qipc_callback_t callback)
{
    const uint8_t* packet = m_scratch.data();
    if (total < kPacketHeaderSize || total > kMaxPacket) {
        ++m_malformed;
        return;
    }
    const uint32_t op = get32(packet);
    if (op == kOpDeliver) {
        const size_t length = total - kPacketHeaderSize;
        // Callers size their reads by the envelope's payloadLength: it must fit what arrived.
        if (length < zorv::kIpcHeaderSize || get32(packet + kPacketHeaderSize + 24) > length - zorv::kIpcHeaderSize) {
            ++m_malformed;
            return;
        }
        Message* m = takeBlock(length);
        std::memcpy(m->bytes(), packet + kPacketHeaderSize, length);
        m->length = static_cast<uint32_t>(length);
        m->sender = get32(packet + 4);
        m->tag = kTagHeld;
        deliver(lk, m, mode, context, callback);
        return;
    }
    const size_t want = op == kOpPresence ? kPresenceSize : kPacketHeaderSize;
    if (total != want) {
        ++m_malformed;
        return;
    }
    const uint32_t task = get32(packet + 4);
    if (op == kOpRegister || op == kOpQuery) {
        if (!m_waiters.empty()) {
            m_waiters.front()->done = true;
            m_waiters.front()->answer = task == kAnswerYes ? 0 : 1;
            m_waiters.pop_front();
            m_cv.notify_all();
        }
    } else if (op == kOpPresence) {
        std::lock_guard<std::mutex> pl(m_presenceMutex);
        if (get32(packet + 8) != 0)
            m_present.insert(task);
        else
            m_present.erase(task);
    } else {
        ++m_malformed;
    }
}

void QipcClient::deliver(std::unique_lock<std::mutex>& lk, Message* m, Mode mode, void* context,
                         qipc_callback_t callback)
{
    if (mode == Mode::Park && m_parked.size() >= kQueueLimit) { // nobody runs loopWait
        ++m_droppedFull;
        releaseBlock(m);
        return;
    }
    // Through the parked list, so that what a waiting request parked earlier keeps its place in the order.
    m_parked.push_back(m);
    if (mode == Mode::Deliver && callback != nullptr)
        deliverParked(lk, context, callback);
}

void QipcClient::deliverParked(std::unique_lock<std::mutex>& lk, void* context, qipc_callback_t callback)
{
    while (!m_parked.empty() && !m_stopping) {
        Message* m = m_parked.front();
        m_parked.pop_front();
        m_current = m;
        lk.unlock();
        callback(&m_session, context, m->bytes(), m->length);
        lk.lock();
        if (m_current == m) { // the callback did not keep it
            m_current = nullptr;
            releaseBlock(m);
        }
    }
}

// Closes the connection; waiting requests fail. Called with m_mutex held.
void QipcClient::dropConnection()
{
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_RDWR); // a sender blocked in sendmsg returns at once
        std::unique_lock<std::shared_mutex> wl(m_sendLock);
        ::close(m_fd);
        m_fd = -1;
    }
    m_registered = false;
    for (auto& w : m_waiters) {
        w->done = true;
        w->answer = -1;
    }
    m_waiters.clear();
    {
        std::lock_guard<std::mutex> pl(m_presenceMutex);
        m_present.clear();
    }
    m_cv.notify_all();
}

// ---- requests with an answer ----

// Sends op/task and waits for the relay's answer: 0 yes, 1 no, -1 no answer (link down or time-out).
int QipcClient::request(std::unique_lock<std::mutex>& lk, uint32_t op, uint32_t task)
{
    if (m_fd < 0)
        return -1;
    auto w = std::make_shared<Waiter>();
    m_waiters.push_back(w);
    uint8_t packet[kPacketHeaderSize];
    putHeader(packet, op, task);
    ssize_t n;
    {
        std::shared_lock<std::shared_mutex> sl(m_sendLock);
        do
            n = ::send(m_fd, packet, sizeof packet, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
    }
    if (n != static_cast<ssize_t>(sizeof packet)) {
        m_waiters.pop_back(); // nobody else can have queued behind it: m_mutex was held throughout
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    while (!w->done) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || m_stopping)
            return -1; // the waiter stays queued, so a late answer still pairs with its request
        const auto leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        const int left = static_cast<int>(leftMs) + 1;
        if (m_readerBusy && m_reader == std::this_thread::get_id()) {
            readOnce(lk, left, Mode::Park, nullptr, nullptr); // asked from inside the callback
        } else if (takeReaderRole(lk, false)) {
            readOnce(lk, left, Mode::Park, nullptr, nullptr);
            releaseReaderRole();
        } else {
            m_cv.wait_until(lk, deadline);
        }
    }
    return w->answer;
}

// Opens a connection and registers m_task; 0, -1 (no relay) or -2 (refused). Called by the reader-role holder.
int QipcClient::connectAndRegister(std::unique_lock<std::mutex>& lk)
{
    const std::string path = relaySocketPath();
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    timeval tv {kSendTimeoutMs / 1000, (kSendTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    {
        std::unique_lock<std::shared_mutex> wl(m_sendLock);
        m_fd = fd;
    }
    {
        std::lock_guard<std::mutex> pl(m_presenceMutex);
        m_present.clear();
    }
    // The reader role is ours, so request() reads the answer (and the presence list before it) itself.
    const int answer = request(lk, kOpRegister, m_task);
    if (answer == 0) {
        m_registeredTask = m_task;
        m_registered = true;
        return 0;
    }
    dropConnection();
    return answer == 1 ? -2 : -1;
}

int QipcClient::init(uint32_t taskId)
{
    std::unique_lock<std::mutex> lk(m_mutex);
    if (m_registered)
        return taskId == m_task ? 0 : -3;
    if (m_stopping) { // a new start after a shutdown
        uint64_t scrap;
        while (::read(m_wakeFd, &scrap, sizeof scrap) > 0) {
        }
        m_stopping = false;
    }
    takeReaderRole(lk, true);
    int r;
    if (m_registered) {
        r = taskId == m_task ? 0 : -3;
    } else {
        m_task = taskId;
        m_haveTask = true;
        r = connectAndRegister(lk);
    }
    releaseReaderRole();
    return r;
}

int QipcClient::loopWait(void* context, qipc_callback_t callback)
{
    std::unique_lock<std::mutex> lk(m_mutex);
    if (!m_haveTask || m_stopping) {
        lk.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(kNoTaskPauseMs));
        return -1;
    }
    while (!m_stopping) {
        takeReaderRole(lk, true);
        if (m_stopping)
            break;
        if (m_fd < 0 && connectAndRegister(lk) != 0) {
            releaseReaderRole();
            m_cv.wait_for(lk, std::chrono::milliseconds(kReconnectPauseMs), [this] { return m_stopping; });
            continue;
        }
        deliverParked(lk, context, callback);
        while (readOnce(lk, -1, Mode::Deliver, context, callback))
            deliverParked(lk, context, callback);
        releaseReaderRole();
    }
    if (m_readerBusy && m_reader == std::this_thread::get_id())
        releaseReaderRole();
    return 0;
}

int QipcClient::isConnected(uint32_t task)
{
    std::unique_lock<std::mutex> lk(m_mutex);
    if (!m_registered)
        return -1;
    return request(lk, kOpQuery, task) == 0 ? 0 : -1;
}

void QipcClient::shutdown()
{
    std::unique_lock<std::mutex> lk(m_mutex);
    m_stopping = true;
    m_haveTask = false;
    const uint64_t one = 1;
    if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0) {
        // already signalled: the counter is saturated only after 2^64 writes
    }
    m_cv.notify_all();
    m_queueCv.notify_all();
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR); // wakes a wait loop blocked in its receive
    takeReaderRole(lk, true);
    dropConnection();
    while (!m_parked.empty()) {
        releaseBlock(m_parked.front());
        m_parked.pop_front();
    }
    releaseReaderRole();
    lk.unlock();
    clearQueue();
}

} // namespace zorv::ipc
