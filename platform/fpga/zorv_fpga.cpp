#include "zorv_fpga.h"

#include "devicepath.h"
#include "filespace.h"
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
    int space[kDevices] = {-1, -1}; // the register files, open for reading and writing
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
    for (int& space : l.space)
        closeFd(space);
    closeFd(l.streamFd);
    closeFd(l.cardsFd);
    closeFd(l.writesFd);
    l.open = false;
    l.root.clear();
}

// A register file appears under `path` allocated whole, or not at all, so that a process opening the link at the
// same moment never sees it half made; a file already there is left to the caller.
bool createSpace(const std::string& path)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    int error = ::fchmod(fd, 0644) == 0 ? zorv::allocateWhole(fd, kSpaceSize) : errno;
    ::close(fd);
    if (error == 0 && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return error == 0;
}

// Opens one register file, creating it when it is missing and allocating whole a file an older run left sparse or
// short. -1 (errno set) when the file cannot be made whole: the link does not open.
int openSpace(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && createSpace(path))
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int error = zorv::allocateWhole(fd, kSpaceSize);
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Registers move through the file, never through a map: a store the file system refuses, or a read of a page it
// cannot give, is an error of the call and not a signal (a tmpfs raises one even for reading a hole of a map when
// it is full).
bool storeAt(int fd, const uint8_t* data, size_t length, off_t offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, length, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool loadAt(int fd, uint8_t* data, size_t length, off_t offset)
{
    while (length > 0) {
        const ssize_t n = ::pread(fd, data, length, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) { // the file was cut short behind our back
            errno = EIO;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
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
        l.space[i] = openSpace(fpgaPath(i == 0 ? "dev0.bin" : "dev1.bin"));
        if (l.space[i] < 0)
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
        const int saved = errno;
        closeLocked(l);
        errno = saved;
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
        if (!storeAt(l.space[index], data, length, static_cast<off_t>(addr)))
            return -1;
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
    if (length > 0 && !loadAt(l.space[index], data, length, static_cast<off_t>(addr)))
        return -1;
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
