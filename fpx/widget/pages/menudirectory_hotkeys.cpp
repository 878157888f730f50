// The panel's hot keys on a menu page (layer, scale, source, digits, Fn, freeze, test, preset), the way home, and
// the layer and source key LEDs. Every change goes through the row that shows the parameter, as if the user had
// edited that row.

#include "menudirectory.h"

#include "hotkeyrules.h"
#include "keyevent.h"
#include "mainwindow.h"
#include "menuanalysis.h"
#include "paraprocess.h"

#include <QApplication>
#include <QDebug>

namespace ZORV {

namespace {

using hotkeys::item;
using hotkeys::processor;

constexpr int kSources = 8;
// Both constants are zero-based input numbers as GetSourceNum gives them, and the same numbers
// index kSourcePages. Keep the three in step: entry 4 is the SDI page and entry 7 the mosaic page.
constexpr unsigned char kMosaicSource = 7;
constexpr unsigned char kSdiSource = 4;

// A layer's position in kLayers (0 main, 1 and 2 the PIPs) is also its value in m_currentLayer and
// its row on the layer settings page, so the order can't be changed in one place alone.
struct Layer {
    int page;
    int cropPage; // the page its crop entry opens
};
constexpr Layer kLayers[3] = {
    {pages::kMainLayer, pages::kMainCrop}, {pages::kPip1, pages::kPip1Crop}, {pages::kPip2, pages::kPip2Crop}};

// The page of a source held long (none for the optical inputs 5 and 6).
constexpr int kSourcePages[kSources] = {pages::kHdmi1, pages::kHdmi2, pages::kDvi1, pages::kDvi2,
                                        pages::kSdi,   0,             0,            pages::kMosaicSplit};

MenuDirectory* pageObject(int index)
{
    return dynamic_cast<MenuDirectory*>(ZorvObject::GetObjectFromPool(static_cast<ENUM_ObjectIndex>(index)));
}


} // namespace

// 255 stands for a key without a digit. 0 is a real digit, so callers must compare with 255 rather
// than test for zero.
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

// The chain runs from the page to show up to the top page, each link holding a page and the row to
// select on it. With {kHdmiOutput, 0}, {kAdvancedSetting, 3}, {kMainMenu, 7} the HDMI output page
// appears, ESC leads to the advanced settings on row 3, and the next ESC to the main menu on row
// 7.
bool MenuDirectory::openChain(const QList<QPair<int, int>>& chain, bool keepLayer)
{
    // All pages are looked up before anything is changed, so a missing one returns false with
    // parents, rows and the visible page as they were.
    QList<MenuDirectory*> pages;
    for (const auto& link : chain) {
        MenuDirectory* p = pageObject(link.first);
        if (p == nullptr)
            return false;
        pages.append(p);
    }
    for (int i = 0; i < pages.size(); ++i) {
        // The last page of the chain keeps the parent it already has.
        if (i + 1 < pages.size())
            pages[i]->m_pparerentdirectory = pages[i + 1];
        pages[i]->SetCurrentRow(static_cast<unsigned char>(chain[i].second));
    }
    // Hiding comes first: if the chain starts with this very page, the show that follows leaves it
    // visible.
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
    const int l = hotkeys::layerOfKey(e->key());
    if (l < 0 || processor() == nullptr)
        return;
    const Layer& layer = kLayers[l];
    // A second press of the key on the layer's own page or its crop page goes home, so the key
    // works as a toggle.
    if (m_currentObj == layer.page || m_currentObj == layer.cropPage) {
        ReturnToMainWindows(e);
        m_currentLayer = kNoLayer;
    } else {
        // The layer must be set before openChain, which is told to keep it and lights the layer
        // LEDs from it.
        m_currentLayer = static_cast<unsigned char>(l);
        hotkeys::switchLayerOn(l);
        openChain({{layer.page, 0}, {pages::kLayerSettings, l}, {pages::kMainMenu, 2}}, true);
    }
    UpdateLayerLedStatus(m_currentLayer);
}

void MenuDirectory::keypadLayerLongEvent(KeypadEvent* e)
{
    const int l = hotkeys::layerOfKey(e->key());
    if (l < 0 || processor() == nullptr)
        return;
    hotkeys::switchLayerOff(l);
    UpdateLayerLedStatus(m_currentLayer);
}

void MenuDirectory::keypadScaleEvent(KeypadEvent*) { hotkeys::toggleScaling(); }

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
    // On the mosaic page the source keys pick the arrangement instead of a source. Input 4 is left
    // out, so the inputs above it move down by one: 3 gives "3", 5 gives "4" and 6 gives "5".
    if (m_currentObj == pages::kMosaicSplit) {
        if (s == kSdiSource || s == kMosaicSource)
            return;
        hotkeys::setRow(itemRows::kArrangement, QString::number(s < 5 ? s : s - 1));
        return;
    }
    // Working mode "2" sends the source to layer 0 whatever layer is current, and so does having
    // no current layer. Any other unexpected layer value leaves l at -1 and the key does nothing.
    const bool sendingCard = item(items::kWorkingMode) == QLatin1String("2");
    int l = -1;
    if (sendingCard || m_currentLayer == 0 || m_currentLayer == kNoLayer)
        l = 0;
    else if (m_currentLayer == 1 || m_currentLayer == 2)
        l = m_currentLayer;
    if (l >= 0)
        hotkeys::chooseSource(l, s);
}

void MenuDirectory::keypadSourceLongEvent(KeypadEvent* e)
{
    // The 255 test must come before kSourcePages is indexed, as the table has only eight entries.
    // A zero entry means that holding the key does nothing.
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
    MenuAnalysis* store = hotkeys::itemStore();
    ParaProcess* process = processor();
    if (store == nullptr || process == nullptr)
        return;
    // The digit goes to the row under the cursor. The return value of GetItemEnable isn't looked
    // at, so the row counts as enabled unless the call sets the flag to false.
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
    // On the preset page a digit loads a preset at once, without going through the row.
    // QuickLoadScene gets a zero-based number: key 1 gives 0, key 9 gives 8 and key 0 gives 9.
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
    const unsigned char led = static_cast<unsigned char>(keyInfo(KEY_FN).led);
    KeyEvent::SendLedCommandOnce(led, LED_ON);
    // Pressing Fn on the page it leads to goes home instead of opening the page again.
    // ReturnToMainWindows can take a null event because keypadEScEvent never reads its argument.
    if (m_currentObj == target)
        ReturnToMainWindows(nullptr);
    else if (!openChain(chain, false))
        return;
    hotkeys::keyClickOff(led);
}

void MenuDirectory::keypadFnEvent(KeypadEvent* e)
{
    if (processor() == nullptr)
        return;
    qDebug() << "###MenuDirectory::keypadFnEvent:fn_mode=" << item(items::kFnFunction);
    // The user's setting decides what Fn does. Freeze and test pattern run the handlers of their
    // own keys, so both ways in behave alike.
    switch (hotkeys::fnAction()) {
    case hotkeys::FnAction::Synchronisation:
        leaveAndFlashFn(pages::kSynchronization,
                        {{pages::kSynchronization, 0}, {pages::kAdvancedSetting, 2}, {pages::kMainMenu, 7}});
        break;
    case hotkeys::FnAction::HdmiOutput:
        leaveAndFlashFn(pages::kHdmiOutput,
                        {{pages::kHdmiOutput, 0}, {pages::kAdvancedSetting, 3}, {pages::kMainMenu, 7}});
        break;
    case hotkeys::FnAction::Black:
        hotkeys::toggleBlack();
        break;
    case hotkeys::FnAction::Freeze:
        keypadFreezeEvent(e);
        break;
    case hotkeys::FnAction::TestPattern:
        keypadTestEvent(e);
        break;
    case hotkeys::FnAction::None:
        break;
    }
}

void MenuDirectory::keypadFreezeEvent(KeypadEvent*)
{
    if (processor() != nullptr)
        hotkeys::toggleFreeze();
}

void MenuDirectory::keypadTestEvent(KeypadEvent*)
{
    if (processor() == nullptr)
        return;
    // The step returned by testKey decides which page follows. A page already current isn't opened
    // again, which would put its cursor back on row 0.
    switch (hotkeys::testKey()) {
    case hotkeys::TestStep::BackToNormal:
        qDebug() << "disp_mode == " << item(items::kDisplayMode);
        if (m_currentObj != pages::kDisplayControl)
            openChain({{pages::kDisplayControl, 0}, {pages::kMainMenu, 6}}, false);
        break;
    case hotkeys::TestStep::PatternOn:
        if (m_currentObj != pages::kTestPattern)
            openChain({{pages::kTestPattern, 0}, {pages::kDisplayControl, 3}, {pages::kMainMenu, 6}}, false);
        break;
    case hotkeys::TestStep::None:
        break;
    }
}

void MenuDirectory::keypadPresetEvent(KeypadEvent* e)
{
    if (m_currentObj == pages::kPresetSettings) {
        ReturnToMainWindows(e);
        return;
    }
    // The digit LEDs are lit only once the page has opened, because the digits then choose
    // presets.
    if (openChain({{pages::kPresetSettings, 0}, {pages::kMainMenu, 4}}, false))
        KeyEvent::LightNumber(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Home

void MenuDirectory::ReturnToMainWindows(KeypadEvent* e)
{
    enablePresetOfCopy();
    // The page on screen may be another one than this, so the active window is asked. The ESC it
    // gets ends a running edit in the regular way, or, without an edit, moves to its parent.
    if (auto* active = dynamic_cast<MenuDirectory*>(QApplication::activeWindow())) {
        KeypadEvent esc(KEY_RELEASE, KEY_ESC, 1, false);
        active->keypadEScEvent(&esc);
        active->hide();
        // The window the ESC brought up; the platform may make it the active one only later.
        QWidget* after = QApplication::activeWindow();
        if (after == active || after == nullptr)
            after = active->m_pparerentdirectory;
        // The page that ESC brought up is only a stop on the way and is hidden too, but the main
        // window has to stay.
        if (after != nullptr && dynamic_cast<MainWindow*>(after) == nullptr)
            after->hide();
    }
    MenuDirectory* main = pageObject(pages::kMainMenu);
    if (main == nullptr)
        return;
    // The last step is an ESC on the main menu page, which shows that page's own parent.
    main->keypadEScEvent(e);
    m_currentLayer = kNoLayer;
    UpdateLayerLedStatus(kNoLayer);
}

// ---------------------------------------------------------------------------------------------------------------
// LEDs

int MenuDirectory::UpdateLayerLedStatus(unsigned char layer) { return hotkeys::refreshLayerLeds(layer) ? 1 : 0; }

bool MenuDirectory::UpdateSourceLedStatus() { return hotkeys::refreshSourceLeds(); }

} // namespace ZORV
