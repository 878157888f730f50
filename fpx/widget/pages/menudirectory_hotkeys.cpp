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

constexpr int kSources = 8;
constexpr unsigned char kSourceLeds[kSources] = {6, 7, 4, 5, 8, 9, 10, 13};
constexpr unsigned char kMosaicSource = 7;
constexpr unsigned char kSdiSource = 4;
constexpr unsigned char kFnLed = 11;
constexpr int kKeyClickMs = 50; // the Fn LED lights this long as a key click

struct Layer {
    ItemRow status;
    ItemRow source;
    ItemRow scaling;
    int page;
    int cropPage; // the page its crop entry opens
};
constexpr Layer kLayers[3] = {
    {itemRows::kLayerStatus[0], itemRows::kLayerSource[0], itemRows::kLayerScaling[0], pages::kMainLayer,
     pages::kMainCrop},
    {itemRows::kLayerStatus[1], itemRows::kLayerSource[1], itemRows::kLayerScaling[1], pages::kPip1, pages::kPip1Crop},
    {itemRows::kLayerStatus[2], itemRows::kLayerSource[2], itemRows::kLayerScaling[2], pages::kPip2, pages::kPip2Crop},
};

// The page of a source held long (none for the optical inputs 5 and 6).
constexpr int kSourcePages[kSources] = {pages::kHdmi1, pages::kHdmi2, pages::kDvi1, pages::kDvi2,
                                        pages::kSdi,   0,             0,            pages::kMosaicSplit};

struct Pattern {
    const char* kind;
    ItemRow pattern;
};
constexpr Pattern kPatterns[] = {
    {"0", itemRows::kPatterns[0]}, {"1", itemRows::kPatterns[1]}, {"2", itemRows::kPatterns[2]}};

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

void setRow(ItemRow ir, const QString& value)
{
    if (ZorvUiObject* object = uiObject(ir.row))
        object->SetParaEntry(ir.item, value, ENUM_MODE_USER_EDIT);
}

void enterRow(ItemRow ir)
{
    if (ZorvUiObject* object = uiObject(ir.row))
        object->EnterEntry(ir.item);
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
        if (item(layer.status.item) == QLatin1String("0")) {
            bool switchOn = true;
            if (l != 0) {
                // A picture-in-picture layer stays off while the main layer shows the mosaic input.
                ST_ItemInfo main;
                record(kLayers[0].source.item, main);
                switchOn = main.Params.value(item(kLayers[0].source.item)) != QLatin1String("MOSAIC");
            }
            if (switchOn)
                setRow(layer.status, QStringLiteral("1"));
        }
        openChain({{layer.page, 0}, {pages::kLayerSettings, l}, {pages::kMainMenu, 2}}, true);
    }
    UpdateLayerLedStatus(m_currentLayer);
}

void MenuDirectory::keypadLayerLongEvent(KeypadEvent* e)
{
    const int l = layerOfKey(e->key());
    if (l < 0 || processor() == nullptr)
        return;
    if (item(kLayers[l].status.item) == QLatin1String("1"))
        setRow(kLayers[l].status, QStringLiteral("0"));
    UpdateLayerLedStatus(m_currentLayer);
}

void MenuDirectory::keypadScaleEvent(KeypadEvent*)
{
    if (processor() == nullptr || item(items::kMosaicStatus) == QLatin1String("1"))
        return;
    const QString lowest = item(items::kLowestLayer);
    if (lowest.toUInt() == 255)
        return;
    if (lowest == QLatin1String("0")) {
        const Layer& main = kLayers[0];
        setRow(main.scaling,
               item(main.scaling.item) == QLatin1String("0") ? QStringLiteral("2") : QStringLiteral("0"));
        return;
    }
    const int l = lowest == QLatin1String("1") ? 1 : lowest == QLatin1String("2") ? 2 : -1;
    if (l < 0)
        return;
    ST_ItemInfo scaling;
    record(kLayers[l].scaling.item, scaling);
    QString next = QStringLiteral("2");
    if (scaling.strCurValue != QLatin1String("0")) {
        // Full screen may be blocked for a picture-in-picture layer.
        if (scaling.Params1.value(QStringLiteral("0")) == QLatin1String("Disable"))
            return;
        next = QStringLiteral("0");
    }
    setRow(kLayers[l].scaling, next);
}

// ---------------------------------------------------------------------------------------------------------------
// Sources and digits

void MenuDirectory::keypadSourceEvent(KeypadEvent* e)
{
    const unsigned char s = GetSourceNum(e->key());
    if (s == 255 || processor() == nullptr)
        return;
    qDebug() << "m_currentLayer == " << m_currentLayer;
    if (pageObject(pages::kMainMenu) == nullptr)
        return;
    if (m_currentObj == pages::kMosaicSplit) {
        if (s == kSdiSource || s == kMosaicSource)
            return;
        setRow(itemRows::kArrangement, QString::number(s < 5 ? s : s - 1));
        return;
    }
    const bool sendingCard = item(items::kWorkingMode) == QLatin1String("2");
    int l = -1;
    if (sendingCard || m_currentLayer == 0 || m_currentLayer == kNoLayer)
        l = 0;
    else if (m_currentLayer == 1 || m_currentLayer == 2)
        l = m_currentLayer;
    if (l < 0)
        return;
    ST_ItemInfo source;
    record(kLayers[l].source.item, source);
    const QString value = QString::number(s);
    const auto it = source.Params1.constFind(value);
    if (it == source.Params1.cend() || *it == QLatin1String("Disable"))
        return;
    setRow(kLayers[l].source, value);
}

void MenuDirectory::keypadSourceLongEvent(KeypadEvent* e)
{
    const unsigned char s = GetSourceNum(e->key());
    if (s == 255 || processor() == nullptr || kSourcePages[s] == 0)
        return;
    if (s == kMosaicSource && item(items::kWorkingMode) == QLatin1String("2"))
        return;
    if (s == kSdiSource && !ParaProcess::bHaveSDI)
        return;
    // The mosaic input has the sixth row of the input settings.
    openChain({{kSourcePages[s], 0}, {pages::kInputSettings, s == kMosaicSource ? 5 : s}, {pages::kMainMenu, 3}},
              false);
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
    if (pageObject(pages::kMainMenu) == nullptr)
        return;
    if (m_currentObj == pages::kPresetSettings) {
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
    const QString fn = item(items::kFnFunction);
    qDebug() << "###MenuDirectory::keypadFnEvent:fn_mode=" << fn;
    if (fn == QLatin1String("0")) {
        leaveAndFlashFn(pages::kSynchronization,
                        {{pages::kSynchronization, 0}, {pages::kAdvancedSetting, 2}, {pages::kMainMenu, 7}});
    } else if (fn == QLatin1String("1")) {
        leaveAndFlashFn(pages::kHdmiOutput,
                        {{pages::kHdmiOutput, 0}, {pages::kAdvancedSetting, 3}, {pages::kMainMenu, 7}});
    } else if (fn == QLatin1String("2")) {
        const QString display = item(items::kDisplayMode);
        if (display == QLatin1String("3"))
            return;
        if (display == QLatin1String("2"))
            enterRow(itemRows::kNormal);
        else
            enterRow(itemRows::kFadeToBlack);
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
    const QString display = item(items::kDisplayMode);
    if (display == QLatin1String("3"))
        return;
    if (display == QLatin1String("1"))
        enterRow(itemRows::kNormal);
    else
        enterRow(itemRows::kFreeze);
}

void MenuDirectory::keypadTestEvent(KeypadEvent*)
{
    if (processor() == nullptr)
        return;
    const QString display = item(items::kDisplayMode);
    if (display == QLatin1String("1") || display == QLatin1String("2"))
        return;
    if (display == QLatin1String("3")) {
        qDebug() << "disp_mode == " << display;
        enterRow(itemRows::kNormal);
        if (m_currentObj != pages::kDisplayControl)
            openChain({{pages::kDisplayControl, 0}, {pages::kMainMenu, 6}}, false);
        return;
    }
    enterRow(itemRows::kTestPattern);
    const QString kind = item(items::kPatternGroup);
    for (const Pattern& p : kPatterns) {
        if (kind == QLatin1String(p.kind))
            setRow(p.pattern, item(p.pattern.item));
    }
    if (m_currentObj != pages::kTestPattern)
        openChain({{pages::kTestPattern, 0}, {pages::kDisplayControl, 3}, {pages::kMainMenu, 6}}, false);
}

void MenuDirectory::keypadPresetEvent(KeypadEvent* e)
{
    if (m_currentObj == pages::kPresetSettings) {
        ReturnToMainWindows(e);
        return;
    }
    if (openChain({{pages::kPresetSettings, 0}, {pages::kMainMenu, 4}}, false))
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
    MenuDirectory* main = pageObject(pages::kMainMenu);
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
        enLedStatus state = item(kLayers[i].status.item) == QLatin1String("0") ? LED_OFF : LED_ON;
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
    const bool sendingCard = item(items::kWorkingMode) == QLatin1String("2");
    for (int s = 0; s < kSources; ++s) {
        bool inUse = false;
        for (const Layer& layer : kLayers) {
            if (item(layer.status.item) != QLatin1String("0") && item(layer.source.item).toInt() == s)
                inUse = true;
        }
        enLedStatus state = LED_OFF;
        if (item(items::kSlotTimingState + items::kSlotStride * s) == QLatin1String("3"))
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
