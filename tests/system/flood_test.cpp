// The daemon under floods of writes from PC software that never waits for its answers, one after the other: the
// inputs' audio settings (changes the worker applies each in turn, not as fast as they come: the change queue fills
// and the flooder is held back), whole window records of the three windows and the preview
// output's timing (settings whose handlers wait for the hardware for 200 and 100 ms, and whose later writes replace
// the queued one). Throughout, the daemon's memory stays within 16 MiB of its idle size (and does once the flood
// has been applied), every write is answered with ack 0 and the records end as the last answered write of each left
// them, another PC's reads are never kept waiting for the flood's backlog and its writes are answered too, and a
// flooder that outruns the worker is held back by the relay instead of being refused.

#include "simtest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kFlooderTask = 0x000B1500;
constexpr uint32_t kQuietTask = 0x000B1600;
constexpr uint32_t kWindows = 0x13020010;            // window n at + 48 n
constexpr uint32_t kPreviewTiming = 0x13041401;      // width, height, frame rate
constexpr uint32_t kMosaic = 0x13060000;
constexpr uint32_t kSceneNames = 0x13201000;         // slot n at + 0x1000 n
constexpr uint32_t kInputAudio = 0x13019005;         // group n at + 16 n
constexpr long kFlashInputAudio = 0x015600 + 48 + 1; // the input-settings record; group n at + 2 n
constexpr long kRssAllowanceKb = 16 * 1024;

bool slowTarget()
{
#if defined(__SANITIZE_THREAD__)
    return true;
#else
    return zorv::test::underEmulator();
#endif
}

// Each phase floods a third of the time, 30 s in all in the dev run. The emulator of the cross build and the thread
// sanitizer make every step many times slower; there the phases are short.
constexpr auto kPhase = 10s;
constexpr auto kSlowPhase = 3s;
std::chrono::seconds phaseLength() { return slowTarget() ? kSlowPhase : kPhase; }

// The slowest read of the quiet client in a phase. Sound: the daemon answers it at once, and it waits only for the
// flood's requests ahead of it in the daemon's socket (the relay keeps some 25 there), for the answers and copies ahead
// of its answer, and for the scheduling of the processes on its road (the test, the relay, the daemon and the panel
// stand-in, which takes a copy of every write): tens of milliseconds beside a busy process per core, some 100 at the
// most, in every build. No handler's wait for the hardware comes into it: the window records and timings replace the
// queued ones, so their flood never fills the change queue, and the audio settings' handlers take microseconds. The
// fault, a daemon that serves another client only after the flood's backlog, keeps the read waiting for the whole
// windows queued ahead of it: the window flood keeps all three queued, each waiting 200 ms for the mosaic, 600 ms and
// more. The bound is half of that, in every build: the fault's figure is the hardware's waits, which neither a
// sanitizer nor the emulator shortens.
constexpr auto kMosaicSettle = 200ms;
constexpr auto kWindowBacklog = 3 * kMosaicSettle;
constexpr auto kReadBound = kWindowBacklog / 2;

// The thread sanitizer's shadow of the heap is several times the heap.
long rssAllowanceKb() { return slowTarget() ? 4 * kRssAllowanceKb : kRssAllowanceKb; }

std::vector<uint8_t> le16(unsigned v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
std::vector<uint8_t> le32v(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// One write of the flood: where, what, and the part of the record that shows it once applied: a read of a register
// or, where no register shows it alone, the stored record in flash.
struct FloodWrite {
    uint32_t reg;
    std::vector<uint8_t> data;
    uint32_t readReg;
    uint16_t readLength;
    std::vector<uint8_t> shows; // what the read answers once this write is the last applied
    long flashOffset = -1;      // else: the flash bytes there
};

// Input group n's audio setting (0 to 2).
FloodWrite inputAudio(uint32_t i)
{
    const uint32_t g = i % 8;
    const std::vector<uint8_t> value {static_cast<uint8_t>(i / 8 % 3)};
    return {kInputAudio + 16 * g, value, kInputAudio + 16 * g, 1, value, kFlashInputAudio + 2 * static_cast<long>(g)};
}

// Window w's whole record, its position unique to write i.
FloodWrite windowRecord(uint32_t i)
{
    const uint8_t w = static_cast<uint8_t>(i % 3);
    std::vector<uint8_t> record(48, 0);
    record[0] = 1; // shown
    record[1] = w;
    record[2] = w; // group
    record[3] = w; // priority
    std::vector<uint8_t> position;
    for (const auto& field : {le32v(i % 1000), le32v(i / 1000 % 500), le32v(160 + i % 800), le32v(90 + i % 600)})
        position.insert(position.end(), field.begin(), field.end());
    std::copy(position.begin(), position.end(), record.begin() + 5);
    const uint32_t reg = kWindows + 48 * w;
    return {reg, record, reg + 5, 16, position};
}

// The preview output's size and 60 Hz, unique to write i (within 4096 writes).
FloodWrite previewTiming(uint32_t i)
{
    std::vector<uint8_t> data;
    for (const auto& field : {le16(640 + 16 * (i % 64)), le16(480 + 8 * (i / 64 % 64)), le16(6000)})
        data.insert(data.end(), field.begin(), field.end());
    return {kPreviewTiming, data, kPreviewTiming, 6, data};
}

// PC software that writes back to back without waiting: one thread sends, another takes the answers, which come in
// the order of the writes.
class Flooder {
public:
    explicit Flooder(std::function<FloodWrite(uint32_t)> make) : m_make(std::move(make)) {}
    ~Flooder() { finish(0s); }

    int start(std::chrono::seconds length)
    {
        const int r = m_party.start(kFlooderTask);
        if (r != 0)
            return r;
        m_until = Clock::now() + length;
        m_sender = std::thread([this] { sendAll(); });
        m_taker = std::thread([this] { takeAll(); });
        return 0;
    }
    // Waits until the sender has stopped and every write sent is answered (or `patience` has passed after that).
    void finish(std::chrono::seconds patience)
    {
        if (m_sender.joinable())
            m_sender.join();
        m_patience = Clock::now() + patience;
        m_done = true;
        if (m_taker.joinable())
            m_taker.join();
        m_party.stop();
    }

    long sent() const { return m_sent; }
    long answered() const { return m_answered; }
    long failedSends() const { return m_failedSends; }
    long refused() const { return m_refused; }
    long outOfOrder() const { return m_outOfOrder; }
    // The last answered write of each record: reg to be read, and what it must show.
    std::map<uint32_t, FloodWrite> lastAnswered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_last;
    }

private:
    void sendAll()
    {
        for (uint32_t i = 0; Clock::now() < m_until; ++i) {
            const FloodWrite w = m_make(i);
            const uint8_t serial = static_cast<uint8_t>(i % 255 + 1);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pending.push_back(w);
            }
            const std::vector<uint8_t> frame = requestFrame(serial, 1, w.reg, static_cast<uint16_t>(w.data.size()),
                                                            w.data);
            if (m_party.send(fullTaskId(0, kTaskRelayFpx), ipcMessage(kGriddTask, frame)) != 0) {
                ++m_failedSends;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pending.pop_back();
                continue;
            }
            ++m_sent;
        }
    }

    void takeAll()
    {
        uint32_t next = 0;
        std::vector<uint8_t> m;
        while (!(m_done && (m_answered == m_sent || Clock::now() > m_patience))) {
            if (!m_party.receive(m, 100ms))
                continue;
            if (m.size() < kIpcHeaderSize + 20)
                continue;
            const uint8_t* f = m.data() + kIpcHeaderSize;
            if (f[0] != 0xAA || f[1] != 0x55)
                continue;
            FloodWrite w;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_pending.empty())
                    continue;
                w = m_pending.front();
                m_pending.pop_front();
            }
            const uint8_t serial = static_cast<uint8_t>(next % 255 + 1);
            ++next;
            if (f[3] != serial || le32(f + 12) != w.reg)
                ++m_outOfOrder;
            if (f[2] != 0) {
                ++m_refused;
            } else {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_last[w.readReg] = w;
            }
            ++m_answered;
        }
    }

    std::function<FloodWrite(uint32_t)> m_make;
    Party m_party;
    std::thread m_sender, m_taker;
    Clock::time_point m_until {};
    Clock::time_point m_patience {};
    std::atomic<bool> m_done {false};
    std::atomic<long> m_sent {0}, m_answered {0}, m_failedSends {0}, m_refused {0}, m_outOfOrder {0};
    std::mutex m_mutex;
    std::deque<FloodWrite> m_pending;
    std::map<uint32_t, FloodWrite> m_last;
};

// Another PC program meanwhile: a read of the mosaic every few milliseconds, now and then a scene name written.
class QuietClient {
public:
    int start()
    {
        return m_thread.start([this](PcSoftware& pc) { run(pc); });
    }
    void stop() { m_thread.stop(); }
    long reads() const { return m_reads; }
    long writes() const { return m_writes; }
    long lost() const { return m_lost; }
    // The slowest read since the last restart, so that each phase is judged by its own reads.
    Clock::duration slowestRead() const { return Clock::duration(m_slowestRead.load()); }
    void restartSlowest() { m_slowestRead = 0; }

private:
    void run(PcSoftware& pc)
    {
        for (uint32_t i = 0; !m_thread.stopping(); ++i) {
            const PcReply r = pc.read(kMosaic, 48);
            ++m_reads;
            if (!r.answered || r.ack != 0)
                ++m_lost;
            else if (r.took.count() > m_slowestRead)
                m_slowestRead = r.took.count();
            if (i % 50 == 49) {
                std::vector<uint8_t> name(256, 0);
                const std::string text = "quiet " + std::to_string(i);
                std::copy(text.begin(), text.end(), name.begin());
                const PcReply w = pc.write(kSceneNames + 0x1000 * (i / 50 % 10), name);
                ++m_writes;
                if (!w.answered || w.ack != 0)
                    ++m_lost;
            }
            std::this_thread::sleep_for(5ms); // the pace of a polling PC program, not a wait for a state
        }
    }

    std::atomic<long> m_reads {0}, m_writes {0}, m_lost {0};
    std::atomic<Clock::rep> m_slowestRead {0};
    PcThread m_thread {kQuietTask}; // last: stopped before the counts go
};

class Flood : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sanitizer's quarantine of freed blocks is kept small, so that it is filled before the idle size is
        // taken.
        std::string asan = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
        asan += std::string(asan.empty() ? "" : ":") + "quarantine_size_mb=4:thread_local_quarantine_size_kb=64";
        ASSERT_TRUE(m_device.start({}, {"ASAN_OPTIONS=" + asan}));
        m_pid = m_device.daemon().pid();
        // Warm-up: every record of the flood written and read once, then the idle size.
        PcSoftware pc(0x000B1700);
        ASSERT_EQ(0, pc.start());
        ASSERT_TRUE(waitFor([&] { return pc.daemonConnected(); }, kSimWait));
        for (uint32_t i = 0; i < 300; ++i) {
            ASSERT_EQ(0, pc.write(windowRecord(i).reg, windowRecord(i).data).ack);
            ASSERT_EQ(0, pc.read(kMosaic, 48).ack);
        }
        for (uint32_t i = 0; i < 30; ++i) {
            ASSERT_EQ(0, pc.write(previewTiming(i).reg, previewTiming(i).data).ack);
            ASSERT_EQ(0, pc.write(inputAudio(i).reg, inputAudio(i).data).ack);
        }
        ASSERT_TRUE(applied(pc, {windowRecord(297), windowRecord(298), windowRecord(299), previewTiming(29),
                                 inputAudio(29)}));
        pc.stop();
        m_idleKb = rssKb(m_pid);
        ASSERT_GT(m_idleKb, 0);
        ASSERT_EQ(0, m_quiet.start());
    }
    void TearDown() override { m_quiet.stop(); }

    // Reads each record until it shows its write.
    bool applied(PcSoftware& pc, const std::vector<FloodWrite>& writes)
    {
        for (const FloodWrite& w : writes) {
            const bool shown = waitFor(
                [&] {
                    if (w.flashOffset >= 0)
                        return fileBytes(m_device.at("/var/flash.bin"), w.flashOffset, w.shows.size()) == w.shows;
                    const PcReply r = pc.read(w.readReg, w.readLength);
                    return r.answered && r.ack == 0 && r.data == w.shows;
                },
                kSimWait);
            if (!shown)
                return false;
        }
        return true;
    }

    // One phase: the flood, every write answered, then the records as the last answered writes left them.
    void floodWith(const char* what, std::function<FloodWrite(uint32_t)> make)
    {
        RssWatch rss(m_pid);
        m_quiet.restartSlowest();
        Flooder flooder(std::move(make));
        ASSERT_EQ(0, flooder.start(phaseLength()));
        flooder.finish(60s);
        std::map<uint32_t, FloodWrite> last = flooder.lastAnswered();
        PcSoftware check(0x000B1800);
        ASSERT_EQ(0, check.start());
        std::vector<FloodWrite> writes;
        for (const auto& entry : last)
            writes.push_back(entry.second);
        EXPECT_TRUE(applied(check, writes)) << what << ": a record does not show its last answered write";
        check.stop();
        const long drainedKb = rssKb(m_pid);

        std::printf("flood of %s: %ld writes sent, %ld answered; gridd VmRSS %ld kB idle, %ld kB at most, %ld kB "
                    "once applied; quiet client %ld reads (slowest of this flood %lld ms), %ld writes\n",
                    what, flooder.sent(), flooder.answered(), m_idleKb, rss.most(), drainedKb, m_quiet.reads(),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               m_quiet.slowestRead()).count()),
                    m_quiet.writes());
        ASSERT_TRUE(m_device.daemon().running());
        EXPECT_GT(flooder.sent(), 100) << what;
        EXPECT_EQ(flooder.sent(), flooder.answered()) << what << ": writes never answered";
        EXPECT_EQ(0, flooder.failedSends()) << what << ": sends refused";
        EXPECT_EQ(0, flooder.refused()) << what << ": writes answered with an error";
        EXPECT_EQ(0, flooder.outOfOrder()) << what;
        EXPECT_LE(rss.most() - m_idleKb, rssAllowanceKb()) << what << ": VmRSS grew";
        EXPECT_LE(drainedKb - m_idleKb, rssAllowanceKb()) << what << ": VmRSS not given back";
        EXPECT_EQ(0, m_quiet.lost()) << what << ": the quiet client's requests went unanswered";
        EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(m_quiet.slowestRead()).count(),
                  kReadBound.count())
            << what << ": the quiet client's reads waited for the flood";
    }

    SimDevice m_device;
    pid_t m_pid = -1;
    long m_idleKb = 0;
    QuietClient m_quiet;
};

TEST_F(Flood, AudioSettingsWindowRecordsAndPreviewTimingsWithoutWaitingForAnswers)
{
    floodWith("input audio settings", &inputAudio);
    // The audio changes outran the worker: the relay held the flooder back.
    EXPECT_NE(std::string::npos, readFile(m_device.at("/log/relay.log")).find("task 0x000B1500 held back"))
        << "the flooder was never slowed";
    floodWith("window records", &windowRecord);
    floodWith("preview timings", &previewTiming);
}

} // namespace
} // namespace zorv::test
