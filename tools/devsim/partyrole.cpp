#include "partyrole.h"

#include "devicepath.h"
#include "ipcheader.h"
#include "qipcclient.h"
#include "toolframe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sched.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace zorv::devsim {

namespace {

constexpr auto kConnectRetry = std::chrono::milliseconds(50);

// One role while it serves: its connection, the thread that waits on it, its log.
struct RunningRole {
    const PartyRole* role = nullptr;
    uint32_t task = 0;
    ipc::QipcClient client;
    std::thread loop;
    int logFd = -1;
    bool echo = false;
};

std::mutex g_echoMutex;

std::string timestamp()
{
    timeval tv {};
    ::gettimeofday(&tv, nullptr);
    std::tm tm {};
    const time_t seconds = tv.tv_sec;
    ::localtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "[%04d-%02d-%02d %02d:%02d:%02d.%03d] ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(tv.tv_usec / 1000));
    return text;
}

// The time stamp of a log line, appended: the date and time are formatted once a second, the milliseconds each time.
void appendTimestamp(std::string& line)
{
    thread_local time_t second = -1;
    thread_local char text[64] = {};
    timeval tv {};
    ::gettimeofday(&tv, nullptr);
    if (tv.tv_sec != second) {
        std::tm tm {};
        second = tv.tv_sec;
        ::localtime_r(&second, &tm);
        std::snprintf(text, sizeof text, "[%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    }
    char millis[16];
    std::snprintf(millis, sizeof millis, ".%03d] ", static_cast<int>(tv.tv_usec / 1000));
    line += text;
    line += millis;
}

// Called on the role's wait thread for every message; the library takes the message back afterwards.
int onMessage(__qsess_st*, void* context, void* message, unsigned int length)
{
    auto* r = static_cast<RunningRole*>(context);
    thread_local std::string line; // built in place: a panel copy of every request passes here
    line.clear();
    appendTimestamp(line);
    line += r->role->name;
    line += ' ';
    tools::appendMessage(line, static_cast<const uint8_t*>(message), length);
    line += '\n';
    // One write per line: lines of several processes on one file never mix.
    if (r->logFd >= 0 && ::write(r->logFd, line.data(), line.size()) < 0) {
        // a full disk loses the line, nothing else
    }
    if (r->echo) {
        std::lock_guard<std::mutex> lock(g_echoMutex);
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
    return 0;
}

bool writeReadyFile(const std::string& path)
{
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool ok = ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
    ::close(fd);
    // Renamed into place so that a waiting test never reads a half-written file.
    return ok && ::rename(tmp.c_str(), path.c_str()) == 0;
}

bool registerTask(ipc::QipcClient& client, uint32_t task, std::chrono::steady_clock::time_point deadline,
                  std::string& error)
{
    for (;;) {
        const int r = client.init(task);
        if (r == 0)
            return true;
        char id[16];
        std::snprintf(id, sizeof id, "0x%08X", task);
        if (r != -1) {
            error = std::string("task ") + id + " is held by another process";
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error = std::string("the relay is not reachable for task ") + id;
            return false;
        }
        std::this_thread::sleep_for(kConnectRetry);
    }
}

void stopAll(std::vector<std::unique_ptr<RunningRole>>& running)
{
    for (auto& r : running) {
        r->client.shutdown();
        if (r->loop.joinable())
            r->loop.join();
        ::unlink(roleReadyPath(*r->role).c_str());
        if (r->logFd >= 0)
            ::close(r->logFd);
    }
}

} // namespace

const std::vector<PartyRole>& partyRoles()
{
    static const std::vector<PartyRole> roles = {
        {"panel", kTaskFpx},
        {"plinthd", kTaskPlinthd},
    };
    return roles;
}

const PartyRole* findRole(const std::string& name)
{
    for (const PartyRole& r : partyRoles()) {
        if (r.name == name)
            return &r;
    }
    return nullptr;
}

std::string roleLogPath(const PartyRole& role) { return devicePath("/var/sim/" + role.name + ".log"); }

std::string roleReadyPath(const PartyRole& role) { return devicePath("/run/devsim-" + role.name + ".ready"); }

int serveRoles(const std::vector<const PartyRole*>& roles, std::chrono::milliseconds wait, bool echo,
               std::string& error)
{
    // The stand-ins log what they receive and answer nothing: woken by a message they wait for the processor
    // instead of taking it from the daemon or the relay, so that they weigh on the timings they share a processor
    // with by their work only. Every thread started from here is such a batch task too.
    const sched_param batch {};
    ::sched_setscheduler(0, SCHED_BATCH, &batch);
    // The stop signals are taken by sigwait below; every thread started from here inherits the mask.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    makeDirs(devicePath("/var/sim"), 0755);
    makeDirs(devicePath("/run"), 0755);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::vector<std::unique_ptr<RunningRole>> running;
    for (const PartyRole* role : roles) {
        auto r = std::make_unique<RunningRole>();
        r->role = role;
        r->task = fullTaskId(qcard_bit_self(), role->taskCode);
        r->echo = echo;
        r->logFd = ::open(roleLogPath(*role).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (!registerTask(r->client, r->task, deadline, error)) {
            if (r->logFd >= 0)
                ::close(r->logFd);
            stopAll(running);
            return 1;
        }
        RunningRole* raw = r.get();
        r->loop = std::thread([raw] { raw->client.loopWait(raw, &onMessage); });
        running.push_back(std::move(r));
    }
    for (auto& r : running) {
        if (!writeReadyFile(roleReadyPath(*r->role))) {
            error = "cannot write " + roleReadyPath(*r->role);
            stopAll(running);
            return 1;
        }
        std::printf("%s%s serving as task 0x%08X, log %s\n", timestamp().c_str(), r->role->name.c_str(), r->task,
                    roleLogPath(*r->role).c_str());
    }
    std::fflush(stdout);

    int signal = 0;
    while (sigwait(&stop, &signal) != 0) {
    }
    std::printf("%sstopped by signal %d\n", timestamp().c_str(), signal);
    std::fflush(stdout);
    stopAll(running);
    return 0;
}

} // namespace zorv::devsim
