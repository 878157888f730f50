// zorv-httpapi: plays the device's HTTP API service on the host. It listens on 127.0.0.1, records every request
// in var/sim/httpapi.log and answers from the JSON files under etc/sim/httpapi/, or with the error, delay or
// silence that etc/sim/httpapi/faults.conf asks for. See tools/README.md.

#include "httpapi.h"

#include "devicepath.h"
#include "httpapiport.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
// The HTTP server library is not built for ThreadSanitizer: what the C library does on its behalf is not checked.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif

namespace {

using namespace zorv::httpapi;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Enough workers that requests held silent or delayed do not starve the others.
constexpr size_t kWorkers = 32;
// Idle keep-alive connections are closed after this; it also bounds how long a stop waits for them.
constexpr time_t kKeepAliveSeconds = 2;

const char* const kUsage = "usage: zorv-httpapi [--root DIR] [--port N] [--quiet]\n"
                           "  --port N   listen on 127.0.0.1 port N (0: a free port); default $ZORV_HTTPAPI_PORT,\n"
                           "             else 8001. The port is written to run/httpapi.ready once it listens.\n";

int usage(const std::string& why)
{
    std::fprintf(stderr, "zorv-httpapi: %s\n%s", why.c_str(), kUsage);
    return kExitUsage;
}

// `found` tells a missing file from an empty one, as both give an empty string. Binary mode keeps
// the bytes as they are on disk.
std::string readWhole(const std::string& path, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string now()
{
    timeval tv {};
    ::gettimeofday(&tv, nullptr);
    tm local {};
    ::localtime_r(&tv.tv_sec, &local);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // strftime returned the length it wrote, so the milliseconds go right behind the seconds: 7500
    // microseconds become ".007".
    std::snprintf(text + n, sizeof text - n, ".%03ld", static_cast<long>(tv.tv_usec / 1000));
    return text;
}

// Writes beside the target and renames over it, so a reader of `path` finds the old contents or
// the complete new ones, never a part. The temporary file is in the same directory because rename
// cannot cross file systems.
bool writeAtomically(const std::string& path, const std::string& contents)
{
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream before the rename; the flush brings a write error to
        // light while the old file is still in place.
        std::ofstream out(temporary, std::ios::trunc);
        out << contents;
        if (!out.flush())
            return false;
    }
    return ::rename(temporary.c_str(), path.c_str()) == 0;
}

// What every worker shares: the stop, for the requests held silent or delayed.
struct Stop {
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by `mutex`. It goes from false to true once and is not reset.
    bool stopping = false;

    // Waits `ms` (forever when negative) or until the stand-in stops.
    void wait(int ms)
    {
        // The lock is released while waiting, so many requests can be held at once. The predicate
        // is tested before sleeping, so a request that arrives after the stop returns immediately,
        // and spurious wake-ups do not end a wait early.
        std::unique_lock<std::mutex> lock(mutex);
        if (ms < 0)
            changed.wait(lock, [this] { return stopping; });
        else
            changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }
};

// Shared by all workers without a lock: the paths are set in the constructor and the descriptor by
// openLog, both before the server listens, and afterwards they are only read. Fault rules and
// answers are read from disk again for each request, so edits take effect without a restart.
class Service {
public:
    Service() : m_log(zorv::devicePath("/var/sim/httpapi.log")), m_answers(zorv::devicePath("/etc/sim/httpapi")) {}

    // Has to succeed before the first call of handle, which writes to the descriptor opened here.
    bool openLog(std::string& error)
    {
        if (!zorv::makeDirs(zorv::devicePath("/var/sim"), 0755) || !zorv::makeDirs(m_answers, 0755)) {
            error = "cannot create var/sim or etc/sim/httpapi under the root";
            return false;
        }
        // O_APPEND keeps the records of earlier runs and puts each write at the current end of the
        // file, even with several workers writing.
        m_logFd = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (m_logFd < 0) {
            error = "cannot open " + m_log;
            return false;
        }
        return true;
    }

    void handle(const httplib::Request& request, httplib::Response& response, Stop& stop)
    {
        // Recorded before any fault applies, so a request that is held silent or delayed is in the
        // log as soon as it is handled.
        record(request);
        bool found = false;
        std::vector<std::string> errors;
        // A missing faults.conf reads as empty text and gives no rules. Bad lines are reported
        // again at each request until they are corrected, while the good ones still apply.
        const std::vector<FaultRule> rules = parseFaults(readWhole(m_answers + "/faults.conf", found), errors);
        for (const std::string& e : errors)
            std::fprintf(stderr, "zorv-httpapi: faults.conf %s: not a rule\n", e.c_str());
        // Without a match the default Fault stands: status 0, no delay, not silent.
        const Fault fault = findFault(rules, request.method, request.path).value_or(Fault());
        if (fault.silent) {
            // Holds this worker until the stop; the 503 only completes the response at shutdown.
            // Silence wins over a status or delay in the same rule.
            stop.wait(-1);
            response.status = 503;
            return;
        }
        // A stop cuts the delay short, and the request then still gets its normal answer.
        if (fault.delayMs > 0)
            stop.wait(fault.delayMs);
        answer(request, fault, response);
    }

private:
    void record(const httplib::Request& request)
    {
        std::vector<std::pair<std::string, std::string>> headers;
        for (const auto& header : request.headers) {
            // The server library files the connection's addresses among the headers: not what the client sent.
            if (header.first != "LOCAL_ADDR" && header.first != "LOCAL_PORT" && header.first != "REMOTE_ADDR"
                && header.first != "REMOTE_PORT")
                headers.push_back(header);
        }
        const std::string line = recordLine(now(), request.method, request.target, headers, request.body) + "\n";
        // One write per record: records of concurrent requests never interleave.
        if (::write(m_logFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::fprintf(stderr, "zorv-httpapi: cannot write %s\n", m_log.c_str());
    }

    // The first source that applies wins: the answer file, a simulated error, the standing answer,
    // then 404 for GET or a plain success for other methods. A fault status does not replace an
    // answer file's body: with status=500 and a file present, the client gets the file's contents
    // under 500.
    void answer(const httplib::Request& request, const Fault& fault, httplib::Response& response)
    {
        const std::string file = answerFile(m_answers, request.method, request.path);
        // Checked first, so a malformed path gets 400 even when a rule asks for another status.
        if (file.empty()) {
            response.status = 400;
            response.set_content(R"({"code":400,"message":"bad path"})", "application/json");
            return;
        }
        bool found = false;
        const std::string body = readWhole(file, found);
        if (found) {
            response.status = fault.status ? fault.status : 200;
            response.set_content(body, "application/json");
        } else if (fault.status) {
            response.status = fault.status;
            response.set_content("{\"code\":" + std::to_string(fault.status) + ",\"message\":\"simulated error\"}",
                                 "application/json");
        } else if (const char* standing = defaultAnswer(request.method, request.path)) {
            response.status = 200;
            response.set_content(standing, "application/json");
        } else if (request.method == "GET") {
            response.status = 404;
            response.set_content(R"({"code":404,"message":"no such resource"})", "application/json");
        } else {
            response.status = 200;
            response.set_content(R"({"code":0})", "application/json");
        }
    }

    std::string m_log;
    std::string m_answers;
    int m_logFd = -1;
};

} // namespace

int main(int argc, char** argv)
{
    bool quiet = false;
    std::string portText;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--root" && i + 1 < argc) {
            ::setenv("ZORV_ROOT", argv[++i], 1);
        } else if (a == "--port" && i + 1 < argc) {
            portText = argv[++i];
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            return usage("unknown argument " + a);
        }
    }
    const std::string root = zorv::deviceRoot();
    // A root made only of slashes, such as "//", is refused too, since the log, answer and ready
    // files would then land in the machine's own directories.
    if (root.empty() || root.find_first_not_of('/') == std::string::npos)
        return usage("give a device root other than / (--root DIR or ZORV_ROOT)");
    // The command line comes before the environment, and the environment before this default. A
    // ZORV_HTTPAPI_PORT that is set but empty counts as not set.
    uint16_t port = zorv::kHttpApiDefaultPort;
    if (portText == "0") {
        port = 0;
    } else if (!portText.empty()) {
        if (!zorv::parseHttpApiPort(portText, port))
            return usage("--port needs a port number");
    } else if (const char* fromEnvironment = std::getenv("ZORV_HTTPAPI_PORT")) {
        if (*fromEnvironment && !zorv::parseHttpApiPort(fromEnvironment, port))
            return usage("ZORV_HTTPAPI_PORT is no port number");
    }

    // The stop signals are taken by one thread of their own; every other thread keeps them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Has to come before any thread is started, since threads inherit the mask. In a thread with
    // SIGTERM unblocked, the signal's default action would end the process without the clean-up
    // below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up early then causes a failed write instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    Service service;
    std::string error;
    if (!service.openLog(error)) {
        std::fprintf(stderr, "zorv-httpapi: %s\n", error.c_str());
        return kExitFailed;
    }
    Stop stop;
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    // Captures `service` and `stop` by reference and runs on the worker threads; both are declared
    // before `server` and so outlive it.
    const auto handler = [&](const httplib::Request& request, httplib::Response& response) {
        service.handle(request, response, stop);
    };
    // Every method on every path; the path may hold any byte once decoded.
    const char* const anyPath = R"([\s\S]*)";
    server.Get(anyPath, handler).Put(anyPath, handler).Post(anyPath, handler).Delete(anyPath, handler);
    server.Patch(anyPath, handler).Options(anyPath, handler);
    if (!quiet) {
        server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::printf("[%s] %s %s %d\n", now().c_str(), request.method.c_str(), request.target.c_str(),
                        response.status);
            std::fflush(stdout);
        });
    }

    // `bound` is the real port, which differs from `port` when that is 0, or -1 when binding
    // failed.
    int bound = port;
    if (port == 0)
        bound = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        bound = -1;
    if (bound <= 0) {
        std::fprintf(stderr, "zorv-httpapi: cannot listen on 127.0.0.1 port %u\n", static_cast<unsigned>(port));
        return kExitFailed;
    }
    // Written only after binding: a free port's number is not known earlier, and whoever waits for
    // the file can connect once it appears.
    const std::string ready = zorv::devicePath("/run/httpapi.ready");
    if (!zorv::makeDirs(zorv::devicePath("/run"), 0755) || !writeAtomically(ready, std::to_string(bound) + "\n")) {
        std::fprintf(stderr, "zorv-httpapi: cannot write %s\n", ready.c_str());
        return kExitFailed;
    }
    if (!quiet) {
        std::printf("zorv-httpapi: listening on 127.0.0.1:%d\n", bound);
        std::fflush(stdout);
    }

    // Wakes the held requests as well as stopping the server. Without the flag, listen_after_bind
    // would not return while a worker sits in a silent request, because it waits for its workers
    // to finish.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        {
            // Setting the flag under the mutex keeps a worker from missing the notification
            // between testing the predicate and going to sleep.
            std::lock_guard<std::mutex> lock(stop.mutex);
            stop.stopping = true;
        }
        stop.changed.notify_all();
        server.stop();
    });
    const bool listened = server.listen_after_bind();
    // Tells a requested stop from a listening loop that ended by itself. In the second case the
    // process signals itself; the signal is blocked in all threads, so it stays pending until
    // sigwait takes it and the join below can finish.
    bool asked = false;
    {
        std::lock_guard<std::mutex> lock(stop.mutex);
        asked = stop.stopping;
    }
    // The listening loop ended by itself: let the stopper go too.
    if (!asked)
        ::kill(::getpid(), SIGTERM);
    stopper.join();
    ::unlink(ready.c_str());
    // A requested stop counts as success whatever the listening loop returned.
    return listened || asked ? kExitOk : kExitFailed;
}
