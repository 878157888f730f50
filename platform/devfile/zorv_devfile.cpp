#include "zorv_devfile.h"

#include "clockchip.h"
#include "devicepath.h"
#include "keypadleds.h"
#include "zorv_fault.h"
#include "zorv_keypad.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Handles of the played clock chip: each is the clock log opened for appending, so that it is a real descriptor
// that select, dup and close understand.
struct ClockHandles {
    std::mutex mutex;
    std::set<int> fds;
};

// Never destroyed: detached threads may still call in while the process exits.
ClockHandles& clockHandles()
{
    static auto* h = new ClockHandles;
    return *h;
}

// Handles of the played keypad: the FIFO under the root, whose ioctls are the LED requests.
ClockHandles& keypadHandles()
{
    static auto* h = new ClockHandles;
    return *h;
}

bool isKeypadHandle(int fd)
{
    ClockHandles& h = keypadHandles();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.fds.count(fd) != 0;
}

int openKeypad(int flags)
{
    if (zorv_fault_take(ZORV_FAULT_KEYPAD_OPEN)) {
        errno = ENODEV;
        return -1;
    }
    // Read-write whatever was asked: a FIFO opened for reading alone would wait for a writer, and would read end
    // of file whenever no writer is connected; the device does neither.
    const std::string path = zorv::devicePath(ZORV_KEYPAD_DEVICE);
    const int fd = ::open(path.c_str(), (flags & ~O_ACCMODE & ~O_CREAT) | O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ClockHandles& h = keypadHandles();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.fds.insert(fd);
    return fd;
}

int keypadIoctl(unsigned long request, void* arg)
{
    if (request != ZORV_KEYPAD_LED_IOCTL) {
        errno = ENOTTY;
        return -1;
    }
    if (arg == nullptr) {
        errno = EFAULT;
        return -1;
    }
    if (zorv_fault_take(ZORV_FAULT_KEYPAD_IOCTL)) {
        errno = EIO;
        return -1;
    }
    uint8_t record[ZORV_KEYPAD_LED_RECORD_SIZE];
    std::memcpy(record, arg, sizeof record);
    return zorv::devfile::applyLedRequest(record) ? 0 : -1;
}

bool isClockHandleLocked(const ClockHandles& h, int fd) { return h.fds.count(fd) != 0; }

bool isClockHandle(int fd)
{
    ClockHandles& h = clockHandles();
    std::lock_guard<std::mutex> lock(h.mutex);
    return isClockHandleLocked(h, fd);
}

int openClockChip()
{
    if (zorv_fault_take(ZORV_FAULT_CLOCK_OPEN)) {
        errno = ENODEV;
        return -1;
    }
    if (!zorv::makeDirs(zorv::devicePath("/var/sim"), 0755))
        return -1;
    const std::string log = zorv::devicePath("/var/sim/clock.log");
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    ClockHandles& h = clockHandles();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.fds.insert(fd);
    return fd;
}

int clockIoctl(int fd, unsigned long request, void* arg)
{
    if (request != ZORV_I2CDEV_IOCTL_ACCESS) {
        errno = ENOTTY;
        return -1;
    }
    if (arg == nullptr) {
        errno = EFAULT;
        return -1;
    }
    if (zorv_fault_take(ZORV_FAULT_CLOCK_IOCTL)) {
        errno = EIO;
        return -1;
    }
    i2cdev_ioctl_access_t record;
    std::memcpy(&record, arg, sizeof record);
    if (!zorv::devfile::isClockConfiguration(record)) {
        errno = EINVAL;
        return -1;
    }
    const std::string line = zorv::devfile::clockLine(record);
    return ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : -1;
}

} // namespace

extern "C" int zorv_dev_open(const char* path, int flags)
{
    if (path == nullptr) {
        errno = EFAULT;
        return -1;
    }
    if (std::strcmp(path, ZORV_CLOCKCHIP_DEVICE) == 0)
        return openClockChip();
    if (std::strcmp(path, ZORV_KEYPAD_DEVICE) == 0)
        return openKeypad(flags);
    const std::string real = path[0] == '/' ? zorv::devicePath(path) : std::string(path);
    const int fd = ::open(real.c_str(), flags, 0666);
    if (fd >= 0) {
        // A descriptor number freed behind our back (closed without zorv_dev_close) is no played handle any more.
        for (ClockHandles* h : {&clockHandles(), &keypadHandles()}) {
            std::lock_guard<std::mutex> lock(h->mutex);
            h->fds.erase(fd);
        }
    }
    return fd;
}

extern "C" int zorv_dev_ioctl(int fd, unsigned long request, void* arg)
{
    if (isKeypadHandle(fd))
        return keypadIoctl(request, arg);
    ClockHandles& h = clockHandles();
    {
        // Held through the request, so that a close racing with it cannot hand the descriptor to another open.
        std::lock_guard<std::mutex> lock(h.mutex);
        if (isClockHandleLocked(h, fd))
            return clockIoctl(fd, request, arg);
    }
    return ::ioctl(fd, request, arg);
}

extern "C" int zorv_dev_close(int fd)
{
    for (ClockHandles* h : {&clockHandles(), &keypadHandles()}) {
        std::lock_guard<std::mutex> lock(h->mutex);
        h->fds.erase(fd);
    }
    return ::close(fd);
}

extern "C" ssize_t zorv_dev_read(int fd, void* buf, size_t len)
{
    if (isClockHandle(fd)) {
        errno = EINVAL; // the clock chip is driven by ioctl only
        return -1;
    }
    return ::read(fd, buf, len);
}

extern "C" ssize_t zorv_dev_write(int fd, const void* buf, size_t len)
{
    if (isClockHandle(fd)) {
        errno = EINVAL;
        return -1;
    }
    return ::write(fd, buf, len);
}
