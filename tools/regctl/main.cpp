// zorv-regctl: the PC configuration software's part on the host. Registers a PC task with the relay, sends one
// register read or write to the daemon and prints the answer; --watch prints every message that reaches the task.
// See tools/README.md.

#include "toolframe.h"

#include "ipcheader.h"
#include "qipc.h"
#include "thirdproto.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using zorv::tools::parseNumber;

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;  // the answer's ack is not 0, or the answer is damaged
constexpr int kExitNoAnswer = 2; // nothing came back within the time-out
constexpr int kExitUsage = 3;
constexpr int kExitLink = 4;     // no relay, or the task is taken

constexpr uint32_t kDefaultPcTask = 0x0B1100;
constexpr uint32_t kDefaultTimeoutMs = 3000;

const char* const kUsage =
    "usage: zorv-regctl [--root DIR] [--task ID] [--timeout MS] [--serial N] [--watch [--count N] [--for MS]]\n"
    "                   [read ADDR LEN | write ADDR HEXBYTES]\n"
    "  read ADDR LEN      read LEN bytes of register ADDR\n"
    "  write ADDR HEX     write the bytes HEX (e.g. 0102ff or \"01 02 ff\") to register ADDR\n"
    "  --watch            print every message that reaches the task (after the answer, if a command is given)\n"
    "exit status: 0 ack 0, 1 refused (ack not 0) or damaged answer, 2 no answer, 3 usage, 4 no relay or task taken\n";

// Set by the signal handler and by `finish`, read by the main thread and the waiter thread; atomic
// because of both uses.
std::atomic<bool> g_stop {false};

void onStop(int) { g_stop = true; }

// Passed to qipc_loop_wait by the waiter thread. It puts the message on the queue that nextMessage
// empties on the main thread, so printing and matching do not hold up receiving.
int onMessage(__qsess_st*, void*, void* message, unsigned int)
{
    return qipc_enq(&message);
}

struct Options {
    uint32_t task = kDefaultPcTask;
    uint32_t timeoutMs = kDefaultTimeoutMs;
    uint32_t serial = 0;
    bool watch = false;
    uint32_t count = 0;  // messages to watch, 0 without limit
    uint32_t forMs = 0;  // how long to watch, 0 without limit
    std::vector<std::string> command;
};

int usage(const std::string& why)
{
    if (!why.empty())
        std::fprintf(stderr, "zorv-regctl: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// Words that do not begin with "--" are collected as the command wherever they stand, so "read
// 0x13060000 4 --serial 7" and "--serial 7 read 0x13060000 4" are the same. Only the number of
// words and the verb are checked here; buildRequest parses the address and the data.
bool parseOptions(int argc, char** argv, Options& o, std::string& error)
{
    // Gives 1 to 255: pid 254 becomes 255 and pid 255 becomes 1. Tools running side by side thus
    // mostly use different serial numbers, which helps each to know its own answer. --serial may
    // still set 0.
    o.serial = static_cast<uint32_t>(::getpid() % 255) + 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Parses the argument after the option and steps over it only on success. `max` is the
        // largest value accepted, and `error` names the option that failed.
        auto value = [&](uint32_t max, uint32_t& out) {
            if (i + 1 >= argc || !parseNumber(argv[i + 1], max, out)) {
                error = a + " needs a number";
                return false;
            }
            ++i;
            return true;
        };
        if (a == "--root") {
            if (i + 1 >= argc) {
                error = "--root needs a directory";
                return false;
            }
            ::setenv("ZORV_ROOT", argv[++i], 1);
        } else if (a == "--task") {
            if (!value(0xFFFFFFFFu, o.task))
                return false;
        } else if (a == "--timeout") {
            if (!value(3600000, o.timeoutMs))
                return false;
        } else if (a == "--serial") {
            if (!value(255, o.serial))
                return false;
        } else if (a == "--count") {
            if (!value(0xFFFFFFFFu, o.count))
                return false;
        } else if (a == "--for") {
            if (!value(0xFFFFFFFFu, o.forMs))
                return false;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a.compare(0, 2, "--") == 0) {
            error = "unknown option " + a;
            return false;
        } else {
            o.command.push_back(a);
        }
    }
    if (o.command.empty() && !o.watch) {
        error = "give read, write or --watch";
        return false;
    }
    // Three words exactly, so hex bytes separated by spaces have to be quoted as one argument.
    if (!o.command.empty() && (o.command.size() != 3 || (o.command[0] != "read" && o.command[0] != "write"))) {
        error = "the command is read ADDR LEN or write ADDR HEXBYTES";
        return false;
    }
    return true;
}

// Needs the three-word command that parseOptions has checked, as it indexes the words directly.
bool buildRequest(const Options& o, zorv::tools::Frame& frame, std::string& error)
{
    uint32_t addr = 0;
    if (!parseNumber(o.command[1], 0xFFFFFFFFu, addr)) {
        error = "ADDR is a 32-bit register address, e.g. 0x13060000";
        return false;
    }
    // Loses nothing, because parseOptions keeps the serial number within 255.
    const uint8_t serial = static_cast<uint8_t>(o.serial);
    if (o.command[0] == "read") {
        uint32_t length = 0;
        // The limit is what a frame can hold besides its own overhead, so the data asked for fits
        // into one answer frame.
        if (!parseNumber(o.command[2], zorv::kFrameMaxSize - zorv::kFrameOverhead, length)) {
            error = "LEN is a byte count";
            return false;
        }
        frame = zorv::tools::readRequest(addr, static_cast<uint16_t>(length), serial);
        return true;
    }
    std::vector<uint8_t> data;
    if (!zorv::tools::parseHex(o.command[2], data) || data.size() > zorv::kFrameMaxSize - zorv::kFrameOverhead) {
        error = "HEXBYTES are pairs of hex digits";
        return false;
    }
    frame = zorv::tools::writeRequest(addr, data, serial);
    return true;
}

// The answer to `request`: a frame of the answer header with its serial number and register.
bool isAnswer(const zorv::tools::Frame& request, const uint8_t* message, size_t length,
              zorv::tools::DecodedFrame& answer)
{
    // `length` has to be at least the IPC header size, or the subtraction below would wrap round;
    // nextMessage delivers the header plus its payload. The label is tested first, so other kinds
    // of message are not decoded as frames.
    const ipcHeaderInfo h = zorv::decodeIpcHeader(message);
    if (h.largeLabel != zorv::kLabelThirdProto || h.payloadLength > length - zorv::kIpcHeaderSize)
        return false;
    if (!zorv::tools::decodeFrame(message + zorv::kIpcHeaderSize, h.payloadLength, answer))
        return false;
    // Neither the check value nor the ack is tested here: a damaged or refusing answer still ends
    // the wait, and printAnswer then reports it.
    const zorv::tools::Frame& f = answer.frame;
    return f.header0 == zorv::kFrameAnswerByte0 && f.header1 == zorv::kFrameAnswerByte1
           && f.labels == request.labels && f.registerAddress == request.registerAddress;
}

// Prints the fields and the raw frame before judging them, so a damaged answer can still be
// examined. Damage outranks the ack: an ack of 0 with a wrong check value returns kExitRefused.
// When the length disagrees as well, the check value is the reason named.
int printAnswer(const zorv::tools::DecodedFrame& answer, const uint8_t* message)
{
    const zorv::tools::Frame& f = answer.frame;
    const ipcHeaderInfo h = zorv::decodeIpcHeader(message);
    std::printf("ack=%u (%s) register=0x%08X length=%u data=%s\n", f.ack, zorv::tools::ackMeaning(f.ack),
                f.registerAddress, f.dataLength, zorv::tools::toHex(f.data).c_str());
    std::printf("frame=%s\n", zorv::tools::toHex(message + zorv::kIpcHeaderSize, h.payloadLength).c_str());
    std::fflush(stdout);
    if (!answer.checkOk || !answer.lengthMatches) {
        std::fprintf(stderr, "zorv-regctl: the answer is damaged (%s)\n",
                     answer.checkOk ? "its length disagrees with its data length" : "wrong check value");
        return kExitRefused;
    }
    return f.ack == 0 ? kExitOk : kExitRefused;
}

// Takes the next message off the queue (waiting a few milliseconds); false when there was none.
bool nextMessage(std::vector<uint8_t>& out)
{
    // Returning false after a short wait, instead of blocking, lets the callers' loops look at
    // their deadline and at g_stop again.
    void* handle = nullptr;
    if (qipc_deq(&handle) != 0)
        return false;
    auto* bytes = static_cast<uint8_t*>(qipc_que_attach(handle));
    if (bytes != nullptr) {
        // The size to copy comes from the message's own header. The copy is made before the
        // detach, after which `bytes` must not be used.
        const ipcHeaderInfo h = zorv::decodeIpcHeader(bytes);
        out.assign(bytes, bytes + zorv::kIpcHeaderSize + h.payloadLength);
    }
    // Called even when attaching gave null, so the handle taken from the queue is given back on
    // both paths. In that case `out` keeps its old contents and the result is false.
    qipc_que_detach(handle, bytes);
    return bytes != nullptr;
}

int run(const Options& o)
{
    // The request is built before the relay is contacted, so a bad address or bad data ends as a
    // usage error without registering a task.
    zorv::tools::Frame request;
    std::string error;
    if (!o.command.empty() && !buildRequest(o, request, error))
        return usage(error);

    const uint32_t slot = qcard_bit_self();
    const uint32_t task = zorv::tools::taskInSlot(o.task, slot);
    const int init = qipc_init(task, 0);
    if (init != 0) {
        std::fprintf(stderr, "zorv-regctl: %s\n",
                     init == -1 ? "the relay is not reachable" : "the relay refused the task (is it taken?)");
        return kExitLink;
    }
    // Receives for as long as the tool runs, and ends when g_stop is set or qipc_loop_wait returns
    // 0.
    std::thread waiter([] {
        while (!g_stop && qipc_loop_wait(nullptr, &onMessage) != 0) {
        }
    });
    // From here on each return goes through `finish`, because destroying a thread that was not
    // joined ends the program. g_stop is set before the shutdown, so that the waiter does not
    // start another round once its wait ends.
    auto finish = [&waiter](int status) {
        g_stop = true;
        zorv_qipc_shutdown();
        waiter.join();
        return status;
    };

    int status = kExitOk;
    if (!o.command.empty()) {
        const std::vector<uint8_t> frame = zorv::tools::encodeFrame(request);
        // As PC software does: through the relay, the daemon named in the envelope.
        const std::vector<uint8_t> message =
            zorv::tools::ipcMessage(zorv::fullTaskId(slot, zorv::kTaskGridd), zorv::kLabelThirdProto, 1, frame);
        const int sent = qipc_send(zorv::fullTaskId(slot, zorv::kTaskRelayFpx), message.data(),
                                   static_cast<unsigned int>(message.size()));
        if (sent != 0) {
            std::fprintf(stderr, "zorv-regctl: %s\n",
                         sent == ZORV_QIPC_SEND_NO_RECEIVER ? "the daemon's task is not connected"
                                                            : "the request could not be sent");
            // A daemon that is not connected counts as no answer (2); any other send failure
            // counts as a link error (4).
            return finish(sent == ZORV_QIPC_SEND_NO_RECEIVER ? kExitNoAnswer : kExitLink);
        }
        // The steady clock keeps the time-out right when the system time is changed. With
        // --timeout 0 the loop is not entered, and the result is no answer even though the request
        // was sent.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.timeoutMs);
        bool answered = false;
        std::vector<uint8_t> m;
        while (!answered && !g_stop && std::chrono::steady_clock::now() < deadline) {
            if (!nextMessage(m))
                continue;
            zorv::tools::DecodedFrame answer;
            // Messages that are not the answer are dropped unless --watch is given. Those printed
            // here do not count towards --count.
            if (isAnswer(request, m.data(), m.size(), answer)) {
                status = printAnswer(answer, m.data());
                answered = true;
            } else if (o.watch) {
                std::printf("%s\n", zorv::tools::describeMessage(m.data(), m.size()).c_str());
                std::fflush(stdout);
            }
        }
        // Without an answer the tool ends here, even with --watch.
        if (!answered) {
            std::fprintf(stderr, "zorv-regctl: no answer within %u ms\n", o.timeoutMs);
            return finish(kExitNoAnswer);
        }
    }
    if (o.watch) {
        // The --for time starts after the answer, not at program start. With both limits set, the
        // first one reached ends the watch: --count 3 --for 1000 stops at three messages or after
        // a second.
        const auto start = std::chrono::steady_clock::now();
        uint32_t seen = 0;
        std::vector<uint8_t> m;
        while (!g_stop && (o.count == 0 || seen < o.count)
               && (o.forMs == 0 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(o.forMs))) {
            if (!nextMessage(m))
                continue;
            std::printf("%s\n", zorv::tools::describeMessage(m.data(), m.size()).c_str());
            std::fflush(stdout);
            ++seen;
        }
    }
    // Watching does not change the status: a refused command still gives 1 after the watch, and a
    // watch without a command gives 0.
    return finish(status);
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    std::string error;
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0)) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (!parseOptions(argc, argv, o, error))
        return usage(error);
    // Zeroed, so SA_RESTART is not set and a signal can interrupt a blocking system call instead
    // of having it resumed.
    struct sigaction sa {};
    sa.sa_handler = onStop;
    ::sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    return run(o);
}
