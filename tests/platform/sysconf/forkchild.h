#pragma once
// A forked child that runs one function and exits with its result, for checks that another process sees the
// store as this one does.

#include <cerrno>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::test {

template <typename Body>
pid_t startChild(Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body()); // no atexit handlers, no gtest teardown in the child
    return pid;
}

// Waits for the child; its exit status, or -1 when it did not exit normally.
inline int waitChild(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace zorv::test
