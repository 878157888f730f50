/*
 * Makes actions by name and chains them. A find in the registry runs the factory and also lists
 * the new action as live, so an action stays alive without any other holder until cancel removes
 * it. The base class runs a follow-up at once; a communicating action stores it and runs it from
 * resultCB when its request completes.
 */
#include "actionmanager.h"

namespace Action {

std::shared_ptr<ActionBase> ActionBase::next(std::string const& name, Parameters const& params)
{
    std::shared_ptr<ActionBase> action = ActionManager::getInstance()->find(name);
    if (!action)
        return action;
    // Kept before it runs, so that it stays the follow-up even when its invoke throws.
    m_next = action;
    action->invoke(params);
    return action;
}

void ActionBase::finished(std::function<void(bool, Parameters const&)> const& callback) { m_finished = callback; }

// shared_from_this requires that a shared pointer already owns the action, as it does for one made
// through the registry.
std::shared_ptr<ActionBase> CommunicateAciton::invoke(Parameters const&) { return shared_from_this(); }

// The temporary shared pointer keeps this action alive during the removal; it may be destroyed
// when the statement ends.
void CommunicateAciton::cancel() { ActionManager::getInstance()->remove(shared_from_this()); }

std::shared_ptr<ActionBase> CommunicateAciton::next(std::string const& name, Parameters const& params)
{
    std::shared_ptr<ActionBase> action = ActionManager::getInstance()->find(name);
    if (!action)
        return action;
    m_next = action;
    m_params = params;
    return action;
}

CommunicateAciton::~CommunicateAciton() = default;

std::shared_ptr<void> CommunicateAciton::process(Parameters const&) { return nullptr; }

void CommunicateAciton::resultCB(bool ok, std::shared_ptr<ResultSet> result, Parameters params)
{
    // Runs before m_next is read, so a follow-up that handleResult records through next still runs
    // in this completion.
    handleResult(ok, result, params);
    if (m_next)
        m_next->invoke(m_params);
    if (m_finished)
        m_finished(ok, params);
}

ActionManager* ActionManager::getInstance()
{
    static ActionManager registry;
    return &registry;
}

ActionManager::~ActionManager()
{
    // The live actions first, oldest first, then the factories.
    while (!m_actions.empty())
        m_actions.pop_front();
    m_factories.clear();
}

bool ActionManager::regist(const char* name, std::function<std::shared_ptr<ActionBase>()> factory)
{
    // Tested before a std::string is built from it, which must not be done with a null pointer.
    if (!name)
        throw std::logic_error("ActionManager::regist: no name");
    return m_factories.emplace(std::string(name), std::move(factory)).second;
}

std::shared_ptr<ActionBase> ActionManager::find(std::string const& name)
{
    const auto factory = m_factories.find(name);
    if (factory == m_factories.end())
        return nullptr;
    // Made before it is listed: a factory that throws leaves the live list as it was.
    std::shared_ptr<ActionBase> action = factory->second();
    m_actions.push_back(action);
    return action;
}

void ActionManager::remove(std::shared_ptr<ActionBase> action)
{
    // Compares addresses. `action` is held by value, so the object outlives the erasing of its
    // entries even when those were the other owners.
    m_actions.remove_if([&](const std::shared_ptr<ActionBase>& live) { return live.get() == action.get(); });
}

} // namespace Action
