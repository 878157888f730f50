/*
 * Moves the process into a mount namespace of its own, then lets tests mount, fill and measure
 * tmpfs file systems there. The outcome of entering is kept in g_problem, and
 * SmallFileSystem::mount refuses to work while that text is non-empty, so enterMountNamespace has
 * to succeed first. Failed system calls come back as text with the errno, or as -1 from the two
 * measuring functions.
 */
#include "smallfs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace zorv::test {

namespace {

// Starts non-empty so that a mount tried before enterMountNamespace is refused as well.
std::string g_problem = "the mount namespace was not entered";

// Reads errno itself, so call it directly after the failing call.
std::string failed(const std::string& what)
{
    return what + " failed: " + std::strerror(errno) + " (errno " + std::to_string(errno) + ")";
}

bool writeProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A short write counts as failure: the kernel takes an id map in one write only, so the rest
    // could not follow.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close may overwrite errno, which the caller's failed() still has to report.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

std::string enter()
{
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return failed("unshare(CLONE_NEWNS) as root");
    } else {
        // Both ids are read before unshare, because in a new user namespace without maps they read
        // as the overflow id.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failed("unshare(CLONE_NEWUSER | CLONE_NEWNS) as uid " + std::to_string(uid));
        // Has to precede gid_map: the kernel refuses an unprivileged process that map until
        // setgroups is denied.
        if (!writeProcFile("/proc/self/setgroups", "deny"))
            return failed("writing /proc/self/setgroups");
        // Maps one id onto itself, for example "1000 1000 1": id inside, id outside, count.
        if (!writeProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n"))
            return failed("writing /proc/self/uid_map");
        if (!writeProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n"))
            return failed("writing /proc/self/gid_map");
    }
    // Nothing mounted here may show in the namespace this process came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("making / private in the new mount namespace");
    return "";
}

} // namespace

std::string enterMountNamespace()
{
    g_problem = enter();
    return g_problem;
}

const std::string& mountNamespaceProblem() { return g_problem; }

std::string SmallFileSystem::mount(const std::string& path, const std::string& options)
{
    if (!g_problem.empty())
        return "no mount namespace of our own: " + g_problem;
    // m_path remembers one mount only, so an earlier one goes first, even if the new mount then
    // fails.
    unmount();
    if (::mount("zorv-small", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return failed("mounting a tmpfs (" + options + ") on " + path);
    // Set only after success, so that unmount never detaches a mount this object did not make.
    m_path = path;
    return "";
}

void SmallFileSystem::unmount()
{
    // MNT_DETACH takes the mount out of the tree at once, even while files on it are open.
    if (!m_path.empty())
        ::umount2(m_path.c_str(), MNT_DETACH);
    // Makes a second call, such as the destructor's after an explicit unmount, do nothing.
    m_path.clear();
}

long long fillUp(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    std::vector<char> chunk(1 << 20, '\x5A');
    long long total = 0;
    // A partial write keeps the size and a refused one halves it for good. From 1 MiB, 20 refusals
    // lead to one byte and the 21st ends the loop.
    for (size_t size = chunk.size(); size > 0;) {
        const ssize_t n = ::write(fd, chunk.data(), size);
        if (n > 0)
            total += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            size /= 2; // no room for this much: smaller pieces, down to one byte
    }
    ::close(fd);
    return total;
}

long long freeBlocks(const std::string& path)
{
    struct statvfs fs {};
    if (::statvfs(path.c_str(), &fs) != 0)
        return -1;
    return static_cast<long long>(fs.f_bavail);
}

} // namespace zorv::test
