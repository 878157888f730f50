// The request processing: where every request of the REST client is assembled into a package and a ticket.

#include "action.h"

#include "allurlresource.h"
#include "httppackage.h"
#include "jsonbodywriter.h"

#include <algorithm>

namespace Action {

namespace {

using Communicator_New::Zorv4th_New::HttpPackage;
using Json = nlohmann::json;

// The package and its (uncommitted) ticket. The address is the tunnel's to set.
ResourceManager::PTicket invokeAsync(std::string const& tunnelName, std::string const& urlKey,
                                     std::string const& method, Parameters_ const& options, std::string const& body,
                                     Parameters const& multiPart, QueryMap const& parameters,
                                     PlaceHolderMap const& placeholders)
{
    // Nothing is sent from here. The package is filled completely before the ticket is made from
    // it, and whoever commits the ticket starts the request.
    HttpPackage package(nullptr);
    // value(), on a copy: a key the catalogue lacks gives an empty path and enters nothing.
    const QMap<QString, QString> catalogue = AllUrlResource::getInstance()->getMapAllUrl();
    package.setUrl(catalogue.value(QString::fromStdString(urlKey)));
    package.setMethod(QString::fromStdString(method));
    // An empty body is not stored at all, which is how a request made without values stays without
    // request data.
    if (!body.empty())
        package.setRequestData(QByteArray::fromStdString(body));
    if (!parameters.isEmpty())
        package.setParameters(parameters);
    if (!placeholders.isEmpty())
        package.setPlaceHolders(placeholders);
    package.options = options;
    package.setMultiPartParameters(multiPart);
    return std::make_shared<ResourceManager::Ticket>(tunnelName, package, urlKey);
}

// One multipart item, when the values hold it with the type the worker reads; else none, silently.
template <typename T>
void takeMultiPart(Parameters const& p, const char* name, Parameters& multiPart)
{
    // Both exceptions mean the item is optional: a missing name and a value of another type leave
    // it out. Anything else that is thrown passes through to the caller.
    try {
        // The value is fetched before insert is entered, so a failed fetch leaves `multiPart`
        // unchanged.
        multiPart.values.insert<T>(name, p.get<T>(name));
    } catch (const std::out_of_range&) {
    } catch (const std::bad_cast&) {
    }
}

// The items are copied, not moved out of the values: a "text" entry is both a multipart item here
// and a member of the JSON that bodyOf writes.
Parameters multiPartOf(Parameters const& p)
{
    Parameters multiPart;
    takeMultiPart<std::string>(p, "file", multiPart);
    takeMultiPart<std::string>(p, "text", multiPart);
    takeMultiPart<std::vector<unsigned long long>>(p, "idList", multiPart);
    return multiPart;
}

// Whether `path` can be written below `body`: every step on the way is an object or not there yet. A value met on
// the way (keys "a" and "a.b") leaves the deeper key out.
bool pathIsFree(std::vector<std::string> const& path, Json const& body)
{
    const Json* node = &body;
    // Walks to the parent of the last name only. For "a.b" one step is taken, into "a"; for "a"
    // none. Writing i + 1 < size also copes with an empty path, where size - 1 would wrap round.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        // Null counts as free because nlohmann's json turns a null value into an object on the
        // first write by name; the body itself starts out null.
        if (node->is_null())
            return true;
        // With body {"a":1} and path "a.b.c", the first step reaches the number 1, and the second
        // round stops here with false.
        if (!node->is_object())
            return false;
        const auto found = node->find(path[i]);
        if (found == node->end())
            return true;
        node = &*found;
    }
    // The parent of the last name gets the same test. With "a.b", {"a":{"c":1}} gives true and
    // {"a":1} gives false.
    return node->is_null() || node->is_object();
}

// The JSON object of the value map, entries taken in name order so that keys of one path give one outcome.
std::string bodyOf(Parameters const& p)
{
    std::vector<std::pair<std::string, Any>> entries = p.values.getList();
    // A name sorts before its own extensions, so the shorter key wins: "a" = 1 and "a.b" = 2 are
    // met in that order, "a" is written and "a.b" is then refused, whatever order getList used.
    std::sort(entries.begin(), entries.end(),
              [](const std::pair<std::string, Any>& a, const std::pair<std::string, Any>& b) { return a.first < b.first; });
    Json body;
    for (const auto& entry : entries) {
        // The dots in a name give the nesting: "net.ip" is meant for member "ip" of the object
        // "net".
        const std::vector<std::string> path = split(entry.first, '.');
        // A refused entry is dropped without an error, and the remaining entries are still
        // written.
        if (pathIsFree(path, body))
            constructJson(path, entry.second, body);
    }
    return serialiseBody(body);
}

// The array is built by setArray alone; the sorting and the path test of the single form are not
// applied here.
std::string bodyOf(std::vector<Parameters> const& list)
{
    Json body;
    setArray(list, body);
    return serialiseBody(body);
}

// The caller's placeholders, extended (and overridden) by the text entries of the values' placeholder map.
PlaceHolderMap placeholdersOf(Parameters const& p, PlaceHolderMap placeholders)
{
    // `placeholders` is a copy, so the caller's map is untouched. Entries that are not text are
    // skipped, where the GET helper placeHoldersOf would throw. Given id 7 from the caller, and
    // "id" = "9" and a number "n" in `p`, the result is just id 9.
    for (const auto& entry : p.placeHolders.getList()) {
        if (entry.second.type() == typeid(std::string))
            placeholders.insert(QString::fromStdString(entry.first),
                                QString::fromStdString(entry.second.cast<std::string>()));
    }
    return placeholders;
}

ResourceManager::PTicket prepare(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, QueryMap const& parameters, PlaceHolderMap const& placeholders)
{
    // The multipart items and the body are finished before invokeAsync is called, so text that
    // cannot be serialised throws while there is still no ticket.
    const Parameters multiPart = multiPartOf(p);
    const std::string body = bodyOf(p);
    return invokeAsync(tunnelName, urlKey, method, p.options, body, multiPart, parameters,
                       placeholdersOf(p, placeholders));
}

ResourceManager::PTicket prepare(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    // Options, multipart items and placeholders of the single elements are not gathered: the
    // request gets default options and no items, and only the caller's placeholders.
    return invokeAsync(tunnelName, urlKey, method, Parameters_(), bodyOf(list), Parameters(), parameters,
                       placeholders);
}

// Commits `ticket` with the completion that calls exactly one of the caller's callbacks. The completion holds the
// ticket; the ticket drops the completion once its group is reported, so neither outlives the report.
template <typename Request, typename Success>
ResourceManager::PTicket commitWith(ResourceManager::PTicket ticket, Request const& request, Success onSuccess,
                                    std::function<void()> onFail, std::string const& tunnelName)
{
    // Everything is captured by value because the completion runs after the caller's references
    // are gone. An exception from an empty callback would therefore come up at completion, not
    // here.
    ticket->commit([request, onSuccess, onFail, ticket, tunnelName](bool ok, PResultSet result) {
        // On failure the result is dropped; `onFail` has no parameter to receive it. On success
        // the callback gets fresh copies, which it may move from.
        if (!ok)
            onFail();
        else
            onSuccess(Request(request), std::string(tunnelName), result);
    });
    return ticket;
}

} // namespace

bool judgeIsCommit(std::string const&) { return true; }

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, std::function<void(Parameters, std::string)> onDone,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    judgeIsCommit(tunnelName);
    // The wrapper drops the result set, so that commitWith deals with one callback shape. prepare
    // has returned before commitWith starts, so a throw there commits nothing.
    return commitWith(prepare(urlKey, tunnelName, method, p, parameters, placeholders), p,
                      [onDone](Parameters q, std::string name, PResultSet) { onDone(std::move(q), std::move(name)); },
                      std::move(onFail), tunnelName);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list,
                                 std::function<void(std::vector<Parameters>, std::string)> onDone,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    judgeIsCommit(tunnelName);
    return commitWith(prepare(urlKey, tunnelName, method, list, parameters, placeholders), list,
                      [onDone](std::vector<Parameters> q, std::string name, PResultSet) {
                          // The arguments are already this call's own copies, so moving them on
                          // saves a further copy of the list.
                          onDone(std::move(q), std::move(name));
                      },
                      std::move(onFail), tunnelName);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, std::function<void(Parameters, std::string, PResultSet)> onResult,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    judgeIsCommit(tunnelName);
    // This callback already has the three parameters commitWith passes, so it needs no wrapper.
    return commitWith(prepare(urlKey, tunnelName, method, p, parameters, placeholders), p, std::move(onResult),
                      std::move(onFail), tunnelName);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list,
                                 std::function<void(std::vector<Parameters>, std::string, PResultSet)> onResult,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    judgeIsCommit(tunnelName);
    return commitWith(prepare(urlKey, tunnelName, method, list, parameters, placeholders), list, std::move(onResult),
                      std::move(onFail), tunnelName);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, QueryMap const& parameters, PlaceHolderMap const& placeholders)
{
    // Returned uncommitted: the holder can still work with the ticket before committing it.
    return prepare(urlKey, tunnelName, method, p, parameters, placeholders);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders)
{
    return prepare(urlKey, tunnelName, method, list, parameters, placeholders);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 QueryMap const& parameters, PlaceHolderMap const& placeholders)
{
    // The empty string keeps the request data unset, and the placeholders go out exactly as the
    // caller gave them.
    return invokeAsync(tunnelName, urlKey, method, Parameters_(), std::string(), Parameters(), parameters,
                       placeholders);
}

ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 char const* data, unsigned int size, Parameters const& p)
{
    QueryMap query;
    // The body is the caller's raw bytes, so the values serve as the query instead. Only text fits
    // there: "name" = "x" with a number "n" = 3 gives the query name=x.
    for (const auto& entry : p.values.getList()) {
        if (entry.second.type() == typeid(std::string))
            query.insert(QString::fromStdString(entry.first), QString::fromStdString(entry.second.cast<std::string>()));
    }
    // The length is passed explicitly so that zero bytes inside the data are kept: 'a', 0, 'b'
    // with size 3 stays three bytes. With a null pointer `size` is ignored and no body is stored.
    const std::string body = data != nullptr ? std::string(data, size) : std::string();
    // Of `p`, the options are used besides the text values; its placeholders are not, and no
    // multipart items are made.
    return invokeAsync(tunnelName, urlKey, method, p.options, body, Parameters(), query, PlaceHolderMap());
}

} // namespace Action
