/*
 * Checks how a device path is placed under the directory named in ZORV_ROOT, and how directories
 * are made there. Each parameterized case sets or clears the variable, calls devicePath and
 * compares the result. TearDown clears the variable again, so one case's root does not reach the
 * next test in the process.
 */
#include "devicepath.h"
#include "temproot.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct RootCase {
    const char* root; // nullptr: unset
    const char* path;
    const char* expected;
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << (c.root ? c.root : "(unset)") << " " << c.path; }

class DevicePathTest : public ::testing::TestWithParam<RootCase> {
protected:
    void TearDown() override { ::unsetenv("ZORV_ROOT"); }
};

TEST_P(DevicePathTest, PrefixesTheRoot)
{
    const RootCase& c = GetParam();
    if (c.root != nullptr)
        ::setenv("ZORV_ROOT", c.root, 1);
    else
        ::unsetenv("ZORV_ROOT");
    EXPECT_EQ(c.expected, zorv::devicePath(c.path));
}

// Root and path meet in exactly one slash: "/tmp/r/" loses its own before "/etc", and "/tmp/r"
// gains one before "var". An empty root or "/" leaves the path as it was.
INSTANTIATE_TEST_SUITE_P(Roots, DevicePathTest,
                         ::testing::Values(RootCase {nullptr, "/var/run/gridd.pid", "/var/run/gridd.pid"},
                                           RootCase {"", "/var/run/gridd.pid", "/var/run/gridd.pid"},
                                           RootCase {"/", "/log/gridd", "/log/gridd"},
                                           RootCase {"/tmp/r", "/log/gridd", "/tmp/r/log/gridd"},
                                           RootCase {"/tmp/r/", "/etc/init.d/flag_fpgaload",
                                                     "/tmp/r/etc/init.d/flag_fpgaload"},
                                           RootCase {"/tmp/r", "var/flash.bin", "/tmp/r/var/flash.bin"}));

TEST(MakeDirs, CreatesParentsAndAcceptsExisting)
{
    zorv::test::TempRoot root;
    const std::string deep = zorv::devicePath("/a/b/c");
    ASSERT_TRUE(zorv::makeDirs(deep, 0755));
    ASSERT_TRUE(zorv::makeDirs(deep, 0755));
    struct stat st {};
    ASSERT_EQ(0, ::stat(deep.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_TRUE(zorv::test::writeFile(zorv::devicePath("/a/file"), "x"));
    // A regular file stands where a parent directory is needed, so the call has to report failure.
    EXPECT_FALSE(zorv::makeDirs(zorv::devicePath("/a/file/sub"), 0755));
}

} // namespace
