// Processor figures of the self test, measured on the host unless net.conf fixes them.

#include "zorv_netinfo.h"

#include "devicepath.h"
#include "netsettings.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/statvfs.h>

namespace {

using namespace zorv::platform;

int32_t percent(uint64_t part, uint64_t whole)
{
    if (whole == 0)
        return 0;
    // Rounded up, as df shows use: a nearly empty disk is not shown as 0 %.
    return static_cast<int32_t>((part * 100 + whole - 1) / whole);
}

std::optional<int32_t> memoryUsed()
{
    FILE* f = std::fopen("/proc/meminfo", "re");
    if (f == nullptr)
        return std::nullopt;
    uint64_t total = 0, available = 0, freeKb = 0, buffers = 0, cached = 0;
    bool haveAvailable = false;
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        uint64_t kb = 0;
        if (std::sscanf(line, "MemTotal: %" SCNu64, &kb) == 1)
            total = kb;
        else if (std::sscanf(line, "MemAvailable: %" SCNu64, &kb) == 1) {
            available = kb;
            haveAvailable = true;
        } else if (std::sscanf(line, "MemFree: %" SCNu64, &kb) == 1)
            freeKb = kb;
        else if (std::sscanf(line, "Buffers: %" SCNu64, &kb) == 1)
            buffers = kb;
        else if (std::sscanf(line, "Cached: %" SCNu64, &kb) == 1)
            cached = kb;
    }
    std::fclose(f);
    if (!haveAvailable) // older kernels
        available = freeKb + buffers + cached;
    if (total == 0 || available > total)
        return std::nullopt;
    return percent(total - available, total);
}

struct CpuTimes {
    uint64_t busy = 0;
    uint64_t total = 0;
};

std::optional<CpuTimes> readCpuTimes()
{
    FILE* f = std::fopen("/proc/stat", "re");
    if (f == nullptr)
        return std::nullopt;
    uint64_t v[8] = {};
    const int n = std::fscanf(f, "cpu %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNu64
                                 " %" SCNu64 " %" SCNu64,
                              &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    std::fclose(f);
    if (n < 4)
        return std::nullopt;
    CpuTimes t;
    for (uint64_t x : v)
        t.total += x;
    const uint64_t idle = v[3] + v[4]; // idle and waiting for I/O
    t.busy = t.total - idle;
    return t;
}

// Load since the previous measurement of this process; the first one covers the time since boot.
std::optional<int32_t> processorLoad()
{
    static std::mutex mutex;
    static CpuTimes previous;
    const auto now = readCpuTimes();
    if (!now)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex);
    CpuTimes delta {now->busy - previous.busy, now->total - previous.total};
    if (now->total <= previous.total || now->busy < previous.busy)
        delta = *now; // no tick since the last call, or counters restarted
    previous = *now;
    if (delta.total == 0)
        return std::nullopt;
    return static_cast<int32_t>((delta.busy * 100 + delta.total / 2) / delta.total);
}

std::optional<int32_t> storageUsed()
{
    const std::string root = zorv::deviceRoot();
    struct statvfs st {};
    if (::statvfs(root.empty() ? "/" : root.c_str(), &st) != 0)
        return std::nullopt;
    const uint64_t used = static_cast<uint64_t>(st.f_blocks) - static_cast<uint64_t>(st.f_bfree);
    return percent(used, used + static_cast<uint64_t>(st.f_bavail));
}

// A figure fixed in net.conf, else the measured one; false when neither is had (the field is then 0).
template <typename Measure>
bool figure(const NetSettings& s, const char* key, int32_t& field, Measure measure)
{
    if (const auto text = s.get(key)) {
        if (const auto fixed = kvParseInt(*text)) {
            field = *fixed;
            return true;
        }
    }
    const std::optional<int32_t> measured = measure();
    field = measured.value_or(0);
    return measured.has_value();
}

} // namespace

extern "C" int st_get_arm_info(arm_info_t* info)
{
    if (info == nullptr)
        return -1;
    std::memset(info, 0, sizeof *info);
    const NetSettings s;
    const auto none = [] { return std::optional<int32_t>(0); }; // not measured on the host
    bool ok = figure(s, "arm_teamp", info->teamp, none);
    ok = figure(s, "arm_mem", info->mem, memoryUsed) && ok;
    ok = figure(s, "arm_cpu", info->cpu, processorLoad) && ok;
    ok = figure(s, "arm_emmc", info->emmc, storageUsed) && ok;
    ok = figure(s, "arm_program", info->program, none) && ok;
    return ok ? 0 : -1;
}
