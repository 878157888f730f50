// A program that leaves with REST requests pending: one in flight at a silent service, more queued behind it. It
// must end at once and cleanly (no hang on the worker, nothing left to the sanitizers), and the worker must be
// gone with the application object, before the objects it uses are. Exit status: 0 clean, 1 the service never saw
// the first request, 2 a callback ran although no answer could have come, 3 the worker outlived the application
// object.

#include "devicepath.h"
#include "httpapiport.h"
#include "taskpool.h"
#include "ticket.h"
#include "tunnelmanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

int pendingAtExit(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ZORV::PTunnel tunnel = ZORV::TunnelManager::getInstance()->create("exit", ZORV::HTTP);
    tunnel->connectTo("127.0.0.1", zorv::httpApiPort(), nullptr, nullptr);
    bool called = false;
    for (int i = 0; i < 5; ++i) {
        Communicator_New::Zorv4th_New::HttpPackage package(nullptr);
        package.setUrl("/api/v1/held");
        package.setMethod("get");
        package.options.insert<int>("timeout", 60);
        std::make_shared<ResourceManager::Ticket>("exit", package, "Held")->commit([&](bool, PResultSet) {
            called = true;
        });
    }
    const QString log = QString::fromStdString(zorv::devicePath("/var/sim/httpapi.log"));
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(log).size() == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (QFileInfo(log).size() == 0)
        return 1;
    return called ? 2 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int status = pendingAtExit(argc, argv);
    return status == 0 && TaskPool::instance()->workersRunning() ? 3 : status;
}
