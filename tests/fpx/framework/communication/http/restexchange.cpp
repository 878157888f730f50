/*
 * Gives each test a local HTTP service of its own and a tunnel leading to it, and turns request
 * packages into tickets whose outcome can be waited for. SetUp starts the service before it
 * connects the tunnel, because the port is known only then. commit() hands the ticket a callback
 * that fills the shared Outcome, waitDone() waits on the call count in it, and lastRecord() shows
 * what reached the service.
 */
#include "restexchange.h"

#include <QCoreApplication>
#include <QThread>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorv::resttest {

void RestExchangeTest::SetUp()
{
    FpxTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // service.
    ASSERT_TRUE(m_standIn.start(ZORV_HTTPAPI_PATH, m_root.path()));
    const ZORV::PTunnel tunnel = ZORV::TunnelManager::getInstance()->create(kTunnel, ZORV::HTTP);
    ASSERT_TRUE(tunnel);
    tunnel->connectTo("127.0.0.1", m_standIn.port(), nullptr, nullptr);
}

void RestExchangeTest::TearDown()
{
    // Killed, not stopped: a clean stop waits for the client's idle keep-alive connections to time out, and the
    // stand-in's own stop is tested with the tool.
    m_standIn.process().signal(SIGKILL);
    m_standIn.process().stop();
    FpxTest::TearDown();
}

Communicator_New::Zorv4th_New::HttpPackage RestExchangeTest::package(const char* method, const QString& url)
{
    Communicator_New::Zorv4th_New::HttpPackage p(nullptr);
    p.setUrl(url);
    p.setMethod(QString::fromLatin1(method));
    return p;
}

ResourceManager::PTicket RestExchangeTest::commit(const Communicator_New::Zorv4th_New::HttpPackage& package,
                                                  const std::shared_ptr<Outcome>& outcome, const std::string& key,
                                                  const std::string& tunnel, std::shared_ptr<int> probe)
{
    auto ticket = std::make_shared<ResourceManager::Ticket>(tunnel, package, key);
    // The callback does not keep the outcome alive: if the test lets go of it first, a late call
    // changes nothing. The probe is captured by value instead, so its use count shows whether the
    // callback still exists.
    std::weak_ptr<Outcome> weak = outcome;
    ticket->commit([weak, probe](bool ok, PResultSet result) {
        if (auto o = weak.lock()) {
            ++o->calls;
            o->ok = ok;
            o->result = result;
            // And-ed over all calls, so a single call on another thread leaves it false for good.
            o->onGuiThread = o->onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        }
    });
    return ticket;
}

bool RestExchangeTest::waitDone(const std::shared_ptr<Outcome>& outcome, int timeoutMs)
{
    // Returns on the first call or, with false, at the timeout; a test that needs exactly one call
    // has to check the count itself.
    return zorv::fpxtest::waitFor([&] { return outcome->calls > 0; }, timeoutMs);
}

zorv::test::HttpApiStandIn::Record RestExchangeTest::lastRecord() const
{
    const auto records = m_standIn.records();
    // Without any request the result is a default record, so a comparison fails instead of reading
    // past the end.
    return records.empty() ? zorv::test::HttpApiStandIn::Record() : records.back();
}

// The port stays 0 in the address, which makes the kernel pick a free one on bind; getsockname
// then writes the number back in network byte order. The socket never listens and is closed, so a
// connection to that port finds nobody.
uint16_t closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace zorv::resttest
