#pragma once
// Scenarios of the layer, crop and report bodies on the real item store and processor: given stored items, input
// slots and home windows, when a sequence of stored values (a user's edits or a report in record order), then
// the sends to the third protocol in order, the store's diff, enable flags and options, the calls of the home
// windows and of the main menu page (direct, then those that arrive queued), the message boxes shown, the
// processor's production-test signals, what chosen rows were asked and the scale key's LED.

#include "storeharness.h"

#include "devicepath.h"
#include "keyevent.h"
#include "proto3rdreceiveparse.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zorv::fpxtest {

// The third protocol as the window handlers see it: a send of a layer's geometry item carries the whole window
// read from the store at that moment ("window1 640x1080+0+0"), any other send its index and value ("2110=1").
class WindowProto : public FakeProto3rd {
public:
    void slot_ValueChanged(QString value, ZORV::ENUM_MenuIndex index) override
    {
        const int i = index;
        const int field = (i - 2100) % 10;
        if (i >= 2103 && i <= 2126 && field >= 3 && field <= 6) {
            const int base = i - field;
            const auto v = [](int n) { return processorValue(n); };
            log.add(QStringLiteral("window%1 %2x%3+%4+%5")
                        .arg((base - 2100) / 10)
                        .arg(v(base + 3), v(base + 4), v(base + 5), v(base + 6)));
            // A change is handed on with the value its item holds; anything else shows in the sends.
            if (value != v(i))
                log.add(QStringLiteral("%1 handed \"%2\" holding \"%3\"").arg(i).arg(value, v(i)));
            return;
        }
        log.add(QStringLiteral("%1=%2").arg(i).arg(value));
    }
    static QString processorValue(int index)
    {
        auto* p = dynamic_cast<ZORV::ParaProcess*>(ZORV::ZorvObject::GetObjectFromPool(ZORV::ENUM_PARAPROCESS));
        return p != nullptr ? p->GetParaFromIndex(static_cast<ZORV::ENUM_MenuIndex>(index)) : QString();
    }
};

struct Item {
    int index;
    const char* value;
};

struct Step {
    int index;
    const char* value;
    ZORV::ENUM_MODE_SET_XML mode;
};

struct Flag {
    int index;
    bool enabled;
};

struct Option {
    int index;
    const char* key;
    const char* state; // "Enable" or "Disable"
};

struct RowCalls {
    int row;
    QStringList calls;
};

// One scenario, written as a chain: Scenario("name").given({...}).when({...}).sends({...})...
struct Scenario {
    explicit Scenario(const char* n) : name(n) {}

    const char* name;
    std::vector<Item> givenItems;
    std::vector<int> disabledItems;
    std::vector<Option> givenOptions;
    std::vector<std::pair<int, int>> slotCodes; // input slot as the device listed it, its source code
    std::set<int> missingRows;
    bool started = false;        // the home windows were set up from flash
    bool noHomeWindows = false;  // no home window is registered
    std::optional<std::pair<int, int>> menuPage; // the main menu page with (production-test step, input under test)
    std::vector<Step> steps;

    std::optional<QStringList> expectSends;
    std::optional<std::vector<Item>> expectDiff;
    std::vector<Flag> expectFlags;
    std::vector<Option> expectOptions;
    std::optional<QStringList> expectWindow;  // direct calls of MainWindow
    std::optional<QStringList> expectQueued;  // what the processor's signals bring to MainWindow afterwards
    std::optional<QStringList> expectWindow2;
    std::optional<QStringList> expectFiber;
    std::optional<QStringList> expectMenu;
    std::optional<QStringList> expectDialogs;
    std::optional<QStringList> expectSignals; // production-test signals
    std::vector<RowCalls> expectRows;
    std::optional<int> expectScaleLed;

    Scenario& given(std::vector<Item> v) { givenItems = std::move(v); return *this; }
    Scenario& disabled(std::vector<int> v) { disabledItems = std::move(v); return *this; }
    Scenario& optionsGiven(std::vector<Option> v) { givenOptions = std::move(v); return *this; }
    Scenario& inputs(std::vector<std::pair<int, int>> v) { slotCodes = std::move(v); return *this; }
    Scenario& without(std::set<int> rows) { missingRows = std::move(rows); return *this; }
    Scenario& afterStart() { started = true; return *this; }
    Scenario& withoutHomeWindows() { noHomeWindows = true; return *this; }
    Scenario& mainMenu(int step = 0, int input = 0) { menuPage = {step, input}; return *this; }
    Scenario& when(std::vector<Step> v) { steps = std::move(v); return *this; }
    Scenario& when(int index, const char* value, ZORV::ENUM_MODE_SET_XML mode)
    {
        steps = {{index, value, mode}};
        return *this;
    }
    Scenario& sends(QStringList v) { expectSends = std::move(v); return *this; }
    Scenario& diff(std::vector<Item> v) { expectDiff = std::move(v); return *this; }
    Scenario& flags(std::vector<Flag> v) { expectFlags = std::move(v); return *this; }
    Scenario& options(std::vector<Option> v) { expectOptions = std::move(v); return *this; }
    Scenario& window(QStringList v) { expectWindow = std::move(v); return *this; }
    Scenario& queued(QStringList v) { expectQueued = std::move(v); return *this; }
    Scenario& window2(QStringList v) { expectWindow2 = std::move(v); return *this; }
    Scenario& fiberWindow(QStringList v) { expectFiber = std::move(v); return *this; }
    Scenario& menu(QStringList v) { expectMenu = std::move(v); return *this; }
    Scenario& dialogs(QStringList v) { expectDialogs = std::move(v); return *this; }
    Scenario& signalsOut(QStringList v) { expectSignals = std::move(v); return *this; }
    Scenario& row(int r, QStringList calls) { expectRows.push_back({r, std::move(calls)}); return *this; }
    Scenario& scaleLed(int state) { expectScaleLed = state; return *this; }
};

inline std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.name; }

inline std::string scenarioName(const ::testing::TestParamInfo<Scenario>& i) { return i.param.name; }

// Rows of the pages the bodies work through. The number and list rows store what they are given; the others
// (sub-page, information and two-arrow rows) only record.
inline const std::vector<int>& storingRows()
{
    static const std::vector<int> kRows = [] {
        std::vector<int> v = {54, 56, 93, 94, 100, 101, 114};
        for (int r = 165; r <= 197; ++r)
            v.push_back(r);
        for (int r = 278; r <= 294; ++r)
            v.push_back(r);
        return v;
    }();
    return kRows;
}

inline const std::vector<int>& recordingRows()
{
    static const std::vector<int> kRows = {115, 216, 217, 218, 305, 327, 349, 371, 388};
    return kRows;
}

class LayerHarness : public StoreHarness {
protected:
    void SetUp() override
    {
        StoreHarness::SetUp();
        sender = std::make_unique<WindowProto>();
        ASSERT_TRUE(ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PROTOCOINTERFER_3RD, sender.get()));
        ASSERT_TRUE(zorv::makeDirs(root->at("/dev"), 0755));
        ASSERT_EQ(0, ::mkfifo(root->at("/dev/keypad0").c_str(), 0666));
        KeyEvent::getInstance();
        KeyEvent::ResetForTest();
        ASSERT_TRUE(KeyEvent::getInstance()->InitKeyDriver(qApp));
        QObject::connect(processor.get(), &ZORV::ParaProcess::signal_update_menuitem,
                         [this](en_inout_test_index cell, en_item_state state) {
                             signalLog << QStringLiteral("update_menuitem(%1,%2)").arg(cell).arg(state);
                         });
        QObject::connect(processor.get(), &ZORV::ParaProcess::signal_Source_Stable,
                         [this] { signalLog << QStringLiteral("Source_Stable"); });
    }

    void TearDown() override
    {
        KeyEvent::ResetForTest();
        ZORV::ParaProcess::init_20m_flg = false;
        resetRegistry();
        menuPage.reset();
        sender.reset();
        StoreHarness::TearDown();
    }

    // Every item's value, process data included.
    QMap<int, QString> snapshot()
    {
        QMap<int, QString> values;
        for (auto it = ZORV::g_MenuXmlConfig.cbegin(); it != ZORV::g_MenuXmlConfig.cend(); ++it)
            values.insert(it.key(), value(it.key()));
        for (int i = 3235; i <= 3420; ++i)
            values.insert(i, value(i));
        return values;
    }

    static QStringList diffOf(const QMap<int, QString>& before, const QMap<int, QString>& after)
    {
        QStringList changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                changed << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        }
        return changed;
    }

    static QStringList textsOf(const std::vector<Item>& items)
    {
        std::vector<Item> sorted = items;
        std::sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) { return a.index < b.index; });
        QStringList texts;
        for (const Item& i : sorted)
            texts << QStringLiteral("%1=%2").arg(i.index).arg(QString::fromUtf8(i.value));
        return texts;
    }

    void prepare(const Scenario& s)
    {
        for (int r : storingRows()) {
            if (s.missingRows.count(r) != 0)
                continue;
            auto storing = std::make_unique<StoringRow>(r);
            ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(r), storing.get());
            rows[r] = std::move(storing);
        }
        for (int r : recordingRows()) {
            if (s.missingRows.count(r) == 0)
                row(r);
        }
        for (const auto& slot : s.slotCodes) {
            const auto k = static_cast<unsigned char>(slot.first);
            ZORV::Proto3rdReceiveParse::inputSourceCode.insert(k, {k, static_cast<unsigned char>(slot.second)});
        }
        for (const Item& i : s.givenItems)
            set(i.index, QString::fromUtf8(i.value));
        for (int i : s.disabledItems)
            store->UpdataItemEnable(static_cast<ZORV::ENUM_MenuIndex>(i), false);
        for (const Option& o : s.givenOptions) {
            ZORV::ST_ItemInfo r = record(o.index);
            r.Params1.insert(QString::fromUtf8(o.key), QString::fromUtf8(o.state));
            store->updataMenuItem(static_cast<ZORV::ENUM_MenuIndex>(o.index), r);
        }
        if (s.menuPage) {
            menuPage = std::make_unique<FakeMainMenu>();
            menuPage->step = s.menuPage->first;
            menuPage->input = static_cast<unsigned char>(s.menuPage->second);
            ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MAIN_MENU, menuPage.get());
        }
        if (s.noHomeWindows) {
            processor->m_pMainWindow = nullptr;
            processor->m_pMainWindow2 = nullptr;
            processor->m_pMainWindowFiber = nullptr;
        }
        ZORV::ParaProcess::init_20m_flg = s.started;
        for (auto& r : rows)
            r.second->log.clear();
        window->log.clear();
        window2->log.clear();
        fiber->log.clear();
        dialogs->log.clear();
        sender->log.clear();
        signalLog.clear();
    }

    void run(const Scenario& s)
    {
        prepare(s);
        const QMap<int, QString> before = snapshot();
        for (const Step& step : s.steps)
            processor->SetParaToXml(QString::fromUtf8(step.value), static_cast<ZORV::ENUM_MenuIndex>(step.index),
                                    step.mode);
        const QStringList direct = window->log.calls();
        window->log.clear();
        QCoreApplication::processEvents();
        const QStringList queuedCalls = window->log.calls();

        const auto check = [](const auto& expected, const QStringList& got, const char* what) {
            if (expected) {
                EXPECT_EQ(*expected, got) << what;
            }
        };
        check(s.expectSends, sender->log.calls(), "sends");
        if (s.expectDiff) {
            EXPECT_EQ(textsOf(*s.expectDiff), diffOf(before, snapshot())) << "store diff";
        }
        for (const Flag& f : s.expectFlags)
            EXPECT_EQ(f.enabled, record(f.index).Enable) << "enable flag of " << f.index;
        for (const Option& o : s.expectOptions) {
            EXPECT_EQ(QString::fromUtf8(o.state), record(o.index).Params1.value(QString::fromUtf8(o.key)))
                << "option " << o.key << " of " << o.index;
        }
        check(s.expectWindow, direct, "home window, direct");
        check(s.expectQueued, queuedCalls, "home window, queued");
        check(s.expectWindow2, window2->log.calls(), "second home window");
        check(s.expectFiber, fiber->log.calls(), "fiber home window");
        check(s.expectMenu, menuPage ? menuPage->log.calls() : QStringList(), "main menu page");
        check(s.expectDialogs, dialogs->log.calls(), "message boxes");
        check(s.expectSignals, signalLog, "production-test signals");
        for (const RowCalls& r : s.expectRows) {
            EXPECT_EQ(r.calls, rows.count(r.row) != 0 ? rows.at(r.row)->log.calls() : QStringList())
                << "row " << r.row;
        }
        if (s.expectScaleLed) {
            EXPECT_EQ(*s.expectScaleLed, KeyEvent::LedTableForTest().value(3).state) << "scale key LED";
        }
    }

    std::unique_ptr<WindowProto> sender;
    std::unique_ptr<FakeMainMenu> menuPage;
    QStringList signalLog;
};

// Shorthands of the tables.
constexpr ZORV::ENUM_MODE_SET_XML kEdit = ZORV::ENUM_MODE_USER_EDIT;
constexpr ZORV::ENUM_MODE_SET_XML kReport = ZORV::ENUM_MODE_DEVICE_REPORT;

// The message box of dialog text `key`, run and disposed at once.
inline QStringList shown(const char* key)
{
    const QString k = QString::fromLatin1(key);
    return {"Create(" + k + ")", "Exec(" + k + ")", "Dispose(" + k + ",now)"};
}

} // namespace zorv::fpxtest
