/*
 * Reads and rewrites files of key=value lines, keeping comments and other lines as they stand. A
 * change takes the writer lock, and kvUpdate reads the file only once it holds it, so two updates
 * cannot overwrite each other's result. New contents go to a temporary file that is renamed over
 * the old one. Readers take no lock: they open either the old file or the new one, not a
 * half-written one.
 */
#include "zorv_kvfile.h"

#include "devicepath.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorv::platform {
namespace {

std::string parentOf(const std::string& path)
{
    // Empty both for a bare name and for a file directly under "/", where there is no directory to
    // create.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Exclusive writer lock on "<file>.lock" for the life of the object; flock conflicts between processes and
// between two descriptors of one process alike, so threads need nothing more.
class WriterLock {
public:
    explicit WriterLock(const std::string& path)
    {
        const std::string dir = parentOf(path);
        if (!dir.empty())
            zorv::makeDirs(dir, 0755);
        // The lock has a file of its own because the rename puts a new inode at `path`: a flock on
        // the data file would stay with the replaced one.
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            return;
        int rc;
        do
            rc = ::flock(m_fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(m_fd);
            // Marks the lock as not held and keeps the destructor from closing the descriptor
            // again.
            m_fd = -1;
        }
    }
    ~WriterLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the flock
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a failure, so the loop cannot spin.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `contents` to a temporary file beside `path` and renames it over `path`. Caller holds the writer lock,
// so one temporary name is enough.
bool replaceLocked(const std::string& path, const std::string& contents)
{
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The data is synced before the rename, so that the name does not come to point at contents
    // not yet on disk.
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    // close comes first in the condition so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(tmp.c_str());
    return false;
}

std::string serialise(const std::vector<KvLine>& lines)
{
    std::string out;
    for (const KvLine& line : lines) {
        if (line.entry)
            out += line.key + "=" + line.value;
        else
            out += line.value;
        out += '\n';
    }
    return out;
}

} // namespace

bool kvValidKey(const char* key)
{
    // A leading "#" marks a comment line, so it cannot start a key.
    return key != nullptr && key[0] != '\0' && key[0] != '#' && std::strpbrk(key, "=\n\r") == nullptr;
}

bool kvValidValue(const char* value) { return value != nullptr && std::strpbrk(value, "\n\r") == nullptr; }

// Splits the file into entries and verbatim lines. A missing file is success with no lines, which
// lets kvUpdate create it; other errors return false.
bool kvRead(const std::string& path, std::vector<KvLine>& lines)
{
    lines.clear();
    FILE* f = std::fopen(path.c_str(), "re");
    if (f == nullptr)
        return errno == ENOENT;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok)
        return false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Drops the CR of a CRLF ending; a later rewrite therefore ends the line in LF alone.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Without a final newline this is one past the size and ends the loop; "a=1\n" gives one
        // line, not a second empty one.
        pos = end + 1;
        KvLine kv;
        const size_t eq = line.find('=');
        // The first "=" splits, so "a=b=c" is key "a" with value "b=c"; "=x" has no key and stays
        // verbatim.
        if (eq != std::string::npos && eq > 0 && line[0] != '#') {
            kv.entry = true;
            kv.key = line.substr(0, eq);
            kv.value = line.substr(eq + 1);
        } else {
            kv.value = line;
        }
        lines.push_back(std::move(kv));
    }
    return true;
}

std::optional<std::string> kvLookup(const std::vector<KvLine>& lines, const std::string& key)
{
    for (const KvLine& line : lines)
        if (line.entry && line.key == key)
            return line.value;
    return std::nullopt;
}

std::optional<std::string> kvGet(const std::string& path, const std::string& key)
{
    std::vector<KvLine> lines;
    if (!kvRead(path, lines))
        return std::nullopt;
    return kvLookup(lines, key);
}

bool kvUpdate(const std::string& path, const KvUpdates& updates)
{
    // Everything is checked before the lock is taken, so one bad pair leaves the file untouched.
    // The length comparisons refuse an embedded NUL, which the C-string checks would stop at.
    for (const auto& [key, value] : updates)
        if (!kvValidKey(key.c_str()) || key.size() != std::strlen(key.c_str()) || !kvValidValue(value.c_str())
            || value.size() != std::strlen(value.c_str()))
            return false;
    WriterLock lock(path);
    if (!lock.held())
        return false;
    std::vector<KvLine> lines;
    if (!kvRead(path, lines))
        return false;
    for (const auto& [key, value] : updates) {
        bool found = false;
        for (auto it = lines.begin(); it != lines.end();) {
            if (it->entry && it->key == key) {
                // The first entry takes the new value and later duplicates go: "a=1", "a=2"
                // updated to 3 leaves one "a=3", in the place of the first.
                if (found) {
                    it = lines.erase(it);
                    continue;
                }
                it->value = value;
                found = true;
            }
            ++it;
        }
        if (!found)
            lines.push_back(KvLine {true, key, value});
    }
    return replaceLocked(path, serialise(lines));
}

bool kvReplace(const std::string& path, const std::string& contents)
{
    WriterLock lock(path);
    return lock.held() && replaceLocked(path, contents);
}

bool kvRemove(const std::string& path)
{
    WriterLock lock(path);
    return lock.held() && (::unlink(path.c_str()) == 0 || errno == ENOENT);
}

std::optional<int> kvParseInt(const std::string& text)
{
    // 11 characters fit "-2147483648", the longest int, and keep the sum below far inside long
    // long.
    if (text.empty() || text.size() > 11)
        return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-')
        v = -v;
    // Ten digits can still exceed an int: "2147483648" is refused here.
    if (v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace zorv::platform
