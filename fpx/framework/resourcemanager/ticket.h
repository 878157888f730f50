#pragma once
// One asynchronous request to the device HTTP API service, and a member of a group whose answers are reported
// together: once every member has its answer, the group's callback gets one success flag (false when any member
// failed) and one "Root" node holding each answer under its catalogue key. A follow-up step (then) may add
// requests to the group before it is reported. GUI thread only.
//
// A committed group keeps itself alive until it is reported, and is released then: its members drop their
// callbacks and one another, so nothing a callback holds outlives the report.

#include "httppackage.h"
#include "resultset.h"
#include "tunnel.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ResourceManager {

class Ticket : public std::enable_shared_from_this<Ticket> {
public:
    // State codes.
    enum : int { Succeeded = 0, Failed = 1, Sent = 2, New = 3 };

    Ticket(const std::string& tunnelName, const Communicator_New::Zorv4th_New::HttpPackage& package,
           const std::string& key);
    Ticket();
    ~Ticket();
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

    std::shared_ptr<Ticket> then(std::function<void(PResultSet, std::shared_ptr<Ticket>)> step);
    std::shared_ptr<Ticket> parellel(std::shared_ptr<Ticket> other);
    // Sends every new member of the group, each with `callback`.
    std::shared_ptr<Ticket> commit(std::function<void(bool, PResultSet)> callback);

    // Hands the request to the HTTP tunnel of the ticket's name. A request that cannot be handed on (no such
    // tunnel, an empty package) fails through the callback, later, on this thread.
    void send();
    void ProcessCB(bool ok, PResultSet result);
    void ProcessThen();
    void checkFinished();

    int state() const { return m_state; }
    const std::string& key() const { return m_key; }
    const std::string& id() const { return m_id; }
    const std::string& tunnelName() const { return m_tunnelName; }
    const Communicator_New::Zorv4th_New::HttpPackage& package() const { return m_package; }

private:
    using Group = std::set<std::shared_ptr<Ticket>>;
    class PendingGroups;

    void failLater(const std::string& why);
    void release();
    // Empties the group: its members drop one another, their callbacks, follow-ups and answers.
    static void releaseMembers(Group& group);

    std::function<void(bool, PResultSet)> m_callback;
    std::function<void(PResultSet, std::shared_ptr<Ticket>)> m_then;
    std::string m_tunnelName;
    Communicator_New::Zorv4th_New::HttpPackage m_package;
    PResultSet m_result;
    std::string m_key;
    std::string m_id;
    int m_state = New;
    Communicator_New::PTicket m_commTicket;
    std::shared_ptr<Group> m_group;
    std::shared_ptr<std::vector<PResultSet>> m_results;
};

using PTicket = std::shared_ptr<Ticket>;

} // namespace ResourceManager
