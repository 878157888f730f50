#include "zorv_sysconf.h"

#include "devicepath.h"
#include "zorv_fault.h"
#include "zorv_kvfile.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace zorv::platform {
std::string sysconfStorePath() { return zorv::devicePath("/etc/sysconf.env"); }
} // namespace zorv::platform

namespace {

using namespace zorv::platform;

// Open sessions of this thread. Per thread, so that one thread's failed open and its closing call cannot end
// another thread's session.
thread_local int t_sessions = 0;

// Every text handed out by sysconf_getenv: callers keep the pointer across later sets and closes (the daemon
// records "ver_rootfs" as its version after a nested open, set and close), so a text lives as long as the process.
// std::set never moves its elements.
char* keep(const std::string& text)
{
    static std::mutex mutex;
    static std::set<std::string> texts;
    std::lock_guard<std::mutex> lock(mutex);
    return const_cast<char*>(texts.insert(text).first->c_str());
}

} // namespace

extern "C" int sysconf_openenv(void)
{
    if (zorv_fault_take(ZORV_FAULT_SYSCONF_OPEN))
        return -1;
    // A missing file is an empty store (the first set creates it); one that exists must be readable.
    const std::string path = sysconfStorePath();
    if (::access(path.c_str(), R_OK) != 0 && errno != ENOENT)
        return -1;
    ++t_sessions;
    return 0;
}

extern "C" char* sysconf_getenv(const char* key)
{
    if (t_sessions == 0 || !kvValidKey(key))
        return nullptr;
    const auto value = kvGet(sysconfStorePath(), key);
    return value ? keep(*value) : nullptr;
}

extern "C" int sysconf_setenv(const char* key, const char* value)
{
    if (t_sessions == 0 || !kvValidKey(key) || !kvValidValue(value))
        return -1;
    return kvUpdate(sysconfStorePath(), {{key, value}}) ? 0 : -1;
}

extern "C" int sysconf_closeenv(void)
{
    if (t_sessions > 0)
        --t_sessions;
    return 0;
}

extern "C" int zorv_sysconf_write_defaults(void)
{
    static const char kDefaults[] =
        "# System configuration of the device (host form). key=value, one per line.\n"
        "ver_rootfs=V1.0.0.0\n"
        "ver_gridd=V1.0.0.0\n"
        "boot_screen=0\n"
        "ethmode=0\n"
        "defaultIp=192.168.0.10\n"
        "defaultMask=255.255.255.0\n"
        "defaultGw=192.168.0.1\n"
        "timezone=Asia/Shanghai\n";
    return kvReplace(sysconfStorePath(), kDefaults) ? 0 : -1;
}
