#pragma once
// The store-core harness with what the display, preset, mode and language bodies reach besides: rows that store
// what they are given as the real list and number rows do, menu pages with their parents, the idle timer, the
// menu builder, and the key LEDs as the keypad device records them (var/sim/leds.state).

#include "directoryengineer.h"
#include "menupageaccess.h"
#include "storeharness.h"
#include "zorvgeneralobject.h"

#include <memory>
#include <vector>

namespace zorv::fpxtest {

// A menu page: what it is asked recorded ("SetParentPage(23)", "LeaveEditingAtFirstRow()", "Esc()",
// "Key(1,35)", "SetParaEntry(-1,,0)"); ESC hides it and shows its parent, as a page does.
class FakePage : public ZORV::ZorvUiObject, public ZORV::MenuPageAccess {
public:
    explicit FakePage(int objectIndex);
    void SetParentPage(QWidget* parent) override;
    void LeaveEditingAtFirstRow() override;
    void keypadEScEvent(KeypadEvent* event) override;
    void SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode) override;
    void ForgetSelectedLayer() override;
    void SetRowCount(signed char count) override;
    void SetRowShown(int row, bool shown) override;

    QWidget* parentPage = nullptr;
    CallLog log;

protected:
    bool event(QEvent* e) override;
};

// The idle timer: the home windows it is given, by registry index ("ChangeMainWindow(2)", "(none)" for null).
class FakeIdleTimer : public ZORV::ZorvGeneralObject, public ZORV::IdleTimerAccess {
public:
    FakeIdleTimer() : ZorvGeneralObject(ZORV::ENUM_GLOBAL_TIMER) {}
    int ChangeMainWindow(QWidget* home) override;

    CallLog log;
};

// The menu builder: each page it is asked for is a new FakePage under the page's object (24 for configuration
// 26), or none when `fails`.
class FakeMenuBuilder : public ZORV::DirectoryEngineer {
public:
    FakeMenuBuilder() : DirectoryEngineer(ZORV::ENUM_DIRECTORY_ENGINEER) {}
    ZORV::ZorvObject* BuildPage(ZORV::ENUM_ConfigIndex config) override;

    bool fails = false;
    std::vector<std::unique_ptr<FakePage>> built;
    CallLog log;
};

class ModeHarness : public StoreHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    // A row that stores what it is set to (made once per object, in place of a plain one).
    FakeRow& storingRow(int objectIndex);
    // Storing rows for every object from `first` to `last`.
    void storingRows(int first, int last);
    FakePage& page(int objectIndex);
    // The 16 key LEDs as the device holds them, LED 0 first ('1' on).
    std::string leds() const;
    char led(int n) const { return leds()[static_cast<size_t>(n)]; }
    // What reached the third protocol, as "value@index", in order.
    QStringList sent() const;
    // The message boxes run, by text key, in order.
    QStringList shown() const;
    void clearLogs();

    std::map<int, std::unique_ptr<FakePage>> pages;
};

} // namespace zorv::fpxtest
