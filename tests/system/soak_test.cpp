// The whole device under a long load, as when it is left running: three PC clients write and read windows, scenes
// and settings, the simulated inputs come and go, and a person at the panel wanders its menus, turning the knob,
// entering pages and changing values. Every PC request is answered with ack 0, every key reaches a window, neither
// program ends, and the memory (VmRSS) and open files of both stay flat once they have warmed up. A second run has
// the person alone at the panel, at about 100 keys a second, and the panel's memory level over its last two thirds.
// ZORV_SOAK_SECONDS sets the length of each.

#include "panelsim.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <tuple>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct ProcSample {
    long rssKb = -1;
    long anonKb = -1; // the part of VmRSS that is the program's own memory (RssAnon), not pages of its files
    int fds = -1;
};

ProcSample sampleOf(pid_t pid)
{
    ProcSample s;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            s.rssKb = std::strtol(line.c_str() + 6, nullptr, 10);
        else if (line.rfind("RssAnon:", 0) == 0)
            s.anonKb = std::strtol(line.c_str() + 8, nullptr, 10);
    }
    if (DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        s.fds = 0;
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] != '.')
                ++s.fds;
        }
        ::closedir(d);
    }
    return s;
}

std::chrono::seconds soakLength()
{
    const char* text = std::getenv("ZORV_SOAK_SECONDS");
    const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return std::chrono::seconds(n > 0 ? n : 60);
}

std::vector<uint8_t> le16(unsigned v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
std::vector<uint8_t> le32v(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// One party's requests over the run and what went wrong; the first few failures kept for the message.
class Tally {
public:
    void answered(const char* what, const PcReply& r)
    {
        ++m_requests;
        if (r.answered && r.ack == 0) {
            ++m_accepted;
            return;
        }
        ++m_failures;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_first.size() < 10)
            m_first.push_back(std::string(what) + (r.answered ? " ack " + std::to_string(r.ack) : " not answered"));
    }
    void failed(const std::string& what)
    {
        ++m_failures;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_first.size() < 10)
            m_first.push_back(what);
    }
    long requests() const { return m_requests; }
    long accepted() const { return m_accepted; }
    long failures() const { return m_failures; }
    std::string first()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string all;
        for (const std::string& f : m_first)
            all += f + "; ";
        return all;
    }

private:
    std::atomic<long> m_requests {0};
    std::atomic<long> m_accepted {0};
    std::atomic<long> m_failures {0};
    std::mutex m_mutex;
    std::vector<std::string> m_first;
};

// Waits until a read of `reg` shows `want` from byte `at` on: PC software looks whether its write took effect before
// the next, and so the change worker is never given more than one client's write at a time.
void appliedOrFailed(const char* what, PcSoftware& pc, uint32_t reg, uint16_t length, size_t at,
                     const std::vector<uint8_t>& want, Tally& tally)
{
    const bool shown = waitFor(
        [&] {
            const PcReply r = pc.read(reg, length);
            tally.answered(what, r);
            return r.data.size() >= at + want.size() && std::equal(want.begin(), want.end(), r.data.begin() + at);
        },
        std::chrono::seconds(20));
    if (!shown)
        tally.failed(std::string(what) + " not applied");
}

// One PC client's round: writes, each followed by reads of its record until it shows.
using Round = void (*)(PcSoftware&, std::mt19937&, Tally&);

std::vector<uint8_t> randomPosition(std::mt19937& random)
{
    std::vector<uint8_t> position;
    for (const auto& field : {le32v(random() % 1000), le32v(random() % 500), le32v(160 + random() % 800),
                              le32v(90 + random() % 600)})
        position.insert(position.end(), field.begin(), field.end());
    return position;
}

// Windows moved, and now and then a scene saved, the window moved away and the scene loaded back.
void windowsRound(PcSoftware& pc, std::mt19937& random, Tally& tally)
{
    const uint32_t window = 0x13020010 + 48 * (random() % 3);
    const std::vector<uint8_t> position = randomPosition(random);
    tally.answered("window position", pc.write(window + 5, position));
    appliedOrFailed("window read", pc, window, 48, 5, position, tally);
    tally.answered("crop read", pc.read(0x13024000, 412));
    if (random() % 8 != 0)
        return;
    const uint8_t scene = static_cast<uint8_t>(random() % 10);
    tally.answered("scene save", pc.write(0x13510102, {scene}));
    // The list names the valid slots: its count, then the slot numbers (and the working scene, 10).
    waitFor(
        [&] {
            const PcReply r = pc.read(0x13511000, 37);
            tally.answered("scene list", r);
            return r.data.size() == 37 && std::find(r.data.begin() + 1, r.data.end(), scene) != r.data.end();
        },
        std::chrono::seconds(20));
    const std::vector<uint8_t> away = randomPosition(random);
    tally.answered("window moved away", pc.write(window + 5, away));
    appliedOrFailed("window read", pc, window, 48, 5, away, tally);
    tally.answered("scene load", pc.write(0x13510100, {scene}));
    appliedOrFailed("window back", pc, window, 48, 5, position, tally);
}

// Scene names written and read back.
void scenesRound(PcSoftware& pc, std::mt19937& random, Tally& tally)
{
    const uint32_t scene = random() % 10;
    std::vector<uint8_t> name(256, 0);
    const std::string text = "scene " + std::to_string(random() % 100000);
    std::copy(text.begin(), text.end(), name.begin());
    tally.answered("scene name", pc.write(0x13201000 + 0x1000 * scene, name));
    appliedOrFailed("scene name read", pc, 0x13201000 + 0x1000 * scene, 256, 0, name, tally);
    tally.answered("scene names", pc.read(0x13200000, 32));
}

// General settings, the mosaic and image quality.
void settingsRound(PcSoftware& pc, std::mt19937& random, Tally& tally)
{
    // Image quality and the mosaic are part of a scene, which the windows client loads now and then: they are
    // written and read, and the fade time, which no scene holds, shows when the worker has applied all three.
    tally.answered("brightness", pc.write(0x13050001 + 20 * (random() % 8), {static_cast<uint8_t>(random())}));
    tally.answered("quality read", pc.read(0x13050000, 160));
    tally.answered("mosaic", pc.write(0x13060012, le16(random() % 1920)));
    tally.answered("mosaic read", pc.read(0x13060000, 48));
    const std::vector<uint8_t> fade = le16(random() % 200);
    tally.answered("fade time", pc.write(0x13000033, fade));
    appliedOrFailed("status read", pc, 0x13000000, 161, 0x33, fade, tally);
    tally.answered("flags read", pc.read(0x13001000, 10));
}

// What the panel's output says of its keys, read as it grows: each key record handed to a window ("activeWid
// CLASS(...)", or "null == activeWid" when there was none) and each menu page entered or gone back to
// ("m_currentObj == N").
class PanelKeyLog {
public:
    static constexpr int kHome = -1;     // a home window has the keys
    static constexpr int kMainMenu = 5;  // the menu the home window's OK opens (it names no page itself)

    explicit PanelKeyLog(std::string path) : m_path(std::move(path)) {}

    // Reads what was added since the last call.
    void update()
    {
        std::ifstream file(m_path, std::ios::binary);
        file.seekg(m_offset);
        std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        m_offset += static_cast<std::streamoff>(chunk.size());
        m_partial += chunk;
        size_t from = 0;
        for (size_t end; (end = m_partial.find('\n', from)) != std::string::npos; from = end + 1)
            line(m_partial.substr(from, end - from));
        m_partial.erase(0, from);
    }
    long delivered() const { return m_delivered; }
    long unowned() const { return m_unowned; }
    const std::string& window() const { return m_window; }
    int page() const { return m_page; }
    bool inMenu() const { return m_window == "ZORV::MenuDirectory"; }
    // The pages entered or gone back to so far.
    const std::set<int>& pages() const { return m_pages; }

private:
    void line(const std::string& text)
    {
        static const std::string kActive = "activeWid ";
        static const std::string kPage = "m_currentObj == ";
        if (text.find("null == activeWid") != std::string::npos) {
            ++m_delivered;
            ++m_unowned;
            m_window.clear();
        } else if (const size_t a = text.find(kActive); a != std::string::npos) {
            ++m_delivered;
            const size_t b = text.find('(', a);
            const size_t from = a + kActive.size();
            m_window = text.substr(from, b == std::string::npos ? std::string::npos : b - from);
            if (m_window.find("MainWindow") != std::string::npos)
                m_page = kHome;
            else if (inMenu() && m_page == kHome)
                m_page = kMainMenu;
        } else if (const size_t p = text.find(kPage); p != std::string::npos) {
            m_page = std::atoi(text.c_str() + p + kPage.size());
            m_pages.insert(m_page);
        }
    }

    std::string m_path;
    std::streamoff m_offset = 0;
    std::string m_partial;
    long m_delivered = 0;
    long m_unowned = 0;
    std::string m_window;
    int m_page = kHome;
    std::set<int> m_pages;
};

// The pages the walk may work in: the main menu (its brightness row), the input pages and all below them (EDID,
// input colour, the mosaic split), the image mosaic and the language. The others are left at once: what the
// windows, scenes and fade time of the PC clients read back is theirs, and the factory reset, the self-test, the
// working mode and the network would end or change the run itself.
bool walkablePage(int page)
{
    static const int pages[] = {PanelKeyLog::kMainMenu, 19, 61, 297, 301, 63, 319, 323, 65, 341, 345,
                                67, 363, 367, 69, 385, 71, 26, 40};
    return std::find(std::begin(pages), std::end(pages), page) != std::end(pages);
}

// A person at the panel, as a seeded random walk over the knob, OK and ESC through the keypad FIFO. The panel
// takes OK and ESC as they go up, after whatever came before: so an OK is pressed only once a knob step since the
// last OK or ESC has been handed over, when the log names the page the walk is on, and a page outside the walk is
// left with ESC before anything else. Every key is waited for until the panel hands it to a window.
class KeyWalker {
public:
    KeyWalker(PanelDevice& device, unsigned seed)
        : m_device(device), m_log(device.at("/log/sim/fpx.out")), m_random(seed)
    {
    }

    // One step of the walk: a knob turn, OK or ESC; false when a key was not handed over in time.
    bool step()
    {
        m_log.update();
        const bool outside = m_known && m_log.inMenu() && !walkablePage(m_log.page());
        const unsigned r = m_random() % 100;
        if (outside) {
            ++m_escapes;
            return key(kEsc);
        }
        if (r < 35) {
            // OK once the page is known; until then a knob step, after which it is.
            if (m_known && m_log.window() != "Dialog_factory" && m_log.window() != "Dialog_scene")
                return key(kOk);
            return turn(m_random() % 2 == 0 ? 1 : -1);
        }
        if (r < 45)
            return key(kEsc);
        const int steps = 1 + static_cast<int>(m_random() % 3);
        return turn(m_random() % 2 == 0 ? steps : -steps);
    }

    long keys() const { return m_keys; }
    // Key records handed over: each OK or ESC and each knob step.
    long records() const { return m_keys - m_turns + m_knobSteps; }
    long knobSteps() const { return m_knobSteps; }
    long escapes() const { return m_escapes; }
    size_t pages() const { return m_log.pages().size(); }
    long unowned() const { return m_log.unowned(); }
    std::string where() const { return m_log.window() + " page " + std::to_string(m_log.page()); }

private:
    static constexpr int kOk = 34;
    static constexpr int kEsc = 35;

    // Until the panel has handed over `count` more key records than `before`.
    bool handedOver(long before, long count)
    {
        return waitFor(
            [&] {
                m_log.update();
                return m_log.delivered() >= before + count;
            },
            std::chrono::seconds(20), std::chrono::milliseconds(2));
    }

    bool key(int code)
    {
        const std::string c = std::to_string(code);
        long before = m_log.delivered();
        if (m_device.sim().devsim({"key", "press", c}).status != 0 || !handedOver(before, 1))
            return false;
        before = m_log.delivered();
        if (m_device.sim().devsim({"key", "release", c}).status != 0 || !handedOver(before, 1))
            return false;
        ++m_keys;
        m_known = false; // its page shows once a later key is handed over
        return true;
    }

    bool turn(int steps)
    {
        const long before = m_log.delivered();
        const std::string n = (steps < 0 ? "-" : "+") + std::to_string(steps < 0 ? -steps : steps);
        if (m_device.sim().devsim({"key", "knob", n}).status != 0 || !handedOver(before, steps < 0 ? -steps : steps))
            return false;
        ++m_keys;
        ++m_turns;
        m_knobSteps += steps < 0 ? -steps : steps;
        m_known = true;
        return true;
    }

    PanelDevice& m_device;
    PanelKeyLog m_log;
    std::mt19937 m_random;
    bool m_known = false; // every OK and ESC so far has been handled
    long m_keys = 0;
    long m_turns = 0;
    long m_knobSteps = 0;
    long m_escapes = 0;
};

// PC software and the person at the panel take turns, as the device has them: a copy of a PC request returns the
// panel home and locks it until the PC's heartbeat has come and gone silent, so the panel is worked while the PC
// clients are quiet. The clients run their rounds while it is the PC's turn; its end waits for the last round.
class Turns {
public:
    // Blocks until it is the PC's turn; false once the run stops.
    bool enterPc()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_pc || m_stop; });
        if (m_stop)
            return false;
        ++m_busy;
        return true;
    }
    void leavePc()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_busy;
        m_changed.notify_all();
    }
    void pcTurn()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pc = true;
        m_changed.notify_all();
    }
    // Ends the PC's turn once the rounds under way have ended.
    void panelTurn()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_pc = false;
        m_changed.wait(lock, [this] { return m_busy == 0; });
    }
    void stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_pc = false;
    bool m_stop = false;
    int m_busy = 0;
};

// A program's VmRSS and open files over the run: at the end of the warm-up, at most after it, and at the end.
struct ProcTrack {
    pid_t pid = -1;
    ProcSample first;
    ProcSample settled;
    ProcSample most;
    ProcSample last;
    std::string trajectory;     // VmRSS in kB, one sample every 2 s
    std::string anonTrajectory; // RssAnon in kB

    void sample(bool warming)
    {
        last = sampleOf(pid);
        trajectory += " " + std::to_string(last.rssKb);
        anonTrajectory += " " + std::to_string(last.anonKb);
        if (warming) {
            settled = last;
            return;
        }
        most.rssKb = std::max(most.rssKb, last.rssKb);
        most.anonKb = std::max(most.anonKb, last.anonKb);
        most.fds = std::max(most.fds, last.fds);
    }
};

// The environment of both programs: the sanitizer's quarantine of freed blocks kept small, so that it fills within
// the warm-up.
std::vector<std::string> smallQuarantine()
{
    std::string asan = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    asan += std::string(asan.empty() ? "" : ":") + "quarantine_size_mb=4:thread_local_quarantine_size_kb=64";
    return {"ASAN_OPTIONS=" + asan};
}

// A fresh device up to the panel's home window: on its first start the language dialog, then the home window once
// the daemon's link is up.
bool startedToHome(PanelDevice& device, const std::vector<std::string>& panelEnv,
                   const std::vector<std::string>& daemonEnv)
{
    return device.start(panelEnv, daemonEnv) && device.waitForWindow("dialog_languageSelect") && device.press(34)
           && device.waitForWindow("MainWindow") && device.waitForLink();
}

TEST(Soak, ClientsInputsAndThePanelForTheWholeRunWithMemoryAndFilesFlat)
{
    const auto length = soakLength();
    // Allocation settles first: caches, the first scene writes, every menu page's first showing, the sanitizer's
    // quarantine of freed blocks (kept small for both programs so that it fills within the warm-up).
    const auto warmUp = std::max<std::chrono::seconds>(25s, length / 5);
    PanelDevice device;
    const std::vector<std::string> env = smallQuarantine();
    // The watch's second is 100 ms: the panel is released 1.6 s after the PC's last heartbeat.
    std::vector<std::string> panelEnv = env;
    panelEnv.push_back("ZORV_FPX_WATCH_TICK_MS=100");
    ASSERT_TRUE(startedToHome(device, panelEnv, env)) << device.panelOutput();

    const Round rounds[] = {&windowsRound, &scenesRound, &settingsRound};
    const char* names[] = {"windows", "scenes", "settings"};
    std::vector<std::unique_ptr<PcSoftware>> clients;
    for (uint32_t i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<PcSoftware>(0x000B1500 + i));
        ASSERT_EQ(0, clients.back()->start());
    }
    ASSERT_TRUE(waitFor([&] { return clients[0]->daemonConnected(); }, kSimWait));

    Tally tallies[3];
    Tally others; // the heartbeats, the input toggles, the panel's keys and its lock
    std::atomic<bool> stop {false};
    Turns turns;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < clients.size(); ++i) {
        threads.emplace_back([&, i] {
            std::mt19937 random(static_cast<unsigned>(i) + 1);
            while (turns.enterPc()) {
                rounds[i](*clients[i], random, tallies[i]);
                turns.leavePc();
            }
        });
    }
    std::atomic<long> toggles {0};
    threads.emplace_back([&] {
        bool on = true;
        while (!stop) {
            for (const char* group : {"g1", "g2"}) {
                const ToolRun r = on ? device.sim().devsim({"signal", group, "1920", "1080", "16666"})
                                     : device.sim().devsim({"signal", group, "off"});
                if (r.status != 0)
                    others.failed(std::string("signal ") + group + " status " + std::to_string(r.status));
                ++toggles;
            }
            on = !on;
            const auto until = Clock::now() + 1s;
            while (!stop && Clock::now() < until)
                std::this_thread::sleep_for(50ms); // the pace of the toggles, not a wait for a state
        }
    });
    KeyWalker walker(device, 7);
    std::atomic<long> panelTurnKeys {0};
    std::atomic<bool> panelsTurn {false};
    // While the panel is being released the keys wait: each key puts off the item file's rewrite by a second, and
    // the file is where the release shows.
    std::atomic<bool> releasing {false};
    threads.emplace_back([&] {
        while (!stop) {
            const auto until = Clock::now() + 200ms;
            if (releasing) {
                std::this_thread::sleep_for(10ms); // the release's own wait is the scheduler's
                continue;
            }
            if (!walker.step()) {
                others.failed("a key not handed over on " + walker.where());
                break;
            }
            if (panelsTurn)
                ++panelTurnKeys;
            while (!stop && Clock::now() < until)
                std::this_thread::sleep_for(10ms); // a brisk person's pace, not a wait for a state
        }
    });
    // The turns: 5 s of the PC clients, their heartbeat, the panel released once it has gone silent, 8 s of the
    // panel's own.
    std::atomic<long> cycles {0};
    threads.emplace_back([&] {
        const auto turnFor = [&](std::chrono::seconds d) {
            const auto until = Clock::now() + d;
            while (!stop && Clock::now() < until)
                std::this_thread::sleep_for(20ms); // the length of a turn, not a wait for a state
        };
        while (!stop) {
            turns.pcTurn();
            turnFor(5s);
            turns.panelTurn();
            releasing = true;
            others.answered("heartbeat", clients[0]->read(0x13001004, 1));
            const bool released = waitFor(
                [&] {
                    const auto all = device.items();
                    const auto lock = all.find(3232);
                    return stop || (lock != all.end() && lock->second.value == "0");
                },
                20s, 20ms);
            releasing = false;
            if (!released) {
                others.failed("the panel stayed locked after the PC's heartbeat");
                break;
            }
            panelsTurn = true;
            turnFor(8s);
            panelsTurn = false;
            ++cycles;
        }
        turns.stop();
    });

    ProcTrack gridd;
    gridd.pid = device.daemon().pid();
    ProcTrack fpx;
    fpx.pid = device.panel().pid();
    gridd.first = sampleOf(gridd.pid);
    fpx.first = sampleOf(fpx.pid);
    const auto start = Clock::now();
    bool alive = true;
    while (Clock::now() - start < length) {
        std::this_thread::sleep_for(2s); // sampling period
        if (!device.daemon().running() || !device.panel().running()) {
            alive = false;
            break;
        }
        const bool warming = Clock::now() - start < warmUp;
        gridd.sample(warming);
        fpx.sample(warming);
    }
    stop = true;
    turns.stop();
    for (std::thread& t : threads)
        t.join();
    for (auto& c : clients)
        c->stop();

    std::printf("soak: %lld s, warm-up %lld s, samples every 2 s\n", static_cast<long long>(length.count()),
                static_cast<long long>(warmUp.count()));
    std::printf("soak: %-8s %10s %10s %10s %10s | %6s %6s %6s %6s\n", "program", "VmRSS kB", "warm-up", "max after",
                "end", "fds", "warm", "max", "end");
    for (const auto& [name, t] : {std::pair<const char*, const ProcTrack*> {"gridd", &gridd}, {"fpx", &fpx}})
        std::printf("soak: %-8s %10ld %10ld %10ld %10ld | %6d %6d %6d %6d\n", name, t->first.rssKb,
                    t->settled.rssKb, t->most.rssKb, t->last.rssKb, t->first.fds, t->settled.fds, t->most.fds,
                    t->last.fds);
    for (size_t i = 0; i < 3; ++i)
        std::printf("soak: PC client %-8s %8ld requests, %8ld answered with ack 0, %ld failures\n", names[i],
                    tallies[i].requests(), tallies[i].accepted(), tallies[i].failures());
    std::printf("soak: %ld turns each; panel %ld keys (%ld knob steps), %ld of them in its turns, %zu menu pages "
                "seen, %ld left at once; %ld heartbeats; %ld input toggles\n",
                cycles.load(), walker.keys(), walker.knobSteps(), panelTurnKeys.load(), walker.pages(),
                walker.escapes(), others.requests(), toggles.load());
    std::printf("soak: gridd VmRSS kB:%s\n", gridd.trajectory.c_str());
    std::printf("soak: fpx VmRSS kB:%s\n", fpx.trajectory.c_str());

    ASSERT_TRUE(alive) << (device.daemon().running() ? "the panel ended" : "the daemon ended");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(tallies[i].requests(), 100) << names[i];
        EXPECT_EQ(0, tallies[i].failures()) << names[i] << ": " << tallies[i].first();
    }
    EXPECT_EQ(0, others.failures()) << others.first();
    // Sound: about 5 a second, the walk's pace, beside 15 busy processes too; the fault, a panel that takes a key a
    // second or slower, fewer than one a second.
    EXPECT_GT(walker.keys(), length.count()) << "the panel took too few keys";
    EXPECT_EQ(0, walker.unowned()) << "keys the panel had no window for";
    // Flat: after the warm-up neither program keeps a file it opens, and gridd grows by less than 4 MiB (its
    // growth after the warm-up was under 1 MiB in 60 s and 0.2 MiB in 10 minutes). The panel shows menu pages for
    // the first time well after the warm-up of a short run (3.5 to 11 MiB in 40 s), so a short run bounds it only
    // against a gross leak; a run of 5 minutes or more, whose warm-up has shown them, by 8 MiB, which a leak of
    // 100 bytes for each PC request copied to it passes within 5 minutes.
    const long panelBound = length >= std::chrono::minutes(5) ? 8192 : 32768;
    for (const auto& [name, t, bound] : {std::tuple<const char*, const ProcTrack*, long> {"gridd", &gridd, 4096},
                                         {"fpx", &fpx, panelBound}}) {
        ASSERT_GT(t->settled.rssKb, 0) << name;
        ASSERT_GE(t->settled.fds, 0) << name;
        EXPECT_LT(t->most.rssKb - t->settled.rssKb, bound) << name << ": VmRSS grew";
        EXPECT_LE(t->most.fds, t->settled.fds + 2) << name << ": open files grew";
    }
}

// A person alone at the panel, working it as fast as it takes keys: the walk of the soak at about 100 keys (knob
// steps, OK and ESC) a second. What a key costs the panel (a page shown, a row entered, a language switched, the
// style's pictures of each look) is settled in the first third; over the rest its memory stays level.
TEST(KeyWalk, ThePanelsMemoryStaysLevelUnderAHundredKeysASecond)
{
    const auto length = soakLength();
    const auto warmUp = length / 3;
    PanelDevice device;
    const std::vector<std::string> env = smallQuarantine();
    ASSERT_TRUE(startedToHome(device, env, env)) << device.panelOutput();

    KeyWalker walker(device, 7);
    std::atomic<bool> stop {false};
    std::atomic<bool> lost {false};
    std::thread keys([&] {
        constexpr auto kKeyPeriod = 10ms; // 100 keys a second, each waited for until handed over
        auto next = Clock::now();
        while (!stop) {
            const long before = walker.records();
            if (!walker.step()) {
                lost = true;
                return;
            }
            next += kKeyPeriod * (walker.records() - before);
            std::this_thread::sleep_until(next); // the pace of the keys, not a wait for a state
        }
    });

    ProcTrack fpx;
    fpx.pid = device.panel().pid();
    fpx.first = sampleOf(fpx.pid);
    const auto start = Clock::now();
    bool alive = true;
    while (Clock::now() - start < length && !lost) {
        std::this_thread::sleep_for(2s); // sampling period
        if (!device.panel().running()) {
            alive = false;
            break;
        }
        fpx.sample(Clock::now() - start < warmUp);
    }
    stop = true;
    keys.join();
    const auto walked = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);

    std::printf("key walk: %lld s, warm-up %lld s, samples every 2 s; %ld keys (%ld knob steps), %zu menu pages "
                "seen, %ld left at once\n",
                static_cast<long long>(walked.count()), static_cast<long long>(warmUp.count()), walker.records(),
                walker.knobSteps(), walker.pages(), walker.escapes());
    for (const auto& [name, field] : {std::pair<const char*, long ProcSample::*> {"VmRSS", &ProcSample::rssKb},
                                      {"RssAnon", &ProcSample::anonKb}})
        std::printf("key walk: fpx %-7s kB %ld at start, %ld after the warm-up, %ld at most after it, %ld at the end\n",
                    name, fpx.first.*field, fpx.settled.*field, fpx.most.*field, fpx.last.*field);
    std::printf("key walk: fpx VmRSS kB:%s\n", fpx.trajectory.c_str());
    std::printf("key walk: fpx RssAnon kB:%s\n", fpx.anonTrajectory.c_str());

    ASSERT_TRUE(alive) << "the panel ended";
    ASSERT_FALSE(lost) << "a key not handed over on " << walker.where();
    EXPECT_EQ(0, walker.unowned()) << "keys the panel had no window for";
    // The pace held within a factor of three (the sanitizers' build takes some 45 a second): the walk is the load.
    EXPECT_GT(walker.records(), 33 * walked.count()) << "the panel took too few keys";
    // Its own memory: VmRSS also counts the pages of its program and libraries, which the machine's other work
    // evicts and the panel reads back (by 5 MiB and more on a busy machine), whatever the panel holds.
    ASSERT_GT(fpx.settled.anonKb, 0);
    EXPECT_LE(fpx.most.anonKb - fpx.settled.anonKb, 2048) << "RssAnon grew after the warm-up";
}

} // namespace
} // namespace zorv::test
