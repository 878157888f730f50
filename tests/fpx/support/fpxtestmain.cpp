// The main of every panel test: the QApplication on the offscreen platform (the CTest registration sets it; a
// test run by hand gets it here too), then the tests.

#include "directoryengineer.h"
#include "fpxtest.h"
#include "main.h"
#include "startupsequence.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Qt 5.15's offscreen platform does not free its screen when the application ends; nothing of ours is held there.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
// Qt 5.15 is not built with the thread sanitizer: a QThread's own wait condition, destroyed with the thread object
// after the detached thread signalled it, is ordered by a lock inside Qt that the sanitizer cannot follow.
extern "C" const char* __tsan_default_suppressions() { return "race:QWaitCondition::~QWaitCondition\n"; }
#endif

// What a test program needs done before any thread starts (a mount namespace of its own, so that it can fill a
// small file system): a program defines it, the others leave it out.
extern "C" void zorvFpxTestBeforeThreads() __attribute__((weak));

int main(int argc, char** argv)
{
    if (zorvFpxTestBeforeThreads != nullptr)
        zorvFpxTestBeforeThreads();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
#if defined(__SANITIZE_THREAD__)
    // Qt keeps the events posted to a thread in one list under a lock of its own, which the thread sanitizer cannot
    // follow; grown once here, the list never moves its storage while the GUI thread and a worker both post.
    for (int i = 0; i < 4096; ++i)
        QCoreApplication::postEvent(&app, new QEvent(QEvent::None));
    QCoreApplication::sendPostedEvents(&app, QEvent::None);
#endif
    initResources();
    zorv::fpxtest::useHostClock();
    // The program's first start-up step: pages swapped in at run time come from the menu builder, unless a test
    // registers its own.
    ZORV::DirectoryEngineer pages(ZORV::ENUM_DIRECTORY_ENGINEER);
    ZORV::StartupParts parts;
    parts.pages = &pages;
    ZORV::StartupSequence(parts).Run(ZORV::StartupStep::PageBuilder);
    return RUN_ALL_TESTS();
}
