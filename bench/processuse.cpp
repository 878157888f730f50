/*
 * Starts and stops child processes and measures what a process costs from the text files under
 * /proc. Both spawn forms end in one posix_spawn call, whose pid goes to stopChild or to the
 * readers. useOf takes a snapshot per thread through threadsOf and fileText; useBetween turns two
 * such snapshots and the seconds between them into rates. Nothing is kept here between calls.
 */
#include "processuse.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zorv::bench {

pid_t spawn(const std::vector<std::string>& args, const std::string& output) { return spawn(args, {}, output); }

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output)
{
    std::vector<char*> argv;
    // The pointers borrow the strings of `args`, which outlive the posix_spawn call. `args` must
    // hold at least the program's path, since argv[0] is what gets started.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // This program's environment but for the names `env` sets, then `env`.
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // The name keeps its '=', so "PATH=/bin" gives "PATH=" and an `env` entry "PATHEXT=x" does
        // not replace it.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(env.begin(), env.end(),
                                          [&](const std::string& x) { return x.compare(0, name.size(), name) == 0; });
        if (!replaced)
            envp.push_back(*e);
    }
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // Order matters: standard output is opened first, then duplicated onto standard error, so both
    // share one open file and its append position.
    if (!output.empty()) {
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                           0644);
        ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno; only 0 means that `pid` was
    // filled in.
    return r == 0 ? pid : -1;
}

void stopChild(pid_t& pid)
{
    // kill with 0 or -1 would signal a whole process group or every process within reach. As `pid`
    // ends as -1, a second call does nothing.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

int runToEnd(const std::vector<std::string>& args)
{
    const pid_t pid = spawn(args, kQuiet);
    int status = 0;
    // A child ended by a signal has no exit status and gives -1 too.
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

} // namespace

// FTW_DEPTH visits a directory after its contents, as remove needs it empty; FTW_PHYS removes
// symbolic links themselves instead of following them.
void removeTree(const std::string& root) { ::nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::vector<pid_t> threadsOf(pid_t pid)
{
    std::vector<pid_t> tids;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                tids.push_back(static_cast<pid_t>(std::atoi(e->d_name)));
        ::closedir(d);
    }
    return tids;
}

std::map<pid_t, ThreadUse> useOf(pid_t pid)
{
    std::map<pid_t, ThreadUse> out;
    // A thread may end after it was listed; its files then read as empty and its counters stay 0.
    for (pid_t tid : threadsOf(pid)) {
        const std::string base = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid);
        ThreadUse u;
        u.name = fileText(base + "/comm");
        if (!u.name.empty() && u.name.back() == '\n')
            u.name.pop_back();
        std::sscanf(fileText(base + "/schedstat").c_str(), "%llu", &u.ns);
        std::string status = fileText(base + "/status");
        // The first key also occurs inside the second, but find stops at the voluntary line
        // because the kernel writes that one first.
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            const size_t at = status.find(key);
            if (at != std::string::npos)
                u.switches += std::strtoull(status.c_str() + at + std::strlen(key), nullptr, 10);
        }
        out[tid] = u;
    }
    return out;
}

// The user and system clock ticks are fields 14 and 15, counted after the command name, which may hold spaces.
double statSeconds(pid_t pid)
{
    const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
    // The last ')' ends the command name even when the name itself contains one.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    // Skips ") ", so fields[0] is field 3 of the file, and fields 14 and 15 are fields[11] and
    // fields[12].
    size_t at = close + 2;
    while (at < stat.size()) {
        const size_t space = stat.find(' ', at);
        fields.push_back(stat.substr(at, space == std::string::npos ? std::string::npos : space - at));
        if (space == std::string::npos)
            break;
        at = space + 1;
    }
    if (fields.size() < 13)
        return 0;
    const double ticks = std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long statusKib(pid_t pid, const char* key)
{
    const std::string status = fileText("/proc/" + std::to_string(pid) + "/status");
    const size_t at = status.find(key);
    // `key` needs its colon, or strtol would stop there and give 0. It skips the blanks and ends
    // before " kB".
    return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + std::strlen(key), nullptr, 10);
}

ProcessUse useBetween(const std::map<pid_t, ThreadUse>& before, const std::map<pid_t, ThreadUse>& after,
                      double seconds, const char* label)
{
    unsigned long long ns = 0, switches = 0;
    for (const auto& [tid, a] : after) {
        const auto b = before.find(tid);
        // A thread that started after the first sample counts from zero.
        const unsigned long long ns0 = b != before.end() ? b->second.ns : 0;
        const unsigned long long sw0 = b != before.end() ? b->second.switches : 0;
        ns += a.ns - ns0;
        switches += a.switches - sw0;
        if (label != nullptr)
            std::fprintf(stderr, "  %s thread %-16s %8.1f wake-ups/s %7.3f %% CPU\n", label, a.name.c_str(),
                         static_cast<double>(a.switches - sw0) / seconds,
                         100.0 * static_cast<double>(a.ns - ns0) * 1e-9 / seconds);
    }
    // 500,000,000 ns over 2 seconds is 25 %. Threads add up, so two that run throughout give 200
    // %. `seconds` must not be 0.
    return {100.0 * static_cast<double>(ns) * 1e-9 / seconds, static_cast<double>(switches) / seconds};
}

} // namespace zorv::bench
