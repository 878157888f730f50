/*
 * Maps each GET form onto one overload of process, which assembles the request. An id never enters
 * the body: it becomes a placeholder. Forms without callbacks return what process prepared, still
 * to be committed by the holder; forms with callbacks hand them on and process commits. Where the
 * success callback also expects the id, a small wrapper carries it, because process does not pass
 * one back.
 */
#include "action.h"

namespace Action {

namespace {

PlaceHolderMap idPlaceHolder(unsigned long long id) { return {{QStringLiteral("id"), QString::number(id)}}; }

// The id placeholder, then every placeholder of `p` (each must hold a std::string); an "id" of `p` wins.
PlaceHolderMap placeHoldersOf(unsigned long long id, Parameters const& p)
{
    PlaceHolderMap placeholders = idPlaceHolder(id);
    // insert replaces an entry of the same name, which is why the id goes in first: id 7 with `p`
    // holding "id" = "9" and "slot" = "2" gives id 9, slot 2.
    for (const auto& entry : p.placeHolders)
        placeholders.insert(QString::fromStdString(entry.first),
                            QString::fromStdString(entry.second.cast<std::string>()));
    return placeholders;
}

} // namespace

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName)
{
    return process(urlKey, tunnelName, "get", QueryMap(), PlaceHolderMap());
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, Parameters const& p)
{
    // Here `p` itself is passed on, so its values become the JSON body and its text placeholders
    // are used as well.
    return process(urlKey, tunnelName, "get", p, QueryMap(), PlaceHolderMap());
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                             std::function<void(Parameters, std::string, std::shared_ptr<ResultSet>)> onResult,
                             std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "get", p, std::move(onResult), std::move(onFail), QueryMap(),
                   PlaceHolderMap());
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, std::string, std::shared_ptr<ResultSet>)> onResult,
                             std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "get", list, std::move(onResult), std::move(onFail), QueryMap(),
                   PlaceHolderMap());
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id)
{
    return process(urlKey, tunnelName, "get", QueryMap(), idPlaceHolder(id));
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             QMap<QString, QString> const& parameters)
{
    // `parameters` is a string map, so this picks the overload without values: the entries go out
    // as the query and no body is stored.
    return process(urlKey, tunnelName, "get", parameters, idPlaceHolder(id));
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p)
{
    // Only the placeholders of `p` are taken. Its values and options do not reach this overload of
    // process, so the request has no body.
    return process(urlKey, tunnelName, "get", QueryMap(), placeHoldersOf(id, p));
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p, std::function<void(Parameters, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail)
{
    // process adds the text placeholders of `p` once more; they are the same entries, so the map
    // stays as built here.
    const PlaceHolderMap placeholders = placeHoldersOf(id, p);
    // The id and the callback are captured by value because the wrapper runs after this function
    // has returned.
    std::function<void(Parameters, std::string)> wrapper = [id, onDone](Parameters q, std::string name) {
        // An empty `onDone` goes unnoticed until this call, which then throws
        // std::bad_function_call.
        onDone(std::move(q), id, std::move(name));
    };
    return process(urlKey, tunnelName, "get", p, wrapper, std::move(onFail), QueryMap(), placeholders);
}

ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail)
{
    std::function<void(std::vector<Parameters>, std::string)> wrapper = [id, onDone](std::vector<Parameters> q,
                                                                                     std::string name) {
        onDone(std::move(q), id, std::move(name));
    };
    // The placeholders held by the list's elements are not consulted; the id is the only one sent.
    return process(urlKey, tunnelName, "get", list, wrapper, std::move(onFail), QueryMap(), idPlaceHolder(id));
}

} // namespace Action
