/*
 * Takes a request's method, path and text and works out the answer's source, the fault and the log
 * record, without opening a file or keeping state between calls. Fault text becomes a list in file
 * order, and the lookup stops at the first match, so a narrow rule has to stand before a "*" one.
 * The answer path is joined only after the segments of the decoded path have been checked.
 */
#include "httpapi.h"

#include <sstream>

namespace zorv::httpapi {

namespace {

// Digits only, so signs and spaces fail, and at most nine of them, so std::stoi cannot overflow an
// int or throw. `out` is written even when the limit is exceeded: "1000" against 999 stores 1000
// and returns false.
bool number(const std::string& text, int max, int& out)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return out <= max;
}

} // namespace

std::vector<FaultRule> parseFaults(const std::string& text, std::vector<std::string>& errors)
{
    std::vector<FaultRule> rules;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        FaultRule rule;
        if (!(words >> rule.method))
            continue;
        // A method alone leaves `good` false and is reported, unlike a blank line.
        bool good = static_cast<bool>(words >> rule.path);
        std::string word;
        while (good && words >> word) {
            if (word == "silent")
                rule.fault.silent = true;
            else if (word.compare(0, 7, "status=") == 0)
                good = number(word.substr(7), 999, rule.fault.status) && rule.fault.status >= 100;
            else if (word.compare(0, 6, "delay=") == 0)
                good = number(word.substr(6), 3600000, rule.fault.delayMs);
            else
                good = false;
        }
        if (good)
            rules.push_back(rule);
        else
            errors.push_back("line " + std::to_string(lineNumber) + ": " + line);
    }
    return rules;
}

std::optional<Fault> findFault(const std::vector<FaultRule>& rules, const std::string& method,
                               const std::string& path)
{
    for (const FaultRule& rule : rules) {
        if ((rule.method == "*" || rule.method == method) && (rule.path == "*" || rule.path == path))
            return rule.fault;
    }
    return std::nullopt;
}

std::string answerFile(const std::string& dir, const std::string& method, const std::string& path)
{
    if (path.size() < 2 || path[0] != '/' || path.find('\0') != std::string::npos)
        return std::string();
    std::string::size_type start = 1;
    // `<=` lets a trailing slash be seen: for "/a/" the second round starts at 3, the size, finds
    // an empty segment and refuses the path.
    while (start <= path.size()) {
        const auto end = path.find('/', start);
        const std::string segment = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return std::string();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return dir + path + "/" + method + ".json";
}

const char* defaultAnswer(const std::string& method, const std::string& path)
{
    if (method == "GET" && path == "/api/v1/device/cabinets/cfgfile")
        return R"({"code":0,"data":[]})";
    return nullptr;
}

std::string recordLine(const std::string& time, const std::string& method, const std::string& target,
                       const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body)
{
    const auto mark = target.find('?');
    nlohmann::json record;
    record["time"] = time;
    record["method"] = method;
    record["target"] = target;
    record["path"] = target.substr(0, mark);
    record["query"] = mark == std::string::npos ? std::string() : target.substr(mark + 1);
    // An array of pairs keeps repeated header names, which an object would merge.
    record["headers"] = nlohmann::json::array();
    for (const auto& header : headers)
        record["headers"].push_back({header.first, header.second});
    record["body"] = body;
    record["length"] = body.size();
    // Indent -1 keeps the record on one line, as line breaks in the body are escaped; `replace`
    // stops invalid UTF-8 from throwing.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zorv::httpapi
