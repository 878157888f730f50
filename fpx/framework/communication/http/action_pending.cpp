// The request processing: its overloads make nothing yet.

#include "action.h"

#include "pending.h"

namespace Action {

// The callbacks are neither kept nor run and the caller gets an empty ticket, so it has to test
// the ticket before it calls anything on it.
ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&, Parameters const&,
                                 std::function<void(Parameters, std::string)>, std::function<void()>, QueryMap const&,
                                 PlaceHolderMap const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

// The list form ends the same way: the values are not read, so even text that is not valid UTF-8
// throws nothing here.
ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&,
                                 std::vector<Parameters> const&,
                                 std::function<void(std::vector<Parameters>, std::string)>, std::function<void()>,
                                 QueryMap const&, PlaceHolderMap const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

// A success callback with a third parameter, the result set, selects this overload. Neither
// callback runs, so no caller may wait for one.
ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&, Parameters const&,
                                 std::function<void(Parameters, std::string, PResultSet)>, std::function<void()>,
                                 QueryMap const&, PlaceHolderMap const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&,
                                 std::vector<Parameters> const&,
                                 std::function<void(std::vector<Parameters>, std::string, PResultSet)>,
                                 std::function<void()>, QueryMap const&, PlaceHolderMap const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

// Without callbacks the empty ticket is the whole outcome: its holder has nothing to commit.
ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&, Parameters const&,
                                 QueryMap const&, PlaceHolderMap const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&,
                                 std::vector<Parameters> const&, QueryMap const&, PlaceHolderMap const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

// The id forms of get without callbacks arrive here, their id already a placeholder, and hand the
// empty ticket straight on to their caller.
ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&, QueryMap const&,
                                 PlaceHolderMap const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

// Neither the bytes nor their length are looked at, so a null pointer gives the same empty ticket.
ResourceManager::PTicket process(std::string const&, std::string const&, std::string const&, char const*,
                                 unsigned int, Parameters const&)
{
    FPX_NOT_BUILT("Action::process");
    return nullptr;
}

} // namespace Action
