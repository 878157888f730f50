/*
 * Runs the simulation's programs as child processes and reads back what they print and log. Tools
 * that end go through `runTool`, while the relay, the simulated parties and the daemon stay up as
 * `ChildProcess` objects that `SimDevice` starts and stops. The parties' logs are parsed into
 * `LoggedMessage` records, and the daemon counts as ready once the panel's log holds one more
 * ready report than before, so the panel must be up before it. `PcSoftware` skips the tools: it
 * builds frames with `requestFrame`, sends them through the relay and pairs replies with requests
 * by serial number.
 */
#include "simtest.h"

#include "registermap.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zorv::test {

using namespace std::chrono_literals;

// Two phases share one deadline: the output is read to its end, then the exit is polled for. The
// status stays -1 unless the tool exits by itself in time; whatever was read before a kill is
// still returned.
ToolRun runTool(const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds bound)
{
    std::vector<std::string> argv;
    // The variable is split at white space with no quoting, so "emu -L dir" puts three words ahead
    // of the program.
    if (const char* emulator = std::getenv("ZORV_TEST_EMULATOR")) {
        std::istringstream words(emulator);
        std::string w;
        while (words >> w)
            argv.push_back(w);
    }
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into the strings of `argv`, which must not change from here until the
    // spawn.
    std::vector<char*> argvp;
    for (const std::string& a : argv)
        argvp.push_back(const_cast<char*>(a.c_str()));
    argvp.push_back(nullptr);

    ToolRun run;
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; only the copy made on its standard
    // output survives. With our own write end closed after the spawn, a read returns 0 once the
    // tool and its children have let go of the output.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // A group of its own, so that a stuck tool is killed with whatever it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's pid, which is what lets `kill(-pid,
    // ...)` below reach it.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argvp[0], &actions, &attr, argvp.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The spawn returns an error number rather than setting `errno`. There is no child to wait for
    // then.
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool stuck = false;
    char buf[4096];
    for (;;) {
        // Worked out anew on each pass, so neither a trickle of output nor an interrupted poll
        // extends the bound. The cast drops fractions: less than 1 ms left counts as none.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            stuck = true;
            break;
        }
        pollfd p = {out[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) { // its time is up (or the pipe cannot be waited on)
            stuck = true;
            break;
        }
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0)
            run.output.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    // The end of its output is not its exit: a tool that closed it and waits on is stuck all the same.
    int status = 0;
    bool exited = false;
    while (!stuck && !exited) {
        // Without blocking, this gives 0 while the tool runs and its pid once it has ended and
        // been reaped.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        exited = r == pid;
        // A failed wait, such as for a child already reaped elsewhere, leaves `exited` false and
        // so the status at -1.
        if (exited || (r < 0 && errno != EINTR))
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            stuck = true;
        else
            std::this_thread::sleep_for(2ms); // the poll of its exit
    }
    // The blocking wait after the kill reaps the tool, so no zombie is left. `exited` stays false,
    // which makes the run fail whatever `status` now holds.
    if (stuck) {
        std::fprintf(stderr, "%s did not finish within %lld ms: killed\n", program.c_str(),
                     static_cast<long long>(bound.count()));
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // A tool ended by a signal has exited but has no exit code: its status stays -1.
    if (exited && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

// Reads pairs and stops at the first that is not hex, keeping what came before: "12zz34" gives one
// byte, 0x12. An odd last digit is dropped.
std::vector<uint8_t> bytesOf(const std::string& hex)
{
    auto nibble = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = nibble(hex[i]);
        const int lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string hexOf(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

uint32_t LoggedMessage::registerAddress() const
{
    // The shortest frame is 20 bytes: 18 up to the data and 2 of check value. Anything shorter has
    // address 0.
    if (payload.size() < 20)
        return 0;
    return static_cast<uint32_t>(payload[12]) | static_cast<uint32_t>(payload[13]) << 8
           | static_cast<uint32_t>(payload[14]) << 16 | static_cast<uint32_t>(payload[15]) << 24;
}

std::vector<uint8_t> LoggedMessage::data() const
{
    if (payload.size() < 20)
        return {};
    // The length field is not always what the frame carries: a read request may ask for 48 bytes
    // and carry none. Its payload is 20 bytes, so `carried` is 0 and the result is empty.
    const size_t n = static_cast<size_t>(payload[16] | payload[17] << 8);
    const size_t carried = payload.size() - 20;
    return std::vector<uint8_t>(payload.begin() + 18, payload.begin() + 18 + static_cast<long>(std::min(n, carried)));
}

std::string fieldOf(const std::string& output, const std::string& name)
{
    const size_t at = output.find(name + "=");
    if (at == std::string::npos)
        return {};
    const size_t start = at + name.size() + 1;
    // When the value ends the text, the search gives `npos`; the count is then still larger than
    // what remains, and `substr` stops at the end.
    return output.substr(start, output.find_first_of(" \n", start) - start);
}

std::string registerText(uint32_t reg)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", reg);
    return text;
}

std::string linesWith(const std::string& text, const std::vector<std::string>& parts)
{
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // A line that holds several of the parts is taken once. An empty part matches every line.
        if (std::any_of(parts.begin(), parts.end(),
                        [&line](const std::string& part) { return line.find(part) != std::string::npos; }))
            out += line + "\n";
    }
    return out;
}

// The number is read past the padding and up to the unit. A process that has gone has no file to
// open, which gives -1.
long rssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The thread starts in the initialiser list and uses the other members at once, so `m_thread` must
// stay the last member declared.
RssWatch::RssWatch(pid_t pid) : m_pid(pid), m_thread([this] { run(); }) {}

// Joins before the members go; this can take one sampling period, as the sleep is not cut short.
RssWatch::~RssWatch()
{
    m_stop = true;
    m_thread.join();
}

std::vector<long> RssWatch::samples()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples;
}

void RssWatch::run()
{
    while (!m_stop) {
        const long kb = rssKb(m_pid);
        // Only this thread writes `m_most`, so a separate load and store lose nothing. A failed
        // reading of -1 is kept in the samples but never lowers the maximum, which starts at 0.
        m_most = std::max(m_most.load(), kb);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_samples.push_back(kb);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // sampling period
    }
}

std::string traceOf(const std::string& root, pid_t pid)
{
    const std::string dir = root + "/log/gridd";
    // For pid 42 the suffix is ".42.log"; its leading dot keeps out the files of process 142.
    const std::string suffix = (pid > 0 ? "." + std::to_string(pid) : std::string()) + ".log";
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(n);
        }
        ::closedir(d);
    }
    // `readdir` promises no order, and the traces are joined in this one.
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names)
        all += readFile(dir + "/" + n);
    return all;
}

std::vector<uint8_t> requestFrame(uint8_t serial, uint8_t code, uint32_t reg, uint16_t length,
                                  const std::vector<uint8_t>& data)
{
    // The serial number is byte 3, the code byte 10, the register bytes 12 to 15, the length bytes
    // 16 and 17, and data starts at 18.
    std::vector<uint8_t> f = {0x55, 0xAA, 0, serial, 0, 0, 0, 0, 0, 0, code, 0};
    for (int shift = 0; shift < 32; shift += 8)
        f.push_back(static_cast<uint8_t>(reg >> shift));
    f.push_back(static_cast<uint8_t>(length));
    f.push_back(static_cast<uint8_t>(length >> 8));
    f.insert(f.end(), data.begin(), data.end());
    // The sum leaves out the two header bytes and wraps at 16 bits. A read with serial 1 of 48
    // bytes at 0x13060000 adds 1 + 6 + 0x13 + 0x30 = 0x4A, giving 0x559F, sent as 9F 55.
    uint16_t sum = 0x5555;
    for (size_t i = 2; i < f.size(); ++i)
        sum = static_cast<uint16_t>(sum + f[i]);
    f.push_back(static_cast<uint8_t>(sum));
    f.push_back(static_cast<uint8_t>(sum >> 8));
    return f;
}

namespace {

// The value of " NAME=" in one line of a party's log.
std::string logFieldOf(const std::string& line, const std::string& name)
{
    // The leading space makes the name match whole, so a longer name with the same ending is
    // passed over.
    const std::string key = " " + name + "=";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    return line.substr(start, line.find(' ', start) - start);
}

} // namespace

std::vector<LoggedMessage> loggedMessages(const std::string& logPath)
{
    std::vector<LoggedMessage> out;
    std::istringstream lines(readFile(logPath));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string from = logFieldOf(line, "from");
        const std::string label = logFieldOf(line, "label");
        // Lines without a sender or a "large/small" label are no messages.
        if (from.empty() || label.find('/') == std::string::npos)
            continue;
        LoggedMessage m;
        m.line = line;
        m.from = static_cast<uint32_t>(std::strtoul(from.c_str(), nullptr, 16));
        m.largeLabel = static_cast<unsigned>(std::strtoul(label.c_str(), nullptr, 10));
        // For "28/3" the conversion above stops at the slash and gives 28; this one starts after
        // it and gives 3.
        m.smallLabel = static_cast<unsigned>(std::strtoul(label.c_str() + label.find('/') + 1, nullptr, 10));
        const std::string frame = logFieldOf(line, "frame");
        m.payload = bytesOf(frame.empty() ? logFieldOf(line, "payload") : frame);
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<LoggedMessage> framesAt(const std::vector<LoggedMessage>& messages, uint32_t registerAddress)
{
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : messages) {
        // The label is checked first because the payload of another kind of message would have
        // unrelated bytes read as its address.
        if (m.largeLabel == 28 && m.registerAddress() == registerAddress)
            out.push_back(m);
    }
    return out;
}


SimRoot::SimRoot() = default;

ToolRun SimRoot::devsim(const std::vector<std::string>& args) const
{
    std::vector<std::string> all = {"--root", path()};
    all.insert(all.end(), args.begin(), args.end());
    return runTool(ZORV_DEVSIM_PATH, all);
}

ToolRun SimRoot::regctl(const std::vector<std::string>& args) const
{
    std::vector<std::string> all = {"--root", path()};
    all.insert(all.end(), args.begin(), args.end());
    return runTool(ZORV_REGCTL_PATH, all);
}

// A relay that started but whose socket never accepted is left running for the caller to stop.
bool SimRoot::startRelay(ChildProcess& relay) const
{
    return relay.start(ZORV_RELAY_PATH, {"--root", path()})
           && relay.waitForSocket(at("/run/qipc.sock"), SOCK_SEQPACKET, 20s);
}

bool SimRoot::startRole(ChildProcess& party, const std::string& role) const
{
    return party.start(ZORV_DEVSIM_PATH, {"--root", path(), "serve", "--role", role, "--quiet"})
           && party.waitForPath(at("/run/devsim-" + role + ".ready"), 20s);
}


bool SimDevice::prepare(bool fpgaLoaded)
{
    std::vector<std::string> args = {"prepare"};
    if (fpgaLoaded)
        args.push_back("--flag-fpgaload");
    return m_sim.devsim(args).status == 0;
}

bool SimDevice::start(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // The first step that fails ends the chain; what already runs is stopped by `stop()`.
    return prepare(true) && startRelay() && startPanel() && startPlinthd() && startDaemon(args, env);
}

bool SimDevice::launchDaemon(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::vector<std::string> all = {"ZORV_ROOT=" + m_sim.path()};
    all.insert(all.end(), env.begin(), env.end());
    if (!m_daemon.start(GRIDD_PATH, args, all))
        return false;
    // Kept apart from the child so that `trace()` still finds the log after the daemon has ended.
    m_daemonPid = m_daemon.pid();
    return true;
}

bool SimDevice::startDaemon(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    // Counted before the launch, since the panel's log keeps the reports of earlier runs: with one
    // there already, the wait is for a second. Counting afterwards could include the new report
    // and wait in vain.
    const size_t before = readyReports();
    return launchDaemon(args, env) && waitForReady(before);
}

bool SimDevice::waitForReady(size_t before, std::chrono::milliseconds timeout)
{
    // A daemon that dies ends the wait early, and the second check makes the result false even if
    // it had reported first.
    return waitFor([&] { return readyReports() > before || !m_daemon.running(); }, timeout) && m_daemon.running();
}

bool SimDevice::restartDaemon(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    m_daemon.stop();
    return startDaemon(args, env);
}

// The destructor calls this again after an explicit call, so stopping a child twice has to be
// harmless.
void SimDevice::stop()
{
    m_daemon.stop();
    m_panel.stop();
    m_plinthd.stop();
    m_relay.stop();
}

size_t SimDevice::readyReports() const { return framesAt(panel(), zorv::reg::kReadyReport).size(); }

ToolRun SimDevice::read(uint32_t reg, unsigned length, unsigned timeoutMs) const
{
    // Keep `timeoutMs` below the 60 s default bound of `runTool`, or the tool is killed before its
    // own time-out.
    return m_sim.regctl(
        {"--timeout", std::to_string(timeoutMs), "read", registerText(reg), std::to_string(length)});
}

ToolRun SimDevice::write(uint32_t reg, const std::string& hex, unsigned timeoutMs) const
{
    return m_sim.regctl({"--timeout", std::to_string(timeoutMs), "write", registerText(reg), hex});
}

std::string SimDevice::readData(uint32_t reg, unsigned length) const
{
    const ToolRun r = read(reg, length);
    return r.status == 0 ? fieldOf(r.output, "data") : std::string();
}

bool SimDevice::readsBack(uint32_t reg, unsigned length, const std::string& hex,
                          std::chrono::milliseconds timeout) const
{
    // The comparison is of text, so `hex` must have the letter case the tool prints. A failed read
    // gives "" and is tried again.
    return waitFor([&] { return readData(reg, length) == hex; }, timeout);
}


uint8_t PcSoftware::send(uint8_t code, uint32_t reg, uint16_t length, const std::vector<uint8_t>& data)
{
    // Serials run from 1 to 255 and then start at 1 again (255 % 255 + 1), because 0 reports a
    // failed send.
    m_serial = static_cast<uint8_t>(m_serial % 255 + 1);
    return sendFrame(requestFrame(m_serial, code, reg, length, data));
}

uint8_t PcSoftware::sendFrame(const std::vector<uint8_t>& frame)
{
    if (frame.size() < 4)
        return 0;
    const uint8_t serial = frame[3];
    // The time is taken before the send, so a quick reply cannot precede it. Serials come round
    // again, hence an unclaimed answer to an earlier request with this one is dropped.
    m_sentAt[serial] = std::chrono::steady_clock::now();
    m_early.erase(serial);
    return m_party.send(fullTaskId(0, kTaskRelayFpx), ipcMessage(kGriddTask, frame)) == 0 ? serial : 0;
}

int PcThread::start(std::function<void(PcSoftware& pc)> run)
{
    const int r = m_pc.start();
    if (r == 0)
        m_thread = std::thread([this, run = std::move(run)] { run(m_pc); });
    return r;
}

void PcThread::stop()
{
    // The flag comes first, or `run` would have no sign to return and the join would hang. The
    // connection closes last, as `run` may use it until then. The flag is never cleared, so the
    // object serves one run.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_pc.stop();
}

PcReply PcSoftware::answer(uint8_t serial, uint32_t reg, std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    std::vector<uint8_t> m;
    // Each valid reply, the wanted one included, is filed under its own serial, so replies may
    // come in any order and a single lookup follows the loop.
    while (m_early.count(serial) == 0 && Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (!m_party.receive(m, left))
            break;
        // This size check must come before the length bytes are read. The later one needs `n` and
        // covers the data itself.
        if (m.size() < kIpcHeaderSize + 20)
            continue;
        const uint8_t* f = m.data() + kIpcHeaderSize;
        const size_t n = static_cast<size_t>(f[16] | f[17] << 8);
        // Replies begin AA 55, the reverse of a request's 55 AA.
        if (f[0] != 0xAA || f[1] != 0x55 || m.size() < kIpcHeaderSize + 20 + n)
            continue;
        PcReply r;
        r.answered = true;
        r.ack = f[2];
        r.data.assign(f + 18, f + 18 + n);
        // Measured when the message is received here, so time the caller lets pass before asking
        // counts too.
        r.took = Clock::now() - m_sentAt[f[3]];
        r.reg = le32(f + 12);
        m_early[f[3]] = r;
    }
    auto it = m_early.find(serial);
    // An answer at another register counts as none and stays filed until its serial is sent again.
    if (it == m_early.end() || it->second.reg != reg)
        return PcReply {};
    const PcReply r = it->second;
    m_early.erase(it);
    return r;
}

} // namespace zorv::test
