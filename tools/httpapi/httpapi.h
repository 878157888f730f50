#pragma once
// What zorv-httpapi decides for each request, apart from the network: where its answer file is, which fault of
// faults.conf applies, and the record it leaves in the request log.

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv::httpapi {

// What a faults.conf line asks for a request it matches.
struct Fault {
    int status = 0;   // answer with this HTTP status (0: as usual)
    int delayMs = 0;  // answer this much later
    bool silent = false; // never answer (until the stand-in stops)
};

// One line of faults.conf: "METHOD PATH [status=N] [delay=MS] [silent]", METHOD and PATH "*" for any.
struct FaultRule {
    std::string method;
    std::string path;
    Fault fault;
};

// The rules of a faults.conf text, in order; blank lines and "#" comments skipped. A line that is not a rule is
// named in `errors` and left out.
std::vector<FaultRule> parseFaults(const std::string& text, std::vector<std::string>& errors);
// The first rule that matches (method compared as on the wire, path exactly), if any.
std::optional<Fault> findFault(const std::vector<FaultRule>& rules, const std::string& method,
                               const std::string& path);

// The answer file of a request under `dir`: dir + path + "/" + METHOD + ".json". Empty when the decoded path is
// not a plain absolute path (empty segments, "." or "..", a zero byte): a request must not reach outside `dir`.
std::string answerFile(const std::string& dir, const std::string& method, const std::string& path);

// What a request is answered without an answer file, where the service always has something to say: the list of
// cabinet configuration files (GET /api/v1/device/cabinets/cfgfile) is empty. Null for any other request.
const char* defaultAnswer(const std::string& method, const std::string& path);

// One request as one line of the log: method, the request target as received, its path and query, the headers
// (name and value pairs), the body (bytes that are not UTF-8 shown as U+FFFD) and its length in bytes.
std::string recordLine(const std::string& time, const std::string& method, const std::string& target,
                       const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body);

} // namespace zorv::httpapi
