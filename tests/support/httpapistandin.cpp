/*
 * Runs the HTTP API service as a child process and talks to it through files under its root.
 * start() learns the chosen port from a ready file, records() reads the request log, and the two
 * setters write the files for answers and faults. The root is remembered by start(), so the other
 * calls make sense only after it.
 */
#include "httpapistandin.h"

#include "temproot.h"
#include "waitfor.h"

#include <strings.h>

#include <fstream>
#include <sstream>

namespace zorv::test {

std::string HttpApiStandIn::Record::header(const std::string& name) const
{
    for (const auto& h : headers) {
        if (::strcasecmp(h.first.c_str(), name.c_str()) == 0)
            return h.second;
    }
    return std::string();
}

// Tells a header sent with an empty value from one that is absent; header() returns "" for both.
bool HttpApiStandIn::Record::hasHeader(const std::string& name) const
{
    for (const auto& h : headers) {
        if (::strcasecmp(h.first.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

// Port 0 lets the system choose, and the ready file then holds the number as text. On failure
// m_port keeps its former value, but a child already started keeps running until it is stopped or
// this object is destroyed.
bool HttpApiStandIn::start(const std::string& program, const std::string& root, std::chrono::milliseconds timeout)
{
    m_root = root;
    const std::string ready = root + "/run/httpapi.ready";
    if (!m_process.start(program, {"--root", root, "--port", "0", "--quiet"}))
        return false;
    if (!m_process.waitForPath(ready, timeout))
        return false;
    const std::string text = readFile(ready);
    const unsigned long port = std::strtoul(text.c_str(), nullptr, 10);
    // strtoul gives 0 for text without a number. The upper limit is checked before narrowing,
    // since 65536 would turn into 0 in 16 bits.
    if (port == 0 || port > 65535)
        return false;
    m_port = static_cast<uint16_t>(port);
    return true;
}

// Reads the whole log again on each call, one JSON object per line, so the result is a snapshot
// that later requests do not change.
std::vector<HttpApiStandIn::Record> HttpApiStandIn::records() const
{
    std::vector<Record> records;
    std::istringstream lines(readFile(m_root + "/var/sim/httpapi.log"));
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions off, a line that does not parse, such as one still being written, is
        // left out and can turn up complete in a later call.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded())
            continue;
        Record r;
        r.method = j.value("method", "");
        r.target = j.value("target", "");
        r.path = j.value("path", "");
        r.query = j.value("query", "");
        r.body = j.value("body", "");
        // Headers are stored as pairs in an array, which keeps their order and repeated names.
        for (const auto& h : j.value("headers", nlohmann::json::array()))
            r.headers.emplace_back(h.at(0).get<std::string>(), h.at(1).get<std::string>());
        records.push_back(r);
    }
    return records;
}

bool HttpApiStandIn::waitForRecords(size_t count, std::chrono::milliseconds timeout) const
{
    // Parses the full log every 5 ms, and more records than `count` also satisfy it.
    return waitFor([&] { return records().size() >= count; }, timeout, std::chrono::milliseconds(5));
}

bool HttpApiStandIn::setAnswer(const std::string& method, const std::string& path, const std::string& body) const
{
    // `path` must begin with a slash, as it is joined on directly: GET of /a/b goes to
    // etc/sim/httpapi/a/b/GET.json under the root.
    return writeFile(m_root + "/etc/sim/httpapi" + path + "/" + method + ".json", body);
}

bool HttpApiStandIn::setFaults(const std::string& text) const
{
    return writeFile(m_root + "/etc/sim/httpapi/faults.conf", text);
}

} // namespace zorv::test
