#pragma once
// Thin wrappers over a POSIX mutex, shared by both programs. The base holds exactly one mutex and nothing else;
// the derived classes choose its type. All operations return 0 on success and -1 when the pthread call fails.

#include <pthread.h>

class CMutexThreadBase {
public:
    CMutexThreadBase(const CMutexThreadBase&) = delete;
    CMutexThreadBase& operator=(const CMutexThreadBase&) = delete;

    int Lock() { return pthread_mutex_lock(&m_mutex) == 0 ? 0 : -1; }
    int UnLock() { return pthread_mutex_unlock(&m_mutex) == 0 ? 0 : -1; }
    int TryLock() { return pthread_mutex_trylock(&m_mutex) == 0 ? 0 : -1; }

protected:
    // The derived class initialises the mutex with its type.
    CMutexThreadBase() = default;
    ~CMutexThreadBase() { pthread_mutex_destroy(&m_mutex); }

    void initialise(int type)
    {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_settype(&attr, type);
        pthread_mutex_init(&m_mutex, &attr);
        pthread_mutexattr_destroy(&attr);
    }

    pthread_mutex_t m_mutex;
};

// The same thread may lock it again; it is free once unlocked as often as locked.
class CMutexThreadRecursive : public CMutexThreadBase {
public:
    CMutexThreadRecursive() { initialise(PTHREAD_MUTEX_RECURSIVE); }
};

// A plain mutex with the default type.
class CMutexThread : public CMutexThreadBase {
public:
    CMutexThread() { initialise(PTHREAD_MUTEX_DEFAULT); }
};

static_assert(sizeof(CMutexThreadBase) == sizeof(pthread_mutex_t), "the wrapper holds only its mutex");
