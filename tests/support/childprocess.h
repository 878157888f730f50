#pragma once
// One of our programs started as a child process by a test: argv-style (posix_spawn, no shell), with extra
// environment, prefixed by the words of $ZORV_TEST_EMULATOR when that is set (qemu-arm in the cross build).
// Stopped by its pid only, and always reaped; the destructor stops it.

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zorv::test {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with `args` (argv[1] on); `env` entries ("NAME=value") are added to, or replace, this
    // process's environment. False when it could not be started or one is already running.
    bool start(const std::string& program, const std::vector<std::string>& args = {},
               const std::vector<std::string>& env = {});
    // The same, with the child's standard output and error appended to the file `outputPath`.
    bool startLogged(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env, const std::string& outputPath);

    // The next start sends the child's standard output and error to the end of `path` (empty: they stay this
    // process's).
    void setOutput(const std::string& path) { m_output = path; }

    pid_t pid() const { return m_pid; }
    // True until the child has exited (it is reaped here when it has).
    bool running();

    // Wait, polling every few milliseconds, until `path` exists / a Unix socket of `type` at `path` accepts a
    // connection. False on time-out or when the child exits first.
    bool waitForPath(const std::string& path, std::chrono::milliseconds timeout);
    bool waitForSocket(const std::string& path, int type, std::chrono::milliseconds timeout);

    // Waits for the child to exit by itself; its wait status, or -1 on time-out (it keeps running).
    int wait(std::chrono::milliseconds timeout);
    // Sends `signal` to the child; false when there is none.
    bool signal(int signal);
    // SIGTERM, then SIGKILL after `grace`; reaps it and returns its wait status (-1 when none was running).
    int stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

    // The wait status of the child once it has been reaped (-1 before).
    int status() const { return m_status; }

private:
    bool reap(bool block);

    pid_t m_pid = -1;
    int m_status = -1;
    std::string m_output;
};

// True when a Unix socket of `type` at `path` accepts a connection right now.
bool socketAccepts(const std::string& path, int type);

// A TCP port of the loopback address that nothing listens on right now, for a child to listen on; 0 when none
// could be had.
uint16_t freePort();

} // namespace zorv::test
