// Parsers of the daemon's input reports (source records, image quality, input mosaic, audio, genlock and sync)
// and of its port and network reports (link, backup and activity of the sending ports, the optical ports, the
// Ethernet settings). Every value goes to the store in the device-report mode.

#include "proto3rdreceiveparse.h"

#include "panelregisters.h"

#include "menuconfig_names.h"
#include "paraprocess.h"
#include "registermap.h"
#include "reportfields.h"

#include <QDebug>
#include <QStringList>

namespace ZORV {

namespace {

using namespace items;

// Lets callers reach an item by arithmetic on a base index. The cast checks nothing, so base plus
// offset must already be a real item.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

void report(int index, const QString& value) { Proto3rdReceiveParse::ReportMsgToParaProcess(item(index), value); }

// Gives an empty string while no store is attached. ParseSyncInfo then sees any non-empty value as
// changed and passes it on.
QString current(int index)
{
    ParaProcess* p = Proto3rdReceiveParse::pParaProcess;
    return p != nullptr ? p->GetParaFromIndex(item(index)) : QString();
}

// The store takes text, so on/off states travel as "1" and "0".
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Source records: slot k fills the seven values from kSlotSourceCode + 7k.
constexpr uint32_t kSourceRecordLength = 32;

// Image quality: inputs 0 to 4 have items (brightness, contrast, saturation, hue from each base).
constexpr uint32_t kQualityRecordLength = 20;
// The position in this array is the input number taken from the report address. Each entry is the
// first of four consecutive items, so the menu indexes after it must stay in the order contrast,
// saturation, hue.
constexpr ENUM_MenuIndex kQualityItems[] = {kHdmi1Brightness, kHdmi2Brightness, kDvi1Brightness,
                                            kDvi2Brightness, kSdiBrightness};
// Derived from the array, so the range check in ParseInputQualityInfo follows when an entry is
// added or removed.
constexpr int kQualityInputs = sizeof kQualityItems / sizeof kQualityItems[0];
// Returned when a report is understood but has nowhere to go: an input without quality items, or a
// genlock state above kGenlockLargest. Nothing is stored in either case.
constexpr int kNoItems = 3;

constexpr uint8_t kAudioFollowsWindow = 0xF0; // shown as the fifth option
constexpr uint8_t kGenlockLargest = 4;
// Compared with the whole byte; any other value is stored as "0".
constexpr uint8_t kDhcpOn = 0xA8;

// The ports of one register: its group and how many ports it holds.
struct PortGroup {
    // Matched exactly against the message address; an address inside the register's range but past
    // its start does not match.
    uint32_t address;
    // Multiplied by the item stride of the parser, so it places the register's ports after those
    // of the lower groups.
    int group;
    // Limits the loop in storePorts. The last group is shorter, and a larger number here would
    // write into items that belong to something else.
    int ports;
};

// The port parsers' registers; the first row of each list is its fallback.
constexpr PortGroup kNetLink[] = {{panelreg::kNetLinkState[0], 0, 4},
                                  {panelreg::kNetLinkState[1], 1, 4},
                                  {panelreg::kNetLinkState[2], 2, 2}};
constexpr PortGroup kNetBackup[] = {{panelreg::kNetBackupState[0], 0, 4},
                                    {panelreg::kNetBackupState[1], 1, 4},
                                    {panelreg::kNetBackupState[2], 2, 2}};
constexpr PortGroup kNetBackupOn[] = {{panelreg::kNetBackupOn[0], 0, 4},
                                      {panelreg::kNetBackupOn[1], 1, 4},
                                      {panelreg::kNetBackupOn[2], 2, 2}};
constexpr PortGroup kOpt1BackupOn[] = {{panelreg::kOpt1NetBackupOn[0], 0, 4},
                                       {panelreg::kOpt1NetBackupOn[1], 1, 4},
                                       {panelreg::kOpt1NetBackupOn[2], 2, 2}};
constexpr PortGroup kOpt2BackupOn[] = {{panelreg::kOpt2NetBackupOn[0], 0, 4},
                                       {panelreg::kOpt2NetBackupOn[1], 1, 4},
                                       {panelreg::kOpt2NetBackupOn[2], 2, 2}};
// The same ten ports as in the 4 + 4 + 2 lists, but split 8 + 2, so these lists go with an item
// stride of 8 and not 4.
constexpr PortGroup kPortActivityRegisters[] = {{panelreg::kPortActivity[0], 0, 8}, {panelreg::kPortActivity[1], 1, 2}};
constexpr PortGroup kOpt1Link[] = {{panelreg::kOpt1PortLinkState[0], 0, 8}, {panelreg::kOpt1PortLinkState[1], 1, 2}};
constexpr PortGroup kOpt2Link[] = {{panelreg::kOpt2PortLinkState[0], 0, 8}, {panelreg::kOpt2PortLinkState[1], 1, 2}};

// Linear search by address. An unknown address is logged but not refused: the caller gets group 0
// with the first row's port count, so its bits land on the first ports.
template <size_t N>
PortGroup groupOf(const PortGroup (&groups)[N], uint32_t address)
{
    for (const PortGroup& g : groups) {
        if (g.address == address)
            return g;
    }
    qDebug().noquote() << QString::asprintf("Get Net status failed:0x%x", address);
    return {address, 0, groups[0].ports};
}

// Ports of the 4 + 4 + 2 blocks: item base + 4g + p.
template <size_t N, class Text>
void storePorts(const PortGroup (&groups)[N], uint32_t address, int base, int groupStride, Text text)
{
    // With a stride of 4, group 2 holding 2 ports writes base + 8 and base + 9. The callback gets
    // the port number within the group, not the overall one, because the bits of each register
    // start again at port 0.
    const PortGroup g = groupOf(groups, address);
    for (int p = 0; p < g.ports; ++p)
        report(base + groupStride * g.group + p, text(p, g.group));
}

// The backup-on state: bit 2p + 1 of byte 0 for port p.
template <size_t N>
int backupOn(const PortGroup (&groups)[N], const stMessageHandle* msg, int base)
{
    const ReportFields f(msg);
    const uint8_t bits = f.u8(0);
    qDebug() << "BackupOn == " << QChar(bits);
    // Ports 0 to 3 use bits 1, 3, 5 and 7; the even bits are ignored. For example 0x0A has bits 1
    // and 3 set, so ports 0 and 1 are on and ports 2 and 3 are off.
    storePorts(groups, msg->address, base, 4, [bits](int p, int) { return flag(bits >> (2 * p + 1) & 1); });
    return Proto3rdReceiveParse::kDone;
}

// Activity and link of the 8 + 2 blocks: bit p of byte 0, item base + 8g + p.
template <size_t N>
int portBits(const PortGroup (&groups)[N], const stMessageHandle* msg, int base)
{
    const ReportFields f(msg);
    const uint8_t bits = f.u8(0);
    // The group serves only the log here, to show the overall port number: port 1 of group 1 is
    // logged as 9. The value comes from bit p alone, so 0x01 from the second register turns on the
    // item at base + 8 and turns off base + 9.
    storePorts(groups, msg->address, base, 8, [bits](int p, int g) {
        const QString state = flag(bits >> p & 1);
        qDebug() << "network" << p + 8 * g << ", netState" << state;
        return state;
    });
    return Proto3rdReceiveParse::kDone;
}

} // namespace

// The slot comes from the address, not from the payload: an offset of 64 bytes is slot 2. The
// subtraction is unsigned, so an address below the first record wraps to a huge slot number and
// fails the same range check. Nothing is stored for a rejected slot.
int Proto3rdReceiveParse::ParseEDIDSourceCode(const stMessageHandle* msg)
{
    const uint32_t k = (msg->address - zorv::reg::inputStatusReport(0)) / kSourceRecordLength;
    if (k >= static_cast<uint32_t>(kSlots)) {
        qWarning() << "Error source index.";
        return kOutOfRange;
    }
    const ReportFields f(msg);
    const int b = kSlotSourceCode + kSlotStride * static_cast<int>(k);
    const uint8_t code = f.u8(0);
    // BuildMap gets the code as a number together with the slot's first item; the store gets the
    // same code as text.
    BuildMap(item(b), code);
    report(b, f.text(code));
    report(b + 1, f.text(f.u8(1)));
    report(b + 2, f.text(f.u8(2))); // the signal state: "3" lights the source's key
    // Three 16-bit values follow one another at bytes 3, 5 and 7. Bytes 9 to 25 are not read, and
    // the seventh value comes from byte 26.
    report(b + 3, f.text(f.u16(3)));
    report(b + 4, f.text(f.u16(5)));
    report(b + 5, f.text(f.u16(7)));
    report(b + 6, f.text(f.u8(26)));
    return kDone;
}

// An offset of 40 bytes is input 2, whose base is kDvi1Brightness. Bytes 0 and 3 of the record are
// not stored.
int Proto3rdReceiveParse::ParseInputQualityInfo(const stMessageHandle* msg)
{
    const int input = static_cast<uint8_t>((msg->address - zorv::reg::imageQualityReport(0)) / kQualityRecordLength);
    if (input >= kQualityInputs) {
        qDebug() << "Error src index...";
        return kNoItems;
    }
    const ReportFields f(msg);
    const int base = kQualityItems[input];
    report(base, f.text(f.u8(1)));
    report(base + 1, f.text(f.u8(2)));
    report(base + 2, f.text(f.u8(4)));
    // The fourth value is signed, so the raw 16 bits are reinterpreted before they become text:
    // 0xFFF6 is stored as -10, not 65526.
    report(base + 3, f.text(static_cast<int16_t>(f.u16(5))));
    return kDone;
}

// Turns the row and column counts into a layout option and the two source codes into menu keys.
// One row by two columns is "1" and two rows by one column is "0". Any other shape is logged and
// also stored as "0".
int Proto3rdReceiveParse::ParseInputMosaicInfo(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t rows = f.u8(2);
    const uint8_t cols = f.u8(3);
    QString mode = QStringLiteral("0");
    if (rows == 1 && cols == 2)
        mode = QStringLiteral("1");
    else if (!(rows == 2 && cols == 1))
        qDebug() << "##Error mosaic mode";
    const uint8_t c1 = f.u8(16);
    const uint8_t c2 = f.u8(32);
    qDebug() << "input1sourceCode" << c1 << "input2SourceCode" << c2;
    // An index stays 0 when no entry carries the code, which reads the same as a match on key 0.
    int index1 = 0;
    int index2 = 0;
    // The whole map is walked because it is keyed by option and searched by source code. There is
    // no early exit, so when two entries share a code the later one wins.
    for (auto i = MosaicSourceCode.cbegin(); i != MosaicSourceCode.cend(); ++i) {
        qDebug() << "i.value().SourceCode" << i.value().SourceCode;
        if (i.value().SourceCode == c1)
            index1 = i.key();
        if (i.value().SourceCode == c2)
            index2 = i.key();
    }
    qDebug() << "index1" << index1 << "index2" << index2;
    report(kMosaicLayout, mode);
    report(kInputMosaicWidth, f.text(f.u16(22)));
    report(kInputMosaicHeight, f.text(f.u16(24)));
    // Both keys share one item, separated by a slash: keys 2 and 4 are stored as "2/4".
    report(kArrangement, QString::number(index1) + QLatin1Char('/') + QString::number(index2));
    return kDone;
}

// Outputs 0 to 3 are stored as they come and kAudioFollowsWindow becomes option 4. An unknown code
// clears the item rather than keeping the old choice. The volume is stored in every case.
int Proto3rdReceiveParse::ParseAudioSelect(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t output = f.u8(0);
    if (output <= 3)
        report(kAudioOutput, f.text(output));
    else if (output == kAudioFollowsWindow)
        report(kAudioOutput, QStringLiteral("4"));
    else
        report(kAudioOutput, QString(""));
    report(kAudioVolume, f.text(f.u8(1)));
    return kDone;
}

// Writes the same volume item as ParseAudioSelect, but here the volume is byte 0 and not byte 1.
int Proto3rdReceiveParse::ParseAudioSize(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    report(kAudioVolume, f.text(f.u8(0)));
    return kDone;
}

int Proto3rdReceiveParse::ParseAudioInputInfo(const stMessageHandle* msg)
{
    const int input = static_cast<int>((msg->address - zorv::reg::inputAudioReport(0)) / 16);
    const ReportFields f(msg);
    const uint8_t b = f.u8(0);
    if (b > 2) {
        qDebug() << "##############Error data:" << b;
        return kOutOfRange;
    }
    // The first two inputs report 1 for their own audio; the others any non-zero value for embedded audio.
    const bool on = input < 2 ? b != 1 : b != 0;
    // Byte 1 therefore gives "0" for input 0 but "1" for input 2, byte 0 gives the opposite, and
    // byte 2 gives "1" for both.
    report(kHdmi1Audio + input, flag(on));
    return kDone;
}

// A state above kGenlockLargest leaves the stored one as it was.
int Proto3rdReceiveParse::ParseGenlockInfo(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t state = f.u8(0);
    if (state > kGenlockLargest)
        return kNoItems;
    report(kSyncState, f.text(state));
    return kDone;
}

// Decodes without storing, so the caller decides what to do with the pairs. The source is byte 1
// and the status byte 0, the reverse of their order in the list.
QVector<Proto3rdReceiveParse::ItemValue> Proto3rdReceiveParse::SyncItems(const QByteArray& record)
{
    const ReportFields f(record, static_cast<uint32_t>(record.size()));
    return {{kSyncSource, f.text(f.u8(1))}, {kSyncStatus, f.text(f.u8(0))}};
}

// Writes only values that differ from the stored ones, so a repeated report causes no store
// traffic. The data is cut to the size ReportFields gives for the message before SyncItems reads
// it.
int Proto3rdReceiveParse::ParseSyncInfo(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    for (const ItemValue& v : SyncItems(msg->data.left(static_cast<int>(f.size())))) {
        if (v.value != current(v.index))
            report(v.index, v.value);
    }
    return kDone;
}

int Proto3rdReceiveParse::ParseNetLinkState(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t bits = f.u8(0);
    // One bit per port without gaps, unlike the backup-on registers: 0x05 means ports 0 and 2 are
    // linked.
    storePorts(kNetLink, msg->address, kPortLink, 4, [bits](int p, int) { return flag(bits >> p & 1); });
    return kDone;
}

// Uses one byte per port instead of one bit, and only the exact value 0x80 counts as on. The
// reference to f in the callback is sound because storePorts runs it before returning.
int Proto3rdReceiveParse::ParseNetBackupState(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    storePorts(kNetBackup, msg->address, kPortBackup, 4, [&f](int p, int) {
        const uint8_t b = f.u8(static_cast<uint32_t>(p));
        qDebug() << "Backup == " << QChar(b);
        return flag(b == 0x80);
    });
    return kDone;
}

// This parser and its two optical counterparts differ only in register list and item base; the bit
// layout is kept once, in backupOn.
int Proto3rdReceiveParse::ParseNetBackupOnState(const stMessageHandle* msg)
{
    return backupOn(kNetBackupOn, msg, kPortBackupOn);
}

int Proto3rdReceiveParse::ParseOPT1NetBackupOnState(const stMessageHandle* msg)
{
    return backupOn(kOpt1BackupOn, msg, kOpt1PortBackupOn);
}

int Proto3rdReceiveParse::ParseOPT2NetBackupOnState(const stMessageHandle* msg)
{
    return backupOn(kOpt2BackupOn, msg, kOpt2PortBackupOn);
}

int Proto3rdReceiveParse::ParsePortACTState(const stMessageHandle* msg)
{
    // The unqualified kPortActivity is the item base; the registers of the same name live in
    // panelreg and reach this call through kPortActivityRegisters.
    return portBits(kPortActivityRegisters, msg, kPortActivity);
}

int Proto3rdReceiveParse::ParseOPT1PortLinkState(const stMessageHandle* msg)
{
    return portBits(kOpt1Link, msg, kOpt1PortLink);
}

int Proto3rdReceiveParse::ParseOPT2PortLinkState(const stMessageHandle* msg)
{
    return portBits(kOpt2Link, msg, kOpt2PortLink);
}

// Both optical ports share one byte, bit 0 and bit 1, so the address is not looked at and no
// register list is needed.
int Proto3rdReceiveParse::ParseOPTLinkState(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t bits = f.u8(0);
    for (int p = 0; p < 2; ++p) {
        const QString state = flag(bits >> p & 1);
        qDebug() << "netState:" << state;
        report(kOpticalLink + p, state);
    }
    return kDone;
}

int Proto3rdReceiveParse::ParseIPMode(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    report(kNetMode, flag(f.u8(0) == kDhcpOn));
    return kDone;
}

// The octets are packed in two ways: address and mask use a 16-bit word for each octet, from bytes
// 0 and 8, while the gateway uses single bytes from 16. For i = 3 the loop reads offsets 6, 14 and
// 19.
int Proto3rdReceiveParse::ParseIPAddress(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    QStringList ip;
    QStringList mask;
    QStringList gateway;
    for (uint32_t i = 0; i < 4; ++i) {
        ip << f.text(f.u16(2 * i));
        mask << f.text(f.u16(8 + 2 * i));
        gateway << f.text(f.u8(16 + i));
    }
    const QString strIp = ip.join(QLatin1Char('.'));
    const QString strMask = mask.join(QLatin1Char('.'));
    const QString strGw = gateway.join(QLatin1Char('.'));
    qDebug().noquote() << "Proto3rdReceiveParse::ParseIPAddress###: IP:" << strIp << " strMask:" << strMask
                       << " strGw:" << strGw;
    report(kIpAddress, strIp);
    report(kSubnetMask, strMask);
    report(kGateway, strGw);
    return kDone;
}

} // namespace ZORV
