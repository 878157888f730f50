// Bandwidth, frame-rate and port-state rules shared by the limits, the value-change bodies and the start-up.

#include "paraprocess.h"

#include "keyevent.h"
#include "proto3rdreceiveparse.h"
#include "zorvuiobject.h"

#include <QDebug>

#include <algorithm>

namespace ZORV {

namespace {

// Decides whether a picture fits a pixel rate, snaps frame rates to usual ones, finds the open
// layer with the smallest priority number, and turns stored port items into the states the windows
// show. Rates are hundredths of a hertz, so 6000 is 60 Hz. The bandwidth checks return true for
// too much, and OutputFrameAdj then keeps the current rate. UpdatePortState and
// UpdateOPT2PortBackUPState write the backup arrays that UpdataOPT1PortState and
// UpdataOPT2PortState read. While opticalInputState holds, the second window shows the plain port
// states in place of the OPT1 ones.
unsigned char scaleLed() { return static_cast<unsigned char>(keyInfo(KEY_SCALE).led); }

// FrameRateAdj matches these within 2 either way; no two entries are that close together, so at
// most one matches and their order is free.
constexpr uint16_t kFracFrameRate[] = {2398, 2997, 4795, 5994, 7193, 11988}; // hundredths of a hertz
// With blanking, 3840 x 2160 counts as 3872 x 2180: at 30 Hz that is 253228800 and fits, at 60 Hz
// it is 506457600 and does not.
constexpr uint32_t kOutputPixelRateLimit = 403073280; // pixels per second, counted with blanking


} // namespace

// True means the limit is exceeded. The rate is in hundredths of a hertz, and a blanking of 0
// counts the bare picture.
bool ParaProcess::VideoBandwidthConstrain(uint32_t width, uint32_t height, uint16_t rate, uint32_t limit,
                                          uint8_t blanking)
{
    uint64_t w = width;
    uint64_t h = height;
    if (blanking != 0) {
        w = ((w + 1) & ~uint64_t {1}) + 32; // rounded up to even, plus 32 blanking columns
        h += 20;
    }
    // Pixels per second as the device's rule counts them: the frame's pixels (64 bits, so that no size wraps) times
    // the frame rate in single precision, truncated; within a few tens of pixels per second of the limit the answer
    // is that of the single-precision product, not of the exact one. A frame too large for 64 bits exceeds any limit.
    uint64_t area = 0;
    if (__builtin_mul_overflow(w, h, &area))
        return true;
    const float f = static_cast<float>(rate) / 100.0f;
    const float pixels = static_cast<float>(area) * f;
    // Truncated, the rate exceeds the limit once it reaches limit + 1 (compared in double, which holds both).
    return static_cast<double>(pixels) >= static_cast<double>(limit) + 1.0;
}

// Snaps a measured rate to a fractional rate or to the nearest whole hertz: 5996 gives 5994, while
// 5997 is out of reach of 5994 and gives 6000.
uint16_t ParaProcess::FrameRateAdj(uint16_t rate)
{
    for (const uint16_t e : kFracFrameRate) {
        // 2400 lies within 2 of 2398, so it is excluded by name; without that, a true 24 Hz would
        // become 23.98.
        if (rate + 2 >= e && rate <= e + 2 && rate != 2400)
            return e;
    }
    // Adding 50 before the integer division rounds to the nearest hundred; a rate below 50, zero
    // included, gives 0.
    return static_cast<uint16_t>((rate + 50) / 100 * 100);
}

// Turns a frame period in microseconds into hundredths of a hertz, rounded by the added half:
// 16683 gives 5994 and 16667 gives 6000.
uint16_t ParaProcess::FrameRateOfPeriod(uint32_t periodUs)
{
    // A zero period would divide by zero below; it yields rate 0 instead.
    if (periodUs == 0)
        return 0;
    const float p = static_cast<float>(periodUs);
    return static_cast<uint16_t>(static_cast<uint32_t>((100000000.0f + p * 0.5f) / p));
}

// The rate the output has to carry: twice the given one while 3D is on, except in format 2, so
// 6000 becomes 12000.
uint16_t ParaProcess::frameRateWith3D(uint16_t rate)
{
    const bool doubled = GetParaFromIndex(items::k3DStatus) == QLatin1String("1")
                         && GetParaFromIndex(items::k3DFormat) != QLatin1String("2");
    return doubled ? static_cast<uint16_t>(rate * 2) : rate;
}

// Returns the candidate if the output can follow it, otherwise the current rate unchanged.
uint16_t ParaProcess::OutputFrameAdj(uint16_t candidate, uint16_t current)
{
    // Outside working mode 2 the candidate must stay within half a percent of the current rate:
    // from 5994 the accepted range is 5964 to 6023, both ends truncated. A current rate of 0
    // therefore accepts just 0.
    if (GetParaFromIndex(items::kWorkingMode) != QLatin1String("2")) {
        const auto lo = static_cast<uint16_t>(static_cast<uint32_t>(current * 0.995));
        const auto hi = static_cast<uint16_t>(static_cast<uint32_t>(current * 1.005));
        if (candidate < lo || candidate > hi)
            return current;
    }
    // The 3D doubling counts for the bandwidth check alone; the value returned is the undoubled
    // candidate.
    const uint16_t r = frameRateWith3D(candidate);
    if (VideoBandwidthConstrain(item16(items::kStoredOutputWidth), item16(items::kStoredOutputHeight), r,
                                kOutputPixelRateLimit, 1))
        return current;
    return candidate;
}

// Returns the open layer with the smallest priority number (0 main, 1 and 2 picture-in-picture) or
// 255 when none qualifies. It also sets the scale key's LED, so calling it is more than a query.
unsigned char ParaProcess::GetLowLayerNum()
{
    if (GetObjectFromPool(ENUM_PARAPROCESS) == nullptr)
        return 255;
    unsigned char best = 255;
    unsigned char bestPriority = 255;
    const auto open = [this](int status) {
        return GetParaFromIndex(static_cast<ENUM_MenuIndex>(status)) == QLatin1String("1");
    };
    // A priority of 255 cannot win, since 255 doubles as the mark for no layer found.
    if (open(items::kMainLayerStatus) && item(items::kMainLayerPriority) <= 254) {
        best = 0;
        bestPriority = static_cast<unsigned char>(item(items::kMainLayerPriority));
    }
    for (unsigned char layer = 1; layer <= 2; ++layer) {
        const auto priority = static_cast<unsigned char>(item(2107 + 10 * layer));
        // The comparison is strict, so on equal priorities the lower layer number keeps its place.
        if (open(2100 + 10 * layer) && bestPriority > priority) {
            best = layer;
            bestPriority = priority;
        }
    }
    if (best == 255) {
        KeyEvent::SendLedCommand(scaleLed(), enLedStatus(0));
        return 255;
    }
    // Each layer's items lie 10 apart, so layer 2 reads item 2122 here; the LED is on when that
    // item holds 0.
    const bool fullScreen = GetParaFromIndex(static_cast<ENUM_MenuIndex>(2102 + 10 * best)) == QLatin1String("0");
    KeyEvent::SendLedCommand(scaleLed(), enLedStatus(fullScreen ? 1 : 0));
    return best;
}

bool ParaProcess::GetPortLinkStatus()
{
    for (int p = 0; p < items::kPorts; ++p) {
        if (processValue(items::kPortLink + p) != 0 || processValue(items::kOpt1PortLink + p) != 0
            || processValue(items::kOpt2PortLink + p) != 0)
            return true;
    }
    return false;
}

// True when another port's vertical start differs from this port's. Ports count from 0 and their
// items lie 5 apart: 3154 for port 0, 3159 for port 1.
bool ParaProcess::GetAdvCfgPortAdjust(unsigned char port)
{
    const uint16_t a = item16(3154 + 5 * port);
    for (int q = 0; q < items::kPorts; ++q) {
        if (q != port && item16(3154 + 5 * q) != a)
            return true;
    }
    return false;
}

// Tries out one changed field of one port before it is stored: the ports' furthest right and
// bottom edges give the picture size, and true means that size is over the output limit.
bool ParaProcess::GetAdvCfgAdjust(unsigned char port, unsigned char field, unsigned short value)
{
    const uint32_t w = item16(items::kCabinetWidth);
    const uint32_t h = item16(items::kCabinetHeight);
    const uint16_t f = item16(items::kOutputRate);
    uint32_t right = 0;
    uint32_t bottom = 0;
    for (int q = 0; q < items::kPorts; ++q) {
        uint32_t v[4] = {item16(3151 + 5 * q), item16(3152 + 5 * q), item16(3153 + 5 * q), item16(3154 + 5 * q)};
        // The new value replaces the stored one in this local copy only; a field of 4 or more
        // leaves the stored layout as it is.
        if (q == port && field < 4)
            v[field] = value;
        // rows, columns, horizontal start, vertical start; sizes up to 65535 x 65535 plus a start fit 32 bits
        right = std::max(right, v[2] + v[1] * w);
        bottom = std::max(bottom, v[3] + v[0] * h);
    }
    return VideoBandwidthConstrain(right, bottom, f, kOutputPixelRateLimit, 1);
}

// Reverse lookup from source code to map key. QMap iterates in ascending key order, so the
// smallest matching key wins; 255 means no match.
unsigned char ParaProcess::FindKeyByValue(unsigned char code)
{
    const QMap<unsigned char, inputSource>& reported = Proto3rdReceiveParse::inputSourceCode;
    for (auto it = reported.cbegin(); it != reported.cend(); ++it) {
        if (it->SourceCode == code)
            return it.key();
    }
    return 255;
}

// Needs both the first optical link at exactly 1 and bit 0 set in the timing state of one of the
// two inputs.
bool ParaProcess::opticalInputState()
{
    const auto stable = [this](unsigned char code) {
        const unsigned char k = FindKeyByValue(code);
        return (processValue(items::kSlotTimingState + items::kSlotStride * k) & 1) != 0;
    };
    return processValue(items::kOpticalLink) == 1 && (stable(0xE9) || stable(0xEA));
}

void ParaProcess::UpdatePortState(unsigned char port)
{
    int s = 0;
    // State codes for the windows: 0 no link, 1 linked, 2 linked with the backup item set, 3
    // linked with the backup on.
    if (processValue(items::kPortLink + port) != 0)
        s = processValue(items::kPortBackupOn + port) != 0 ? 3 : (processValue(items::kPortBackup + port) != 0 ? 2 : 1);
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetNetState(port, s);
    // The port number indexes the backup array below, hence the range check.
    if (m_pMainWindow2 == nullptr || port >= items::kPorts)
        return;
    if (opticalInputState()) {
        m_pMainWindow2->SetNetState(port, s);
        return;
    }
    const uint32_t backup = processValue(items::kPortBackup + port);
    const uint32_t opt1Link = processValue(items::kOpt1PortLink + port);
    // If neither branch applies, for example without an OPT1 link, the second window and the
    // remembered backup state stay as they were.
    if (backup == 0 && opt1Link != 0) {
        m_aucOpt1BackupState[port] = 0;
        m_pMainWindow2->SetNetState(port, 1);
    } else if (backup != 0 && opt1Link != 0 && processValue(items::kOpt1PortBackupOn + port) != 1) {
        m_aucOpt1BackupState[port] = 1;
        m_pMainWindow2->SetNetState(port, 2);
    }
}

void ParaProcess::UpdataOPT1PortState(unsigned char port)
{
    if (port >= items::kPorts)
        return;
    int s = 0;
    if (processValue(items::kOpt1PortLink + port) != 0)
        s = processValue(items::kOpt1PortBackupOn + port) != 0 ? 3 : (m_aucOpt1BackupState[port] != 0 ? 2 : 1);
    qDebug() << __LINE__ << "updateOpt1PortStar NetIndex" << port << "NetState" << s;
    // With an optical input in use, UpdatePortState owns these indicators, and writing here would
    // overwrite its states.
    if (!opticalInputState() && m_pMainWindow2 != nullptr)
        m_pMainWindow2->SetNetState(port, s);
}

void ParaProcess::UpdataOPT2PortState(unsigned char port)
{
    if (port >= items::kPorts)
        return;
    int s = 0;
    if (processValue(items::kOpt2PortLink + port) != 0)
        s = processValue(items::kOpt2PortBackupOn + port) != 0 ? 3 : (m_aucOpt2BackupState[port] != 0 ? 2 : 1);
    qDebug() << __LINE__ << "state" << s;
    if (m_pMainWindow2 != nullptr)
        m_pMainWindow2->SetLightState(port, s);
}

void ParaProcess::UpdateOPT2PortBackUPState(unsigned char port)
{
    if (port >= items::kPorts)
        return;
    const uint32_t backup = processValue(items::kPortBackup + port);
    // In mode 0 the backup flag is inverted: a port whose backup item is 0 is remembered as 1, and
    // any other value as 0.
    if (GetParaFromIndex(items::kOpt2Mode) == QLatin1String("0"))
        m_aucOpt2BackupState[port] = backup == 0 ? 1 : 0;
    else
        m_aucOpt2BackupState[port] = static_cast<uint8_t>(backup);
    UpdataOPT2PortState(port);
}

// Redraws the ports of one optical link, 0 or 1, and returns the fiber window's answer, or 0
// without that window.
int ParaProcess::UpdateOPTLinkState(unsigned char optical)
{
    // Other link numbers read as unlinked, so the index never runs past the second link item.
    const uint32_t s = optical <= 1 ? processValue(items::kOpticalLink + optical) : 0;
    if (optical == 0 && opticalInputState()) {
        if (m_pMainWindow2 != nullptr)
            m_pMainWindow2->SetPortName(QStringLiteral("Port"));
        for (unsigned char p = 0; p < items::kPorts; ++p)
            UpdatePortState(p);
    } else if (optical == 0) {
        qDebug() << "opt1 output ！！！！";
        for (unsigned char p = 0; p < items::kPorts; ++p)
            UpdataOPT1PortState(p);
        if (m_pMainWindow2 != nullptr) {
            m_pMainWindow2->SetPortName(QStringLiteral("OPT1"));
            m_pMainWindow2->SetOPTLinkState(0, s != 0);
        }
    } else if (optical == 1) {
        if (m_pMainWindow2 != nullptr)
            m_pMainWindow2->SetOPTLinkState(1, s != 0);
        for (unsigned char p = 0; p < items::kPorts; ++p)
            UpdataOPT2PortState(p);
    }
    return m_pMainWindowFiber != nullptr ? m_pMainWindowFiber->SetOPTLinkState(optical, s != 0) : 0;
}

void ParaProcess::UpdateOPT1_PortLinkState()
{
    if (opticalInputState())
        return;
    qDebug() << "OPT##################" << __LINE__;
    if (m_pMainWindow2 != nullptr) {
        m_pMainWindow2->SetPortName(QStringLiteral("OPT1"));
        m_pMainWindow2->SetOPTLinkState(0, static_cast<int>(processValue(items::kOpticalLink)));
    }
    for (unsigned char p = 0; p < items::kPorts; ++p)
        UpdataOPT1PortState(p);
}

void ParaProcess::UpdateOPT2_PortLinkState()
{
    if (m_pMainWindow2 == nullptr)
        return;
    for (int p = 0; p < items::kPorts; ++p)
        m_pMainWindow2->SetLightState(p, 0);
}

// Sends HDCP value 0 to the device when the stored status is 0; for other values nothing is sent.
void ParaProcess::HdcpPoweronHandle()
{
    if (GetParaFromIndex(items::kHdcpStatus) != QLatin1String("0"))
        return;
    if (auto* row = dynamic_cast<ZorvUiObject*>(GetObjectFromPool(itemRows::kHdcp.row)))
        row->CallProtocol(QStringLiteral("0"), itemRows::kHdcp.item);
}

} // namespace ZORV
