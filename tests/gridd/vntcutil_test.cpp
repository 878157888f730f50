/*
 * Tests the mutex guard and small helpers: release on scope exit and exception, byte-to-text
 * conversion, the home directory lookup, label range and process name. Whether a mutex is free is
 * asked from another thread, because a recursive mutex would let its owner in again.
 */
#include "vntcutil.h"

#include "mutexcheck.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace ZORV_VNTC;

namespace {

using zorv::test::freeForOtherThread;

TEST(MutexGuard, ReleasesWhenAnExceptionLeavesTheScope)
{
    CMutexThreadRecursive m;
    try {
        CMutexGuard guard(m);
        EXPECT_TRUE(guard.IsLocked());
        EXPECT_FALSE(freeForOtherThread(m));
        throw std::runtime_error("handler failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(freeForOtherThread(m));
}

TEST(MutexGuard, UnlockAndRelockInsideTheScope)
{
    CMutexThreadRecursive m;
    {
        CMutexGuard guard(m);
        EXPECT_EQ(0, guard.UnLock());
        EXPECT_FALSE(guard.IsLocked());
        EXPECT_TRUE(freeForOtherThread(m));
        EXPECT_EQ(0, guard.UnLock()); // not locked: nothing to do
        EXPECT_EQ(0, guard.Lock());
        EXPECT_EQ(0, guard.Lock()); // recursive: held twice, both released at the end
        EXPECT_FALSE(freeForOtherThread(m));
    }
    EXPECT_TRUE(freeForOtherThread(m));
}

TEST(Bytes2String, FitsOrWritesNothing)
{
    const char bytes[] = {0x00, 0x1A, static_cast<char>(0xFF)};
    char text[16];
    // Each byte takes three characters, so three bytes need 9 plus the terminator. A size of 9 is
    // one short and gives an empty text; with 10 the result is 9, the terminator not counted.
    EXPECT_EQ(0, Bytes2String(bytes, 3, text, 9));
    EXPECT_STREQ("", text);
    EXPECT_EQ(9, Bytes2String(bytes, 3, text, 10));
    EXPECT_STREQ("00 1A FF ", text);
    EXPECT_EQ(0, Bytes2String(nullptr, 3, text, 16));
    EXPECT_EQ(0, Bytes2String(bytes, 0, text, 16));
    EXPECT_EQ(0, Bytes2String(bytes, -1, text, 16));
}

TEST(Utilities, HomeEnvironmentAndLabels)
{
    ::setenv("ZORV_TEST_HOME", "/home/panel", 1);
    set_home_env("ZORV_TEST_HOME");
    EXPECT_EQ("/home/panel", get_home_env());
    ::unsetenv("ZORV_TEST_HOME");
    // The variable is looked up at each call, so removing it brings the fallback path at once.
    EXPECT_EQ("/tmp/vanto", get_home_env());
    // The chosen name is kept for the whole process, so it is set to HOME for later tests.
    set_home_env("HOME");

    for (int i = 0; i < 1000; ++i) {
        int label = GenerateLabel();
        ASSERT_GE(label, 0);
        ASSERT_LE(label, 254);
    }
    EXPECT_EQ("gridd_tests", get_process_name());
}

} // namespace
