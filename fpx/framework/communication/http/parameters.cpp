/*
 * Copies a parameter map into a list, and cuts a text such as a dotted key path into pieces.
 */
#include "parameters.h"

std::vector<std::pair<std::string, Any>> Parameters_::getList() const
{
    std::vector<std::pair<std::string, Any>> list;
    list.reserve(size());
    for (const auto& entry : *this)
        list.emplace_back(entry.first, entry.second);
    return list;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::string::size_type position = 0;
    for (;;) {
        const auto start = text.find_first_not_of(separator, position);
        // Nothing but separators is left: ".a..b." has given "a" and "b" by now, and an empty text
        // ends here with no pieces.
        if (start == std::string::npos)
            return pieces;
        const auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        position = end;
    }
}
