// Network settings: the mode and the rows it enables, a reported address, Apply's checks of a manual
// configuration against what Python's ipaddress module decides (network_cases.inc), and the reset.

#include "flashlayout.h"
#include "modeharness.h"
#include "zorv_flash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_DEVICE_REPORT;
using ZORV::ENUM_MODE_USER_EDIT;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

class Network : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        for (int r = 257; r <= 262; ++r)
            row(r);
        set(2374, "0");
        // The static address the flash holds, which a refused configuration brings back.
        GeneralVal_T g {};
        const uint16_t ip[4] = {10, 9, 8, 7};
        for (int i = 0; i < 4; ++i) {
            g.IpAdr[i] = ip[i];
            g.GateWay[i] = static_cast<uint8_t>(i == 3 ? 1 : ip[i]);
        }
        g.DhcpEn = 0;
        ASSERT_EQ(0, Flash_Init()); // the flash library on this test's root
        uint8_t bytes[sizeof g];
        std::memcpy(bytes, &g, sizeof g);
        ASSERT_EQ(0, WriteDataToFlashx(zorv::kFlashGeneralRecord, sizeof bytes, bytes));
    }
    void edit(int index, const QString& v) { processor->SetParaToXml(v, item(index), ENUM_MODE_USER_EDIT); }
    QStringList ips() const { return window->log.calls().filter(QStringLiteral("SetIp(")); }
};

struct ApplyCase {
    const char* name;
    const char* address;
    const char* mask;
    const char* gateway;
    QStringList dialogs;
    const char* maskAfter;
    bool reloaded; // address and gateway read back from the flash
    bool applied;
};

std::ostream& operator<<(std::ostream& os, const ApplyCase& c) { return os << c.name; }

const ApplyCase kApplies[] = {
#include "network_cases.inc"
};

class NetworkApply : public Network, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(NetworkApply, TheChecksOfAManualConfiguration)
{
    const ApplyCase& c = GetParam();
    set(2375, c.address);
    set(2376, c.mask);
    set(2377, c.gateway);
    clearLogs();
    edit(2378, "1");
    EXPECT_EQ(c.dialogs, shown());
    EXPECT_EQ(c.maskAfter, value(2376).toStdString());
    EXPECT_EQ(c.applied, sent().contains("1@2378")) << sent().join(' ').toStdString();
    EXPECT_EQ(c.applied ? QStringList {QStringLiteral("SetIp(%1)").arg(c.address)} : QStringList {}, ips());
    if (QString(c.maskAfter) != QString(c.mask)) {
        EXPECT_TRUE(sent().contains(QStringLiteral("%1@2376").arg(c.maskAfter))) << sent().join(' ').toStdString();
    }
    if (c.reloaded) {
        EXPECT_EQ("10.9.8.7", value(2375));
        EXPECT_EQ("10.9.8.1", value(2377));
    } else {
        EXPECT_EQ(c.address, value(2375).toStdString());
        EXPECT_EQ(c.gateway, value(2377).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, NetworkApply, ::testing::ValuesIn(kApplies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Network, ApplyInAutomaticModeChecksNothing)
{
    set(2374, "1");
    set(2375, "127.0.0.1");
    edit(2378, "1");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(QStringList {"1@2378"}, sent());
    EXPECT_EQ("127.0.0.1", value(2375));
}

TEST_F(Network, TextsWithoutFourNumbersAreRefused)
{
    set(2375, "192.168.0");
    set(2376, "255.255.255.0");
    edit(2378, "1");
    EXPECT_EQ(QStringList {"IpErr"}, shown());
    clearLogs();
    set(2375, "192.168.0.10");
    set(2376, "255.255.256.0");
    edit(2378, "1");
    EXPECT_EQ(QStringList {"MaskErr"}, shown());
    EXPECT_EQ("255.255.255.0", value(2376));
    clearLogs();
    set(2377, "192.168.0.1.5");
    edit(2378, "1");
    EXPECT_EQ(QStringList {"GateWayErr"}, shown());
    EXPECT_FALSE(sent().contains("1@2378"));
}

TEST_F(Network, AutomaticModeDisablesTheRowsUntilAnAddressIsReported)
{
    set(3212, "1");
    edit(2374, "1");
    for (int i = 2375; i <= 2379; ++i)
        EXPECT_FALSE(record(i).Enable) << i;
    EXPECT_EQ("0", value(3212));
    EXPECT_EQ(QStringList {"SetIp(WaitIP)"}, ips());
    EXPECT_EQ(QStringList {"1@2374"}, sent());
    EXPECT_EQ(QStringList {"SetParaEntry(2375,,2)"}, row(258).log.calls());

    clearLogs();
    processor->SetParaToXml("10.0.0.7", item(2375), ENUM_MODE_DEVICE_REPORT);
    EXPECT_EQ("1", value(3212));
    EXPECT_EQ(QStringList {"SetIp(10.0.0.7)"}, ips());
    EXPECT_EQ(QStringList {"SetParaEntry(2375,10.0.0.7,0)"}, row(258).log.calls());
    EXPECT_TRUE(sent().isEmpty());

    clearLogs();
    edit(2374, "0");
    for (int i = 2375; i <= 2379; ++i)
        EXPECT_TRUE(record(i).Enable) << i;
    EXPECT_EQ(QStringList {"SetIp(10.0.0.7)"}, ips());
}

TEST_F(Network, ResetRefusedChangesNothing)
{
    set(2375, "10.0.0.7");
    dialogs->answers["NetParameReset"] = 0;
    edit(2379, "1");
    EXPECT_EQ(QStringList {"NetParameReset"}, shown());
    EXPECT_EQ("10.0.0.7", value(2375));
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Network, ResetAcceptedStoresTheDefaultsAndAppliesThem)
{
    set(2375, "10.0.0.7");
    set(2376, "255.0.0.0");
    set(2377, "10.0.0.1");
    for (int i = 2375; i <= 2377; ++i)
        store->UpdataItemEnable(item(i), false);
    edit(2379, "1");
    EXPECT_EQ("192.168.0.10", value(2375));
    EXPECT_EQ("255.255.255.0", value(2376));
    EXPECT_EQ("192.168.0.1", value(2377));
    for (int i = 2375; i <= 2377; ++i)
        EXPECT_TRUE(record(i).Enable) << i;
    EXPECT_EQ(QStringList {"@2378"}, sent());
    EXPECT_EQ(QStringList {"SetIp(192.168.0.10)"}, ips());
}

} // namespace
