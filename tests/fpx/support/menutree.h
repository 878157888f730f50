#pragma once
// The panel with its whole menu built from the real tables, as the start-up leaves it: on a temporary root the
// real item store (4, its rewrite timer stopped) and processor (3011), a recording third protocol (3000), the
// three real home windows (0, 1, 2, built after the menus as at start-up), the key driver on its FIFO for the
// LEDs, the processor's message boxes real and answered through the one modal-dialog helper. Keys are posted to
// the window on screen, as the key driver posts them to the active window.

#include "fakes.h"
#include "fpxtest.h"
#include "screens.h"
#include "temproot.h"

#include "keyevent.h"
#include "mainwindow.h"
#include "mainwindow2.h"
#include "mainwindowfiber.h"
#include "menuanalysis.h"
#include "menudirectory.h"
#include "paraprocess.h"
#include "transport.h"

#include <QStringList>

class QTranslator;

#include <functional>
#include <map>
#include <memory>

namespace zorv::fpxtest {

// A row that records what a page or a hot key asks of it into journal(), as "row<N>.<call>(args)". Registered in
// place of the built row of its index, so that the page reaches it.
class RecordingRow : public ZORV::ZorvUiObject {
public:
    explicit RecordingRow(int objectIndex);

    bool CurrentItemEnabled() override;
    void EnterEntry(ZORV::ENUM_MenuIndex index, QWidget* page, unsigned char editing, unsigned char flag) override;
    void EnterEntry(ZORV::ENUM_MenuIndex index, unsigned char editing, unsigned char flag) override;
    void EnterEntry(ZORV::ENUM_MenuIndex index) override;
    void UpdateTagName(ZORV::ENUM_MenuIndex index, QString text) override;
    void UpdateALLUI(ZORV::ENUM_MenuIndex index) override;
    void EscEntry(ZORV::ENUM_MenuIndex index) override;
    void EscEntry(ZORV::ENUM_MenuIndex index, unsigned char flag) override;
    void UpEntry(ZORV::ENUM_MenuIndex index) override;
    void UpEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed) override;
    void UpEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed, bool edge) override;
    void DownEntry(ZORV::ENUM_MenuIndex index) override;
    void DownEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed) override;
    void DownEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed, bool edge) override;
    void NumberEntry(ZORV::ENUM_MenuIndex index, unsigned char digit) override;
    void ChangeStyleEntry(ZORV::ENUM_MenuIndex index, unsigned char style) override;
    void SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode) override;

    bool enabled = true;       // what CurrentItemEnabled answers
    int consumeSteps = 0;      // knob steps of a multi-button row that it takes itself (the speed becomes 0)
    bool rotateFlagSeen = false; // the page's knob flag was set while a knob step reached the row

private:
    void note(const QString& call);
};

class MenuTree {
public:
    // Builds everything, the item values the home windows and hot keys read set as a video controller's.
    MenuTree();
    // The same, started in a language as the program starts in it: `english` (else Chinese) chosen in the store
    // and the translation of that language (from `translations`, the folder of fpx_EN.qm and fpx_ZH.qm) installed
    // before any window is built.
    MenuTree(const QString& translations, bool english);
    ~MenuTree();
    MenuTree(const MenuTree&) = delete;
    MenuTree& operator=(const MenuTree&) = delete;

    ZORV::MenuDirectory* page(int index) const;
    // Shows `index` as the one page on screen, opened from `parent` (a page or a home window) as the OK key opens
    // it, and makes it the page entered last.
    void show(int index, QWidget* parent = nullptr);
    // Posts the key to the one window on screen and handles it; false when not exactly one window is shown.
    bool key(unsigned char code, ZORV::KEY_TYPE type = ZORV::KEY_RELEASE, unsigned char speed = 1);
    // The knob `steps` detents (negative: left), each a press event as the key driver posts it.
    void turn(int steps, unsigned char speed = 1);
    // The registered windows on screen by index (home windows 0 to 2, pages).
    QStringList visible() const;
    // The one window on screen and its way back: "49:0<17:0<5:2<0" (page:row, up to a home window); "" when not
    // exactly one is shown.
    QString chain() const;
    // A recording row in place of the row registered under `objectIndex`.
    RecordingRow* record(int objectIndex);
    void set(int index, const QString& value);
    QString value(int index) const;
    ZORV::ST_ItemInfo item(int index) const;
    void storeItem(int index, const ZORV::ST_ItemInfo& record);
    // LED states as the key driver holds them; number-key lighting shows the saved ones beneath.
    ZORV::enLedStatus led(int number) const;
    QString layerLeds() const; // e.g. "blink,on,off" for LEDs 0, 1, 2

    zorv::test::TempRoot root;
    ZORV::transport tran {ZORV::ENUM_TRANSPORT};
    std::unique_ptr<ZORV::MenuAnalysis> store;
    std::unique_ptr<ZORV::ParaProcess> processor;
    std::unique_ptr<FakeProto3rd> proto;
    std::unique_ptr<MainWindow> home;
    std::unique_ptr<MainWindow2> page2;
    std::unique_ptr<MainWindowFiber> fibre;
    DialogAnswers answers;
    bool built = false;
    bool homeReady = false;

private:
    void build(const QString& translations, bool english);

    std::map<int, std::unique_ptr<RecordingRow>> m_recording;
    QTranslator* m_translator = nullptr; // the one start-up installed, removed with the tree
    QMap<ZORV::ENUM_MenuIndex, ZORV::ST_DialogInfo> m_dialogs;
};

// Every menu page of the tables that has rows and a title, in the order of its configuration, shown as the one page
// on screen: a page the tree holds as it was built, a page built only on demand (the preset copy targets, the
// test-pattern kinds) built for the visit (deleted with the tree's pages). False when a page could not be built.
bool forEachMenuPage(MenuTree& tree, const std::function<void(int configuration, ZORV::MenuDirectory* page)>& visit);

// Deletes every menu page and every row widget left without a page (the tests own what the builder made).
void deleteMenus();

} // namespace zorv::fpxtest
