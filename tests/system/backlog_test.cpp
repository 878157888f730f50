// The daemon's backlog of changes while PC software floods it the way PC software does: four clients, each waiting
// for every answer and writing again 20 ms later, one write in ten a whole window (which waits 200 ms for the
// mosaic), one in twenty a scene load (500 ms), the others the name of the client's own scene. Relay, simulated
// device and gridd are real processes.
//
// What a client was answered is in force within seconds: another client's write made during the flood, each
// client's last write and a window written after they stopped are each in force within 5 s of being sent; the
// daemon's memory stays flat; and a kill of the daemon in the middle of the flood takes back only what was
// answered in the last 3 s.

#include "flashlayout.h"
#include "flashrecords.h"
#include "simtest.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kWindows = 0x13020010;    // window n's 48 bytes at + 48 n, its position from byte 5
constexpr uint32_t kSceneNames = 0x13201000; // scene n's 256 bytes at + 0x1000 n
constexpr uint32_t kLoadScene = 0x13510100;
constexpr uint32_t kSaveScene = 0x13510102;
constexpr uint32_t kSceneList = 0x13511000;
// The general record's source-switch effect time (10 ms units, 50 to 200), little-endian u16: as a register, and
// in flash.
constexpr uint32_t kEffectTime = 0x13000000 + offsetof(GeneralVal_T, SourceEffectTime);
constexpr long kFlashEffectTime = kFlashGeneralRecord + offsetof(GeneralVal_T, SourceEffectTime);
constexpr unsigned kFirstEffectTime = 50;
constexpr unsigned kLastEffectTime = 200;
constexpr uint32_t kFloodTask = 0x000B1500;    // client n is + 0x100 n
constexpr uint32_t kQuietTask = 0x000B1A00;
constexpr uint32_t kLateTask = 0x000B1B00;
constexpr uint8_t kQuietScene = 9;
constexpr int kClients = 4;
constexpr auto kPause = 20ms;  // between an answer and the client's next write
// An answered write is in force within this. Sound: within 2 s (the backlog's 2 s of work before it), under the
// sanitizers and the emulator as well, beside 15 busy processes too; the fault, a backlog without its bound, keeps
// another client's write waiting 16 s, and the clients' last writes more than a minute.
constexpr auto kInForce = 5s;
// What a kill takes back was answered within this before it. Sound: 0.04 s, now and then 1.1 s (the thread
// sanitizer and the emulator too); the fault, a backlog without its bound, takes back the writes of the last 5 s.
constexpr auto kTakenBack = 3s;
constexpr auto kFlood = 15s;
constexpr auto kBurst = 10s;   // before the kill
constexpr long kRssGrowthKb = 1024;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::vector<uint8_t> le16(unsigned v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
std::vector<uint8_t> le32v(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// Window w shown with group w, at a position unique to `i`.
std::vector<uint8_t> windowRecord(uint8_t w, uint32_t i)
{
    std::vector<uint8_t> record(48, 0);
    record[0] = 1;
    record[1] = w;
    record[2] = w;
    record[3] = w;
    std::vector<uint8_t> position;
    for (const auto& field : {le32v(i % 1000), le32v(i / 1000 % 500), le32v(160 + i % 800), le32v(90 + i % 600)})
        position.insert(position.end(), field.begin(), field.end());
    std::copy(position.begin(), position.end(), record.begin() + 5);
    return record;
}
std::vector<uint8_t> positionOf(const std::vector<uint8_t>& record)
{
    return {record.begin() + 5, record.begin() + 21};
}

// A scene name as written: the text, then zeros to 256 bytes.
std::vector<uint8_t> nameBytes(const std::string& text)
{
    std::vector<uint8_t> name(kSceneSlotNameLength, 0);
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

// The name of scene `scene` as flash holds it.
std::string storedName(const SimDevice& device, uint8_t scene)
{
    const std::vector<uint8_t> b = fileBytes(device.at("/var/flash.bin"), flashSceneSlot(scene) + kSceneSlotName,
                                             kSceneSlotNameLength);
    std::string text(b.begin(), b.end());
    return text.substr(0, text.find('\0'));
}

constexpr bool kThreadSanitizer =
#if defined(__SANITIZE_THREAD__)
    true;
#else
    false;
#endif

// One PC client of the flood: writes, each answered before the next, until told to stop; then its last write, a
// name of its own scene. Its n-th name is "client c n".
class FloodClient {
public:
    explicit FloodClient(int index) : m_index(index), m_thread(kFloodTask + 0x100 * index) {}

    int start()
    {
        return m_thread.start([this](PcSoftware& pc) { run(pc); });
    }
    void stop() { m_thread.stop(); }
    uint8_t scene() const { return static_cast<uint8_t>(3 + m_index); } // scenes 3 to 6
    std::string nameOf(long n) const { return "client " + std::to_string(m_index) + " " + std::to_string(n); }
    long writes() const { return m_writes; }
    long unanswered() const { return m_unanswered; }
    // The last name written and when it was answered; -1 when none was.
    long lastName() const { return m_lastName; }
    Clock::time_point lastAnswer() const { return m_lastAnswer; }

private:
    void run(PcSoftware& pc)
    {
        for (uint32_t i = 0; !m_thread.stopping(); ++i) {
            const unsigned kind = i % 20;
            PcReply r;
            if (kind == 5 || kind == 15)
                r = write(pc, kWindows + 48 * (i % 3), windowRecord(static_cast<uint8_t>(i % 3), i));
            else if (kind == 10)
                r = write(pc, kLoadScene, {static_cast<uint8_t>(i / 20 % 3)});
            else
                r = writeName(pc, static_cast<long>(i));
            ++m_writes;
            if (!r.answered || r.ack != 0)
                ++m_unanswered;
            std::this_thread::sleep_for(kPause); // the pace of the PC program, not a wait for a state
        }
        writeName(pc, 1000000);
    }
    // A write waits for its answer at most a few seconds: the daemon may have been killed. Sound: answered at once,
    // or within 2 s when it was held for room; the fault, a held write never run, is not answered.
    static PcReply write(PcSoftware& pc, uint32_t reg, const std::vector<uint8_t>& data)
    {
        const uint8_t serial = pc.send(1, reg, static_cast<uint16_t>(data.size()), data);
        return serial == 0 ? PcReply {} : pc.answer(serial, reg, 5s);
    }
    PcReply writeName(PcSoftware& pc, long n)
    {
        const PcReply r = write(pc, kSceneNames + 0x1000 * scene(), nameBytes(nameOf(n)));
        if (r.answered && r.ack == 0) {
            m_lastName = n;
            m_lastAnswer = Clock::now();
        }
        return r;
    }

    int m_index;
    std::atomic<long> m_writes {0}, m_unanswered {0};
    long m_lastName = -1;
    Clock::time_point m_lastAnswer {};
    PcThread m_thread; // last: stopped before what it counts goes
};

class ChangeBacklog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the sanitizer's quarantine of freed blocks, which would show as growth until it is full.
        std::string asan = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
        asan += std::string(asan.empty() ? "" : ":") + "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        m_env = {"ASAN_OPTIONS=" + asan};
        ASSERT_TRUE(m_device.start({}, m_env));
        // Scenes 0 to 2 stored, for the loads of the flood.
        PcSoftware pc(kLateTask);
        ASSERT_EQ(0, pc.start());
        ASSERT_TRUE(waitFor([&] { return pc.daemonConnected(); }, kSimWait));
        for (uint8_t scene = 0; scene < 3; ++scene)
            ASSERT_EQ(0, pc.write(kSaveScene, {scene}).ack);
        // The list: how many, then each slot with its kind (the working scene 10 last).
        ASSERT_TRUE(m_device.readsBack(kSceneList, 9, "040000010002000a02")) << m_device.readData(kSceneList, 9);
        pc.stop();
    }

    void startFlood()
    {
        for (int c = 0; c < kClients; ++c) {
            m_clients.push_back(std::make_unique<FloodClient>(c));
            ASSERT_EQ(0, m_clients.back()->start());
        }
    }
    void stopFlood()
    {
        for (auto& client : m_clients)
            client->stop();
    }
    SimDevice m_device;
    std::vector<std::string> m_env;
    std::vector<std::unique_ptr<FloodClient>> m_clients;
};

TEST_F(ChangeBacklog, WhatWasAnsweredIsInForceWithinSecondsWhileClientsFlood)
{
    const pid_t pid = m_device.daemon().pid();
    PcSoftware quiet(kQuietTask);
    ASSERT_EQ(0, quiet.start());
    const long idleKb = rssKb(pid);
    RssWatch rss(pid);
    startFlood();

    // Another client meanwhile: a name of its own scene now and then, each waited for until it is in force.
    std::vector<double> quietDelays;
    const auto floodEnd = Clock::now() + kFlood;
    for (int n = 0; Clock::now() < floodEnd; ++n) {
        const std::string name = "quiet " + std::to_string(n);
        const auto sent = Clock::now();
        const PcReply r = quiet.write(kSceneNames + 0x1000 * kQuietScene, nameBytes(name));
        ASSERT_TRUE(r.answered && r.ack == 0) << "the quiet client's write " << n;
        ASSERT_TRUE(waitFor([&] { return storedName(m_device, kQuietScene) == name; }, kSimWait)) << name;
        quietDelays.push_back(seconds(Clock::now() - sent));
        std::this_thread::sleep_for(500ms); // the quiet client's own pace
    }
    stopFlood();

    // Each client's last write, and a window written once they all stopped.
    std::vector<double> lastDelays;
    for (auto& client : m_clients) {
        ASSERT_GE(client->lastName(), 0);
        const std::string last = client->nameOf(client->lastName());
        ASSERT_TRUE(waitFor([&] { return storedName(m_device, client->scene()) == last; }, kSimWait)) << last;
        lastDelays.push_back(seconds(Clock::now() - client->lastAnswer()));
    }
    PcSoftware late(kLateTask);
    ASSERT_EQ(0, late.start());
    const std::vector<uint8_t> window = windowRecord(2, 424242);
    const auto sent = Clock::now();
    ASSERT_EQ(0, late.write(kWindows + 96, window).ack);
    ASSERT_TRUE(waitFor(
        [&] {
            const PcReply r = late.read(kWindows + 96 + 5, 16);
            return r.answered && r.ack == 0 && r.data == positionOf(window);
        },
        kSimWait));
    const double windowDelay = seconds(Clock::now() - sent);
    const std::vector<long> samples = rss.samples();

    long writes = 0;
    long unanswered = 0;
    for (auto& client : m_clients) {
        writes += client->writes();
        unanswered += client->unanswered();
    }
    std::printf("flood of %d clients for %.0f s: %ld writes; the quiet client's writes in force after %.2f to %.2f s; "
                "the clients' last writes after %.2f s at most, a window written after them after %.2f s; gridd "
                "VmRSS %ld kB idle, %ld kB at most\n",
                kClients, seconds(kFlood), writes, *std::min_element(quietDelays.begin(), quietDelays.end()),
                *std::max_element(quietDelays.begin(), quietDelays.end()),
                *std::max_element(lastDelays.begin(), lastDelays.end()), windowDelay, idleKb, rss.most());

    EXPECT_EQ(0, unanswered);
    EXPECT_GT(writes, 100);
    const double bound = seconds(kInForce);
    EXPECT_GE(quietDelays.size(), 4u);
    for (double d : quietDelays)
        EXPECT_LE(d, bound) << "another client's write was not in force";
    for (double d : lastDelays)
        EXPECT_LE(d, bound) << "a client's last write was not in force";
    EXPECT_LE(windowDelay, bound) << "the window written after the flood was not in force";
    // Flat: what the daemon holds once the backlog is full does not grow with the flood's length. Not under the
    // thread sanitizer, whose runtime's own memory grows with the traffic (about 60 kB a second here, 2.5 MB over a
    // minute's flood, where the daemon built without it holds 8 kB more after that minute): there VmRSS measures the
    // runtime.
    ASSERT_GT(samples.size(), 40u);
    const long early = *std::max_element(samples.begin(), samples.begin() + static_cast<long>(samples.size() / 4));
    const long late_ = *std::max_element(samples.begin() + static_cast<long>(samples.size() / 4), samples.end());
    if (!kThreadSanitizer) {
        EXPECT_LE(late_ - early, kRssGrowthKb)
            << "VmRSS grew with the flood: " << early << " kB, then " << late_ << " kB";
    }
}

// A client that counts the source-switch effect time up, 50, 51, 52 ... during the flood: a change nothing replaces
// and no scene carries, so the value flash holds after a kill tells which of its answered writes the kill took back.
TEST_F(ChangeBacklog, AKillDuringTheFloodTakesBackOnlyTheLastSecondsOfAnsweredWrites)
{
    startFlood();
    PcSoftware counter(kQuietTask);
    ASSERT_EQ(0, counter.start());
    std::vector<Clock::time_point> answeredAt; // of value kFirstEffectTime + n at n
    const auto killAt = Clock::now() + kBurst;
    for (unsigned t = kFirstEffectTime; t <= kLastEffectTime && Clock::now() < killAt; ++t) {
        const PcReply r = counter.write(kEffectTime, le16(t));
        ASSERT_TRUE(r.answered && r.ack == 0) << "write " << t;
        answeredAt.push_back(Clock::now());
        std::this_thread::sleep_for(2 * kPause); // the client's pace, so that the count lasts the flood
    }
    const auto killed = Clock::now();
    ASSERT_TRUE(m_device.daemon().signal(SIGKILL));
    stopFlood();
    counter.stop();
    m_device.daemon().stop();

    const std::vector<uint8_t> b = fileBytes(m_device.at("/var/flash.bin"), kFlashEffectTime, 2);
    ASSERT_EQ(2u, b.size());
    const unsigned kept = static_cast<unsigned>(b[0] | b[1] << 8);
    // The daemon started again holds what flash holds.
    ASSERT_TRUE(m_device.startDaemon({}, m_env));
    EXPECT_EQ(hexOf(b), m_device.readData(kEffectTime, 2));

    const unsigned last = kFirstEffectTime + static_cast<unsigned>(answeredAt.size()) - 1;
    ASSERT_GE(kept, kFirstEffectTime - 1) << "flash holds a value never written";
    ASSERT_LE(kept, last) << "flash holds a value never written";
    // The first write taken back was answered this long before the kill.
    const double lostSpan = kept < last ? seconds(killed - answeredAt[kept + 1 - kFirstEffectTime]) : 0.0;
    std::printf("kill after %zu answered writes of the counting client: %u kept, %u taken back, answered in the last "
                "%.2f s\n",
                answeredAt.size(), kept + 1 - kFirstEffectTime, last - kept, lostSpan);
    EXPECT_LE(lostSpan, seconds(kTakenBack)) << "the kill took back writes answered long before it";
}

} // namespace
} // namespace zorv::test
