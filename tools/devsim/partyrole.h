#pragma once
// The device's other parties that the daemon talks to over the IPC, played for runs and system tests: each holds
// its task at the relay and logs, one line per message, everything that reaches it.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zorv::devsim {

struct PartyRole {
    std::string name;  // "panel" or "plinthd"
    uint32_t taskCode; // without the slot
};

// The panel stand-in (the front panel's task, until the panel program runs here) and the sending-card daemon.
const std::vector<PartyRole>& partyRoles();
// The role of that name, or null.
const PartyRole* findRole(const std::string& name);

// Files of a role under the root: "/var/sim/<name>.log" (what reached it) and "/run/devsim-<name>.ready" (its pid,
// there while it holds its task).
std::string roleLogPath(const PartyRole& role);
std::string roleReadyPath(const PartyRole& role);

// Registers every role with the relay (waiting up to `wait` for the relay), writes the ready files and serves until
// SIGTERM or SIGINT. Log lines also go to standard output when `echo`. 0 after a stop signal; 1 when a task could
// not be registered (the relay missing or the task held by another process), with `error` saying which.
int serveRoles(const std::vector<const PartyRole*>& roles, std::chrono::milliseconds wait, bool echo,
               std::string& error);

} // namespace zorv::devsim
