#pragma once
// One connection to the relay: what the qipc_* functions do for the process, as an object so that a test or a
// benchmark can hold many connections in one process. The qipc_* functions use one process-wide instance.
//
// The socket is read by one thread at a time, the holder of the reader role: normally the thread in loopWait(),
// which hands deliveries to its callback; a thread waiting for an answer (init, isConnected) reads itself when
// nobody else does and parks the deliveries it meets for loopWait(). Sends need no role: each is one sendmsg.

#include "qipc.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace zorv::ipc {
class QipcClient;
}

struct __qsess_st {
    zorv::ipc::QipcClient* client;
};

namespace zorv::ipc {

class QipcClient {
public:
    QipcClient();
    ~QipcClient();
    QipcClient(const QipcClient&) = delete;
    QipcClient& operator=(const QipcClient&) = delete;

    // The qipc_* operations of this connection (results as in qipc.h).
    int init(uint32_t taskId);
    int loopWait(void* context, qipc_callback_t callback);
    int enq(void** message, void* data, unsigned int length);
    int deq(void** message);
    void* attach(void* message);
    int detach(void* message, void* bytes);
    int send(uint32_t task, const void* buffer, unsigned int length);
    int isConnected(uint32_t task);
    void shutdown();

    static QipcClient* fromSession(__qsess_st* session) { return session != nullptr ? session->client : nullptr; }

    // Messages this side dropped: its receive queue was full, or what arrived was malformed.
    uint64_t droppedQueueFull() const { return m_droppedFull.load(); }
    uint64_t droppedMalformed() const { return m_malformed.load(); }

    static constexpr int kDeqWaitMs = 5;             // how long qipc_deq waits on an empty queue
    static constexpr size_t kQueueLimit = 4096;      // messages in the receive queue
    static constexpr size_t kQueueByteLimit = 16u << 20;

private:
    struct Message;
    struct Waiter {
        bool done = false;
        int answer = -1;
    };
    enum class Mode { Deliver, Park };

    int connectAndRegister(std::unique_lock<std::mutex>& lk);
    int request(std::unique_lock<std::mutex>& lk, uint32_t op, uint32_t task);
    bool takeReaderRole(std::unique_lock<std::mutex>& lk, bool wait);
    void releaseReaderRole();
    bool readOnce(std::unique_lock<std::mutex>& lk, int timeoutMs, Mode mode, void* context, qipc_callback_t callback);
    bool readPacket(std::unique_lock<std::mutex>& lk, Mode mode, void* context, qipc_callback_t callback);
    void handlePacket(std::unique_lock<std::mutex>& lk, size_t total, Mode mode, void* context,
                      qipc_callback_t callback);
    void deliver(std::unique_lock<std::mutex>& lk, Message* m, Mode mode, void* context, qipc_callback_t callback);
    void deliverParked(std::unique_lock<std::mutex>& lk, void* context, qipc_callback_t callback);
    void dropConnection();

    Message* takeBlock(size_t length);
    void releaseBlock(Message* m);
    bool pushQueue(Message* m);
    void clearQueue();

    __qsess_st m_session {this};

    // Connection state, under m_mutex. m_fd changes only under m_sendLock as well, which the senders share.
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::shared_mutex m_sendLock;
    int m_fd = -1;
    int m_wakeFd = -1;
    std::vector<uint8_t> m_scratch; // what the reader-role holder receives into
    uint32_t m_task = 0;
    bool m_haveTask = false;
    bool m_stopping = false;
    std::atomic<bool> m_registered {false};
    std::atomic<uint32_t> m_registeredTask {0}; // m_task once registered, for the senders
    bool m_readerBusy = false;
    std::thread::id m_reader;
    std::deque<std::shared_ptr<Waiter>> m_waiters; // answers come back in the order the requests went out
    std::deque<Message*> m_parked;
    Message* m_current = nullptr; // the message the callback holds

    std::mutex m_presenceMutex;
    std::unordered_set<uint32_t> m_present; // tasks the relay reported connected

    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::deque<Message*> m_queue;
    size_t m_queueBytes = 0;

    std::mutex m_poolMutex;
    std::vector<Message*> m_pool; // spare blocks of the usual size

    std::atomic<uint64_t> m_droppedFull {0};
    std::atomic<uint64_t> m_malformed {0};
};

} // namespace zorv::ipc
