#include "screens.h"

#include "dialog_devcheckwin.h"
#include "dialog_factory.h"
#include "dialog_msgbox.h"
#include "globaltimer.h"
#include "keyevent.h"
#include "modaldialog.h"
#include "startupscreens.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>

#include <sys/stat.h>

namespace zorv::fpxtest {

namespace {

QString num(int v) { return QString::number(v); }

ZORV::ENUM_MenuIndex item(int index) { return static_cast<ZORV::ENUM_MenuIndex>(index); }

} // namespace

// One list for pages, rows and the processor, so a test can check the order of calls between them.
// It lives for the whole run and is emptied by resetScreenState().
CallLog& journal()
{
    static CallLog log;
    return log;
}

FakeMenuDirectory::FakeMenuDirectory(ZORV::ENUM_ObjectIndex index, int rows) : MenuDirectory(index)
{
    // The table gets rows without any content, enough for the page to have a current row to move.
    m_tableWidget->setRowCount(rows);
    resize(320, 240);
}

// The page hides before its parent shows, so the two are not on screen together. With no parent,
// nothing is shown in its place.
void FakeMenuDirectory::keypadEScEvent(KeypadEvent*)
{
    journal().add(QStringLiteral("page%1.ESC").arg(objectIndex()));
    hide();
    if (m_pparerentdirectory != nullptr)
        m_pparerentdirectory->show();
}

// Records the request and leaves the LEDs untouched, so LED changes seen in a test come from other
// code.
int FakeMenuDirectory::UpdateLayerLedStatus(unsigned char layer)
{
    journal().add(QStringLiteral("page%1.UpdateLayerLedStatus(%2)").arg(objectIndex()).arg(layer));
    return 0;
}

int FakeMenuDirectory::tableRow() const { return m_tableWidget->currentRow(); }

ScreenRow::ScreenRow(ZORV::ENUM_ObjectIndex index) : ZorvUiObject(index) {}

void ScreenRow::EnterEntry(ZORV::ENUM_MenuIndex index)
{
    journal().add(QStringLiteral("row%1.EnterEntry(%2)").arg(objectIndex()).arg(index));
}

void ScreenRow::SetParaEntry(ZORV::ENUM_MenuIndex index, QString value, ZORV::ENUM_MODE_SET_XML mode)
{
    journal().add(QStringLiteral("row%1.SetParaEntry(%2,%3,%4)").arg(objectIndex()).arg(index).arg(value).arg(mode));
}

void ScreenParaProcess::SetParaToXml(QString value, ZORV::ENUM_MenuIndex index, ZORV::ENUM_MODE_SET_XML mode)
{
    // The base fake handles the value first; the journal entry then places the call among those of
    // the pages and rows.
    FakeParaProcess::SetParaToXml(value, index, mode);
    journal().add(QStringLiteral("SetParaToXml(%1,%2,%3)").arg(value).arg(index).arg(mode));
}

// Passes the request to the base fake and then decides whether a real box appears. Null means no
// box: the entry is not flagged, is not of type 2, or is held back during a factory step.
dialog_msgBox* ScreenParaProcess::CreateDialog(ZORV::ENUM_MenuIndex key, const QString& text)
{
    FakeParaProcess::CreateDialog(key, text);
    const ZORV::ST_DialogInfo info = ZORV::g_dialogConfig.value(key);
    if (!info.flag || info.type != 2)
        return nullptr;
    // While the main menu is registered and a factory step is running, 3411 is the only key that
    // still gets a box.
    if (GetObjectFromPool(ZORV::ENUM_MAIN_MENU) != nullptr && Factory::m_cur_step != FACTORY_STEP_NONE && key != 3411)
        return nullptr;
    return new dialog_msgBox(this, info.text, static_cast<ZORV::ENUM_MsgBoxBtnType>(info.buttonType),
                             static_cast<unsigned int>(info.timeout), text);
}

// Counts the request and starts no timer, so no rewrite happens behind a test's back.
void ScreenMenuAnalysis::RestartUpdateXmlTimer(int ms)
{
    log.add(QStringLiteral("RestartUpdateXmlTimer(%1)").arg(ms));
    ++restarts;
}

// Installs a callback that answers dialogs in place of a user. It captures this object, so the
// object must stay at its address until the destructor removes the callback. Only one instance
// should exist at a time, since the destructor clears whatever answer is installed.
DialogAnswers::DialogAnswers()
{
    ZORV::ModalDialog::setAnswer([this](QDialog* dialog, int key) {
        // Dialogs other than message boxes keep the empty text and the button type -1.
        Shown s {key, QString(), -1, ZORV::ModalDialog::depth()};
        if (auto* box = qobject_cast<dialog_msgBox*>(dialog)) {
            s.text = box->message();
            s.buttonType = box->buttonType();
        }
        // Noted before the answer's action runs, so a dialog opened from within that action is
        // listed after the outer one.
        shown.append(s);
        const auto it = byKey.find(key);
        // A dialog nobody scripted gets the result 2.
        if (it == byKey.end())
            return 2;
        // Copied, because the action may itself change the table of answers and so invalidate the
        // iterator.
        const Answer answer = it->second;
        if (answer.during)
            answer.during(dialog);
        return answer.result;
    });
}

DialogAnswers::~DialogAnswers() { ZORV::ModalDialog::setAnswer(nullptr); }

QList<int> DialogAnswers::keys() const
{
    QList<int> k;
    for (const Shown& s : shown)
        k.append(s.key);
    return k;
}

QStringList DialogAnswers::texts() const
{
    QStringList t;
    for (const Shown& s : shown)
        t.append(s.text);
    return t;
}

// The deepest nesting seen so far: depths 1, 2 and 1 give 2. It is 0 when no dialog was shown.
int DialogAnswers::maxDepth() const
{
    int depth = 0;
    for (const Shown& s : shown)
        depth = std::max(depth, s.depth);
    return depth;
}

namespace {

// Names a picture by comparing its pixels with the images in the resources. An empty string means
// there is no picture, "?" a picture that matches none of them. ":/resource/image/menu/a.png"
// would be returned as "menu/a.png". When two files hold the same pixels, the first one met is
// reported.
QString pictureWith(const QImage& image)
{
    if (image.isNull())
        return QString();
    // Both sides are brought to one pixel format, otherwise equal pictures stored in different
    // formats would not match.
    const QImage wanted = image.convertToFormat(QImage::Format_ARGB32);
    QDirIterator it(QStringLiteral(":/resource/image"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QImage candidate(path);
        if (!candidate.isNull() && candidate.convertToFormat(QImage::Format_ARGB32) == wanted)
            return path.mid(QStringLiteral(":/resource/image/").size());
    }
    return QStringLiteral("?");
}

} // namespace

// A widget that does not fill its background gives an empty string even if its palette holds a
// picture, because that picture is not painted.
QString backgroundOf(const QWidget* widget)
{
    if (!widget->autoFillBackground())
        return QString();
    return pictureWith(widget->palette().brush(widget->backgroundRole()).textureImage());
}

QString pixmapOf(const QLabel* label)
{
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
    const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
#else
    // This older form returns a pointer, which is null for a label without a pixmap, so it is
    // checked before it is copied.
    const QPixmap pixmap = label->pixmap() == nullptr ? QPixmap() : *label->pixmap();
#endif
    return pixmap.isNull() ? QString() : pictureWith(pixmap.toImage());
}

// Returns the screens' static state to that of a fresh start. The pointers are set to null after
// deletion, so calling it twice in a row does no harm. It also empties the journal, so recorded
// calls have to be read before.
void resetScreenState()
{
    delete ZORV::MenuDirectory::m_factory;
    ZORV::MenuDirectory::m_factory = nullptr;
    delete ZORV::MenuDirectory::m_win;
    ZORV::MenuDirectory::m_win = nullptr;
    ZORV::MenuDirectory::m_currentObj = ZORV::ENUM_OBJECT_NONE;
    ZORV::MenuDirectory::m_currentLayer = ZORV::MenuDirectory::kNoLayer;
    ZORV::MenuDirectory::bSetScreenBrightness = false;
    Factory::m_cur_step = FACTORY_STEP_NONE;
    Factory::InputSoureStable = false;
    Factory::InputTestNumCur = 0;
    {
        // The map is guarded by its own mutex; the inner block releases it before the other resets
        // run.
        std::lock_guard<std::mutex> lock(DevCheckWin::m_mapMutex);
        DevCheckWin::m_mapDevChkItems.clear();
    }
    DevCheckWin::test_flg = false;
    MainWindow::ResetForTest();
    ZORV::GlobalTimer::getInstance()->ResetForTest();
    journal().clear();
}

PanelWorld::PanelWorld()
{
    // The timer service's thread reads the device clock; with the test's clock it never reads the environment,
    // which each test's device root changes. Installed once for the rest of the run.
    static VirtualClock* const clock = new VirtualClock;
    (void)clock;
    resetScreenState();
    ::mkdir(root.at("/dev").c_str(), 0755);
    ::mkfifo(root.at("/dev/keypad0").c_str(), 0666);
    KeyEvent::getInstance();
    KeyEvent::ResetForTest();
    KeyEvent::getInstance()->InitKeyDriver(qApp);

    // These items get complete records copied from the default table, since a bare value would
    // lack their other fields.
    for (int index : {2101, 2112, 2122, 3232})
        store.records.insert(item(index), ZORV::g_MenuXmlConfig.value(item(index)));

    const std::pair<int, const char*> values[] = {
        {3210, "0"}, {1058, "60"}, {3091, "1"}, {2100, "1"}, {2101, "0"}, {2110, "0"}, {2111, "1"},
        {2120, "0"}, {2121, "2"}, {3390, "0"}, {3391, "0"}, {3392, "0"}, {3208, "0"}, {1040, "0"},
        {2102, "0"}, {2326, "3"}, {2327, "1"}, {2328, "2"},
    };
    // Has to happen before the windows are built and the sequence runs, so that they start from
    // these values.
    for (const auto& v : values)
        setItem(v.first, QString::fromLatin1(v.second));

    home.reset(new MainWindow(ZORV::ENUM_MAINWINDOW));
    page2.reset(new MainWindow2(ZORV::ENUM_MAINWINDOW2));
    fibre.reset(new MainWindowFiber(ZORV::ENUM_MAINWINDOW_FIBER));
    ZORV::StartupScreens screens;
    GivenHomeWindows homes(&screens);
    homes.windows[0] = home.get();
    homes.windows[1] = page2.get();
    homes.windows[2] = fibre.get();
    StandInLink link;
    link.objects[ZORV::ENUM_PROTOCOINTERFER_3RD] = &proto;

    // The program's start-up order up to the built home windows; the menu pages 5, 6 and 7 are stand-ins.
    ZORV::StartupParts parts;
    parts.link = &link;
    parts.store = &store;
    parts.processor = &process;
    parts.front = &tran;
    parts.homeWindows = &homes;
    parts.createAllMenu = [this] {
        for (int index : {5, 6, 7})
            addPage(index);
        return true;
    };
    ZORV::StartupSequence(parts).Run(ZORV::StartupStep::HomeWindowsBuilt);
    // The results sit in a local object that ends with the constructor, so they are copied to the
    // member.
    for (int n = 0; n < 3; ++n)
        initResults[n] = homes.initResults[n];
    // Drops what start-up itself recorded; a test begins with empty logs.
    journal().clear();
    process.log.clear();
    store.log.clear();
}

// Hides the windows and resets the shared state while the members still exist; they are destroyed
// only after this body.
PanelWorld::~PanelWorld()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    resetScreenState();
    KeyEvent::ResetForTest();
    resetRegistry();
}

// The world owns the page and the pool refers to it. Adding the same index again deletes the
// former page, so earlier pointers to it become invalid.
FakeMenuDirectory* PanelWorld::addPage(int index, int rows)
{
    auto& slot = pages[index];
    slot.reset(new FakeMenuDirectory(static_cast<ZORV::ENUM_ObjectIndex>(index), rows));
    ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(index), slot.get());
    return slot.get();
}

ScreenRow* PanelWorld::addRow(int index)
{
    auto& slot = this->rows[index];
    slot.reset(new ScreenRow(static_cast<ZORV::ENUM_ObjectIndex>(index)));
    ZORV::ZorvObject::CreateObjectToPool(static_cast<ZORV::ENUM_ObjectIndex>(index), slot.get());
    return slot.get();
}

// Starts from the default table each time, so changes made by an earlier call for the same item
// are lost. The record goes directly into the fake store, without a journal entry.
void PanelWorld::setRecord(int index, const QString& value, const char* disabledOption)
{
    ZORV::ST_ItemInfo record = ZORV::g_MenuXmlConfig.value(item(index));
    record.strCurValue = value;
    if (disabledOption != nullptr)
        record.Params1.insert(QString::fromLatin1(disabledOption), QStringLiteral("Disable"));
    store.records.insert(item(index), record);
}

// Changes item 1070 in the processor's records only; the store and the opposite choice, 1071, are
// left as they are.
void PanelWorld::setEnglish(bool english)
{
    ZORV::ST_ItemInfo record = ZORV::g_MenuXmlConfig.value(item(1070));
    record.Choice = english ? ZORV::SELECTED : ZORV::UNSELECTED;
    process.records.insert(item(1070), record);
}

// Makes the window the only visible top-level one. Null is not accepted.
void PanelWorld::activate(QWidget* window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window)
            w->hide();
    }
    window->show();
    window->activateWindow();
    // The offscreen platform activates a shown window a little later, and the windows hidden before may still
    // have their activations queued: those are let through first, then the window is made the active one.
    const bool active = QTest::qWaitForWindowActive(window);
    (void)active;
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
}

bool PanelWorld::key(unsigned char code, ZORV::KEY_TYPE type, unsigned char speed)
{
    // Without an active window the overload receives null and returns false.
    return key(QApplication::activeWindow(), code, type, speed);
}

bool PanelWorld::key(QWidget* window, unsigned char code, ZORV::KEY_TYPE type, unsigned char speed)
{
    KeypadEvent e(type, code, speed, type == ZORV::KEY_LONG_PRESS);
    // Sent directly, so the key has been handled on return and the event can live on the stack.
    // False means either no window or a window that did not take the key.
    return window != nullptr && QCoreApplication::sendEvent(window, &e);
}

// Home windows come first, as 0 to 2, then the added pages, then "factory" and "selfcheck" if
// those windows exist and are visible.
QStringList PanelWorld::visible() const
{
    QStringList shown;
    const QWidget* windows[] = {home.get(), page2.get(), fibre.get()};
    for (int i = 0; i < 3; ++i) {
        if (windows[i]->isVisible())
            shown.append(num(i));
    }
    for (const auto& p : pages) {
        if (p.second->isVisible())
            shown.append(num(p.first));
    }
    if (ZORV::MenuDirectory::m_factory != nullptr && ZORV::MenuDirectory::m_factory->isVisible())
        shown.append(QStringLiteral("factory"));
    if (ZORV::MenuDirectory::m_win != nullptr && ZORV::MenuDirectory::m_win->isVisible())
        shown.append(QStringLiteral("selfcheck"));
    return shown;
}

// Starts at the given page whether or not it is visible, and gives an empty string if that page
// was never added. Page 5 on row 2, opened from the first home window, reads "5:2<0". The hop
// limit ends a loop of parents.
QString PanelWorld::chain(int index) const
{
    const auto it = pages.find(index);
    if (it == pages.end())
        return QString();
    QString text;
    const QWidget* at = it->second.get();
    for (int hops = 0; at != nullptr && hops < 8; ++hops) {
        if (!text.isEmpty())
            text += QLatin1Char('<');
        if (const auto* p = dynamic_cast<const FakeMenuDirectory*>(at)) {
            text += QStringLiteral("%1:%2").arg(p->objectIndex()).arg(p->CurrentRow());
            at = p->m_pparerentdirectory;
        } else if (const auto* w = dynamic_cast<const ZORV::ZorvObject*>(at)) {
            text += num(w->objectIndex());
            break;
        } else {
            text += QStringLiteral("?");
            break;
        }
    }
    return text;
}

std::string PanelWorld::ledLog() const { return zorv::test::readFile(root.at("/var/sim/leds.log")); }

QList<ZORV::LedStatus> PanelWorld::leds() const { return KeyEvent::LedTableForTest(); }

} // namespace zorv::fpxtest
