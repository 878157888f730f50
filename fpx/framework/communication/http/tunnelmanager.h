#pragma once
// The process-wide registry of tunnels, by name and kind, and a second one by name and index; a tunnel is made
// on its first request. Used from the GUI thread only: no lock.

#include "tunnel.h"

#include <map>
#include <string>

namespace ZORV {

class TunnelManager {
public:
    static TunnelManager* getInstance();

    // The registered tunnel, or null; never creates anything.
    PTunnel find(const std::string& name, Type type);
    PTunnel find(const std::string& name, int index, Type type);
    // The registered tunnel, made by TunnelFactory and registered first when there is none (also when the
    // factory gives null: later calls then give null without asking it again).
    PTunnel create(const std::string& name, Type type);
    PTunnel create(const std::string& name, int index, Type type);
    bool removeOne(const std::string& name, Type type);
    bool removeOne(const std::string& name, int index, Type type);
    // Every tunnel of `name`, and every indexed entry whose key begins with it.
    bool removeAll(const std::string& name);

private:
    using Registry = std::map<std::string, std::map<Type, PTunnel>>;

    TunnelManager();
    static void releaseAll();
    static std::string indexedKey(const std::string& name, int index);
    static PTunnel find(Registry& registry, const std::string& key, Type type);
    static PTunnel create(Registry& registry, const std::string& key, Type type);
    static bool removeOne(Registry& registry, const std::string& key, Type type);

    // Destroyed in reverse order: the registry by name and index first.
    Registry m_byName;
    Registry m_byIndex;
};

// A new, unconnected tunnel of `type`: 0 UDP, 2 HTTP, 3 WebSocket; null for any other kind (1 is a programming
// error and fails an assertion).
PTunnel TunnelFactory(Type type);

} // namespace ZORV
