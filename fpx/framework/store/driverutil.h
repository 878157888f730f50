#pragma once
// The panel's way to the flash parameter area, which gridd writes and the panel only reads: the platform flash
// library with a few retries, since a read can fail while the daemon writes. On the host the library is started
// as a reader: a missing or short image is never made or changed here, and what it lacks reads erased.

#include <cstdint>

namespace ZORV {

class driverutil {
public:
    // The one instance; the first call starts the flash library (its result is not looked at: later reads then
    // fail in the library).
    static driverutil* getInstance();

    // Up to three tries, 100 microseconds apart (also after the last failed one); the library's result of the
    // last try, 0 for success.
    int ReadDataFromFile(unsigned int address, unsigned int length, unsigned char* buffer);
    int WriteDataToFile(unsigned int address, unsigned int length, unsigned char* buffer);

    // Tests: the pause between tries (microseconds), so that they count the pauses instead of sleeping.
    using Pause = void (*)(unsigned int us);
    static void SetPauseForTest(Pause pause);
    // Tests: the next getInstance starts the library again, as a program starting on the test's root would.
    static void StartAgainForTest();

    static constexpr int kTries = 3;
    static constexpr unsigned int kRetryPauseUs = 100;

private:
    driverutil();

    static driverutil* m_pInstance;
};

} // namespace ZORV
