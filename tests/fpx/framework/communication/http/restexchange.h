#pragma once
// Requests of the REST client against zorv-httpapi, started in the test's own root on a free port: a request
// package through a ticket, the HTTP tunnel, the request queue and its worker, and what the service recorded.

#include "fpxtest.h"
#include "httpapistandin.h"
#include "httppackage.h"
#include "temproot.h"
#include "ticket.h"
#include "tunnelmanager.h"

#include <QString>

#include <memory>
#include <string>

namespace zorv::resttest {

// What one request's completion saw.
struct Outcome {
    int calls = 0;
    bool ok = false;
    PResultSet result;
    bool onGuiThread = true;
};

class RestExchangeTest : public zorv::fpxtest::FpxTest {
protected:
    static constexpr const char* kTunnel = "exchange";

    void SetUp() override;
    void TearDown() override;

    // A package of `method` ("get", "put", "post", "del") for `url` (a path with placeholders).
    static Communicator_New::Zorv4th_New::HttpPackage package(const char* method, const QString& url);
    // A ticket of `package` over `tunnel`, committed; its completion counts into `outcome`. The completion holds
    // `probe`, when given, so that a test sees when it is released.
    ResourceManager::PTicket commit(const Communicator_New::Zorv4th_New::HttpPackage& package,
                                    const std::shared_ptr<Outcome>& outcome, const std::string& key = "Key",
                                    const std::string& tunnel = kTunnel,
                                    std::shared_ptr<int> probe = std::shared_ptr<int>());
    // Waits, handling events, until the outcome has come.
    static bool waitDone(const std::shared_ptr<Outcome>& outcome, int timeoutMs = 10000);
    // The one request the service recorded last.
    zorv::test::HttpApiStandIn::Record lastRecord() const;

    zorv::test::TempRoot m_root;
    zorv::test::HttpApiStandIn m_standIn;
};

// A port on the loopback address where nothing listens.
uint16_t closedPort();

} // namespace zorv::resttest
