// The keys of the home screens: one dispatcher for the three home windows, and the handlers that switch layers,
// choose the main layer's input, toggle scaling, freeze, black screen and test pattern, open the menu pages of a
// key, lock the panel, start the production test and move between the two video-controller pages.

#include "dialog_factory.h"
#include "globaltimer.h"
#include "hotkeyrules.h"
#include "keyevent.h"
#include "mainwindow.h"
#include "mainwindow2.h"
#include "mainwindowfiber.h"
#include "menuanalysis.h"
#include "menudirectory.h"
#include "paraprocess.h"
#include "transport.h"

#include <QApplication>
#include <QDebug>

namespace {

using namespace ZORV;

constexpr int kItemSaveMs = 1000; // the item file is written a second after the last key

struct LayerKey {
    unsigned char key;
    unsigned char layer;
    ItemRow status;
    int layerPage;
    int settingsRow; // its position on the layer settings page
};
// Each row pairs a key with its layer number, its menu page and the row to select on the layer
// settings page: KEY_LAYER_PIP1 means layer 1, pages::kPip1 and row 1.
const LayerKey kLayerKeys[] = {
    {KEY_LAYER_MAIN, 0, itemRows::kLayerStatus[0], pages::kMainLayer, 0},
    {KEY_LAYER_PIP1, 1, itemRows::kLayerStatus[1], pages::kPip1, 1},
    {KEY_LAYER_PIP2, 2, itemRows::kLayerStatus[2], pages::kPip2, 2},
};

// The input page of an input key; KEY_INPUT_OPT1_1 and KEY_INPUT_OPT1_2 have none.
struct InputPage {
    unsigned char key;
    int page;
};
const InputPage kInputPages[] = {{KEY_INPUT_HDMI1, pages::kHdmi1}, {KEY_INPUT_HDMI2, pages::kHdmi2},
                                 {KEY_INPUT_DVI1, pages::kDvi1},   {KEY_INPUT_DVI2, pages::kDvi2},
                                 {KEY_INPUT_SDI, pages::kSdi},     {KEY_INPUT_MOSAIC, pages::kMosaicSplit}};

const LayerKey* layerKey(unsigned char key)
{
    for (const LayerKey& k : kLayerKeys) {
        if (k.key == key)
            return &k;
    }
    return nullptr;
}

ZorvObject* object(int index) { return ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)); }

// Null both when the pool has no such object and when the object is no menu page, so callers need
// a single check.
MenuDirectory* page(int index) { return dynamic_cast<MenuDirectory*>(object(index)); }

MenuAnalysis* itemStore() { return hotkeys::itemStore(); }

// Only writes a debug line, with the line number of the place of use; the caller still has to
// return by itself.
#define EARLY_RETURN() (qDebug() << "widget/mainwindow" << __LINE__ << "retrun")

} // namespace

unsigned char MainWindow::GetSourceNum(unsigned char key)
{
    const int input = keyInfo(key).input;
    return input == kNoInput ? 255 : static_cast<unsigned char>(input);
}

namespace {

// Where a home key works, by the working mode (item 1052: 0 video controller, 1 fibre converter, 2 sending card).
enum class KeyModes { All, Video, NotFibre };

// The home windows as a key finds them: the shown one is the active one.
struct HomeScene {
    MainWindow2* page2;
    MainWindowFiber* fibre;
    MainWindow* home;
    bool page2Active;
    bool fibreActive;
};

// At most one flag is set, page two being asked first. With neither set, the video-controller
// window or no home window at all is active. Each pointer may be null on its own.
HomeScene homeScene()
{
    HomeScene s;
    s.page2 = dynamic_cast<MainWindow2*>(object(ENUM_MAINWINDOW2));
    s.fibre = dynamic_cast<MainWindowFiber*>(object(ENUM_MAINWINDOW_FIBER));
    s.home = dynamic_cast<MainWindow*>(object(ENUM_MAINWINDOW));
    QWidget* active = QApplication::activeWindow();
    s.page2Active = s.page2 != nullptr && active == s.page2;
    s.fibreActive = !s.page2Active && s.fibre != nullptr && active == s.fibre;
    return s;
}

} // namespace

// The home keys: a key code range, the modes it works in and its handler for each kind of event (null: ignored).
struct MainWindow::HomeKey {
    // Both ends belong to the range, so a row for several keys is right only while the codes
    // between them all belong to that group.
    unsigned char first;
    unsigned char last;
    KeyModes modes;
    void (MainWindow::*release)(KeypadEvent*);
    void (MainWindow::*longPress)(KeypadEvent*);
    void (MainWindow::*press)(KeypadEvent*);
};

const MainWindow::HomeKey* MainWindow::homeKey(unsigned char code)
{
    using M = MainWindow;
    // The first matching row wins. A null handler makes that kind of event do nothing: KEY_LOCK
    // acts on a long press only, its release and press are ignored.
    static const HomeKey kHomeKeys[] = {
        {KEY_LAYER_MAIN, KEY_LAYER_PIP2, KeyModes::Video, &M::keypadLayerEvent, &M::keypadLayerLongEvent, nullptr},
        {KEY_SCALE, KEY_SCALE, KeyModes::Video, &M::keypadScaleEvent, nullptr, nullptr},
        {KEY_INPUT_HDMI1, KEY_INPUT_OPT1_2, KeyModes::NotFibre, &M::keypadSourceEvent, &M::keypadSourceLongEvent,
         nullptr},
        {KEY_INPUT_MOSAIC, KEY_INPUT_MOSAIC, KeyModes::NotFibre, &M::keypadSourceEvent, &M::keypadSourceLongEvent,
         nullptr},
        {KEY_FN, KEY_FN, KeyModes::NotFibre, &M::keypadFnEvent, nullptr, nullptr},
        {KEY_FREEZE, KEY_FREEZE, KeyModes::NotFibre, &M::keypadFreezeEvent, nullptr, nullptr},
        {KEY_TEST_PATTERN, KEY_TEST_PATTERN, KeyModes::NotFibre, &M::keypadTestEvent, nullptr, nullptr},
        {KEY_PRESET, KEY_PRESET, KeyModes::Video, &M::keypadPresetEvent, nullptr, nullptr},
        {KEY_LOCK, KEY_LOCK, KeyModes::All, nullptr, &M::homeLockKey, nullptr},
        {KEY_SELF_TEST, KEY_SELF_TEST, KeyModes::All, nullptr, &M::homeSelfTestKey, nullptr},
        {KEY_KNOB_LEFT, KEY_KNOB_LEFT, KeyModes::All, &M::homeBackKey, &M::homeBackKey, &M::homeBackKey},
        {KEY_KNOB_RIGHT, KEY_KNOB_RIGHT, KeyModes::All, &M::homeNextPageKey, &M::homeNextPageKey,
         &M::homeNextPageKey},
        {KEY_OK, KEY_OK, KeyModes::All, &M::homeMainMenuKey, &M::homeHiddenMenuKey, nullptr},
        {KEY_ESC, KEY_ESC, KeyModes::All, &M::homeBackKey, &M::keypadEscLongEvent, &M::homeBackKey},
    };
    for (const HomeKey& k : kHomeKeys) {
        if (code >= k.first && code <= k.last)
            return &k;
    }
    return nullptr;
}

bool MainWindow::event(QEvent* e)
{
    // The checks down to the event type hold back every event of the window, not just keys, until
    // the main menu and the second page are in the pool and while a production test step is
    // running.
    if (page(pages::kMainMenu) == nullptr) {
        EARLY_RETURN();
        return false;
    }
    // Made here on the first event after the main menu exists; homeSelfTestKey uses it without a
    // check.
    if (MenuDirectory::m_factory == nullptr)
        MenuDirectory::m_factory = new Factory(nullptr);
    if (Factory::m_cur_step != FACTORY_STEP_NONE) {
        EARLY_RETURN();
        return false;
    }
    if (e == nullptr || dynamic_cast<MainWindow2*>(object(ENUM_MAINWINDOW2)) == nullptr) {
        EARLY_RETURN();
        return false;
    }
    if (e->type() != KeypadEvent::kEventType)
        return QWidget::event(e);
    if (!m_deviceStartComplate) {
        qDebug() << "device start no complate!!!!";
        return QWidget::event(e);
    }
    auto* key = static_cast<KeypadEvent*>(e);
    // Both timers are restarted before the lock check, so keys on a locked panel count as well.
    GlobalTimer::getInstance()->ResetReturnToMain();
    if (MenuAnalysis* store = itemStore())
        store->RestartUpdateXmlTimer(kItemSaveMs);

    if (m_bLockFlag && key->key() != KEY_LOCK) {
        // The lock is shown again, on a window that has built the form it needs: the second page has none.
        const HomeScene s = homeScene();
        auto* thisFibre = dynamic_cast<MainWindowFiber*>(this);
        // For a key delivered to page two the first page shows the lock; an active or receiving
        // fibre window takes precedence over both.
        MainWindow* video = dynamic_cast<MainWindow2*>(this) != nullptr ? s.home : this;
        if (s.fibreActive || thisFibre != nullptr)
            (s.fibreActive ? s.fibre : thisFibre)->SetLockState(MAINWINDOW_LOCK);
        else if (video != nullptr)
            video->SetLockState(MAINWINDOW_LOCK, true);
        return QWidget::event(e);
    }
    if (paraProcess() == nullptr) {
        EARLY_RETURN();
        return false;
    }
    const QString mode = item(items::kWorkingMode);
    qDebug() << "MainWindow: key:" << key->key();
    const HomeKey* k = homeKey(key->key());
    // Video needs mode "0", NotFibre any mode but "1". In mode "2" an input key works, while a
    // layer key or KEY_SCALE is found in the table but does nothing.
    const bool works = k != nullptr && (k->modes == KeyModes::All ||
                                        (k->modes == KeyModes::Video && mode == QLatin1String("0")) ||
                                        (k->modes == KeyModes::NotFibre && mode != QLatin1String("1")));
    if (works) {
        const KEY_TYPE type = key->type();
        void (MainWindow::*handler)(KeypadEvent*) =
            type == KEY_RELEASE ? k->release : type == KEY_LONG_PRESS ? k->longPress : k->press;
        if (handler != nullptr)
            (this->*handler)(key);
    }
    return QWidget::event(e);
}

// Page two has no lock label or dialog of its own, so the first page is brought up before the lock
// is toggled on it. Other windows leave the choice to lockFromKey.
void MainWindow::homeLockKey(KeypadEvent* e)
{
    const HomeScene s = homeScene();
    if (!s.page2Active) {
        lockFromKey(e);
        return;
    }
    s.page2->hide();
    if (s.home != nullptr) {
        s.home->show();
        s.home->keypadLockEvent(e);
    }
}

void MainWindow::homeSelfTestKey(KeypadEvent*)
{
    const HomeScene s = homeScene();
    QWidget* shown = s.page2Active ? static_cast<QWidget*>(s.page2) : s.fibreActive ? s.fibre : s.home;
    if (shown != nullptr)
        shown->hide();
    if (ParaProcess* process = paraProcess()) {
        MenuDirectory::m_factory->show();
        // From here on event() turns away every event of the home windows, until the step is
        // FACTORY_STEP_NONE again.
        Factory::m_cur_step = FACTORY_STEP_SELF_TEST;
        process->SetParaToXml(QString(), items::kSelfTest, ENUM_MODE_DEVICE_REPORT);
    }
}

// Acts only while page two is active, so once the first page is in front further knob or ESC
// events change nothing.
void MainWindow::homeBackKey(KeypadEvent* e)
{
    if (e->key() == KEY_KNOB_LEFT)
        qDebug() << "mainwindow left";
    const HomeScene s = homeScene();
    if (s.page2Active) {
        s.page2->hide();
        if (s.home != nullptr)
            s.home->show();
    }
}

void MainWindow::homeNextPageKey(KeypadEvent*)
{
    qDebug() << "mainwindow right";
    const HomeScene s = homeScene();
    // Leads only from the video-controller window to page two: the fibre window has no second page
    // and page two no next one.
    if (s.page2Active || s.fibreActive || s.page2 == nullptr)
        return;
    if (s.home != nullptr)
        s.home->hide();
    s.page2->show();
}

void MainWindow::homeMainMenuKey(KeypadEvent*) { openMenuFromHome(m_pMainMenu); }

void MainWindow::homeHiddenMenuKey(KeypadEvent*) { openMenuFromHome(m_pUserHideMenu); }

void MainWindow::openMenuFromHome(MenuDirectory* menu)
{
    if (menu == nullptr)
        return;
    // Set before the menu is shown: it is the way back to the window that received the key, which
    // is hidden next.
    menu->m_pparerentdirectory = this;
    hide();
    qDebug() << "m_pMainMenu" << m_pMainMenu;
    qDebug() << "m_pUserHideMenu" << m_pUserHideMenu;
    qDebug() << "m_pProductHideMenu" << m_pProductHideMenu;
    menu->show();
}

void MainWindow::lockFromKey(KeypadEvent* e)
{
    // The lock key on the fibre-converter window is that window's; on any other it is the video-controller
    // window's, which has the form the lock is shown on.
    auto* fibre = dynamic_cast<MainWindowFiber*>(object(ENUM_MAINWINDOW_FIBER));
    if (fibre != nullptr && (QApplication::activeWindow() == fibre || this == fibre)) {
        fibre->keypadLockEvent(e);
        return;
    }
    if (dynamic_cast<MainWindow2*>(this) == nullptr) {
        keypadLockEvent(e);
        return;
    }
    // homeLockKey deals with page two when it is active; this covers a key delivered to page two
    // while another window is active.
    if (auto* home = dynamic_cast<MainWindow*>(object(ENUM_MAINWINDOW)))
        home->keypadLockEvent(e);
}

// The chain runs from the page to open back towards the home window and must not be empty.
// {kTestPattern, 0}, {kDisplayControl, 6}, {kMainMenu, 6} shows the test pattern page at row 0;
// its way back is display control at row 6, then the main menu at row 6, then this window.
bool MainWindow::openChain(const QList<QPair<int, int>>& chain)
{
    QList<MenuDirectory*> pages;
    for (const auto& link : chain) {
        MenuDirectory* p = page(link.first);
        // All pages are looked up before any is changed, so a missing one leaves this window shown
        // and the way-back pointers as they were.
        if (p == nullptr)
            return false;
        pages.append(p);
    }
    for (int i = 0; i < pages.size(); ++i) {
        pages[i]->m_pparerentdirectory = i + 1 < pages.size() ? static_cast<QWidget*>(pages[i + 1]) : this;
        pages[i]->SetCurrentRow(static_cast<unsigned char>(chain[i].second));
    }
    hide();
    pages.first()->show();
    MenuDirectory::m_currentObj = static_cast<ENUM_ObjectIndex>(chain.first().first);
    if (m_pMainMenu != nullptr)
        m_pMainMenu->m_pparerentdirectory = this;
    hide();
    return true;
}

void MainWindow::keypadLayerEvent(KeypadEvent* e)
{
    const LayerKey* k = layerKey(e->key());
    // The handler is public, so it refuses the sending-card mode itself, beside the key table.
    if (k == nullptr || item(items::kWorkingMode) == QLatin1String("2"))
        return;
    // The layer is switched on even if a page is then missing; the current layer and its light
    // follow only when the page has opened.
    hotkeys::switchLayerOn(k->layer);
    if (!openChain({{k->layerPage, 0}, {pages::kLayerSettings, k->settingsRow}, {pages::kMainMenu, 2}}))
        return;
    MenuDirectory::m_currentLayer = k->layer;
    MenuDirectory::m_currentObj = static_cast<ENUM_ObjectIndex>(k->layerPage);
    UpdateLayerLedStatus(k->layer);
}

void MainWindow::keypadLayerLongEvent(KeypadEvent* e)
{
    const LayerKey* k = layerKey(e->key());
    if (k == nullptr || item(items::kWorkingMode) == QLatin1String("2"))
        return;
    hotkeys::switchLayerOff(k->layer);
    // Passes the current layer, which need not be the one of the key. Unlike the short press,
    // nothing is opened and this window stays up.
    if (object(k->layerPage) != nullptr)
        UpdateLayerLedStatus(MenuDirectory::m_currentLayer);
}

void MainWindow::keypadScaleEvent(KeypadEvent*) { hotkeys::toggleScaling(); }

void MainWindow::keypadSourceEvent(KeypadEvent* e)
{
    const unsigned char src = GetSourceNum(e->key());
    if (src != 255)
        hotkeys::chooseSource(0, src); // the home window's source keys are the main layer's
}

void MainWindow::keypadSourceLongEvent(KeypadEvent* e)
{
    const unsigned char code = e->key();
    const unsigned char src = GetSourceNum(code);
    // The two OPT1 inputs have no input page, so a long press does nothing for them; 255 marks a
    // key without an input.
    if (code == KEY_INPUT_OPT1_1 || code == KEY_INPUT_OPT1_2 || src == 255)
        return;
    MenuDirectory* inputs = page(pages::kInputSettings);
    MenuDirectory* menu = page(pages::kMainMenu);
    if (inputs == nullptr || menu == nullptr || paraProcess() == nullptr)
        return;
    if (code == KEY_INPUT_MOSAIC && item(items::kWorkingMode) == QLatin1String("2"))
        return;
    MenuDirectory* inputPage = nullptr;
    int inputPageIndex = 0;
    for (const InputPage& p : kInputPages) {
        if (p.key == code) {
            inputPageIndex = p.page;
            inputPage = page(p.page);
        }
    }
    // Without the page of the key nothing would be shown once this window is hidden.
    if (inputPage == nullptr)
        return;
    // The way back has the same shape as one from openChain: the input page leads to the input
    // settings, these to the main menu at row 3, and that to this window.
    inputs->m_pparerentdirectory = menu;
    menu->m_pparerentdirectory = this;
    // The input number doubles as the row, so the rows of the input settings page must follow the
    // numbering of GetSourceNum.
    inputs->SetCurrentRow(src);
    menu->SetCurrentRow(3);
    hide();
    if (m_pMainMenu != nullptr)
        m_pMainMenu->m_pparerentdirectory = this;
    hide();
    qDebug() << "source " << src;
    inputPage->m_pparerentdirectory = inputs;
    inputPage->SetCurrentRow(0);
    MenuDirectory::m_currentObj = static_cast<ENUM_ObjectIndex>(inputPageIndex);
    inputPage->show();
}

void MainWindow::keypadFnEvent(KeypadEvent*)
{
    qDebug() << "MainWindow::keypadFnEvent: fn_mode=" << item(items::kFnFunction);
    const hotkeys::FnAction action = hotkeys::fnAction();
    switch (action) {
    case hotkeys::FnAction::Synchronisation:
    case hotkeys::FnAction::HdmiOutput: {
        const unsigned char led = static_cast<unsigned char>(keyInfo(KEY_FN).led);
        KeyEvent::SendLedCommandOnce(led, LED_ON);
        const bool sync = action == hotkeys::FnAction::Synchronisation;
        // The two pages differ in their row on the advanced settings page, 2 for synchronisation
        // and 4 for HDMI output; both return through main menu row 7. The result is not checked,
        // so the key light is handled the same way when a page is missing.
        openChain({{sync ? pages::kSynchronization : pages::kHdmiOutput, 0},
                   {pages::kAdvancedSetting, sync ? 2 : 4},
                   {pages::kMainMenu, 7}});
        hotkeys::keyClickOff(led);
        break;
    }
    case hotkeys::FnAction::Black:
        hotkeys::toggleBlack();
        break;
    case hotkeys::FnAction::Freeze:
        hotkeys::toggleFreeze();
        break;
    case hotkeys::FnAction::TestPattern:
        hotkeys::toggleTestPattern();
        break;
    case hotkeys::FnAction::None:
        break;
    }
}

void MainWindow::keypadFreezeEvent(KeypadEvent*) { hotkeys::toggleFreeze(); }

void MainWindow::keypadTestEvent(KeypadEvent*)
{
    // The result decides the page: the pattern page for PatternOn, display control for
    // BackToNormal, both with main menu row 6 on the way back. None leaves this window up.
    switch (hotkeys::testKey()) {
    case hotkeys::TestStep::BackToNormal:
        openChain({{pages::kDisplayControl, 0}, {pages::kMainMenu, 6}});
        break;
    case hotkeys::TestStep::PatternOn:
        openChain({{pages::kTestPattern, 0}, {pages::kDisplayControl, 6}, {pages::kMainMenu, 6}});
        break;
    case hotkeys::TestStep::None:
        break;
    }
}

void MainWindow::keypadPresetEvent(KeypadEvent*)
{
    const unsigned char led = static_cast<unsigned char>(keyInfo(KEY_PRESET).led);
    KeyEvent::SendLedCommandOnce(led, LED_ON);
    // The key light goes out also when there is no page to open.
    hotkeys::keyClickOff(led);
    // The number lights come on only after the preset page has opened; without a processor the ||
    // skips openChain altogether.
    if (paraProcess() == nullptr || !openChain({{pages::kPresetSettings, 0}, {pages::kMainMenu, 4}}))
        return;
    KeyEvent::LightNumber(true);
}

void MainWindow::keypadLockEvent(KeypadEvent*)
{
    // The flag is class-wide, so the key toggles the lock whichever home window set it. The dialog
    // is asked for both ways.
    SetLockState(m_bLockFlag ? MAINWINDOW_UNLOCK : MAINWINDOW_LOCK, true);
}

void MainWindow::keypadEscLongEvent(KeypadEvent*)
{
    // The check stands before hide(), so without this menu the window stays up.
    if (m_pProductHideMenu == nullptr)
        return;
    m_pProductHideMenu->m_pparerentdirectory = this;
    hide();
    m_pProductHideMenu->show();
}
