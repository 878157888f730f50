/*
 * Writes the daemon's log lines to trace files and to standard output. CTrace::trace_string
 * filters by level, changes the file on a new day or at the size limit, and passes the line to
 * CTraceFileMgr, which owns the open files in a linked list and checks the handle before
 * CTraceFile stamps and stores the text. One recursive mutex covers the list, the files and the
 * trace object. CLogRecorder stands apart from this path: it formats values into a buffer given by
 * its user and takes no lock.
 */
#include "vntctrace.h"

#include "devicepath.h"
#include "wallclock.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ZORV_VNTC {

// As is_written reads it: 4 writes nothing, 2 lets levels 0 to 2 through, and other values let 0
// to 4 through.
std::atomic<int> g_logLevel {4};

const char* const g_logLevelEntry[4] = {"Error", "Warning", "Debug", "Info"};

namespace {

constexpr long kTraceMaxSize = 0x1400000; // 20 MiB per file
constexpr int kTraceFlushLines = 1;
constexpr long kTraceHeaderSize = 32;     // "%-31ld\n": the offset of the next line
constexpr int kTraceLineSize = 1024;
constexpr int kTraceFileMagic = 20170619;
constexpr int kTraceFilesPerDay = 10;

// Guards the manager, the trace object and every write. Function-local so that it exists before any static
// object of another file logs.
CMutexThreadRecursive& traceMutex()
{
    // Recursive because the calls nest: trace_string holds it while the manager's write, open and
    // close take it again.
    static CMutexThreadRecursive mutex;
    return mutex;
}

class Guard {
public:
    Guard() { traceMutex().Lock(); }
    ~Guard() { traceMutex().UnLock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

// Process and thread ids of every line, asked of the kernel once (again in the child of a fork).
std::atomic<int> g_pid {0};
// Runs in the child after a fork, where the cached id would still be the parent's.
void forgetPid() { g_pid = 0; }
int processId()
{
    int pid = g_pid.load(std::memory_order_relaxed);
    if (pid == 0) {
        // A static initializer runs once, so the fork handler is registered a single time however
        // often the id is asked for again.
        static const bool atFork = ::pthread_atfork(nullptr, nullptr, &forgetPid) == 0;
        (void)atFork;
        pid = static_cast<int>(::getpid());
        g_pid.store(pid, std::memory_order_relaxed);
    }
    return pid;
}
int threadId()
{
    thread_local int tid = 0;
    thread_local int ofProcess = 0;
    // The thread that survives a fork keeps its thread_local values but has a new id, so the
    // cached one counts only for the process it was read in.
    if (tid == 0 || ofProcess != processId()) {
        tid = static_cast<int>(::syscall(SYS_gettid));
        ofProcess = processId();
    }
    return tid;
}

// The module does not appear in the line; together with levelName it merely selects the form with
// a level in front of the text. The time is local, cut to milliseconds.
std::string lineStamp(const timeval& now, const char* module, const char* levelName, const char* text)
{
    time_t secs = now.tv_sec;
    struct tm t {};
    ::localtime_r(&secs, &t);
    char line[kTraceLineSize + 128];
    int n;
    if (module != nullptr && levelName != nullptr) {
        n = std::snprintf(line, sizeof line, "[%02d/%02d/%04d %02d:%02d:%02d.%03ld pid=%d tid=%d] %s:%s\n", t.tm_mon + 1,
                          t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                          static_cast<long>(now.tv_usec / 1000), processId(), threadId(), levelName,
                          text);
    } else {
        n = std::snprintf(line, sizeof line, "[%02d/%02d/%04d %02d:%02d:%02d.%03ld pid=%d tid=%d] %s\n", t.tm_mon + 1,
                          t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                          static_cast<long>(now.tv_usec / 1000), processId(), threadId(), text);
    }
    if (n < 0)
        return std::string();
    // snprintf returns the length the full text would have had. The buffer has 1152 bytes, so a
    // longer line is cut to 1151 and its last character replaced by the line feed.
    if (static_cast<size_t>(n) >= sizeof line) {
        line[sizeof line - 2] = '\n';
        n = static_cast<int>(sizeof line - 1);
    }
    return std::string(line, static_cast<size_t>(n));
}

bool writeAll(int fd, const char* data, size_t size)
{
    // write may take just part of the data, so the loop goes on from where it stopped; a signal
    // before the first byte is no failure.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// One open trace file. The first 32 bytes hold the offset of the next line; lines follow.
class CTraceFile {
public:
    CTraceFile(const std::string& name, long maxSize, bool shared, int flushLines)
        : m_pFileName(name), m_lMaxSize(maxSize), m_nFlushFreq(flushLines < 1 ? 1 : flushLines), m_bShared(shared)
    {
        // Zeroed start and length make both lock records cover the whole file, however far it
        // grows.
        std::memset(&m_lock, 0, sizeof m_lock);
        m_lock.l_type = F_WRLCK;
        m_lock.l_whence = SEEK_SET;
        std::memset(&m_unlock, 0, sizeof m_unlock);
        m_unlock.l_type = F_UNLCK;
        m_unlock.l_whence = SEEK_SET;
        m_buffer.assign(static_cast<size_t>(m_nFlushFreq) * kTraceLineSize + 1, '\0');
    }

    ~CTraceFile()
    {
        // Must come first: storing the pending lines needs the descriptor and, for a private file,
        // the mapped header.
        flush();
        if (m_header != nullptr)
            ::munmap(m_header, kTraceHeaderSize);
        if (m_fd >= 0)
            ::close(m_fd);
        m_nMagicNumber = 0;
    }

    bool open()
    {
        // Truncates, so opening a name from an earlier run discards its lines. The descriptor is
        // closed on exec and does not leak into started programs.
        m_fd = ::open(m_pFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, m_bShared ? 0666 : 0644);
        if (m_fd < 0)
            return false;
        // The mode given to open is reduced by the umask; this sets it in full so that other
        // users' processes can write too.
        if (m_bShared)
            ::fchmod(m_fd, 0666);
        struct stat st {};
        if (::fstat(m_fd, &st) == 0 && st.st_size == 0) {
            if (m_bShared)
                lockFile();
            // An empty file starts with offset 32, directly behind the header itself.
            writeHeader(kTraceHeaderSize);
            if (m_bShared)
                ::fcntl(m_fd, F_SETLK, &m_unlock);
        }
        // Has to follow writeHeader, since a file shorter than the header is not mapped.
        mapHeader();
        return true;
    }

    void write(const timeval& now, const char* module, const char* levelName, const char* text)
    {
        const std::string line = lineStamp(now, module, levelName, text);
        // Shared lines skip the buffer and standard output: the write position belongs to several
        // processes and is valid just while the file lock is held.
        if (m_bShared) {
            writeShared(line);
            return;
        }
        const size_t room = m_buffer.size() - 1 - m_pos;
        const size_t take = line.size() < room ? line.size() : room;
        std::memcpy(&m_buffer[m_pos], line.data(), take);
        m_pos += take;
        ++m_current_line;
        // With a flush frequency of 1, each line goes out before write returns.
        if (m_current_line >= m_nFlushFreq)
            flush();
    }

    void flush()
    {
        if (m_pos == 0 || m_fd < 0) {
            m_pos = 0;
            m_current_line = 0;
            return;
        }
        long offset = readHeader();
        // The limit is tested before the write, so the pending text still lands in this file,
        // which may end slightly above the limit. The flag makes trace_string open the next file
        // afterwards.
        if (m_lMaxSize > 0 && offset >= m_lMaxSize) {
            if (::ftruncate(m_fd, offset) != 0) {
                // a failed cut only leaves stale bytes past the offset
            }
            m_bMaxReached = true;
        }
        // A line the file cannot take (a full file system) still reaches standard output: an Error line about the
        // full disk must not vanish with it.
        const bool stored = ::pwrite(m_fd, m_buffer.data(), m_pos, offset) == static_cast<ssize_t>(m_pos);
        writeAll(STDOUT_FILENO, m_buffer.data(), m_pos);
        // The offset moves on after a complete write alone; what a partial one left behind is
        // overwritten by the next line.
        if (stored) {
            offset += static_cast<long>(m_pos);
            writeHeader(offset);
        }
        m_pos = 0;
        m_current_line = 0;
    }

    void setSettings(long maxSize, int flushLines)
    {
        // Flushed first, because the new assignment of the buffer would wipe lines still waiting
        // in it.
        flush();
        m_lMaxSize = maxSize;
        m_nFlushFreq = flushLines < 1 ? 1 : flushLines;
        m_buffer.assign(static_cast<size_t>(m_nFlushFreq) * kTraceLineSize + 1, '\0');
    }

    CTraceFile* m_pNext = nullptr;
    bool m_bMaxReached = false;
    std::string m_pFileName;
    long m_lMaxSize;
    int m_nFlushFreq;
    bool m_bShared;
    int m_nCurrentFileId = 0;
    int m_nCurrentTraceLines = 0;
    int m_nMagicNumber = kTraceFileMagic;

private:
    // A private file's header is mapped: reading and rewriting it costs no call, so a line is one write. Only a
    // header that is in the file is mapped (a full disk may have kept it out): touching a page past the end of a
    // file is a signal.
    void mapHeader()
    {
        struct stat st {};
        if (m_bShared || ::fstat(m_fd, &st) != 0 || st.st_size < kTraceHeaderSize)
            return;
        // MAP_SHARED makes changes through the pointer reach the file; if mapping fails, m_header
        // stays null and the header is read and written by calls instead.
        void* at = ::mmap(nullptr, kTraceHeaderSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (at != MAP_FAILED)
            m_header = static_cast<char*>(at);
    }

    long readHeader()
    {
        // The extra zero byte ends the text for strtol, as the 32 header bytes hold no terminator.
        char header[kTraceHeaderSize + 1] = {};
        if (m_header != nullptr)
            std::memcpy(header, m_header, kTraceHeaderSize);
        else if (::pread(m_fd, header, kTraceHeaderSize, 0) <= 0)
            return kTraceHeaderSize;
        long offset = std::strtol(header, nullptr, 10);
        // Unreadable or too small values become 32, so a line cannot overwrite the header.
        return offset < kTraceHeaderSize ? kTraceHeaderSize : offset;
    }

    void writeHeader(long offset)
    {
        char header[kTraceHeaderSize + 1];
        // Left-aligned to 31 characters plus the line feed, always 32 bytes: a shorter number
        // leaves no digits of a longer one behind.
        std::snprintf(header, sizeof header, "%-31ld\n", offset);
        if (m_header != nullptr) {
            std::memcpy(m_header, header, kTraceHeaderSize);
        } else if (::pwrite(m_fd, header, kTraceHeaderSize, 0) != kTraceHeaderSize) {
            // the trace never reports errors
        }
    }

    void lockFile()
    {
        // Waits until other processes release the file, and starts over when a signal interrupts
        // the wait.
        while (::fcntl(m_fd, F_SETLKW, &m_lock) != 0 && (errno == EINTR || errno == EAGAIN || errno == EACCES)) {
        }
    }

    // Shared files wrap: at the limit writing continues at offset 32 over the oldest lines.
    void writeShared(const std::string& line)
    {
        if (m_fd < 0)
            return;
        lockFile();
        // Read again under the lock for each line, because another process may have moved it since
        // the last one.
        long offset = readHeader();
        if (m_lMaxSize > 0 && offset >= m_lMaxSize) {
            if (::ftruncate(m_fd, offset) != 0) {
                // stale bytes past the offset are harmless
            }
            offset = kTraceHeaderSize;
        }
        if (::pwrite(m_fd, line.data(), line.size(), offset) == static_cast<ssize_t>(line.size()))
            writeHeader(offset + static_cast<long>(line.size()));
        ::fcntl(m_fd, F_SETLK, &m_unlock);
    }

    int m_fd = -1;
    char* m_header = nullptr; // the mapped header of a private file
    struct flock m_lock;
    struct flock m_unlock;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    int m_current_line = 0;
};

namespace {

class CTraceFileMgr {
public:
    ~CTraceFileMgr()
    {
        // The pause comes before the guard, so other threads can still log during these 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Guard g;
        while (m_pHead != nullptr) {
            CTraceFile* next = m_pHead->m_pNext;
            delete m_pHead;
            m_pHead = next;
        }
    }

    CTraceFile* open(const char* name, long maxSize, bool shared, int flushLines)
    {
        Guard g;
        for (CTraceFile* f = m_pHead; f != nullptr; f = f->m_pNext) {
            // A name already open gives back the existing file, and the other arguments are then
            // ignored. loadLocked therefore closes the old file before it opens one.
            if (f->m_pFileName == name)
                return f;
        }
        auto* file = new CTraceFile(name, maxSize, shared, flushLines);
        if (!file->open()) {
            delete file;
            return nullptr;
        }
        file->m_nCurrentFileId = ++m_cCount;
        file->m_pNext = m_pHead;
        m_pHead = file;
        return file;
    }

    // Compares addresses without touching the file, so a handle already closed can be tested. The
    // caller must hold the mutex, as this method does not take it.
    bool contains(CTraceFile* file)
    {
        for (CTraceFile* f = m_pHead; f != nullptr; f = f->m_pNext) {
            if (f == file)
                return true;
        }
        return false;
    }

    int write(CTraceFile* file, const timeval& now, const char* module, const char* levelName, const char* text)
    {
        Guard g;
        // The order matters: the magic number may be read only once the list has confirmed that
        // the file still exists.
        if (file == nullptr || !contains(file) || file->m_nMagicNumber != kTraceFileMagic)
            return -1;
        file->write(now, module, levelName, text);
        return 0;
    }

    void close(CTraceFile* file)
    {
        Guard g;
        // Walks the links rather than the files, so removing the head needs no case of its own. An
        // unknown handle ends at the null link and is ignored.
        CTraceFile** link = &m_pHead;
        while (*link != nullptr && *link != file)
            link = &(*link)->m_pNext;
        if (*link == nullptr)
            return;
        *link = file->m_pNext;
        delete file;
    }

    void refresh_settings(long maxSize, int flushLines)
    {
        Guard g;
        // Applies to every open file, not just the one whose opening led here.
        for (CTraceFile* f = m_pHead; f != nullptr; f = f->m_pNext)
            f->setSettings(maxSize, flushLines);
    }

private:
    CTraceFile* m_pHead = nullptr;
    int m_cCount = 0;
};

CTraceFileMgr& traceMgr()
{
    static CTraceFileMgr mgr;
    return mgr;
}

std::atomic<CTrace*> g_traceInstance {nullptr};

// The program's base name from the first word of its command line; "trace" when it cannot be read.
std::string programBaseName()
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/cmdline", static_cast<int>(::getpid()));
    FILE* f = std::fopen(path, "r");
    if (f == nullptr)
        return "trace";
    char cmd[256] = {};
    size_t n = std::fread(cmd, 1, sizeof cmd - 1, f);
    std::fclose(f);
    if (n == 0 || cmd[0] == '\0')
        return "trace";
    // The arguments in cmdline are separated by zero bytes, so the string ends after the first
    // one: "/usr/bin/abc" followed by options gives "abc" below.
    std::string first(cmd);
    size_t slash = first.rfind('/');
    if (slash != std::string::npos)
        first = first.substr(slash + 1);
    // A first word that ends in a slash leaves nothing behind it and falls back as well.
    return first.empty() ? "trace" : first;
}

} // namespace

// By the rules of is_written, 3 opens the log for levels 0 to 4 and 4 closes it. Without an
// option, or with an unknown one, the log stays closed.
int ParseTraceOption(int argc, const char* const* argv)
{
    if (argc >= 2 && argv[1] != nullptr) {
        if (std::strcmp(argv[1], "-debug") == 0)
            return 3;
        if (std::strcmp(argv[1], "-disable") == 0)
            return 4;
    }
    return 4;
}

void* _Open_Trace_Dev(const char* name, long max_size, bool shared, int flush_lines)
{
    return traceMgr().open(name, max_size, shared, flush_lines);
}

int _Write_Trace_Dev(void* handle, const char* module, const char* level_name, const char* text)
{
    // Takes its own time stamp; trace_string calls the manager directly to pass on the time it
    // chose the file by.
    return traceMgr().write(static_cast<CTraceFile*>(handle), zorv::wallClockNow(), module, level_name, text);
}

void _Close_Trace_Dev(void* handle)
{
    if (handle != nullptr)
        traceMgr().close(static_cast<CTraceFile*>(handle));
}

void _Refresh_Settings(long max_size, int flush_lines)
{
    traceMgr().refresh_settings(max_size, flush_lines);
}

// ---- CTrace ----

CTrace::CTrace() : m_lpszModule("Log"), m_processid(static_cast<int>(::getpid())) {}

CTrace::~CTrace()
{
    if (m_hTrace != nullptr)
        _Close_Trace_Dev(m_hTrace);
}

CTrace* CTrace::instance()
{
    CTrace* t = g_traceInstance.load(std::memory_order_acquire);
    if (t != nullptr)
        return t;
    Guard g;
    // Looked up again under the mutex, as another thread may have made the object since the first
    // check.
    t = g_traceInstance.load(std::memory_order_relaxed);
    if (t == nullptr) {
        t = new CTrace();
        t->loadLocked(nullptr);
        // Published after the file is open; the release pairs with the acquire above, so a thread
        // that sees the pointer sees a finished object.
        g_traceInstance.store(t, std::memory_order_release);
    }
    return t;
}

bool CTrace::is_written(unsigned long level)
{
    const int limit = g_logLevel.load(std::memory_order_relaxed);
    if (level > 4 || limit == 4)
        return false;
    return !(limit == 2 && level > 2);
}

void CTrace::trace_string(unsigned long level, const char* text)
{
    // The level is tested before the mutex is taken, so suppressed lines do not wait for other
    // threads.
    if (!is_written(level) || text == nullptr)
        return;
    Guard g;
    if (m_hTrace == nullptr)
        return;

    // A new day starts a new file before its first line, so every line sits in the file of its own date.
    const timeval now = zorv::wallClockNow();
    time_t secs = now.tv_sec;
    struct tm t {};
    ::localtime_r(&secs, &t);
    if (t.tm_mday != m_iCurrInfoDay || t.tm_mon + 1 != m_iCurrInfoMonth) {
        // Set before loadLocked, which then finds the date unchanged and starts with the file
        // number 0 given here.
        m_iCurrInfoDay = t.tm_mday;
        m_iCurrInfoMonth = t.tm_mon + 1;
        m_iCurrCount = 0;
        loadLocked(m_hTrace);
        if (m_hTrace == nullptr)
            return;
    }

    const char* levelName = level < 4 ? g_logLevelEntry[level] : "Info";
    // The same time that chose the file stamps the line, so midnight cannot fall between the two.
    traceMgr().write(m_hTrace, now, m_lpszModule.c_str(), levelName, text);

    // Checked after the write: the line that met the limit is already stored, and the following
    // one goes to the new file.
    if (m_hTrace->m_bMaxReached)
        loadLocked(m_hTrace);
}

void CTrace::load(void* handle)
{
    Guard g;
    loadLocked(static_cast<CTraceFile*>(handle));
}

void CTrace::loadLocked(void* handle)
{
    // A null handle means open if nothing is open yet; passing the current handle forces a change
    // of file.
    if (handle == nullptr && m_hTrace != nullptr)
        return;
    const std::string dir = get_trace_dir();
    zorv::makeDirs(dir, 0755);

    const timeval now = zorv::wallClockNow();
    time_t secs = now.tv_sec;
    struct tm t {};
    ::localtime_r(&secs, &t);

    std::string name;
    char buf[1024];
    if (m_lpszPrivateInfo == nullptr) {
        if (t.tm_mday != m_iCurrInfoDay || t.tm_mon + 1 != m_iCurrInfoMonth) {
            m_iCurrInfoDay = t.tm_mday;
            m_iCurrInfoMonth = t.tm_mon + 1;
            m_iCurrCount = 0;
        }
        std::snprintf(buf, sizeof buf, "%s/%s_info_%02d%02d%04d_%d.%d.log", dir.c_str(), get_process_name().c_str(),
                      t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, m_iCurrCount, m_processid);
        name = buf;
        std::printf("log path: %s\n", name.c_str());
        std::fflush(stdout);
        // Numbers run from 0 to 9 and then start over. The eleventh file of a day thus takes the
        // name of the first and empties it, which bounds a process to about ten files of 20 MiB a
        // day.
        m_iCurrCount = (m_iCurrCount + 1) % kTraceFilesPerDay;
    } else if (m_bShared) {
        std::snprintf(buf, sizeof buf, "%s/%s", dir.c_str(), m_lpszPrivateInfo);
        name = buf;
    } else {
        std::snprintf(buf, sizeof buf, "%s/%s.%d", dir.c_str(), m_lpszPrivateInfo, m_processid);
        name = buf;
    }

    if (handle != nullptr) {
        _Close_Trace_Dev(handle);
        // The closed file is deleted, so the member must not keep pointing to it if the next open
        // fails.
        if (handle == m_hTrace)
            m_hTrace = nullptr;
    }
    m_hTrace = static_cast<CTraceFile*>(_Open_Trace_Dev(name.c_str(), kTraceMaxSize, m_bShared != 0, kTraceFlushLines));
    read_config();
}

void CTrace::read_config() { _Refresh_Settings(kTraceMaxSize, kTraceFlushLines); }

void CTrace::refresh_trace_config() { read_config(); }

std::string CTrace::get_trace_dir() const { return zorv::devicePath("/log/gridd"); }

std::string CTrace::get_process_name() const
{
    // Read once and kept, since each new file name asks for it.
    static const std::string name = programBaseName();
    return name;
}

std::string CTrace::current_file_name() const
{
    Guard g;
    return m_hTrace != nullptr ? m_hTrace->m_pFileName : std::string();
}

void CTrace::reset_for_test()
{
    Guard g;
    if (m_hTrace != nullptr) {
        _Close_Trace_Dev(m_hTrace);
        m_hTrace = nullptr;
    }
    m_iCurrCount = 0;
    // Day 0 matches no date, so loadLocked treats the current day as new and numbers from 0.
    m_iCurrInfoDay = 0;
    m_iCurrInfoMonth = 0;
    loadLocked(nullptr);
}

// ---- CLogRecorder ----

CTrace::CLogRecorder::CLogRecorder(char* buffer, unsigned long size) : m_lpszBuf(buffer), m_dwSize(size)
{
    reset();
}

void CTrace::CLogRecorder::reset()
{
    // Clears the whole buffer, so the text is terminated even before anything is appended.
    if (m_lpszBuf != nullptr && m_dwSize > 0)
        std::memset(m_lpszBuf, 0, m_dwSize);
    m_dwPos = 0;
    m_bHex = 0;
}

// Appends formatted text, keeping the last 64 bytes of the buffer free: what does not fit is cut.
void CTrace::CLogRecorder::append(const char* format, ...)
{
    if (m_lpszBuf == nullptr || m_dwSize <= 64)
        return;
    // A buffer of 1024 bytes takes 960 characters of text; one of 64 bytes or less takes none.
    const unsigned long limit = m_dwSize - 64;
    if (m_dwPos >= limit)
        return;
    const unsigned long room = limit - m_dwPos;
    va_list args;
    va_start(args, format);
    // vsnprintf counts the terminator in its size, hence room + 1; that byte falls into the 64
    // kept free.
    int n = std::vsnprintf(m_lpszBuf + m_dwPos, room + 1, format, args);
    va_end(args);
    if (n <= 0)
        return;
    // The return value is the uncut length: with room for 10 and a text of 25, the position moves
    // by 10.
    m_dwPos += static_cast<unsigned long>(n) < room ? static_cast<unsigned long>(n) : room;
    m_lpszBuf[m_dwPos] = '\0';
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(int v)
{
    // Plain hexadecimal for int, without prefix or padding, unlike unsigned int: 26 appears as 1a
    // here and as 0x0000001a there. The mode is cleared afterwards, so hex has to precede each
    // number it is meant for.
    if (m_bHex)
        append("%x", static_cast<unsigned int>(v));
    else
        append("%d", v);
    m_bHex = 0;
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(unsigned int v)
{
    if (m_bHex)
        append("0x%08x", v);
    else
        append("%u", v);
    m_bHex = 0;
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(long v)
{
    if (m_bHex)
        append("0x%lx", static_cast<unsigned long>(v));
    else
        append("%ld", v);
    m_bHex = 0;
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(unsigned long v)
{
    if (m_bHex)
        append("0x%lx", v);
    else
        append("%lu", v);
    m_bHex = 0;
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(long long v)
{
    if (m_bHex)
        append("0x%llx", static_cast<unsigned long long>(v));
    else
        append("%lld", v);
    m_bHex = 0;
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(unsigned long long v)
{
    if (m_bHex)
        append("0x%llx", v);
    else
        append("%llu", v);
    m_bHex = 0;
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(double v)
{
    // Leaves the hex mode set, as text does, so it still applies to the next integer.
    append("%f", v);
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(const char* text)
{
    // Null is replaced because passing it to %s is undefined.
    append("%s", text != nullptr ? text : "(null)");
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(const void* pointer)
{
    append("0x%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
    m_bHex = 0;
    return *this;
}

CTrace::CLogRecorder& CTrace::CLogRecorder::operator<<(Ordix ordix)
{
    // A value other than hex switches back to decimal.
    m_bHex = ordix == hex ? 1 : 0;
    return *this;
}

} // namespace ZORV_VNTC
