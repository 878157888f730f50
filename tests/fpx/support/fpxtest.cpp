/*
 * Empties the object registry and restores the protocol routing table around each test, collects
 * Qt's log messages, and supplies the wall clock. The log and the virtual time are file-wide
 * variables, so LogCapture objects share one list and VirtualClock objects one time.
 */
#include "fpxtest.h"

#include "objectpool.h"
#include "wallclock.h"

#include <QtGlobal>

namespace zorv::fpxtest {

namespace {

std::mutex g_logMutex;
QStringList g_log;
int g_captures = 0;
QtMessageHandler g_previous = nullptr;

// Debug messages stop here; other types also go to the previous handler, called after the lock is
// released so that it does not run while the log is held.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.append(message);
    }
    if (type != QtDebugMsg && g_previous != nullptr)
        g_previous(type, context, message);
}

std::atomic<int64_t> g_clockUs {0};
constexpr int64_t kClockStartUs = 1700000000LL * 1000000; // 2023-11-14, well inside 32-bit seconds

} // namespace

void resetRegistry() { ZORV::ObjectPool::getInstance()->ResetForTest(); }

void FpxTest::SetUp()
{
    resetRegistry();
    // Kept so that TearDown can undo what the test changes in the global routing table.
    m_routing = ZORV::g_protocolType;
}

void FpxTest::TearDown()
{
    resetRegistry();
    ZORV::g_protocolType = m_routing;
}

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Only the first of several live captures clears the list and installs the handler; a nested
    // one also sees the lines logged before it began.
    if (g_captures++ == 0) {
        g_log.clear();
        g_previous = qInstallMessageHandler(capture);
    }
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (--g_captures == 0)
        qInstallMessageHandler(g_previous);
}

QStringList LogCapture::lines() const
{
    // A copy of its own, not one sharing the list the next line is appended to by another thread.
    std::lock_guard<std::mutex> lock(g_logMutex);
    QStringList copy;
    copy.reserve(g_log.size());
    for (const QString& line : qAsConst(g_log))
        copy.append(line);
    return copy;
}

bool LogCapture::contains(const QString& text) const { return count(text) > 0; }

int LogCapture::count(const QString& text) const
{
    int n = 0;
    const QStringList all = lines();
    for (const QString& line : all)
        n += line.contains(text) ? 1 : 0;
    return n;
}

VirtualClock::VirtualClock()
{
    g_clockUs.store(kClockStartUs);
    zorv::setWallClockSource([] {
        const int64_t us = g_clockUs.load();
        timeval tv {};
        // For example, 1700000000250000 microseconds split into 1700000000 seconds and 250000
        // microseconds.
        tv.tv_sec = static_cast<time_t>(us / 1000000);
        tv.tv_usec = static_cast<suseconds_t>(us % 1000000);
        return tv;
    });
}

VirtualClock::~VirtualClock() { useHostClock(); }

void useHostClock()
{
    zorv::setWallClockSource([] {
        timeval tv {};
        ::gettimeofday(&tv, nullptr);
        return tv;
    });
}

void VirtualClock::advanceMs(int64_t ms) { g_clockUs.fetch_add(ms * 1000); }

void VirtualClock::setUs(int64_t us) { g_clockUs.store(us); }

int64_t VirtualClock::nowUs() const { return g_clockUs.load(); }

} // namespace zorv::fpxtest
