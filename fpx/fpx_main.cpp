// fpx: the front-panel program.

#include "activewindowkeeper.h"
#include "directoryengineer.h"
#include "globaltimer.h"
#include "guithread.h"
#include "keyevent.h"
#include "main.h"
#include "menuanalysis.h"
#include "modaldialog.h"
#include "panelsnapshot.h"
#include "paraprocess.h"
#include "startuplink.h"
#include "startupscreens.h"
#include "startupsequence.h"
#include "transport.h"

#include <QApplication>
#include <QDebug>

#include <new>

#if defined(__SANITIZE_THREAD__)
// Under the thread sanitizer: Qt is not built for it, and it moves its own posted-event list about (memmove) under a
// lock of its own that the sanitizer cannot see. Accesses the C library makes on behalf of Qt are not checked;
// everything of ours still is.
extern "C" const char* __tsan_default_options() { return "ignore_noninstrumented_modules=1"; }
#endif

// The program's collaborators, made once and never deleted: the panel has no teardown.
void Initialize()
{
    using namespace ZORV;
    StartupParts parts;
    // The processor builds the pages it swaps in at run time through a menu builder of its own.
    parts.pages = new DirectoryEngineer(ENUM_DIRECTORY_ENGINEER);
    parts.link = new DaemonStartupLink;
    parts.store = new MenuAnalysis(ENUM_MENUANALYSIS, nullptr);
    parts.processor = new ParaProcess(ENUM_PARAPROCESS);
    parts.front = new (std::nothrow) transport(ENUM_TRANSPORT);
    parts.dialogRunner = ModalDialog::messageBoxRunner();
    auto* screens = new StartupScreens;
    parts.firstStart = screens;
    parts.homeWindows = screens;
    parts.flags = new DeviceStartFlags;
    parts.application = QCoreApplication::instance();
    ParaProcess* processor = parts.processor;
    parts.readFlash = [processor] { processor->InitReadParaFrom20M(); };
    parts.createAllMenu = &StartupScreens::CreateAllMenu;
    parts.idleTimer = GlobalTimer::getInstance();
    (new StartupSequence(parts))->Run();
}

int main(int argc, char** argv)
{
#ifdef ZORV_PLATFORM_HOST
    // On the host without a display the panel runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    initResources();
#ifdef ZORV_PLATFORM_HOST
    // -snapshot: the panel's picture for whoever watches the simulated device (var/sim/panel.png).
    if (QCoreApplication::arguments().contains(QStringLiteral("-snapshot")))
        ZORV::PanelSnapshot::start(&app);
    // No window system activates the next window when a dialog closes: the keeper does, so that keys go on.
    ZORV::ActiveWindowKeeper::install(&app);
#endif
    // A hand-over waited for by another thread gives up once the event loop has ended.
    ZORV::GuiThread::stopWaitingOnQuit(&app);
    startupMark("<- main 11111111 ,line:", __LINE__);
    startupMark("<- main 22222222 ,line:", __LINE__);
    KeyEvent* keys = KeyEvent::getInstance();
    if (!keys->InitKeyDriver(&app))
        qDebug() << "Init key failed";
    startupMark("<- main 33333333 ,line:", __LINE__);
    keys->start(QThread::InheritPriority);
    Initialize();
    startupMark("<- main 20 20 20 ,line:", __LINE__);
    return app.exec();
}
