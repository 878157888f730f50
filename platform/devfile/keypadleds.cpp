#include "keypadleds.h"

#include "devicepath.h"
#include "zorv_keypad.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace zorv::devfile {

namespace {

uint32_t word(const uint8_t* record, int index)
{
    const uint8_t* p = record + 4 * index;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
           | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t maskOf(const uint8_t* record)
{
    return static_cast<uint16_t>((word(record, ZORV_KEYPAD_LED_WORD_MASK_LOW) & 0xFF)
                                 | (word(record, ZORV_KEYPAD_LED_WORD_MASK_HIGH) & 0xFF) << 8);
}

// What the LEDs show, from the state file's first line: one character per LED, '1' lit, LED 0 first; all dark where
// there is no state yet.
std::string parseState(const char* line)
{
    std::string state(ZORV_KEYPAD_LED_COUNT, '0');
    for (int i = 0; i < ZORV_KEYPAD_LED_COUNT && (line[i] == '0' || line[i] == '1'); ++i)
        state[static_cast<size_t>(i)] = line[i];
    return state;
}

bool writeWhole(const std::string& path, const std::string& text, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && ok;
}

std::mutex g_ledsMutex; // one request at a time: each reads, changes and replaces the state

} // namespace

std::string ledLogLine(const uint8_t* record)
{
    char head[64];
    std::snprintf(head, sizeof head, "mask=0x%04X switch=%s record=", static_cast<unsigned>(maskOf(record)),
                  word(record, ZORV_KEYPAD_LED_WORD_SWITCH) == ZORV_KEYPAD_LED_ON ? "on" : "off");
    std::string line = head;
    for (int i = 0; i < ZORV_KEYPAD_LED_RECORD_SIZE; ++i) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned>(record[i]));
        line += byte;
    }
    return line + "\n";
}

bool applyLedRequest(const uint8_t* record)
{
    const uint32_t switchWord = word(record, ZORV_KEYPAD_LED_WORD_SWITCH);
    if (word(record, ZORV_KEYPAD_LED_WORD_SIZE) != ZORV_KEYPAD_LED_RECORD_SIZE
        || word(record, ZORV_KEYPAD_LED_WORD_KIND) != ZORV_KEYPAD_LED_KIND
        || (switchWord != ZORV_KEYPAD_LED_ON && switchWord != ZORV_KEYPAD_LED_OFF)) {
        errno = EINVAL;
        return false;
    }
    std::lock_guard<std::mutex> lock(g_ledsMutex);
    if (!makeDirs(devicePath("/var/sim"), 0755))
        return false;
    // Rewritten in place, always the same length, so that a reader sees the old line or the new one: a new file
    // renamed over it would cost the file system a flush of every request, and the panel sends a hundred at start.
    const int fd = ::open(devicePath("/var/sim/leds.state").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    char line[64] = {};
    const ssize_t got = ::pread(fd, line, sizeof line - 1, 0);
    std::string state = parseState(got > 0 ? line : "");
    const uint16_t mask = maskOf(record);
    for (int i = 0; i < ZORV_KEYPAD_LED_COUNT; ++i) {
        if (mask & (1u << i))
            state[static_cast<size_t>(i)] = switchWord == ZORV_KEYPAD_LED_ON ? '1' : '0';
    }
    state += '\n';
    const bool stored = ::pwrite(fd, state.data(), state.size(), 0) == static_cast<ssize_t>(state.size())
                        && ::ftruncate(fd, static_cast<off_t>(state.size())) == 0;
    if (::close(fd) != 0 || !stored)
        return false;
    return writeWhole(devicePath("/var/sim/leds.log"), ledLogLine(record), O_APPEND);
}

} // namespace zorv::devfile
