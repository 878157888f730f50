/*
 * Checks the network information calls against a temporary root that holds net.conf, the simulated
 * surroundings, and net.state, what the calls have set. The fixture clears the faults and writes
 * the sysconf and netinfo defaults before the body of a test runs, so a test starts from the
 * factory static address. Tests then change things through the C calls, by rewriting one of the
 * two files or by arming a fault. They read the outcome back mostly through current(), whose
 * guarded buffers also show a write past the end. The parameterised suites reuse the same fixture
 * for lists of addresses and of DHCP answers.
 */
#include "zorv_netinfo.h"

#include "temproot.h"
#include "zorv_fault.h"
#include "zorv_sysconf.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <ostream>
#include <sstream>
#include <utility>
#include <string>

namespace {

using zorv::test::readFile;
using zorv::test::writeFile;

// A 16-byte address buffer with guard bytes behind it, to see a write past its end.
struct Guarded {
    char text[ZORV_NETINFO_ADDR_MAX];
    // Both members are byte arrays, so no padding separates them: a write one byte past text lands
    // in guard[0].
    unsigned char guard[16];
    // A dotted address cannot contain '#', so untouched('#') tells an unwritten buffer from a
    // written one.
    Guarded() { fill('#'); }
    void fill(char c)
    {
        std::memset(text, c, sizeof text);
        std::memset(guard, 0xA5, sizeof guard);
    }
    bool guardIntact() const
    {
        for (unsigned char g : guard)
            if (g != 0xA5)
                return false;
        return true;
    }
    bool untouched(char c) const
    {
        for (char t : text)
            if (t != c)
                return false;
        return true;
    }
};

// The -2 start values differ from the 0, 1 and -1 that the tests expect, so a number that was not
// filled in shows up in a comparison.
struct Current {
    int result = -2;
    std::string ip, mask, gw;
    int value = -2;
    bool guardsIntact = false;
};

Current current()
{
    Guarded ip, mask, gw;
    Current c;
    c.result = netinfo_get_curr_ip(ip.text, mask.text, gw.text, &c.value);
    // Taken before the result is looked at, so the guards are checked for a failed call too.
    c.guardsIntact = ip.guardIntact() && mask.guardIntact() && gw.guardIntact();
    if (c.result == 0) {
        // strnlen bounds the read: a text without its closing zero becomes a string of the full
        // buffer length instead of running into the guard. After a failure the three strings stay
        // empty.
        c.ip.assign(ip.text, ::strnlen(ip.text, sizeof ip.text));
        c.mask.assign(mask.text, ::strnlen(mask.text, sizeof mask.text));
        c.gw.assign(gw.text, ::strnlen(gw.text, sizeof gw.text));
    }
    return c;
}

// Reads the mode from the sysconf store rather than through netinfo. The two bracketed texts
// cannot equal "0" or "1", so a store that does not open or a missing entry fails the comparison
// and names its cause.
std::string storedEthMode()
{
    if (sysconf_openenv() != 0)
        return "<not opened>";
    const char* v = sysconf_getenv("ethmode");
    // Copied into a string before the store is closed, so the result does not depend on what
    // closing does to v.
    std::string text = v != nullptr ? v : "<null>";
    sysconf_closeenv();
    return text;
}

class Netinfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        zorv_fault_clear_all();
        ASSERT_EQ(0, zorv_sysconf_write_defaults());
        ASSERT_EQ(0, zorv_netinfo_write_defaults());
    }
    void TearDown() override { zorv_fault_clear_all(); }
    std::string conf() const { return m_root.at("/etc/sim/net.conf"); }
    std::string state() const { return m_root.at("/var/sim/net.state"); }
    // Sets one key of net.conf, as the simulator's owner edits it.
    void configure(const std::string& key, const std::string& value)
    {
        // Drops the lines that start with the key and its "=", then appends the new setting, so
        // the key stands in the file once. Including the "=" keeps a longer key with the same
        // beginning from matching.
        std::istringstream in(readFile(conf()));
        std::string out, line;
        while (std::getline(in, line))
            if (line.rfind(key + "=", 0) != 0)
                out += line + "\n";
        ASSERT_TRUE(writeFile(conf(), out + key + "=" + value + "\n"));
    }

    // Constructed with the fixture, so the root exists before SetUp writes the defaults, and it is
    // destroyed after TearDown.
    zorv::test::TempRoot m_root;
};

TEST_F(Netinfo, TheDefaultsGiveTheFactoryStaticAddress)
{
    const Current c = current();
    ASSERT_EQ(0, c.result);
    EXPECT_EQ("192.168.0.10", c.ip);
    EXPECT_EQ("255.255.255.0", c.mask);
    EXPECT_EQ("192.168.0.1", c.gw);
    EXPECT_EQ(0, c.value);
    EXPECT_TRUE(c.guardsIntact);
    EXPECT_EQ(0, get_usb_otg_status());
    EXPECT_NE(0, get_eth1_status());
    EXPECT_NE(0, get_pc_connect_priority());
}

struct AddressCase {
    const char* name;
    const char* ip;
    const char* mask;
    const char* gw;
};
// Names the case in test listings (and so in ctest).
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class NetinfoAddress : public Netinfo, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(NetinfoAddress, AStaticAddressReadsBackWithinItsBuffers)
{
    const AddressCase a = GetParam();
    // Mode 0 makes the query report the stored static address; in mode 1 it would report the DHCP
    // answer.
    ASSERT_EQ(0, netinfo_set_eth_mode(0));
    ASSERT_EQ(0, netinfo_set_curr_ip(a.ip, a.mask, a.gw));
    const Current c = current();
    ASSERT_EQ(0, c.result);
    EXPECT_EQ(a.ip, c.ip);
    EXPECT_EQ(a.mask, c.mask);
    EXPECT_EQ(a.gw, c.gw);
    EXPECT_TRUE(c.guardsIntact);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, NetinfoAddress,
    ::testing::Values(AddressCase {"Factory", "192.168.0.10", "255.255.255.0", "192.168.0.1"},
                      AddressCase {"LongestTexts", "255.255.255.255", "255.255.255.255", "255.255.255.255"},
                      AddressCase {"Shortest", "0.0.0.0", "0.0.0.0", "0.0.0.0"},
                      AddressCase {"ClassA", "10.1.2.3", "255.0.0.0", "10.0.0.1"}));

TEST_F(Netinfo, MalformedAddressesAreRefusedAndChangeNothing)
{
    char unterminated[ZORV_NETINFO_ADDR_MAX];
    std::memset(unterminated, '1', sizeof unterminated); // no zero within the 16 bytes
    // "192.168.000.0010" is 16 characters long and leaves no room for a closing zero. "0001.2.3.4"
    // is short enough but has a part of four digits.
    const char* bad[] = {"256.1.1.1", "1.2.3", "1.2.3.4.5", "a.b.c.d", "1..2.3", "", "1.2.3.4 ", " 1.2.3.4",
                         "1.2.3.-4", "0001.2.3.4", "1.2.3.4.", ".1.2.3", "1,2,3,4", "192.168.000.0010", nullptr};
    // An address other than the factory one, so falling back to the defaults would also count as a
    // change.
    ASSERT_EQ(0, netinfo_set_curr_ip("10.0.0.5", "255.255.0.0", "10.0.0.1"));
    const std::string before = readFile(state());
    for (const char* text : bad) {
        SCOPED_TRACE(text != nullptr ? text : "(null)");
        // The bad text takes each of the three positions in turn while the other two are valid, so
        // one good argument must not be stored on its own.
        EXPECT_EQ(-1, netinfo_set_curr_ip(text, "255.255.255.0", "192.168.0.1"));
        EXPECT_EQ(-1, netinfo_set_curr_ip("192.168.0.10", text, "192.168.0.1"));
        EXPECT_EQ(-1, netinfo_set_curr_ip("192.168.0.10", "255.255.255.0", text));
    }
    // Kept out of the list because SCOPED_TRACE would read it as a zero-terminated string and run
    // past its end.
    EXPECT_EQ(-1, netinfo_set_curr_ip(unterminated, "255.255.255.0", "192.168.0.1"));
    EXPECT_EQ(before, readFile(state()));
    EXPECT_EQ("10.0.0.5", current().ip);
}

TEST_F(Netinfo, AStoredAddressThatIsNotDottedIsReportedAsAFailure)
{
    // The first address is 19 characters long and would overflow a buffer; the second has 14 and
    // would fit, but its last part has four digits.
    const char* stored[] = {"ip=1111111111111.2.3.4", "ip=192.168.0.1000", "ip=", "mask=255.255.255.0 extra"};
    for (const char* line : stored) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(writeFile(state(), std::string(line) + "\n"));
        Guarded ip, mask, gw;
        EXPECT_EQ(-1, netinfo_get_curr_ip(ip.text, mask.text, gw.text, nullptr));
        // All three buffers must be untouched although one stored value is bad, so the values have
        // to be checked before the first is copied out.
        EXPECT_TRUE(ip.untouched('#') && mask.untouched('#') && gw.untouched('#'));
        EXPECT_TRUE(ip.guardIntact() && mask.guardIntact() && gw.guardIntact());
    }
}

TEST_F(Netinfo, NoKnownAddressOrNoBufferFails)
{
    // Replaces the configuration with one that has no static address, leaving the query nothing to
    // report.
    ASSERT_TRUE(writeFile(conf(), "dhcp=ok\n"));
    EXPECT_EQ(-1, current().result);
    char a[16], b[16], c[16];
    EXPECT_EQ(-1, netinfo_get_curr_ip(nullptr, b, c, nullptr));
    EXPECT_EQ(-1, netinfo_get_curr_ip(a, nullptr, c, nullptr));
    EXPECT_EQ(-1, netinfo_get_curr_ip(a, b, nullptr, nullptr));
}

struct DhcpCase {
    const char* name;
    const char* answer; // the "dhcp" setting
    int faults;         // ZORV_FAULT_NETINFO_DHCP count
    int result;
    // Null in the failing cases; read only when result is 0.
    const char* ip;
};
void PrintTo(const DhcpCase& c, std::ostream* os) { *os << c.name; }

class NetinfoDhcp : public Netinfo, public ::testing::WithParamInterface<DhcpCase> {};

TEST_P(NetinfoDhcp, TheDhcpQueryGivesTheLeaseOrFails)
{
    const DhcpCase d = GetParam();
    configure("dhcp", d.answer);
    ASSERT_EQ(0, netinfo_set_eth_mode(1));
    EXPECT_EQ("1", storedEthMode()); // what the daemon reads back at its next start
    // Armed after the mode is set, just before the query that is meant to use it up.
    if (d.faults != 0) {
        ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_NETINFO_DHCP, d.faults));
    }

    const Current c = current();
    EXPECT_EQ(d.result, c.result);
    EXPECT_TRUE(c.guardsIntact);
    if (d.result == 0) {
        EXPECT_EQ(d.ip, c.ip);
        EXPECT_EQ(1, c.value);
    }
    // With a count of 1, the query above returns -1 and this one returns 0.
    if (d.faults > 0) { // used up: the next query answers
        EXPECT_EQ(0, current().result);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NetinfoDhcp,
    ::testing::Values(DhcpCase {"Lease", "ok", 0, 0, "192.168.0.100"},
                      DhcpCase {"NoLeaseYet", "pending", 0, 0, "0.0.0.0"},
                      DhcpCase {"ServerFails", "fail", 0, -1, nullptr},
                      DhcpCase {"UnknownAnswerFails", "maybe", 0, -1, nullptr},
                      DhcpCase {"FaultSwitchFailsOnce", "ok", 1, -1, nullptr}));

// The static address is set first and must survive the time in DHCP mode, during which the lease
// is reported in its place.
TEST_F(Netinfo, SwitchingBackToStaticReportsTheStaticAddressAgain)
{
    ASSERT_EQ(0, netinfo_set_curr_ip("172.16.5.9", "255.255.0.0", "172.16.0.1"));
    ASSERT_EQ(0, netinfo_set_eth_mode(1));
    EXPECT_EQ("192.168.0.100", current().ip);
    ASSERT_EQ(0, netinfo_set_eth_mode(0));
    EXPECT_EQ("0", storedEthMode());
    const Current c = current();
    EXPECT_EQ("172.16.5.9", c.ip);
    EXPECT_EQ(0, c.value);
}

TEST_F(Netinfo, FaultSwitchesAndBadModesChangeNothing)
{
    EXPECT_EQ(-1, netinfo_set_eth_mode(2));
    EXPECT_EQ(-1, netinfo_set_eth_mode(-1));
    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_NETINFO_MODE, 1));
    EXPECT_EQ(-1, netinfo_set_eth_mode(1));
    EXPECT_EQ("0", storedEthMode());

    ASSERT_EQ(0, zorv_fault_arm(ZORV_FAULT_NETINFO_SETIP, 1));
    EXPECT_EQ(-1, netinfo_set_curr_ip("10.0.0.2", "255.0.0.0", "10.0.0.1"));
    EXPECT_EQ("192.168.0.10", current().ip);
    // The armed count of 1 went on the refused call, so the same arguments now succeed.
    EXPECT_EQ(0, netinfo_set_curr_ip("10.0.0.2", "255.0.0.0", "10.0.0.1"));
    EXPECT_EQ("10.0.0.2", current().ip);
}

TEST_F(Netinfo, LinkStateAndPriorityRoundTrip)
{
    struct Links {
        int usb, eth;
    };
    for (const Links l : {Links {1, 0}, Links {0, 0}, Links {1, 1}, Links {0, 1}}) {
        ASSERT_EQ(0, zorv_netinfo_set_link_state(l.usb, l.eth));
        EXPECT_EQ(l.usb, get_usb_otg_status());
        EXPECT_EQ(l.eth, get_eth1_status());
    }
    struct Priority {
        int set, got;
    };
    // Any nonzero priority reads back as 1, as 7 shows. Starting with 0 matters because the
    // default is 1.
    for (const Priority p : {Priority {0, 0}, Priority {1, 1}, Priority {0, 0}, Priority {7, 1}}) {
        ASSERT_EQ(0, set_pc_connect_priority(p.set));
        EXPECT_EQ(p.got, get_pc_connect_priority());
    }
    // Set state lives in net.state; rewriting the defaults forgets it.
    ASSERT_EQ(0, set_pc_connect_priority(0));
    ASSERT_EQ(0, zorv_netinfo_write_defaults());
    EXPECT_EQ(1, get_pc_connect_priority());
    EXPECT_EQ(0, get_usb_otg_status());
    EXPECT_EQ(1, get_eth1_status());
}

// With nothing set, the getters follow net.conf. For an empty file they fall back to 0 for both
// links and 1 for the priority, whereas the written defaults give eth1 as 1.
TEST_F(Netinfo, TheConfigurationDescribesTheLinksUntilSomethingIsSet)
{
    ASSERT_TRUE(writeFile(conf(), "usb_otg=1\neth1=0\npc_priority=0\n"));
    EXPECT_EQ(1, get_usb_otg_status());
    EXPECT_EQ(0, get_eth1_status());
    EXPECT_EQ(0, get_pc_connect_priority());
    ASSERT_TRUE(writeFile(conf(), ""));
    EXPECT_EQ(0, get_usb_otg_status());
    EXPECT_EQ(0, get_eth1_status());
    EXPECT_EQ(1, get_pc_connect_priority());
}

// Six fields of four bytes without padding make 24, so a field added, resized or moved breaks one
// of these checks.
TEST(ArmInfo, TheRecordHasTheDevicesLayout)
{
    EXPECT_EQ(24u, sizeof(arm_info_t));
    EXPECT_EQ(0u, offsetof(arm_info_t, teamp));
    EXPECT_EQ(4u, offsetof(arm_info_t, mem));
    EXPECT_EQ(8u, offsetof(arm_info_t, cpu));
    EXPECT_EQ(12u, offsetof(arm_info_t, emmc));
    EXPECT_EQ(16u, offsetof(arm_info_t, program));
    EXPECT_EQ(20u, offsetof(arm_info_t, reserved1));
}

TEST_F(Netinfo, MeasuredProcessorFiguresArePercentages)
{
    for (int i = 0; i < 3; ++i) { // the first covers the time since boot, the others the time since the last
        arm_info_t info;
        // A field left unwritten keeps 0x7F bytes, which is above 100 and not 0, so it fails one
        // of the checks below.
        std::memset(&info, 0x7F, sizeof info);
        ASSERT_EQ(0, st_get_arm_info(&info));
        EXPECT_GT(info.mem, 0); // this very process uses memory
        EXPECT_LE(info.mem, 100);
        EXPECT_GE(info.cpu, 0);
        EXPECT_LE(info.cpu, 100);
        EXPECT_GT(info.emmc, 0); // the test root's file system holds at least this test
        EXPECT_LE(info.emmc, 100);
        // Temperature and program have no measured value here: they stay 0 unless net.conf fixes
        // them.
        EXPECT_EQ(0, info.teamp);
        EXPECT_EQ(0, info.program);
        EXPECT_EQ(0, info.reserved1);
    }
    EXPECT_EQ(-1, st_get_arm_info(nullptr));
}

TEST_F(Netinfo, FixedProcessorFiguresAreTakenAsTheyStand)
{
    const std::pair<const char*, const char*> fixed[] = {
        {"arm_teamp", "45"}, {"arm_mem", "30"}, {"arm_cpu", "12"}, {"arm_emmc", "20"}, {"arm_program", "3"}};
    for (const auto& [key, value] : fixed)
        configure(key, value);
    arm_info_t info {};
    ASSERT_EQ(0, st_get_arm_info(&info));
    EXPECT_EQ(45, info.teamp);
    EXPECT_EQ(30, info.mem);
    EXPECT_EQ(12, info.cpu);
    EXPECT_EQ(20, info.emmc);
    EXPECT_EQ(3, info.program);
    EXPECT_EQ(0, info.reserved1);

    // A figure that is not a number is measured instead.
    configure("arm_cpu", "busy");
    ASSERT_EQ(0, st_get_arm_info(&info));
    EXPECT_EQ(30, info.mem);
    EXPECT_GE(info.cpu, 0);
    EXPECT_LE(info.cpu, 100);
}

} // namespace
