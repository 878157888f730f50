#include "modeharness.h"

#include "devicepath.h"
#include "keyevent.h"
#include "keypadevent.h"

#include <QApplication>
#include <QRegularExpression>

#include <sys/stat.h>

namespace zorv::fpxtest {

FakePage::FakePage(int objectIndex) : ZorvUiObject(static_cast<ZORV::ENUM_ObjectIndex>(objectIndex)) {}

void FakePage::SetParentPage(QWidget* parent)
{
    // Only remembered, not owned. The parent must still exist when ESC is handled, since it is
    // shown then.
    parentPage = parent;
    auto* object = dynamic_cast<ZORV::ZorvObject*>(parent);
    log.add(QStringLiteral("SetParentPage(%1)").arg(object != nullptr ? QString::number(object->objectIndex())
                                                                       : QStringLiteral("none")));
}

void FakePage::LeaveEditingAtFirstRow() { log.add(QStringLiteral("LeaveEditingAtFirstRow()")); }

void FakePage::ForgetSelectedLayer() { log.add(QStringLiteral("ForgetSelectedLayer()")); }

void FakePage::SetRowCount(signed char count) { log.add(QStringLiteral("SetRowCount(%1)").arg(int(count))); }

void FakePage::SetRowShown(int row, bool shown)
{
    log.add(QStringLiteral("SetRowShown(%1,%2)").arg(row).arg(shown ? 1 : 0));
}

// Callable without an event: null is logged as "Esc()", a real key as "Esc(key)". Without a parent
// the page just disappears.
void FakePage::keypadEScEvent(KeypadEvent* event)
{
    log.add(event == nullptr ? QStringLiteral("Esc()") : QStringLiteral("Esc(key)"));
    hide();
    if (parentPage != nullptr)
        parentPage->show();
}

void FakePage::SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode)
{
    log.add(QStringLiteral("SetParaEntry(%1,%2,%3)").arg(index).arg(value).arg(mode));
}

// Every keypad event is logged and consumed, but only the release of ESC acts. That release
// therefore leaves two entries, "Key(...)" and then "Esc(key)".
bool FakePage::event(QEvent* e)
{
    if (auto* key = dynamic_cast<KeypadEvent*>(e)) {
        log.add(QStringLiteral("Key(%1,%2)").arg(key->type()).arg(key->key()));
        if (key->type() == ZORV::KEY_RELEASE && key->key() == ZORV::KEY_ESC)
            keypadEScEvent(key);
        return true;
    }
    return ZorvUiObject::event(e);
}

int FakeIdleTimer::ChangeMainWindow(QWidget* home)
{
    auto* object = dynamic_cast<ZORV::ZorvObject*>(home);
    log.add(QStringLiteral("ChangeMainWindow(%1)")
                .arg(object != nullptr ? QString::number(object->objectIndex()) : QStringLiteral("none")));
    return 1;
}

ZORV::ZorvObject* FakeMenuBuilder::BuildPage(ZORV::ENUM_ConfigIndex config)
{
    // Logged before the failure check, so a refused request is still visible to the test.
    log.add(QStringLiteral("buildMenu(%1)").arg(config));
    if (fails)
        return nullptr;
    // The builder keeps ownership and does not itself put the page in the pool. Asking twice for
    // one configuration makes two pages.
    built.push_back(std::make_unique<FakePage>(ZORV::g_config.value(config).pageObjectIndex));
    return built.back().get();
}

void ModeHarness::SetUp()
{
    // Has to come first, because the root used below belongs to the base harness.
    StoreHarness::SetUp();
    // The key LEDs on the played keypad: its FIFO under the root, the requests recorded in var/sim.
    ASSERT_TRUE(zorv::makeDirs(root->at("/dev"), 0755));
    ASSERT_EQ(0, ::mkfifo(root->at("/dev/keypad0").c_str(), 0666));
    KeyEvent::ResetForTest();
    ASSERT_TRUE(KeyEvent::getInstance()->InitKeyDriver(qobject_cast<QApplication*>(QCoreApplication::instance())));
}

void ModeHarness::TearDown()
{
    KeyEvent::ResetForTest();
    // The registry is reset while the pages still exist, and only then are they deleted.
    resetRegistry();
    pages.clear();
    StoreHarness::TearDown();
}

FakeRow& ModeHarness::storingRow(int objectIndex)
{
    auto& r = rows[objectIndex];
    // A plain row already made for this index is replaced, which invalidates references to it. A
    // storing row is kept, so repeated calls return the same object with its log.
    if (!r || dynamic_cast<StoringRow*>(r.get()) == nullptr) {
        r = std::make_unique<StoringRow>(objectIndex);
        ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(objectIndex), r.get());
    }
    return *r;
}

void ModeHarness::storingRows(int first, int last)
{
    for (int i = first; i <= last; ++i)
        storingRow(i);
}

FakePage& ModeHarness::page(int objectIndex)
{
    auto& p = pages[objectIndex];
    if (!p) {
        p = std::make_unique<FakePage>(objectIndex);
        ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(objectIndex), p.get());
    }
    return *p;
}

std::string ModeHarness::leds() const
{
    std::string state = zorv::test::readFile(root->at("/var/sim/leds.state"));
    // A missing or short state file counts as all LEDs off. The result is always 16 characters
    // long, so led() can take 0 to 15.
    if (state.size() < 16)
        state = std::string(16, '0');
    return state.substr(0, 16);
}

QStringList ModeHarness::sent() const
{
    // "slot_ValueChanged(v,i)": the value may hold commas, the index is the last field.
    static const QRegularExpression call(QStringLiteral("^slot_ValueChanged\\((.*),(\\d+)\\)$"));
    QStringList out;
    for (const QString& c : proto->log.calls()) {
        const auto m = call.match(c);
        out << (m.hasMatch() ? m.captured(1) + "@" + m.captured(2) : c);
    }
    return out;
}

QStringList ModeHarness::shown() const
{
    QStringList out;
    for (const QString& c : dialogs->log.calls()) {
        if (c.startsWith(QLatin1String("Exec(")))
            out << c.mid(5).chopped(1);
    }
    return out;
}

// Empties the logs only; rows and pages stay registered and keep their state.
void ModeHarness::clearLogs()
{
    proto->log.clear();
    dialogs->log.clear();
    window->log.clear();
    window2->log.clear();
    for (auto& r : rows)
        r.second->log.clear();
    for (auto& p : pages)
        p.second->log.clear();
}

} // namespace zorv::fpxtest
