/*
 * Locks the two mutex wrappers on one thread and uses freeForOtherThread to see whether they are
 * still held.
 */
#include "TimerWrapper.h"

#include "mutexcheck.h"

#include <gtest/gtest.h>

namespace {

using zorv::test::freeForOtherThread;

TEST(MutexWrappers, RecursiveMutexIsFreeOnlyAfterAsManyUnlocksAsLocks)
{
    CMutexThreadRecursive m;
    ASSERT_EQ(0, m.Lock());
    ASSERT_EQ(0, m.Lock());
    ASSERT_EQ(0, m.TryLock()); // depth 3 on the owning thread
    // The owner's own TryLock succeeds at any depth here, so it cannot show whether the mutex is
    // free.
    EXPECT_FALSE(freeForOtherThread(m));
    ASSERT_EQ(0, m.UnLock());
    ASSERT_EQ(0, m.UnLock());
    EXPECT_FALSE(freeForOtherThread(m));
    ASSERT_EQ(0, m.UnLock());
    EXPECT_TRUE(freeForOtherThread(m));
}

TEST(MutexWrappers, PlainMutexRefusesASecondTryLock)
{
    CMutexThread m;
    ASSERT_EQ(0, m.Lock());
    EXPECT_EQ(-1, m.TryLock());
    EXPECT_FALSE(freeForOtherThread(m));
    ASSERT_EQ(0, m.UnLock());
    EXPECT_TRUE(freeForOtherThread(m));
}

} // namespace
