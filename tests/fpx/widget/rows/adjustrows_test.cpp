// The numeric adjust rows: key sequences and refreshes from outside, with what they show and what they store;
// the typed numbers against an oracle of the digit rules for every entry of one to three digits; and numbers at
// the ends of 64 bits, which never wrap around past a bound.

#include "rowharness.h"

#include "typefloatadjust.h"
#include "typeintadjust.h"

#include <QLabel>

#include <optional>
#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// The two calls that a stored value leaves in the processor's log: the limit is asked first, then
// the same value is written. This fits only where the limit leaves the value alone; where it turns
// 45 into 42, a case has to spell out the second call itself. Mode 1 is the mode in which knob
// turns and commits are stored.
QStringList stored(const QString& value, int item, int mode = 1)
{
    return {QString("CalParaLimit(%1,%2)").arg(value).arg(item),
            QString("SetParaToXml(%1,%2,%3)").arg(value).arg(item).arg(mode)};
}
// The question to the limit with no store behind it. A digit that extends a typed number leaves
// this, and so does a report for item 2357 that needs no correction.
QString limited(const QString& value, int item) { return QString("CalParaLimit(%1,%2)").arg(value).arg(item); }

// The fields are text because their spelling counts: a bound that stops a decimal value is shown
// and stored as it is written here.
struct Bounds {
    const char* value;
    const char* min;
    const char* max;
    // The decimal row takes its number of decimals from this spelling: "0.05" leads to 1.10, a
    // plain "1" to 6.0, and "1." to no decimals at all.
    const char* step;
    // Belongs to the label only: with "%" the row shows 61% but stores 61.
    const char* unit;
};

struct SequenceCase {
    const char* name;
    int item;
    Bounds record;
    std::function<QString(const QString&)> limit; // the processor's dynamic limit; none when empty
    // Steps separated by spaces. OK opens the edit and commits it, R raises the value and L lowers
    // it, d7 types a digit, and S=70/0 sets 70 from outside in mode 0. A number behind R or L is
    // the count of detents in one turn, which is stored once: R3 stores one value, whereas "L L"
    // stores two.
    const char* script;
    QString shown;
    // The calls in their order. An empty list therefore also claims that the limit was not even
    // asked.
    QStringList writes;
};

// GoogleTest finds this function by its name and argument types; without it a failing case would
// be printed as the raw bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class AdjustSequence : public RowTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    // Runs one case for either row type. The record and the limit are filled in before the row is
    // made, so that nothing the row reads while it is built can come from the table's own values.
    // The type argument has to match Row, because the driver is told the control type separately.
    template <class Row>
    void check(ENUM_ControlType type)
    {
        const SequenceCase& c = GetParam();
        ST_ItemInfo& r = processor->useTable(c.item);
        r.strCurValue = c.record.value;
        r.Min = c.record.min;
        r.Max = c.record.max;
        r.Step = c.record.step;
        r.Unit = c.record.unit;
        // Calling an empty std::function throws, so a case without a limit puts no entry into the
        // map.
        if (c.limit)
            processor->limits[c.item] = c.limit;
        Row* row = make<Row>(c.item);
        PageDriver(row, type, c.item, page.get()).run(c.script);
        // The label is compared as a whole, so the unit and the number of decimals are part of the
        // expectation.
        EXPECT_EQ(c.shown, row->valueLabel()->text()) << c.script;
        EXPECT_EQ(c.writes, processor->writes()) << c.script;
    }
};

// A limit below the record's maximum: "70" becomes "42" and "30" stays "30". It works in 64 bits
// like the values of the large cases.
QString atMost42(const QString& v) { return QString::number(std::min(v.toLongLong(), 42LL)); }

// Lets an expected list go on with a single call, as in stored(...) + limited(...). The left list
// is copied and stays unchanged.
QStringList operator+(const QStringList& a, const QString& b) { return QStringList(a) << b; }

// Each row type has its own class because GoogleTest names a parameterised suite after its
// fixture, and each table is instantiated for one suite.
class IntegerSequence : public AdjustSequence {};

// A report that fits is limited but not stored; one that gets corrected is written back in mode 1,
// so 150 is stored as 100, and 70 as 42 under atMost42. Item 3001 skips the limit for a report
// within its bounds: 2000 stays although atMost42 would cut it. A user edit of item 3013 to the
// same 2000 does ask the limit and ends at 42.
TEST_P(IntegerSequence, ShowsAndStores) { check<typeintadjust>(ENUM_CONTROL_INTADJUST); }

// In the names, Up is L, which lowers the value, and Down is R, which raises it. A turn applies
// just the bound it moves towards: with a maximum of 100, L takes 150 to 149 but R takes it to
// 100. In NegativeTypingStopsAtMin the steps d1 L L L give 1, 0, -1, -2; then 4 extends this to
// -24, 5 would make -245 and so shows -50 and ends the number, and 6 starts a new one. The first
// digit of a number leaves no limit call.
const SequenceCase kIntegerCases[] = {
    {"KnobSpeedThreeStepFive", 2357, {"50", "0", "100", "5", ""}, nullptr, "OK R3", "65", stored("65", 2357)},
    {"KnobSpeedZeroStoresAgain", 2357, {"50", "0", "100", "5", ""}, nullptr, "OK R0", "50", stored("50", 2357)},
    {"UnitDirectlyBehindTheValue", 1, {"60", "0", "100", "1", "%"}, nullptr, "OK R", "61%", stored("61", 1)},
    {"UpAtMinStoresMinOnEveryDetent", 2357, {"0", "0", "100", "1", ""}, nullptr, "OK L L", "0",
     stored("0", 2357) + stored("0", 2357)},
    {"UpAboveMaxIsNotClampedToMax", 2357, {"150", "0", "100", "1", ""}, nullptr, "OK L", "149", stored("149", 2357)},
    {"DownAboveMaxSetsMax", 2357, {"150", "0", "100", "1", ""}, nullptr, "OK R", "100", stored("100", 2357)},
    {"DownBelowMinIsNotClampedToMin", 2357, {"3", "10", "100", "1", ""}, nullptr, "OK R", "4", stored("4", 2357)},
    {"DigitsBuildANumberUntilTheMaximum", 2357, {"50", "0", "100", "1", ""}, nullptr, "OK d1 d2 d3 d7", "7",
     {limited("12", 2357), limited("100", 2357)}},
    {"TypedNumberIsStoredByTheCommit", 2357, {"50", "0", "100", "1", ""}, nullptr, "OK d1 d2 OK", "12",
     QStringList {limited("12", 2357)} + stored("12", 2357)},
    {"FirstDigitAboveMax", 2357, {"50", "0", "5", "1", ""}, nullptr, "OK d8", "5", {}},
    {"FirstDigitBelowMinIsShownAndCommittedAsMin", 2357, {"50", "10", "100", "1", ""}, nullptr, "OK d3", "3", {}},
    {"CommitOfATypedNumberBelowMin", 2357, {"50", "10", "100", "1", ""}, nullptr, "OK d3 OK", "10",
     stored("10", 2357)},
    {"EscCommitsLikeOk", 2357, {"50", "0", "100", "1", ""}, nullptr, "OK R ESC", "51",
     stored("51", 2357) + stored("51", 2357)},
    {"KnobAfterDigitsThenDigitsGoOn", 2357, {"0", "0", "100", "1", ""}, nullptr, "OK d1 d2 R d4", "100",
     QStringList {limited("12", 2357)} + stored("13", 2357) + limited("100", 2357)},
    {"NegativeNumberTypedAfterTheKnob", 2357, {"0", "-50", "50", "1", ""}, nullptr, "OK d1 L L L d4", "-24",
     stored("0", 2357) + stored("-1", 2357) + stored("-2", 2357) + limited("-24", 2357)},
    {"NegativeTypingStopsAtMin", 2357, {"0", "-50", "50", "1", ""}, nullptr, "OK d1 L L L d4 d5 d6", "6",
     stored("0", 2357) + stored("-1", 2357) + stored("-2", 2357) + limited("-24", 2357) + limited("-50", 2357)},
    {"DynamicLimitEndsTheNumber", 2357, {"0", "0", "100", "1", ""}, atMost42, "OK d5 d0 d1", "1",
     {limited("50", 2357)}},
    {"DynamicLimitOnTheKnob", 2357, {"40", "0", "100", "1", ""}, atMost42, "OK R5", "42",
     QStringList {limited("45", 2357)} << "SetParaToXml(42,2357,1)"},
    {"OkWithoutChangeStoresTheValue", 2357, {"50", "0", "100", "1", ""}, nullptr, "OK OK", "50", stored("50", 2357)},
    {"KnobBeyondThirtyTwoBits", 2357, {"4294967290", "0", "4294967295", "1", ""}, nullptr, "OK R3 R3", "4294967295",
     stored("4294967293", 2357) + stored("4294967295", 2357)},
    {"TypingBeyondThirtyTwoBits", 2357, {"0", "0", "4294967295", "1", ""}, nullptr,
     "OK d4 d2 d9 d4 d9 d6 d7 d2 d9 d5", "4294967295",
     {limited("42", 2357), limited("429", 2357), limited("4294", 2357), limited("42949", 2357),
      limited("429496", 2357), limited("4294967", 2357), limited("42949672", 2357), limited("429496729", 2357),
      limited("4294967295", 2357)}},
    {"TypingNeverWrapsPastTheMaximum", 2357, {"0", "0", "2147483647", "1", ""}, nullptr,
     "OK d2 d1 d4 d7 d4 d8 d3 d6 d4 d8", "2147483647",
     {limited("21", 2357), limited("214", 2357), limited("2147", 2357), limited("21474", 2357),
      limited("214748", 2357), limited("2147483", 2357), limited("21474836", 2357), limited("214748364", 2357),
      limited("2147483647", 2357)}},
    {"KnobNeverWrapsPastTheTopOf64Bits", 2357, {"9223372036854775000", "0", "9223372036854775807", "1000", ""},
     nullptr, "OK R255", "9223372036854775807", stored("9223372036854775807", 2357)},
    {"KnobNeverWrapsPastTheBottomOf64Bits", 2357,
     {"-9223372036854775000", "-9223372036854775808", "0", "1000", ""}, nullptr, "OK L255", "-9223372036854775808",
     stored("-9223372036854775808", 2357)},
    {"HugeStepSaturates", 2357, {"5", "-100", "100", "9223372036854775807", ""}, nullptr, "OK L255 R255", "100",
     stored("-100", 2357) + stored("100", 2357)},
    {"RefreshAboveMaxIsWrittenBack", 2357, {"50", "0", "100", "1", ""}, nullptr, "S=150/0", "100",
     QStringList {limited("100", 2357)} << "SetParaToXml(100,2357,1)"},
    {"ReportWithinLimitsIsOnlyShown", 2357, {"50", "0", "100", "1", ""}, nullptr, "S=70/0", "70",
     {limited("70", 2357)}},
    {"ReportBelowMinIsWrittenBack", 2357, {"50", "10", "100", "1", ""}, nullptr, "S=-5/0", "10",
     stored("10", 2357)},
    {"ReportCutByTheDynamicLimitIsWrittenBack", 2357, {"50", "0", "100", "1", ""}, atMost42, "S=70/0", "42",
     QStringList {limited("70", 2357)} << "SetParaToXml(42,2357,1)"},
    {"UserEditStoredInItsMode", 2357, {"50", "0", "100", "1", ""}, nullptr, "S=70/1", "70", stored("70", 2357)},
    {"StoreOnlyKeepsItsMode", 2357, {"50", "0", "100", "1", ""}, nullptr, "S=70/2", "70", stored("70", 2357, 2)},
    {"StoreOnlyCorrectedIsAUserEdit", 2357, {"50", "0", "100", "1", ""}, atMost42, "S=70/2", "42",
     QStringList {limited("70", 2357)} << "SetParaToXml(42,2357,1)"},
    {"EmptyRefreshShowsTheStoredValue", 2357, {"50", "0", "100", "1", ""}, nullptr, "OK d7 S=/2", "50", {}},
    {"CropReportWithinLimitsIsOnlyShown", 3001, {"3840", "64", "32768", "1", ""}, atMost42, "S=2000/0", "2000", {}},
    {"CropReportAboveMaxGoesThroughTheLimit", 3001, {"3840", "64", "32768", "1", ""}, atMost42, "S=40000/0", "42",
     QStringList {limited("32768", 3001)} << "SetParaToXml(42,3001,1)"},
    {"CropUserEditGoesThroughTheLimit", 3013, {"3840", "64", "32768", "1", ""}, atMost42, "S=2000/1", "42",
     QStringList {limited("2000", 3013)} << "SetParaToXml(42,3013,1)"},
    {"EditingGoesOnFromAReport", 2357, {"50", "0", "100", "1", ""}, nullptr, "OK S=70/0 R", "71",
     QStringList {limited("70", 2357)} + stored("71", 2357)},
};

// The name becomes part of the test's name, so it must be unique within the table and consist of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, IntegerSequence, ::testing::ValuesIn(kIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DecimalSequence : public AdjustSequence {};

TEST_P(DecimalSequence, ShowsAndStores) { check<typefloatadjust>(ENUM_CONTROL_FLOATADJUST); }

// A step past a bound takes over the bound's text: 1.95 plus 0.1 would be 2.05 and becomes "2.0".
// A commit does the same without any turn, so 3.25 is stored as "2.0". Digits have no effect on
// this row, not even a limit call.
const SequenceCase kDecimalCases[] = {
    {"StepOfATenth", 1020, {"1.0", "0.5", "2.0", "0.1", ""}, nullptr, "OK R", "1.1", stored("1.1", 1020)},
    {"FromZero", 1024, {"0", "0.0", "2.0", "0.1", ""}, nullptr, "OK R", "0.1", stored("0.1", 1024)},
    {"WholeStepShowsOneDecimal", 1024, {"5", "0", "10", "1", ""}, nullptr, "OK R", "6.0", stored("6.0", 1024)},
    {"StepOfTwoDecimals", 2389, {"1.00", "1.0", "4.0", "0.05", ""}, nullptr, "OK R2", "1.10", stored("1.10", 2389)},
    {"StepEndingInADotHasNoDecimals", 2389, {"2", "1", "4", "1.", ""}, nullptr, "OK L", "1", stored("1", 2389)},
    {"DownStopsAtMax", 1020, {"1.95", "0.5", "2.0", "0.1", ""}, nullptr, "OK R", "2.0", stored("2.0", 1020)},
    {"UpStopsAtMin", 1020, {"0.5", "0.5", "2.0", "0.1", ""}, nullptr, "OK L3", "0.5", stored("0.5", 1020)},
    {"DigitsDoNothing", 1020, {"1.0", "0.5", "2.0", "0.1", ""}, nullptr, "OK d5 d7", "1.0", {}},
    {"CommitKeepsTheBoundText", 1020, {"3.25", "0.5", "2.0", "0.1", ""}, nullptr, "OK OK", "2.0",
     stored("2.0", 1020)},
    {"ReportAboveMax", 2389, {"2.8", "1.0", "4.0", "0.1", ""}, nullptr, "S=9/0", "4.0", stored("4.0", 2389)},
    {"ReportWithinLimits", 2389, {"2.8", "1.0", "4.0", "0.1", ""}, nullptr, "S=2.2/0", "2.2", {limited("2.2", 2389)}},
};

INSTANTIATE_TEST_SUITE_P(Rows, DecimalSequence, ::testing::ValuesIn(kDecimalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// The edit look of the value, and the empty value of the 3D right-eye start.

TEST_F(RowTest, ValueLabelShowsTheEditLookWhileEditing)
{
    processor->useTable(2357);
    auto* row = make<typeintadjust>(2357);
    // The local driver hides the fixture's page of the same name, hence this->page for the widget.
    PageDriver page(row, ENUM_CONTROL_INTADJUST, 2357, this->page.get());
    page.ok();
    EXPECT_EQ("QLabel{color:#ebc613;border-width: 1px;border-style: solid;border-color: #3939ad;}",
              row->valueLabel()->styleSheet());
    page.run("S=70/0");
    EXPECT_EQ("QLabel{color:#ebc613;border-width: 1px;border-style: solid;border-color: #3939ad;}",
              row->valueLabel()->styleSheet())
        << "a report leaves the edit look";
    // The second OK ends the edit, which must bring back the borderless style. The height is
    // checked after both styles have been applied.
    page.ok();
    EXPECT_EQ("QLabel{border: 0px solid #54535c;}", row->valueLabel()->styleSheet());
    EXPECT_EQ(25, row->valueLabel()->height());
}

class RecordingStore : public FakeMenuAnalysis {
public:
    // Notes the call and reports success without passing the value on to the base class. An empty
    // value appears in the log as "(3077,)".
    bool UpdataItemCurValue(ENUM_MenuIndex index, QString value) override
    {
        log.add(QString("UpdataItemCurValue(%1,%2)").arg(index).arg(value));
        return true;
    }
};

TEST_F(RowTest, EmptyValueClearsTheRightEyeStartOnly)
{
    RecordingStore recording;
    // Registered before the rows are made, so that they meet this store from the start. The pool
    // is given the address of a local object, which is why the registry is reset at the end, while
    // that object still exists.
    ASSERT_TRUE(ZorvObject::CreateObjectToPool(ENUM_MENUANALYSIS, &recording));
    processor->useTable(3077);
    processor->useTable(3078);
    auto* eye = make<typeintadjust>(3077);
    auto* delay = make<typeintadjust>(3078);
    // The same empty store goes to both rows. Item 3077 takes it as a value, clears its label and
    // updates its own record although the index passed is -1; item 3078 only shows its stored 7000
    // again.
    eye->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    delay->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ("", eye->valueLabel()->text());
    EXPECT_EQ("7000", delay->valueLabel()->text());
    // The filter drops other calls to the store, so the check is that exactly one update happened
    // and that it was for 3077.
    EXPECT_EQ(QStringList {"UpdataItemCurValue(3077,)"}, recording.log.calls().filter("UpdataItemCurValue"));
    EXPECT_TRUE(processor->writes().isEmpty());
    resetRegistry();
}

// ---------------------------------------------------------------------------------------------------------------
// Typed numbers against an oracle of the digit rules: every entry of one to three digits, for several bounds.
// The oracle tracks the typed number on its own: a digit extends it by one decimal place; a number that reaches
// a bound, or that the dynamic limit cuts, shows that bound and ends, so the next digit starts a new one.

struct DigitOracle {
    long long min;
    long long max;
    std::optional<long long> cap; // the dynamic limit cuts larger numbers to this
    // True while the next digit extends the number. When false, the next digit replaces whatever
    // is shown.
    bool typing = false;
    long long shown = 0;

    // With bounds 0 to 100, the digits 1, 2, 3, 7 show 1, 12, 100, 7: 123 passes the maximum,
    // shows it and ends the number, so 7 begins again.
    void digit(int d)
    {
        if (!typing) {
            typing = true;
            // A first digit is held against the maximum only. With 10 to 100 a 3 is shown as 3,
            // since more digits may follow, and just the commit raises it to 10. With a maximum of
            // 5 an 8 shows 5.
            shown = std::min<long long>(d, max);
            return;
        }
        long long next = 0;
        if (shown >= 0) {
            // A first digit cut to the maximum leaves typing on, so the start from zero has to
            // happen here: with a maximum of 5, the digits 8 and 3 show 5 and then 3, not 53 cut
            // to 5.
            const long long base = shown >= max ? 0 : shown;
            next = base * 10 + d;
            // Reaching the maximum exactly ends the number too: after 1, 0, 0 with a maximum of
            // 100, the next digit starts afresh.
            if (next >= max) {
                next = max;
                typing = false;
            }
        } else {
            // The negative side works on the magnitude, so that a digit moves the number away from
            // zero: -2 and 4 give -(2 * 10 + 4) = -24.
            const long long base = shown <= min ? 0 : -shown;
            next = -(base * 10 + d);
            if (next <= min) {
                next = min;
                typing = false;
            }
        }
        // Applied after the bounds, and only a real cut ends the number. With a cap of 42, the
        // digits 4 and 3 show 42 and end it, while 4 and 2 reach 42 with typing still on.
        if (cap && *cap < next) {
            next = *cap;
            typing = false;
        }
        shown = next;
    }
    // The commit is where the minimum finally counts for a number that was left too small.
    long long committed() const { return std::max(min, std::min(shown, max)); }
};

struct OracleCase {
    const char* name;
    long long min;
    long long max;
    std::optional<long long> cap;
};

void PrintTo(const OracleCase& c, std::ostream* os) { *os << c.name; }

class DigitRules : public RowTest, public ::testing::WithParamInterface<OracleCase> {};

TEST_P(DigitRules, MatchTheOracleForEveryEntryOfOneToThreeDigits)
{
    const OracleCase& c = GetParam();
    ST_ItemInfo& r = processor->useTable(2357);
    r.Min = QString::number(c.min);
    r.Max = QString::number(c.max);
    if (c.cap) {
        // The cap is copied into the closure, so the limit does not refer back to the test
        // parameter.
        processor->limits[2357] = [cap = *c.cap](const QString& v) {
            return QString::number(std::min(v.toLongLong(), cap));
        };
    }
    // One row serves all entries, so each commit must also end the typed number; otherwise the
    // first digit of the next entry would extend the previous one.
    auto* row = make<typeintadjust>(2357);
    PageDriver page(row, ENUM_CONTROL_INTADJUST, 2357, this->page.get());
    int entries = 0;
    for (int length = 1; length <= 3; ++length) {
        int count = 1;
        for (int i = 0; i < length; ++i)
            count *= 10;
        // Leading zeros count as digits of their own: in the pass of length two, n = 7 is typed as
        // 0 and 7.
        for (int n = 0; n < count; ++n) {
            DigitOracle oracle {c.min, c.max, c.cap};
            QString typed;
            page.ok();
            // Takes the digits from the highest place down. For n = 407 the divisions leave 4, 40
            // and 407, whose last digits are 4, 0 and 7.
            for (int i = length - 1; i >= 0; --i) {
                int d = n;
                for (int k = 0; k < i; ++k)
                    d /= 10;
                d %= 10;
                typed += QString::number(d);
                oracle.digit(d);
                page.digit(static_cast<unsigned char>(d));
                ASSERT_EQ(QString::number(oracle.shown), row->valueLabel()->text()) << "typed " << typed.toStdString();
            }
            // Typing has already logged limit calls. Clearing them here leaves just the limit and
            // the store of the commit, which are the two writes expected below.
            processor->log.clear();
            page.ok();
            ASSERT_EQ(QString::number(oracle.committed()), processor->values.value(mi(2357)))
                << "committed after " << typed.toStdString();
            ASSERT_EQ(2, processor->writes().size()) << "only the commit stores";
            ++entries;
        }
    }
    // 10 + 100 + 1000 entries, which shows that the loops left none out.
    EXPECT_EQ(1110, entries);
}

// The bounds differ in where a number ends. With 0 to 1000 no entry of three digits reaches the
// maximum. With -100 to -10 a first digit is cut to -10, the second makes at least 100 in
// magnitude and ends at -100, and the third shows -10 again. With 0 to 0 each digit shows 0.
const OracleCase kOracleCases[] = {
    {"ZeroToHundred", 0, 100, std::nullopt},
    {"TenToHundred", 10, 100, std::nullopt},
    {"ZeroToFive", 0, 5, std::nullopt},
    {"ZeroToZero", 0, 0, std::nullopt},
    {"OneToNineHundredNinetyNine", 1, 999, std::nullopt},
    {"ZeroToThousand", 0, 1000, std::nullopt},
    {"OnlyNegative", -100, -10, std::nullopt},
    {"AroundZero", -50, 50, std::nullopt},
    {"CutByTheDynamicLimit", 0, 255, 42},
};

INSTANTIATE_TEST_SUITE_P(Rows, DigitRules, ::testing::ValuesIn(kOracleCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
