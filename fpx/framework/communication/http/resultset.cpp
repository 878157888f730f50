/*
 * Turns reply text into a tree of typed nodes and answers lookups on it. fromJson parses the text
 * and hands the document to parse, which recurses and hangs each node on its parent through add.
 * Lookups walk copies of a child map whose nodes are shared, so a found node is the one in the
 * tree and a change to it shows there. merge joins the answers of several requests, and
 * findFromRoot then picks one by key. Keys have to be set before joining, because the map files a
 * node under the key it has at that moment.
 */
#include "resultset.h"

#include "parameters.h"

#include <cmath>
#include <cstdio>
#include <limits>

const char* ResultSet::rootKey = "Root";

namespace {

std::string printed(const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string printedFloat(double value)
{
    // Measured first, because "%f" writes out the whole integer part: 1e300 takes over 300
    // characters. The extra byte is for the terminator and is cut off again below.
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%f", value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Ids are compared as text, so an integer child 7 and a string child "7" both match the id 7.
std::string decimalId(unsigned long long id)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llu", id);
    return text;
}

// A float truncated toward zero, held at the ends of the target's range (the cast itself would be undefined).
template <typename T>
T truncated(double value)
{
    // NaN fails both range comparisons below and would reach the cast.
    if (std::isnan(value))
        return 0;
    // The largest long long rounds up to 2^63 as a double, which is already out of range, so
    // equality has to be caught here too.
    if (value >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (value <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

// The empty child map is stored at once, since add changes the held map in place.
PResultSet makeContainer(std::string key)
{
    return std::make_shared<ResultSet>(std::move(key), ResultSet::Container, Any(ResultSet::Children()));
}

} // namespace

ResultSet::ResultSet(std::string key, int type, Any value) : m_key(std::move(key)), m_type(type), m_value(std::move(value))
{
}

PResultSet makeNull() { return std::make_shared<ResultSet>(); }

PResultSet ResultSet::fromJson(const QByteArray& text)
{
    PResultSet root = makeContainer(std::string());
    const std::string bytes(text.constData(), static_cast<size_t>(text.size()));
    try {
        // Malformed or empty text throws here, before a node is added, so "error" is then the
        // root's only child.
        nlohmann::json document = nlohmann::json::parse(bytes);
        parse(root, document);
    } catch (...) {
        root->add(std::make_shared<ResultSet>("error", String, Any(bytes)));
    }
    return root;
}

void parse(PResultSet parent, nlohmann::json& value)
{
    const bool members = value.is_object();
    // A plain value iterates once as itself and a null not at all, so the document 5 gives one
    // child with an empty key and the document null gives none. key() throws on anything but an
    // object, hence the check; array elements all get the empty key and keep their order.
    for (auto item = value.begin(); item != value.end(); ++item) {
        std::string key = members ? item.key() : std::string();
        nlohmann::json& v = item.value();
        PResultSet node;
        switch (v.type()) {
        case nlohmann::json::value_t::null:
            node = std::make_shared<ResultSet>(std::move(key), ResultSet::Null, Any(nullptr));
            break;
        case nlohmann::json::value_t::object:
        case nlohmann::json::value_t::array:
            node = makeContainer(std::move(key));
            parse(node, v);
            break;
        case nlohmann::json::value_t::string:
            node = std::make_shared<ResultSet>(std::move(key), ResultSet::String, Any(v.get<std::string>()));
            break;
        case nlohmann::json::value_t::boolean:
            node = std::make_shared<ResultSet>(std::move(key), ResultSet::Boolean, Any(v.get<bool>()));
            break;
        case nlohmann::json::value_t::number_integer:
            node = std::make_shared<ResultSet>(std::move(key), ResultSet::Integer, Any(v.get<long long>()));
            break;
        case nlohmann::json::value_t::number_unsigned:
            // Above the largest long long the 64 bits are kept, and read back negative.
            node = std::make_shared<ResultSet>(std::move(key), ResultSet::Integer,
                                               Any(static_cast<long long>(v.get<unsigned long long>())));
            break;
        case nlohmann::json::value_t::number_float:
            node = std::make_shared<ResultSet>(std::move(key), ResultSet::Float, Any(v.get<double>()));
            break;
        default: // binary, discarded
            continue;
        }
        parent->add(node);
    }
}

bool ResultSet::getBoolean() const { return m_type == Boolean ? m_value.cast<bool>() : false; }

std::string ResultSet::getString() const { return m_type == String ? m_value.cast<std::string>() : std::string(); }

int ResultSet::getInt() const
{
    // Keeps the low 32 bits instead of clamping as the float branch does: 4294967297 reads as 1
    // and 4294967295 as -1.
    if (m_type == Integer)
        return static_cast<int>(static_cast<unsigned int>(m_value.cast<long long>()));
    if (m_type == Float)
        return truncated<int>(m_value.cast<double>());
    return 0;
}

long long ResultSet::getInt64() const
{
    if (m_type == Integer)
        return m_value.cast<long long>();
    if (m_type == Float)
        return truncated<long long>(m_value.cast<double>());
    return 0;
}

double ResultSet::getFloat() const
{
    if (m_type == Integer)
        return static_cast<double>(m_value.cast<long long>());
    if (m_type == Float)
        return m_value.cast<double>();
    return 0.0;
}

ResultSet::Children ResultSet::children() const
{
    return m_type == Container ? m_value.cast<Children>() : Children();
}

bool ResultSet::matchValue(const std::string& key, const std::string& value) const
{
    if (m_type != Container)
        return false;
    const Children list = children();
    const auto child = list.find(key);
    if (child == list.end())
        return false;
    std::string text;
    switch (child->second->type()) {
    case Integer:
        text = printed("%lld", child->second->getInt64());
        break;
    case Float:
        // Six decimals are printed, so a child of 1.5 matches "1.500000" and not "1.5".
        text = printedFloat(child->second->getFloat());
        break;
    case String:
        text = child->second->getString();
        break;
    default:
        return false;
    }
    return text == value;
}

bool ResultSet::matchValue(const std::string& key, bool value) const
{
    if (m_type != Container)
        return false;
    const Children list = children();
    const auto child = list.find(key);
    if (child == list.end())
        return false;
    // A child that is not Boolean reads as false here, and so matches `false`.
    return child->second->getBoolean() == value;
}

PResultSet ResultSet::findPath(const std::vector<std::string>& path, const std::map<std::string, std::string>& conditions)
{
    if (path.empty() || m_type != Container)
        return makeNull();
    const Children list = children();
    PResultSet match;
    const auto range = list.equal_range(path.front());
    // Takes the first child of that key that meets all conditions. matchValue is false on a node
    // that is no container, so plain values pass only when there are no conditions.
    for (auto child = range.first; child != range.second && !match; ++child) {
        bool passes = true;
        for (const auto& condition : conditions) {
            if (!child->second->matchValue(condition.first, condition.second)) {
                passes = false;
                break;
            }
        }
        if (passes)
            match = child->second;
    }
    if (!match)
        return makeNull();
    // The walk also stops at a plain value: for "a.b" where a is the number 5, the node a is
    // returned, not a null node.
    if (path.size() == 1 || match->type() != Container)
        return match;
    // The conditions have done their work on the first step and are not passed down.
    return match->findPath(std::vector<std::string>(path.begin() + 1, path.end()), {});
}

PResultSet ResultSet::findPath(const std::string& dottedPath) { return findPath(split(dottedPath, '.'), {}); }

PResultSet ResultSet::findFromRoot(const char* root, const std::vector<std::string>& names,
                                   const std::map<std::string, std::string>& conditions)
{
    std::vector<std::string> list;
    // On a merged node the answer's name becomes the first step: root "a" with "b.c" searches a,
    // b, c. On the answer "a" itself only b, c are searched, so the conditions then apply to b
    // instead of a.
    if (m_key == rootKey)
        list.push_back(root);
    else if (m_key != root)
        return makeNull();
    list.insert(list.end(), names.begin(), names.end());
    return findPath(list, conditions);
}

PResultSet ResultSet::findPath(const char* root, const std::string& dottedPath)
{
    return findFromRoot(root, split(dottedPath, '.'), {});
}

PResultSet ResultSet::findPath(const char* root, unsigned long long id)
{
    return findFromRoot(root, {}, {{"id", decimalId(id)}});
}

PResultSet ResultSet::findPath(const char* root, unsigned long long id, const std::string& dottedPath)
{
    return findFromRoot(root, split(dottedPath, '.'), {{"id", decimalId(id)}});
}

std::vector<PResultSet> ResultSet::getList() const
{
    std::vector<PResultSet> list;
    for (const auto& child : children())
        list.push_back(child.second);
    return list;
}

std::vector<PResultSet> ResultSet::getList(const std::string& key) const
{
    std::vector<PResultSet> list;
    const Children all = children();
    const auto range = all.equal_range(key);
    for (auto child = range.first; child != range.second; ++child)
        list.push_back(child->second);
    return list;
}

std::vector<PResultSet> ResultSet::getList(const std::string& key, unsigned long long id) const
{
    std::vector<PResultSet> list;
    const std::string idText = decimalId(id);
    for (const PResultSet& child : getList(key)) {
        if (child->matchValue("id", idText))
            list.push_back(child);
    }
    return list;
}

void ResultSet::add(PResultSet child)
{
    // Needs a pointer to the held map, because children() returns a copy and an insertion there
    // would be lost.
    Children* list = m_type == Container ? m_value.valuePointer<Children>() : nullptr;
    if (!list || !child)
        return;
    // After the children of the same key: a multimap keeps equal keys in insertion order.
    list->emplace(child->key(), child);
}

PResultSet ResultSet::merge(PResultSet a, PResultSet b)
{
    // An existing root is extended and returned, so merging a, b and then c gives one root with
    // three children, not nested pairs. Both arguments must be non-null, and the given root itself
    // is changed.
    if (a->key() == rootKey) {
        a->add(b);
        return a;
    }
    if (b->key() == rootKey) {
        b->add(a);
        return b;
    }
    PResultSet root = makeContainer(rootKey);
    root->add(a);
    root->add(b);
    return root;
}

// Stored as text, so after addId("7") the lookups by the number 7 find this node.
void ResultSet::addId(const std::string& id) { add(std::make_shared<ResultSet>("id", String, Any(id))); }
