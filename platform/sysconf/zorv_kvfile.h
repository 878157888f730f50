#pragma once
// Text stores of the host platform layer: "key=value" lines, as the system-configuration store and the simulated
// network keep them. Readers never lock: a writer replaces the whole file by a rename, so a reader sees either the
// old or the new contents, never a mix. Writers serialise on an flock of "<file>.lock", so two processes that set
// different keys at the same time both keep their key.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorv::platform {

using KvUpdates = std::vector<std::pair<std::string, std::string>>;

// One line of a store file: an entry ("key=value") or any other line (comment, blank), which is kept as it is.
struct KvLine {
    bool entry = false;
    std::string key;
    std::string value; // for other lines: the whole line
};

// A key is non-empty, does not start with "#" and holds no "=" and no line break; a value holds no line break.
bool kvValidKey(const char* key);
bool kvValidValue(const char* value);

// Reads `path` into `lines`. A missing file is an empty store (true); false when the file exists but cannot be
// read.
bool kvRead(const std::string& path, std::vector<KvLine>& lines);

// The value of `key` (its first entry), or nothing.
std::optional<std::string> kvLookup(const std::vector<KvLine>& lines, const std::string& key);

// Reads `path` and looks `key` up; nothing when the key is absent or the file cannot be read.
std::optional<std::string> kvGet(const std::string& path, const std::string& key);

// Sets each key of `updates` under the writer lock: the first entry of a key takes the new value in place, later
// duplicates are dropped, new keys are appended. Creates the file and its directory. True when the new file is in
// place.
bool kvUpdate(const std::string& path, const KvUpdates& updates);

// Replaces the whole file with `contents` under the writer lock.
bool kvReplace(const std::string& path, const std::string& contents);

// Removes the file under the writer lock (a missing file counts as removed).
bool kvRemove(const std::string& path);

// $ZORV_ROOT/etc/sysconf.env, the system-configuration store (the network layer keeps "ethmode" there too).
std::string sysconfStorePath();

// A decimal integer that fills the whole text (an optional "-" and digits, within int); nothing otherwise.
std::optional<int> kvParseInt(const std::string& text);

} // namespace zorv::platform
