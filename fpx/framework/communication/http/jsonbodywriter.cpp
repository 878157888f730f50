/*
 * Writes typed values into a JSON tree and turns the tree into text. setArray splits the keys of
 * each Parameters at the dots and passes them to constructJson, which walks down the path and
 * gives the last name to setValue. That looks up the held type in a table of writers. A list of
 * Parameters leads from constructJson back into setArray, so lists can nest to any depth.
 */
#include "jsonbodywriter.h"

namespace Action {

namespace {

using Json = nlohmann::json;

// T must be exactly the held type, while As is the wide type that JSON stores. A signed char
// holding 'A' is thus written as 65.
template <typename T, typename As>
Json number(const Any& value)
{
    return Json(static_cast<As>(value.cast<T>()));
}

template <typename T, typename As>
Json numbers(const Any& value)
{
    // Starting from an explicit array makes an empty vector come out as [] and not as null.
    Json array = Json::array();
    for (const T& element : value.cast<std::vector<T>>())
        array.push_back(static_cast<As>(element));
    return array;
}

Json text(const Any& value) { return Json(value.cast<std::string>()); }

Json texts(const Any& value)
{
    Json array = Json::array();
    for (const std::string& element : value.cast<std::vector<std::string>>())
        array.push_back(element);
    return array;
}

// Pairs one exact held type with the function that writes it. A new type needs a row in the table
// and nothing else.
struct Writer {
    const std::type_info& type;
    Json (*write)(const Any&);
};

// The held types a body carries, in the order they are tested; a char is a number here, never a character.
const Writer kWriters[] = {
    {typeid(int), number<int, long long>},
    {typeid(unsigned int), number<unsigned int, unsigned long long>},
    {typeid(long long), number<long long, long long>},
    {typeid(unsigned long long), number<unsigned long long, unsigned long long>},
    {typeid(unsigned short), number<unsigned short, unsigned long long>},
    {typeid(short), number<short, long long>},
    {typeid(unsigned char), number<unsigned char, unsigned long long>},
    {typeid(signed char), number<signed char, long long>},
    {typeid(float), number<float, double>},
    {typeid(double), number<double, double>},
    {typeid(bool), number<bool, bool>},
    {typeid(std::string), text},
    {typeid(std::vector<unsigned long long>), numbers<unsigned long long, unsigned long long>},
    {typeid(std::vector<long long>), numbers<long long, long long>},
    {typeid(std::vector<unsigned short>), numbers<unsigned short, unsigned long long>},
    {typeid(std::vector<short>), numbers<short, long long>},
    {typeid(std::vector<signed char>), numbers<signed char, long long>},
    {typeid(std::vector<unsigned char>), numbers<unsigned char, unsigned long long>},
    {typeid(std::vector<int>), numbers<int, long long>},
    {typeid(std::vector<unsigned int>), numbers<unsigned int, unsigned long long>},
    {typeid(std::vector<std::string>), texts},
};

} // namespace

void setValue(const std::string& key, const Any& value, nlohmann::json& target)
{
    // Types are compared exactly, without conversion: a held long matches no row although int and
    // long long do. The member is only created after a match, so an unknown type leaves the target
    // as it was.
    const std::type_info& held = value.type();
    for (const Writer& writer : kWriters) {
        if (writer.type == held) {
            target[key] = writer.write(value);
            return;
        }
    }
}

void constructJson(const std::vector<std::string>& path, const Any& value, nlohmann::json& target)
{
    if (path.empty())
        return;
    const std::string& name = path.front();
    if (path.size() == 1) {
        // A list of Parameters is handled here and not in the table, because its elements have
        // paths of their own to be written recursively.
        if (value.type() == typeid(std::vector<Parameters>)) {
            Json array;
            setArray(value.cast<std::vector<Parameters>>(), array);
            target[name] = array;
        } else {
            setValue(name, value, target);
        }
        return;
    }
    // Drops the first name and goes one level down. The path {"a", "b"} with 5 gives
    // {"a":{"b":5}}; a later {"a", "c"} finds "a" in place and adds to it.
    constructJson(std::vector<std::string>(path.begin() + 1, path.end()), value, target[name]);
}

void setArray(const std::vector<Parameters>& list, nlohmann::json& target)
{
    for (const Parameters& parameters : list) {
        // A fresh element for each Parameters keeps the members of one from leaking into the next.
        Json element;
        for (const auto& entry : parameters.values.getList())
            constructJson(split(entry.first, '.'), entry.second, element);
        target.push_back(element);
    }
}

std::string serialiseBody(const nlohmann::json& document)
{
    // The -1 asks for a single line, false keeps non-ASCII characters unescaped, and strict makes
    // the call throw on invalid UTF-8, so a caller must be ready for that.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

} // namespace Action
