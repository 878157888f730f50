/*
 * Starts PUT and POST requests for one Parameters object or a list of them. Every put and post
 * here ends in process, which gets the method name and the query and placeholder maps, and whose
 * ticket goes back to the caller. Forms with an id and callbacks go through writeWithId, which
 * sends the id as a placeholder and binds it into the success callback. Forms with a follow-up
 * action pass the callback made by followUp, which finds and invokes that action on success.
 * Nothing is kept here between calls: what a callback needs later travels in its closure.
 */
#include "action.h"

#include "actionmanager.h"

#include <QDebug>

namespace Action {

namespace {

// The number becomes decimal text, so 42 gives {"id": "42"}. The result serves as the placeholder
// map in writeWithId and as the query map in the put that takes an id but no callbacks.
PlaceHolderMap idMap(unsigned long long id) { return {{QStringLiteral("id"), QString::number(id)}}; }

void logId(const char* text, unsigned long long id) { qDebug() << text << QString::number(id); }

// Adapts a callback that wants the id to the two-argument form passed to process. onDone must hold
// a target: the function returned here is non-empty either way, and calling it around an empty
// onDone throws std::bad_function_call.
template <typename Values>
std::function<void(Values, std::string)> withId(unsigned long long id,
                                                std::function<void(Values, unsigned long long, std::string)> onDone)
{
    // The id and onDone are captured by value because the closure can run after the function that
    // made it has returned.
    return [id, onDone](Values q, std::string name) { onDone(std::move(q), id, std::move(name)); };
}

// The success step of the forms with a follow-up: the follow-up action gets the request's values with the tunnel
// name as "deviceKey" and, with an id, the id, each only where the values have no entry of that name.
std::function<void(Parameters, std::string)> followUp(std::string nextAction, bool withIdEntry, unsigned long long id,
                                                      const char* logLine)
{
    // The closure owns copies of nextAction and id, but of logLine only the pointer, so that text
    // has to outlive the request; the callers pass a string literal or nullptr.
    return [nextAction, withIdEntry, id, logLine](Parameters q, std::string tunnelName) {
        // The name is looked up when the request succeeds, not when it is made. If find returns
        // null, the values are still filled in but nothing is invoked, and the caller is not told.
        std::shared_ptr<ActionBase> action = ActionManager::getInstance()->find(nextAction);
        if (logLine)
            logId(logLine, id);
        // A separate flag is needed because the id cannot say whether it was given: the forms
        // without one pass 0, which a caller may also use as a real id.
        if (withIdEntry)
            q.values.insert<unsigned long long>("id", id);
        // Both inserts have to come before invoke, which is given q as it stands then.
        q.values.insert<std::string>("deviceKey", tunnelName);
        if (action)
            action->invoke(q);
    };
}

// The id takes two paths: as text in the placeholder map of the request, and as a number in the
// closure from withId. With id 7 the placeholder map is {"id": "7"} and onDone later gets 7.
ResourceManager::PTicket writeWithId(std::string const& urlKey, std::string const& tunnelName, const char* method,
                                     unsigned long long id, Parameters const& p,
                                     std::function<void(Parameters, unsigned long long, std::string)> onDone,
                                     std::function<void()> onFail)
{
    return process(urlKey, tunnelName, method, p, withId<Parameters>(id, std::move(onDone)), std::move(onFail),
                   QueryMap(), idMap(id));
}

// The list goes to process in one call, so all its elements share one ticket, one id and one pair
// of callbacks.
ResourceManager::PTicket writeWithId(std::string const& urlKey, std::string const& tunnelName, const char* method,
                                     unsigned long long id, std::vector<Parameters> const& list,
                                     std::function<void(std::vector<Parameters>, unsigned long long, std::string)> onDone,
                                     std::function<void()> onFail)
{
    return process(urlKey, tunnelName, method, list, withId<std::vector<Parameters>>(id, std::move(onDone)),
                   std::move(onFail), QueryMap(), idMap(id));
}

} // namespace

ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, Parameters const& p)
{
    return process(urlKey, tunnelName, "put", p, QueryMap(), PlaceHolderMap());
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, Parameters const& p)
{
    return process(urlKey, tunnelName, "post", p, QueryMap(), PlaceHolderMap());
}

// The size of the list is not checked here; an empty one is passed on as well.
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName,
                             std::vector<Parameters> const& list)
{
    return process(urlKey, tunnelName, "put", list, QueryMap(), PlaceHolderMap());
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName,
                              std::vector<Parameters> const& list)
{
    return process(urlKey, tunnelName, "post", list, QueryMap(), PlaceHolderMap());
}

// This onDone already has the two-argument form, so it needs no adapter and is moved straight
// through.
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                             std::function<void(Parameters, std::string)> onDone, std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "put", p, std::move(onDone), std::move(onFail), QueryMap(), PlaceHolderMap());
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                              std::function<void(Parameters, std::string)> onDone, std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "post", p, std::move(onDone), std::move(onFail), QueryMap(),
                   PlaceHolderMap());
}

ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, std::string)> onDone,
                             std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "put", list, std::move(onDone), std::move(onFail), QueryMap(),
                   PlaceHolderMap());
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName,
                              std::vector<Parameters> const& list,
                              std::function<void(std::vector<Parameters>, std::string)> onDone,
                              std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "post", list, std::move(onDone), std::move(onFail), QueryMap(),
                   PlaceHolderMap());
}

// Here the id is passed as the query map and the placeholder map stays empty; the forms with
// callbacks do the reverse through writeWithId.
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p)
{
    logId("PTicket  put0, id:", id);
    return process(urlKey, tunnelName, "put", p, idMap(id), PlaceHolderMap());
}

ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p, std::function<void(Parameters, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail)
{
    logId("PTicket  put1, id:", id);
    return writeWithId(urlKey, tunnelName, "put", id, p, std::move(onDone), std::move(onFail));
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                              Parameters const& p,
                              std::function<void(Parameters, unsigned long long, std::string)> onDone,
                              std::function<void()> onFail)
{
    return writeWithId(urlKey, tunnelName, "post", id, p, std::move(onDone), std::move(onFail));
}

ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail)
{
    logId("PTicket  put2, id:", id);
    return writeWithId(urlKey, tunnelName, "put", id, list, std::move(onDone), std::move(onFail));
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                              std::vector<Parameters> const& list,
                              std::function<void(std::vector<Parameters>, unsigned long long, std::string)> onDone,
                              std::function<void()> onFail)
{
    return writeWithId(urlKey, tunnelName, "post", id, list, std::move(onDone), std::move(onFail));
}

// nextAction takes the place of a success callback. The 0 has no effect, since followUp leaves the
// id out of the values when the flag is false and logs nothing for a null text.
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                             std::string const& nextAction, std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "put", p, followUp(nextAction, false, 0, nullptr), std::move(onFail),
                   QueryMap(), PlaceHolderMap());
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                              std::string const& nextAction, std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "post", p, followUp(nextAction, false, 0, nullptr), std::move(onFail),
                   QueryMap(), PlaceHolderMap());
}

// The id reaches only the follow-up action, as an entry of its values; both maps of this request
// are empty. The log line is written on success, not at the start as in put0 to put2.
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p, std::string const& nextAction, std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "put", p, followUp(nextAction, true, id, "PTicket  put3, id:"),
                   std::move(onFail), QueryMap(), PlaceHolderMap());
}

ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                              Parameters const& p, std::string const& nextAction, std::function<void()> onFail)
{
    return process(urlKey, tunnelName, "post", p, followUp(nextAction, true, id, nullptr), std::move(onFail),
                   QueryMap(), PlaceHolderMap());
}

} // namespace Action
