#pragma once
// What the panel's tests share: a fixture that starts each case from an empty registry and routing table, the
// debug log as the test sees it, and a clock of the test's own for the timer service.

#include "menuconfig.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include <ostream>

// Texts as the test output shows them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zorv::fpxtest {

// Empties the object registry (nothing is deleted: the tests own what they register).
void resetRegistry();

class FpxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    QMap<ZORV::ENUM_MenuIndex, ZORV::ENUM_ProtocolType> m_routing;
};

// The debug log while it lives (every thread's lines, in order).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    // Whether some line contains `text`.
    bool contains(const QString& text) const;
    int count(const QString& text) const;
};

// The device's time of day as the host's clock gives it, without the device's offset: the panel's tests never set
// the device's clock, and the timer service's thread, which reads it all the time, then never reads the
// environment, whose device root the tests change. The test main installs it for the whole run.
void useHostClock();

// The device's time of day as the test sets it: the wall-clock seam reads it, and so does the timer service.
class VirtualClock {
public:
    VirtualClock();  // installs the clock, starting at a fixed date
    ~VirtualClock(); // back to the host's clock
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advanceMs(int64_t ms);
    void setUs(int64_t us);
    int64_t nowUs() const;
};

// Waits, handling events, until `done` holds or `timeoutMs` passes; whether it held.
template <class Done>
bool waitFor(Done done, int timeoutMs = 5000);

} // namespace zorv::fpxtest

#include <QTest>

template <class Done>
bool zorv::fpxtest::waitFor(Done done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}
