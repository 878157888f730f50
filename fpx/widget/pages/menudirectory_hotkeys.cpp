// The panel's hot keys on a menu page (layer, scale, source, digits, Fn, freeze, test, preset), the way home, and
// the layer and source key LEDs. Every change goes through the row that shows the parameter, as if the user had
// edited that row.

#include "menudirectory.h"

#include "keyevent.h"
#include "mainwindow.h"
#include "menuanalysis.h"
#include "paraprocess.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>

namespace ZORV {

namespace {

constexpr int kWorkingModeItem = 3210;
constexpr int kFnModeItem = 3208;
constexpr int kDisplayModeItem = 3390;
constexpr int kPatternKindItem = 3391;
constexpr int kLowestLayerItem = 3392;
constexpr int kMosaicStatusItem = 1040;
constexpr int kArrangementItem = 3074;
constexpr int kArrangementRow = 400;
constexpr int kSourceStatusFirst = 3249; // + 7 x source; "3": a signal
constexpr int kSourceStride = 7;
constexpr int kSources = 8;
constexpr unsigned char kSourceLeds[kSources] = {6, 7, 4, 5, 8, 9, 10, 13};
constexpr unsigned char kMosaicSource = 7;
constexpr unsigned char kSdiSource = 4;
constexpr unsigned char kFnLed = 11;
constexpr int kKeyClickMs = 50; // the Fn LED lights this long as a key click

// Pages.
constexpr int kMainMenu = 5;
constexpr int kLayerSettings = 17;
constexpr int kInputSettings = 19;
constexpr int kPresetPage = 23;
constexpr int kDisplayControl = 28;
constexpr int kAdvancedSettings = 30;
constexpr int kMosaicSplitPage = 71;
constexpr int kTestPatternPage = 107;
constexpr int kSyncPage = 120;
constexpr int kHdmiOutputPage = 122;

// Display-mode rows.
constexpr int kNormalItem = 1021;
constexpr int kFreezeItem = 1022;
constexpr int kBlackItem = 1023;
constexpr int kTestPatternItem = 1025;
constexpr int kNormalRow = 102;
constexpr int kFreezeRow = 103;
constexpr int kBlackRow = 104;
constexpr int kTestPatternRow = 106;

struct Layer {
    int statusItem;
    int sourceItem;
    int scalingItem;
    int statusRow;
    int sourceRow;
    int scalingRow;
    int page;
    int cropPage;
};
constexpr Layer kLayers[3] = {
    {2100, 2101, 2102, 165, 166, 167, 49, 174},
    {2110, 2111, 2112, 176, 177, 178, 51, 185},
    {2120, 2121, 2122, 187, 188, 189, 53, 196},
};

// The page of a source held long (none for the optical inputs 5 and 6).
constexpr int kSourcePages[kSources] = {61, 63, 65, 67, 69, 0, 0, 71};

struct Pattern {
    const char* kind;
    int item;
    int row;
};
constexpr Pattern kPatterns[] = {{"0", 2326, 199}, {"1", 2327, 200}, {"2", 2328, 201}};

ENUM_MenuIndex mi(int index) { return static_cast<ENUM_MenuIndex>(index); }

ParaProcess* processor() { return dynamic_cast<ParaProcess*>(ZorvObject::GetObjectFromPool(ENUM_PARAPROCESS)); }

MenuAnalysis* itemStore() { return dynamic_cast<MenuAnalysis*>(ZorvObject::GetObjectFromPool(ENUM_MENUANALYSIS)); }

QString item(int index)
{
    ParaProcess* process = processor();
    return process == nullptr ? QString() : process->GetParaFromIndex(mi(index));
}

ZorvUiObject* uiObject(int index)
{
    return dynamic_cast<ZorvUiObject*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

MenuDirectory* pageObject(int index)
{
    return dynamic_cast<MenuDirectory*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}

void setRow(int row, int index, const QString& value)
{
    if (ZorvUiObject* object = uiObject(row))
        object->SetParaEntry(mi(index), value, ENUM_MODE_USER_EDIT);
}

void enterRow(int row, int index)
{
    if (ZorvUiObject* object = uiObject(row))
        object->EnterEntry(mi(index));
}

bool record(int index, ST_ItemInfo& info)
{
    MenuAnalysis* store = itemStore();
    return store != nullptr && store->GetMenuItem(mi(index), info);
}

int layerOfKey(unsigned char key) { return key >= KEY_LAYER_MAIN && key <= KEY_LAYER_PIP2 ? key - KEY_LAYER_MAIN : -1; }

} // namespace

unsigned char MenuDirectory::GetkeypadNum(unsigned char key)
{
    const int digit = keyInfo(key).digit;
    return digit == kNoDigit ? 255 : static_cast<unsigned char>(digit);
}

unsigned char MenuDirectory::GetSourceNum(unsigned char key)
{
    const int input = keyInfo(key).input;
    return input == kNoInput ? 255 : static_cast<unsigned char>(input);
}

bool MenuDirectory::openChain(const QList<QPair<int, int>>& chain, bool keepLayer)
{
    QList<MenuDirectory*> pages;
    for (const auto& link : chain) {
        MenuDirectory* p = pageObject(link.first);
        if (p == nullptr)
            return false;
        pages.append(p);
    }
    for (int i = 0; i < pages.size(); ++i) {
        if (i + 1 < pages.size())
            pages[i]->m_pparerentdirectory = pages[i + 1];
        pages[i]->SetCurrentRow(static_cast<unsigned char>(chain[i].second));
    }
    hide();
    pages.first()->show();
    m_currentObj = static_cast<ENUM_ObjectIndex>(chain.first().first);
    if (!keepLayer)
        m_currentLayer = kNoLayer;
    UpdateLayerLedStatus(m_currentLayer);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Layers and scaling

void MenuDirectory::keypadLayerEvent(KeypadEvent* e)
{
    const int l = layerOfKey(e->key());
    if (l < 0 || processor() == nullptr)
        return;
    const Layer& layer = kLayers[l];
    if (m_currentObj == layer.page || m_currentObj == layer.cropPage) {
        ReturnToMainWindows(e);
        m_currentLayer = kNoLayer;
    } else {
        m_currentLayer = static_cast<unsigned char>(l);
        if (item(layer.statusItem) == QLatin1String("0")) {
            bool switchOn = true;
            if (l != 0) {
                // A picture-in-picture layer stays off while the main layer shows the mosaic input.
                ST_ItemInfo main;
                record(kLayers[0].sourceItem, main);
                switchOn = main.Params.value(item(kLayers[0].sourceItem)) != QLatin1String("MOSAIC");
            }
            if (switchOn)
                setRow(layer.statusRow, layer.statusItem, QStringLiteral("1"));
        }
        openChain({{layer.page, 0}, {kLayerSettings, l}, {kMainMenu, 2}}, true);
    }
    UpdateLayerLedStatus(m_currentLayer);
}

void MenuDirectory::keypadLayerLongEvent(KeypadEvent* e)
{
    const int l = layerOfKey(e->key());
    if (l < 0 || processor() == nullptr)
        return;
    if (item(kLayers[l].statusItem) == QLatin1String("1"))
        setRow(kLayers[l].statusRow, kLayers[l].statusItem, QStringLiteral("0"));
    UpdateLayerLedStatus(m_currentLayer);
}

void MenuDirectory::keypadScaleEvent(KeypadEvent*)
{
    if (processor() == nullptr || item(kMosaicStatusItem) == QLatin1String("1"))
        return;
    const QString lowest = item(kLowestLayerItem);
    if (lowest.toUInt() == 255)
        return;
    if (lowest == QLatin1String("0")) {
        const Layer& main = kLayers[0];
        setRow(main.scalingRow, main.scalingItem,
               item(main.scalingItem) == QLatin1String("0") ? QStringLiteral("2") : QStringLiteral("0"));
        return;
    }
    const int l = lowest == QLatin1String("1") ? 1 : lowest == QLatin1String("2") ? 2 : -1;
    if (l < 0)
        return;
    ST_ItemInfo scaling;
    record(kLayers[l].scalingItem, scaling);
    QString next = QStringLiteral("2");
    if (scaling.strCurValue != QLatin1String("0")) {
        // Full screen may be blocked for a picture-in-picture layer.
        if (scaling.Params1.value(QStringLiteral("0")) == QLatin1String("Disable"))
            return;
        next = QStringLiteral("0");
    }
    setRow(kLayers[l].scalingRow, kLayers[l].scalingItem, next);
}

// ---------------------------------------------------------------------------------------------------------------
// Sources and digits

void MenuDirectory::keypadSourceEvent(KeypadEvent* e)
{
    const unsigned char s = GetSourceNum(e->key());
    if (s == 255 || processor() == nullptr)
        return;
    qDebug() << "m_currentLayer == " << m_currentLayer;
    if (pageObject(kMainMenu) == nullptr)
        return;
    if (m_currentObj == kMosaicSplitPage) {
        if (s == kSdiSource || s == kMosaicSource)
            return;
        setRow(kArrangementRow, kArrangementItem, QString::number(s < 5 ? s : s - 1));
        return;
    }
    const bool sendingCard = item(kWorkingModeItem) == QLatin1String("2");
    int l = -1;
    if (sendingCard || m_currentLayer == 0 || m_currentLayer == kNoLayer)
        l = 0;
    else if (m_currentLayer == 1 || m_currentLayer == 2)
        l = m_currentLayer;
    if (l < 0)
        return;
    ST_ItemInfo source;
    record(kLayers[l].sourceItem, source);
    const QString value = QString::number(s);
    const auto it = source.Params1.constFind(value);
    if (it == source.Params1.cend() || *it == QLatin1String("Disable"))
        return;
    setRow(kLayers[l].sourceRow, kLayers[l].sourceItem, value);
}

void MenuDirectory::keypadSourceLongEvent(KeypadEvent* e)
{
    const unsigned char s = GetSourceNum(e->key());
    if (s == 255 || processor() == nullptr || kSourcePages[s] == 0)
        return;
    if (s == kMosaicSource && item(kWorkingModeItem) == QLatin1String("2"))
        return;
    if (s == kSdiSource && !ParaProcess::bHaveSDI)
        return;
    // The mosaic input has the sixth row of the input settings.
    openChain({{kSourcePages[s], 0}, {kInputSettings, s == kMosaicSource ? 5 : s}, {kMainMenu, 3}}, false);
    UpdateLayerLedStatus(kNoLayer);
}

void MenuDirectory::keypadNumEvent(KeypadEvent* e)
{
    MenuAnalysis* store = itemStore();
    ParaProcess* process = processor();
    if (store == nullptr || process == nullptr)
        return;
    const st_MenuItemInfo row = rowAt(m_currentRow);
    bool enabled = true;
    store->GetItemEnable(row.menuIndex, enabled);
    if (!enabled)
        return;
    qDebug() << " ###type" << row.controlType;
    const unsigned char d = GetkeypadNum(e->key());
    if (d == 255)
        return;
    qDebug() << "num == " << d;
    if (pageObject(kMainMenu) == nullptr)
        return;
    if (m_currentObj == kPresetPage) {
        // The presets are numbered 1 to 10 on the keys: 0 is the tenth.
        process->QuickLoadScene(static_cast<unsigned char>(d == 0 ? 9 : d - 1));
        return;
    }
    if (ZorvUiObject* object = rowObject(m_currentRow))
        object->NumberEntry(row.menuIndex, d);
}

// ---------------------------------------------------------------------------------------------------------------
// Fn, freeze, test pattern, presets

void MenuDirectory::leaveAndFlashFn(int target, const QList<QPair<int, int>>& chain)
{
    KeyEvent::SendLedCommandOnce(kFnLed, LED_ON);
    if (m_currentObj == target)
        ReturnToMainWindows(nullptr);
    else if (!openChain(chain, false))
        return;
    // A short light of the key, without holding up the event loop.
    QTimer::singleShot(kKeyClickMs, [] { KeyEvent::SendLedCommandOnce(kFnLed, LED_OFF); });
}

void MenuDirectory::keypadFnEvent(KeypadEvent* e)
{
    if (processor() == nullptr)
        return;
    const QString fn = item(kFnModeItem);
    qDebug() << "###MenuDirectory::keypadFnEvent:fn_mode=" << fn;
    if (fn == QLatin1String("0")) {
        leaveAndFlashFn(kSyncPage, {{kSyncPage, 0}, {kAdvancedSettings, 2}, {kMainMenu, 7}});
    } else if (fn == QLatin1String("1")) {
        leaveAndFlashFn(kHdmiOutputPage, {{kHdmiOutputPage, 0}, {kAdvancedSettings, 3}, {kMainMenu, 7}});
    } else if (fn == QLatin1String("2")) {
        const QString display = item(kDisplayModeItem);
        if (display == QLatin1String("3"))
            return;
        if (display == QLatin1String("2"))
            enterRow(kNormalRow, kNormalItem);
        else
            enterRow(kBlackRow, kBlackItem);
    } else if (fn == QLatin1String("3")) {
        keypadFreezeEvent(e);
    } else if (fn == QLatin1String("4")) {
        keypadTestEvent(e);
    }
}

void MenuDirectory::keypadFreezeEvent(KeypadEvent*)
{
    if (processor() == nullptr)
        return;
    const QString display = item(kDisplayModeItem);
    if (display == QLatin1String("3"))
        return;
    if (display == QLatin1String("1"))
        enterRow(kNormalRow, kNormalItem);
    else
        enterRow(kFreezeRow, kFreezeItem);
}

void MenuDirectory::keypadTestEvent(KeypadEvent*)
{
    if (processor() == nullptr)
        return;
    const QString display = item(kDisplayModeItem);
    if (display == QLatin1String("1") || display == QLatin1String("2"))
        return;
    if (display == QLatin1String("3")) {
        qDebug() << "disp_mode == " << display;
        enterRow(kNormalRow, kNormalItem);
        if (m_currentObj != kDisplayControl)
            openChain({{kDisplayControl, 0}, {kMainMenu, 6}}, false);
        return;
    }
    enterRow(kTestPatternRow, kTestPatternItem);
    const QString kind = item(kPatternKindItem);
    for (const Pattern& p : kPatterns) {
        if (kind == QLatin1String(p.kind))
            setRow(p.row, p.item, item(p.item));
    }
    if (m_currentObj != kTestPatternPage)
        openChain({{kTestPatternPage, 0}, {kDisplayControl, 3}, {kMainMenu, 6}}, false);
}

void MenuDirectory::keypadPresetEvent(KeypadEvent* e)
{
    if (m_currentObj == kPresetPage) {
        ReturnToMainWindows(e);
        return;
    }
    if (openChain({{kPresetPage, 0}, {kMainMenu, 4}}, false))
        KeyEvent::LightNumber(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Home

void MenuDirectory::ReturnToMainWindows(KeypadEvent* e)
{
    enablePresetOfCopy();
    if (auto* active = dynamic_cast<MenuDirectory*>(QApplication::activeWindow())) {
        KeypadEvent esc(KEY_RELEASE, KEY_ESC, 1, false);
        active->keypadEScEvent(&esc);
        active->hide();
        // The window the ESC brought up; the platform may make it the active one only later.
        QWidget* after = QApplication::activeWindow();
        if (after == active || after == nullptr)
            after = active->m_pparerentdirectory;
        if (after != nullptr && dynamic_cast<MainWindow*>(after) == nullptr)
            after->hide();
    }
    MenuDirectory* main = pageObject(kMainMenu);
    if (main == nullptr)
        return;
    main->keypadEScEvent(e);
    m_currentLayer = kNoLayer;
    UpdateLayerLedStatus(kNoLayer);
}

// ---------------------------------------------------------------------------------------------------------------
// LEDs

int MenuDirectory::UpdateLayerLedStatus(unsigned char layer)
{
    if (processor() == nullptr)
        return 0;
    for (int i = 0; i < 3; ++i) {
        enLedStatus state = item(kLayers[i].statusItem) == QLatin1String("0") ? LED_OFF : LED_ON;
        if (i == layer)
            state = LED_BLINK;
        KeyEvent::SendLedCommand(static_cast<unsigned char>(i), state);
    }
    return 1;
}

bool MenuDirectory::UpdateSourceLedStatus()
{
    if (processor() == nullptr)
        return false;
    const bool sendingCard = item(kWorkingModeItem) == QLatin1String("2");
    for (int s = 0; s < kSources; ++s) {
        bool inUse = false;
        for (const Layer& layer : kLayers) {
            if (item(layer.statusItem) != QLatin1String("0") && item(layer.sourceItem).toInt() == s)
                inUse = true;
        }
        enLedStatus state = LED_OFF;
        if (item(kSourceStatusFirst + kSourceStride * s) == QLatin1String("3"))
            state = LED_ON;
        else if (inUse)
            state = LED_BLINK;
        if (sendingCard && s == kMosaicSource)
            state = LED_OFF;
        KeyEvent::SendLedCommand(kSourceLeds[s], state);
    }
    return true;
}

} // namespace ZORV
