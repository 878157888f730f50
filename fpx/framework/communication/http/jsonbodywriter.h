#pragma once
// The JSON body of a "put" or "post" request, written from the value map of its Parameters: each value at the
// path of its key (names joined by "."), of the types below only; members come out in name order.

#include "parameters.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Action {

// Writes `value` as the member `key` of `target` (null or an object). A held type the body does not carry writes
// nothing and creates no member.
void setValue(const std::string& key, const Any& value, nlohmann::json& target);

// Writes `value` at `path` below `target`, creating the objects on the way down. A value holding a
// std::vector<Parameters> becomes the array of its elements. An empty path writes nothing.
void constructJson(const std::vector<std::string>& path, const Any& value, nlohmann::json& target);

// Appends one element per Parameters of `list` (its value map written as above) to `target` (null or an array).
void setArray(const std::vector<Parameters>& list, nlohmann::json& target);

// The body's text: one line, no blanks, members in name order, non-ASCII characters as UTF-8. A text value that
// is not valid UTF-8 throws the library's type error; a null document is "null".
std::string serialiseBody(const nlohmann::json& document);

} // namespace Action
