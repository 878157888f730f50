// zorv-relay: the host form of the platform's relay task. Usage: zorv-relay [--root DIR]
// Serves $ZORV_ROOT/run/qipc.sock until SIGTERM or SIGINT, logging to stderr and $ZORV_ROOT/log/relay.log.

#include "qipcwire.h"
#include "relay.h"
#include "relaylog.h"

#include "devicepath.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace {

int g_stopWrite = -1;

void onStopSignal(int)
{
    const char byte = 1;
    if (::write(g_stopWrite, &byte, 1) < 0) {
        // the pipe is full: a stop is already pending
    }
}

int usage()
{
    std::fprintf(stderr, "usage: zorv-relay [--root DIR]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc)
            ::setenv("ZORV_ROOT", argv[++i], 1);
        else
            return usage();
    }

    zorv::makeDirs(zorv::devicePath("/run"), 0755);
    zorv::makeDirs(zorv::devicePath("/log"), 0755);
    zorv::relay::RelayLog log;
    if (!log.open(zorv::devicePath("/log/relay.log")))
        log.line("cannot open %s, logging to stderr only", zorv::devicePath("/log/relay.log").c_str());

    int stopPipe[2];
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    g_stopWrite = stopPipe[1];
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Woken by a sender, the relay waits for it to block instead of taking its processor at once: a burst (an answer
    // and the copies behind it) is then routed in one wake, and the sender is not switched out between its sends.
    const sched_param batch {};
    if (::sched_setscheduler(0, SCHED_BATCH, &batch) != 0)
        log.line("cannot run as a batch task: %s", std::strerror(errno));

    int status;
    {
        zorv::relay::Relay relay(zorv::ipc::relaySocketPath(), log);
        if (!relay.open())
            return 1;
        status = relay.run(stopPipe[0]);
    }
    ::close(stopPipe[0]);
    ::close(stopPipe[1]);
    return status;
}
