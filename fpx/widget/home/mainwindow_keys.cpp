// The keys of the home screens: one dispatcher for the three home windows, and the handlers that switch layers,
// choose the main layer's input, toggle scaling, freeze, black screen and test pattern, open the menu pages of a
// key, lock the panel, start the production test and move between the two video-controller pages.

#include "dialog_factory.h"
#include "globaltimer.h"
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
#include <QTimer>

namespace {

using namespace ZORV;

constexpr int kItemSaveMs = 1000; // the item file is written a second after the last key

constexpr unsigned char kFnLed = 11;
constexpr unsigned char kPresetLed = 15;

struct LayerKey {
    unsigned char key;
    unsigned char layer;
    ItemRow status;
    int layerPage;
    int settingsRow; // its position on the layer settings page
};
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

// The test patterns sent again when the test pattern is switched on, by item 3391.
struct PatternRow {
    const char* kind;
    ItemRow pattern;
};
const PatternRow kPatternRows[] = {
    {"0", itemRows::kPatterns[0]}, {"1", itemRows::kPatterns[1]}, {"2", itemRows::kPatterns[2]}};

const LayerKey* layerKey(unsigned char key)
{
    for (const LayerKey& k : kLayerKeys) {
        if (k.key == key)
            return &k;
    }
    return nullptr;
}

ZorvObject* object(int index) { return ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)); }

MenuDirectory* page(int index) { return dynamic_cast<MenuDirectory*>(object(index)); }

ZorvUiObject* row(int index) { return dynamic_cast<ZorvUiObject*>(object(index)); }

MenuAnalysis* itemStore() { return dynamic_cast<MenuAnalysis*>(object(ENUM_MENUANALYSIS)); }

void setRow(ItemRow ir, const QString& value)
{
    if (ZorvUiObject* r = row(ir.row))
        r->SetParaEntry(ir.item, value, ENUM_MODE_USER_EDIT);
}

void enterRow(ItemRow ir)
{
    if (ZorvUiObject* r = row(ir.row))
        r->EnterEntry(ir.item);
}

// The item's record from the item store; false when there is no store or no record.
bool record(int index, ST_ItemInfo& info)
{
    MenuAnalysis* store = itemStore();
    return store != nullptr && store->GetMenuItem(mi(index), info);
}

#define EARLY_RETURN() (qDebug() << "widget/mainwindow" << __LINE__ << "retrun")

} // namespace

unsigned char MainWindow::GetSourceNum(unsigned char key)
{
    switch (key) {
    case KEY_INPUT_HDMI1:
        return 0;
    case KEY_INPUT_HDMI2:
        return 1;
    case KEY_INPUT_DVI1:
        return 2;
    case KEY_INPUT_DVI2:
        return 3;
    case KEY_INPUT_SDI:
        return 4;
    case KEY_INPUT_OPT1_1:
        return 5;
    case KEY_INPUT_OPT1_2:
        return 6;
    case KEY_INPUT_MOSAIC:
        return 7;
    default:
        return 255;
    }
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
    if (page(pages::kMainMenu) == nullptr) {
        EARLY_RETURN();
        return false;
    }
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
    GlobalTimer::getInstance()->ResetReturnToMain();
    if (MenuAnalysis* store = itemStore())
        store->RestartUpdateXmlTimer(kItemSaveMs);

    if (m_bLockFlag && key->key() != KEY_LOCK) {
        // The lock is shown again, on a window that has built the form it needs: the second page has none.
        const HomeScene s = homeScene();
        auto* thisFibre = dynamic_cast<MainWindowFiber*>(this);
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
        Factory::m_cur_step = FACTORY_STEP_SELF_TEST;
        process->SetParaToXml(QString(), items::kSelfTest, ENUM_MODE_DEVICE_REPORT);
    }
}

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
    if (auto* home = dynamic_cast<MainWindow*>(object(ENUM_MAINWINDOW)))
        home->keypadLockEvent(e);
}

bool MainWindow::openChain(const QList<QPair<int, int>>& chain)
{
    QList<MenuDirectory*> pages;
    for (const auto& link : chain) {
        MenuDirectory* p = page(link.first);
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

void MainWindow::keyClickOff(unsigned char led)
{
    // A short light of the key, without holding up the event loop.
    QTimer::singleShot(kKeyClickMs, [led] { KeyEvent::SendLedCommandOnce(led, LED_OFF); });
}

void MainWindow::keypadLayerEvent(KeypadEvent* e)
{
    const LayerKey* k = layerKey(e->key());
    if (k == nullptr || item(items::kWorkingMode) == QLatin1String("2"))
        return;
    if (item(k->status.item) == QLatin1String("0")) {
        bool switchOn = true;
        if (k->layer != 0) {
            // A PIP is not switched on while the main layer shows the mosaic.
            ST_ItemInfo source;
            switchOn = record(items::kMainLayerSource, source)
                       && source.Params.value(source.strCurValue) != QLatin1String("MOSAIC");
        }
        if (switchOn)
            setRow(k->status, QStringLiteral("1"));
    }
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
    if (item(k->status.item) == QLatin1String("1"))
        setRow(k->status, QStringLiteral("0"));
    if (object(k->layerPage) != nullptr)
        UpdateLayerLedStatus(MenuDirectory::m_currentLayer);
}

void MainWindow::keypadScaleEvent(KeypadEvent*)
{
    if (item(items::kMosaicStatus) == QLatin1String("1") || item(items::kLowestLayer).toUInt() == 255)
        return;
    const QString layer = item(items::kLowestLayer);
    if (layer == QLatin1String("0")) {
        setRow(itemRows::kLayerScaling[0],
               item(items::kMainLayerScaling) == QLatin1String("0") ? QStringLiteral("2") : QStringLiteral("0"));
        return;
    }
    ItemRow scaling {};
    if (layer == QLatin1String("1")) {
        scaling = itemRows::kLayerScaling[1];
    } else if (layer == QLatin1String("2")) {
        scaling = itemRows::kLayerScaling[2];
    } else {
        return;
    }
    ST_ItemInfo info;
    if (!record(scaling.item, info))
        return;
    if (info.strCurValue == QLatin1String("0")) {
        setRow(scaling, QStringLiteral("2"));
    } else if (info.Params1.value(QStringLiteral("0")) != QLatin1String("Disable")) {
        setRow(scaling, QStringLiteral("0"));
    }
}

void MainWindow::keypadSourceEvent(KeypadEvent* e)
{
    const unsigned char src = GetSourceNum(e->key());
    if (src == 255)
        return;
    ST_ItemInfo source;
    if (!record(items::kMainLayerSource, source))
        return;
    const QString number = QString::number(src);
    if (source.Params1.contains(number) && source.Params1.value(number) != QLatin1String("Disable"))
        setRow(itemRows::kLayerSource[0], number);
}

void MainWindow::keypadSourceLongEvent(KeypadEvent* e)
{
    const unsigned char code = e->key();
    const unsigned char src = GetSourceNum(code);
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
    inputs->m_pparerentdirectory = menu;
    menu->m_pparerentdirectory = this;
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
    const QString fn = item(items::kFnFunction);
    qDebug() << "MainWindow::keypadFnEvent: fn_mode=" << fn;
    const QString display = item(items::kDisplayMode);
    if (fn == QLatin1String("0") || fn == QLatin1String("1")) {
        KeyEvent::SendLedCommandOnce(kFnLed, LED_ON);
        const bool sync = fn == QLatin1String("0");
        openChain({{sync ? pages::kSynchronization : pages::kHdmiOutput, 0},
                   {pages::kAdvancedSetting, sync ? 2 : 4},
                   {pages::kMainMenu, 7}});
        keyClickOff(kFnLed);
    } else if (fn == QLatin1String("2")) {
        if (display == QLatin1String("3"))
            return;
        if (display == QLatin1String("2"))
            enterRow(itemRows::kNormal);
        else
            enterRow(itemRows::kFadeToBlack);
    } else if (fn == QLatin1String("3")) {
        if (display == QLatin1String("3"))
            return;
        if (display == QLatin1String("1"))
            enterRow(itemRows::kNormal);
        else
            enterRow(itemRows::kFreeze);
    } else if (fn == QLatin1String("4")) {
        if (display == QLatin1String("3"))
            enterRow(itemRows::kNormal);
        else
            enterRow(itemRows::kTestPattern);
    }
}

void MainWindow::keypadFreezeEvent(KeypadEvent*)
{
    const QString display = item(items::kDisplayMode);
    if (display == QLatin1String("3"))
        return;
    if (display == QLatin1String("1"))
        enterRow(itemRows::kNormal);
    else
        enterRow(itemRows::kFreeze);
}

void MainWindow::keypadTestEvent(KeypadEvent*)
{
    const QString display = item(items::kDisplayMode);
    if (display == QLatin1String("1") || display == QLatin1String("2"))
        return;
    if (display == QLatin1String("3")) {
        enterRow(itemRows::kNormal);
        openChain({{pages::kDisplayControl, 0}, {pages::kMainMenu, 6}});
        return;
    }
    enterRow(itemRows::kTestPattern);
    const QString kind = item(items::kPatternGroup);
    for (const PatternRow& p : kPatternRows) {
        if (kind == QLatin1String(p.kind))
            setRow(p.pattern, item(p.pattern.item));
    }
    openChain({{pages::kTestPattern, 0}, {pages::kDisplayControl, 6}, {pages::kMainMenu, 6}});
}

void MainWindow::keypadPresetEvent(KeypadEvent*)
{
    KeyEvent::SendLedCommandOnce(kPresetLed, LED_ON);
    // The key light goes out also when there is no page to open.
    keyClickOff(kPresetLed);
    if (paraProcess() == nullptr || !openChain({{pages::kPresetSettings, 0}, {pages::kMainMenu, 4}}))
        return;
    KeyEvent::LightNumber(true);
}

void MainWindow::keypadLockEvent(KeypadEvent*)
{
    SetLockState(m_bLockFlag ? MAINWINDOW_UNLOCK : MAINWINDOW_LOCK, true);
}

void MainWindow::keypadEscLongEvent(KeypadEvent*)
{
    if (m_pProductHideMenu == nullptr)
        return;
    m_pProductHideMenu->m_pparerentdirectory = this;
    hide();
    m_pProductHideMenu->show();
}
