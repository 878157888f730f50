/*
 * Turns a directory into the file tree of a fresh device and switches the two start flags in it.
 * prepareRoot works in stages: it checks the root, creates directories, removes leftovers of an
 * earlier run, has the defaults written, adds the keypad FIFO and the embedded files, and sets the
 * flags last. It stops at the first failure and undoes nothing, leaving the reason in error. The
 * flag setters can also be called alone, since they check the root themselves.
 */
#include "devsimroot.h"

#include "devicepath.h"
#include "embeddedfiles.h"
#include "keypad.h"
#include "simtools.h"
#include "zorv_board.h"
#include "zorv_flash.h"
#include "zorv_netinfo.h"
#include "zorv_sysconf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zorv::devsim {

namespace {

const char* const kFlagFile = "/etc/init.d/flag_fpgaload";
// The platform's answer to the panel's "/etc/init.d/flag_fpxspi": the panel's start-up waits for it.
const char* const kFlagFpgaSpi = "/etc/init.d/flag_fpgaspi";

// State of an earlier run that a fresh device does not have. The flash image is erased in place instead, and the
// files the defaults replace are rewritten by their libraries.
const char* const kStaleFiles[] = {
    "/var/fpga/dev0.bin",   "/var/fpga/dev1.bin",   "/var/fpga/stream.bin", "/var/fpga/cards.log",
    "/var/fpga/writes.log", "/var/sim/boards.log",  "/var/sim/clock.log",   "/var/sim/commands.log",
    "/var/sim/clock.offset", "/var/sim/panel.log",  "/var/sim/plinthd.log", "/var/sim/leds.log",
    "/var/sim/leds.state",  "/var/sim/httpapi.log",
    // The panel's: its item files (a fresh device starts with the language question), its start flags, its picture.
    "/usr/zorv/etc/fpx/config/config.xml", "/usr/zorv/etc/fpx/config/config_backup.xml",
    "/usr/zorv/etc/fpx/config/config_factory.xml", "/etc/init.d/flag_fpxspi", "/etc/init.d/flag_fpgaspi",
    "/var/sim/panel.png", "/var/sim/panel.txt",
};

// Where the panel looks for its translations.
const char* const kPanelConfigDir = "/usr/zorv/etc/fpx/config";

bool removeIfThere(const std::string& path, std::string& error)
{
    // A missing file counts as success, so cleaning a new root or clearing a flag twice is no
    // error.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    error = "cannot remove " + path + ": " + std::strerror(errno);
    return false;
}

bool installEmbeddedFiles(std::string& error)
{
    const std::string dir = devicePath(kPanelConfigDir);
    if (!makeDirs(dir, 0755)) {
        error = "cannot create " + dir;
        return false;
    }
    for (int i = 0; i < kEmbeddedFileCount; ++i) {
        const EmbeddedFile& f = kEmbeddedFiles[i];
        const std::string path = dir + "/" + f.name;
        // Written under a temporary name in the same directory and renamed when complete, so a
        // reader of path finds the previous file or the whole new one, not a part.
        const std::string tmp = path + ".tmp";
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot create " + tmp + ": " + std::strerror(errno);
            return false;
        }
        const bool written = ::write(fd, f.data, f.size) == static_cast<ssize_t>(f.size);
        // close comes first in the condition so that the descriptor is released even after a
        // failed or short write; rename is reached only when both succeeded.
        if (::close(fd) != 0 || !written || ::rename(tmp.c_str(), path.c_str()) != 0) {
            error = "cannot write " + path;
            ::unlink(tmp.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

bool checkRoot(std::string& error)
{
    const std::string root = deviceRoot();
    if (root.empty()) {
        error = "no device root: give --root DIR or set ZORV_ROOT";
        return false;
    }
    // Catches "/", "//" and the like, where removals and rewrites would hit the host's own files.
    // An empty root would match too, so it is tested first to get its own message.
    if (root.find_first_not_of('/') == std::string::npos) {
        error = "the device root must not be /";
        return false;
    }
    return true;
}

namespace {

bool setFlag(const char* flag, bool present, std::string& error)
{
    if (!checkRoot(error))
        return false;
    const std::string path = devicePath(flag);
    if (!present)
        return removeIfThere(path, error);
    if (!makeDirs(devicePath("/etc/init.d"), 0755)) {
        error = "cannot create " + devicePath("/etc/init.d");
        return false;
    }
    // The flag is the file's presence. Without O_TRUNC, a file that is already there keeps its
    // content, and setting the flag again succeeds.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

bool setFlagFpgaLoad(bool present, std::string& error) { return setFlag(kFlagFile, present, error); }

bool setFlagFpgaSpi(bool present, std::string& error) { return setFlag(kFlagFpgaSpi, present, error); }

bool prepareRoot(bool flagFpgaLoad, bool flagFpgaSpi, std::string& error)
{
    if (!checkRoot(error))
        return false;
    for (const char* dir : {"/etc/sim", "/etc/init.d", "/var/sim", "/var/fpga", "/var/run", "/run", "/log", "/tmp"}) {
        if (!makeDirs(devicePath(dir), 0755)) {
            error = "cannot create " + devicePath(dir);
            return false;
        }
    }
    // Leftovers go before the defaults are written. The list includes the SPI flag, which the last
    // step creates again if asked for.
    for (const char* file : kStaleFiles) {
        if (!removeIfThere(devicePath(file), error))
            return false;
    }
    if (zorv_board_write_default_conf() != 0) {
        error = "cannot write the board file " + devicePath("/etc/sim/boards.conf");
        return false;
    }
    if (zorv_flash_erase_image() != 0) {
        error = "cannot erase the flash image " + devicePath("/var/flash.bin");
        return false;
    }
    if (zorv_sysconf_write_defaults() != 0) {
        error = "cannot write the system configuration " + devicePath("/etc/sysconf.env");
        return false;
    }
    if (zorv_netinfo_write_defaults() != 0) {
        error = "cannot write the network description " + devicePath("/etc/sim/net.conf");
        return false;
    }
    if (!writeDefaultSimTools()) {
        error = "cannot write the tools file " + devicePath("/etc/sim/tools.conf");
        return false;
    }
    if (!makeKeypadFifo(error) || !installEmbeddedFiles(error))
        return false;
    // Both flags are brought to the requested state, so false also removes a flag file left by an
    // earlier run. If the first fails, the second is not touched.
    return setFlagFpgaLoad(flagFpgaLoad, error) && setFlagFpgaSpi(flagFpgaSpi, error);
}

} // namespace zorv::devsim
