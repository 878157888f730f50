#pragma once
// Small helpers of the daemon: the scoped lock guard, the hex dump of frames and a few time helpers.

#include "TimerWrapper.h"

#include <cstdint>
#include <string>

namespace ZORV_VNTC {

// Scoped guard: locks on construction and unlocks on destruction, also when an exception leaves the scope.
template <class Mutex>
class CMutexGuardT {
public:
    explicit CMutexGuardT(Mutex& mutex) : m_mutex(mutex) { Lock(); }
    ~CMutexGuardT()
    {
        while (m_locked > 0 && UnLock() == 0) {
        }
    }
    CMutexGuardT(const CMutexGuardT&) = delete;
    CMutexGuardT& operator=(const CMutexGuardT&) = delete;

    int Lock()
    {
        int rc = m_mutex.Lock();
        if (rc == 0)
            ++m_locked;
        return rc;
    }

    int UnLock()
    {
        if (m_locked == 0)
            return 0;
        int rc = m_mutex.UnLock();
        if (rc == 0)
            --m_locked;
        return rc;
    }

    bool IsLocked() const { return m_locked != 0; }

private:
    Mutex& m_mutex;
    int m_locked = 0; // times this guard holds the mutex
};

using CMutexGuard = CMutexGuardT<CMutexThreadRecursive>;

// Each byte as two upper-case hex digits and a blank; returns 3 x length, or 0 with an empty text when a pointer is
// null, the length is not positive or the text does not fit with its NUL.
int Bytes2String(const char* bytes, int length, char* text, int capacity);

// Copies `length` bytes into a block of `capacity` bytes and sets `stored` to the length; a length above the
// capacity (or negative, or bytes without a pointer) copies nothing and returns false.
bool CopyIntoBlock(unsigned char* block, int capacity, int32_t& stored, const void* data, int length);

// Milliseconds since the epoch, wrapping at 32 bits.
uint32_t GetTickCount();

// Sleeps `ms` milliseconds, resuming after signals.
void Sleep(unsigned int ms);

// Sleeps ms x 1000 microseconds.
void Delay(int ms);

// A random number 0 to 254.
int GenerateLabel();

// Name of the home-directory variable (default "HOME") and its value ("/tmp/vanto" when unset).
void set_home_env(const char* name);
std::string get_home_env();

// The program's command line as "/proc/<pid>/cmdline" gives it, read once; and its base name ("defproc" when none).
const char* get_exec_name();
std::string get_process_name();

} // namespace ZORV_VNTC
