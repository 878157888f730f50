#pragma once
// zorv-httpapi, the device's HTTP API service, started by a test in its temporary root on a free port: the
// requests it recorded, and the answers and faults it is to give.

#include "childprocess.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::test {

class HttpApiStandIn {
public:
    // One request as the stand-in recorded it.
    struct Record {
        std::string method;
        std::string target; // as received: path and query, percent-encoded
        std::string path;
        std::string query;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The value of the first header of that name (compared without regard to case); "" when there is none.
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
    };

    // Starts the stand-in (`program`) in the root `root` on a free port and waits until it listens. False when it
    // does not within `timeout`.
    bool start(const std::string& program, const std::string& root,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
    uint16_t port() const { return m_port; }
    ChildProcess& process() { return m_process; }

    // The requests recorded so far, in arrival order.
    std::vector<Record> records() const;
    // Waits until at least `count` requests are recorded.
    bool waitForRecords(size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;

    // The body answered to METHOD (as on the wire: GET, PUT, ...) of `path`.
    bool setAnswer(const std::string& method, const std::string& path, const std::string& body) const;
    // The whole faults.conf.
    bool setFaults(const std::string& text) const;

private:
    std::string m_root;
    uint16_t m_port = 0;
    ChildProcess m_process;
};

} // namespace zorv::test
