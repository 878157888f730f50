/*
 * Carries report packets between processes over a Unix datagram socket. The receiving side binds
 * on its first receive and keeps the socket until the path changes or close is called. Its
 * descriptor, path and file identity describe one bound socket and change together under m_mutex.
 * sendDatagram shares none of that state and opens a socket of its own for each packet.
 */
#include "reportsocket.h"

#include "devicepath.h"
#include "zorv_fpga.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zorv::fpga {

namespace {

bool socketAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The terminating zero must fit too, so a path as long as sun_path is refused rather than cut.
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    // Rounding up turns 0.3 ms left into 1, so 0 means the deadline has been reached and receive
    // gives up no sooner.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
}

} // namespace

bool ReportSocket::receive(const std::string& path, uint8_t* packet, std::chrono::steady_clock::time_point deadline)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0 || m_path != path) {
        closeLocked();
        if (!bindLocked(path))
            return false;
    }
    uint8_t datagram[ZORV_FPGA_REPORT_SIZE + 1]; // one byte more shows a datagram that is too long
    for (;;) {
        // Recomputed on each pass, so interrupted polls and dropped datagrams cannot stretch the
        // wait.
        const int wait = millisecondsUntil(deadline);
        if (wait == 0)
            return false;
        pollfd p {m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        // recv cuts a longer datagram to the buffer: 80 bytes arrive as 74, which is not 73, and
        // are dropped.
        const ssize_t n = ::recv(m_fd, datagram, sizeof datagram, MSG_DONTWAIT);
        if (n == static_cast<ssize_t>(ZORV_FPGA_REPORT_SIZE)) {
            std::memcpy(packet, datagram, ZORV_FPGA_REPORT_SIZE);
            return true;
        }
    }
}

// Blocks while a receive is waiting, since that holds the mutex up to its deadline.
void ReportSocket::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

bool ReportSocket::bindLocked(const std::string& path)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return false;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !zorv::makeDirs(path.substr(0, slash), 0755))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ::unlink(path.c_str()); // a socket file left by an earlier receiver
    struct stat st {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::stat(path.c_str(), &st) != 0) {
        ::close(fd);
        return false;
    }
    // Members are set only once everything has succeeded; after a failure m_fd stays -1 and the
    // next receive binds again.
    m_fd = fd;
    m_path = path;
    m_dev = st.st_dev;
    m_ino = st.st_ino;
    return true;
}

void ReportSocket::closeLocked()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    struct stat st {};
    // The path may by now name another receiver's socket; only a matching device and inode show
    // the file is ours.
    if (::stat(m_path.c_str(), &st) == 0 && st.st_dev == m_dev && st.st_ino == m_ino)
        ::unlink(m_path.c_str());
    m_fd = -1;
    m_path.clear();
}

bool sendDatagram(const std::string& path, const uint8_t* data, size_t length)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // When the timeout expires on a full queue, sendto fails with an errno other than EINTR, which
    // ends the loop.
    timeval timeout {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ssize_t n;
    do {
        n = ::sendto(fd, data, length, 0, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    return n == static_cast<ssize_t>(length);
}

} // namespace zorv::fpga
