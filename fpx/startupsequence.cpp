/*
 * Brings the panel up by walking a table of step methods, each working on the collaborators in
 * m_parts and returning false only when start-up has to end. Items read from the store and the
 * processor decide the language, the home window shown and whether it is locked. What one step
 * leaves for a later one sits in members: firstStart() and translation() settle m_translationPath,
 * and homeWindows() fills m_homes for buildHomeWindows() and showHome(). A missing collaborator
 * usually means a step returns true without its work, but a missing front ends start-up in
 * objects().
 */
#include "startupsequence.h"

#include "devicepath.h"
#include "globaltimer.h"
#include "homewindowaccess.h"
#include "keyevent.h"
#include "main.h"
#include "menuanalysis.h"
#include "pagebuilder.h"
#include "paraprocess.h"
#include "proto4rd.h"
#include "transport.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>
#include <QTranslator>

namespace ZORV {

namespace {

// Paths as the device sees them; they go through devicePathOf() before use, so that a host run
// stays under its device root.
const char* const kChineseTranslation = "/usr/zorv/etc/fpx/config/fpx_ZH.qm";
const char* const kEnglishTranslation = "/usr/zorv/etc/fpx/config/fpx_EN.qm";
const char* const kFpxSpiFlag = "/etc/init.d/flag_fpxspi";
const char* const kFpgaSpiFlag = "/etc/init.d/flag_fpgaspi";

QString devicePathOf(const char* path) { return QString::fromStdString(zorv::devicePath(path)); }

QString now() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")); }

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The device's start flags

void DeviceStartFlags::AnnounceStart()
{
    // Read and write in text mode: made when missing, an existing file left as it is. A failure is not reported.
    QFile flag(devicePathOf(kFpxSpiFlag));
    if (flag.open(QIODevice::ReadWrite | QIODevice::Text))
        flag.close();
}

void DeviceStartFlags::WaitForFpga()
{
    const QString path = devicePathOf(kFpgaSpiFlag);
    // The flag is looked for before the first sleep, so a file already there costs no delay. Only
    // a regular file ends the wait, not a directory of that name.
    while (!QFileInfo(path).isFile()) {
        qDebug() << "sleep start!";
        QThread::msleep(kLookMs);
        qDebug() << "sleep end!";
    }
}

// ---------------------------------------------------------------------------------------------------------------

StartupSequence::StartupSequence(StartupParts parts) : m_parts(std::move(parts)) {}

// Can be called repeatedly to advance in stages: Run(Store) runs steps 0 to 2 and leaves m_next at
// 3, and a later Run(Home) goes on with steps 3 to 11. Asking for a step already run does nothing
// and returns whether start-up is still alive.
bool StartupSequence::Run(StartupStep last)
{
    using Step = bool (StartupSequence::*)();
    // In the order of StartupStep.
    static const Step kSteps[] = {
        nullptr, // PageBuilder: below
        &StartupSequence::objects,      &StartupSequence::loadStore,   &StartupSequence::firstStart,
        &StartupSequence::translation,  &StartupSequence::homeWindows, &StartupSequence::initProcessor,
        &StartupSequence::readFlash,    &StartupSequence::menus,       &StartupSequence::buildHomeWindows,
        &StartupSequence::waitForFpga,  &StartupSequence::showHome,    &StartupSequence::startLink,
    };
    // Catches a step added to the enum but not to the table, or the reverse. It checks the count
    // only: the order of the two lists has to be kept equal by hand.
    static_assert(sizeof kSteps / sizeof kSteps[0] == static_cast<int>(StartupStep::Link) + 1, "a body per step");
    while (!m_ended && m_next <= static_cast<int>(last)) {
        // Advanced before the step runs, so no step runs twice, not even one that failed.
        const int step = m_next++;
        // This step has a null entry in the table and must not reach the member call below.
        if (step == static_cast<int>(StartupStep::PageBuilder)) {
            if (m_parts.pages != nullptr)
                SetPageBuilder(m_parts.pages);
            continue;
        }
        if (!(this->*kSteps[step])())
            m_ended = true;
    }
    return !m_ended;
}

// Needs m_parts.front: objects() ends start-up without it, and homeWindows() returns before
// registering anything. A refused registration is only logged and does not end start-up.
void StartupSequence::registerObject(ENUM_ObjectIndex index, ZorvObject* object)
{
    // An object that could not be made is not registered (the registry refuses null).
    if (object != nullptr && !m_parts.front->InsertObject(index, object))
        qDebug() << "start-up: object" << index << "not registered";
}

bool StartupSequence::objects()
{
    startupMark("<- main 4444444444444 ,line:", __LINE__);
    StartupLink* link = m_parts.link;
    qDebug() << "create ENUM_PROTOCOINTERFER_3RD!";
    if (link == nullptr) {
        qDebug() << "start-up without a link: the third protocol, the daemon link and the flash-area protocol left out";
    } else if (!link->CreateLinkObjects()) {
        qDebug() << "ProtocolInterface init fail!";
        return false;
    }
    qDebug() << "create ENUM_COMMUNICATION_QIPC!";
    // The front is the registry for all the objects, so unlike the other collaborators it cannot
    // be left out.
    if (m_parts.front == nullptr) {
        qDebug() << "transport init fail!";
        return false;
    }
    if (link == nullptr) {
        qDebug() << "start-up without a link: the HTTP client and the REST protocol left out";
    } else {
        link->CreateRestObjects();
        // The REST protocol's first call, before it is started: an item it does not handle, so it only logs.
        if (auto* rest = dynamic_cast<Proto4rd*>(link->Object(ENUM_PROTOCOINTERFER_4RD))) {
            qDebug() << "create bitdeep#";
            rest->HandleMenuValueChanged(static_cast<ENUM_MenuIndex>(0), QStringLiteral("123456"));
            qDebug() << "end bitdeep#";
        }
    }

    // Dereferences the link without a check, so each call below sits behind a test for null.
    const auto linkObject = [link](ENUM_ObjectIndex index) { return link->Object(index); };
    if (link != nullptr) {
        registerObject(ENUM_PROTOCOINTERFER_3RD, linkObject(ENUM_PROTOCOINTERFER_3RD));
        registerObject(ENUM_PROTOCOINTERFER_4RD, linkObject(ENUM_PROTOCOINTERFER_4RD));
        registerObject(ENUM_COMMUNICATION_QIPC, linkObject(ENUM_COMMUNICATION_QIPC));
    }
    if (m_parts.processor != nullptr)
        registerObject(ENUM_PARAPROCESS, m_parts.processor);
    if (link != nullptr)
        registerObject(ENUM_PROTOMEMORY_20M, linkObject(ENUM_PROTOMEMORY_20M));
    if (m_parts.store != nullptr)
        registerObject(ENUM_MENUANALYSIS, m_parts.store);
    if (link != nullptr)
        registerObject(ENUM_COMMUNICATION_HTTP, linkObject(ENUM_COMMUNICATION_HTTP));
    registerObject(ENUM_TRANSPORT, m_parts.front);

    startupMark("<- main 55555555 ,line:", __LINE__);
    // Comes after the registrations because the flash-area protocol looks for the processor while
    // it initialises.
    if (link == nullptr) {
        qDebug() << "start-up without a link: the flash-area protocol's initialisation left out";
    } else if (!link->InitFlashArea()) {
        qDebug() << "protoMemory20M init fail!";
        return false;
    }
    return true;
}

bool StartupSequence::loadStore()
{
    startupMark("<- main 66666666 ,line:", __LINE__);
    if (m_parts.store == nullptr)
        return true;
    qDebug() << "init pMenuAnalysis";
    if (!m_parts.store->initlize()) {
        qDebug() << "MenuAnalysis init fail!";
        return false;
    }
    return true;
}

// Reads the whole record, changes the field picked by the member pointer and stores it again,
// which keeps the item's other fields. The caller must have checked that there is a store.
void StartupSequence::setItemField(ENUM_MenuIndex index, QString ST_ItemInfo::*field, const char* value)
{
    // The item's own record with the one field changed: the store writes its file later, from its timer.
    ST_ItemInfo record;
    m_parts.store->GetMenuItem(index, record);
    record.*field = QString::fromLatin1(value);
    m_parts.store->updataMenuItem(index, record);
}

bool StartupSequence::firstStart()
{
    startupMark("<- main 77777777 ,line:", __LINE__);
    // Set ahead of the early returns, so that a panel without a store or dialogs still has a
    // translation file chosen.
    m_translationPath = devicePathOf(kChineseTranslation);
    if (m_parts.store == nullptr || m_parts.firstStart == nullptr)
        return true;
    ST_ItemInfo first;
    m_parts.store->GetMenuItem(kFirstStartItem, first);
    // Only "0" marks a first start; any other value, an empty one included, skips the flags and
    // the dialogs.
    if (first.strCurValue != QLatin1String("0"))
        return true;
    if (m_parts.flags != nullptr) {
        m_parts.flags->AnnounceStart();
        m_parts.flags->WaitForFpga();
        qDebug() << "file is find!, systime:" << now();
    }
    const int language = m_parts.firstStart->AskLanguage();
    // For English (1) the English item's Choice becomes "1", the Chinese one's "0", and the
    // first-language item "1"; for Chinese (0) the three are reversed. The first-start item
    // becomes "1" either way. Any other answer writes nothing, so the first-start item keeps its
    // "0".
    if (language == 0 || language == 1) {
        const bool english = language == 1;
        qDebug() << (english ? "languageSelect:EN" : "languageSelect:CH");
        setItemField(kLanguageEnItem, &ST_ItemInfo::Choice, english ? "1" : "0");
        setItemField(kLanguageZhItem, &ST_ItemInfo::Choice, english ? "0" : "1");
        setItemField(kFirstStartItem, &ST_ItemInfo::strCurValue, "1");
        setItemField(kFirstLanguageItem, &ST_ItemInfo::strCurValue, english ? "1" : "0");
    }
    startupMark("<- main  88888111 ,line:", __LINE__);
    m_parts.firstStart->ShowWaitNotice(language == 1);
    return true;
}

bool StartupSequence::translation()
{
    startupMark("<- main 88888888 ,line:", __LINE__);
    if (m_translationPath.isEmpty())
        m_translationPath = devicePathOf(kChineseTranslation);
    // The language comes from the item rather than from the dialog's answer, so starts that ask
    // nothing take the same path. Without a processor the Chinese file stays chosen.
    if (m_parts.processor != nullptr) {
        ST_ItemInfo english;
        m_parts.processor->GetInfoFromIndex(kLanguageEnItem, english);
        if (english.Choice == SELECTED)
            m_translationPath = devicePathOf(kEnglishTranslation);
    }
    startupMark("<- main  88888000 ,line:", __LINE__);
    startupMark("<- main  88888222 ,line:", __LINE__);
    // The path is settled by now, so TranslationPath() answers even where there is no application
    // to install into.
    if (m_parts.application == nullptr)
        return true;
    auto* translator = new QTranslator;
    // A translation that cannot be loaded or installed does not end start-up: the panel then shows
    // its untranslated texts, and Translator() stays null.
    if (!translator->load(m_translationPath)) {
        qWarning() << "main:load qm failed!";
        delete translator;
        return true;
    }
    if (!QCoreApplication::installTranslator(translator)) {
        qDebug() << "install qm failed!";
        delete translator;
        return true;
    }
    qDebug() << "######Install qm ok!";
    // installTranslator() does not take ownership, and the translator has to outlive its use. It
    // is in place before the home windows and menus are made, so texts they look up with tr() as
    // they are built come out translated.
    m_translator = translator;
    return true;
}

// Maps a slot of m_homes to its registry index. n must be 0, 1 or 2; it is not checked.
ENUM_ObjectIndex StartupSequence::homeIndex(int n) const
{
    static const ENUM_ObjectIndex kHomes[] = {ENUM_MAINWINDOW, ENUM_MAINWINDOW2, ENUM_MAINWINDOW_FIBER};
    return kHomes[n];
}

bool StartupSequence::homeWindows()
{
    startupMark("<- main 99999999 ,line:", __LINE__);
    if (m_parts.homeWindows == nullptr || m_parts.front == nullptr)
        return true;
    // All three windows exist before the first is registered. One that could not be made stays
    // null in m_homes; registerObject() skips it, and later steps test for it.
    for (int n = 0; n < 3; ++n)
        m_homes[n] = m_parts.homeWindows->CreateHomeWindow(homeIndex(n));
    for (int n = 0; n < 3; ++n)
        registerObject(homeIndex(n), m_homes[n]);
    return true;
}

bool StartupSequence::initProcessor()
{
    startupMark("<- main 10 10 10 ,line:", __LINE__);
    if (m_parts.processor == nullptr)
        return true;
    qDebug() << "init process!";
    // Set before Initialize(), so that a message box raised during initialisation already goes to
    // this runner.
    if (m_parts.dialogRunner != nullptr)
        ParaProcess::SetDialogRunner(m_parts.dialogRunner);
    if (!m_parts.processor->Initialize()) {
        qDebug() << "process init fail!";
        return false;
    }
    return true;
}

bool StartupSequence::readFlash()
{
    if (m_parts.readFlash)
        m_parts.readFlash();
    // Runs on every start, whereas firstStart() announces only on a first one. There the file
    // already exists, and this second call leaves it as it is.
    if (m_parts.flags != nullptr)
        m_parts.flags->AnnounceStart();
    return true;
}

bool StartupSequence::menus()
{
    startupMark("<- main 11 11 11 (flag_fpxspi ok ) ,line:", __LINE__);
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (!m_parts.createAllMenu)
        return true;
    qDebug() << "init DirectoryEngineer!";
    // A failure leaves the pages built so far; start-up goes on.
    qDebug() << (m_parts.createAllMenu() ? "CreateAllMenu Successful!" : "CreateAllMenu fail!");
    return true;
}

// Separate from homeWindows() so that the windows are registered before the processor starts and
// the menus are built, but get their own contents only afterwards. The result of InitHomeWindow()
// is not used: a window that could not be built does not end start-up.
bool StartupSequence::buildHomeWindows()
{
    qDebug() << "init mainWindow!";
    startupMark("<- main 12 12 12 ,line:", __LINE__);
    if (m_parts.homeWindows == nullptr)
        return true;
    for (ZorvObject* window : m_homes) {
        if (window != nullptr)
            m_parts.homeWindows->InitHomeWindow(window);
    }
    return true;
}

bool StartupSequence::waitForFpga()
{
    startupMark("<- main  new version wait spi!!---start ,line:", __LINE__);
    if (m_parts.flags == nullptr)
        return true;
    // On a first start the same wait has already been passed in firstStart(), so this one returns
    // at once while the flag file is still there.
    m_parts.flags->WaitForFpga();
    startupMark("<- main  --- file(flag_fpgaspi) is find! ,line:", __LINE__);
    qDebug() << "new version wait spi!!---end" << now();
    return true;
}

bool StartupSequence::showHome()
{
    startupMark("<- main 13 13 13 ,line:", __LINE__);
    ParaProcess* processor = m_parts.processor;
    if (processor == nullptr)
        return true;
    processor->InitializeMainWindow();
    processor->InitdefaultValue();
    startupMark("<- main 14 14 14 ,line:", __LINE__);
    if (m_parts.store == nullptr || m_parts.homeWindows == nullptr)
        return true;
    ST_ItemInfo lock;
    m_parts.store->GetMenuItem(kLockItem, lock);
    const bool locked = lock.strCurValue == QLatin1String("1");
    // Mode "1" shows the fibre window, m_homes[2]. Any other value shows m_homes[0], with "2"
    // preparing its layers first. m_homes[1] is made and built like the others but not shown by
    // this step.
    const QString mode = processor->GetParaFromIndex(kWorkingModeItem);
    if (mode == QLatin1String("1")) {
        ZorvObject* fibre = m_homes[2];
        // A window that was never made leaves nothing to show, lock or time, and start-up still
        // goes on to the link.
        if (fibre == nullptr)
            return true;
        fibre->show();
        if (m_parts.idleTimer != nullptr)
            m_parts.idleTimer->Initialize(fibre);
        if (locked)
            m_parts.homeWindows->LockHomeWindow(fibre);
        return true;
    }
    ZorvObject* home = m_homes[0];
    if (home == nullptr)
        return true;
    if (mode == QLatin1String("2")) {
        // The cast gives null for a home window without this interface, such as a harness's own,
        // and the layer set-up is then skipped. It has to come before show() for the window to
        // appear with its layers set.
        if (auto* access = dynamic_cast<MainWindowAccess*>(home))
            access->InitLayerShow();
    }
    home->show();
    if (locked)
        m_parts.homeWindows->LockHomeWindow(home);
    if (m_parts.idleTimer != nullptr)
        m_parts.idleTimer->Initialize(home);
    return true;
}

// The last step: the endpoint is opened before the link's ticks start, then the third protocol and
// the REST protocol follow. The first failure returns at once, leaving what was started before it
// running and the LEDs untouched.
bool StartupSequence::startLink()
{
    StartupLink* link = m_parts.link;
    startupMark("<- main 15 15 15 ,line:", __LINE__);
    if (link == nullptr)
        qDebug() << "start-up without a link: the daemon link, the third protocol and the REST protocol left out";
    else
        link->OpenEndpoint();
    startupMark("<- main 16 16 16 ,line:", __LINE__);
    if (link != nullptr && !link->StartLink()) {
        qDebug() << "QiPCService init fail!";
        return false;
    }
    startupMark("<- main 17 17 17 ,line:", __LINE__);
    if (link != nullptr && !link->StartThirdProtocol()) {
        qDebug() << "PROTOCOINTERFER_3RD init fail!";
        return false;
    }
    startupMark("<- main 18 18 18 ,line:", __LINE__);
    if (link != nullptr && !link->StartRest()) {
        qDebug() << "PROTOCOINTERFER_4RD init fail!";
        return false;
    }
    startupMark("<- main 19 19 19 ,line:", __LINE__);
    qDebug() << "init OK!";
    // Reached only once the link and both protocols have started, or when there is no link at all.
    // In any mode but "1" the LEDs are not touched here.
    if (m_parts.processor != nullptr
        && m_parts.processor->GetParaFromIndex(kWorkingModeItem) == QLatin1String("1"))
        KeyEvent::LightFiber(true);
    return true;
}

} // namespace ZORV
