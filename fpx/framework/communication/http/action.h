#pragma once
// The REST client's request entry points. Each names the resource by its catalogue key and the transport by its
// tunnel name, and returns the request's ticket: without callbacks uncommitted (nothing goes out until the holder
// commits it), with callbacks committed. The callbacks run on the GUI thread, the success callback with the
// request values it was given and the tunnel name, the failure callback without arguments.

#include "parameters.h"
#include "resultset.h"
#include "ticket.h"

#include <QMap>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace Action {

using QueryMap = QMap<QString, QString>;
using PlaceHolderMap = QMap<QString, QString>;

// The request processing: one request package and ticket per call. The package's path is the catalogue's URL of
// `urlKey` (empty when the catalogue lacks it), its method `method`; the body is the JSON of the values (one object,
// or an array of a list), stored unless empty. The values' "file" and "text" (std::string) and "idList"
// (std::vector<unsigned long long>) are also the multipart items; the text entries of their placeholder map join
// (and override) `placeholders`. The forms with callbacks commit the ticket: once the answer is in, on the GUI
// thread, exactly one of the two callbacks runs, the success callback with a copy of the values and the tunnel
// name. A text value that is not valid UTF-8 throws nlohmann's type error, and nothing is made.
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, std::function<void(Parameters, std::string)> onDone,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders);
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list,
                                 std::function<void(std::vector<Parameters>, std::string)> onDone,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders);
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, std::function<void(Parameters, std::string, PResultSet)> onResult,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders);
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list,
                                 std::function<void(std::vector<Parameters>, std::string, PResultSet)> onResult,
                                 std::function<void()> onFail, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders);
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 Parameters const& p, QueryMap const& parameters, PlaceHolderMap const& placeholders);
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 std::vector<Parameters> const& list, QueryMap const& parameters,
                                 PlaceHolderMap const& placeholders);
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 QueryMap const& parameters, PlaceHolderMap const& placeholders);
ResourceManager::PTicket process(std::string const& urlKey, std::string const& tunnelName, std::string const& method,
                                 char const* data, unsigned int size, Parameters const& p);

// Whether a request over `tunnelName` is to be committed: every one is.
bool judgeIsCommit(std::string const& tunnelName);

// GET. The id becomes the placeholder "id" (decimal); the placeholders of `p` are added, each a std::string
// (another type throws std::bad_cast and nothing is prepared).
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, Parameters const& p);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                             std::function<void(Parameters, std::string, std::shared_ptr<ResultSet>)> onResult,
                             std::function<void()> onFail);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, std::string, std::shared_ptr<ResultSet>)> onResult,
                             std::function<void()> onFail);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             QMap<QString, QString> const& parameters);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p, std::function<void(Parameters, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail);
ResourceManager::PTicket get(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail);

// PUT and POST. The body is the JSON of `p`'s value map (or the array of a list). The forms with `nextAction`
// make that action by name once the request has succeeded and invoke it with a copy of `p` that also holds
// "deviceKey" (the tunnel name) and, with an id, "id", each only where `p` has no entry of that name.
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, Parameters const& p);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, Parameters const& p);
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName,
                             std::vector<Parameters> const& list);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName,
                              std::vector<Parameters> const& list);
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                             std::function<void(Parameters, std::string)> onDone, std::function<void()> onFail);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                              std::function<void(Parameters, std::string)> onDone, std::function<void()> onFail);
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, std::string)> onDone,
                             std::function<void()> onFail);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName,
                              std::vector<Parameters> const& list,
                              std::function<void(std::vector<Parameters>, std::string)> onDone,
                              std::function<void()> onFail);
// The id travels as the query parameter "id".
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p);
// The id is the placeholder "id".
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p, std::function<void(Parameters, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                              Parameters const& p,
                              std::function<void(Parameters, unsigned long long, std::string)> onDone,
                              std::function<void()> onFail);
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             std::vector<Parameters> const& list,
                             std::function<void(std::vector<Parameters>, unsigned long long, std::string)> onDone,
                             std::function<void()> onFail);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                              std::vector<Parameters> const& list,
                              std::function<void(std::vector<Parameters>, unsigned long long, std::string)> onDone,
                              std::function<void()> onFail);
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                             std::string const& nextAction, std::function<void()> onFail);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, Parameters const& p,
                              std::string const& nextAction, std::function<void()> onFail);
// The id is not part of the request: it reaches only the follow-up action.
ResourceManager::PTicket put(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                             Parameters const& p, std::string const& nextAction, std::function<void()> onFail);
ResourceManager::PTicket post(std::string const& urlKey, std::string const& tunnelName, unsigned long long id,
                              Parameters const& p, std::string const& nextAction, std::function<void()> onFail);

} // namespace Action
