#pragma once
// The relay task: one epoll loop that moves messages between the registered IPC tasks. It never waits for a
// client: every socket is non-blocking, what a client cannot take at once waits in that client's bounded queue,
// and what does not fit there is dropped and counted.

#include "relaylog.h"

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

    Relay(std::string socketPath, RelayLog& log);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Binds and listens; false (logged) when the socket cannot be set up or another relay serves it.
    bool open();
    // Serves until `stopFd` becomes readable; then closes every connection and removes the socket.
    int run(int stopFd);

private:
    // Deliveries and notices count against the queue limits; answers always go (one per request the client made),
    // and so do the notices of what it missed that must come before an answer.
    enum class Kind { Delivery, Notice, Always };
    struct Packet {
        std::vector<uint8_t> bytes;
        Kind kind;
    };
    struct Client {
        int fd = -1;
        uint32_t task = 0;
        bool registered = false;
        bool closing = false;
        bool wantOut = false;
        std::deque<Packet> out;
        size_t queued = 0;        // deliveries and notices in `out`
        size_t queuedBytes = 0;
        uint64_t dropped = 0;     // deliveries lost to a full queue, over the connection's life
        uint64_t droppedRun = 0;  // of them, since the queue was last empty
        uint64_t noticesDropped = 0;
        uint64_t noticesDroppedRun = 0;
        std::unordered_set<uint32_t> known; // tasks it has been told are connected (notices sent or queued)
        bool noticesLost = false;           // it must hear what it missed before anything newer
    };

    void acceptClients();
    void readClient(Client& c);
    void handlePacket(Client& c, uint8_t* packet, size_t length);
    void handleRegister(Client& c, uint32_t task);
    void handleSend(Client& c, uint8_t* packet, size_t length);
    bool sendTo(Client& c, const uint8_t* bytes, size_t length, Kind kind);
    static bool hasRoom(const Client& c, size_t length);
    void countDrop(Client& c, Kind kind);
    void flush(Client& c);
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
    std::unordered_map<int, std::unique_ptr<Client>> m_clients; // by socket
    std::unordered_map<uint32_t, Client*> m_tasks;              // registered tasks
    std::vector<Client*> m_closing;
    std::vector<uint8_t> m_buffer;

    uint64_t m_delivered = 0;
    uint64_t m_droppedFull = 0;
    uint64_t m_droppedUnknown = 0;
    uint64_t m_malformed = 0;
    uint64_t m_noticesDropped = 0;
};

} // namespace zorv::relay
