/*
 * Runs a command given as an argument vector and returns its exit status and standard output.
 * runCommand hands it to the replacement runner if one is set, otherwise to runCommandDirect,
 * which starts the child with a pipe as its standard output, reads until the pipe ends and then
 * collects the status. In a host build runCommandDirect logs the command first, and some commands
 * are only logged or simulated.
 */
#include "commandrunner.h"

#include "devicepath.h"
#include "simtools.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorv {
namespace {

std::mutex g_runnerMutex;
CommandRunner g_runner;

std::string joined(const std::vector<std::string>& argv)
{
    std::string line;
    for (const std::string& a : argv) {
        if (!line.empty())
            line += ' ';
        line += a;
    }
    return line;
}

#ifdef ZORV_PLATFORM_HOST
// Commands that would reboot or reconfigure the machine: on the host they are recorded, never run.
bool recordedOnly(const std::vector<std::string>& argv)
{
    const std::string& cmd = argv[0];
    if (cmd == "reboot" || cmd == "/sbin/reboot")
        return true;
    return cmd == "sysconfig" && argv.size() > 1 && argv[1] == "set";
}

void record(const std::vector<std::string>& argv)
{
    const std::string dir = devicePath("/var/sim");
    makeDirs(dir, 0755);
    const std::string path = dir + "/commands.log";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // A single write to a file opened for appending keeps the lines of parallel commands apart.
    const std::string line = joined(argv) + "\n";
    ssize_t n = ::write(fd, line.data(), line.size());
    (void)n;
    ::close(fd);
}
#endif

} // namespace

CommandResult runCommandDirect(const std::vector<std::string>& argv)
{
    CommandResult result;
    if (argv.empty() || argv[0].empty())
        return result;
#ifdef ZORV_PLATFORM_HOST
    record(argv);
    if (recordedOnly(argv)) {
        result.status = 0;
        return result;
    }
    if (isSimTool(argv[0]))
        return playSimTool(argv);
#endif
    // Close-on-exec keeps both ends out of other children; a stray copy of the write end would
    // hold off the end of file awaited below.
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate is not close-on-exec, so the child keeps it as its standard output.
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    if (rc != 0) {
        ::close(pipefd[0]);
        return result;
    }

    char buf[4096];
    // Reading comes before waiting: a child with more output than the pipe holds would block and
    // never exit.
    for (;;) {
        ssize_t n = ::read(pipefd[0], buf, sizeof buf);
        if (n > 0) {
            result.output.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(pipefd[0]);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return result;
    }
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

CommandResult runCommand(const std::vector<std::string>& argv)
{
    CommandRunner runner;
    {
        std::lock_guard<std::mutex> lock(g_runnerMutex);
        // Copied under the lock but called outside it, so commands can run side by side and a
        // runner may itself call setCommandRunner.
        runner = g_runner;
    }
    if (runner)
        return runner(argv);
    return runCommandDirect(argv);
}

void setCommandRunner(CommandRunner runner)
{
    std::lock_guard<std::mutex> lock(g_runnerMutex);
    g_runner = std::move(runner);
}

} // namespace zorv
