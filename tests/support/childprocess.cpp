/*
 * Starts a test's program with posix_spawn and follows it by pid until it has been reaped.
 * Starting builds the argument and environment lists; after that, running(), the waits and stop()
 * learn of the child's end through reap(), which stores the status and clears the pid. A cleared
 * pid means there is no child, and the other methods test for that before they signal or wait. The
 * waits poll and also end when the child exits, so a program that dies early does not cost the
 * full timeout.
 */
#include "childprocess.h"
#include "waitfor.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace zorv::test {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(2);

// Splits at white space and knows no quoting, so "qemu-arm -L /x" gives three words. When the
// variable is unset the list is empty and the program runs directly.
std::vector<std::string> emulatorWords()
{
    std::vector<std::string> words;
    const char* emulator = std::getenv("ZORV_TEST_EMULATOR");
    if (emulator == nullptr)
        return words;
    std::istringstream in(emulator);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Compares names up to the equals sign: an extra "TZ=UTC0" drops the inherited TZ entry, whatever
// its value, and is itself added at the end. Dropping it matters because a lookup may stop at the
// first of two equal names.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The result points into `strings`, which must stay alive and unchanged until the spawn has
// returned. The closing null marks the end of the list for the spawn call.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

// Tests by really connecting and closing again, so the program under test sees a short connection
// without data for each successful probe.
bool socketAccepts(const std::string& path, int type)
{
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // The path needs room for its closing zero byte, hence >= and not >.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A program that listens and accepts nothing holds a connect once its backlog is full: a second is enough for
    // one that accepts, and the caller's wait then fails at its bound instead of blocking here.
    const timeval wait {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed before returning so that the child can bind the port itself.
uint16_t freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                       && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env)
{
    return startLogged(program, args, env, m_output);
}

// A child that has ended by itself is reaped by the running() check, so the same object can start
// another one; a live child makes this return false.
bool ChildProcess::startLogged(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& env, const std::string& outputPath)
{
    if (m_pid > 0 && running())
        return false;
    // The emulator's words come first, so argv[0], the file that gets spawned, is the emulator
    // when one is set and the program otherwise.
    std::vector<std::string> argv = emulatorWords();
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = mergedEnvironment(env);
    std::vector<char*> argvp = pointers(argv);
    std::vector<char*> envp = pointers(envStrings);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty()) {
        // Order matters: standard output is opened first and standard error then copied from it.
        // The other way round, errors would still go to the old output. Appending keeps what
        // earlier starts wrote.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    // Reports failure by its return value, not through errno.
    const int r = ::posix_spawnp(&pid, argvp[0], &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0)
        return false;
    m_pid = pid;
    // Clears the status of an earlier child, which could otherwise pass for this one's.
    m_status = -1;
    return true;
}

// True means no child is left to wait for. Without `block`, waitpid gives 0 for a child that still
// runs, and that alone returns false.
bool ChildProcess::reap(bool block)
{
    if (m_pid <= 0)
        return true;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    // When waitpid fails, the status is unknown and stays -1. The pid is cleared either way,
    // because the kernel may give a reaped number to another process.
    m_status = r == m_pid ? status : -1;
    m_pid = -1;
    return true;
}

bool ChildProcess::running() { return m_pid > 0 && !reap(false); }

// The wait ends when the path exists or the child is gone, so the second stat decides which it
// was. A path made just before the child exited still counts.
bool ChildProcess::waitForPath(const std::string& path, std::chrono::milliseconds timeout)
{
    struct stat st {};
    return waitFor([&] { return ::stat(path.c_str(), &st) == 0 || !running(); }, timeout, kPollInterval)
           && ::stat(path.c_str(), &st) == 0;
}

// Works like waitForPath, with one more connection at the end to tell success from an exit.
bool ChildProcess::waitForSocket(const std::string& path, int type, std::chrono::milliseconds timeout)
{
    return waitFor([&] { return socketAccepts(path, type) || !running(); }, timeout, kPollInterval)
           && socketAccepts(path, type);
}

// Gives the raw wait status, to be taken apart with WIFEXITED and its kin: exit code 1 appears as
// 256 on Linux.
int ChildProcess::wait(std::chrono::milliseconds timeout)
{
    return waitFor([&] { return !running(); }, timeout, kPollInterval) ? m_status : -1;
}

// The pid test is essential: kill with -1 would signal all processes this user may signal.
bool ChildProcess::signal(int signal) { return m_pid > 0 && ::kill(m_pid, signal) == 0; }

int ChildProcess::stop(std::chrono::milliseconds grace)
{
    if (m_pid <= 0)
        return -1;
    ::kill(m_pid, SIGTERM);
    // A result of -1 can mean a time-out or a child reaped without a status; the cleared pid tells
    // the second case, where there is nothing left to kill.
    if (wait(grace) != -1 || m_pid <= 0)
        return m_status;
    ::kill(m_pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so waiting without a time limit is acceptable here.
    reap(true);
    return m_status;
}

} // namespace zorv::test
