// The model mutex: a wait gives up every level the waiting thread holds and takes all of them back, and never
// touches a lock another thread holds.

#include "data_basic.h"
#include "modellock.h"
#include "mutexcheck.h"
#include "waitfor.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace ZORV_VNTC;
using zorv::test::freeForOtherThread;
using zorv::test::waitFor;

namespace {

using namespace std::chrono_literals;

TEST(ModelLock, AWaitGivesUpEveryLevelAndTakesThemAllBack)
{
    {
        ModelGuard outer;
        ModelGuard inner;
        ASSERT_EQ(0, inner.Lock()); // three levels, in two guards
        ASSERT_EQ(3, ModelMutexT::HeldByThisThread());
        {
            ModelReleased released;
            EXPECT_EQ(0, ModelMutexT::HeldByThisThread());
            EXPECT_TRUE(freeForOtherThread(ModelMutex()));
        }
        EXPECT_EQ(3, ModelMutexT::HeldByThisThread());
        EXPECT_FALSE(freeForOtherThread(ModelMutex()));
        ASSERT_EQ(0, inner.UnLock());
        ASSERT_EQ(0, inner.UnLock());
        EXPECT_FALSE(freeForOtherThread(ModelMutex())); // the outer level is still there
    }
    EXPECT_EQ(0, ModelMutexT::HeldByThisThread());
    EXPECT_TRUE(freeForOtherThread(ModelMutex()));
}

TEST(ModelLock, AThreadThatHoldsNothingLeavesAnotherThreadsLockAlone)
{
    std::promise<void> locked;
    std::promise<void> done;
    std::thread holder([&] {
        ModelGuard model;
        locked.set_value();
        done.get_future().wait();
    });
    locked.get_future().wait();
    {
        ModelReleased released;
        EXPECT_EQ(0, ModelMutexT::HeldByThisThread());
        EXPECT_EQ(-1, ModelMutex().UnLock());
        EXPECT_FALSE(freeForOtherThread(ModelMutex()));
    }
    EXPECT_EQ(0, ModelMutexT::HeldByThisThread());
    EXPECT_FALSE(freeForOtherThread(ModelMutex()));
    done.set_value();
    holder.join();
    EXPECT_TRUE(freeForOtherThread(ModelMutex()));
}

// A handler that waits for the hardware while it holds the model lets another thread in meanwhile.
TEST(ModelLock, ASettleWaitLetsOtherThreadsAtTheModel)
{
    std::atomic<bool> waiting {false};
    std::atomic<bool> got {false};
    ModelGuard model;
    std::thread other([&] {
        waiting = true;
        ModelGuard theirs;
        got = true;
    });
    ASSERT_TRUE(waitFor([&] { return waiting.load(); }, 10s));
    EXPECT_TRUE(waitFor(
        [&] {
            Data_Basic::getInstance()->Sys_Delay(5);
            return got.load();
        },
        10s));
    EXPECT_EQ(1, ModelMutexT::HeldByThisThread());
    model.UnLock();
    other.join();
}

} // namespace
