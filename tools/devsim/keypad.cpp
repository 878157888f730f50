/*
 * Creates the keypad FIFO under the device root and feeds it 16-bit key records, packed by
 * keyRecord. makeKeypadFifo has to run first, since writeKeyRecords refuses a path that is not a
 * FIFO, and a key driver must already hold the reading end.
 */
#include "keypad.h"

#include "devicepath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::devsim {

uint16_t keyRecord(uint8_t code, bool up, uint8_t speed)
{
    // Code 32 released at speed 1 gives 0x20 + 0x80 + 0x100 = 0x01A0; a code above 127 loses its
    // top bit.
    return static_cast<uint16_t>((code & 0x7F) | (up ? 0x80 : 0) | speed << 8);
}

bool makeKeypadFifo(std::string& error)
{
    if (!makeDirs(devicePath("/dev"), 0755)) {
        error = "cannot create " + devicePath("/dev");
        return false;
    }
    const std::string path = devicePath("/dev/keypad0");
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::mkfifo(path.c_str(), 0666) != 0) {
        error = "cannot create the FIFO " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

int writeKeyRecords(const std::vector<uint16_t>& records, std::string& error)
{
    const std::string path = devicePath("/dev/keypad0");
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
        error = path + " is no FIFO: run prepare first";
        return 1;
    }
    // Not blocking: without a reader the open fails at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        error = e == ENXIO ? "nobody reads the keypad " + path : "cannot open " + path + ": " + std::strerror(e);
        return e == ENXIO ? 3 : 1;
    }
    // Low byte first: 0x01A0 goes out as 0xA0, 0x01. A failure stops here with the earlier records
    // already written; an empty list just opens the FIFO and returns 0.
    for (uint16_t r : records) {
        const uint8_t bytes[2] = {static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(r >> 8)};
        if (::write(fd, bytes, sizeof bytes) != static_cast<ssize_t>(sizeof bytes)) {
            error = "cannot write to " + path + ": " + std::strerror(errno);
            ::close(fd);
            return 1;
        }
    }
    ::close(fd);
    return 0;
}

} // namespace zorv::devsim
