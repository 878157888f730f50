/*
 * Turns block writes and card packets into one-line text records and pushes bytes to descriptors
 * that the caller has opened. Both line builders format their numeric fields in a stack buffer,
 * have appendHex add the payload and end with a newline. The finished string then goes through
 * writeAll; nothing is kept between calls.
 */
#include "fpgalog.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace zorv::fpga {

namespace {

void appendHex(std::string& out, const uint8_t* data, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    // Two digits for each byte, plus the newline both callers push afterwards.
    out.reserve(out.size() + 2 * length + 1);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0F]);
    }
}

} // namespace

// A negative descriptor fails even for zero bytes; on an open one, zero bytes succeed without a
// write call.
bool writeAll(int fd, const uint8_t* data, size_t length)
{
    if (fd < 0)
        return false;
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // After a short write only the rest is retried, so a later failure leaves the first part
        // in the file.
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const std::string& text)
{
    return writeAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string writeLogLine(int index, uint32_t addr, const uint8_t* data, uint16_t length, bool stream)
{
    char head[48];
    std::snprintf(head, sizeof head, "%d 0x%08X %u ", index, static_cast<unsigned>(addr),
                  static_cast<unsigned>(length));
    std::string line(head);
    // For a stream write, data is not read here.
    if (stream)
        line += "stream";
    else
        appendHex(line, data, length);
    line.push_back('\n');
    return line;
}

std::string cardLine(int link, const RECVCARD_MESG_T& head, uint8_t port, const uint8_t* data)
{
    char fields[256];
    std::snprintf(fields, sizeof fields,
                  "link=%d port=%u DeviceType=%u ProtAddr=%u BoardAddr=0x%04X code=%u PacketType=%u "
                  "RegisterAddr=0x%08X length=%u checksum=0x%04X data=",
                  link, static_cast<unsigned>(port), static_cast<unsigned>(head.DeviceType),
                  static_cast<unsigned>(head.ProtAddr), static_cast<unsigned>(head.BoardAddr),
                  static_cast<unsigned>(head.code), static_cast<unsigned>(head.PacketType),
                  static_cast<unsigned>(head.RegisterAddr), static_cast<unsigned>(head.length),
                  static_cast<unsigned>(head.checksum));
    std::string line(fields);
    // head.length decides how many bytes are read, so data may be null only when it is 0.
    appendHex(line, data, head.length);
    line.push_back('\n');
    return line;
}

} // namespace zorv::fpga
