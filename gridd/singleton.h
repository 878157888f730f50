#pragma once
// The singletons of the daemon: each is created on its first use (the pointer tested, then tested again under the
// class's mutex), lives until the process ends, and is deleted only by tests. A singleton registers its delete when
// it is created, so that a test rebuilds the whole data model as a fresh process has it with one call.

#include <mutex>

namespace ZORV_VNTC {

// Remembers `reset` (a class's deleteInstance) once.
void RegisterSingletonReset(void (*reset)());
// Tests: deletes every singleton created since the last reset, the last created first.
void ResetSingletonsForTest();

} // namespace ZORV_VNTC

// The static members and the two functions of a singleton class that declares `static Class* m_pInstance;`,
// `static std::mutex m_lock;`, `static Class* getInstance();` and `static void deleteInstance();`.
#define VNTC_SINGLETON(Class)                                                                                    \
    Class* Class::m_pInstance = nullptr;                                                                         \
    std::mutex Class::m_lock;                                                                                    \
    Class* Class::getInstance()                                                                                  \
    {                                                                                                            \
        if (m_pInstance == nullptr) {                                                                            \
            std::lock_guard<std::mutex> lock(m_lock);                                                            \
            if (m_pInstance == nullptr) {                                                                        \
                m_pInstance = new Class();                                                               \
                ::ZORV_VNTC::RegisterSingletonReset(&Class::deleteInstance);                                     \
            }                                                                                                    \
        }                                                                                                        \
        return m_pInstance;                                                                                      \
    }                                                                                                            \
    void Class::deleteInstance()                                                                                 \
    {                                                                                                            \
        delete m_pInstance;                                                                                      \
        m_pInstance = nullptr;                                                                                   \
    }
