/*
 * Keeps one mutex-guarded list of reset functions, each held once, and runs them newest first,
 * emptying the list.
 */
#include "singleton.h"

#include <algorithm>
#include <vector>

namespace ZORV_VNTC {

namespace {

std::mutex& resetMutex()
{
    // Built on first call, so registering during static initialization works.
    static std::mutex mutex;
    return mutex;
}

std::vector<void (*)()>& resets()
{
    static std::vector<void (*)()> list;
    return list;
}

} // namespace

void RegisterSingletonReset(void (*reset)())
{
    std::lock_guard<std::mutex> lock(resetMutex());
    std::vector<void (*)()>& list = resets();
    if (std::find(list.begin(), list.end(), reset) == list.end())
        list.push_back(reset);
}

void ResetSingletonsForTest()
{
    std::vector<void (*)()> list;
    {
        std::lock_guard<std::mutex> lock(resetMutex());
        // Swapped out so resets run unlocked; one that registers again would otherwise deadlock.
        list.swap(resets());
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

} // namespace ZORV_VNTC
