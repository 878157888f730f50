/*
 * Builds an input board's 16-byte status report and delivers it to the daemon through the relay. A
 * status can start from boardStatusOf, be altered field by field with setBoardField, and end in
 * sendBoardReport, which encodes it, wraps it as an IPC message and sends it. The relay client
 * lives only for that one call.
 */
#include "boardreport.h"

#include "ipcheader.h"
#include "qipcclient.h"
#include "toolframe.h"
#include "zorv_board.h"

#include <thread>
#include <vector>

namespace zorv::devsim {

namespace {

constexpr auto kConnectRetry = std::chrono::milliseconds(50);

void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Exactly one of wide and narrow is set per row: setBoardField tests wide alone and otherwise
// writes through narrow. max has to match that member's width, since the value is cast to it
// afterwards.
struct FieldRow {
    const char* name;
    uint32_t max;
    uint16_t BoardInputStatus::*wide;
    uint8_t BoardInputStatus::*narrow;
};

const FieldRow kFields[] = {
    {"h_active", 0xFFFF, &BoardInputStatus::hActive, nullptr},
    {"v_active", 0xFFFF, &BoardInputStatus::vActive, nullptr},
    {"field_time", 0xFFFF, &BoardInputStatus::fieldTime, nullptr},
    {"sta", 0xFF, nullptr, &BoardInputStatus::sta},
    {"inte", 0xFF, nullptr, &BoardInputStatus::inte},
    {"hdcp", 0xFF, nullptr, &BoardInputStatus::hdcp},
    {"dc", 0xFF, nullptr, &BoardInputStatus::dc},
    {"dr", 0xFF, nullptr, &BoardInputStatus::dr},
    {"cs", 0xFF, nullptr, &BoardInputStatus::cs},
    {"hdr", 0xFF, nullptr, &BoardInputStatus::hdr},
    {"gamut", 0xFF, nullptr, &BoardInputStatus::gamut},
};

} // namespace

std::array<uint8_t, kBoardReportSize> encodeBoardReport(const BoardInputStatus& s)
{
    // Writing the fields at fixed offsets keeps the wire layout independent of struct padding and
    // host byte order; a width of 1920 (0x0780) goes out as 80 07.
    std::array<uint8_t, kBoardReportSize> b {};
    put16(&b[0], s.id);
    put16(&b[2], s.hActive);
    put16(&b[4], s.vActive);
    put16(&b[6], s.fieldTime);
    b[8] = s.sta;
    b[9] = s.inte;
    b[10] = s.hdcp;
    b[11] = s.dc;
    b[12] = s.dr;
    b[13] = s.cs;
    b[14] = s.hdr;
    b[15] = s.gamut;
    return b;
}

BoardInputStatus boardStatusOf(uint16_t id)
{
    BoardInputStatus s;
    s.id = id;
    ll_video_signal_t signal {};
    if (ll_get_input_status(id, &signal) != 0)
        return s;
    s.hActive = signal.h_active;
    s.vActive = signal.v_active;
    s.fieldTime = signal.field_time;
    s.sta = signal.sta;
    s.inte = signal.inte;
    s.hdcp = signal.hdcp;
    s.dc = signal.dc;
    s.dr = signal.dr;
    s.cs = signal.cs;
    s.hdr = signal.hdr;
    s.gamut = signal.gamut;
    return s;
}

bool setBoardField(BoardInputStatus& status, const std::string& assignment)
{
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string name = assignment.substr(0, eq);
    for (const FieldRow& row : kFields) {
        if (name != row.name)
            continue;
        uint32_t value = 0;
        // For "dc=10" the row's max is 255 and status.dc becomes 10; "dc=256" fails here with
        // status unchanged. A second '=' ends up in the value text and is rejected as well.
        if (!tools::parseNumber(assignment.substr(eq + 1), row.max, value))
            return false;
        if (row.wide != nullptr)
            status.*row.wide = static_cast<uint16_t>(value);
        else
            status.*row.narrow = static_cast<uint8_t>(value);
        return true;
    }
    return false;
}

int sendBoardReport(const BoardInputStatus& status, uint32_t task, std::chrono::milliseconds wait,
                    std::string& error)
{
    ipc::QipcClient client;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int r = client.init(task);
        if (r == 0)
            break;
        // Only -1 is retried; another nonzero result ends the attempt at once. The deadline is
        // tested after a try, so even a wait of zero makes one.
        if (r != -1) {
            error = "the relay refused the task (is another board report running?)";
            return 2;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "the relay is not reachable";
            return 2;
        }
        std::this_thread::sleep_for(kConnectRetry);
    }
    const uint32_t gridd = fullTaskId(qcard_bit_self(), kTaskGridd);
    const auto payload = encodeBoardReport(status);
    const std::vector<uint8_t> message = tools::ipcMessage(
        gridd, kLabelInputBoard, 0, std::vector<uint8_t>(payload.begin(), payload.end()));
    const int sent = client.send(gridd, message.data(), static_cast<unsigned int>(message.size()));
    // Shut down before the result is judged, so the failure returns below also leave the relay.
    client.shutdown();
    if (sent == ZORV_QIPC_SEND_NO_RECEIVER) {
        error = "the daemon's task is not connected";
        return 1;
    }
    if (sent != 0) {
        error = "the report could not be sent (" + std::to_string(sent) + ")";
        return 2;
    }
    return 0;
}

} // namespace zorv::devsim
