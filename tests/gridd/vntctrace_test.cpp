/*
 * Checks the trace log from the option that turns it on to the system calls a line costs. The
 * fixture gives a test its own root, a clock it can move and a freshly reset trace object; tests
 * then log through the macro and read the file back past its 32-byte header, which holds the
 * file's end offset as text. Small scope objects redirect standard output or cap the file size and
 * undo this when they go. The last tests use the real clock path and child processes, because a
 * system-call filter cannot be taken off again and a clock set elsewhere needs a second process.
 */
#include "vntctrace.h"

#include "temproot.h"
#include "wallclock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <csignal>
#include <regex>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>
#endif

using namespace ZORV_VNTC;

namespace {

// 14 March 2025 10:20:30.456 UTC
constexpr time_t kMarch14 = 1741947630;

// The trace object, its level limit and the clock source are global to the process, so SetUp and
// TearDown both put them into a known state. The order in SetUp matters: clock and level are in
// place before the reset.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        setClock(kMarch14, 456000);
        // The source reads m_now at each call, so a later setClock takes effect without installing
        // it again. It holds this and must be removed before the fixture goes.
        zorv::setWallClockSource([this] { return timeval {m_now.tv_sec, m_now.tv_usec}; });
        g_logLevel = 3;
        CTrace::instance()->reset_for_test();
    }

    void TearDown() override
    {
        g_logLevel = 4;
        zorv::setWallClockSource(nullptr);
        CTrace::instance()->reset_for_test(); // leave no file open in the removed root
    }

    void setClock(time_t secs, long usec)
    {
        m_now.tv_sec = secs;
        m_now.tv_usec = usec;
    }

    std::string dir() const { return m_root.at("/log/gridd"); }

    // The process id is part of the name, so a forked child calling this would get a different
    // path from its parent.
    std::string fileFor(const char* mmddyyyy, int number) const
    {
        return dir() + "/gridd_tests_info_" + mmddyyyy + "_" + std::to_string(number) + "." + std::to_string(::getpid())
               + ".log";
    }

    // The lines of a trace file after its 32-byte header.
    static std::vector<std::string> lines(const std::string& path)
    {
        const std::string all = zorv::test::readFile(path);
        std::vector<std::string> out;
        if (all.size() < 32)
            return out;
        size_t pos = 32;
        while (pos < all.size()) {
            size_t nl = all.find('\n', pos);
            // A last line without a newline is kept, so a line cut short still shows up in the
            // count.
            if (nl == std::string::npos)
                nl = all.size();
            out.push_back(all.substr(pos, nl - pos));
            pos = nl + 1;
        }
        return out;
    }

    zorv::test::TempRoot m_root;
    timeval m_now {};
};

// Keeps standard output out of the test log while many lines are echoed.
class QuietStdout {
public:
    QuietStdout()
    {
        // Text buffered before the switch belongs to the old output and is flushed there. The
        // destructor flushes again before it switches back, or the buffered echo would end up in
        // the test log.
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDOUT_FILENO);
        ::close(devnull);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved;
};

// Standard output into a pipe while the object lives; what arrived, once it is gone.
class CapturedStdout {
public:
    // Nothing reads the pipe until restore, so the output produced while the object lives has to
    // fit into the pipe's buffer, or the writer would block.
    CapturedStdout()
    {
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        if (::pipe(m_pipe) == 0)
            ::dup2(m_pipe[1], STDOUT_FILENO);
    }
    ~CapturedStdout() { restore(); }

    // Puts standard output back first and then closes the other write end; only with both gone
    // does the read loop see the end of the data. A second call, such as the one from the
    // destructor, finds m_saved at -1 and returns the text already collected.
    std::string restore()
    {
        if (m_saved < 0)
            return m_text;
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
        m_saved = -1;
        ::close(m_pipe[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_pipe[0], buffer, sizeof buffer)) > 0)
            m_text.append(buffer, static_cast<size_t>(n));
        ::close(m_pipe[0]);
        return m_text;
    }

private:
    int m_saved = -1;
    int m_pipe[2] = {-1, -1};
    std::string m_text;
};

// Files of this process may not grow past `bytes` while the object lives, as on a file system that is full: a
// write there fails (EFBIG, the signal ignored) and moves nothing.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Without this the first write past the limit would raise SIGXFSZ and end the process
        // instead of failing with EFBIG.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool set() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

TEST(TraceOption, DebugWritesEverythingAndAnythingElseNothing)
{
    struct Case {
        std::vector<const char*> argv;
        int level;
    };
    // The option has to match exactly: "-debugx" leaves the level at 4 just as no option does.
    const Case cases[] = {{{"gridd"}, 4},
                          {{"gridd", "-debug"}, 3},
                          {{"gridd", "-disable"}, 4},
                          {{"gridd", "-verbose"}, 4},
                          {{"gridd", "-debugx"}, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(c.level, ParseTraceOption(static_cast<int>(c.argv.size()), c.argv.data())) << c.argv.back();
}

TEST_F(TraceTest, LevelLimitSelectsTheLinesWritten)
{
    struct Case {
        int limit;
        std::vector<bool> written; // levels 0 to 3
    };
    // Limit 4 writes none of the four levels, 3 and 2 write the levels up to their own number, and
    // 0 writes all four. Level 5 is refused under each of these limits.
    const Case cases[] = {{4, {false, false, false, false}},
                          {3, {true, true, true, true}},
                          {2, {true, true, true, false}},
                          {0, {true, true, true, true}}};
    for (const Case& c : cases) {
        g_logLevel = c.limit;
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(c.written[static_cast<size_t>(level)], CTrace::is_written(static_cast<unsigned long>(level)))
                << "limit " << c.limit << " level " << level;
        EXPECT_FALSE(CTrace::is_written(5));
    }

    // With limit 2 only level 3 is held back. The info line disappears while error and debug pass,
    // so the order of the levels is not the one their names suggest.
    g_logLevel = 2;
    CTrace::instance()->reset_for_test();
    VNTC_LOG(kTraceError, "first");
    VNTC_LOG(kTraceInfo, "hidden");
    VNTC_LOG(kTraceDebug, "second");
    const std::vector<std::string> written = lines(CTrace::instance()->current_file_name());
    ASSERT_EQ(2u, written.size());
    EXPECT_NE(std::string::npos, written[0].find("Error:vntctrace_test.cpp : "));
    EXPECT_NE(std::string::npos, written[1].find(" second"));
}

TEST_F(TraceTest, LineFormatCarriesDateProcessThreadLevelAndSource)
{
    // The expected source line is the one directly below this statement, so nothing may be put
    // between it and the log call. The hex mark applies to one operand: the first 26 prints as
    // 0x0000001a, the second as 26.
    const int line = __LINE__ + 1;
    VNTC_LOG(kTraceDebug, "value " << 42 << " hex " << CTrace::hex << 26u << " then " << 26u);
    const std::vector<std::string> written = lines(fileFor("03142025", 0));
    ASSERT_EQ(1u, written.size());
    const std::regex format("\\[03/14/2025 10:20:30\\.456 pid=" + std::to_string(::getpid())
                            + " tid=[0-9]+\\] Debug:vntctrace_test\\.cpp : " + std::to_string(line)
                            + " value 42 hex 0x0000001a then 26");
    EXPECT_TRUE(std::regex_match(written[0], format)) << written[0];
}

TEST_F(TraceTest, TextBeyond960CharactersIsCut)
{
    const std::string longText(2000, 'x');
    char buffer[1024];
    CTrace::CLogRecorder rec(buffer, sizeof buffer);
    // The first operand already fills the 960 characters, so "tail" must leave no trace although
    // the buffer has room for 1024.
    rec << longText.c_str() << "tail";
    EXPECT_EQ(960u, std::strlen(buffer));

    VNTC_LOG(kTraceInfo, longText.c_str());
    const std::vector<std::string> written = lines(CTrace::instance()->current_file_name());
    ASSERT_EQ(1u, written.size());
    // The cut counts from behind the level name, so the 960 characters include the source file
    // name and line number and leave less for the message itself.
    const size_t textStart = written[0].find("Info:") + 5;
    EXPECT_EQ(960u, written[0].size() - textStart);
}

TEST_F(TraceTest, RecorderOperands)
{
    char buffer[1024];
    CTrace::CLogRecorder rec(buffer, sizeof buffer);
    // Character types print as numbers, so char 65 gives "65" and not "A". Hex depends on the
    // operand type: int 255 gives "ff" without a prefix, long 10 gives "0xa". Each hex mark is
    // used up by the operand after it, which is why the flag is clear at the end.
    rec << static_cast<char>(65) << " " << static_cast<unsigned char>(200) << " " << static_cast<short>(-3) << " "
        << CTrace::hex << 255 << " " << 255 << " " << CTrace::hex << 10L << " " << 2.5 << " "
        << reinterpret_cast<const void*>(0x1f);
    EXPECT_STREQ("65 200 -3 ff 255 0xa 2.500000 0x1f", buffer);
    EXPECT_FALSE(rec.get_hex_flag());
}

TEST_F(TraceTest, NothingIsWrittenWithoutDebugButTheFileExists)
{
    g_logLevel = 4;
    CTrace::instance()->reset_for_test();
    VNTC_LOG(kTraceError, "must not appear");
    const std::string path = fileFor("03142025", 0);
    ASSERT_TRUE(zorv::test::fileExists(path));
    // The header is "32", 29 spaces and a newline, 32 bytes together. Its number counts the header
    // itself, so an empty log names 32 as its end.
    EXPECT_EQ(std::string("32") + std::string(29, ' ') + "\n", zorv::test::readFile(path));
}

TEST_F(TraceTest, ALineTheFileCannotTakeStillReachesStandardOutput)
{
    VNTC_LOG(kTraceDebug, "stored before");
    const std::string path = fileFor("03142025", 0);
    const long size = zorv::test::fileSize(path);
    ASSERT_GT(size, 32);
    // Output is captured before the limit is set. The limit applies to regular files and not to
    // pipes, so the echo gets through even when the test's own output goes to a file.
    CapturedStdout out;
    {
        // The limit equals the present size, so the next append starts right at it and fails as a
        // whole instead of storing part of the line.
        FileSizeLimit full(static_cast<rlim_t>(size));
        ASSERT_TRUE(full.set());
        VNTC_LOG(kTraceError, "flash write failed: lost on a full disk");
    }
    const std::string echoed = out.restore();
    EXPECT_NE(std::string::npos, echoed.find("Error:vntctrace_test.cpp : ")) << echoed;
    EXPECT_NE(std::string::npos, echoed.find("flash write failed: lost on a full disk")) << echoed;

    // The file goes on after the line it could not take, its header naming its own end.
    VNTC_LOG(kTraceDebug, "stored after");
    const std::vector<std::string> written = lines(path);
    ASSERT_EQ(2u, written.size());
    EXPECT_NE(std::string::npos, written[0].find("stored before"));
    EXPECT_NE(std::string::npos, written[1].find("stored after"));
    const std::string all = zorv::test::readFile(path);
    // The number ends at the first space of the header, where strtol stops. It must equal the real
    // size, so the failed line may not have been counted.
    EXPECT_EQ(static_cast<long>(all.size()), std::strtol(all.substr(0, 32).c_str(), nullptr, 10));
}

TEST_F(TraceTest, ANewDayStartsFileNumberZeroOfTheNewDate)
{
    // 10:20:30 plus 13 h 39 min 29 s is 23:59:59; two seconds more reach 00:00:01 on 15 March.
    setClock(kMarch14 + 13 * 3600 + 39 * 60 + 29, 0); // 23:59:59
    CTrace::instance()->reset_for_test();
    VNTC_LOG(kTraceDebug, "before midnight");
    setClock(kMarch14 + 13 * 3600 + 39 * 60 + 31, 0); // 00:00:01 next day
    VNTC_LOG(kTraceDebug, "after midnight");

    const std::vector<std::string> old = lines(fileFor("03142025", 0));
    const std::vector<std::string> fresh = lines(fileFor("03152025", 0));
    ASSERT_EQ(1u, old.size());
    ASSERT_EQ(1u, fresh.size());
    EXPECT_NE(std::string::npos, old[0].find("before midnight"));
    EXPECT_NE(std::string::npos, fresh[0].find("[03/15/2025 00:00:01.000"));
    EXPECT_EQ(fileFor("03152025", 0), CTrace::instance()->current_file_name());
}

TEST_F(TraceTest, A20MiBFileIsFollowedByTheNextNumber)
{
    const long limit = 20L * 1024 * 1024;
    const std::string text(900, 'y');
    {
        QuietStdout quiet;
        // The loop ends once the trace object names another file. That takes some twenty thousand
        // lines, hence the silenced output.
        while (CTrace::instance()->current_file_name() == fileFor("03142025", 0))
            VNTC_LOG(kTraceDebug, text.c_str());
    }
    const long first = zorv::test::fileSize(fileFor("03142025", 0));
    EXPECT_GE(first, limit);
    // The line that crosses the limit is still stored whole, so the file may end a little above 20
    // MiB, by less than 2 KiB.
    EXPECT_LT(first, limit + 2 * 1024);
    EXPECT_EQ(fileFor("03142025", 1), CTrace::instance()->current_file_name());

    // The header of the full file names its own end.
    const std::string header = zorv::test::readFile(fileFor("03142025", 0)).substr(0, 32);
    EXPECT_EQ(first, std::strtol(header.c_str(), nullptr, 10));

    VNTC_LOG(kTraceDebug, "into the second file");
    const std::vector<std::string> second = lines(fileFor("03142025", 1));
    // The switch comes right after the line that filled file 0. If it came with the following
    // line, the loop's last line would already be in file 1 and two would be found.
    ASSERT_EQ(1u, second.size());
    EXPECT_NE(std::string::npos, second[0].find("into the second file"));
}

// --- what a line costs --------------------------------------------------------------------------------------------

#if defined(__x86_64__)
// Read and write calls this thread has made (/proc/thread-self/io), read with the calls alone: the stdio buffer
// would look the file up.
struct IoCalls {
    // -1 stays when the counters cannot be read.
    long long reads = -1;
    long long writes = -1;
};

IoCalls ioCalls()
{
    IoCalls c;
    // Zero-filled and read one byte short, so the text is terminated for strstr. The offset 7 used
    // below is the length of "syscr: " and "syscw: ".
    char text[512] = {};
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return c;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return c;
    if (const char* r = std::strstr(text, "syscr: "))
        c.reads = std::atoll(r + 7);
    if (const char* w = std::strstr(text, "syscw: "))
        c.writes = std::atoll(w + 7);
    return c;
}

// From here on a call that looks a file up by its name or descriptor (the stat family) ends the process.
bool forbidLookUps()
{
    // The program loads the call number and compares it with each listed one. A match falls
    // through to the kill; a mismatch jumps over that one instruction to the next comparison, and
    // the allow at the end takes whatever is left. The filter cannot be removed once it is set, so
    // this belongs in a child process.
    std::vector<sock_filter> f;
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (unsigned nr : {unsigned {__NR_stat}, unsigned {__NR_fstat}, unsigned {__NR_lstat},
                        unsigned {__NR_newfstatat}, unsigned {__NR_statx}}) {
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program {static_cast<unsigned short>(f.size()), f.data()};
    // An unprivileged process may install a filter only after giving up new privileges, so the
    // order of the two calls is fixed.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}
#endif

// The device clock runs a year and a half ahead of the host, as an offset file (the simulation's clock); "-debug"
// traces every line. A hundred lines are written in a child process in which looking a file up ends the process.
TEST_F(TraceTest, ALineIsOneWriteToTheFileAndLooksNothingUp)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the system-call filter of this test is written for x86-64";
#else
    // The fixture's fixed source would bypass the offset file whose cost is measured here.
    zorv::setWallClockSource(nullptr);
    timeval host {};
    ::gettimeofday(&host, nullptr);
    const time_t ahead = host.tv_sec + 86400 * 550;
    ASSERT_EQ(0, zorv::setWallClock(timeval {ahead, 0}));
    char year[16];
    struct tm t {};
    ::gmtime_r(&ahead, &t);
    std::snprintf(year, sizeof year, "/%04d ", t.tm_year + 1900);

    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    // Held by pointer so that the parent can restore its output before the assertions print, while
    // the child keeps writing to /dev/null.
    auto quiet = std::make_unique<QuietStdout>();
    VNTC_LOG(kTraceInfo, "the first line of the device's day"); // opens that day's file
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        VNTC_LOG(kTraceInfo, "before the filter"); // the child's own look at the clock
        if (!forbidLookUps())
            ::_exit(2);
        // Two readings in a row show what a reading costs. If reads go r, r + 1 and, after 100
        // lines with one read each, r + 102, the result is 101 - 1 = 100. The child leaves through
        // _exit so that it runs neither the parent's test code nor its buffered output again.
        const IoCalls empty = ioCalls();
        const IoCalls before = ioCalls();
        for (int i = 0; i < 100; ++i)
            VNTC_LOG(kTraceInfo, "line " << i);
        const IoCalls after = ioCalls();
        // Each measurement costs one read itself.
        const long long perLine[2] = {after.writes - before.writes - (before.writes - empty.writes),
                                      after.reads - before.reads - (before.reads - empty.reads)};
        if (::write(pipeFds[1], perLine, sizeof perLine) != static_cast<ssize_t>(sizeof perLine))
            ::_exit(3);
        ::_exit(0);
    }
    quiet.reset();
    ASSERT_GT(child, 0);
    ::close(pipeFds[1]);
    long long calls[2] = {-1, -1};
    // The parent's own write end is closed by now, so a child that was killed gives end of file
    // here instead of a wait without end.
    const ssize_t got = ::read(pipeFds[0], calls, sizeof calls);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no system-call filter here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child ended with " << (WIFSIGNALED(status) ? "signal " : "status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << ": a line looked a file up";
    ASSERT_EQ(static_cast<ssize_t>(sizeof calls), got);
    // The totals cover all 100 lines. Exactly 200 writes leave no room for a separate header write
    // with each line, yet the header is checked below.
    EXPECT_EQ(200, calls[0]) << "one write to the file and one to standard output a line";
    EXPECT_LE(calls[1], 100) << "at most one read a line: whether the clock was set";

    const std::vector<std::string> written = lines(CTrace::instance()->current_file_name());
    // One line from the parent, one from the child before the filter and the hundred measured
    // ones, all in the file the parent opened.
    ASSERT_EQ(102u, written.size());
    for (const std::string& line : written)
        EXPECT_NE(std::string::npos, line.find(year)) << line;
    EXPECT_NE(std::string::npos, written.back().find("line 99"));
    const std::string header = zorv::test::readFile(CTrace::instance()->current_file_name()).substr(0, 32);
    EXPECT_EQ(zorv::test::fileSize(CTrace::instance()->current_file_name()), std::strtol(header.c_str(), nullptr, 10))
        << "the header names the end";
#endif
}

// The clock another process sets is the clock of this process's next line.
TEST_F(TraceTest, AClockSetByAnotherProcessStampsTheNextLine)
{
    zorv::setWallClockSource(nullptr);
    // -1 does not count as a normal exit, so a failed fork or waitpid also fails the assertion
    // after the block.
    int status = -1;
    {
        QuietStdout quiet;
        VNTC_LOG(kTraceInfo, "host time");
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(zorv::setWallClock(timeval {kMarch14, 0}) == 0 ? 0 : 1);
        if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            VNTC_LOG(kTraceInfo, "device time");
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A line of another day: the next one starts the file of its own date.
    EXPECT_EQ(fileFor("03142025", 0), CTrace::instance()->current_file_name());
    const std::vector<std::string> written = lines(fileFor("03142025", 0));
    ASSERT_EQ(1u, written.size());
    // The seconds are left out because the clock runs on from 10:20:30.
    EXPECT_NE(std::string::npos, written[0].find("[03/14/2025 10:20:")) << written[0];
    EXPECT_NE(std::string::npos, written[0].find("device time")) << written[0];
}

} // namespace
