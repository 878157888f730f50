#include "zorv_flash.h"

#include "devicepath.h"
#include "filespace.h"
#include "zorv_fault.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr off_t kImageSize = ZORV_FLASH_SIZE;
constexpr size_t kEraseChunk = 64 * 1024;

// Whether a start succeeded, for which device root, whether it may write (Flash_Init) or only read (the reader's
// start), and what it found of the image.
struct Started {
    std::mutex mutex;
    bool started = false;
    bool writer = false;
    std::string root;
    int found = ZORV_FLASH_IMAGE_UNKNOWN;
    long long foundSize = 0;
};

// Never destroyed: detached threads may still call in while the process exits.
Started& startedState()
{
    static Started* s = new Started;
    return *s;
}

std::string imagePath() { return zorv::devicePath("/var/flash.bin"); }

enum class Access { None, Read, Write };

// What the start for the current root allows.
Access startedHere()
{
    Started& s = startedState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.started || s.root != zorv::deviceRoot())
        return Access::None;
    return s.writer ? Access::Write : Access::Read;
}

void setStarted(bool started, int found = ZORV_FLASH_IMAGE_UNKNOWN, long long foundSize = 0, bool writer = true)
{
    Started& s = startedState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A reader's start keeps what a writer's start of the same root allowed (a test playing both programs).
    const bool wasWriter = s.started && s.writer && s.root == zorv::deviceRoot();
    s.started = started;
    s.writer = started && (writer || wasWriter);
    s.root = started ? zorv::deviceRoot() : std::string();
    s.found = started ? found : ZORV_FLASH_IMAGE_UNKNOWN;
    s.foundSize = started ? foundSize : 0;
}

// Closes `fd` keeping the errno of the failure before it.
void closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

bool inBounds(uint32_t addr, uint32_t length)
{
    return static_cast<uint64_t>(addr) + length <= static_cast<uint64_t>(kImageSize);
}

bool writeAll(int fd, const uint8_t* data, size_t length, off_t offset)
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

// With `erasedPastEnd` the bytes past the end of the image read as erased flash; without, an image shorter than
// the read fails it (the writer made it whole at its start, so it was cut short behind its back).
bool readAll(int fd, uint8_t* data, size_t length, off_t offset, bool erasedPastEnd)
{
    while (length > 0) {
        const ssize_t n = ::pread(fd, data, length, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            if (!erasedPastEnd)
                return false;
            std::memset(data, ZORV_FLASH_ERASED, length);
            return true;
        }
        data += n;
        length -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool fillErased(int fd, off_t from, off_t to)
{
    static uint8_t erased[kEraseChunk];
    static std::once_flag once;
    std::call_once(once, [] { std::memset(erased, ZORV_FLASH_ERASED, sizeof erased); });
    while (from < to) {
        const size_t n = static_cast<size_t>(std::min<off_t>(to - from, static_cast<off_t>(kEraseChunk)));
        if (!writeAll(fd, erased, n, from))
            return false;
        from += static_cast<off_t>(n);
    }
    return true;
}

// A whole erased image appears under `path` at once, or not at all; an image already there is left alone.
bool createErased(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !zorv::makeDirs(path.substr(0, slash), 0755))
        return false;
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    int error = ::fchmod(fd, 0644) == 0 && fillErased(fd, 0, kImageSize) ? 0 : errno;
    ::close(fd);
    if (error == 0 && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return error == 0;
}

// Pads a short image with erased bytes and gives the whole area its blocks, so that no later write needs a block a
// full file system no longer has; `found` and `size` tell what the image was. The lock keeps two starting programs
// from padding over each other's writes.
bool prepareImage(int fd, int& found, long long& size)
{
    if (::flock(fd, LOCK_EX) != 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        size = static_cast<long long>(st.st_size);
        if (found != ZORV_FLASH_IMAGE_CREATED && st.st_size < kImageSize)
            found = ZORV_FLASH_IMAGE_PADDED;
        else if (found != ZORV_FLASH_IMAGE_CREATED && st.st_size > kImageSize)
            found = ZORV_FLASH_IMAGE_LONG;
        if (st.st_size < kImageSize)
            ok = fillErased(fd, st.st_size, kImageSize);
    }
    if (ok) {
        const int error = zorv::allocateWhole(fd, kImageSize);
        errno = error;
        ok = error == 0;
    }
    const int saved = errno;
    ::flock(fd, LOCK_UN);
    errno = saved;
    return ok;
}

int openImage(int flags) { return ::open(imagePath().c_str(), flags | O_CLOEXEC); }

} // namespace

extern "C" int Flash_Init(void)
{
    if (zorv_fault_take(ZORV_FAULT_FLASH_INIT)) {
        setStarted(false);
        return -1;
    }
    const std::string path = imagePath();
    int found = ZORV_FLASH_IMAGE_WHOLE;
    long long size = 0;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        found = ZORV_FLASH_IMAGE_CREATED;
        if (createErased(path))
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    const bool ok = fd >= 0 && prepareImage(fd, found, size);
    if (fd >= 0)
        closeKeepingErrno(fd);
    setStarted(ok, found, found == ZORV_FLASH_IMAGE_CREATED ? 0 : size);
    return ok ? 0 : -1;
}

extern "C" int zorv_flash_init_reader(void)
{
    if (zorv_fault_take(ZORV_FAULT_FLASH_INIT)) {
        setStarted(false);
        return -1;
    }
    struct stat st {};
    int found = ZORV_FLASH_IMAGE_WHOLE;
    long long size = 0;
    if (::stat(imagePath().c_str(), &st) != 0) {
        if (errno != ENOENT) {
            setStarted(false);
            return -1;
        }
        found = ZORV_FLASH_IMAGE_MISSING;
    } else {
        size = static_cast<long long>(st.st_size);
        if (st.st_size < kImageSize)
            found = ZORV_FLASH_IMAGE_SHORT;
        else if (st.st_size > kImageSize)
            found = ZORV_FLASH_IMAGE_LONG;
    }
    setStarted(true, found, size, false);
    return 0;
}

extern "C" int ReadDataFromFlashx(uint32_t addr, uint32_t length, uint8_t* data)
{
    const Access access = startedHere();
    if (!inBounds(addr, length) || (data == nullptr && length > 0) || access == Access::None)
        return -1;
    if (zorv_fault_take(ZORV_FAULT_FLASH_READ))
        return -1;
    if (length == 0)
        return 0;
    const bool reader = access == Access::Read;
    const int fd = openImage(O_RDONLY);
    if (fd < 0) {
        if (!reader || errno != ENOENT)
            return -1;
        std::memset(data, ZORV_FLASH_ERASED, length); // no image yet: flash nobody wrote reads erased
        return 0;
    }
    const bool ok = readAll(fd, data, length, static_cast<off_t>(addr), reader);
    closeKeepingErrno(fd);
    return ok ? 0 : -1;
}

extern "C" int WriteDataToFlashx(uint32_t addr, uint32_t length, const uint8_t* data)
{
    if (!inBounds(addr, length) || (data == nullptr && length > 0) || startedHere() != Access::Write)
        return -1;
    if (zorv_fault_take(ZORV_FAULT_FLASH_WRITE))
        return -1;
    if (length == 0)
        return 0;
    zorv_fault_cut(ZORV_FAULT_FLASH_CUT);
    const int fd = openImage(O_WRONLY);
    if (fd < 0)
        return -1;
    const bool ok = writeAll(fd, data, length, static_cast<off_t>(addr));
    closeKeepingErrno(fd);
    return ok ? 0 : -1;
}

extern "C" int zorv_flash_erase_image(void)
{
    const std::string path = imagePath();
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT && createErased(path) ? 0 : -1;
    const bool ok = ::ftruncate(fd, kImageSize) == 0 && fillErased(fd, 0, kImageSize);
    closeKeepingErrno(fd);
    return ok ? 0 : -1;
}

extern "C" int zorv_flash_image_found(long long* size)
{
    Started& s = startedState();
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool here = s.started && s.root == zorv::deviceRoot();
    if (size != nullptr)
        *size = here ? s.foundSize : 0;
    return here ? s.found : ZORV_FLASH_IMAGE_UNKNOWN;
}
