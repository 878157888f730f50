/*
 * Answers the board library's C calls from a single parsed copy of the board file, held in this
 * process behind one mutex. The copy is loaded on first use or by ll_initial, and objects are then
 * reached either by handle (their position in the list) or by id and kind. Reads of the boards and
 * set calls consult a fault switch only after their other checks have passed. The set calls all go
 * through runSet, which takes the checks that differ as a SetCall and logs the outcome before it
 * releases the lock.
 */
#include "zorv_board.h"

#include "boardconf.h"
#include "devicepath.h"
#include "zorv_fault.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>

// The record crosses a C interface, so its layout is fixed here: two single bytes, three 16-bit
// fields from offset 2, then six single bytes from 8 to 13.
static_assert(sizeof(ll_video_signal_t) == 14, "ll_video_signal_t is 14 bytes");
static_assert(offsetof(ll_video_signal_t, h_active) == 2 && offsetof(ll_video_signal_t, field_time) == 6 &&
                  offsetof(ll_video_signal_t, hdcp) == 8 && offsetof(ll_video_signal_t, gamut) == 13,
              "ll_video_signal_t layout");
// The 16-bit flg is followed by two bytes of padding, which puts bandwidth at 4; five 32-bit
// fields from there end at 24.
static_assert(sizeof(ll_video_if_cap_t) == 24 && offsetof(ll_video_if_cap_t, bandwidth) == 4,
              "ll_video_if_cap_t layout");
static_assert(sizeof(en_if_type) == 4, "en_if_type is 32 bits");

namespace {

using zorv::board::BoardConf;
using zorv::board::BoardObject;

constexpr size_t kSlotRecordSize = 6;
constexpr int kTempBufferSize = 3;
constexpr int kVolBufferSize = 5;
constexpr int kEdidBlock = 128;

const char* const kConfFile = "/etc/sim/boards.conf";
const char* const kLogDir = "/var/sim";
const char* const kLogFile = "/var/sim/boards.log";

// The mutex guards both other members. Pointers into conf.objects hold only while it is locked,
// because a reload replaces the whole list.
struct Library {
    std::mutex mutex;
    bool loaded = false;
    BoardConf conf;
};

// A function-local static is built on the first call, and C++ makes that safe when several threads
// arrive at once.
Library& library()
{
    static Library lib;
    return lib;
}

// Reads the board file, or takes the default fit when there is none; false when a line was refused.
bool loadLocked(Library& lib)
{
    const std::string path = zorv::devicePath(kConfFile);
    // The default goes in first, so a missing file and an unreadable one both end up with it.
    std::string text = zorv::board::defaultConfText();
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        // A file that opens replaces the default entirely; even an empty one does not fall back to
        // it.
        text.clear();
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    } else if (errno != ENOENT) {
        // Only a missing file is passed over silently. This message does not make the load fail,
        // since the result counts refused lines alone.
        std::fprintf(stderr, "zorv_board: %s cannot be read (%s); the default boards are used\n", path.c_str(),
                     std::strerror(errno));
    }
    std::vector<zorv::board::ConfProblem> problems;
    lib.conf = zorv::board::parseConf(text, &problems);
    // Set even when lines were refused, so later calls neither parse the file again nor repeat the
    // messages.
    lib.loaded = true;
    for (const auto& p : problems)
        std::fprintf(stderr, "zorv_board: %s:%d: line refused: %s\n", path.c_str(), p.line, p.reason.c_str());
    return problems.empty();
}

// The caller must hold the mutex. The load result is dropped here, so refused lines show only on
// standard error; ll_initial is the call that returns it.
void ensureLoadedLocked(Library& lib)
{
    if (!lib.loaded)
        loadLocked(lib);
}

// Kind is compared along with id, so an input and an output may share an id. Among duplicates of
// one kind, the first in file order wins.
BoardObject* findObject(Library& lib, obj_id_t id, bool output)
{
    for (BoardObject& o : lib.conf.objects) {
        if (o.id == id && o.output == output)
            return &o;
    }
    return nullptr;
}

// A late input answers nothing until its info reads have used the count up.
int inputState(const BoardObject* o)
{
    if (o == nullptr)
        return ll_ret_obj_absent;
    return o->late > 0 ? ll_ret_not_ready : ll_ret_ok;
}

// Being counted from 1, a handle used as an index already points at the following object. With
// input, output, input in the file, the input walk gives 1, then skips index 1 and gives 3, then
// 0. A handle past the end also gives 0.
ll_handle_t nextOf(Library& lib, ll_handle_t handle, bool output)
{
    // A handle is the object's place in the file, counted from 1.
    for (size_t i = handle; i < lib.conf.objects.size(); ++i) {
        if (lib.conf.objects[i].output == output)
            return static_cast<ll_handle_t>(i + 1);
    }
    return 0;
}

int filterOf(Library& lib, ll_handle_t handle, uint16_t* id, bool output)
{
    // Zero has to be refused before the subtraction below, which would wrap around. On every 0
    // result *id is left untouched.
    if (handle == 0 || handle > lib.conf.objects.size() || id == nullptr)
        return 0;
    const BoardObject& o = lib.conf.objects[handle - 1];
    if (o.output != output)
        return 0;
    *id = o.id;
    return 1;
}

// Writes `shown` bytes of `data`, which may be null when `shown` is 0. A failure to log is ignored
// and does not alter the result of the set call.
void appendLog(const char* function, obj_id_t id, int length, int result, const unsigned char* data, int shown)
{
    static const char hex[] = "0123456789abcdef";
    char head[96];
    std::snprintf(head, sizeof head, "%s id=0x%04x len=%d result=%d data=", function, id, length, result);
    std::string line = head;
    for (int i = 0; i < shown; ++i) {
        line += hex[data[i] >> 4];
        line += hex[data[i] & 0x0F];
    }
    line += '\n';
    zorv::makeDirs(zorv::devicePath(kLogDir), 0755);
    const std::string path = zorv::devicePath(kLogFile);
    // O_APPEND puts each write at the current end of the file, whichever process wrote last.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write per line, so that lines of several processes do not mix.
    const ssize_t n = ::write(fd, line.data(), line.size());
    (void)n;
    ::close(fd);
}

// What distinguishes one set call from another. `output` selects the kind of object looked up, and
// `apply` is null where the value is checked and logged but not kept.
struct SetCall {
    const char* function;
    const char* fault;
    bool output;
    bool (*lengthOk)(int length);
    bool (*valueOk)(const unsigned char* data);
    void (*apply)(BoardObject& o, const unsigned char* data);
};

bool oneByte(int length) { return length == 1; }
bool anyValue(const unsigned char*) { return true; }

// Checks, applies and logs one set call; the log shows the bytes whenever the buffer was read.
int runSet(const SetCall& call, obj_id_t id, const unsigned char* data, int length)
{
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    int result = ll_ret_ok;
    int shown = 0;
    // The length is judged before the buffer is touched; a refusal here leaves `shown` at 0, so
    // the log line has empty data.
    if (data == nullptr || !call.lengthOk(length)) {
        result = ll_ret_fail;
    } else {
        shown = length;
        BoardObject* o = findObject(lib, id, call.output);
        // Only inputs can be late, so an output is either absent or ready.
        result = call.output ? (o == nullptr ? ll_ret_obj_absent : ll_ret_ok) : inputState(o);
        if (result == ll_ret_ok && !call.valueOk(data))
            result = ll_ret_fail;
        // The switch is consulted only for a call that would otherwise succeed, and before apply,
        // so a failed call changes nothing.
        if (result == ll_ret_ok && zorv_fault_take(call.fault))
            result = ll_ret_comm_err;
        // An ll_ret_ok result implies that the object was found, so the dereference needs no check
        // of its own.
        if (result == ll_ret_ok && call.apply != nullptr)
            call.apply(*o, data);
    }
    // Still under the lock, so the lines of one process appear in the order its calls took effect.
    appendLog(call.function, id, length, result, data, shown);
    return result;
}

unsigned boardSlot()
{
    const char* text = std::getenv("ZORV_BOARD_SLOT");
    if (text == nullptr || text[0] == '\0')
        return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    // The whole text must be a number up to 255: "12" gives 12, while "12a" and "256" give 0, the
    // same as unset.
    return (*end == '\0' && v <= 0xFF) ? static_cast<unsigned>(v) : 0;
}

} // namespace

extern "C" {

int ll_initial(void)
{
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    // Loads unconditionally, unlike the other calls, so an edited file is picked up here.
    return loadLocked(lib) ? ll_ret_ok : ll_ret_fail;
}

ll_handle_t ll_find_input_next(ll_handle_t handle)
{
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    return nextOf(lib, handle, false);
}

ll_handle_t ll_find_output_next(ll_handle_t handle)
{
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    return nextOf(lib, handle, true);
}

int ll_find_input_filter_all(ll_handle_t handle, uint16_t* id)
{
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    return filterOf(lib, handle, id, false);
}

int ll_find_output_filter_all(ll_handle_t handle, uint16_t* id)
{
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    return filterOf(lib, handle, id, true);
}

int ll_get_input_info(obj_id_t id, en_if_type* type, ll_video_if_cap_t* cap)
{
    if (type == nullptr || cap == nullptr)
        return ll_ret_fail;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    BoardObject* o = findObject(lib, id, false);
    if (o == nullptr)
        return ll_ret_obj_absent;
    // This is the one place where the late count goes down. With late=2 the first two reads answer
    // ll_ret_not_ready and the third is served; calls with null pointers were turned away above
    // and use up nothing.
    if (o->late > 0) {
        --o->late;
        return ll_ret_not_ready;
    }
    if (zorv_fault_take(ZORV_FAULT_BOARD_INFO))
        return ll_ret_comm_err;
    *type = static_cast<en_if_type>(o->type);
    *cap = zorv::board::capabilityOf(o->type);
    return ll_ret_ok;
}

int ll_get_input_status(obj_id_t id, ll_video_signal_t* signal)
{
    if (signal == nullptr)
        return ll_ret_fail;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    const BoardObject* o = findObject(lib, id, false);
    const int state = inputState(o);
    if (state != ll_ret_ok)
        return state;
    if (zorv_fault_take(ZORV_FAULT_BOARD_STATUS))
        return ll_ret_comm_err;
    *signal = o->signal;
    return ll_ret_ok;
}

int ll_get_slot_num(unsigned char* record)
{
    if (record == nullptr)
        return ll_ret_fail;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    if (zorv_fault_take(ZORV_FAULT_BOARD_SLOT))
        return ll_ret_comm_err;
    // There is no length parameter, so the caller must supply all six bytes.
    std::memset(record, 0, kSlotRecordSize);
    record[0] = static_cast<unsigned char>(boardSlot());
    // Low byte first: a reading of 564 (0x0234) gives 0x34 here and 0x02 in the next byte.
    record[4] = static_cast<unsigned char>(lib.conf.main.hardwareReading & 0xFF);
    record[5] = static_cast<unsigned char>(lib.conf.main.hardwareReading >> 8);
    return ll_ret_ok;
}

int ll_input_set_edid(obj_id_t id, const unsigned char* edid, int length)
{
    // The image is checked for length only, one or two blocks; its content goes to the log and is
    // not stored.
    static const SetCall call = {"ll_input_set_edid", ZORV_FAULT_BOARD_EDID, false,
                                 [](int n) { return n == kEdidBlock || n == 2 * kEdidBlock; }, anyValue, nullptr};
    return runSet(call, id, edid, length);
}

int ll_input_set_hdcp_switch(obj_id_t id, const unsigned char* value, int length)
{
    // Values above 1 give ll_ret_fail but are still logged. An accepted one is written into the
    // stored signal and lasts until the next load.
    static const SetCall call = {"ll_input_set_hdcp_switch", ZORV_FAULT_BOARD_HDCP, false, oneByte,
                                 [](const unsigned char* v) { return v[0] <= 1; },
                                 [](BoardObject& o, const unsigned char* v) { o.signal.hdcp = v[0]; }};
    return runSet(call, id, value, length);
}

int ll_input_set_fun_level(obj_id_t id, const unsigned char* level, int length)
{
    static const SetCall call = {"ll_input_set_fun_level", ZORV_FAULT_BOARD_FAN, false, oneByte, anyValue, nullptr};
    return runSet(call, id, level, length);
}

int ll_output_set_reset(obj_id_t id, const unsigned char* value, int length)
{
    static const SetCall call = {"ll_output_set_reset", ZORV_FAULT_BOARD_RESET, true, oneByte,
                                 [](const unsigned char* v) { return v[0] == 1; }, nullptr};
    return runSet(call, id, value, length);
}

int ll_get_temp(unsigned char* buffer, int length)
{
    if (buffer == nullptr || length < kTempBufferSize)
        return ll_ret_fail;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    if (zorv_fault_take(ZORV_FAULT_BOARD_TEMP))
        return ll_ret_comm_err;
    // Byte 0 is left as the caller had it. 41.5 degrees is 415 (0x019F), stored as 0x9F then 0x01.
    buffer[1] = static_cast<unsigned char>(lib.conf.main.temperatureTenths & 0xFF);
    buffer[2] = static_cast<unsigned char>(lib.conf.main.temperatureTenths >> 8);
    return ll_ret_ok;
}

int ll_get_vol(unsigned char* buffer, int length)
{
    if (buffer == nullptr || length < kVolBufferSize)
        return ll_ret_fail;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    if (zorv_fault_take(ZORV_FAULT_BOARD_VOL))
        return ll_ret_comm_err;
    // Bytes 0 to 2 are not written. 12000 mV is 0x2EE0, stored as 0xE0 then 0x2E.
    buffer[3] = static_cast<unsigned char>(lib.conf.main.supplyMillivolts & 0xFF);
    buffer[4] = static_cast<unsigned char>(lib.conf.main.supplyMillivolts >> 8);
    return ll_ret_ok;
}

int ll_get_mcu_version(char* buffer, int length)
{
    if (buffer == nullptr || length < 1)
        return ll_ret_fail;
    Library& lib = library();
    std::lock_guard<std::mutex> lock(lib.mutex);
    ensureLoadedLocked(lib);
    if (zorv_fault_take(ZORV_FAULT_BOARD_VERSION))
        return ll_ret_comm_err;
    const std::string& v = lib.conf.main.version;
    const size_t n = std::min(v.size(), static_cast<size_t>(length) - 1);
    std::memcpy(buffer, v.data(), n);
    buffer[n] = '\0';
    return ll_ret_ok;
}

// Touches only the file; a process that has already loaded its boards sees the new one after
// ll_initial.
int zorv_board_write_default_conf(void)
{
    const std::string path = zorv::devicePath(kConfFile);
    const std::string dir = path.substr(0, path.rfind('/'));
    if (!zorv::makeDirs(dir, 0755))
        return -1;
    // Written aside and renamed, so that a reader never sees half a file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << zorv::board::defaultConfText();
        // Flushing before the rename brings out write errors while the old file is still in place.
        if (!out.flush())
            return -1;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return -1;
    }
    return 0;
}

} // extern "C"
