// The panel's report decoder against the daemon: every report of an input, port, network, device-state, OSD or 3D
// register that the panel decoded, at start-up and after PC writes, holds in the panel the values of the record
// that the daemon keeps at that register, read back as PC software reads it. And the daemon's self-test report,
// decoded by the panel's own parser, with the device's tools played and without them.

#include "panelsim.h"

#include "devcheckitems.h"
#include "fakes.h"
#include "fpxtest.h"
#include "proto3rdreceiveparse.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

using Bytes = std::vector<uint8_t>;
using Values = std::vector<std::pair<int, std::string>>; // (item, value) in the order the panel stores them

unsigned u8(const Bytes& b, size_t at) { return at < b.size() ? b[at] : 0; }
unsigned u16(const Bytes& b, size_t at) { return u8(b, at) | u8(b, at + 1) << 8; }
int32_t i32(const Bytes& b, size_t at) { return static_cast<int32_t>(u16(b, at) | u16(b, at + 2) << 16); }
std::string num(long long v) { return std::to_string(v); }
std::string flag(bool on) { return on ? "1" : "0"; }

// A report register of the daemon, the length of its record and what the panel makes of the record: the values
// of the record layouts of the daemon's reports, written here from those layouts.
struct ReportKind {
    uint32_t first;
    uint32_t count;
    uint32_t step;
    std::function<Values(uint32_t n, const Bytes& d)> decode;
};

const std::vector<ReportKind>& kinds()
{
    static const std::vector<ReportKind> all = {
        // The source table of eight entries (the ninth report, the genlock reference, is none of them): PC
        // software reads it from its first entry and sees it normalised (the timing of an input without one as
        // 1920 x 1080 at 60 Hz, a colour format as its class), so that the source and its scan are compared.
        {0x13010001, 8, 32, [](uint32_t k, const Bytes& d) {
             const int b = 3247 + 7 * static_cast<int>(k);
             return Values {{b, num(u8(d, 0))}, {b + 1, num(u8(d, 1))}};
         }},
        {0x13050000, 5, 20, [](uint32_t i, const Bytes& d) {
             const int bases[] = {3025, 3037, 3049, 3061, 3066};
             const int b = bases[i];
             return Values {{b, num(u8(d, 1))}, {b + 1, num(u8(d, 2))}, {b + 2, num(u8(d, 4))},
                            {b + 3, num(static_cast<int16_t>(u16(d, 5)))}};
         }},
        {0x13060000, 1, 0, [](uint32_t, const Bytes& d) {
             return Values {{3071, u8(d, 2) == 1 && u8(d, 3) == 2 ? "1" : "0"},
                            {3072, num(u16(d, 22))},
                            {3073, num(u16(d, 24))}};
         }},
        {0x1300009E, 1, 0, [](uint32_t, const Bytes& d) {
             const unsigned o = u8(d, 0);
             return Values {{2356, o <= 3 ? num(o) : o == 0xF0 ? "4" : ""}, {2357, num(u8(d, 1))}};
         }},
        {0x1300009D, 1, 0,
         [](uint32_t, const Bytes& d) { return u8(d, 0) > 4 ? Values {} : Values {{3393, num(u8(d, 0))}}; }},
        {0x1300002A, 1, 0,
         [](uint32_t, const Bytes& d) { return Values {{2351, num(u8(d, 1))}, {2350, num(u8(d, 0))}}; }},
        {0x13019015, 8, 16, [](uint32_t i, const Bytes& d) {
             const unsigned b = u8(d, 0);
             return b > 2 ? Values {} : Values {{3080 + static_cast<int>(i), flag(i < 2 ? b != 1 : b != 0)}};
         }},
        {0x13000006, 1, 0, [](uint32_t, const Bytes& d) {
             std::string ip, mask, gw;
             for (size_t i = 0; i < 4; ++i) {
                 const char* dot = i ? "." : "";
                 ip += dot + num(u16(d, 2 * i));
                 mask += dot + num(u16(d, 8 + 2 * i));
                 gw += dot + num(u8(d, 16 + i));
             }
             return Values {{2375, ip}, {2376, mask}, {2377, gw}};
         }},
        {0x1300001A, 1, 0, [](uint32_t, const Bytes& d) { return Values {{2374, flag(u8(d, 0) == 0xA8)}}; }},
        {0x13411000, 1, 0, [](uint32_t, const Bytes& d) {
             return Values {{1008, num(u8(d, 0))},
                            {1009, num(u8(d, 3))},
                            {1010, num(i32(d, 32))},
                            {1011, num(i32(d, 36))},
                            {1012, flag(u8(d, 1) == 14)}};
         }},
        {0x13412000, 8, 1,
         [](uint32_t n, const Bytes& d) { return Values {{3412 + static_cast<int>(n), num(u8(d, 0))}}; }},
        {0x02000039, 1, 0, [](uint32_t, const Bytes& d) { return Values {{2359, flag(u8(d, 0) == 0xA8)}}; }},
        {0x02000042, 1, 0, [](uint32_t, const Bytes& d) {
             const unsigned f = u8(d, 0);
             return Values {{2360, f == 0x28 ? "0" : f == 0x08 ? "1" : "2"}};
         }},
        {0x02000041, 1, 0, [](uint32_t, const Bytes& d) {
             const unsigned p = u8(d, 0);
             return p == 0x64 ? Values {{2361, "0"}} : p == 0x32 ? Values {{2361, "1"}} : Values {};
         }},
        {0x02000089, 2, 2, [](uint32_t, const Bytes& d) { return Values {{3077, num(u16(d, 0))}}; }},
    };
    return all;
}

const ReportKind* kindOf(uint32_t reg, uint32_t& n)
{
    for (const ReportKind& k : kinds()) {
        for (uint32_t i = 0; i < k.count; ++i) {
            if (reg == k.first + i * k.step) {
                n = i;
                return &k;
            }
        }
    }
    return nullptr;
}

// One report the panel decoded: its register and length as its log line gives them.
struct Decoded {
    uint32_t reg;
    unsigned length;
};

std::vector<Decoded> decodedSince(const std::string& out, size_t from)
{
    static const std::regex line(R"(Proto3rd addr:\[0x([0-9a-f]+)\], len:\[(\d+)\])");
    std::vector<Decoded> all;
    const std::string tail = out.substr(std::min(from, out.size()));
    for (std::sregex_iterator it(tail.begin(), tail.end(), line), end; it != end; ++it)
        all.push_back({static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16)),
                       static_cast<unsigned>(std::stoul((*it)[2]))});
    return all;
}

// The value the panel last took for each item (its report lines, "ReportMsgToParaProcess 3257 "1920"").
std::map<int, std::string> lastValues(const std::string& out)
{
    static const std::regex line(R"(ReportMsgToParaProcess (\d+) \"([^\"]*)\")");
    std::map<int, std::string> values;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        values[std::stoi((*it)[1])] = (*it)[2];
    return values;
}

// Compares every report of a known kind decoded since `from` with the daemon's record read now; what differs, in
// lines, and how many reports were compared.
std::string compareOnce(const PanelDevice& d, size_t from, int& compared)
{
    const std::string out = d.panelOutput();
    const std::map<int, std::string> panel = lastValues(out);
    std::map<uint32_t, unsigned> reports; // the last length of each register
    for (const Decoded& r : decodedSince(out, from))
        reports[r.reg] = r.length;
    std::ostringstream differ;
    for (const auto& [reg, length] : reports) {
        uint32_t n = 0;
        const ReportKind* kind = kindOf(reg, n);
        if (kind == nullptr)
            continue;
        // A source's entry is read with the entries before it.
        const bool table = kind->first == 0x13010001;
        const unsigned before = table ? n * kind->step : 0;
        const ToolRun r = d.read(table ? kind->first : reg, before + length);
        Bytes record = bytesOf(fieldOf(r.output, "data"));
        if (r.status == 0 && record.size() == before + length)
            record.erase(record.begin(), record.begin() + before);
        if (r.status != 0 || record.size() != length) {
            differ << registerText(reg) << ": the daemon's record of " << length << " bytes not read\n";
            continue;
        }
        ++compared;
        for (const auto& [item, value] : kind->decode(n, record)) {
            const auto it = panel.find(item);
            const std::string got = it == panel.end() ? "<none>" : it->second;
            if (got != value)
                differ << registerText(reg) << " item " << item << ": panel " << got << ", daemon " << value << "\n";
        }
    }
    return differ.str();
}

// Until the panel has logged nothing new for half a second: the reports that came together are all decoded.
void settle(const PanelDevice& d)
{
    size_t size = d.panelOutput().size();
    waitFor(
        [&] {
            std::this_thread::sleep_for(500ms);
            const size_t now = d.panelOutput().size();
            const bool still = now == size;
            size = now;
            return still;
        },
        kPanelWait);
}

// The same once the panel has stored all it decoded: a value's side effects can keep the panel's GUI thread in
// a wait of its own before it stores the next value of the same record.
std::string compareReports(const PanelDevice& d, size_t from, int& compared)
{
    std::string differ;
    const auto start = std::chrono::steady_clock::now();
    waitFor(
        [&] {
            compared = 0;
            differ = compareOnce(d, from, compared);
            return differ.empty();
        },
        kPanelWait);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "compared " << compared << " reports, agreed after " << took.count() << " ms\n";
    return differ;
}

// A new device: the language chosen with OK, the home window, the link; the daemon's power-up follows the link.
bool started(PanelDevice& d)
{
    return d.start() && d.waitForWindow("dialog_languageSelect") && d.press(34) && d.waitForWindow("MainWindow")
           && d.waitForLink();
}

TEST(PanelReportParsers, WhatThePanelDecodedIsWhatTheDaemonsRecordsHoldAtStartUpAndAfterPcWrites)
{
    PanelDevice d;
    ASSERT_TRUE(started(d)) << d.panelOutput();
    // The daemon's start-up reports: the panel has them once it is told the daemon is ready.
    ASSERT_TRUE(d.waitForPanelLine("ReportMsgToParaProcess 3427 \"1\""));
    settle(d);
    int compared = 0;
    EXPECT_EQ("", compareReports(d, 0, compared));
    EXPECT_GT(compared, 0);

    // PC writes of the spaces whose changes the daemon reports to the panel: in the global space the
    // synchronisation and the Ethernet record (written back as read), in the feature space the 3D settings, in the
    // scene space a scene saved and loaded again (which reports the layers, audio, 3D, image quality, the OSD and
    // the input mosaic, last). The daemon also passes the panel a PC's write of the low latency, and reports the 3D
    // emitter's state and delay, but serves none of them as a register to read back: they are not compared.
    struct Write {
        uint32_t reg;
        std::string hex; // "" the record as the daemon holds it
        unsigned length;
        uint32_t reported; // the report that follows; 0 none
    };
    const Write writes[] = {
        {0x1300002A, "0101", 2, 0x1300002A}, {0x13000006, "", 20, 0x13000006}, {0x02000039, "a8", 1, 0x02000039},
        {0x02000042, "08", 1, 0x02000042},   {0x02000041, "32", 1, 0x02000041}, {0x02000089, "8007", 2, 0x02000089},
        {0x13510102, "00", 1, 0},            {0x13510100, "00", 1, 0x13060000},
    };
    for (const Write& w : writes) {
        const size_t mark = d.panelOutput().size();
        const std::string hex = w.hex.empty() ? fieldOf(d.read(w.reg, w.length).output, "data") : w.hex;
        ASSERT_EQ(w.length * 2, hex.size()) << registerText(w.reg);
        ASSERT_EQ(0, d.write(w.reg, hex).status) << registerText(w.reg);
        if (w.reported == 0)
            continue;
        char line[64];
        std::snprintf(line, sizeof line, "Proto3rd addr:[%#x]", w.reported);
        ASSERT_TRUE(waitFor([&] { return d.panelOutput().find(line, mark) != std::string::npos; }, kPanelWait))
            << registerText(w.reg);
        settle(d); // the reports that come with it
        int after = 0;
        EXPECT_EQ("", compareReports(d, mark, after)) << registerText(w.reg);
        EXPECT_GT(after, 0) << registerText(w.reg);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The self-test report

// The panel's decoder in this process, with the objects it takes from the registry.
class DaemonSelfTest : public zorv::fpxtest::FpxTest {
protected:
    void SetUp() override
    {
        FpxTest::SetUp();
        ZORV::Proto3rdReceiveParse::deleteInstance();
        ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, &processor));
        ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, &store));
        ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MAIN_MENU, &menu));
        ZORV::Proto3rdReceiveParse::getInstance();
        clearList();
    }
    void TearDown() override
    {
        clearList();
        ZORV::Proto3rdReceiveParse::deleteInstance();
        FpxTest::TearDown();
    }
    static void clearList()
    {
        std::lock_guard<std::mutex> lock(ZORV::devCheckItemsMutex());
        ZORV::devCheckItems().clear();
    }
    // "value/status" of each entry, by position.
    static std::vector<std::string> entries()
    {
        std::lock_guard<std::mutex> lock(ZORV::devCheckItemsMutex());
        std::vector<std::string> out;
        const auto& items = ZORV::devCheckItems();
        for (int i = 0; items.contains(QString::number(i)); ++i) {
            const ZORV::ListItemInfo& e = items.value(QString::number(i));
            out.push_back((e.value + "/" + e.status).toStdString());
        }
        return out;
    }
    // The daemon's report as the panel's decoder takes it.
    static void decode(const Bytes& text)
    {
        ZORV::stMessageHandle m;
        m.address = 0x13800000;
        m.data = QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()));
        m.length = static_cast<uint32_t>(text.size());
        ASSERT_EQ(0, ZORV::Proto3rdReceiveParse::Parse3rdToDisplay(&m));
    }

    zorv::fpxtest::FakeParaProcess processor;
    zorv::fpxtest::FakeMenuAnalysis store;
    zorv::fpxtest::FakeMainMenu menu;
};

TEST_F(DaemonSelfTest, TheDaemonsItemsFillTheListInTheirOrderAndTheToolsChecksFollow)
{
    SimDevice d; // its root is the one the panel's command runner plays the tools from
    ASSERT_TRUE(d.start());
    const Bytes text = bytesOf(d.readData(0x13800000, 4095));
    ASSERT_FALSE(text.empty());
    // The daemon's items: every part after the header with a value in some column.
    std::vector<std::string> expected;
    const std::string report(text.begin(), std::find(text.begin(), text.end(), 0));
    std::istringstream parts(report);
    std::string part;
    std::getline(parts, part, ';');
    ASSERT_EQ("Test Item:FPGA:ARM:MCU:HARDWARE:Test Result", part);
    while (std::getline(parts, part, ';')) {
        std::vector<std::string> fields;
        std::istringstream in(part);
        for (std::string f; std::getline(in, f, ':');)
            fields.push_back(f);
        ASSERT_GE(fields.size(), 2u) << part;
        const auto value =
            std::find_if(fields.begin() + 1, fields.end(), [](const std::string& f) { return f != "--"; });
        ASSERT_NE(fields.end(), value) << part;
        expected.push_back(*value + "/" + fields.back());
    }
    ASSERT_GE(expected.size(), 5u) << report;

    // The device's tools played from the root's tools.conf: the checks are sound.
    decode(text);
    std::vector<std::string> sound = expected;
    sound.insert(sound.end(), {"normal/normal", "normal/normal", "normal/normal"});
    EXPECT_EQ(sound, entries());

    // Without them: every check fails.
    ASSERT_EQ(0, std::remove(d.at("/etc/sim/tools.conf").c_str()));
    clearList();
    decode(text);
    std::vector<std::string> missing = expected;
    missing.insert(missing.end(), {"error/error", "error/error", "error/error"});
    EXPECT_EQ(missing, entries());
}

} // namespace
} // namespace zorv::test
