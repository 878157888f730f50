#pragma once
// Whether another thread can take a mutex wrapper right now (TryLock from a second thread).

#include <future>

namespace zorv::test {

template <class Mutex>
bool freeForOtherThread(Mutex& m)
{
    return std::async(std::launch::async, [&m] {
               if (m.TryLock() != 0)
                   return false;
               m.UnLock();
               return true;
           }).get();
}

} // namespace zorv::test
