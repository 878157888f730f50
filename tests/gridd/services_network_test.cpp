// The network address of the general record against the host network library: what a start takes, what a change
// sets, and how a DHCP lease is awaited, completed and reported. The library keeps its state under the test's root
// (etc/sim/net.conf, var/sim/net.state, and the Ethernet mode in the system-configuration store).

#include "data_common.h"
#include "griddharness.h"
#include "ipaddress.h"
#include "registermap.h"
#include "zorv_fault.h"
#include "zorv_netinfo.h"
#include "zorv_sysconf.h"

#include <chrono>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Address texts

struct ParseCase {
    const char* name;
    const char* text;
    bool ok;
    // Compared only when ok is true; the refused texts leave it empty.
    uint16_t parts[4];
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class AddressText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AddressText, IsTakenOnlyWhenItIsAWholeAddress)
{
    const ParseCase& c = GetParam();
    // The 7s reveal a partial write: a parser that stored 10 from "10..2.3" before refusing it
    // would leave 10, 7, 7, 7 and fail the comparison.
    uint16_t parts[4] = {7, 7, 7, 7};
    EXPECT_EQ(c.ok, ParseDottedAddress(c.text, parts));
    const uint16_t untouched[4] = {7, 7, 7, 7};
    EXPECT_EQ(0, std::memcmp(c.ok ? c.parts : untouched, parts, sizeof parts));
}

// The refused texts mark the limits of the format. 65536 would wrap to 0 in a uint16_t, so the
// range has to be checked before narrowing. "010" is read as 10, not as octal 8, yet "0004" is
// refused although its value is 4, because a part has at most three digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, AddressText,
    ::testing::Values(ParseCase {"Plain", "192.168.0.10", true, {192, 168, 0, 10}},
                      ParseCase {"LongestFits", "255.255.255.255", true, {255, 255, 255, 255}},
                      ParseCase {"LeadingZerosAreDecimal", "010.001.0.09", true, {10, 1, 0, 9}},
                      ParseCase {"Zero", "0.0.0.0", true, {0, 0, 0, 0}},
                      ParseCase {"PartAbove255", "192.168.0.256", false, {}},
                      ParseCase {"PartFarAbove", "65536.0.0.1", false, {}},
                      ParseCase {"ThreeParts", "10.1.2", false, {}},
                      ParseCase {"FiveParts", "10.1.2.3.4", false, {}},
                      ParseCase {"EmptyPart", "10..2.3", false, {}},
                      ParseCase {"TrailingDot", "10.1.2.3.", false, {}},
                      ParseCase {"Sign", "10.-1.2.3", false, {}},
                      ParseCase {"Blank", "10.1.2.3 ", false, {}},
                      ParseCase {"Letters", "a.b.c.d", false, {}},
                      ParseCase {"Empty", "", false, {}},
                      ParseCase {"FourDigits", "1.2.3.0004", false, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

TEST(AddressTextFormat, KeepsWithinItsBufferAndRefusesAPartAbove255)
{
    char text[kIpTextSize];
    // The longest valid text: 15 characters, 16 with the terminator.
    const uint16_t widest[4] = {255, 255, 255, 255};
    ASSERT_TRUE(FormatDottedAddress(widest, text));
    EXPECT_STREQ("255.255.255.255", text);
    // Unchecked, these parts would make 23 characters plus the terminator. The refusal also has to
    // leave an empty string, so the text of the previous call does not survive.
    const uint16_t tooWide[4] = {65535, 65535, 65535, 65535};
    EXPECT_FALSE(FormatDottedAddress(tooWide, text));
    EXPECT_STREQ("", text);
    // The gateway is held as bytes, unlike address and mask, so this goes through the formatter
    // with uint8_t parts.
    const uint8_t gateway[4] = {10, 0, 0, 1};
    ASSERT_TRUE(FormatDottedAddress(gateway, text));
    EXPECT_STREQ("10.0.0.1", text);
}

// ---------------------------------------------------------------------------------------------------------------
// The record and the library

const GeneralVal_T kUntouched = [] {
    // Starts from the default record and replaces only the address, with one that differs from the
    // built-in default, the static address and the leases used below. A test can therefore tell a
    // record left alone from one that was rewritten.
    GeneralVal_T v = DefaultGeneralRecord();
    const uint16_t ip[4] = {10, 9, 8, 7};
    const uint16_t mask[4] = {255, 255, 0, 0};
    const uint8_t gw[4] = {10, 9, 0, 1};
    std::memcpy(v.IpAdr, ip, sizeof ip);
    std::memcpy(v.SubMask, mask, sizeof mask);
    std::memcpy(v.GateWay, gw, sizeof gw);
    return v;
}();

// The address as the panel's report and the record carry it: the parts of the address and the mask as u16, the
// gateway's as bytes.
Bytes addressBytes(std::initializer_list<unsigned> ip, std::initializer_list<unsigned> mask,
                   std::initializer_list<unsigned> gw)
{
    Bytes out;
    // Low byte first, so 172 becomes AC 00. Four such parts for the address, four for the mask and
    // four gateway bytes make 20 bytes.
    auto u16 = [&out](unsigned p) {
        out.push_back(static_cast<uint8_t>(p));
        out.push_back(static_cast<uint8_t>(p >> 8));
    };
    for (unsigned p : ip)
        u16(p);
    for (unsigned p : mask)
        u16(p);
    for (unsigned p : gw)
        out.push_back(static_cast<uint8_t>(p));
    return out;
}

Bytes addressOf(const GeneralVal_T& v)
{
    // Copies the 20 bytes from IpAdr onwards in one piece. This relies on SubMask and GateWay
    // following IpAdr directly in GeneralVal_T; a field put between them would break every
    // comparison with addressBytes.
    Bytes b(20);
    std::memcpy(b.data(), reinterpret_cast<const uint8_t*>(&v) + offsetof(GeneralVal_T, IpAdr), b.size());
    return b;
}

class NetworkAddress : public GriddHarness {
protected:
    void SetUp() override
    {
        GriddHarness::SetUp();
        ASSERT_EQ(0, zorv_sysconf_write_defaults());
        ASSERT_EQ(0, zorv_netinfo_write_defaults());
        // Sets the record in memory only, after the library's stores have been given their
        // defaults. The frames sent up to here are then dropped, so addressReports counts just
        // what the test causes.
        record() = kUntouched;
        clearSent();
    }

    static Data_Global* global() { return Data_Global::getInstance(); }
    static GeneralVal_T& record() { return global()->VR_State; }

    // Replaces the simulated network's description.
    void network(const std::string& conf)
    {
        // The old state file is removed as well, so that the library answers from the new
        // description and not from what it had stored. A failed ASSERT leaves only this helper;
        // the calling test runs on.
        ASSERT_TRUE(writeFile(m_root.at("/etc/sim/net.conf"), conf));
        ::unlink(m_root.at("/var/sim/net.state").c_str());
    }
    void ethMode(const char* mode)
    {
        // Replaces the whole store with this one line. "0" selects the static address and "1"
        // DHCP.
        ASSERT_TRUE(writeFile(m_root.at("/etc/sysconf.env"), std::string("ethmode=") + mode + "\n"));
    }

    // What the library reports now: ip, mask, gw, mode; "" when it fails.
    std::string libraryAddress()
    {
        char ip[16] = {}, mask[16] = {}, gw[16] = {};
        // Starts at -1 so that a mode the library did not fill in shows up in the text.
        int mode = -1;
        if (netinfo_get_curr_ip(ip, mask, gw, &mode) != 0)
            return "";
        return std::string(ip) + " " + mask + " " + gw + " mode " + std::to_string(mode);
    }

    std::vector<SentFrame> addressReports()
    {
        std::vector<SentFrame> out;
        // Both the register and the receiving task must match, so an address report sent to
        // another task is not counted.
        for (const SentFrame& f : decodeFrames(sent()))
            if (f.reg == zorv::reg::kIpReport && f.uiid == kFpxTask)
                out.push_back(f);
        return out;
    }
};

// One start: the first fields describe what the library holds, dhcpEn and address what the record
// must contain after Init_IP.
struct StartCase {
    const char* name;
    const char* ethmode;
    const char* conf; // nullptr: no network description at all
    uint8_t dhcpEn;
    Bytes address;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class NetworkAtStart : public NetworkAddress, public ::testing::WithParamInterface<StartCase> {};

TEST_P(NetworkAtStart, TakesTheModeAndTheStaticAddress)
{
    const StartCase& c = GetParam();
    ethMode(c.ethmode);
    // With no description, the state file goes too, so the library has no earlier address left to
    // answer with.
    if (c.conf != nullptr)
        network(c.conf);
    else {
        ::unlink(m_root.at("/etc/sim/net.conf").c_str());
        ::unlink(m_root.at("/var/sim/net.state").c_str());
    }
    global()->Init_IP();
    EXPECT_EQ(c.dhcpEn, record().DhcpEn);
    EXPECT_EQ(c.address, addressOf(record()));
    // A start only fills the record; it sends no report to the panel.
    EXPECT_TRUE(addressReports().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Start, NetworkAtStart,
    ::testing::Values(
        StartCase {"StaticFromTheLibrary", "0", "ip=172.16.5.4\nmask=255.255.0.0\ngw=172.16.0.1\n", 0,
                   addressBytes({172, 16, 5, 4}, {255, 255, 0, 0}, {172, 16, 0, 1})},
        StartCase {"LibraryWithoutAddressGivesTheBuiltInDefaults", "0", nullptr, 0,
                   addressBytes({192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1})},
        StartCase {"LibraryWithAHalfAddressGivesTheBuiltInDefaults", "0", "ip=172.16.5.4\nmask=255.255.0.0\n", 0,
                   addressBytes({192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1})},
        StartCase {"DhcpKeepsWhatFlashHeld", "1",
                   "dhcp=ok\ndhcp_ip=10.1.2.3\ndhcp_mask=255.0.0.0\ndhcp_gw=10.0.0.1\n", 0xA8,
                   addressOf(kUntouched)}),
    [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

TEST_F(NetworkAddress, AStaticChangeSetsTheLibrary)
{
    // Stands for a lease still being awaited. The static change has to end that wait, or a later
    // DhcpHandle would replace the user's address with a lease.
    global()->dhcp_flg = true;
    const uint16_t ip[4] = {10, 20, 30, 40};
    std::memcpy(record().IpAdr, ip, sizeof ip);
    global()->IpChangedHandler();
    EXPECT_FALSE(global()->dhcp_flg);
    // Only the address was changed, so mask and gateway come from kUntouched.
    EXPECT_EQ("10.20.30.40 255.255.0.0 10.9.0.1 mode 0", libraryAddress());
}

TEST_F(NetworkAddress, AStaticChangeWithAPartAbove255LeavesTheLibraryAlone)
{
    const std::string before = libraryAddress();
    record().IpAdr[3] = 300;
    global()->IpChangedHandler();
    EXPECT_EQ(before, libraryAddress());
    // What the user set stays in the record.
    EXPECT_EQ(300, record().IpAdr[3]);
}

TEST_F(NetworkAddress, AStaticChangeTheLibraryRefusesKeepsTheRecord)
{
    const std::string before = libraryAddress();
    // Makes the library's next address change fail although the record itself is valid.
    zorv_fault_arm(ZORV_FAULT_NETINFO_SETIP, 1);
    global()->IpChangedHandler();
    EXPECT_EQ(before, libraryAddress());
    EXPECT_EQ(addressOf(kUntouched), addressOf(record()));
}

TEST_F(NetworkAddress, SwitchingToDhcpWaitsForTheInterfaceThenAwaitsTheLease)
{
    record().DhcpEn = kDhcpOn;
    const auto start = std::chrono::steady_clock::now();
    global()->IpChangedHandler();
    // A lower bound only, so a slow machine cannot fail it.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // The flag stays set although the library already has an address: IpChangedHandler only starts
    // the wait, and DhcpHandle takes the lease later.
    EXPECT_TRUE(global()->dhcp_flg);
    EXPECT_EQ("192.168.0.100 255.255.255.0 192.168.0.1 mode 1", libraryAddress());
    // The record keeps its address until the lease is read.
    EXPECT_EQ(addressOf(kUntouched), addressOf(record()));
}

TEST_F(NetworkAddress, ALeaseThatCompletesIsTakenAndReportedOnce)
{
    ethMode("1");
    network("dhcp=pending\ndhcp_ip=10.1.2.3\ndhcp_mask=255.0.0.0\ndhcp_gw=10.0.0.1\n");
    global()->dhcp_flg = true;

    // No lease yet: the library answers 0.0.0.0, nothing is reported and the lease is still awaited.
    global()->DhcpHandle();
    EXPECT_TRUE(global()->dhcp_flg);
    // The pending answer is copied into the record, so the first part goes from 10 to 0. What
    // keeps the wait going is the zero address, not a failed query.
    EXPECT_EQ(0, record().IpAdr[0]);
    EXPECT_TRUE(addressReports().empty());

    // The same lease, now complete. The next DhcpHandle stores it, clears the flag and sends one
    // report with the same 20 bytes as the record.
    network("dhcp=ok\ndhcp_ip=10.1.2.3\ndhcp_mask=255.0.0.0\ndhcp_gw=10.0.0.1\n");
    global()->DhcpHandle();
    EXPECT_FALSE(global()->dhcp_flg);
    const Bytes lease = addressBytes({10, 1, 2, 3}, {255, 0, 0, 0}, {10, 0, 0, 1});
    EXPECT_EQ(lease, addressOf(record()));
    const std::vector<SentFrame> reports = addressReports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(lease, reports[0].data);

    clearSent();
    // The flag is clear by now, so a further call must not repeat the report.
    global()->DhcpHandle();
    EXPECT_TRUE(addressReports().empty());
}

struct FailedQueryCase {
    const char* name;
    const char* conf;
    const char* fault; // armed once, or nullptr
};

void PrintTo(const FailedQueryCase& c, std::ostream* os) { *os << c.name; }

class DhcpQueryFails : public NetworkAddress, public ::testing::WithParamInterface<FailedQueryCase> {};

// A failed query differs from a pending lease: the record is not zeroed but keeps 10.9.8.7. A
// handler that judged by the record alone would see a non-zero address there, end the wait and
// report it, so the result of the query has to be checked first.
TEST_P(DhcpQueryFails, IsNoLeaseAndTheNextQueryTakesIt)
{
    const FailedQueryCase& c = GetParam();
    ethMode("1");
    network(c.conf);
    if (c.fault != nullptr)
        zorv_fault_arm(c.fault, 1);
    // The record holds a whole address, which a failed query must not pass off as the lease.
    global()->dhcp_flg = true;
    global()->DhcpHandle();
    EXPECT_TRUE(global()->dhcp_flg);
    EXPECT_EQ(addressOf(kUntouched), addressOf(record()));
    EXPECT_TRUE(addressReports().empty());

    // The flag survived the failure, so the next call alone completes the lease, with no new
    // change request.
    network("dhcp=ok\ndhcp_ip=10.1.2.3\ndhcp_mask=255.0.0.0\ndhcp_gw=10.0.0.1\n");
    global()->DhcpHandle();
    EXPECT_FALSE(global()->dhcp_flg);
    EXPECT_EQ(1u, addressReports().size());
}

// The first case fails through the description itself. The second describes a lease that is ready,
// so only the armed fault can make its query fail.
INSTANTIATE_TEST_SUITE_P(
    Queries, DhcpQueryFails,
    ::testing::Values(FailedQueryCase {"LibraryFails", "dhcp=fail\n", nullptr},
                      FailedQueryCase {"QueryFaulted",
                                       "dhcp=ok\ndhcp_ip=10.1.2.3\ndhcp_mask=255.0.0.0\ndhcp_gw=10.0.0.1\n",
                                       ZORV_FAULT_NETINFO_DHCP}),
    [](const ::testing::TestParamInfo<FailedQueryCase>& i) { return std::string(i.param.name); });

TEST_F(NetworkAddress, NothingIsAskedWhileNoLeaseIsAwaited)
{
    // DHCP is the stored mode here, so it is dhcp_flg alone that keeps DhcpHandle from touching
    // the record or reporting.
    ethMode("1");
    global()->dhcp_flg = false;
    global()->DhcpHandle();
    EXPECT_EQ(addressOf(kUntouched), addressOf(record()));
    EXPECT_TRUE(addressReports().empty());
}

} // namespace
