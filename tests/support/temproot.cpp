/*
 * Gives a test a fresh directory as its device root, exported through ZORV_ROOT, and helpers to
 * read and write files by full path. The constructor saves the variable's former value, and the
 * destructor puts it back before deleting the tree. The environment belongs to the whole process,
 * so nested roots have to be destroyed in the reverse order of their creation.
 */
#include "temproot.h"

#include "devicepath.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::test {

namespace {
// A non-zero result from remove makes nftw stop the walk, leaving the remaining entries in place.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }
} // namespace

TempRoot::TempRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X in this buffer, so the string holds the real path afterwards.
    std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/zorv-root-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary root");
    m_path = pattern;
    if (const char* prev = std::getenv("ZORV_ROOT")) {
        // Tells a variable that was set but empty from one that was not set, which the destructor
        // must unset.
        m_hadPrevious = true;
        // Copied because the setenv below may invalidate the pointer getenv returned.
        m_previous = prev;
    }
    ::setenv("ZORV_ROOT", m_path.c_str(), 1);
}

TempRoot::~TempRoot()
{
    if (m_hadPrevious)
        ::setenv("ZORV_ROOT", m_previous.c_str(), 1);
    else
        ::unsetenv("ZORV_ROOT");
    ::nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool writeFile(const std::string& path, const std::string& contents)
{
    // A slash at position 0 means the file lies directly in "/", which needs no creating.
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        zorv::makeDirs(path.substr(0, slash), 0755);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

long fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::vector<uint8_t> fileBytes(const std::string& path, long offset, size_t length)
{
    std::vector<uint8_t> out(length);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::pread(fd, out.data(), length, offset);
    ::close(fd);
    // Cuts the buffer to what was read; an error or an offset past the end leaves it empty.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

} // namespace zorv::test
