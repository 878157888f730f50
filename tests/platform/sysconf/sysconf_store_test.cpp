/*
 * Tests the key=value text store behind sysconf_openenv, sysconf_getenv, sysconf_setenv and
 * sysconf_closeenv. Keys are reached within a session, and sessions nest, so each test opens the
 * store, works on it through the C functions and compares the results with the file's own text.
 * Forked children act as the device's other processes and report by exit status. Together the
 * tests pin down the file format, what is refused, how long returned texts last and what
 * concurrent readers and writers may see.
 */
#include "zorv_sysconf.h"

#include "forkchild.h"
#include "temproot.h"
#include "zorv_fault.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/stat.h>

namespace {

using zorv::test::readFile;
using zorv::test::startChild;
using zorv::test::waitChild;
using zorv::test::writeFile;

// Open sessions and armed faults belong to the process and would leak into the next test. TearDown
// therefore closes whatever a test left open, also after an assertion ended it early.
class SysconfStore : public ::testing::Test {
protected:
    void SetUp() override { zorv_fault_clear_all(); }
    void TearDown() override
    {
        while (m_open-- > 0)
            sysconf_closeenv();
        zorv_fault_clear_all();
    }
    // Counts a session only once it has opened. A failing ASSERT here returns from this helper,
    // not from the test that called it.
    void open()
    {
        ASSERT_EQ(0, sysconf_openenv());
        ++m_open;
    }
    std::string store() const { return m_root.at("/etc/sysconf.env"); }

    zorv::test::TempRoot m_root;
    // Sessions TearDown still has to close. A test that closes one itself must lower this too, or
    // TearDown would close one too many.
    int m_open = 0;
};

// The text under `key` in a fresh session, or "<null>".
std::string readKey(const char* key)
{
    if (sysconf_openenv() != 0)
        return "<not opened>";
    // The text is copied before the session closes. The "<null>" marker keeps a missing key apart
    // from a key stored with an empty value.
    const char* v = sysconf_getenv(key);
    std::string text = v != nullptr ? v : "<null>";
    sysconf_closeenv();
    return text;
}

// Either pointer may be null, since the refused cases pass null keys and values.
struct KeyValue {
    const char* key;
    const char* value;
};
// Names the case in test listings (and so in ctest) by its key.
void PrintTo(const KeyValue& kv, std::ostream* os) { *os << (kv.key != nullptr ? kv.key : "(null)"); }

class SysconfRoundTrip : public SysconfStore, public ::testing::WithParamInterface<KeyValue> {};

// The "before" key is stored first to show that adding a second key does not lose one already
// there.
TEST_P(SysconfRoundTrip, AStoredValueReadsBackInThisAndInAnotherProcess)
{
    const KeyValue kv = GetParam();
    open();
    ASSERT_EQ(0, sysconf_setenv("before", "kept"));
    ASSERT_EQ(0, sysconf_setenv(kv.key, kv.value));
    const char* here = sysconf_getenv(kv.key);
    ASSERT_NE(nullptr, here);
    EXPECT_STREQ(kv.value, here);
    EXPECT_STREQ("kept", sysconf_getenv("before"));

    // The case is copied into the child's function. The comparison is by content, because the left
    // side is a std::string.
    const pid_t child = startChild([kv] { return readKey(kv.key) == kv.value ? 0 : 1; });
    EXPECT_EQ(0, waitChild(child));
}

// The values probe the line format: empty, with leading and trailing blanks, with multi-byte
// characters, and 80 characters long. The line equals=x=y=z reads back whole only when it is split
// at its first equals sign.
INSTANTIATE_TEST_SUITE_P(Values, SysconfRoundTrip,
                         ::testing::Values(KeyValue {"ver_gridd", "V1.0.0.0"}, KeyValue {"FACTORY_TEST_COUNT", "8"},
                                           KeyValue {"empty", ""}, KeyValue {"spaced", " a b  c "},
                                           KeyValue {"equals", "x=y=z"}, KeyValue {"font", "宋体"},
                                           KeyValue {"long", "0123456789012345678901234567890123456789"
                                                             "0123456789012345678901234567890123456789"}));

// This process's session is open before the child writes, and it has already looked the key up in
// vain. A store that kept a snapshot from the open, or remembered the miss, would fail here.
TEST_F(SysconfStore, WhatAnotherProcessSetsIsSeenAtOnce)
{
    open();
    EXPECT_EQ(nullptr, sysconf_getenv("FACTORY_TEST_COUNT"));
    // Exit status 2 means the child could not open the store, 1 that its set was refused.
    const pid_t child = startChild([] {
        if (sysconf_openenv() != 0)
            return 2;
        const int rc = sysconf_setenv("FACTORY_TEST_COUNT", "1");
        sysconf_closeenv();
        return rc == 0 ? 0 : 1;
    });
    ASSERT_EQ(0, waitChild(child));
    const char* v = sysconf_getenv("FACTORY_TEST_COUNT");
    ASSERT_NE(nullptr, v);
    EXPECT_STREQ("1", v);
}

TEST_F(SysconfStore, RefusedKeysAndValuesLeaveTheStoreAsItWas)
{
    // Stored as they are, these would change how the file reads: "a=b" would split at the wrong
    // place, a line break would start a second line, and a leading # would turn the entry into a
    // comment.
    const KeyValue refused[] = {
        {"", "v"}, {"a=b", "v"}, {"a\nb", "v"}, {"#comment", "v"}, {nullptr, "v"}, {"k", nullptr}, {"k", "a\nb"},
        {"k", "a\rb"},
    };
    open();
    // Gives the refused values for "k" an existing entry that they could damage.
    ASSERT_EQ(0, sysconf_setenv("k", "old"));
    const std::string before = readFile(store());
    for (const KeyValue& kv : refused) {
        SCOPED_TRACE(kv.key != nullptr ? kv.key : "(null key)");
        EXPECT_EQ(-1, sysconf_setenv(kv.key, kv.value));
    }
    // The whole file is compared, so even a rewrite with the same keys but different text would
    // show.
    EXPECT_EQ(before, readFile(store()));
    EXPECT_EQ(nullptr, sysconf_getenv(nullptr));
    EXPECT_EQ(nullptr, sysconf_getenv(""));
    EXPECT_EQ(nullptr, sysconf_getenv("a=b"));
}

TEST_F(SysconfStore, MissingKeyAndMissingStoreReadAsNull)
{
    open(); // no file yet: an empty store opens
    EXPECT_EQ(nullptr, sysconf_getenv("ver_rootfs"));
    // The file appears after the session was opened and is still read.
    ASSERT_TRUE(writeFile(store(), "ver_rootfs=V2.0.0.1\n"));
    // Keys match by their full name: neither a shorter prefix nor a longer name finds ver_rootfs.
    EXPECT_EQ(nullptr, sysconf_getenv("ver_root"));
    EXPECT_EQ(nullptr, sysconf_getenv("ver_rootfs2"));
    EXPECT_STREQ("V2.0.0.1", sysconf_getenv("ver_rootfs"));
}

TEST_F(SysconfStore, KeysAreReachedOnlyInsideASession)
{
    ASSERT_TRUE(writeFile(store(), "boot_screen=7\n"));
    EXPECT_EQ(nullptr, sysconf_getenv("boot_screen"));
    EXPECT_EQ(-1, sysconf_setenv("boot_screen", "3"));

    // Sessions nest: the daemon's version step opens again inside an open store.
    open();
    // Two opens need two closes: after the first close the key still reads as "7", after the
    // second it reads as null.
    open();
    EXPECT_EQ(0, sysconf_closeenv());
    --m_open;
    EXPECT_STREQ("7", sysconf_getenv("boot_screen"));
    EXPECT_EQ(0, sysconf_closeenv());
    --m_open;
    EXPECT_EQ(nullptr, sysconf_getenv("boot_screen"));

    // A close after a failed open (the daemon does that) must not eat a later session.
    EXPECT_EQ(0, sysconf_closeenv());
    open();
    EXPECT_STREQ("7", sysconf_getenv("boot_screen"));
    // Still 7, so the set of "3" tried outside a session wrote nothing.
    EXPECT_EQ("boot_screen=7\n", readFile(store()));
}

TEST_F(SysconfStore, TheFaultSwitchFailsOpen)
{
    ASSERT_TRUE(writeFile(store(), "ver_rootfs=V1.0.0.0\n"));
    // Armed with 1, the fault makes one open fail. The open further down succeeds although the
    // switch has not been cleared.
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_SYSCONF_OPEN, 1));
    EXPECT_EQ(-1, sysconf_openenv());
    EXPECT_EQ(nullptr, sysconf_getenv("ver_rootfs")); // nothing was opened
    sysconf_closeenv();
    open();
    EXPECT_STREQ("V1.0.0.0", sysconf_getenv("ver_rootfs"));
}

TEST_F(SysconfStore, AnUnreadableStoreDoesNotOpen)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    ASSERT_TRUE(writeFile(store(), "ver_rootfs=V1.0.0.0\n"));
    // Mode 0 denies even the owner. The file exists but cannot be read, which must fail, whereas a
    // file that does not exist opens as an empty store.
    ASSERT_EQ(0, ::chmod(store().c_str(), 0));
    EXPECT_EQ(-1, sysconf_openenv());
    ::chmod(store().c_str(), 0644);
}

// The pointer from sysconf_getenv is used after two sets, one of them to its own key, and after
// the last close. The text must therefore not sit in memory that a set rewrites or a close frees.
TEST_F(SysconfStore, AReturnedTextOutlivesLaterSetsAndCloses)
{
    ASSERT_TRUE(writeFile(store(), "ver_rootfs=V1.2.3.4\n"));
    open();
    const char* version = sysconf_getenv("ver_rootfs");
    ASSERT_NE(nullptr, version);
    // What the daemon does with it: record it as its own version in a nested session.
    open();
    ASSERT_EQ(0, sysconf_setenv("ver_gridd", version));
    sysconf_closeenv();
    --m_open;
    ASSERT_EQ(0, sysconf_setenv("ver_rootfs", "V9.9.9.9"));
    sysconf_closeenv();
    --m_open;
    EXPECT_STREQ("V1.2.3.4", version);
    EXPECT_EQ("V1.2.3.4", readKey("ver_gridd"));
    EXPECT_EQ("V9.9.9.9", readKey("ver_rootfs"));
}

// On reading, the first of two equal keys wins, so alpha is "1". Setting it changes that first
// line in place and removes the later one; the comment, the line without a key and the blank line
// stay, and a new key goes to the end.
TEST_F(SysconfStore, ASetKeepsOtherLinesAndDropsDuplicates)
{
    ASSERT_TRUE(writeFile(store(), "# device settings\nalpha=1\nnot a key line\nbeta=2\nalpha=shadowed\n\n"));
    open();
    EXPECT_STREQ("1", sysconf_getenv("alpha"));
    ASSERT_EQ(0, sysconf_setenv("alpha", "3"));
    ASSERT_EQ(0, sysconf_setenv("gamma", "4"));
    EXPECT_EQ("# device settings\nalpha=3\nnot a key line\nbeta=2\n\ngamma=4\n", readFile(store()));
}

// A set has to read the file, change it and write it back without another process's set in
// between. Otherwise one writer would put back a text read before the other's key was added, and
// that key would be lost.
TEST_F(SysconfStore, TwoProcessesSettingDifferentKeysKeepBoth)
{
    constexpr int kKeys = 60;
    // Returns the child's function with its own copy of the prefix, which outlives the call that
    // made it.
    auto writer = [](char prefix) {
        return [prefix] {
            if (sysconf_openenv() != 0)
                return 2;
            for (int i = 0; i < kKeys; ++i) {
                // The writers use a0 to a59 and b0 to b59, so they share the file but no key. The
                // value is seven times the index: a59 holds "413".
                const std::string key = std::string(1, prefix) + std::to_string(i);
                if (sysconf_setenv(key.c_str(), std::to_string(i * 7).c_str()) != 0)
                    return 1;
            }
            sysconf_closeenv();
            return 0;
        };
    };
    const pid_t a = startChild(writer('a'));
    const pid_t b = startChild(writer('b'));
    ASSERT_EQ(0, waitChild(a));
    ASSERT_EQ(0, waitChild(b));
    open();
    for (char prefix : {'a', 'b'})
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = std::string(1, prefix) + std::to_string(i);
            const char* v = sysconf_getenv(key.c_str());
            ASSERT_NE(nullptr, v) << key << " was lost";
            EXPECT_EQ(std::to_string(i * 7), v);
        }
}

// The writer switches one value between two lengths while this process reads the raw file and the
// key. Each raw read must equal one of the two complete texts. The key lies between two fixed
// lines, so a cut or mixed file shows at the end as well.
TEST_F(SysconfStore, AReaderNeverSeesATornStoreWhileAWriterLoops)
{
    // The two states differ by almost 3000 bytes, so a partly written file matches neither text.
    const std::string longValue(3000, 'L');
    const std::string shortText = "first=1\nvalue=s\nzz_last=end\n";
    const std::string longText = "first=1\nvalue=" + longValue + "\nzz_last=end\n";
    ASSERT_TRUE(writeFile(store(), shortText));

    // `ready` tells the test that the first set is done. `stop` carries no data: closing its write
    // end is the signal, which is why the writer first closes its own copy of that end.
    int ready[2], stop[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(stop));
    const pid_t writer = startChild([&] {
        ::close(ready[0]);
        ::close(stop[1]);
        if (sysconf_openenv() != 0)
            return 2;
        bool announced = false;
        // Even rounds write the long value, odd rounds "s".
        for (int i = 0;; ++i) {
            if (sysconf_setenv("value", i % 2 == 0 ? longValue.c_str() : "s") != 0)
                return 1;
            if (!announced) {
                announced = ::write(ready[1], "r", 1) == 1;
                ::close(ready[1]);
            }
            // A timeout of 0 makes this a check without waiting, so the writer goes on at full
            // speed until the pipe hangs up.
            pollfd p {stop[0], POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) // the test closed its end: done
                return 0;
        }
    });
    ::close(ready[1]);
    ::close(stop[0]);
    // Closing our end of `stop` ends the writer, also when an assertion leaves the test early.
    struct StopWriter {
        int fd;
        pid_t pid;
        int status = -1;
        // Does its work once: fd becomes -1, so the destructor after an explicit call neither
        // closes nor waits again, and the first status is kept.
        int finish()
        {
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
                status = waitChild(pid);
            }
            return status;
        }
        ~StopWriter() { finish(); }
    } stopWriter {stop[1], writer};
    char byte = 0;
    // Blocks until the writer has announced itself. If the writer exits first, the pipe ends and
    // read returns 0, so the test fails here instead of hanging.
    ASSERT_EQ(1, ::read(ready[0], &byte, 1));
    ::close(ready[0]);

    int shortSeen = 0, longSeen = 0, torn = 0;
    open();
    // Ends once both states were seen 20 times; the upper bound keeps the test finite when one of
    // them does not turn up.
    for (int i = 0; i < 200000 && (shortSeen < 20 || longSeen < 20); ++i) {
        const std::string now = readFile(store());
        if (now == shortText)
            ++shortSeen;
        else if (now == longText)
            ++longSeen;
        else
            ++torn;
        // The key is read separately from the raw file, so the two may show different states.
        // Either value is right, anything else counts as torn.
        const char* v = sysconf_getenv("value");
        if (v == nullptr || (std::strcmp(v, "s") != 0 && v != longValue))
            ++torn;
    }
    EXPECT_EQ(0, stopWriter.finish());
    EXPECT_EQ(0, torn);
    // Without these two counts, a reader that met just one state would pass without having tested
    // the switch.
    EXPECT_GE(shortSeen, 20);
    EXPECT_GE(longSeen, 20);
}

// Writing the defaults replaces the store and does not merge into it: the old ver_rootfs is
// overwritten and the factory test count, which is not a default, is gone.
TEST_F(SysconfStore, DefaultsCarryTheFactoryKeys)
{
    ASSERT_TRUE(writeFile(store(), "FACTORY_TEST_COUNT=5\nver_rootfs=old\n"));
    ASSERT_EQ(0, zorv_sysconf_write_defaults());
    const KeyValue expected[] = {
        {"ver_rootfs", "V1.0.0.0"}, {"ver_gridd", "V1.0.0.0"}, {"boot_screen", "0"},
        {"ethmode", "0"}, {"defaultIp", "192.168.0.10"}, {"defaultMask", "255.255.255.0"},
        {"defaultGw", "192.168.0.1"}, {"timezone", "Asia/Shanghai"},
    };
    open();
    for (const KeyValue& kv : expected) {
        const char* v = sysconf_getenv(kv.key);
        ASSERT_NE(nullptr, v) << kv.key;
        EXPECT_STREQ(kv.value, v) << kv.key;
    }
    EXPECT_EQ(nullptr, sysconf_getenv("FACTORY_TEST_COUNT"));
}

} // namespace
