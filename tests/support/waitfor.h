#pragma once
// The one wait of the tests: polls `condition` every `poll` until it holds or `timeout` passes. True when it held.

#include <chrono>
#include <thread>

namespace zorv::test {

template <typename F>
bool waitFor(F condition, std::chrono::milliseconds timeout,
             std::chrono::microseconds poll = std::chrono::milliseconds(1))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

} // namespace zorv::test
