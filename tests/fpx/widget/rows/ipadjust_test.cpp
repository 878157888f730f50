// The IPv4 address row: OK, knob, digit and ESC sequences and refreshes, with the address shown, the addresses
// stored, and the edit state left; the octet rules of the address, the mask and the gateway.

#include "rowharness.h"

#include "typeipadjust.h"

#include <QLabel>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// Builds the log of identical stores. One store shows up as two calls in this order, CalParaLimit
// and then SetParaToXml, so times 2 expects four entries.
QStringList stored(const QString& address, int item, int times = 1)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << QString("CalParaLimit(%1,%2)").arg(address).arg(item)
            << QString("SetParaToXml(%1,%2,1)").arg(address).arg(item);
    return out;
}

// The steps of a script are separated by spaces. The writes are compared as a whole and in order,
// so a missing or extra store fails just as a wrong address does.
struct AddressCase {
    const char* name;
    int item;
    const char* value;
    const char* addressing; // item 2374: "0" manual, "1" automatic
    const char* script;
    QString shown;          // the four octets as shown, joined by "."
    QStringList writes;
    QString state;          // "editing octet N" or "viewing", and "typing" when digits wait to be written
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class AddressRow : public RowTest, public ::testing::WithParamInterface<AddressCase> {};

QString shownOctets(typeipadjust* row)
{
    QStringList octets;
    for (int k = 0; k < 4; ++k)
        octets.append(row->octetLabel(k)->text());
    return octets.join('.');
}

QString stateOf(typeipadjust* row)
{
    // Octets count from 0 here, so "editing octet 3" means the last one.
    QString s = row->editing() ? QString("editing octet %1").arg(row->currentOctet()) : QString("viewing");
    if (row->typing())
        s += ", typing";
    return s;
}

TEST_P(AddressRow, ShowsStoresAndKeepsItsState)
{
    const AddressCase& c = GetParam();
    processor->useTable(c.item).strCurValue = c.value;
    // Record 2374 decides between manual and automatic addressing for the row, so it's set besides
    // the row's own record, and both are ready before the row is built.
    processor->useTable(2374).strCurValue = c.addressing;
    auto* row = make<typeipadjust>(c.item);
    PageDriver(row, ENUM_CONTROL_IPADJUST, c.item, page.get()).run(c.script);
    EXPECT_EQ(c.shown, shownOctets(row)) << c.script;
    EXPECT_EQ(c.writes, processor->writes()) << c.script;
    EXPECT_EQ(c.state, stateOf(row)) << c.script;
}

const AddressCase kAddressCases[] = {
    {"OkStartsEditingOnTheFirstOctet", 2377, "192.168.0.1", "0", "OK", "192.168.0.1", stored("192.168.0.1", 2377),
     "editing octet 0"},
    {"EachFurtherOkMovesRight", 2377, "192.168.0.1", "0", "OK OK OK", "192.168.0.1", stored("192.168.0.1", 2377, 3),
     "editing octet 2"},
    {"FifthOkReturnsToTheFirstOctet", 2377, "192.168.0.1", "0", "OK OK OK OK OK", "192.168.0.1",
     stored("192.168.0.1", 2377, 5), "editing octet 0"},
    {"EscEndsEditing", 2377, "192.168.0.1", "0", "OK OK ESC", "192.168.0.1", stored("192.168.0.1", 2377, 2),
     "viewing"},
    {"KnobStepsTheCurrentOctet", 2377, "192.168.0.1", "0", "OK OK L R3", "192.168.0.1",
     stored("192.168.0.1", 2377, 2) + stored("192.167.0.1", 2377) + stored("192.168.0.1", 2377), "editing octet 1"},
    {"FirstOctetStopsAtOne", 2377, "1.0.0.1", "0", "OK L", "1.0.0.1", stored("1.0.0.1", 2377, 2), "editing octet 0"},
    {"OtherOctetsStopAtZero", 2377, "1.0.0.1", "0", "OK OK L", "1.0.0.1", stored("1.0.0.1", 2377, 3),
     "editing octet 1"},
    {"OctetsStopAt255", 2377, "192.255.0.1", "0", "OK OK R", "192.255.0.1", stored("192.255.0.1", 2377, 3),
     "editing octet 1"},
    {"AddressFirstOctetStopsAt223", 2375, "223.1.1.1", "0", "OK R", "223.1.1.1", stored("223.1.1.1", 2375, 2),
     "editing octet 0"},
    {"AddressFirstOctetAbove223BecomesIt", 2375, "230.1.1.1", "0", "OK L", "223.1.1.1",
     stored("230.1.1.1", 2375) + stored("223.1.1.1", 2375), "editing octet 0"},
    {"GatewayFirstOctetGoesTo255", 2377, "254.1.1.1", "0", "OK R R", "255.1.1.1",
     stored("254.1.1.1", 2377) + stored("255.1.1.1", 2377, 2), "editing octet 0"},
    {"MaskFirstOctetCannotChange", 2376, "255.255.255.0", "0", "OK R L d1 d2", "255.255.255.0",
     stored("255.255.255.0", 2376), "editing octet 0"},
    {"MaskOtherOctetsChange", 2376, "255.255.255.0", "0", "OK OK OK OK R d2 d5 d2 ESC", "255.255.255.252",
     stored("255.255.255.0", 2376, 4) + stored("255.255.255.1", 2376) + stored("255.255.255.252", 2376), "viewing"},
    {"AddressWithLastOctetsAll255IsFixedUp", 2375, "10.255.255.254", "0", "OK OK OK OK R", "10.255.255.1",
     stored("10.255.255.254", 2375, 4) + stored("10.255.255.1", 2375), "editing octet 3"},
    {"AddressWithLastOctetsAllZeroIsFixedUpByOk", 2375, "10.0.0.0", "0", "OK", "10.0.0.1", stored("10.0.0.1", 2375),
     "editing octet 0"},
    {"GatewayIsNotFixedUp", 2377, "10.0.0.0", "0", "OK", "10.0.0.0", stored("10.0.0.0", 2377), "editing octet 0"},
    {"EscDoesNoFixUp", 2375, "10.255.255.1", "0", "OK OK OK OK d2 d5 d5 ESC", "10.255.255.255",
     stored("10.255.255.1", 2375, 4) + stored("10.255.255.255", 2375), "viewing"},
    {"DigitsReplaceTheOctet", 2377, "10.168.0.1", "0", "OK d1 d9 d2", "192.168.0.1", stored("10.168.0.1", 2377),
     "editing octet 0, typing"},
    {"TypedOctetIsWrittenByTheNextOk", 2377, "10.168.0.1", "0", "OK d1 d9 d2 OK", "192.168.0.1",
     stored("10.168.0.1", 2377) + stored("192.168.0.1", 2377), "editing octet 1"},
    {"TypedOctetIsWrittenByAKnobStep", 2377, "10.168.0.1", "0", "OK d1 d9 d2 R", "193.168.0.1",
     stored("10.168.0.1", 2377) + stored("193.168.0.1", 2377), "editing octet 0, typing"},
    {"DigitsAbove255Give255AndStartAfresh", 2377, "10.168.0.1", "0", "OK OK d2 d5 d6 d7", "10.7.0.1",
     stored("10.168.0.1", 2377, 2), "editing octet 1, typing"},
    {"FullOctetStartsOver", 2377, "10.168.0.1", "0", "OK OK d2 d5 d5 d7", "10.7.0.1", stored("10.168.0.1", 2377, 2),
     "editing octet 1, typing"},
    {"AddressFirstOctetTypedUpTo223", 2375, "10.168.0.10", "0", "OK d2 d2 d4", "223.168.0.10",
     stored("10.168.0.10", 2375), "editing octet 0"},
    {"ZeroTypedIntoTheFirstOctetStays", 2377, "10.168.0.1", "0", "OK d0 ESC", "0.168.0.1",
     stored("10.168.0.1", 2377) + stored("0.168.0.1", 2377), "viewing"},
    {"StoredAddressThatFailsIsShownAsLoopback", 2377, "10.168.0.1", "0", "OK d0 ESC S=/2", "127.0.0.1",
     stored("10.168.0.1", 2377) + stored("0.168.0.1", 2377), "viewing"},
    {"EscWithoutDigitsWritesNothing", 2377, "10.168.0.1", "0", "OK R ESC", "11.168.0.1",
     stored("10.168.0.1", 2377) + stored("11.168.0.1", 2377), "viewing"},
    {"AutomaticAddressingShowsBlankOctets", 2375, "192.168.0.10", "1", "S=/2", " . . . ", {}, "viewing"},
    {"AutomaticAddressingWithAValueShowsTheStoredOne", 2375, "192.168.0.10", "1", "S=10.0.0.9/0", "192.168.0.10", {},
     "viewing"},
    {"ManualAddressingShowsTheStoredOne", 2375, "192.168.0.10", "0", "S=/2", "192.168.0.10", {}, "viewing"},
    {"EmptyStoredAddressIsShownAsLoopback", 2376, "", "0", "", "127.0.0.1", {}, "viewing"},
    {"RefreshWhileEditingKeepsTheEditState", 2377, "10.168.0.1", "0", "OK OK d3 S=/2", "10.168.0.1",
     stored("10.168.0.1", 2377, 2), "editing octet 1, typing"},
    {"EscAfterARefreshWritesTheRefreshedAddress", 2377, "10.168.0.1", "0", "OK OK d3 S=/2 ESC", "10.168.0.1",
     stored("10.168.0.1", 2377, 3), "viewing"},
};

INSTANTIATE_TEST_SUITE_P(Rows, AddressRow, ::testing::ValuesIn(kAddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The look of the octets: framed and enabled while editing, the current one in the edit colour.
TEST_F(RowTest, CurrentOctetIsMarkedWhileEditing)
{
    processor->useTable(2377);
    auto* row = make<typeipadjust>(2377);
    PageDriver page(row, ENUM_CONTROL_IPADJUST, 2377, this->page.get());
    // One mark per octet: E for an enabled label, with a star when its edit property is true. A
    // property that was never set reads as false, so the check before the first OK needs no
    // special case.
    auto marks = [row] {
        QString s;
        for (int k = 0; k < 4; ++k)
            s += QString("%1%2 ").arg(row->octetLabel(k)->isEnabled() ? "E" : "-")
                     .arg(row->octetLabel(k)->property("edit").toBool() ? "*" : "");
        return s.trimmed();
    };
    EXPECT_EQ("- - - -", marks());
    page.run("OK");
    EXPECT_EQ("E* E E E", marks());
    // Two more OKs go from octet 0 to octet 2; the star has to move along and leave no second one
    // behind.
    page.run("OK OK");
    EXPECT_EQ("E E E* E", marks());
    page.run("ESC");
    EXPECT_EQ("- - - -", marks());
}

// The octet rules on their own: the first octet 1 to 255 without a leading zero, the others 0 to 255 with a
// leading zero allowed in two digits only; the whole address as four such fields.
TEST_F(RowTest, OctetRules)
{
    processor->useTable(2377);
    auto* row = make<typeipadjust>(2377);
    // first and other are the results expected for the same text as the first octet and as a later
    // one. They differ where a leading zero matters, as with 0 and 09.
    struct Rule {
        const char* text;
        bool first;
        bool other;
    };
    // The numbers sit on both sides of the places where the digit pattern changes: 99 and 100, 199
    // and 200, 249 and 250, 255 and 256.
    const Rule rules[] = {{"0", false, true},    {"1", true, true},     {"9", true, true},    {"00", false, true},
                          {"09", false, true},   {"10", true, true},    {"99", true, true},   {"099", false, false},
                          {"100", true, true},   {"199", true, true},   {"200", true, true},  {"249", true, true},
                          {"250", true, true},   {"255", true, true},   {"256", false, false}, {"260", false, false},
                          {"300", false, false}, {"1000", false, false}, {"", false, false},  {" ", false, false},
                          {"-1", false, false},  {"1a", false, false}};
    for (const Rule& r : rules) {
        EXPECT_EQ(r.first, row->isIpVaild(r.text, true)) << r.text;
        EXPECT_EQ(r.other, row->isIpVaild(r.text, false)) << r.text;
    }
    const std::pair<const char*, bool> addresses[] = {
        {"192.168.0.1", true}, {"1.0.0.0", true},     {"255.255.255.255", true}, {"10.09.0.1", true},
        {"0.1.1.1", false},    {"01.1.1.1", false},   {"1.1.1", false},          {"1.1.1.1.1", false},
        {"1.1.1.256", false},  {" 1.1.1.1", false},   {"1.1.1.1.", false},       {"", false},
        {" . . . ", false},    {"1..1.1", false},
    };
    for (const auto& a : addresses)
        EXPECT_EQ(a.second, row->isTextValid(a.first)) << a.first;
}

} // namespace
