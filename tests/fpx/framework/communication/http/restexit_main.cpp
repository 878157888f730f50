// Programs that leave with REST requests pending, one per mode.
//
// Without arguments: one request in flight at a silent service, more queued behind it. The program must end at
// once and cleanly (no hang on the worker, nothing left to the sanitizers), and the worker must be gone with the
// application object, before the objects it uses are. Exit status: 0 clean, 1 the service never saw the first
// request, 2 a callback ran although no answer could have come, 3 the worker outlived the application object.
//
// "anytime US": as a test program of the queue does, the queue is the first and only user of the network, its
// requests put in directly; they go to a service that answers each a few milliseconds late, and it leaves after US
// microseconds, wherever its worker is by then: starting, making its network objects, waiting for an answer, or
// with outcomes posted and not yet delivered. Once the application object has gone, no thread but the main one
// may run on into the static destructors, except Qt's D-Bus manager, which Qt itself stops at that point. Exit
// status: 0 clean, 3 the worker outlived the application object, 4 another thread did (named on stderr).

#include "devicepath.h"
#include "httpapiport.h"
#include "taskpool.h"
#include "ticket.h"
#include "tunnelmanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void commitHeld(bool& called)
{
    Communicator_New::Zorv4th_New::HttpPackage package(nullptr);
    package.setUrl("/api/v1/held");
    package.setMethod("get");
    package.options.insert<int>("timeout", 60);
    std::make_shared<ResourceManager::Ticket>("exit", package, "Held")->commit([&](bool, PResultSet) {
        called = true;
    });
}

int pendingAtExit(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ZORV::PTunnel tunnel = ZORV::TunnelManager::getInstance()->create("exit", ZORV::HTTP);
    tunnel->connectTo("127.0.0.1", zorv::httpApiPort(), nullptr, nullptr);
    bool called = false;
    for (int i = 0; i < 5; ++i)
        commitHeld(called);
    const QString log = QString::fromStdString(zorv::devicePath("/var/sim/httpapi.log"));
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(log).size() == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (QFileInfo(log).size() == 0)
        return 1;
    return called ? 2 : 0;
}

void leaveAfter(int argc, char** argv, long delayUs)
{
    QCoreApplication app(argc, argv);
    for (int i = 0; i < 3; ++i) {
        Communicator_New::Zorv4th_New::HttpPackage package(nullptr);
        package.setUrl("/api/v1/late");
        package.setMethod("get");
        package.setAddress(QStringLiteral("http://127.0.0.1:%1").arg(zorv::httpApiPort()));
        auto ticket = std::make_shared<Communicator_New::Ticket>();
        ticket->callback = [](bool, PResultSet) {};
        TaskPool::instance()->push_back(ticket, package);
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() / 1000 < delayUs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// The names of the threads of this process other than the calling one, but for Qt's D-Bus manager.
std::vector<std::string> otherThreads()
{
    std::vector<std::string> names;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return {"(no /proc/self/task)"};
    const std::string self = std::to_string(::gettid());
    while (const dirent* e = ::readdir(tasks)) {
        std::string name;
        std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
        if (e->d_name[0] != '.' && self != e->d_name && std::getline(comm, name) && name != "QDBusConnection")
            names.push_back(name);
    }
    ::closedir(tasks);
    return names;
}

int leftBehind()
{
    if (TaskPool::instance()->workersRunning())
        return 3;
    // A thread that has been joined may still be listed while the kernel ends it: a moment is given for that.
    std::vector<std::string> running = otherThreads();
    for (int i = 0; i < 500 && !running.empty(); ++i) {
        ::usleep(1000);
        running = otherThreads();
    }
    for (const std::string& name : running)
        std::fprintf(stderr, "thread \"%s\" outlived the application object\n", name.c_str());
    return running.empty() ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "anytime") == 0) {
        leaveAfter(argc, argv, std::strtol(argv[2], nullptr, 10));
        return leftBehind();
    }
    const int status = pendingAtExit(argc, argv);
    return status == 0 && TaskPool::instance()->workersRunning() ? 3 : status;
}
