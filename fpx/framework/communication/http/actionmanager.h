#pragma once
// Named, chainable actions of the REST client and their registry. An action is owned through a shared pointer;
// the registry makes actions by name from registered factories and keeps every action it made alive until that
// action is cancelled (or removed). GUI thread only: no lock.

#include "parameters.h"
#include "resultset.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Action {

class ActionBase : public std::enable_shared_from_this<ActionBase> {
public:
    virtual std::shared_ptr<ActionBase> invoke(Parameters const& params) = 0;
    virtual void cancel() = 0;
    // Makes the action named `name`, keeps it as the follow-up and invokes it at once with `params`; empty, and
    // the follow-up unchanged, when no factory has that name.
    virtual std::shared_ptr<ActionBase> next(std::string const& name, Parameters const& params);
    virtual void finished(std::function<void(bool, Parameters const&)> const& callback);

protected:
    // Owned only through the shared pointer its factory returns, which deletes it as its own class.
    ~ActionBase() = default;

    std::shared_ptr<ActionBase> m_next;
    Parameters m_params;
    std::function<void(bool, Parameters const&)> m_finished;
};

// An action whose follow-up runs once its request has completed (resultCB).
class CommunicateAciton : public ActionBase {
public:
    std::shared_ptr<ActionBase> invoke(Parameters const& params) override;
    void cancel() override;
    // Only records the follow-up and its parameters; resultCB runs it.
    std::shared_ptr<ActionBase> next(std::string const& name, Parameters const& params) override;
    virtual ~CommunicateAciton();
    // Prepares and sends the action's request; the base sends nothing and returns an empty handle.
    virtual std::shared_ptr<void> process(Parameters const& params);
    virtual void handleResult(bool ok, std::shared_ptr<ResultSet> result, Parameters params) = 0;

    // The completion of the action's request: handleResult, then the follow-up (whatever ok says) with the
    // recorded parameters, then the finished callback with ok and these parameters.
    void resultCB(bool ok, std::shared_ptr<ResultSet> result, Parameters params);
};

class ActionManager {
public:
    static ActionManager* getInstance();

    // False, and the factory already there kept, when `name` is taken. A null name throws std::logic_error.
    bool regist(const char* name, std::function<std::shared_ptr<ActionBase>()> factory);
    // A new action from the factory of `name`, kept among the live actions; empty when there is no such factory.
    // An empty factory throws std::bad_function_call.
    std::shared_ptr<ActionBase> find(std::string const& name);
    // Drops every live entry of that very action.
    void remove(std::shared_ptr<ActionBase> action);

    std::size_t liveCount() const { return m_actions.size(); }

private:
    ActionManager() = default;
    ~ActionManager();

    std::map<std::string, std::function<std::shared_ptr<ActionBase>()>> m_factories;
    std::list<std::shared_ptr<ActionBase>> m_actions;
};

} // namespace Action
