#pragma once
// The tree a reply of the device HTTP API service is read into: one node per JSON value, children by key. An
// unreadable reply becomes an "error" child holding its text; a failed lookup gives a fresh null node. Nothing
// here throws on a reply.

#include "any.h"

#include <QByteArray>
#include <QMetaType>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ResultSet;
using PResultSet = std::shared_ptr<ResultSet>;

class ResultSet : public std::enable_shared_from_this<ResultSet> {
public:
    // Type codes (5 is not used).
    enum : int {
        Container = 0, // std::multimap<std::string, PResultSet>: the children
        String = 1,    // std::string
        Integer = 2,   // long long
        Float = 3,     // double
        Boolean = 4,   // bool
        Null = 6,
    };
    using Children = std::multimap<std::string, PResultSet>;

    // The key of a node that merges the answers of a request group.
    static const char* rootKey;

    ResultSet() = default;
    ResultSet(std::string key, int type, Any value);

    // The tree of `text`: a container root (empty key) holding the document's values; never null.
    static PResultSet fromJson(const QByteArray& text);

    std::string key() const { return m_key; }
    void setKey(std::string key) { m_key = std::move(key); }
    int type() const { return m_type; }

    // The node's own value; another type gives false, empty text, 0 or 0.0.
    bool getBoolean() const;
    std::string getString() const;
    int getInt() const;
    long long getInt64() const;
    double getFloat() const;

    // Whether this container's first child named `key` holds `value` (numbers compared as their texts: "%lld",
    // "%f").
    bool matchValue(const std::string& key, const std::string& value) const;
    bool matchValue(const std::string& key, const char* value) const { return matchValue(key, std::string(value)); }
    bool matchValue(const std::string& key, bool value) const;

    // The node at `path` below this one; the first step must also satisfy every condition (child key -> value).
    PResultSet findPath(const std::vector<std::string>& path, const std::map<std::string, std::string>& conditions);
    PResultSet findPath(const std::string& dottedPath);
    // Below the answer named `root` (this node, or a child of this "Root").
    PResultSet findPath(const char* root, const std::string& dottedPath);
    PResultSet findPath(const char* root, unsigned long long id);
    PResultSet findPath(const char* root, unsigned long long id, const std::string& dottedPath);

    std::vector<PResultSet> getList() const;
    std::vector<PResultSet> getList(const std::string& key) const;
    std::vector<PResultSet> getList(const std::string& key, unsigned long long id) const;

    // Adds `child` under its own key, after any children of that key; nothing on a node that is no container.
    void add(PResultSet child);
    // Joins two answers under a "Root" node (one of them, when it is already "Root").
    static PResultSet merge(PResultSet a, PResultSet b);
    // Adds a string child "id".
    void addId(const std::string& id);

private:
    Children children() const;
    PResultSet findFromRoot(const char* root, const std::vector<std::string>& names,
                            const std::map<std::string, std::string>& conditions);

    std::string m_key;
    int m_type = Null;
    Any m_value;
};

// A new null node with an empty key.
PResultSet makeNull();
// Adds to `parent` the nodes made of `value`: its members, its elements, or the value itself.
void parse(PResultSet parent, nlohmann::json& value);

Q_DECLARE_METATYPE(PResultSet)
