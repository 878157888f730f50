#pragma once
// The values of one REST request, by name: what goes into the body, the options of the request, and the values of
// the URL template's placeholders. Copies share nothing (every held value is cloned).

#include "any.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// One entry map, with the ordinary map operations. Its iteration order carries no meaning.
class Parameters_ : public std::unordered_map<std::string, Any> {
public:
    // Adds `key` holding a copy of `value`; false, and nothing changed, when the key is already there (an existing
    // value is never replaced).
    template <typename T>
    bool insert(const std::string& key, const T& value)
    {
        if (find(key) != end())
            return false;
        emplace(key, Any(value));
        return true;
    }

    // Every entry as a (key, copy of the value) pair, in iteration order.
    std::vector<std::pair<std::string, Any>> getList() const;
};

class Parameters {
public:
    // The request's named values; a key may be a path of names joined by "." (nested objects of the JSON body).
    // "file", "text" and "idList" also give the multipart items.
    Parameters_ values;
    // Options copied into the request package: "timeout" (int, seconds), "saveTo" (std::string, a file path).
    Parameters_ options;
    // Values of the URL template's placeholders, each a std::string.
    Parameters_ placeHolders;

    // The value map's entry `key` as a T: std::out_of_range ("No item found by the input KEY.") when the value
    // map has no such key, std::bad_cast when it holds another type. The other two maps are not searched.
    template <typename T>
    T get(const char* key) const
    {
        const auto found = values.find(std::string(key));
        if (found == values.end())
            throw std::out_of_range("No item found by the input KEY.");
        return found->second.template cast<T>();
    }
};

// The pieces of `text` between `separator`s, in order, empty pieces dropped.
std::vector<std::string> split(const std::string& text, char separator);
