#include "relay.h"

#include "qipcwire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace zorv::relay {

using namespace zorv::ipc;

namespace {

constexpr int kReadBatch = 64;      // packets taken from one client before the others get their turn
constexpr int kListenBacklog = 256;
constexpr int kMaxEvents = 256;

bool makeAddress(const std::string& path, sockaddr_un& addr)
{
    addr = sockaddr_un {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// True when a relay already answers on `path`.
bool someoneListens(const sockaddr_un& addr)
{
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool live = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN;
    ::close(fd);
    return live;
}

// recv gives 0 for an empty packet and at the end of the connection alike: it is the end only when the peer has
// shut down and nothing is left to read.
bool connectionEnded(int fd)
{
    pollfd p {fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) != 1 || (p.revents & (POLLRDHUP | POLLHUP)) == 0)
        return false;
    int waiting = 0;
    return ::ioctl(fd, FIONREAD, &waiting) != 0 || waiting == 0;
}

} // namespace

Relay::Relay(std::string socketPath, RelayLog& log)
    : m_path(std::move(socketPath)), m_log(log), m_buffers(kRecvBatch, std::vector<uint8_t>(kMaxPacket + 1))
{
}

Relay::~Relay()
{
    for (auto& entry : m_clients)
        ::close(entry.first);
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_path.c_str());
    }
    if (m_epollFd >= 0)
        ::close(m_epollFd);
}

bool Relay::open()
{
    sockaddr_un addr;
    if (!makeAddress(m_path, addr)) {
        m_log.line("socket path too long: %s", m_path.c_str());
        return false;
    }
    if (::access(m_path.c_str(), F_OK) == 0) {
        if (someoneListens(addr)) {
            m_log.line("another relay serves %s", m_path.c_str());
            return false;
        }
        ::unlink(m_path.c_str()); // left behind by a relay that did not stop cleanly
    }
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        m_log.line("cannot bind %s: %s", m_path.c_str(), std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.fd = m_listenFd;
    if (m_epollFd < 0 || ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_listenFd, &ev) != 0
        || ::listen(m_listenFd, kListenBacklog) != 0) {
        m_log.line("cannot listen on %s: %s", m_path.c_str(), std::strerror(errno));
        return false;
    }
    m_log.line("listening on %s", m_path.c_str());
    return true;
}

int Relay::run(int stopFd)
{
    epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.fd = stopFd;
    if (::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, stopFd, &ev) != 0)
        return 1;
    epoll_event events[kMaxEvents];
    bool stop = false;
    while (!stop) {
        const int n = ::epoll_wait(m_epollFd, events, kMaxEvents, stuckTimeoutMs());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_log.line("epoll_wait: %s", std::strerror(errno));
            return 1;
        }
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == stopFd) {
                stop = true;
                continue;
            }
            if (fd == m_listenFd) {
                acceptClients();
                continue;
            }
            auto it = m_clients.find(fd);
            if (it == m_clients.end())
                continue;
            Client& c = *it->second;
            if ((events[i].events & EPOLLOUT) != 0 && !c.closing)
                flush(c);
            if ((events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) == 0 || c.closing)
                continue;
            if (!c.held) {
                readClient(c);
            } else if ((events[i].events & (EPOLLHUP | EPOLLERR)) != 0) {
                // Held back and gone: what it sent last is read once it may send again. Until then its hang-up
                // would be reported on every round.
                ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
                c.inEpoll = false;
            }
        }
        giveUpOnStuck();
        closeMarked();
    }
    m_log.line("stopped: %llu delivered, %llu dropped (queue full), %llu dropped (unknown receiver), %llu malformed, "
               "%llu presence notices dropped (queue full), %llu times a sender held back",
               static_cast<unsigned long long>(m_delivered), static_cast<unsigned long long>(m_droppedFull),
               static_cast<unsigned long long>(m_droppedUnknown), static_cast<unsigned long long>(m_malformed),
               static_cast<unsigned long long>(m_noticesDropped), static_cast<unsigned long long>(m_heldBack));
    return 0;
}

void Relay::acceptClients()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                m_log.line("accept: %s", std::strerror(errno));
            return;
        }
        const int buffer = kSocketSendBuffer;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        int effective = 0;
        socklen_t size = sizeof effective;
        if (::getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &effective, &size) != 0)
            effective = 2 * buffer;
        epoll_event ev {};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        if (::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
            ::close(fd);
            continue;
        }
        auto c = std::make_unique<Client>();
        c->fd = fd;
        c->serial = m_nextSerial++;
        // The kernel reports the socket writable again once a quarter of its buffer is left unread: deliveries stop
        // there, so that what waits ahead of a newcomer's message in the socket stays short.
        c->sendLimit = static_cast<size_t>(effective) / 4;
        m_bySerial[c->serial] = c.get();
        m_clients[fd] = std::move(c);
    }
}

// Reads what the client sent, up to kReadBatch packets before the others get their turn. One receive takes all that
// waits (up to kRecvBatch packets), so that a single request costs one system call, not one more to find the socket
// empty.
void Relay::readClient(Client& c)
{
    handleUnread(c);
    mmsghdr msgs[kRecvBatch];
    iovec iov[kRecvBatch];
    for (int taken = 0; taken < kReadBatch && !c.closing && !c.held;) {
        for (unsigned i = 0; i < kRecvBatch; ++i) {
            iov[i] = {m_buffers[i].data(), m_buffers[i].size()};
            msgs[i] = mmsghdr {};
            msgs[i].msg_hdr.msg_iov = &iov[i];
            msgs[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = ::recvmmsg(c.fd, msgs, kRecvBatch, MSG_DONTWAIT, nullptr);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                markClosing(c);
            return;
        }
        for (int i = 0; i < n && !c.closing; ++i) {
            const size_t length = msgs[i].msg_len;
            if (length == 0) {
                // The end of the connection fills the rest of the batch with empty entries; an empty packet (shorter
                // than a header: the connection stays) may have more behind it.
                bool more = false;
                for (int j = i + 1; j < n && !more; ++j)
                    more = msgs[j].msg_len != 0;
                if (!more && connectionEnded(c.fd)) { // gone, also in the middle of its work: what it sent is handled
                    markClosing(c);
                    return;
                }
                ++m_malformed;
                continue;
            }
            if ((msgs[i].msg_hdr.msg_flags & MSG_TRUNC) != 0) {
                ++m_malformed;
                continue;
            }
            if (c.held) // behind a packet its receiver could not take yet: in order, after it
                c.unread.emplace_back(m_buffers[i].data(), m_buffers[i].data() + length);
            else
                handlePacket(c, m_buffers[i].data(), length);
        }
        taken += n;
        if (n < static_cast<int>(kRecvBatch))
            return;
    }
}

// The packets read behind one that held the client back, once it goes on.
void Relay::handleUnread(Client& c)
{
    while (!c.held && !c.closing && !c.unread.empty()) {
        std::vector<uint8_t> packet = std::move(c.unread.front());
        c.unread.pop_front();
        handlePacket(c, packet.data(), packet.size());
    }
}

void Relay::handlePacket(Client& c, uint8_t* packet, size_t length)
{
    if (length < kPacketHeaderSize || length > kMaxPacket) {
        ++m_malformed;
        return;
    }
    const uint32_t op = get32(packet);
    const uint32_t task = get32(packet + 4);
    switch (op) {
    case kOpRegister:
        handleRegister(c, task);
        break;
    case kOpSend:
        handleSend(c, packet, length);
        break;
    case kOpQuery: {
        auto it = m_tasks.find(task);
        answer(c, kOpQuery, it != m_tasks.end() && !it->second->closing ? kAnswerYes : kAnswerNo);
        break;
    }
    default:
        ++m_malformed;
        break;
    }
}

void Relay::handleRegister(Client& c, uint32_t task)
{
    if (c.registered) {
        m_log.line("task 0x%08X refused: this connection is already task 0x%08X", task, c.task);
        answer(c, kOpRegister, kAnswerNo);
        return;
    }
    auto it = m_tasks.find(task);
    if (isRelayTask(task) || (it != m_tasks.end() && !it->second->closing)) {
        m_log.line("task 0x%08X refused: %s", task, isRelayTask(task) ? "a relay task" : "already registered");
        answer(c, kOpRegister, kAnswerNo);
        return;
    }
    if (it != m_tasks.end()) // its old connection is closing in this round
        unregister(*it->second);
    c.registered = true;
    c.task = task;
    m_tasks[task] = &c;
    // The newcomer learns every task (itself too) before its answer, so its first send already knows them.
    for (auto& entry : m_tasks) {
        presence(c, entry.first, true);
        if (entry.second != &c)
            presence(*entry.second, task, true);
    }
    answer(c, kOpRegister, kAnswerYes);
    m_log.line("task 0x%08X registered", task);
}

void Relay::handleSend(Client& c, uint8_t* packet, size_t length)
{
    const size_t messageLength = length - kPacketHeaderSize;
    if (!c.registered || messageLength < zorv::kIpcHeaderSize || messageLength > kMaxMessage) {
        ++m_malformed;
        return;
    }
    const uint32_t receiver = finalReceiver(get32(packet + 4), packet + kPacketHeaderSize, c.task);
    auto it = m_tasks.find(receiver);
    if (it == m_tasks.end() || it->second->closing) {
        ++m_droppedUnknown;
        m_log.line("task 0x%08X: message for unknown task 0x%08X dropped", c.task, receiver);
        return;
    }
    // In place: the op 2 header becomes the op 4 header, and the envelope names the sender.
    putHeader(packet, kOpDeliver, c.task);
    put32(packet + kPacketHeaderSize, c.task);
    deliver(c, *it->second, packet, length);
}

// Sends at once when nothing waits before it; else into the sender's lane; a full lane parks the delivery with its
// sender (behind what is parked there for the same receiver already), or, for a receiver given up on, drops it.
void Relay::deliver(Client& from, Client& to, const uint8_t* bytes, size_t length)
{
    const bool behindParked = from.parked.count(to.serial) != 0;
    if (!behindParked && !waiting(to)) {
        bool sent = false;
        if (!trySend(to, bytes, length, sent) || sent) {
            if (sent)
                ++m_delivered;
            return;
        }
    }
    if (m_routingLeftovers || (!behindParked && laneHasRoom(to, from.serial, length))) {
        enqueue(from.serial, to, std::vector<uint8_t>(bytes, bytes + length));
        return;
    }
    if (stuck(to, Clock::now()))
        countDrop(to, Kind::Delivery);
    else
        park(from, to, bytes, length);
}

void Relay::enqueue(uint64_t sender, Client& to, std::vector<uint8_t> packet)
{
    noteWaiting(to);
    auto& lane = to.lanes[sender];
    if (lane.empty())
        to.turns.push_back(sender);
    ++to.queued;
    to.queuedBytes += packet.size();
    lane.push_back(std::move(packet));
    setWantOut(to, true);
}

// One send; false when the connection failed (it is then closing). `sent` false with true: the socket is full.
bool Relay::trySend(Client& c, const uint8_t* bytes, size_t length, bool& sent)
{
    sent = false;
    if (c.closing)
        return false;
    ssize_t n;
    do
        n = ::send(c.fd, bytes, length, MSG_DONTWAIT | MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(length)) {
        sent = true;
        return true;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return true;
    markClosing(c);
    return false;
}

// The relay's own packets: at once when none of them waits, else behind them (ahead of every delivery). True when
// the packet went or waits.
bool Relay::sendOwn(Client& c, const uint8_t* bytes, size_t length, Kind kind)
{
    if (c.closing)
        return false;
    if (c.own.empty()) {
        bool sent = false;
        if (!trySend(c, bytes, length, sent))
            return false;
        if (sent)
            return true;
    }
    if (kind != Kind::Always && !hasRoom(c, length)) {
        countDrop(c, kind);
        return false;
    }
    noteWaiting(c);
    c.own.push_back(Packet {std::vector<uint8_t>(bytes, bytes + length), kind});
    if (kind != Kind::Always)
        ++c.queued;
    c.queuedBytes += length;
    setWantOut(c, true);
    return true;
}

bool Relay::hasRoom(const Client& c, size_t length)
{
    return c.queued < kQueueLimit && c.queuedBytes + length <= kQueueByteLimit;
}

bool Relay::laneHasRoom(Client& to, uint64_t sender, size_t length)
{
    if (!hasRoom(to, length))
        return false;
    auto it = to.lanes.find(sender);
    return it == to.lanes.end() || it->second.size() < kLaneLimit;
}

// Taken nothing for kStuckMs while something waited for it.
bool Relay::stuck(const Client& c, Clock::time_point now) const
{
    return waiting(c) && now - c.lastTaken >= std::chrono::milliseconds(kStuckMs);
}

// Called before something is queued for `c`: the time it has to take it counts from now.
void Relay::noteWaiting(Client& c)
{
    if (!waiting(c))
        c.lastTaken = Clock::now();
}

// The sender goes on being read; the delivery waits for room in its lane. Once its park is full, the sender is held
// back.
void Relay::park(Client& from, Client& to, const uint8_t* bytes, size_t length)
{
    if (from.parkedCount >= kParkLimit || from.parkedBytes + length > kParkByteLimit) {
        hold(from, to, bytes, length);
        return;
    }
    auto& waitingFor = from.parked[to.serial];
    if (waitingFor.empty()) {
        logHeld(from, to);
        addHeldBack(to, from.serial);
        ++m_heldBack;
    }
    waitingFor.emplace_back(bytes, bytes + length);
    ++from.parkedCount;
    from.parkedBytes += length;
}

void Relay::hold(Client& from, Client& to, const uint8_t* bytes, size_t length)
{
    logHeld(from, to);
    from.held = true;
    from.heldPacket.assign(bytes, bytes + length);
    from.heldFor = to.serial;
    from.heldSince = Clock::now();
    addHeldBack(to, from.serial);
    ++m_heldBack;
    updateEpoll(from);
}

void Relay::logHeld(Client& from, const Client& to)
{
    // A flood holds its sender back many times a second: one line in ten seconds tells of it.
    const auto now = Clock::now();
    if (from.heldLogged == Clock::time_point() || now - from.heldLogged >= std::chrono::seconds(10)) {
        m_log.line("task 0x%08X held back: task 0x%08X takes its messages slower than they come", from.task,
                   to.task);
        from.heldLogged = now;
    }
}

void Relay::addHeldBack(Client& to, uint64_t sender)
{
    if (std::find(to.heldBack.begin(), to.heldBack.end(), sender) == to.heldBack.end())
        to.heldBack.push_back(sender);
    m_holding.insert(to.serial);
}

// Something of `from` waits for room with `to`.
bool Relay::waitsFor(const Client& from, const Client& to)
{
    return from.parked.count(to.serial) != 0 || (from.held && from.heldFor == to.serial);
}

// Moves what the senders parked for `to` into their lanes where there is room now, one delivery of each sender in
// turn; drops it when `to` is given up on (or gone). A sender held back goes on once its park has room, or when it
// has been held back for kStuckMs (its packet is then dropped).
void Relay::releaseHeld(Client& to, bool giveUp, Clock::time_point now)
{
    std::vector<uint64_t> senders;
    senders.swap(to.heldBack);
    std::deque<Client*> turns;
    std::vector<Client*> touched;
    std::vector<uint64_t> served; // senders that placed a delivery, the last to be served last
    for (uint64_t serial : senders) {
        auto it = m_bySerial.find(serial);
        if (it == m_bySerial.end() || !waitsFor(*it->second, to))
            continue;
        Client& from = *it->second;
        touched.push_back(&from);
        if (!giveUp && !to.closing) {
            turns.push_back(&from);
            continue;
        }
        auto parked = from.parked.find(to.serial);
        if (parked != from.parked.end()) {
            for (const auto& packet : parked->second) {
                if (to.closing)
                    ++m_droppedUnknown;
                else
                    countDrop(to, Kind::Delivery);
                --from.parkedCount;
                from.parkedBytes -= packet.size();
            }
            from.parked.erase(parked);
        }
        if (from.held && from.heldFor == to.serial) {
            if (to.closing)
                ++m_droppedUnknown;
            else
                countDrop(to, Kind::Delivery);
            release(from, true);
        }
    }
    while (!turns.empty()) {
        Client& from = *turns.front();
        turns.pop_front();
        auto parked = from.parked.find(to.serial);
        if (parked == from.parked.end()) {
            if (from.held && from.heldFor == to.serial && laneHasRoom(to, from.serial, from.heldPacket.size())) {
                std::vector<uint8_t> packet;
                packet.swap(from.heldPacket);
                release(from, true);
                enqueue(from.serial, to, std::move(packet));
            }
            continue;
        }
        auto& q = parked->second;
        if (!laneHasRoom(to, from.serial, q.front().size()))
            continue;
        --from.parkedCount;
        from.parkedBytes -= q.front().size();
        enqueue(from.serial, to, std::move(q.front()));
        q.pop_front();
        if (q.empty())
            from.parked.erase(parked);
        turns.push_back(&from);
        served.erase(std::remove(served.begin(), served.end(), from.serial), served.end());
        served.push_back(from.serial);
    }
    // What stays held back: room in the park lets it go on, and so does the end of its time.
    std::vector<Client*> resumed;
    for (Client* from : touched) {
        if (!from->held) {
            if (std::find(resumed.begin(), resumed.end(), from) == resumed.end())
                resumed.push_back(from);
            continue;
        }
        if (from->heldFor != to.serial)
            continue;
        if (from->parkedCount < kParkLimit && from->parkedBytes + from->heldPacket.size() <= kParkByteLimit) {
            unhold(*from);
            resumed.push_back(from);
        } else if (now - from->heldSince >= std::chrono::milliseconds(kStuckMs)) {
            countDrop(to, Kind::Delivery);
            release(*from, true);
            resumed.push_back(from);
        }
    }
    // The senders served now wait behind the others for the next room, so that the room goes round.
    for (uint64_t serial : served)
        senders.erase(std::remove(senders.begin(), senders.end(), serial), senders.end());
    senders.insert(senders.end(), served.begin(), served.end());
    std::vector<uint64_t> still;
    for (uint64_t serial : senders) {
        auto it = m_bySerial.find(serial);
        if (it != m_bySerial.end() && waitsFor(*it->second, to)
            && std::find(still.begin(), still.end(), serial) == still.end())
            still.push_back(serial);
    }
    for (uint64_t serial : to.heldBack)
        if (std::find(still.begin(), still.end(), serial) == still.end())
            still.push_back(serial);
    to.heldBack.swap(still);
    if (to.heldBack.empty())
        m_holding.erase(to.serial);
    // Room in one receiver's lanes may let a sender held back for another go on.
    for (Client* from : touched)
        if (from->held && from->heldFor != to.serial && from->parkedCount < kParkLimit
            && from->parkedBytes + from->heldPacket.size() <= kParkByteLimit) {
            unhold(*from);
            resumed.push_back(from);
        }
    for (Client* from : resumed)
        handleUnread(*from);
}

// Held back with room in its park again: its packet joins what is parked for its receiver, and it goes on.
void Relay::unhold(Client& from)
{
    std::vector<uint8_t> packet;
    packet.swap(from.heldPacket);
    auto it = m_bySerial.find(from.heldFor);
    release(from, true);
    if (it == m_bySerial.end() || it->second->closing) {
        ++m_droppedUnknown;
        return;
    }
    Client& to = *it->second;
    ++from.parkedCount;
    from.parkedBytes += packet.size();
    from.parked[to.serial].push_back(std::move(packet));
    addHeldBack(to, from.serial);
}

void Relay::release(Client& from, bool drop)
{
    from.held = false;
    if (drop)
        std::vector<uint8_t>().swap(from.heldPacket);
    from.heldFor = 0;
    if (!from.closing)
        updateEpoll(from);
}

// A sender that goes: what it sent before is still routed, into its lanes whatever their length (what waits for it
// is bounded by its park and the packets read with it).
void Relay::routeLeftovers(Client& from)
{
    m_routingLeftovers = true;
    for (auto& entry : from.parked) {
        auto it = m_bySerial.find(entry.first);
        for (auto& packet : entry.second) {
            if (it == m_bySerial.end() || it->second->closing)
                ++m_droppedUnknown;
            else
                enqueue(from.serial, *it->second, std::move(packet));
        }
    }
    from.parked.clear();
    from.parkedCount = 0;
    from.parkedBytes = 0;
    if (from.held) {
        auto it = m_bySerial.find(from.heldFor);
        if (it == m_bySerial.end() || it->second->closing)
            ++m_droppedUnknown;
        else
            enqueue(from.serial, *it->second, std::move(from.heldPacket));
        from.held = false;
        from.heldFor = 0;
    }
    while (!from.unread.empty()) {
        std::vector<uint8_t> packet = std::move(from.unread.front());
        from.unread.pop_front();
        if (packet.size() >= kPacketHeaderSize && get32(packet.data()) == kOpSend)
            handleSend(from, packet.data(), packet.size());
    }
    m_routingLeftovers = false;
}

void Relay::giveUpOnStuck()
{
    if (m_holding.empty())
        return;
    const auto now = Clock::now();
    const std::vector<uint64_t> receivers(m_holding.begin(), m_holding.end());
    for (uint64_t serial : receivers) {
        auto it = m_bySerial.find(serial);
        if (it == m_bySerial.end()) {
            m_holding.erase(serial);
            continue;
        }
        Client& to = *it->second;
        releaseHeld(to, to.closing || stuck(to, now), now);
    }
}

// How long epoll may wait: until the first receiver with senders held back for it would count as stuck, or the
// first of those senders has been held back for kStuckMs.
int Relay::stuckTimeoutMs() const
{
    if (m_holding.empty())
        return -1;
    const auto now = Clock::now();
    const auto limit = std::chrono::milliseconds(kStuckMs);
    auto soonest = now + limit;
    for (uint64_t serial : m_holding) {
        auto it = m_bySerial.find(serial);
        if (it == m_bySerial.end())
            return 0;
        soonest = std::min(soonest, it->second->lastTaken + limit);
        for (uint64_t sender : it->second->heldBack) {
            auto from = m_bySerial.find(sender);
            if (from != m_bySerial.end() && from->second->held)
                soonest = std::min(soonest, from->second->heldSince + limit);
        }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now).count() + 1;
    return static_cast<int>(std::max<long long>(ms, 0));
}

void Relay::countDrop(Client& c, Kind kind)
{
    if (c.droppedRun + c.noticesDroppedRun == 0)
        m_log.line("task 0x%08X: queue full (%zu waiting), dropping deliveries and presence notices", c.task,
                   c.queued);
    if (kind == Kind::Delivery) {
        ++m_droppedFull;
        ++c.dropped;
        ++c.droppedRun;
    } else {
        ++m_noticesDropped;
        ++c.noticesDropped;
        ++c.noticesDroppedRun;
        c.noticesLost = true;
    }
}

void Relay::flush(Client& c)
{
    if (flushOwn(c))
        flushLanes(c);
    if (c.closing)
        return;
    if (c.noticesLost && hasRoom(c, kPresenceSize)) // what it missed goes before anything newer
        tellMissed(c, Kind::Notice);
    if (!c.heldBack.empty())
        releaseHeld(c, false, Clock::now());
    if (waiting(c) || c.closing)
        return;
    setWantOut(c, false);
    if (c.droppedRun != 0) {
        m_log.line("task 0x%08X: queue drained; %llu deliveries dropped while it was full (%llu in all)", c.task,
                   static_cast<unsigned long long>(c.droppedRun), static_cast<unsigned long long>(c.dropped));
        c.droppedRun = 0;
    }
    if (c.noticesDroppedRun != 0) {
        m_log.line("task 0x%08X: queue drained; %llu presence notices dropped while it was full (%llu in all)",
                   c.task, static_cast<unsigned long long>(c.noticesDroppedRun),
                   static_cast<unsigned long long>(c.noticesDropped));
        c.noticesDroppedRun = 0;
    }
}

// True when every own packet went.
bool Relay::flushOwn(Client& c)
{
    while (!c.own.empty()) {
        const Packet& p = c.own.front();
        bool sent = false;
        if (!trySend(c, p.bytes.data(), p.bytes.size(), sent) || !sent)
            return false;
        c.lastTaken = Clock::now();
        if (p.kind != Kind::Always)
            --c.queued;
        c.queuedBytes -= p.bytes.size();
        c.own.pop_front();
    }
    return true;
}

// One delivery of each waiting sender in turn, while the socket holds less than its limit unread.
void Relay::flushLanes(Client& c)
{
    while (!c.turns.empty()) {
        if (unread(c) > c.sendLimit)
            return;
        const uint64_t sender = c.turns.front();
        auto lane = c.lanes.find(sender);
        if (lane == c.lanes.end() || lane->second.empty()) { // cannot happen: a turn is taken with its packet
            c.turns.pop_front();
            continue;
        }
        const std::vector<uint8_t>& p = lane->second.front();
        bool sent = false;
        if (!trySend(c, p.data(), p.size(), sent) || !sent)
            return;
        ++m_delivered;
        c.lastTaken = Clock::now();
        --c.queued;
        c.queuedBytes -= p.size();
        lane->second.pop_front();
        c.turns.pop_front();
        if (lane->second.empty())
            c.lanes.erase(lane);
        else
            c.turns.push_back(sender);
    }
}

// Bytes the client has not yet read from its socket.
size_t Relay::unread(const Client& c) const
{
    int bytes = 0;
    if (::ioctl(c.fd, SIOCOUTQ, &bytes) != 0 || bytes < 0)
        return 0;
    return static_cast<size_t>(bytes);
}

// Reading stops while the client is held back; writing is watched while something waits for it.
void Relay::updateEpoll(Client& c)
{
    if (c.closing)
        return;
    epoll_event ev {};
    ev.events = (c.held ? 0u : static_cast<uint32_t>(EPOLLIN)) | (c.wantOut ? static_cast<uint32_t>(EPOLLOUT) : 0u);
    ev.data.fd = c.fd;
    if (c.inEpoll) {
        ::epoll_ctl(m_epollFd, EPOLL_CTL_MOD, c.fd, &ev);
    } else if (!c.held) {
        c.inEpoll = ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, c.fd, &ev) == 0;
    }
}

void Relay::setWantOut(Client& c, bool want)
{
    if (c.wantOut == want)
        return;
    c.wantOut = want;
    updateEpoll(c);
}

void Relay::answer(Client& c, uint32_t op, uint32_t value)
{
    // An answer is read after the notices before it: none of them may be missing then.
    if (c.noticesLost)
        tellMissed(c, Kind::Always);
    uint8_t packet[kPacketHeaderSize];
    putHeader(packet, op, value);
    sendOwn(c, packet, sizeof packet, Kind::Always);
}

void Relay::presence(Client& c, uint32_t task, bool connected, Kind kind)
{
    if ((c.known.count(task) != 0) == connected)
        return; // it knows: a task it never heard of needs no notice that it went
    uint8_t packet[kPresenceSize];
    putHeader(packet, kOpPresence, task);
    put32(packet + kPacketHeaderSize, connected ? 1 : 0);
    if (!sendOwn(c, packet, sizeof packet, kind))
        return;
    if (connected)
        c.known.insert(task);
    else
        c.known.erase(task);
}

// After dropped notices: every change since, so that its list of tasks is right again. At most one notice per
// task it knows or that is registered.
void Relay::tellMissed(Client& c, Kind kind)
{
    c.noticesLost = false;
    std::vector<std::pair<uint32_t, bool>> changes;
    for (uint32_t task : c.known)
        if (m_tasks.count(task) == 0)
            changes.emplace_back(task, false);
    for (auto& entry : m_tasks)
        if (c.known.count(entry.first) == 0)
            changes.emplace_back(entry.first, true);
    for (const auto& change : changes) {
        presence(c, change.first, change.second, kind);
        if (c.noticesLost)
            return; // full again: the rest when there is room
    }
}

// Closing waits for the end of the epoll round, so that no event of this round meets a freed client.
void Relay::markClosing(Client& c)
{
    if (c.closing)
        return;
    c.closing = true;
    m_closing.push_back(&c);
}

void Relay::unregister(Client& c)
{
    if (!c.registered)
        return;
    c.registered = false;
    auto it = m_tasks.find(c.task);
    if (it != m_tasks.end() && it->second == &c)
        m_tasks.erase(it);
    m_log.line("task 0x%08X disconnected (%llu deliveries, %llu presence notices dropped for it)", c.task,
               static_cast<unsigned long long>(c.dropped), static_cast<unsigned long long>(c.noticesDropped));
    for (auto& entry : m_tasks)
        presence(*entry.second, c.task, false);
}

void Relay::closeMarked()
{
    // Telling the others may find more dead connections; they join the list.
    for (size_t i = 0; i < m_closing.size(); ++i) {
        routeLeftovers(*m_closing[i]);
        unregister(*m_closing[i]);
        releaseHeld(*m_closing[i], true, Clock::now()); // who waited to send to it goes on
    }
    for (Client* c : m_closing) {
        const int fd = c->fd;
        if (c->inEpoll)
            ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        m_holding.erase(c->serial);
        m_bySerial.erase(c->serial);
        m_clients.erase(fd);
    }
    m_closing.clear();
}

} // namespace zorv::relay
