/*
 * Keeps one shared tunnel per key and kind in two maps, one keyed by plain name, the other by name
 * plus index. The public overloads only pick the map and build the key; the private static
 * functions of the same names do the work. A missing tunnel is made by TunnelFactory on create.
 * When the application object goes, a post routine empties both maps, but whoever still holds a
 * PTunnel keeps that tunnel alive.
 */
#include "tunnelmanager.h"

#include "httptunnel.h"
#include "udptunnel.h"
#include "websockettunnel.h"

#include <QCoreApplication>

#include <cassert>

namespace ZORV {

TunnelManager* TunnelManager::getInstance()
{
    static TunnelManager registry;
    return &registry;
}

TunnelManager::TunnelManager()
{
    // Tunnels are Qt objects with network objects of their own: they go with the application object, not after it.
    qAddPostRoutine(&TunnelManager::releaseAll);
}

void TunnelManager::releaseAll()
{
    TunnelManager* registry = getInstance();
    registry->m_byIndex.clear();
    registry->m_byName.clear();
}

// Index 2 of "cam" gives the key "cam2".
std::string TunnelManager::indexedKey(const std::string& name, int index) { return name + std::to_string(index); }

PTunnel TunnelManager::find(Registry& registry, const std::string& key, Type type)
{
    // A lookup by find, not operator[], so that a miss inserts nothing. A registered null and a
    // missing entry look the same to the caller.
    const auto entry = registry.find(key);
    if (entry == registry.end())
        return PTunnel();
    const auto tunnel = entry->second.find(type);
    return tunnel == entry->second.end() ? PTunnel() : tunnel->second;
}

PTunnel TunnelManager::create(Registry& registry, const std::string& key, Type type)
{
    auto& kinds = registry[key];
    const auto tunnel = kinds.find(type);
    if (tunnel != kinds.end())
        return tunnel->second;
    PTunnel made = TunnelFactory(type);
    kinds[type] = made;
    return made;
}

bool TunnelManager::removeOne(Registry& registry, const std::string& key, Type type)
{
    const auto entry = registry.find(key);
    if (entry == registry.end())
        return false;
    // Drops the registry's own reference; the key stays, with an empty map if this was its last
    // kind.
    return entry->second.erase(type) > 0;
}

PTunnel TunnelManager::find(const std::string& name, Type type) { return find(m_byName, name, type); }

PTunnel TunnelManager::find(const std::string& name, int index, Type type)
{
    return find(m_byIndex, indexedKey(name, index), type);
}

PTunnel TunnelManager::create(const std::string& name, Type type) { return create(m_byName, name, type); }

PTunnel TunnelManager::create(const std::string& name, int index, Type type)
{
    return create(m_byIndex, indexedKey(name, index), type);
}

bool TunnelManager::removeOne(const std::string& name, Type type) { return removeOne(m_byName, name, type); }

bool TunnelManager::removeOne(const std::string& name, int index, Type type)
{
    return removeOne(m_byIndex, indexedKey(name, index), type);
}

bool TunnelManager::removeAll(const std::string& name)
{
    const auto entry = m_byName.find(name);
    if (entry == m_byName.end())
        return false;
    // The name itself stays registered with no kinds, so a second call also returns true.
    entry->second.clear();
    // A plain prefix match: the indexed entries of every longer name that begins with `name` go too.
    for (auto indexed = m_byIndex.begin(); indexed != m_byIndex.end();) {
        if (indexed->first.compare(0, name.size(), name) == 0)
            indexed = m_byIndex.erase(indexed);
        else
            ++indexed;
    }
    return true;
}

PTunnel TunnelFactory(Type type)
{
    // Switched as int because 1 is no enumerator of Type. With assertions compiled out, 1 gives
    // null like the default case.
    switch (static_cast<int>(type)) {
    case UDP:
        return std::make_shared<Communicator_New::UDPTunnel>();
    case 1:
        assert(false);
        return PTunnel();
    case HTTP:
        return std::make_shared<HTTPTunnel>();
    case WEBSOCKET:
        return std::make_shared<Communicator_New::WebsocketTunnel>();
    default:
        return PTunnel();
    }
}

} // namespace ZORV
