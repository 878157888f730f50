/*
 * Checks which port httpApiPort returns for different values of ZORV_HTTPAPI_PORT. Each case puts
 * the environment into a known state before the call, and TearDown removes the variable afterwards
 * so that later tests start without it.
 */
#include "httpapiport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct PortCase {
    const char* value; // nullptr: unset
    // The range check has to come before narrowing to 16 bits: 123456 would wrap to 57920 and
    // 65536 to 0, neither of which is the expected 8001.
    uint16_t expected;
};

void PrintTo(const PortCase& c, std::ostream* os) { *os << (c.value ? c.value : "(unset)"); }

class HttpApiPortTest : public ::testing::TestWithParam<PortCase> {
protected:
    void TearDown() override { ::unsetenv("ZORV_HTTPAPI_PORT"); }
};

TEST_P(HttpApiPortTest, ReadsTheVariableOrKeepsTheDevicePort)
{
    const PortCase& c = GetParam();
    if (c.value)
        ::setenv("ZORV_HTTPAPI_PORT", c.value, 1);
    else
        ::unsetenv("ZORV_HTTPAPI_PORT");
    EXPECT_EQ(c.expected, zorv::httpApiPort());
}

// Anything but a plain port number leaves the device's own port: a typo must not send requests elsewhere.
INSTANTIATE_TEST_SUITE_P(Values, HttpApiPortTest,
                         ::testing::Values(PortCase {nullptr, 8001}, PortCase {"", 8001}, PortCase {"18001", 18001},
                                           PortCase {"1", 1}, PortCase {"65535", 65535}, PortCase {"0", 8001},
                                           PortCase {"65536", 8001}, PortCase {"123456", 8001},
                                           PortCase {"80a", 8001}, PortCase {" 80", 8001}, PortCase {"-1", 8001},
                                           PortCase {"+80", 8001}));

} // namespace
