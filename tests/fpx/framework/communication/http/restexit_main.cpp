// Programs that leave with REST requests pending, one per mode.
//
// Without arguments: one request in flight at a silent service, more queued behind it. The program must end at
// once and cleanly (no hang on the worker, nothing left to the sanitizers), and the worker must be gone with the
// application object, before the objects it uses are. Exit status: 0 clean, 1 the service never saw the first
// request, 2 a callback ran although no answer could have come, 3 the worker outlived the application object.
//
// "anytime MS": as a test program of the queue does, the queue is the first and only user of the network, its
// requests put in directly; they go to a service that answers each a few milliseconds late, and it leaves its
// event loop after MS milliseconds, wherever its worker is by then: starting, making its network objects, waiting
// for an answer, or with outcomes posted and not yet delivered. Qt's network-configuration thread must still run
// when the worker is stopped (the worker's network objects use it), and once the application object has gone, no
// thread but the main one may run on into the static destructors, except Qt's D-Bus manager, which Qt itself
// stops at that point, and a sanitizer's own (unnamed) thread. A thread left running there can also hang a
// sanitizer build for good when it crashes: its report takes the sanitizer's thread registry and then waits for
// the loader's lock, which the leak check at exit holds while it waits for that registry. Exit status: 0 clean,
// 3 the worker outlived the application object, 4 another thread did (named on stderr), 5 Qt's
// network-configuration thread had gone before the worker was stopped.

#include "devicepath.h"
#include "httpapiport.h"
#include "taskpool.h"
#include "ticket.h"
#include "tunnelmanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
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

std::string threadName(const std::string& tid)
{
    std::string name;
    std::ifstream comm("/proc/self/task/" + tid + "/comm");
    return std::getline(comm, name) ? name : std::string();
}

// The names of the threads of this process other than the calling one, but for Qt's D-Bus manager and the threads
// nobody named (Qt names its threads and ours; an unnamed one keeps the program's name: the sanitizer's).
std::vector<std::string> otherThreads()
{
    std::vector<std::string> names;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return {"(no /proc/self/task)"};
    const std::string self = std::to_string(::gettid());
    const std::string program = threadName(self);
    while (const dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] == '.' || self == e->d_name)
            continue;
        const std::string name = threadName(e->d_name);
        if (!name.empty() && name != program && name != "QDBusConnection")
            names.push_back(name);
    }
    ::closedir(tasks);
    return names;
}

// Qt's network-configuration thread (its name as the kernel keeps it, cut to 15 characters).
constexpr char kNetworkConfigurationThread[] = "Qt bearer threa";
bool g_networkConfigurationRanAtStop = false;

// Just before the pool stops its worker. A thread started a moment ago may not carry its name yet: it is given a
// moment to.
void lookBeforeTheWorkerStops()
{
    for (int i = 0; i < 2000 && !g_networkConfigurationRanAtStop; ++i) {
        const std::vector<std::string> running = otherThreads();
        g_networkConfigurationRanAtStop
            = std::find(running.begin(), running.end(), kNetworkConfigurationThread) != running.end();
        if (!g_networkConfigurationRanAtStop)
            ::usleep(1000);
    }
}

void leaveAfter(int argc, char** argv, int delayMs)
{
    QCoreApplication app(argc, argv);
    TaskPool::instance();
    // Registered after the pool's own stop, so run before it.
    qAddPostRoutine(&lookBeforeTheWorkerStops);
    for (int i = 0; i < 3; ++i) {
        Communicator_New::Zorv4th_New::HttpPackage package(nullptr);
        package.setUrl("/api/v1/late");
        package.setMethod("get");
        package.setAddress(QStringLiteral("http://127.0.0.1:%1").arg(zorv::httpApiPort()));
        auto ticket = std::make_shared<Communicator_New::Ticket>();
        ticket->callback = [](bool, PResultSet) {};
        TaskPool::instance()->push_back(ticket, package);
    }
    // In the event loop, as the panel is: outcomes are delivered as they come.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
}

int leftBehind()
{
    if (TaskPool::instance()->workersRunning())
        return 3;
    if (!g_networkConfigurationRanAtStop) {
        std::fprintf(stderr, "Qt's network-configuration thread had gone before the worker was stopped\n");
        return 5;
    }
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
        leaveAfter(argc, argv, std::atoi(argv[2]));
        return leftBehind();
    }
    const int status = pendingAtExit(argc, argv);
    return status == 0 && TaskPool::instance()->workersRunning() ? 3 : status;
}
