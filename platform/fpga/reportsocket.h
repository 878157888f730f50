#pragma once
// The receiving end of the FPGA report packets: a Unix datagram socket bound by the process that receives.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace zorv::fpga {

class ReportSocket {
public:
    // Waits until `deadline` for one report packet on the socket at `path` (bound, or bound again when the path
    // changed, on the way in). Datagrams of another size are dropped. True when `packet` was filled.
    bool receive(const std::string& path, uint8_t* packet, std::chrono::steady_clock::time_point deadline);
    // Gives up the socket and removes its file, unless another receiver has replaced it meanwhile.
    void close();

private:
    bool bindLocked(const std::string& path);
    void closeLocked();

    std::mutex m_mutex; // held through a receive's wait: one receiver at a time
    int m_fd = -1;
    std::string m_path;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};

// Sends one datagram to the socket at `path`; waits up to 1 s while the receiver's queue is full.
bool sendDatagram(const std::string& path, const uint8_t* data, size_t length);

} // namespace zorv::fpga
