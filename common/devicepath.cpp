/*
 * Prefixes device paths with a root read afresh from the environment on each call, and creates
 * directory chains; makeDirs uses its path as given, without adding the root.
 */
#include "devicepath.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace zorv {

std::string deviceRoot()
{
    const char* root = std::getenv("ZORV_ROOT");
    if (root == nullptr || root[0] == '\0')
        return std::string();
    std::string r(root);
    // Trailing slashes go so that appending "/dev/x" to "/tmp/t/" gives "/tmp/t/dev/x"; a lone "/"
    // survives the loop and counts as no root.
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    if (r == "/")
        return std::string();
    return r;
}

std::string devicePath(const std::string& absolutePath)
{
    std::string root = deviceRoot();
    if (root.empty())
        return absolutePath;
    if (absolutePath.empty() || absolutePath[0] != '/')
        return root + "/" + absolutePath;
    return root + absolutePath;
}

bool makeDirs(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips the leading slash: "/a/b" yields "/a", then "/a/b" once
        // find returns npos.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also reported for a plain file, so only this check proves the path is a directory.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace zorv
