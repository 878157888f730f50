#include "filespace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace zorv {

int allocateWhole(int fd, off_t length)
{
    for (;;) {
        if (::fallocate(fd, 0, 0, length) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EOPNOTSUPP && errno != ENOSYS)
            return errno;
        break;
    }
    // Without fallocate in the file system, posix_fallocate writes a zero into each block that reads zero. Only a
    // file that is still short or sparse takes that way, so that no file allocated whole is written to here while
    // another process may be storing into it.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (st.st_size >= length && static_cast<off_t>(st.st_blocks) * 512 >= length)
        return 0;
    int r;
    do {
        r = ::posix_fallocate(fd, 0, length);
    } while (r == EINTR);
    return r;
}

} // namespace zorv
