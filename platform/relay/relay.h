#pragma once
// The relay task: one epoll loop that moves messages between the registered IPC tasks. It never blocks on a
// client: every socket is non-blocking, and what a client cannot take at once waits in the relay.
//
// What waits for a receiver waits in one lane per sender, and the lanes take turns, one message each, so that a
// sender that floods a receiver delays another sender's message by one of its own at most. What finds its lane
// full waits with its sender, parked by receiver, and the relay goes on reading that sender, so that what it sends
// to others is not held up behind a receiver that takes its messages slower than they come. A sender whose park is
// full too is held back: the relay reads nothing more from it until there is room, so that a receiver that reads
// slowly (the daemon while its change queue is full) slows the flood down instead of losing it. A sender is held
// back kStuckMs at most (its sends time out after 1 s), and a receiver that has taken nothing for kStuckMs is given
// up on: what cannot wait then is dropped and counted, so that one dead or stalled reader cannot make its senders'
// sends fail.

#include "relaylog.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zorv::relay {

class Relay {
public:
    static constexpr size_t kQueueLimit = 1024;          // deliveries and presence notices waiting for one client
    static constexpr size_t kQueueByteLimit = 4u << 20;  // bytes waiting for one client
    // Deliveries from one sender waiting for one client: as many as the client's queue, since the lanes' turns, not
    // their length, keep a sender from waiting behind another's flood; a shorter lane held back a sender that sent a
    // burst before it read, while its receiver did the same, and under load the hold-back ended in drops.
    static constexpr size_t kLaneLimit = kQueueLimit;
    // Deliveries from one sender parked for receivers whose lanes are full, before it is held back.
    static constexpr size_t kParkLimit = kLaneLimit;
    static constexpr size_t kParkByteLimit = kQueueByteLimit;
    static constexpr int kStuckMs = 500;                 // below the senders' 1 s send time-out
    // The kernel's own buffer of each connection, which it doubles: the largest packet fits, and a receiver that
    // stops reading has some 70 KiB unread, not 200.
    static constexpr int kSocketSendBuffer = 36 << 10;

    Relay(std::string socketPath, RelayLog& log);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Binds and listens; false (logged) when the socket cannot be set up or another relay serves it.
    bool open();
    // Serves until `stopFd` becomes readable; then closes every connection and removes the socket.
    int run(int stopFd);

private:
    using Clock = std::chrono::steady_clock;

    // Deliveries and notices count against the queue limits; answers always go (one per request the client made),
    // and so do the notices of what it missed that must come before an answer.
    enum class Kind { Delivery, Notice, Always };
    struct Packet {
        std::vector<uint8_t> bytes;
        Kind kind;
    };
    struct Client {
        int fd = -1;
        uint64_t serial = 0; // this connection, as a sender; never reused
        uint32_t task = 0;
        bool registered = false;
        bool closing = false;
        bool wantOut = false;
        bool inEpoll = true;

        // What waits for this client: the relay's own packets (answers, presence notices) before any delivery,
        // then the deliveries, one lane per sending connection, served in turn.
        std::deque<Packet> own;
        std::unordered_map<uint64_t, std::deque<std::vector<uint8_t>>> lanes;
        std::deque<uint64_t> turns; // senders with a delivery waiting, in the order they are served
        size_t queued = 0;          // deliveries and notices waiting
        size_t queuedBytes = 0;
        Clock::time_point lastTaken;      // when it last took a packet, or something began to wait for it
        std::vector<uint64_t> heldBack;   // senders with deliveries parked or held back for this client
        size_t sendLimit = 0;             // bytes unread in its socket beyond which no more deliveries are sent

        // As a sender: its deliveries that found their lane full, by receiver, in the order sent.
        std::unordered_map<uint64_t, std::deque<std::vector<uint8_t>>> parked;
        size_t parkedCount = 0;
        size_t parkedBytes = 0;
        // Held back, its park full: the packet that found no room, and its receiver; the packets read with it that
        // wait behind it; when a hold of it was last logged.
        bool held = false;
        std::vector<uint8_t> heldPacket;
        uint64_t heldFor = 0;
        Clock::time_point heldSince;
        std::deque<std::vector<uint8_t>> unread;
        Clock::time_point heldLogged;

        uint64_t dropped = 0;     // deliveries lost while it was given up on, over the connection's life
        uint64_t droppedRun = 0;  // of them, since the queue was last empty
        uint64_t noticesDropped = 0;
        uint64_t noticesDroppedRun = 0;
        std::unordered_set<uint32_t> known; // tasks it has been told are connected (notices sent or queued)
        bool noticesLost = false;           // it must hear what it missed before anything newer
    };

    void acceptClients();
    void readClient(Client& c);
    void handleUnread(Client& c);
    void handlePacket(Client& c, uint8_t* packet, size_t length);
    void handleRegister(Client& c, uint32_t task);
    void handleSend(Client& c, uint8_t* packet, size_t length);
    void deliver(Client& from, Client& to, const uint8_t* bytes, size_t length);
    bool sendOwn(Client& c, const uint8_t* bytes, size_t length, Kind kind);
    bool trySend(Client& c, const uint8_t* bytes, size_t length, bool& sent);
    static bool waiting(const Client& c) { return !c.own.empty() || !c.turns.empty(); }
    static bool hasRoom(const Client& c, size_t length);
    bool laneHasRoom(Client& to, uint64_t sender, size_t length);
    bool stuck(const Client& c, Clock::time_point now) const;
    void noteWaiting(Client& c);
    void enqueue(uint64_t sender, Client& to, std::vector<uint8_t> packet);
    void park(Client& from, Client& to, const uint8_t* bytes, size_t length);
    void hold(Client& from, Client& to, const uint8_t* bytes, size_t length);
    void logHeld(Client& from, const Client& to);
    void addHeldBack(Client& to, uint64_t sender);
    static bool waitsFor(const Client& from, const Client& to);
    void releaseHeld(Client& to, bool giveUp, Clock::time_point now);
    void unhold(Client& from);
    void release(Client& from, bool drop);
    void routeLeftovers(Client& from);
    void giveUpOnStuck();
    int stuckTimeoutMs() const;
    void countDrop(Client& c, Kind kind);
    void flush(Client& c);
    bool flushOwn(Client& c);
    void flushLanes(Client& c);
    size_t unread(const Client& c) const;
    void updateEpoll(Client& c);
    void setWantOut(Client& c, bool want);
    void answer(Client& c, uint32_t op, uint32_t value);
    void presence(Client& c, uint32_t task, bool connected, Kind kind = Kind::Notice);
    void tellMissed(Client& c, Kind kind);
    void markClosing(Client& c);
    void closeMarked();
    void unregister(Client& c);

    std::string m_path;
    RelayLog& m_log;
    int m_listenFd = -1;
    int m_epollFd = -1;
    uint64_t m_nextSerial = 1;
    std::unordered_map<int, std::unique_ptr<Client>> m_clients; // by socket
    std::unordered_map<uint64_t, Client*> m_bySerial;           // by connection
    std::unordered_map<uint32_t, Client*> m_tasks;              // registered tasks
    std::unordered_set<uint64_t> m_holding;                     // receivers with senders held back for them
    std::vector<Client*> m_closing;
    bool m_routingLeftovers = false; // a closing sender's last packets go into their lanes whatever their length
    // One receive takes up to kRecvBatch packets, each into a buffer of the largest packet's size.
    static constexpr unsigned kRecvBatch = 8;
    std::vector<std::vector<uint8_t>> m_buffers;

    uint64_t m_delivered = 0;
    uint64_t m_droppedFull = 0;
    uint64_t m_droppedUnknown = 0;
    uint64_t m_malformed = 0;
    uint64_t m_noticesDropped = 0;
    uint64_t m_heldBack = 0;
};

} // namespace zorv::relay
