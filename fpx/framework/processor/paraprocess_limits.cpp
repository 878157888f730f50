// CalParaLimit: an entered value corrected against the limits that depend on other items, the cabinet size and
// the video bandwidth. No rule refuses a value. Products of counts and sizes are counted in 64 bits, so that a
// large entry is brought down instead of wrapping past the limit.

#include "paraprocess.h"

#include "cvt.h"
#include "menuanalysis.h"
#include "timing_constraint.h"
#include "zorvuiobject.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace ZORV {

namespace {

constexpr uint32_t kOutputLimit = 403073280; // pixels per second, whole output, with blanking
constexpr uint32_t kPortLimit = 39583333;    // pixels per second, one net port, without blanking
constexpr uint64_t kMaxHeight = 8192;
constexpr uint64_t kMaxWidth = 10240;
constexpr uint64_t kMaxPortCabinets = 1024;
// Bound for offset plus size of an area along one axis, not for a number of pixels.
constexpr int64_t kLoadAreaLimit = 32768;
constexpr uint32_t kCvtMaxClock = 300000000;
constexpr uint32_t kCvtMinClock = 25000000;
constexpr uint32_t kCustomMinWidth = 800;
constexpr uint32_t kCustomMaxSize = 4092;
constexpr uint32_t kCustomMinHeight = 600;
constexpr uint32_t kCustomMaxRate = 12000; // hundredths of a hertz
// Equals 256 MiB, to be compared with the bytes that frameMemory returns.
constexpr uint64_t kFrameMemory = 268435456;
constexpr int kMaxVerticalTotal = 4096;
// Bound for total width times total height, so either of them may be large if the other is small.
constexpr uint64_t kMosaicArea = 2211840;

// Takes an unsigned number, so signed limits must be raised to 0 before they get here; a negative
// one would print as a number of twenty digits.
QString number(uint64_t v) { return QString::number(v); }

// Bytes of the frame memory a custom size takes: 3 bytes a pixel in 64-byte words, 512 words a line.
uint64_t frameMemory(uint64_t width, uint64_t height) { return (3 * width + 63) / 64 * height * 512; }

} // namespace

// Picks the rule by item number and returns the text to use in place of the entry. Most rules
// lower the number until it fits with the other items as stored now. The frame-rate items return
// the entry unchanged and instead mark which rates may be chosen. Items without a rule pass
// through as they are.
QString ParaProcess::CalParaLimit(QString value, ENUM_MenuIndex index)
{
    qDebug().noquote() << QStringLiteral("CalParaLimit index == %1").arg(index);
    const uint32_t v = static_cast<uint16_t>(value.toInt()); // low 16 bits: "-1" is 65535 and is then capped
    switch (static_cast<int>(index)) {
    case 3001: case 3002: case 3003: case 3004:
    case 3007: case 3008: case 3009: case 3010:
    case 3013: case 3014: case 3015: case 3016:
        return cropLimit(index, v);
    case 1043:
        qDebug() << "cur_width" << v << "output_width" << item16(3239);
        return number(std::min<uint32_t>(v, item16(3239)));
    case 1044:
        return number(std::min<uint32_t>(v, item16(3240)));
    case 1045:
    case 1046: {
        if (index == 1045)
            qDebug() << "hor_totla_points" << item16(1041) << "region_width" << item16(1043) << "para" << value;
        // Size and offset together may reach 32768: with a width of 1920 in item 1043 the offset
        // goes up to 30848. A size beyond the bound leaves an offset of 0.
        const int64_t limit = std::max<int64_t>(0, kLoadAreaLimit - item16(index == 1045 ? 1043 : 1044));
        return number(std::min<int64_t>(v, limit));
    }
    case 2000:
    case 2001:
        return cabinetLimit(index, v);
    case 2002:
        return portOneCabinetLimit(v);
    case 2015:
        // Only the flags of the rate list are renewed; the rate entered is returned even if its
        // flag is now "Disable".
        outputFrameRateOptions();
        return value;
    case 2382: case 2383: case 2384: case 2385:
        return advancedPortLimit(index, v);
    case 3022: case 3034: case 3046: case 3058:
    case 3023: case 3035: case 3047: case 3059:
    case 3024: case 3036: case 3048: case 3060:
        return customResolutionLimit(index, value);
    case 3072:
    case 3073:
        return mosaicLimit(index, v);
    default:
        return value;
    }
}

QString ParaProcess::cropLimit(ENUM_MenuIndex index, uint32_t value)
{
    // Six items per layer, of which the first four are limited here: 3009 gives 8 / 6 = 1 and 8 %
    // 6 = 2, the horizontal start of layer 1.
    const int layer = (index - 3001) / 6;
    const int field = (index - 3001) % 6; // 0 width, 1 height, 2 start x, 3 start y
    // The source slot of the layer selects the input size: each slot has seven items, with width
    // at 3250 and height at 3251 for slot 0.
    const uint32_t source = item(2101 + 10 * layer);
    const int64_t inputWidth = processValue(static_cast<int>(3250 + 7 * source));
    const int64_t inputHeight = processValue(static_cast<int>(3251 + 7 * source));
    const int base = 3001 + 6 * layer;
    // Width and start x limit each other, as do height and start y. With an input 1920 wide and a
    // start of 400, the width may be at most 1520.
    static constexpr int kOther[4] = {2, 3, 0, 1}; // the crop item the limit takes off the input size
    const int64_t size = (field == 0 || field == 2) ? inputWidth : inputHeight;
    // A crop start beyond the input leaves no room: the limit is 0, not a negative size.
    const int64_t limit = std::max<int64_t>(0, size - item16(base + kOther[field]));
    return number(std::min<int64_t>(value, limit));
}

// Item 2000 is the number of rows, 2001 that of columns. The entry is counted down until the whole
// screen fits both the output bandwidth and the size bound of its own direction. Cabinets 128
// high, for example, allow at most 64 rows within 8192.
QString ParaProcess::cabinetLimit(ENUM_MenuIndex index, uint32_t value)
{
    const uint64_t w = item16(3235);
    const uint64_t h = item16(3236);
    const uint16_t f = frameRateWith3D(item16(3241));
    const bool rows = index == 2000;
    const uint64_t other = item16(rows ? 2001 : 2000); // columns for the rows, rows for the columns
    uint64_t n = value;
    const auto tooLarge = [&](uint64_t count) {
        const uint64_t width = rows ? other * w : count * w;
        const uint64_t height = rows ? count * h : other * h;
        // Sizes are capped at UINT32_MAX before the cast; cutting off the high bits could make a
        // huge screen look small enough.
        return VideoBandwidthConstrain(static_cast<uint32_t>(std::min<uint64_t>(width, UINT32_MAX)),
                                       static_cast<uint32_t>(std::min<uint64_t>(height, UINT32_MAX)), f,
                                       kOutputLimit, 1)
               || (rows ? height > kMaxHeight : width > kMaxWidth);
    };
    while (n > 0 && tooLarge(n))
        --n;
    // At least one cabinet is returned, even if a single one is already over the limit.
    return number(std::max<uint64_t>(n, 1));
}

QString ParaProcess::portOneCabinetLimit(uint32_t value)
{
    const uint64_t w = item16(3235);
    const uint32_t h = item16(3236);
    const uint16_t f = frameRateWith3D(item16(3241));
    const uint64_t rows = item16(2000);
    const uint64_t cols = item16(2001);
    const uint32_t lineMode = item16(2003);
    const auto overPort = [&](uint64_t count) {
        // The cabinets are taken as one strip, count wide and one cabinet high.
        return VideoBandwidthConstrain(static_cast<uint32_t>(std::min<uint64_t>(count * w, UINT32_MAX)), h, f,
                                       kPortLimit, 0);
    };
    uint64_t n = value;
    while (n > 0 && overPort(n))
        --n;
    n = std::max<uint64_t>(n, 1);
    const uint64_t total = rows * cols;
    // A tenth of all cabinets, rounded up, is the least for this port: 8 rows by 8 columns make
    // 64, so an entry of 3 becomes 7. This can lift the count above what overPort allowed. More
    // than the total is cut to the total.
    n = n > total ? total : std::max(n, (total + 9) / 10);

    uint64_t k = 0;
    // True for an even line mode, where a line of cabinets runs along the columns; an odd mode
    // counts by rows.
    if ((lineMode + 1) % 2 == 1) {
        k = cols;
        qDebug() << "(LineMode+1)%2 = " << cols;
    } else {
        k = rows;
        qDebug() << "!(LineMode+1)%2 = " << rows;
    }
    // The load is checked for full lines: 10 cabinets in lines of 8 count as 16, and fewer than 8
    // count as 8. With k = 0 no rounding is done, which avoids a division by zero.
    const uint64_t m = k == 0 ? n : (n < k ? k : (n + k - 1) / k * k);
    qDebug() << "Port1Cabinet = " << m;
    // Only a warning: the count returned is n, not the rounded m.
    if (overPort(m))
        RunDialog(dialogs::kOverLoad);
    return number(n);
}

void ParaProcess::outputFrameRateOptions()
{
    MenuAnalysis* menu = store();
    ST_ItemInfo record;
    if (menu == nullptr || !menu->GetMenuItem(items::kOutputFrameRateOption, record))
        return;
    const double w = item16(3239);
    const double h = item16(3240);
    // Probes the 3D setting: a rate of 1 comes back as 2 when 3D doubles the frame rate.
    const bool doubled = frameRateWith3D(1) == 2;
    for (int i = 0; i < record.Params.size(); ++i) {
        const QString key = QString::number(i);
        const double fps = record.Params.value(key).toDouble();
        // Pixels per second with 33 points and 20 lines of blanking. 1920x1080 at 60 gives 1953 *
        // 1100 * 60 = 128898000, within the limit; at 120 with 3D it is 515592000 and the option
        // is disabled.
        double rate = ((w + 1) * 0.5 * 2 + 32) * (h + 20) * fps;
        if (doubled)
            rate *= 2;
        record.Params1.insert(key, rate > kOutputLimit ? QStringLiteral("Disable") : QStringLiteral("Enable"));
    }
    refreshRow(itemRows::kOutputFrameRateOption, record);
}

void ParaProcess::refreshRow(ItemRow shown, const ST_ItemInfo& record)
{
    auto* row = dynamic_cast<ZorvUiObject*>(GetObjectFromPool(shown.row));
    MenuAnalysis* menu = store();
    if (row == nullptr || menu == nullptr)
        return; // without the row the option states are not stored
    ST_ItemInfo copy = record;
    menu->updataMenuItem(shown.item, copy);
    row->SetParaEntry(shown.item, QString(), ENUM_MODE_STORE_ONLY);
}

// Items 2382 to 2385 are rows, columns, x and y of the port's area. Counts are held to the port's
// bandwidth and do not fall below 1; offsets are held to the whole output and may become 0. Each
// loop only lowers the number further, so limits met earlier still hold.
QString ParaProcess::advancedPortLimit(ENUM_MenuIndex index, uint32_t value)
{
    // The item counts ports from 1, GetAdvCfgAdjust from 0.
    const auto port = static_cast<unsigned char>(item(2381) - 1);
    const uint64_t w = item16(3235);
    const uint64_t h = item16(3236);
    const uint16_t f = frameRateWith3D(item16(3241));
    uint64_t r = item16(2382);
    uint64_t c = item16(2383);
    uint64_t x = item16(2384);
    uint64_t y = item16(2385);
    const auto clamp32 = [](uint64_t v) { return static_cast<uint32_t>(std::min<uint64_t>(v, UINT32_MAX)); };
    const auto over = [&](uint64_t width, uint64_t height, uint32_t limit, uint8_t blanking) {
        return VideoBandwidthConstrain(clamp32(width), clamp32(height), f, limit, blanking);
    };

    if (index == 2382 || index == 2383) {
        const bool rows = index == 2382;
        uint64_t n = value;
        const auto tooLarge = [&](uint64_t count) {
            // Bandwidth depends on the area alone, but the size bound includes its offset: with y
            // = 7168 and cabinets 128 high, 1024 lines remain, enough for 8 rows.
            return rows ? over(c * w, count * h, kPortLimit, 0) || count * h + y > kMaxHeight
                        : over(count * w, r * h, kPortLimit, 0) || count * w + x > kMaxWidth;
        };
        while (n > 0 && tooLarge(n))
            --n;
        if (n == 0)
            n = 1;
        const unsigned char field = rows ? 0 : 1;
        // As long as GetAdvCfgAdjust returns true the count is lowered by one and tried again.
        // Fields 0 to 3 stand for rows, columns, x and y.
        while (n > 0 && GetAdvCfgAdjust(port, field, static_cast<unsigned short>(n)))
            --n;
        if (n == 0)
            return number(1);
        const uint64_t other = rows ? c : r;
        // With 40 columns the limit of 1024 cabinets allows 25 rows.
        while (n > 0 && n * other > kMaxPortCabinets)
            --n;
        return number(std::max<uint64_t>(n, 1));
    }

    const bool horizontal = index == 2384;
    const uint64_t areaW = c * w;
    const uint64_t areaH = r * h;
    uint64_t o = value;
    const uint64_t span = horizontal ? areaW : areaH;
    const uint64_t bound = horizontal ? kMaxWidth : kMaxHeight;
    // The test of o > 0 ends the loop when the area alone exceeds the bound; without it the
    // unsigned offset would wrap.
    while (o + span > bound && o > 0)
        --o;
    if (o > 0) {
        const auto tooLarge = [&](uint64_t offset) {
            // Measures from the origin to the far edge of the area, since the output must span
            // that much, and so uses the output limit with blanking.
            return horizontal ? over(offset + areaW, y + areaH, kOutputLimit, 1)
                              : over(x + areaW, offset + areaH, kOutputLimit, 1);
        };
        while (o > 0 && tooLarge(o))
            --o;
    }
    const unsigned char field = horizontal ? 2 : 3;
    while (o > 0 && GetAdvCfgAdjust(port, field, static_cast<unsigned short>(o)))
        --o;
    return number(o);
}

QString ParaProcess::customResolutionLimit(ENUM_MenuIndex index, const QString& value)
{
    // Twelve items per set: 3047 gives 25 / 12 = 2 and 25 % 12 = 1, the height of the third set.
    const int k = (index - 3022) / 12;
    const int kind = (index - 3022) % 12; // 0 width, 1 height, 2 frame rate
    const ENUM_MenuIndex widthItem = itemRows::kEdidWidth[k].item;
    const ENUM_MenuIndex heightItem = itemRows::kEdidHeight[k].item;
    const ItemRow rateRow = itemRows::kEdidCustomRate[k];
    const ENUM_MenuIndex rateItem = rateRow.item;
    MenuAnalysis* menu = store();
    ST_ItemInfo rateRecord;
    if (menu != nullptr)
        menu->GetMenuItem(rateItem, rateRecord);
    // The rate of the chosen frame-rate label, in hundredths of a hertz ("59.94" is 5994 in single precision).
    const auto rate = static_cast<uint16_t>(
        static_cast<uint32_t>(rateRecord.Params.value(rateRecord.strCurValue).toFloat() * 100.0f));
    const uint32_t v = static_cast<uint16_t>(value.toInt());

    if (kind == 0) {
        const auto h = static_cast<unsigned short>(item16(heightItem));
        uint32_t maxW = _CVT_GetWidthMaxValue(kCvtMaxClock, h, rate);
        // Either the fixed maximum or the clock's maximum rounded down to an even width.
        maxW = maxW > kCustomMaxSize ? kCustomMaxSize : (maxW & ~1u);
        const uint32_t minW = std::max(kCustomMinWidth, _CVT_GetWidthMinValue(kCvtMinClock, h, rate));
        uint32_t w = std::min(v, maxW);
        // At a height of 3000 a width of 4092 needs 192 words a line, more than the memory holds,
        // so the width shrinks in steps of 2.
        while (w >= 2 && frameMemory(w, h) > kFrameMemory)
            w -= 2;
        // The minimum is applied last and therefore wins over the memory and clock limits.
        return number(w < minW ? minW : w);
    }
    if (kind == 1) {
        const auto w = static_cast<unsigned short>(item16(widthItem));
        const uint32_t maxH = std::min(kCustomMaxSize, _CVT_GetHeightMaxValue(kCvtMaxClock, w, rate));
        const uint32_t minH = std::max(kCustomMinHeight, _CVT_GetHeightMinValue(kCvtMinClock, w, rate));
        uint32_t h = std::min(v, maxH);
        while (h > 0 && frameMemory(w, h) > kFrameMemory)
            --h;
        // Blanking lines depend on height and rate, so the timing is computed anew for each height
        // until m.vfl is below 4096.
        while (h > 0) {
            ZORV_VNTC::__mode m {};
            ZORV_VNTC::vert_refresh(w, static_cast<int>(h), rate / 100.0f, 0, 1, 0, 0, &m,
                                    ZORV_VNTC::CvtFloorPrecision::Single);
            if (m.vfl < kMaxVerticalTotal)
                break;
            --h;
        }
        if (h == 0)
            return number(minH);
        return number(h < minH ? minH : h);
    }
    const auto w = static_cast<unsigned short>(item16(widthItem));
    const auto h = static_cast<unsigned short>(item16(heightItem));
    const uint32_t maxF = std::min(kCustomMaxRate, _CVT_GetframeRateMaxValue(kCvtMaxClock, w, h));
    const uint32_t minF = _CVT_GetframeRateMinValue(kCvtMinClock, w, h);
    // The clock's minimum counts from 23 Hz upwards: 2400 gives 24.0, while 2000 gives 23.0.
    const float lowest = minF > 2299 ? minF / 100.0f : 23.0f;
    const float highest = maxF / 100.0f;
    for (int i = 0; i < rateRecord.Params.size(); ++i) {
        const QString key = QString::number(i);
        const float f = rateRecord.Params.value(key).toFloat();
        // Both bounds are themselves allowed. Only flags change; the chosen rate is returned as
        // entered.
        rateRecord.Params1.insert(key, f > highest || f < lowest ? QStringLiteral("Disable")
                                                                 : QStringLiteral("Enable"));
    }
    refreshRow(rateRow, rateRecord);
    return value;
}

QString ParaProcess::mosaicLimit(ENUM_MenuIndex index, uint32_t value)
{
    const uint64_t other = item16(index == 3072 ? 3073 : 3072);
    // With a total height of 1080 the width may be at most 2211840 / 1080 = 2048, so 3840 becomes
    // 2048. While the other size is 0 there is no limit yet and no division by it.
    if (other != 0 && 2 * uint64_t {value} * other > 2 * kMosaicArea)
        return number(kMosaicArea / other);
    return number(value);
}

} // namespace ZORV
