#include "zorv_fpga.h"

#include "devicepath.h"
#include "fpgalog.h"
#include "reportsocket.h"
#include "zorv_fault.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kDevices = 2;
constexpr off_t kSpaceSize = ZORV_FPGA_SPACE_SIZE;
constexpr auto kReportWait = std::chrono::milliseconds(100);

struct Link {
    std::recursive_mutex mutex; // recursive: the write observer may read the FPGA
    bool open = false;
    std::string root;
    uint8_t* space[kDevices] = {nullptr, nullptr};
    int streamFd = -1;
    int cardsFd = -1;
    int writesFd = -1; // -1 unless $ZORV_FPGA_WRITE_LOG asked for the write log
    zorv_fpga_write_observer_t observer = nullptr;
    void* observerUser = nullptr;
};

// Never destroyed: detached threads may still call in while the process exits.
Link& link()
{
    static Link* l = new Link;
    return *l;
}

// The report socket is held apart from the link so that a receive, which waits, never blocks the block accesses.
zorv::fpga::ReportSocket& reports()
{
    static auto* r = new zorv::fpga::ReportSocket;
    return *r;
}

std::string fpgaPath(const char* name) { return zorv::devicePath(std::string("/var/fpga/") + name); }

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void closeLocked(Link& l)
{
    for (uint8_t*& space : l.space) {
        if (space != nullptr)
            ::munmap(space, static_cast<size_t>(kSpaceSize));
        space = nullptr;
    }
    closeFd(l.streamFd);
    closeFd(l.cardsFd);
    closeFd(l.writesFd);
    l.open = false;
    l.root.clear();
}

uint8_t* mapSpace(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // Growing by ftruncate keeps the file sparse: registers never written read 0.
    if (::fstat(fd, &st) != 0 || (st.st_size < kSpaceSize && ::ftruncate(fd, kSpaceSize) != 0)) {
        ::close(fd);
        return nullptr;
    }
    void* map = ::mmap(nullptr, static_cast<size_t>(kSpaceSize), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    return map == MAP_FAILED ? nullptr : static_cast<uint8_t*>(map);
}

int openAppend(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool openLocked(Link& l)
{
    if (!zorv::makeDirs(zorv::devicePath("/var/fpga"), 0755))
        return false;
    for (int i = 0; i < kDevices; ++i) {
        l.space[i] = mapSpace(fpgaPath(i == 0 ? "dev0.bin" : "dev1.bin"));
        if (l.space[i] == nullptr)
            return false;
    }
    l.streamFd = openAppend(fpgaPath("stream.bin"));
    l.cardsFd = openAppend(fpgaPath("cards.log"));
    if (l.streamFd < 0 || l.cardsFd < 0)
        return false;
    const char* writeLog = std::getenv("ZORV_FPGA_WRITE_LOG");
    if (writeLog != nullptr && writeLog[0] != '\0') {
        l.writesFd = openAppend(fpgaPath("writes.log"));
        if (l.writesFd < 0)
            return false;
    }
    l.root = zorv::deviceRoot();
    l.open = true;
    return true;
}

bool usableLocked(const Link& l) { return l.open && l.root == zorv::deviceRoot(); }

bool validBlock(int index, uint32_t addr, uint16_t length, const void* data)
{
    return (index == 0 || index == 1) && (data != nullptr || length == 0) &&
           static_cast<uint64_t>(addr) + length <= static_cast<uint64_t>(kSpaceSize);
}

bool isStreamPort(int index, uint32_t addr) { return index == 0 && addr == ZORV_FPGA_STREAM_PORT; }

} // namespace

extern "C" int FPGA_UDP_Init(void)
{
    Link& l = link();
    std::lock_guard<std::recursive_mutex> lock(l.mutex);
    closeLocked(l);
    if (zorv_fault_take(ZORV_FAULT_FPGA_LINK))
        return -1;
    if (!openLocked(l)) {
        closeLocked(l);
        return -1;
    }
    return 0;
}

extern "C" int WriteFPGABlock(int index, uint32_t addr, uint16_t length, const uint8_t* data)
{
    if (!validBlock(index, addr, length, data))
        return -1;
    Link& l = link();
    std::lock_guard<std::recursive_mutex> lock(l.mutex);
    if (!usableLocked(l) || zorv_fault_take(ZORV_FAULT_FPGA_LINK) || zorv_fault_take(ZORV_FAULT_FPGA_WRITE))
        return -1;
    const bool stream = isStreamPort(index, addr);
    if (stream) {
        if (!zorv::fpga::writeAll(l.streamFd, data, length))
            return -1;
    } else if (length > 0) {
        std::memcpy(l.space[index] + addr, data, length);
    }
    if (l.writesFd >= 0)
        zorv::fpga::writeAll(l.writesFd, zorv::fpga::writeLogLine(index, addr, data, length, stream));
    if (l.observer != nullptr)
        l.observer(l.observerUser, index, addr, data, length);
    return 0;
}

extern "C" int ReadFPGABlock(int index, uint32_t addr, uint16_t length, uint8_t* data)
{
    if (!validBlock(index, addr, length, data))
        return -1;
    Link& l = link();
    std::lock_guard<std::recursive_mutex> lock(l.mutex);
    if (!usableLocked(l) || zorv_fault_take(ZORV_FAULT_FPGA_LINK) || zorv_fault_take(ZORV_FAULT_FPGA_READ))
        return -1;
    if (length > 0)
        std::memcpy(data, l.space[index] + addr, length);
    return 0;
}

extern "C" int WriteFPGAToRecvCard(int linkNo, const RECVCARD_MESG_T* head, uint8_t port, const uint8_t* data)
{
    if (head == nullptr)
        return -1;
    RECVCARD_MESG_T h;
    std::memcpy(&h, head, sizeof h);
    if (data == nullptr && h.length > 0)
        return -1;
    Link& l = link();
    std::lock_guard<std::recursive_mutex> lock(l.mutex);
    if (!usableLocked(l) || zorv_fault_take(ZORV_FAULT_FPGA_LINK))
        return -1;
    return zorv::fpga::writeAll(l.cardsFd, zorv::fpga::cardLine(linkNo, h, port, data)) ? 0 : -1;
}

extern "C" int RecvFpgaReportMsg(int, uint8_t* packet)
{
    const auto deadline = std::chrono::steady_clock::now() + kReportWait;
    if (packet == nullptr)
        return -1;
    bool up;
    {
        Link& l = link();
        std::lock_guard<std::recursive_mutex> lock(l.mutex);
        up = usableLocked(l) && !zorv_fault_take(ZORV_FAULT_FPGA_LINK);
    }
    // A receive always takes its full wait when nothing comes, so that a caller looping on it never spins.
    if (!up || !reports().receive(zorv::devicePath("/run/fpga-report.sock"), packet, deadline)) {
        std::this_thread::sleep_until(deadline);
        return -1;
    }
    return 0;
}

extern "C" int zorv_fpga_send_report(const uint8_t* packet, size_t length)
{
    if (packet == nullptr || length == 0)
        return -1;
    return zorv::fpga::sendDatagram(zorv::devicePath("/run/fpga-report.sock"), packet, length) ? 0 : -1;
}

extern "C" void zorv_fpga_set_write_observer(zorv_fpga_write_observer_t cb, void* user)
{
    Link& l = link();
    std::lock_guard<std::recursive_mutex> lock(l.mutex);
    l.observer = cb;
    l.observerUser = user;
}

extern "C" void zorv_fpga_close(void)
{
    {
        Link& l = link();
        std::lock_guard<std::recursive_mutex> lock(l.mutex);
        closeLocked(l);
    }
    reports().close();
}
