#include "ticket.h"

#include "tunnelmanager.h"

#include <QTimer>

#include <list>

namespace ResourceManager {

// Groups committed and not reported yet. A group in flight holds itself; the ones still in flight when the program
// ends are let go then, without their reports, so that they do not outlive the objects they refer to.
class Ticket::PendingGroups {
public:
    static PendingGroups& instance()
    {
        static PendingGroups groups;
        return groups;
    }

    void add(const std::shared_ptr<Group>& group)
    {
        m_groups.remove_if([&](const std::weak_ptr<Group>& g) { return g.expired() || g.lock() == group; });
        m_groups.push_back(group);
    }

private:
    ~PendingGroups()
    {
        for (const std::weak_ptr<Group>& weak : m_groups) {
            if (const auto group = weak.lock())
                releaseMembers(*group);
        }
    }

    std::list<std::weak_ptr<Group>> m_groups;
};

Ticket::Ticket(const std::string& tunnelName, const Communicator_New::Zorv4th_New::HttpPackage& package,
               const std::string& key)
    : m_tunnelName(tunnelName),
      m_package(package),
      m_key(key),
      m_id(m_package.placeHolders(QStringLiteral("id")).toStdString()),
      m_group(std::make_shared<Group>()),
      m_results(std::make_shared<std::vector<PResultSet>>())
{
}

Ticket::Ticket()
    : m_package(nullptr), m_group(std::make_shared<Group>()), m_results(std::make_shared<std::vector<PResultSet>>())
{
}

Ticket::~Ticket()
{
    if (m_commTicket)
        m_commTicket->valid = false;
}

std::shared_ptr<Ticket> Ticket::then(std::function<void(PResultSet, std::shared_ptr<Ticket>)> step)
{
    auto self = shared_from_this();
    m_then = std::move(step);
    return self;
}

std::shared_ptr<Ticket> Ticket::parellel(std::shared_ptr<Ticket> other)
{
    auto self = shared_from_this();
    m_group->insert(other);
    other->m_callback = m_callback;
    other->m_group = m_group;
    other->m_results = m_results;
    return self;
}

std::shared_ptr<Ticket> Ticket::commit(std::function<void(bool, PResultSet)> callback)
{
    auto self = shared_from_this();
    // An answered ticket outside its group belongs to a group already reported and released: nothing to do.
    if ((m_state == Succeeded || m_state == Failed) && m_group->count(self) == 0)
        return self;
    PendingGroups::instance().add(m_group);
    m_group->insert(self);
    const Group members = *m_group;
    int sent = 0;
    for (const auto& member : members) {
        if (member->m_state != New)
            continue;
        member->m_callback = callback;
        member->send();
        ++sent;
    }
    if (sent == 0)
        checkFinished();
    return self;
}

void Ticket::send()
{
    if (m_tunnelName.empty()) {
        failLater("no tunnel named");
        return;
    }
    const ZORV::PTunnel tunnel = ZORV::TunnelManager::getInstance()->find(m_tunnelName, ZORV::HTTP);
    if (!tunnel) {
        failLater("no HTTP tunnel \"" + m_tunnelName + "\"");
        return;
    }
    if (!m_package.hasAttributes()) {
        failLater("an empty package is no request");
        return;
    }
    const Communicator_New::PTicket handle =
        tunnel->send(m_package, std::bind(&Ticket::ProcessCB, this, std::placeholders::_1, std::placeholders::_2));
    m_state = Sent;
    if (!handle) {
        failLater("the tunnel took no request");
        return;
    }
    if (m_commTicket)
        m_commTicket->valid = false;
    m_commTicket = handle;
}

void Ticket::failLater(const std::string& why)
{
    m_state = Sent;
    // Later, as any answer comes: the caller's callback must not run inside its own commit. The text is no
    // JSON, so the result carries it as its "error" child.
    std::weak_ptr<Ticket> weak = weak_from_this();
    const QByteArray text = QByteArray::fromStdString(why);
    QTimer::singleShot(0, [weak, text] {
        if (auto ticket = weak.lock())
            ticket->ProcessCB(false, ResultSet::fromJson(text));
    });
}

void Ticket::ProcessCB(bool ok, PResultSet result)
{
    if (m_state != Sent)
        return;
    // Only a download completes without a result; it is reported as an empty answer.
    if (!result)
        result = ResultSet::fromJson(QByteArray("{}"));
    m_result = result;
    m_result->setKey(m_key);
    m_results->push_back(m_result);
    if (!ok) {
        m_state = Failed;
        checkFinished();
        return;
    }
    if (!m_id.empty())
        m_result->addId(m_id);
    m_state = Succeeded;
    if (m_then)
        ProcessThen();
    else
        checkFinished();
}

void Ticket::ProcessThen()
{
    auto self = shared_from_this();
    auto next = std::make_shared<Ticket>();
    m_then(m_result, next);
    for (const auto& member : *next->m_group) {
        m_group->insert(member);
        member->m_callback = m_callback;
        member->m_group = m_group;
        member->m_results = m_results;
    }
    commit(m_callback);
}

void Ticket::checkFinished()
{
    if (m_group->size() != m_results->size())
        return;
    // Members held only by the group must live until this call has returned.
    const auto self = shared_from_this();
    const Group members = *m_group;
    const auto callback = m_callback;
    if (members.empty()) {
        if (callback)
            callback(true, PResultSet());
        return;
    }
    PResultSet accumulator;
    bool failed = false;
    for (const auto& member : members) {
        if (member->m_state == Sent || member->m_state == New)
            return;
        if (member->m_state == Failed)
            failed = true;
        if (!accumulator)
            accumulator = std::make_shared<ResultSet>(ResultSet::rootKey, ResultSet::Container,
                                                      Any(ResultSet::Children()));
        accumulator = ResultSet::merge(accumulator, member->m_result);
    }
    release();
    if (callback)
        callback(!failed, accumulator);
}

void Ticket::release()
{
    releaseMembers(*m_group);
    m_results->clear();
}

void Ticket::releaseMembers(Group& group)
{
    const Group members = group;
    group.clear();
    for (const auto& member : members) {
        member->m_callback = nullptr;
        member->m_then = nullptr;
        member->m_results->clear();
    }
}

} // namespace ResourceManager
