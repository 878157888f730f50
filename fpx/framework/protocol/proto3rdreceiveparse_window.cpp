// Parsers of the daemon's window, crop, screen, output-resolution and display-mode reports, and of two
// receiving-card registers (brightness, mapping). Every value goes to the store in the device-report mode.

#include "proto3rdreceiveparse.h"

#include "menuanalysis.h"
#include "menuconfig_names.h"
#include "paraprocess.h"
#include "registermap.h"
#include "reportfields.h"
#include "zorvuiobject.h"

#include <QDebug>
#include <QStringList>

namespace ZORV {

namespace {

using namespace items;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

// Takes the enum and not an int, so an index computed from a base has to go through item() first.
void report(ENUM_MenuIndex index, const QString& value) { Proto3rdReceiveParse::ReportMsgToParaProcess(index, value); }

// Empty while no store is attached. ParseScreenInfo then treats the mosaic screen as off and goes
// on.
QString current(ENUM_MenuIndex index)
{
    ParaProcess* p = Proto3rdReceiveParse::pParaProcess;
    return p != nullptr ? p->GetParaFromIndex(index) : QString();
}

constexpr uint32_t kWindowRecordLength = 48;
constexpr uint32_t kCropWindowStride = 132; // bytes between the crop blocks of two windows
// The stride of 132 holds eight such entries and 4 bytes more, so windows must be split off by the
// stride before entries are counted.
constexpr uint32_t kCropEntryLength = 16;
// Only this exact value counts as on in ParseMapping.
constexpr unsigned char kMappingOn = 5;

// The option key of item `index` whose label `matches`, or -1 (the item missing or no label matching).
template <class Matches>
int optionOf(ENUM_MenuIndex index, Matches matches)
{
    MenuAnalysis* menu = Proto3rdReceiveParse::pMenu;
    ST_ItemInfo record;
    if (menu == nullptr || !menu->GetMenuItem(index, record))
        return -1;
    // Options are looked up by the keys "0", "1" and so on up to the number of entries, so the
    // keys must run from 0 without gaps. The first matching label wins.
    for (int i = 0; i < record.Params.size(); ++i) {
        if (matches(record.Params.value(QString::number(i))))
            return i;
    }
    return -1;
}

} // namespace

// Decodes one window record without storing it. A window number beyond kLayers gives an empty
// list. Position and size are four adjacent 32-bit values from byte 5, and the opacity is byte 47,
// the last of the 48-byte record.
QVector<Proto3rdReceiveParse::ItemValue> Proto3rdReceiveParse::LayerItems(uint32_t w, const QByteArray& record)
{
    if (w >= static_cast<uint32_t>(kLayers))
        return {};
    const ReportFields f(record, static_cast<uint32_t>(record.size()));
    const int k = kLayerItemStride * static_cast<int>(w);
    return {{item(kMainLayerStatus + k), f.text(f.u8(0))},    {item(kMainLayerSource + k), f.text(f.u8(2))},
            {item(kMainLayerX + k), f.text(f.i32(5))},        {item(kMainLayerY + k), f.text(f.i32(9))},
            {item(kMainLayerWidth + k), f.text(f.i32(13))},   {item(kMainLayerHeight + k), f.text(f.i32(17))},
            {item(kMainLayerPriority + k), f.text(f.u8(3))}, {item(kMainLayerOpacity + k), f.text(f.u8(47))}};
}

// The window number comes from the address: an offset of 96 bytes is window 2. An unknown window
// gives no items, so nothing is stored and the result is still kDone, unlike in the crop parser.
int Proto3rdReceiveParse::ParseLayerInfo(const stMessageHandle* msg)
{
    const uint32_t w = (msg->address - zorv::reg::layerReport(0)) / kWindowRecordLength;
    const ReportFields f(msg);
    for (const ItemValue& v : LayerItems(w, msg->data.left(static_cast<int>(f.size()))))
        report(v.index, v.value);
    return kDone;
}

int Proto3rdReceiveParse::ParseInterceptReceiveParse(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint32_t offset = msg->address - zorv::reg::windowCropReport(0, 0);
    const uint32_t w = offset / kCropWindowStride;
    // The remainder is taken first, then divided: offset 148 is window 1 with 16 bytes left, which
    // is source slot 1. The slot is used only in the log.
    const uint32_t s = offset % kCropWindowStride / kCropEntryLength;
    qDebug() << "winNum:" << w << ", sourceNum:" << s;
    if (w >= static_cast<uint32_t>(kLayers)) {
        qDebug() << "No this win!winNum:" << w << ", sourceNum:" << s;
        return kOutOfRange;
    }
    // The record holds x, y, width, height from byte 3, while the items run status, width, height,
    // x, y. The offsets are therefore out of order on purpose, and the array must keep the item
    // order.
    const QString values[5] = {f.text(f.u8(2)), f.text(f.u16(7)), f.text(f.u16(9)), f.text(f.u16(3)),
                               f.text(f.u16(5))};
    // Every source slot of a window writes the same five items: the last report wins.
    const int base = kMainCropStatus + kCropItemStride * static_cast<int>(w);
    // The menu's own copy is updated for all five items before the store hears of any. Without a
    // menu only the store is written.
    if (pMenu != nullptr) {
        for (int i = 0; i < 5; ++i)
            pMenu->UpdataItemCurValue(item(base + i), values[i]);
    }
    for (int i = 0; i < 5; ++i)
        report(item(base + i), values[i]);
    qDebug().noquote() << "strStable:" << values[0] << "strWidth:" << values[1] << "strHeight" << values[2]
                       << "strXStart" << values[3] << "strYStart" << values[4];
    return kDone;
}

int Proto3rdReceiveParse::ParseScreenInfo(const stMessageHandle* msg)
{
    // With the mosaic screen on, the daemon's screen is not taken.
    if (current(kMosaicStatus) == QLatin1String("1"))
        return kDone;
    const ReportFields f(msg);
    const uint16_t width = f.u16(24);
    const uint16_t height = f.u16(26);
    // The total size is stored as twice the reported size in each direction, while the load area
    // takes it unchanged: 1920 gives a total of 3840. The product is an int, so it does not wrap
    // at 16 bits.
    report(kMosaicTotalWidth, f.text(width * 2));
    report(kMosaicTotalHeight, f.text(height * 2));
    report(kLoadAreaWidth, f.text(width));
    report(kLoadAreaHeight, f.text(height));
    report(kLoadAreaX, f.text(f.i32(16)));
    report(kLoadAreaY, f.text(f.i32(20)));
    return kDone;
}

// Stores both dimensions, not just the width, and they go to the cabinet items rather than the
// screen ones.
int Proto3rdReceiveParse::ParseScreenWidth(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const QString width = f.text(f.u16(0));
    const QString height = f.text(f.u16(2));
    report(kCabinetWidth, width);
    report(kCabinetHeight, height);
    qDebug().noquote() << "strWidth" << width << "strHeight" << height;
    return kDone;
}

int Proto3rdReceiveParse::OutputResolution(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const QString width = f.text(f.u16(0));
    const QString height = f.text(f.u16(2));
    const QString rate = f.text(f.u16(4));
    report(kOutputRate, rate);
    report(kOutputWidth, width);
    report(kOutputHeight, height);
    qDebug().noquote() << "width:" << width << "heigth:" << height << "actual:" << rate;
    return kDone;
}

// The same three values as in OutputResolution, but starting at byte 3 and stored in the bypass
// items.
int Proto3rdReceiveParse::OutputResolutionBpMode(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const QString width = f.text(f.u16(3));
    const QString height = f.text(f.u16(5));
    const QString rate = f.text(f.u16(7));
    report(kBypassOutputRate, rate);
    report(kBypassOutputWidth, width);
    report(kBypassOutputHeight, height);
    qDebug().noquote() << "width:" << width << "heigth:" << height << "actual:" << rate;
    return kDone;
}

// The resolution and rate items hold option numbers, not pixels or hertz, so the reported figures
// are matched against the menu labels. A figure without a matching label leaves the earlier choice
// in place.
int Proto3rdReceiveParse::MvrResolution(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint16_t width = f.u16(0);
    const uint16_t height = f.u16(2);
    const uint16_t rate = f.u16(4); // hundredths of a hertz
    qDebug().noquote() << "width:" << width << "heigth:" << height << "actual:" << rate;
    // Labels "1920*1080".
    const int resolution = optionOf(kHdmiResolution, [width, height](const QString& label) {
        const QStringList parts = label.split(QLatin1Char('*'));
        // The size test comes first because a label without an asterisk splits into one part, and
        // reading the second would be out of bounds.
        return parts.size() > 1 && parts[0].toInt() == width && parts[1].toInt() == height;
    });
    if (resolution >= 0)
        report(kHdmiResolution, f.text(resolution));
    // Labels in hertz: "60", "59.94".
    const int frameRate = optionOf(kHdmiFrameRate, [rate](const QString& label) {
        // This is an exact comparison of floats. It holds for "59.94" because the product rounds
        // to 5994 in single precision; a new label must also land exactly on the reported number.
        return label.toFloat() * 100.0f == static_cast<float>(rate);
    });
    if (frameRate >= 0)
        report(kHdmiFrameRate, f.text(frameRate));
    // Cleared after every report, even when neither label matched.
    report(kHdmiApply, QString(""));
    return kDone;
}

int Proto3rdReceiveParse::ParseHdmiOutputMode(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const QString mode = f.text(f.u8(0));
    // An unchanged mode is not written again.
    if (mode != current(kHdmiMode))
        report(kHdmiMode, mode);
    return kDone;
}

// Stores nothing itself: the store's FollowDispMode takes the raw mode byte. Without a store the
// report is dropped and still counts as done.
int Proto3rdReceiveParse::ParseDispModeInfo(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    if (pParaProcess != nullptr)
        pParaProcess->FollowDispMode(f.u8(0));
    return kDone;
}

int Proto3rdReceiveParse::Prase_VerHerStart_Video(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const QString x = f.text(f.i32(0));
    const QString y = f.text(f.i32(4));
    report(kMainLayerX, x);
    report(kMainLayerY, y);
    // Window 0's origin in the video-bypass mode also goes back to the daemon as a panel change.
    ZorvUiObject::CallProtocol(x, kMainLayerX);
    // CallProtocol takes the value first and the item second, the reverse of report().
    ZorvUiObject::CallProtocol(y, kMainLayerY);
    return kDone;
}

int Proto3rdReceiveParse::BrightNessPara(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    // 0 to 255 as a percentage, rounded: 255 is 100, 128 is 50.
    const int percent = static_cast<int>(f.u8(0) / 2.55 + 0.5);
    qDebug() << "BrightNessPara:" << percent;
    report(kScreenBrightness, f.text(percent));
    return kDone;
}

int Proto3rdReceiveParse::ParseMapping(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    report(kMapping, f.u8(0) == kMappingOn ? QStringLiteral("1") : QStringLiteral("0"));
    return kDone;
}

} // namespace ZORV
