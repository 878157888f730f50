#pragma once
// A small file system of a test's own, to fill up: a tmpfs mounted on a temporary root in a mount namespace of the
// test process, which the programs it starts inherit.
//
// enterMountNamespace must run in main, before GoogleTest or anything else starts a thread: a process that already
// runs threads cannot enter a user namespace. Root enters a mount namespace; anyone else a user namespace too, in
// which the process may mount. Mounts made afterwards stay in the namespace.

#include <string>

namespace zorv::test {

// "" when this process now has a mount namespace of its own, else why not (the call that failed and its errno).
std::string enterMountNamespace();
// What enterMountNamespace answered in main ("not entered" when it was not called).
const std::string& mountNamespaceProblem();

// A tmpfs of `options` ("size=64m,mode=0755") on the directory `path` while the object lives.
class SmallFileSystem {
public:
    SmallFileSystem() = default;
    ~SmallFileSystem() { unmount(); }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // "" when mounted, else why not.
    std::string mount(const std::string& path, const std::string& options);
    void unmount();

private:
    std::string m_path;
};

// Writes into `path` (a new file) until the file system refuses even one more byte; the bytes written, -1 when
// the file cannot be created.
long long fillUp(const std::string& path);

// Blocks still free for an unprivileged writer of the file system that holds `path`; -1 when it cannot be asked.
long long freeBlocks(const std::string& path);

} // namespace zorv::test
