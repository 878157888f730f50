/*
 * Converts third-protocol frames and IPC messages to bytes and back, and renders received messages
 * as one line of log text. An outgoing request is filled in as a Frame, serialised by encodeFrame,
 * which adds the check value, and then wrapped by ipcMessage. On the way in, decodeFrame fills a
 * record with verdict flags, while appendMessage reads the same offsets straight from the buffer.
 * The functions share no mutable state.
 */
#include "toolframe.h"

#include "thirdproto.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zorv::tools {

namespace {

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t get32(const uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, p[3] << 24 would reach the sign bit
    // for values from 0x80 up.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
           | static_cast<uint32_t>(p[3]) << 24;
}

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

Frame readRequest(uint32_t registerAddress, uint16_t length, uint8_t serial)
{
    Frame f;
    f.labels = serial;
    f.code = kFrameCodeRead;
    f.registerAddress = registerAddress;
    f.dataLength = length;
    return f;
}

Frame writeRequest(uint32_t registerAddress, const std::vector<uint8_t>& data, uint8_t serial)
{
    Frame f;
    f.labels = serial;
    f.code = kFrameCodeWrite;
    f.registerAddress = registerAddress;
    f.dataLength = static_cast<uint16_t>(data.size());
    f.data = data;
    return f;
}

std::vector<uint8_t> encodeFrame(const Frame& frame)
{
    std::vector<uint8_t> out;
    out.reserve(kFrameOverhead + frame.data.size());
    out.push_back(frame.header0);
    out.push_back(frame.header1);
    out.push_back(frame.ack);
    out.push_back(frame.labels);
    out.push_back(frame.source);
    out.push_back(frame.destination);
    out.push_back(frame.deviceType);
    out.push_back(frame.port);
    put16(out, frame.board);
    out.push_back(frame.code);
    out.push_back(frame.reserved);
    put32(out, frame.registerAddress);
    put16(out, frame.dataLength);
    out.insert(out.end(), frame.data.begin(), frame.data.end());
    // The check value is computed before put16 appends it, so it covers offset 2 through the last
    // data byte; frame.check is not consulted. Anything appended later would fall outside the sum.
    put16(out, frameCheckValue(out.data() + kFrameCheckStart, out.size() - kFrameCheckStart));
    return out;
}

// A true result only means that there were enough bytes to read. The caller has to test checkOk
// and lengthMatches, and the two header bytes are stored without being compared. On false, out is
// left untouched.
bool decodeFrame(const uint8_t* bytes, size_t length, DecodedFrame& out)
{
    if (bytes == nullptr || length < kFrameOverhead)
        return false;
    Frame& f = out.frame;
    f.header0 = bytes[0];
    f.header1 = bytes[1];
    f.ack = bytes[kFrameOffAck];
    f.labels = bytes[kFrameOffLabels];
    f.source = bytes[kFrameOffSource];
    f.destination = bytes[kFrameOffDestination];
    f.deviceType = bytes[kFrameOffDeviceType];
    f.port = bytes[kFrameOffPort];
    f.board = get16(bytes + kFrameOffBoard);
    f.code = bytes[kFrameOffCode];
    f.reserved = bytes[kFrameOffReserved];
    f.registerAddress = get32(bytes + kFrameOffRegister);
    f.dataLength = get16(bytes + kFrameOffLength);
    const size_t carried = length - kFrameOverhead;
    // The smaller count keeps the copy inside the buffer. A 20-byte read request with dataLength
    // 16 gives carried 0 and take 0: data is empty, lengthMatches is false, and the function still
    // returns true.
    const size_t take = carried < f.dataLength ? carried : f.dataLength;
    f.data.assign(bytes + kFrameDataOffset, bytes + kFrameDataOffset + take);
    f.check = get16(bytes + length - 2);
    // Of the 4 bytes left out, 2 are the header in front and 2 the check value at the end.
    out.checkOk = frameCheckValue(bytes + kFrameCheckStart, length - 4) == f.check;
    out.lengthMatches = carried == f.dataLength;
    return true;
}

std::vector<uint8_t> ipcMessage(uint32_t uiid, uint16_t largeLabel, uint16_t smallLabel,
                                const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> m(kIpcHeaderSize + payload.size());
    ipcHeaderInfo h;
    h.uiid = uiid;
    h.labelCount = 1;
    h.size = static_cast<uint32_t>(m.size());
    h.smallLabel = smallLabel;
    h.largeLabel = largeLabel;
    h.payloadLength = static_cast<uint32_t>(payload.size());
    encodeIpcHeader(h, m.data());
    std::copy(payload.begin(), payload.end(), m.begin() + static_cast<std::ptrdiff_t>(kIpcHeaderSize));
    return m;
}

// The daemon's panel copies and reports pass here once each: the line is built in place, without temporaries.
void appendMessage(std::string& line, const uint8_t* message, size_t length)
{
    char text[160];
    if (message == nullptr || length < kIpcHeaderSize) {
        std::snprintf(text, sizeof text, "malformed bytes=%zu", length);
        line += text;
        return;
    }
    const ipcHeaderInfo h = decodeIpcHeader(message);
    const uint8_t* payload = message + kIpcHeaderSize;
    size_t payloadLength = length - kIpcHeaderSize;
    // The smaller of the stated and the received length wins. With 50 bytes behind the envelope, a
    // stated 21 shows 21 and a stated 100 shows 50, so reading stays inside the message.
    if (h.payloadLength < payloadLength)
        payloadLength = h.payloadLength;

    std::snprintf(text, sizeof text, "from=0x%08X label=%u/%u bytes=%zu", h.uiid, h.largeLabel, h.smallLabel,
                  payloadLength);
    line += text;
    // Payloads shorter than 20 bytes must leave here: the subtractions of kFrameOverhead, 4 and 2
    // below could otherwise wrap around.
    if (h.largeLabel != kLabelThirdProto || payloadLength < kFrameOverhead) {
        line += " payload=";
        appendHex(line, payload, payloadLength);
        return;
    }
    // The fields as decodeFrame reads them.
    const uint16_t dataLength = get16(payload + kFrameOffLength);
    const size_t carried = payloadLength - kFrameOverhead;
    const size_t take = carried < dataLength ? carried : dataLength;
    const bool checkOk =
        frameCheckValue(payload + kFrameCheckStart, payloadLength - 4) == get16(payload + payloadLength - 2);
    std::snprintf(text, sizeof text, " header=%02x%02x ack=%u code=%u register=0x%08X datalen=%u data=", payload[0],
                  payload[1], payload[kFrameOffAck], payload[kFrameOffCode], get32(payload + kFrameOffRegister),
                  dataLength);
    line += text;
    appendHex(line, payload + kFrameDataOffset, take);
    line += checkOk ? " check=ok frame=" : " check=bad frame=";
    appendHex(line, payload, payloadLength);
}

std::string describeMessage(const uint8_t* message, size_t length)
{
    std::string line;
    appendMessage(line, message, length);
    return line;
}

void appendHex(std::string& text, const uint8_t* bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    const size_t at = text.size();
    text.resize(at + 2 * length);
    for (size_t i = 0; i < length; ++i) {
        text[at + 2 * i] = digits[bytes[i] >> 4];
        text[at + 2 * i + 1] = digits[bytes[i] & 0x0F];
    }
}

std::string toHex(const uint8_t* bytes, size_t length)
{
    std::string text;
    appendHex(text, bytes, length);
    return text;
}

// Holds the first digit of a pair in high until the second arrives. Bytes gather in a local
// vector, so out keeps its content on failure. An empty string or just "0x" succeeds with an empty
// result.
bool parseHex(const std::string& text, std::vector<uint8_t>& out)
{
    size_t i = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        i = 2;
    std::vector<uint8_t> bytes;
    int high = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == ':' || c == ',') {
            if (high >= 0)
                return false; // a separator inside a byte
            continue;
        }
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | d));
            high = -1;
        }
    }
    if (high >= 0)
        return false;
    out = std::move(bytes);
    return true;
}

bool parseNumber(const std::string& text, uint32_t max, uint32_t& out)
{
    // strtoull would skip blanks and accept a sign, turning "-1" into a huge value, so the first
    // character must be a digit.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    errno = 0;
    char* end = nullptr;
    // Decimal unless marked 0x: a leading zero does not make octal.
    const unsigned long long v = std::strtoull(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    // errno catches numbers too large for strtoull, and *end catches trailing text such as "12a".
    // The comparison with max must precede the cast to 32 bits, which would hide an excess.
    if (errno != 0 || end == nullptr || *end != '\0' || v > max)
        return false;
    // The first check saw only the '0' of the prefix, so a sign or blank behind it, as in "0x-5",
    // is caught here.
    if (hex && !std::isxdigit(static_cast<unsigned char>(text[2])))
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

const char* ackMeaning(uint8_t ack)
{
    // 1, 3 and 5 are the protocol's, though the daemon never sends them; 7 also answers data a register does not
    // take (an empty write, a picture number out of range).
    static const char* const kMeanings[] = {
        "done",
        "time-out",
        "the request's check value is wrong",
        "the answer's check value is wrong",
        "refused: invalid register access",
        "invalid address or length",
        "data length outside the register's bounds",
        "not allowed: access type or data",
    };
    // The table is indexed by the code itself, so the order of its entries matters; codes from 8
    // up take the text below.
    if (ack < sizeof kMeanings / sizeof kMeanings[0])
        return kMeanings[ack];
    return "refused with a code the protocol does not name";
}

uint32_t taskInSlot(uint32_t value, uint32_t slot)
{
    // A value with no slot bits set counts as a bare task code, so an id for slot 0 cannot be told
    // apart from one and is moved to slot.
    if ((value & ~kTaskCodeMask) != 0)
        return value;
    return fullTaskId(slot, value);
}

} // namespace zorv::tools
