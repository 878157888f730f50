/*
 * Starts the daemon and keeps its main thread alive. GriddMain sets the log level, takes a lock on
 * a pid file named after the executable, and only then initializes the driver, so a second
 * instance leaves before it reaches that step. The general record is read from flash into the
 * shared VR_State, which later log lines read, and the input boards, controllers and board link
 * come up after it. The final loop waits for the power-up state to advance and sends the ready
 * report. main_split stands apart from this path and sorts a console line into a command kind.
 */
#include "main.h"

#include "data_common.h"
#include "devicepath.h"
#include "driverutil.h"
#include "inputSource.h"
#include "mcuasyntask.h"
#include "registermap.h"
#include "stubutil.h"
#include "tprocess_ctl.h"
#include "tshl_ctl.h"
#include "vntctrace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ZORV_VNTC {

using namespace zorv;

namespace {

constexpr int kVersion[4] = {1, 1, 0, 0};

void logAddress(const char* text) { VNTC_LOG(kTraceInfo, text << IpAddressText(Data_Global::getInstance()->VR_State)); }

// Held open for the whole life of the process: the lock lasts as long as the descriptor.
int g_lockFd = -1;

} // namespace

// Reads the name from the /proc link rather than argv[0], so it does not depend on how the process
// was started. On failure `name` stays as it was, and runSingleInstance relies on that by testing
// for an empty string.
VNTC_RESULT getCurrentExeName(std::string& name)
{
    char target[1024] = {};
    const ssize_t n = ::readlink("/proc/self/exe", target, sizeof target);
    // readlink adds no terminator and does not report a cut, so a result that fills the buffer
    // counts as failure; shorter ones end in the zeroed bytes.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target))
        return VNTC_E_FAIL;
    const char* slash = std::strrchr(target, '/');
    if (slash == nullptr)
        return VNTC_E_FAIL;
    name = slash + 1;
    return VNTC_OK;
}

// Returns false only when another process holds the lock; other failures end the process with
// status 1.
bool runSingleInstance()
{
    std::string name;
    getCurrentExeName(name);
    if (name.empty()) {
        VNTC_LOG(kTraceError, "process name is empty.");
        std::exit(1);
    }
    const std::string dir = zorv::devicePath("/var/run");
    zorv::makeDirs(dir, 0755);
    const std::string path = dir + "/" + name + ".pid";
    // Opened without O_TRUNC because the lock is not held yet, and truncating here would erase the
    // running instance's pid.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        VNTC_LOG(kTraceError, "Open file failed, error : " << std::strerror(errno));
        std::exit(1);
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 reaches to the end of the file however it grows, so the lock also covers the
    // pid written below.
    lock.l_len = 0;
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
        const int err = errno;
        if (err == EACCES || err == EAGAIN) {
            VNTC_LOG(kTraceError, "already locked ," << path << " error : " << std::strerror(err));
            ::close(fd);
            return false;
        }
        // Without the lock a second daemon could run beside this one.
        VNTC_LOG(kTraceError, "lock failed ," << path << " error : " << std::strerror(err));
        std::exit(1);
    }
    char pid[32];
    const int len = std::snprintf(pid, sizeof pid, "%d", static_cast<int>(::getpid()));
    // Emptying the file first matters when the new pid is shorter: 678 written over 12345 would
    // read 67845.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid, static_cast<size_t>(len), 0) != len) {
        VNTC_LOG(kTraceError, "Write file failed, file : ," << path << " error : " << std::strerror(errno));
        ::close(fd);
        std::exit(1);
    }
    g_lockFd = fd;
    return true;
}

JSHL_Console_Type_e main_split(char* line, char rows[][256])
{
    if (line == nullptr)
        return JSHL_Invalid;
    if (std::strcmp(line, "quit") == 0)
        return JSHL_TYPE_EXIT;
    if (std::strcmp(line, "cmd --help") == 0)
        return JSHL_CMDALL;
    if (std::strcmp(line, "cmd --krx") == 0)
        return JSHL_CMDKRX;
    JSHL_Console_Type_e kind;
    // The word may stand anywhere and the first match wins, so "cmd read 1" is a read.
    if (std::strstr(line, "read") != nullptr)
        kind = JSHL_CMD_READ;
    else if (std::strstr(line, "write") != nullptr)
        kind = JSHL_CMD_WRITE;
    else if (std::strstr(line, "cmd") != nullptr)
        kind = JSHL_CMDOffset;
    else
        return JSHL_Invalid;
    int pieces = 0;
    char* save = nullptr;
    for (char* piece = ::strtok_r(line, " ", &save); piece != nullptr; piece = ::strtok_r(nullptr, " ", &save))
        std::snprintf(rows[pieces++], 256, "%s\n", piece);
    // The count includes the command word: "read 10" gives 2 and is refused, "read 10 4" gives 3
    // and passes.
    if (kind == JSHL_CMD_READ && pieces < 3) {
        std::printf("invalid read command,less paras\n");
        return JSHL_Invalid;
    }
    if (kind == JSHL_CMD_WRITE && pieces < 3) {
        std::printf("invalid write command,less paras\n");
        return JSHL_Invalid;
    }
    return kind;
}

int GriddMain(int argc, char** argv)
{
    g_logLevel = ParseTraceOption(argc, argv);
    CTrace::instance(); // the first trace file exists whatever the level
    std::printf("%s, %d\n", argc > 1 ? argv[1] : "", g_logLevel.load());
    VNTC_LOG(kTraceDebug, "===================================================");
    VNTC_LOG(kTraceWarning,
             "Version:" << kVersion[0] << "." << kVersion[1] << "." << kVersion[2] << "." << kVersion[3]);
    std::printf("Version:%d.%d.%d.%d\n", kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
    std::fflush(stdout);

    VNTC_LOG(kTraceDebug, "begin gridd");
    zorv::makeDirs(zorv::devicePath("/tmp/gridd"), 0755);

    if (!runSingleInstance()) {
        VNTC_LOG(kTraceWarning, "Process is already running");
        if (!CTrace::is_written(kTraceWarning))
            std::fprintf(stderr, "Process is already running\n");
        return 1;
    }

    DriverUtil* driver = DriverUtil::getInstance();
    driver->initialize();
    ::usleep(100 * 1000);

    VNTC_LOG(kTraceDebug, "InputBoardInit begin...");
    VNTC_LOG(kTraceInfo, "mian : RK7P  000.");
    driver->ReadRecordFromFlash(kFlashGeneralRecord, Data_Global::getInstance()->VR_State);
    logAddress("main : 00 read flash ipaddr:");

    InputSource::getInstance()->InputBoardInit();
    VNTC_LOG(kTraceInfo, "mian : RK7P  111.");

    Tprocess_ctl::getInstance()->initialize();
    Tshl_ctl::getInstance()->initialize();
    VNTC_LOG(kTraceInfo, "main : RK7P  222.");

    StubUtil::getInstance()->initialize();
    VNTC_LOG(kTraceInfo, "main : RK7P DhcpEn:" << Data_Global::getInstance()->VR_State.DhcpEn);
    VNTC_LOG(kTraceInfo, "main : RK7P  22200.");

    driver->GetSysVersion();
    VNTC_LOG(kTraceInfo, "main : RK7P  333.");

    if (!StubUtil::getInstance()->creatKRXComm())
        VNTC_LOG(kTraceError, "creatKRXComm error:" << 0);
    VNTC_LOG(kTraceInfo, "main : RK7P  444.");
    ::usleep(100 * 1000);

    McuAsynTask::instance()->Init();

    // The general record is owned by the change worker from here on: only the log lines remain of the re-reads.
    logAddress("main : read flash ipaddr:");
    VNTC_LOG(kTraceInfo, "main : RK7P 00 DhcpEn:" << Data_Global::getInstance()->VR_State.DhcpEn);

    Data_Global* global = Data_Global::getInstance();
    for (;;) {
        // Set again on each pass, because a failed exchange overwrites it with the current state.
        // A successful one moves the state on, so the report is not repeated every five seconds.
        uint8_t expected = kPowerUpPanelSent;
        if (global->fpga_load_finish.compare_exchange_strong(expected, kPowerUpReady)) {
            const uint8_t ready = 1;
            Tprocess_ctl::SendParaToFpx(zorv::reg::kReadyReport, &ready, 1);
            logAddress("main : read flash ipaddr:");
        }
        ::sleep(5);
    }
}

} // namespace ZORV_VNTC
