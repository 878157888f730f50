#include "menutree.h"

#include "startupscreens.h"

#include "devicepath.h"
#include "directoryengineer.h"
#include "menuconfig_names.h"
#include "menurows.h"
#include "modaldialog.h"
#include "proto3rdreceiveparse.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QTest>

#include <sys/stat.h>

namespace zorv::fpxtest {

namespace {

using ZORV::mi;

QString num(int v) { return QString::number(v); }

// Decides which parentless widgets deleteMenus() may delete. A row class that is missing from this
// list stays alive after the pages are gone. RecordingRow is left out on purpose of ownership:
// MenuTree holds those in m_recording, and deleting them here as well would free them twice.
bool isRowWidget(const QObject* o)
{
    using namespace ZORV;
    return dynamic_cast<const typebutton*>(o) != nullptr || dynamic_cast<const typeinformation*>(o) != nullptr
           || dynamic_cast<const typeapply*>(o) != nullptr || dynamic_cast<const typestringcombox*>(o) != nullptr
           || dynamic_cast<const typeicocombox*>(o) != nullptr || dynamic_cast<const typeintadjust*>(o) != nullptr
           || dynamic_cast<const typeipadjust*>(o) != nullptr || dynamic_cast<const typefloatadjust*>(o) != nullptr
           || dynamic_cast<const typecheckitem*>(o) != nullptr || dynamic_cast<const typemainbutton*>(o) != nullptr
           || dynamic_cast<const typetip*>(o) != nullptr || dynamic_cast<const typemosaic*>(o) != nullptr
           || dynamic_cast<const typeapplyreset*>(o) != nullptr
           || dynamic_cast<const typetwostringcombox*>(o) != nullptr || dynamic_cast<const typefourpic*>(o) != nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// RecordingRow

RecordingRow::RecordingRow(int objectIndex) : ZorvUiObject(static_cast<ZORV::ENUM_ObjectIndex>(objectIndex)) {}

// Goes to the one shared journal, so calls to different rows and pages can be compared by their
// order. Row 12 asked for EscEntry(5) gives "row12.EscEntry(5)".
void RecordingRow::note(const QString& call) { journal().add(QStringLiteral("row%1.%2").arg(objectIndex()).arg(call)); }

bool RecordingRow::CurrentItemEnabled()
{
    note(QStringLiteral("CurrentItemEnabled()"));
    return enabled;
}

void RecordingRow::EnterEntry(ZORV::ENUM_MenuIndex index, QWidget* page, unsigned char editing, unsigned char flag)
{
    // A null page, or a widget that is not a ZorvObject, is written as page-1.
    const auto* p = dynamic_cast<const ZORV::ZorvObject*>(page);
    note(QStringLiteral("EnterEntry(%1,page%2,%3,%4)")
             .arg(index)
             .arg(p != nullptr ? p->objectIndex() : -1)
             .arg(editing)
             .arg(flag));
}

void RecordingRow::EnterEntry(ZORV::ENUM_MenuIndex index, unsigned char editing, unsigned char flag)
{
    note(QStringLiteral("EnterEntry(%1,%2,%3)").arg(index).arg(editing).arg(flag));
}

void RecordingRow::EnterEntry(ZORV::ENUM_MenuIndex index) { note(QStringLiteral("EnterEntry(%1)").arg(index)); }

void RecordingRow::UpdateTagName(ZORV::ENUM_MenuIndex index, QString text)
{
    note(QStringLiteral("UpdateTagName(%1,%2)").arg(index).arg(text));
}

void RecordingRow::UpdateALLUI(ZORV::ENUM_MenuIndex index) { note(QStringLiteral("UpdateALLUI(%1)").arg(index)); }

void RecordingRow::EscEntry(ZORV::ENUM_MenuIndex index) { note(QStringLiteral("EscEntry(%1)").arg(index)); }

void RecordingRow::EscEntry(ZORV::ENUM_MenuIndex index, unsigned char flag)
{
    note(QStringLiteral("EscEntry(%1,%2)").arg(index).arg(flag));
}

void RecordingRow::UpEntry(ZORV::ENUM_MenuIndex index) { note(QStringLiteral("UpEntry(%1)").arg(index)); }

void RecordingRow::UpEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed)
{
    // The flag is static and may change once the call returns, so it is copied while the knob step
    // is being delivered. Only the value of the latest step is kept.
    rotateFlagSeen = ZORV::MenuDirectory::RotateFlg;
    note(QStringLiteral("UpEntry(%1,%2)").arg(index).arg(speed));
}

// Writes the journal before touching the speed, so the entry shows the speed the page passed in.
// Since speed is a reference, setting it to 0 tells the caller that the row used the step itself.
// With consumeSteps at 2, the first two steps come back with speed 0 and the third comes back
// unchanged. Up and down steps draw on the same counter.
void RecordingRow::UpEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed, bool edge)
{
    note(QStringLiteral("UpEntry(%1,%2,%3)").arg(index).arg(speed).arg(edge ? "edge" : "inside"));
    if (consumeSteps > 0) {
        --consumeSteps;
        speed = 0;
    }
}

void RecordingRow::DownEntry(ZORV::ENUM_MenuIndex index) { note(QStringLiteral("DownEntry(%1)").arg(index)); }

void RecordingRow::DownEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed)
{
    rotateFlagSeen = ZORV::MenuDirectory::RotateFlg;
    note(QStringLiteral("DownEntry(%1,%2)").arg(index).arg(speed));
}

void RecordingRow::DownEntry(ZORV::ENUM_MenuIndex index, unsigned char& speed, bool edge)
{
    note(QStringLiteral("DownEntry(%1,%2,%3)").arg(index).arg(speed).arg(edge ? "edge" : "inside"));
    if (consumeSteps > 0) {
        --consumeSteps;
        speed = 0;
    }
}

void RecordingRow::NumberEntry(ZORV::ENUM_MenuIndex index, unsigned char digit)
{
    note(QStringLiteral("NumberEntry(%1,%2)").arg(index).arg(digit));
}

void RecordingRow::ChangeStyleEntry(ZORV::ENUM_MenuIndex index, unsigned char style)
{
    note(QStringLiteral("ChangeStyleEntry(%1,%2)").arg(index).arg(style));
}

void RecordingRow::SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode)
{
    note(QStringLiteral("SetParaEntry(%1,%2,%3)").arg(index).arg(value).arg(mode));
}

// ---------------------------------------------------------------------------------------------------------------
// MenuTree

MenuTree::MenuTree() { build(QString(), false); }

MenuTree::MenuTree(const QString& translations, bool english) { build(translations, english); }

// Shared body of both constructors. The order is fixed by what each step reads: device files and
// translation files first, then the store, protocol, windows and processor, then the start-up
// sequence, which needs pointers to all of them. The logs are emptied last, so a test sees only
// what it causes itself.
void MenuTree::build(const QString& translations, bool english)
{
    static VirtualClock* const clock = new VirtualClock; // as PanelWorld: the timer thread reads the test's clock
    (void)clock;
    resetScreenState();
    // A copy of the whole dialog table is kept and put back by the destructor, so a test may edit
    // entries without affecting the next one.
    m_dialogs = ZORV::g_dialogConfig;
    ZORV::Proto3rdReceiveParse::inputSourceCode.clear();
    ZORV::ParaProcess::init_20m_flg = false;
    ZORV::ParaProcess::bHaveSDI = true;
    ZORV::ParaProcess::m_CopySceneNum = 0;
    ::mkdir(root.at("/dev").c_str(), 0755);
    ::mkfifo(root.at("/dev/keypad0").c_str(), 0666);
    KeyEvent::getInstance();
    // The key driver is a single instance that outlives each tree. It is reset before it is
    // initialised on this root's FIFO, otherwise it would carry over state from the test before.
    KeyEvent::ResetForTest();
    KeyEvent::getInstance()->InitKeyDriver(qApp);
    zorv::makeDirs(root.at("/usr/zorv/etc/fpx/config"), 0755);
    for (const char* file : {"fpx_EN.qm", "fpx_ZH.qm"}) {
        if (!translations.isEmpty())
            QFile::copy(translations + QLatin1Char('/') + QLatin1String(file),
                        QString::fromStdString(root.at("/usr/zorv/etc/fpx/config/")) + QLatin1String(file));
    }

    store = std::make_unique<ZORV::MenuAnalysis>(ZORV::ENUM_MENUANALYSIS, nullptr);
    proto = std::make_unique<FakeProto3rd>();
    home = std::make_unique<MainWindow>(ZORV::ENUM_MAINWINDOW);
    page2 = std::make_unique<MainWindow2>(ZORV::ENUM_MAINWINDOW2);
    fibre = std::make_unique<MainWindowFiber>(ZORV::ENUM_MAINWINDOW_FIBER);
    processor = std::make_unique<ZORV::ParaProcess>(ZORV::ENUM_PARAPROCESS);
    ZORV::StartupScreens screens;
    GivenHomeWindows homes(&screens);
    homes.windows[0] = home.get();
    homes.windows[1] = page2.get();
    homes.windows[2] = fibre.get();
    StandInLink link;
    link.objects[ZORV::ENUM_PROTOCOINTERFER_3RD] = proto.get();

    // The program's start-up order up to the built home windows, with the values a video controller's flash
    // gives in place of the flash read.
    ZORV::StartupParts parts;
    parts.link = &link;
    parts.store = store.get();
    parts.processor = processor.get();
    parts.front = &tran;
    parts.homeWindows = &homes;
    // Writes through set(), which uses the processor, so the processor has to exist before the
    // sequence reaches this step.
    parts.readFlash = [this] {
        const std::pair<int, const char*> values[] = {
            {3210, "0"}, {1058, "60"}, {3091, "1"}, {2100, "1"}, {2101, "0"}, {2110, "0"}, {2111, "1"},
            {2120, "0"}, {2121, "2"}, {3390, "0"}, {3391, "0"}, {3392, "0"}, {3208, "0"}, {1040, "0"}, {2102, "0"},
        };
        for (const auto& v : values)
            set(v.first, QString::fromLatin1(v.second));
    };
    parts.createAllMenu = [this] { return built = ZORV::StartupScreens::CreateAllMenu(); };
    // Handed over only when translations were given; the plain constructor leaves the application
    // unset in the parts.
    if (!translations.isEmpty())
        parts.application = QCoreApplication::instance();
    ZORV::StartupSequence startup(parts);
    // The sequence is run in two parts. It pauses once the store is ready, so that the language
    // choice can be written before the later steps build any window.
    startup.Run(ZORV::StartupStep::Store);
    store->m_pUpdateTimer->stop();
    if (!translations.isEmpty()) {
        // The language as the first start's choice leaves it in the store.
        for (const auto& choice : {std::make_pair(1070, english), std::make_pair(1071, !english)}) {
            // The record is read, changed in its Choice field and written back whole, so its other
            // fields keep their values.
            ZORV::ST_ItemInfo record = item(choice.first);
            record.Choice = choice.second ? ZORV::SELECTED : ZORV::UNSELECTED;
            storeItem(choice.first, record);
        }
    }
    // Continues the same sequence object from where it paused, up to the built home windows.
    startup.Run(ZORV::StartupStep::HomeWindowsBuilt);
    homeReady = homes.initResults[0] && homes.initResults[1] && homes.initResults[2];
    // The sequence is a local object, so the pointer is saved here; the tree removes and deletes
    // the translator in its destructor.
    m_translator = startup.Translator();
    for (int p : {5, 6, 7}) {
        // Here root is the page, hiding the member of the same name. Linking the three pages to
        // the home window gives chain() an end and gives ESC a window to return to.
        if (ZORV::MenuDirectory* root = page(p))
            root->m_pparerentdirectory = home.get();
    }
    journal().clear();
    proto->log.clear();
}

// Takes the tree down in dependency order. Windows are hidden first and the registry is reset
// before the objects registered in it are deleted. Pages go before the home windows they name as
// parents, and the processor, protocol and store go last. The temporary root is the first member
// declared, so it outlives all of these.
MenuTree::~MenuTree()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    ZORV::ModalDialog::removeMessageBoxRunner();
    ZORV::g_dialogConfig = m_dialogs;
    ZORV::Proto3rdReceiveParse::inputSourceCode.clear();
    resetRegistry();
    deleteMenus();
    m_recording.clear();
    resetScreenState();
    KeyEvent::ResetForTest();
    home.reset();
    page2.reset();
    fibre.reset();
    processor.reset();
    proto.reset();
    store.reset();
    ZORV::ParaProcess::init_20m_flg = false;
    ZORV::ParaProcess::bHaveSDI = false;
    // Done after the windows are gone, because removing a translator makes Qt announce a language
    // change to the widgets that still exist.
    if (m_translator != nullptr) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
}

// Null when nothing is registered under the index, and also when the object there is not a menu
// page, such as a row or a home window.
ZORV::MenuDirectory* MenuTree::page(int index) const
{
    return dynamic_cast<ZORV::MenuDirectory*>(
        ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(index)));
}

// Everything is hidden before the page is looked up, so an index without a page leaves the screen
// empty. With a null parent the page keeps the parent it had.
void MenuTree::show(int index, QWidget* parent)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    ZORV::MenuDirectory* p = page(index);
    if (p == nullptr)
        return;
    if (parent != nullptr)
        p->m_pparerentdirectory = parent;
    p->show();
    p->activateWindow();
    // As PanelWorld::activate: the offscreen platform activates a shown window a little later.
    const bool active = QTest::qWaitForWindowActive(p);
    (void)active;
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(p);
    // Set after the pending events have run, so that nothing handled while the page was shown can
    // overwrite it.
    ZORV::MenuDirectory::m_currentObj = static_cast<ZORV::ENUM_ObjectIndex>(index);
}

// Looks for the target afresh on each call, so a key that opens another page sends the next key
// there. Visible top-level widgets that are not ZorvUiObjects are not counted.
bool MenuTree::key(unsigned char code, ZORV::KEY_TYPE type, unsigned char speed)
{
    QWidget* target = nullptr;
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && dynamic_cast<ZORV::ZorvUiObject*>(w) != nullptr) {
            target = w;
            ++shown;
        }
    }
    if (shown != 1)
        return false;
    QCoreApplication::postEvent(target, new KeypadEvent(type, code, speed, type == ZORV::KEY_LONG_PRESS));
    // Qt owns the posted event and deletes it after delivery. Only keypad events of this window
    // are flushed, so the key has been handled on return while other queued events stay queued.
    QCoreApplication::sendPostedEvents(target, KeypadEvent::kEventType);
    return true;
}

// A count of -3 posts three left presses, and 0 posts none. The result of key() is dropped, so a
// step that finds no single window is lost without notice.
void MenuTree::turn(int steps, unsigned char speed)
{
    const unsigned char code = steps < 0 ? ZORV::KEY_KNOB_LEFT : ZORV::KEY_KNOB_RIGHT;
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
        key(code, ZORV::KEY_PRESS, speed);
}

QStringList MenuTree::visible() const
{
    QStringList shown;
    for (int i = 0; i <= ZORV::ENUM_OBJECT_MAX; ++i) {
        const ZORV::ZorvObject* o = ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(i));
        // Rows are registered in the same pool; isWindow() leaves out those that sit inside a
        // page.
        if (o != nullptr && o->isWindow() && o->isVisible())
            shown << num(i);
    }
    return shown;
}

// Follows the parent pointers from the one visible window until it meets something that is not a
// menu page, which is written without a row.
QString MenuTree::chain() const
{
    const QStringList shown = visible();
    if (shown.size() != 1)
        return QString();
    QString text;
    const QWidget* at = ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(shown[0].toInt()));
    // The limit of eight hops ends the walk when pages name each other as parent, for instance
    // after a wrong show() call.
    for (int hops = 0; at != nullptr && hops < 8; ++hops) {
        if (!text.isEmpty())
            text += QLatin1Char('<');
        const auto* p = dynamic_cast<const ZORV::MenuDirectory*>(at);
        const auto* o = dynamic_cast<const ZORV::ZorvObject*>(at);
        if (p == nullptr) {
            text += o != nullptr ? num(o->objectIndex()) : QStringLiteral("?");
            break;
        }
        text += QStringLiteral("%1:%2").arg(p->objectIndex()).arg(p->CurrentRow());
        at = p->m_pparerentdirectory;
    }
    return text;
}

// The tree owns the recorder and the pool holds a plain pointer to it. A second call for the same
// index deletes the earlier recorder, so pointers returned before become invalid. The built row is
// not deleted here.
RecordingRow* MenuTree::record(int objectIndex)
{
    auto& slot = m_recording[objectIndex];
    slot = std::make_unique<RecordingRow>(objectIndex);
    ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(objectIndex), slot.get());
    return slot.get();
}

// Stores a value by way of the processor, whereas storeItem() writes a complete record straight
// into the store.
void MenuTree::set(int index, const QString& v)
{
    processor->SetParaToXml(v, mi(index), ZORV::ENUM_MODE_STORE_ONLY);
}

QString MenuTree::value(int index) const { return processor->GetParaFromIndex(mi(index)); }

ZORV::ST_ItemInfo MenuTree::item(int index) const
{
    ZORV::ST_ItemInfo r;
    store->GetMenuItem(mi(index), r);
    return r;
}

void MenuTree::storeItem(int index, const ZORV::ST_ItemInfo& record)
{
    // The store gets a copy, so the caller's record cannot be changed by the update.
    ZORV::ST_ItemInfo copy = record;
    store->updataMenuItem(mi(index), copy);
}

// A number past the end of the table reads as off. Negative numbers are not checked and must not
// be passed.
ZORV::enLedStatus MenuTree::led(int number) const
{
    const QList<ZORV::LedStatus> saved = KeyEvent::SavedLedTableForTest();
    const QList<ZORV::LedStatus> shown = KeyEvent::LedTableForTest();
    // While the number keys are lit the other LEDs keep their states in the saved table.
    const bool lit = KeyEvent::NumberLightingForTest();
    const QList<ZORV::LedStatus>& table = lit ? saved : shown;
    return number < table.size() ? table[number].state : ZORV::LED_OFF;
}

QString MenuTree::layerLeds() const
{
    // Indexed by the numeric LED state, so the names must stay in the order of the enum's values
    // 0, 1 and 2.
    static const char* const kNames[] = {"off", "on", "blink"};
    QStringList states;
    for (int i = 0; i < 3; ++i)
        states << QString::fromLatin1(kNames[led(i)]);
    return states.join(',');
}

// Stops at the first page that cannot be built; pages visited before that stay visited. The
// visitor must not change the configuration table, because it is being iterated.
bool forEachMenuPage(MenuTree& tree, const std::function<void(int configuration, ZORV::MenuDirectory* page)>& visit)
{
    for (auto c = ZORV::g_config.constBegin(); c != ZORV::g_config.constEnd(); ++c) {
        const ZORV::ST_MenuConfig& config = c.value();
        if (config.items.isEmpty() || config.title.isEmpty())
            continue;
        ZORV::MenuDirectory* page = tree.page(config.pageObjectIndex);
        // Several configurations can share one page object, so the title is compared too. When the
        // registered page carries another title it belongs to another configuration, and the
        // wanted one is built.
        if (page == nullptr || page->TitleKey() != config.title) {
            page = ZORV::DirectoryEngineer::buildMenu(c.key());
            if (page == nullptr)
                return false;
            for (QWidget* w : QApplication::topLevelWidgets())
                w->hide();
            // Unlike tree.show(), this branch neither activates the page nor makes it the page
            // entered last.
            page->show();
            QCoreApplication::processEvents();
        } else {
            tree.show(config.pageObjectIndex);
        }
        visit(c.key(), page);
    }
    return true;
}

// Deletes every top-level menu page, whoever made it. It must therefore not run while smart
// pointers still own such pages, as they do in PanelWorld.
void deleteMenus()
{
    // Widgets already passed to deleteLater() are removed first, so they are not in the lists
    // taken below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (dynamic_cast<ZORV::MenuDirectory*>(w) != nullptr)
            delete w;
    }
    // The list is taken again because deleting a page also deletes the rows inside it; what is
    // still top-level now never got a parent or lost it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (isRowWidget(w))
            delete w;
    }
}

} // namespace zorv::fpxtest
