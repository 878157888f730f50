#pragma once
// What the IPC tests share: a relay process in a temporary root, an in-process party on its own connection, and
// a raw socket that speaks the wire format byte by byte.

#include "childprocess.h"
#include "ipcheader.h"
#include "qipc.h"
#include "qipcclient.h"
#include "temproot.h"
#include "waitfor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace zorv::test {

using namespace std::chrono_literals;

// A message as the programs send it: envelope naming `uiid`, large label 28, small label 1, then `payload`.
inline std::vector<uint8_t> ipcMessage(uint32_t uiid, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> m(zorv::kIpcHeaderSize + payload.size());
    ipcHeaderInfo h;
    h.uiid = uiid;
    h.labelCount = 1;
    h.size = static_cast<uint32_t>(m.size());
    h.smallLabel = 1;
    h.largeLabel = zorv::kLabelThirdProto;
    h.payloadLength = static_cast<uint32_t>(payload.size());
    zorv::encodeIpcHeader(h, m.data());
    std::copy(payload.begin(), payload.end(), m.begin() + zorv::kIpcHeaderSize);
    return m;
}

inline std::vector<uint8_t> seqPayload(uint32_t seq, size_t length = 30)
{
    std::vector<uint8_t> p(length, 0x5A);
    for (int b = 0; b < 4; ++b)
        p[static_cast<size_t>(b)] = static_cast<uint8_t>(seq >> (8 * b));
    return p;
}

inline uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
           | static_cast<uint32_t>(p[3]) << 24;
}

// One task on its own connection, with the wait thread of the programs (the callback queues every message).
class Party {
public:
    ~Party() { stop(); }

    int start(uint32_t task)
    {
        m_task = task;
        const int r = m_client.init(task);
        if (r == 0)
            m_loop = std::thread([this] { m_client.loopWait(this, &Party::onMessage); });
        return r;
    }

    void stop()
    {
        m_client.shutdown();
        if (m_loop.joinable())
            m_loop.join();
    }

    int send(uint32_t dest, const std::vector<uint8_t>& message)
    {
        return m_client.send(dest, message.data(), static_cast<unsigned int>(message.size()));
    }

    // The next message (envelope and payload), or false after `timeout`.
    bool receive(std::vector<uint8_t>& out, std::chrono::milliseconds timeout = 5000ms)
    {
        // An empty deq waits on the queue a few milliseconds itself.
        const auto taken = [&] {
            void* handle = nullptr;
            if (m_client.deq(&handle) != 0)
                return false;
            auto* bytes = static_cast<uint8_t*>(m_client.attach(handle));
            const ipcHeaderInfo h = zorv::decodeIpcHeader(bytes);
            out.assign(bytes, bytes + zorv::kIpcHeaderSize + h.payloadLength);
            m_client.detach(handle, bytes);
            return true;
        };
        return zorv::test::waitFor(taken, timeout, std::chrono::microseconds(0));
    }

    uint32_t task() const { return m_task; }
    zorv::ipc::QipcClient& client() { return m_client; }
    pthread_t loopHandle() { return m_loop.native_handle(); }

private:
    static int onMessage(__qsess_st* session, void*, void* message, unsigned int)
    {
        return zorv::ipc::QipcClient::fromSession(session)->enq(&message, nullptr, 0);
    }

    zorv::ipc::QipcClient m_client;
    std::thread m_loop;
    uint32_t m_task = 0;
};

// The programs' wait thread on the process-wide link (qipc_loop_wait); stopped and joined when it goes.
class ProcessWaitThread {
public:
    explicit ProcessWaitThread(qipc_callback_t callback)
        : m_thread([this, callback] {
              while (!m_stop && qipc_loop_wait(nullptr, callback) != 0) {
              }
          })
    {
    }
    ~ProcessWaitThread()
    {
        m_stop = true;
        zorv_qipc_shutdown();
        m_thread.join();
    }
    ProcessWaitThread(const ProcessWaitThread&) = delete;
    ProcessWaitThread& operator=(const ProcessWaitThread&) = delete;

private:
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

// A connection that sends and reads packets exactly as given.
class RawSocket {
public:
    explicit RawSocket(const std::string& path)
    {
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool ok() const { return m_fd >= 0; }
    bool send(const std::vector<uint8_t>& packet)
    {
        return ::send(m_fd, packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size());
    }
    // The next packet, or an empty vector after `timeout`.
    std::vector<uint8_t> receive(std::chrono::milliseconds timeout = 5000ms)
    {
        pollfd p {m_fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(timeout.count())) != 1)
            return {};
        std::vector<uint8_t> packet(70000);
        const ssize_t n = ::recv(m_fd, packet.data(), packet.size(), 0);
        packet.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return packet;
    }

private:
    int m_fd = -1;
};

// The relay tests' wait: 10 s unless a test says otherwise.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds timeout = 10000ms)
{
    return zorv::test::waitFor(condition, timeout);
}

// A relay serving a fresh temporary root for the length of one test.
class RelayTest : public ::testing::Test {
protected:
    void SetUp() override { startRelay(); }
    void TearDown() override { m_relay.stop(); }

    void startRelay()
    {
        ASSERT_TRUE(m_relay.start(ZORV_RELAY_PATH, {"--root", m_root.path()}));
        ASSERT_TRUE(m_relay.waitForSocket(socketPath(), SOCK_SEQPACKET, 20000ms));
    }
    std::string socketPath() const { return m_root.at("/run/qipc.sock"); }
    std::string relayLog() const { return readFile(m_root.at("/log/relay.log")); }

    TempRoot m_root;
    ChildProcess m_relay;
};

} // namespace zorv::test
