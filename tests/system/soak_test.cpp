// The daemon under a long load, as on a device left running: PC clients write and read windows, scenes and
// settings while the simulated inputs come and go; every request is answered with ack 0, the daemon stays up, and
// its memory (VmRSS) and open files stay flat once it has warmed up. ZORV_SOAK_SECONDS sets the length.

#include "simtest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct ProcSample {
    long rssKb = -1;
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

// What went wrong over the run; the first few failures kept for the message.
class Tally {
public:
    void answered(const char* what, const PcReply& r)
    {
        ++m_requests;
        if (r.answered && r.ack == 0)
            return;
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

TEST(Soak, ClientsAndInputsForTheWholeRunWithMemoryAndFilesFlat)
{
    const auto length = soakLength();
    // Allocation settles first: caches, the first scene writes, the sanitizer's quarantine of freed blocks (kept
    // small for the daemon so that it fills within the warm-up).
    const auto warmUp = std::max<std::chrono::seconds>(15s, length / 5);
    SimDevice device;
    std::string asan = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
    asan += std::string(asan.empty() ? "" : ":") + "quarantine_size_mb=4:thread_local_quarantine_size_kb=64";
    ASSERT_TRUE(device.start({}, {"ASAN_OPTIONS=" + asan}));
    const pid_t daemon = device.daemon().pid();

    const Round rounds[] = {&windowsRound, &scenesRound, &settingsRound};
    std::vector<std::unique_ptr<PcSoftware>> clients;
    for (uint32_t i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<PcSoftware>(0x000B1500 + i));
        ASSERT_EQ(0, clients.back()->start());
    }
    ASSERT_TRUE(waitFor([&] { return clients[0]->daemonConnected(); }, kSimWait));

    Tally tally;
    std::atomic<bool> stop {false};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < clients.size(); ++i) {
        threads.emplace_back([&, i] {
            std::mt19937 random(static_cast<unsigned>(i) + 1);
            while (!stop)
                rounds[i](*clients[i], random, tally);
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
                    tally.failed(std::string("signal ") + group + " status " + std::to_string(r.status));
                ++toggles;
            }
            on = !on;
            const auto until = Clock::now() + 1s;
            while (!stop && Clock::now() < until)
                std::this_thread::sleep_for(50ms); // the pace of the toggles, not a wait for a state
        }
    });

    const auto start = Clock::now();
    ProcSample first = sampleOf(daemon);
    ProcSample settled;
    ProcSample most;
    ProcSample last;
    std::string trajectory; // VmRSS in kB, one sample every 2 s
    bool alive = true;
    while (Clock::now() - start < length) {
        std::this_thread::sleep_for(2s); // sampling period
        if (!device.daemon().running()) {
            alive = false;
            break;
        }
        last = sampleOf(daemon);
        trajectory += " " + std::to_string(last.rssKb);
        if (Clock::now() - start < warmUp) {
            settled = last;
            continue;
        }
        most.rssKb = std::max(most.rssKb, last.rssKb);
        most.fds = std::max(most.fds, last.fds);
    }
    stop = true;
    for (std::thread& t : threads)
        t.join();
    for (auto& c : clients)
        c->stop();

    std::printf("soak: %lld s, %ld requests, %ld input toggles; gridd VmRSS %ld kB at start, %ld kB after the "
                "warm-up, %ld kB at most after it, %ld kB at the end; open files %d, %d, %d, %d\n",
                static_cast<long long>(length.count()), tally.requests(), toggles.load(), first.rssKb,
                settled.rssKb, most.rssKb, last.rssKb, first.fds, settled.fds, most.fds, last.fds);
    std::printf("soak: VmRSS kB every 2 s:%s\n", trajectory.c_str());
    ASSERT_TRUE(alive) << "the daemon ended";
    EXPECT_TRUE(device.daemon().running());
    EXPECT_GT(tally.requests(), 100);
    EXPECT_EQ(0, tally.failures()) << tally.first();
    ASSERT_GT(settled.rssKb, 0);
    ASSERT_GE(settled.fds, 0);
    // Flat: after the warm-up the daemon grows by less than 4 MiB and opens no file it keeps.
    EXPECT_LT(most.rssKb - settled.rssKb, 4096) << "VmRSS grew";
    EXPECT_LE(most.fds, settled.fds + 2) << "open files grew";
}

} // namespace
} // namespace zorv::test
