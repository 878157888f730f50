// fpx: the front-panel program.

#include "directoryengineer.h"
#include "keyevent.h"
#include "main.h"
#include "panelsnapshot.h"

#include <QApplication>
#include <QDebug>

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
#endif
    startupMark("<- main 11111111 ,line:", __LINE__);
    startupMark("<- main 22222222 ,line:", __LINE__);
    KeyEvent* keys = KeyEvent::getInstance();
    if (!keys->InitKeyDriver(&app))
        qDebug() << "Init key failed";
    startupMark("<- main 33333333 ,line:", __LINE__);
    keys->start(QThread::InheritPriority);
    // The processor builds the pages it swaps in at run time through the menu builder.
    ZORV::DirectoryEngineer pages(ZORV::ENUM_DIRECTORY_ENGINEER);
    ZORV::SetPageBuilder(&pages);
    Initialize();
    startupMark("<- main 20 20 20 ,line:", __LINE__);
    return app.exec();
}
