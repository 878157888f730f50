#pragma once
// The simulated network's settings: etc/sim/net.conf with what was set since (var/sim/net.state) laid over it.

#include "zorv_kvfile.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv::platform {

std::string netConfPath();
std::string netStatePath();

class NetSettings {
public:
    // Reads both files as they are now.
    NetSettings();
    // The state's value of `key`, else the configuration's, else nothing.
    std::optional<std::string> get(const std::string& key) const;
    // As get(), converted as a decimal number; `fallback` when absent or not a number.
    int getInt(const std::string& key, int fallback) const;

private:
    std::vector<KvLine> m_conf;
    std::vector<KvLine> m_state;
};

// Records `updates` in net.state.
bool setNetState(const KvUpdates& updates);

// True when `text` is a dotted address (four decimal parts 0 to 255) that fits a 16-byte buffer; reads at most
// 16 bytes of it.
bool isDottedAddress(const char* text);

} // namespace zorv::platform
