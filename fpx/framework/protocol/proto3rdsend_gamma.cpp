// The receiving cards' gamma: the value itself, then the 256-entry table computed from it (the power curve with
// the dark end raised to a straight line and smoothed where the two meet, quantised to the cards' gray depth). A
// sending card with a deeper table also gets a 10-bit or 12-bit table of its own first.

#include "proto3rdsend_build.h"

#include "transport.h"

#include <algorithm>
#include <cmath>

namespace ZORV {

using namespace sendbuild;

// Highest index of the wide table, shared by the two GetGammaValue overloads: the one taking a
// form sets it, and the one taking a range sizes its array from it. It keeps its value between
// calls.
int32_t Mc_MaxX = 1023;

// Nothing in the panel changes these: the universal table of a 12-bit card, no wide table.
int32_t Proto3rdSend::m_chipType = 0;
// 10 or 12 makes ScannerGammaChanged send a wide table first, and also sets the entry count of the
// chip tables in getGammaTable. With 8 only the 256-entry table is sent.
int32_t Proto3rdSend::m_sendCardBit = 8;
// Form of the wide table, compared with kForm10Bit and kForm12Bit. 0xFF matches neither, so no
// wide table is written.
uint8_t Proto3rdSend::m_HDEnableType = 0xFF;
// Decides how many low bits of each 16-bit entry are cleared: 12 clears 16 - 12 = 4, so entries
// are multiples of 16.
uint8_t Proto3rdSend::m_grayDepth = 12;
LowGrayQueryMode Proto3rdSend::m_lowGrayQuery = LOWGRAY_NONE;
GrayRealizeType Proto3rdSend::m_grayRealize = GRAYREALIZE_NONE;
// Hands the wide table from sendGammaTableToSender to the write functions, which take no data
// argument; it must be filled before either is called.
QByteArray Proto3rdSend::m_curData;
const QString Proto3rdSend::m_write10bitRedGammaTableData = QStringLiteral("write10bitRedGammaTableData");
const QString Proto3rdSend::m_write10bitGreenGammaTableData = QStringLiteral("write10bitGreenGammaTableData");
const QString Proto3rdSend::m_write10bitBlueGammaTableData = QStringLiteral("write10bitBlueGammaTableData");
const QString Proto3rdSend::m_write12bitRedGammaTableData = QStringLiteral("write12bitRedGammaTableData");
const QString Proto3rdSend::m_write12bitGreenGammaTableData = QStringLiteral("write12bitGreenGammaTableData");
const QString Proto3rdSend::m_write12bitBlueGammaTableData = QStringLiteral("write12bitBlueGammaTableData");

namespace {

constexpr int kEntries = 256;
constexpr uint8_t kForm10Bit = 90;  // 'Z'
constexpr uint8_t kForm12Bit = 120; // 'x'
constexpr int kChip2053 = 81;
constexpr int kChip2055 = 107;

// True for the chips whose table getGammaTable allocates itself instead of leaving that to the
// universal curve.
bool chipTable() { return Proto3rdSend::m_chipType == kChip2055 || Proto3rdSend::m_chipType == kChip2053; }

// The gamma of the value in tenths, divided in single precision as the cards' tools do.
double gammaOf(unsigned gamma10) { return static_cast<double>(static_cast<float>(gamma10) / 10.0f); }

} // namespace

int Proto3rdSend::ScannerGammaChanged(const QString& value)
{
    QByteArray data(1, '\0');
    // The gamma travels as tenths: "2.5" becomes 25. A text that is not a number becomes 0, for
    // which the curve later uses its default exponent.
    const auto gamma10 = static_cast<unsigned short>(truncated(value.toDouble() * 10.0) & 0xFFFF);
    qDebug().noquote() << QStringLiteral("m_sendCardBit:%1").arg(m_sendCardBit);
    if (m_sendCardBit == 10 || m_sendCardBit == 12)
        sendGammaTableToSender(gamma10);

    data[0] = low(gamma10);
    PackageRequestWriteData* package = build(TGProtocolParser3rd::Set_AcceptCardGammaData, data);
    logData(data);
    // The table follows only when the gamma value was handed on, so a failure here leaves the
    // cards without a new table too.
    if (send(package) != kDone)
        return kSendFailed;

    int count = 0;
    int* table = getGammaTable(count, gamma10);
    if (table == nullptr)
        return kDone; // nothing to compute: the cards keep their table
    // Reuses the one-byte buffer: it is resized and overwritten with the table, which is possible
    // because the gamma frame has already been sent.
    GetGammaTable(table, count, &data);
    delete[] table;
    SendGammaTable(data); // a refused table is only logged: the gamma value itself went out
    return kDone;
}

// The length passed is in bytes, two for each entry, so a 256-entry table is a write of 512 bytes.
int Proto3rdSend::SendGammaTable(QByteArray table)
{
    PackageRequestWriteData* package = TGProtocolParser3rd::Set_ScannerCommonWrite(table, table.size(), 0x05000000);
    logData(table);
    return send(package);
}

// Returns an array from new[] that the caller must release with delete[], or null when the
// universal curve declines. The count is set in either case, so callers must test the pointer and
// not the count.
int* Proto3rdSend::getGammaTable(int& count, unsigned short gamma10)
{
    int* table = nullptr;
    qDebug().noquote() << QStringLiteral("m_chipType:%1").arg(m_chipType);
    if (chipTable()) {
        count = m_sendCardBit == 10 ? 1024 : m_sendCardBit == 12 ? 4096 : kEntries;
        // The trailing parentheses zero the array. They are needed because the chip builders below
        // store nothing in it.
        table = new int[static_cast<size_t>(count)]();
    } else {
        count = kEntries;
    }
    if (m_chipType == kChip2053) {
        qDebug() << "get2053GammaTable";
        get2053GammaTable(table, gamma10);
    } else if (m_chipType == kChip2055) {
        qDebug() << "get2055GammaTable";
        get2055GammaTable(table, gamma10);
    } else {
        qDebug() << "getUniversalGammaTable";
        getUniversalGammaTable(table, count, gamma10);
    }
    return table;
}

// The pointer comes in by reference because the array is allocated further down, in
// CountGammaCurve; getGammaTable then returns it as its own result.
int Proto3rdSend::getUniversalGammaTable(int*& table, int count, unsigned short gamma10)
{
    // With depth, query mode and realize type all 0 there is nothing to base a table on. The null
    // pointer makes ScannerGammaChanged stop after the gamma value.
    if (m_grayDepth == 0 && m_lowGrayQuery == 0 && m_grayRealize == 0) {
        qDebug() << "getUniversalGammaTable return";
        table = nullptr;
        return kRefused;
    }
    int entries = count;
    // Ratio 1.0 keeps full brightness, the two false flags select the unsmoothed head and the
    // straight-line dark end, and the final 0 means no upper limit.
    table = CountGammaCurve(&entries, gammaOf(gamma10), m_grayDepth, 1.0, false, false, m_lowGrayQuery,
                            m_grayRealize, 0);
    return kDone;
}

// The chips with tables of their own have no builder here; their table stays all zeros.
void Proto3rdSend::get2053GammaTable(int*, unsigned short)
{
    if (m_pParaProcess != nullptr)
        m_pParaProcess->GetParaFromIndex(static_cast<ENUM_MenuIndex>(1));
}

void Proto3rdSend::get2055GammaTable(int*, unsigned short) {}

// Builds the plain curve with the overload below, then lifts its dark end in place. The lift
// applies only to realize type 3 or query modes 1 and 2; otherwise the curve is returned as it is.
int* Proto3rdSend::CountGammaCurve(int* count, double gamma, int grayDepth, double ratio, bool smoothHead,
                                   bool blendLowGray, LowGrayQueryMode mode, GrayRealizeType realize, int limit)
{
    int* table = CountGammaCurve(count, gamma, grayDepth, ratio, smoothHead, blendLowGray, limit);
    if (table == nullptr || !(realize == 3 || mode == 1 || mode == 2))
        return table;
    // Lift the dark end by one step of the cards' gray depth, up to where the curve climbs by itself.
    const int step = GetGammaBaseParameters(grayDepth, mode, realize);
    bool first = true;
    for (int i = 0; i < *count; ++i) {
        if (table[i] == 0)
            continue;
        // The previous entry is already lifted while this one is not, so the loop ends only where
        // the curve climbs by more than one step between neighbours and lies above 511. Stopping
        // there keeps the table from falling back at the join.
        if (!first && table[i] > table[i - 1] && table[i] > 511)
            break;
        // The first nonzero entry is replaced by the step, and the later ones have it added.
        // Leading zeros stay 0, so black remains black.
        table[i] = first ? step : table[i] + step;
        first = false;
        if (table[i] >= 65536)
            table[i] = 65535;
    }
    return table;
}

// Works in doubles on a scale of 0 to top, shapes the dark end there, and only at the end converts
// to 16 bits and clears the bits below the gray depth. The caller owns the returned array, which
// has 256 entries whatever count held before.
int* Proto3rdSend::CountGammaCurve(int* count, double gamma, int grayDepth, double ratio, bool smoothHead,
                                   bool blendLowGray, int limit)
{
    // An exponent outside 1 to 4, including the 0 of an unreadable text, is replaced by 2.8.
    const double e = (gamma >= 1.0 && gamma <= 4.0) ? gamma : 2.8;
    double r = ratio;
    double top = 0.0;
    int shift = 0;
    if (grayDepth <= 20) {
        // Two to the power of the depth: depth 12 gives 2 << 11 = 4096, hence a top of 4095 at
        // ratio 1 and a shift of 4.
        const double full = grayDepth >= 1 ? static_cast<double>(2u << (grayDepth - 1)) : 1.0;
        shift = 16 - grayDepth;
        if (r < 0.0 || r > 1.0)
            r = 1.0;
        top = r * full - 1.0;
    } else if (r < 0.0) {
        top = 65535.0;
        r = 1.0;
    } else {
        r = std::min(r, 1.0);
        top = r * 65536.0 - 1.0;
    }
    // Keeps top positive for the divisions below and gives shallow depths enough range: depth 8
    // would give 255 and is raised to 1023.
    top = std::max(top, 1023.0);
    // Depths from 17 to 20 would clear a negative number of bits: none are cleared.
    shift = std::clamp(shift, 0, 31);

    double a[kEntries];
    for (int i = 0; i < kEntries; ++i)
        a[i] = top * std::pow(i / 255.0, e);

    // Splits the curve at entry 234: below it a slightly steeper power curve ending at p, above it
    // a parabola from p to top.
    if (smoothHead && e > 1.0) {
        const double p = (2.0 * top + a[234]) / 3.0;
        for (int i = 0; i <= 234; ++i)
            a[i] = std::pow(i / 234.0, e + 0.2) * p;
        const double qa = (e - 0.2) * p / -9828.0;
        // 21 is 255 - 234 and 489 is 255 + 234, which makes the parabola pass through p at 234
        // and, with qc, through top at 255.
        const double qb = (top - p) / 21.0 - 489.0 * qa;
        const double qc = top - qa * 255 * 255 - qb * 255;
        for (int i = 235; i < kEntries; ++i)
            a[i] = std::min(qa * i * i + qb * i + qc, top);
    }

    // At an exponent of exactly 1 each entry is at least 1023 / 255, about 4, times its index, so
    // none lies below its index and nothing needs raising.
    if (e > 1.0) {
        double last = 0.0; // the last of the leading entries below their own index
        for (int k = 1; k < kEntries && a[k] < k; ++k)
            last = a[k];
        // The divisor is the binary logarithm of 65535 / top, to the power 0.4: a top of 4095
        // gives about 4, so m is about 1.72. The condition keeps a top of 65535 or more away,
        // where the logarithm would be 0 or negative.
        const double m = top < 65535.0 ? 3.0 / std::pow(std::log(65535.0 / top) / 0.6931471805599453, 0.4) : 3.0;
        last = std::max(last, m);
        if (blendLowGray) {
            for (int k = 1; k < kEntries; ++k) {
                // One quarter straight line, three quarters curve. The line runs from m at index 0
                // to last at index last; last is at least m, so the division is never by 0.
                if (a[k] < k)
                    a[k] = (k * (last - m) / last + 3.0 * a[k] + m) * 0.25;
            }
        } else {
            // The dark entries rise to a straight line; a five-tap window smooths where line and curve meet.
            int highest = 1;
            for (int k = 1; k < kEntries; ++k) {
                if (a[k] < k) {
                    a[k] = k;
                    highest = k;
                }
            }
            // The window spans two to four thirds of the highest raised index. Gamma 2.8 at depth
            // 12 raises entries up to 54, so t is 18 and the window covers 36 to 71. Above 100 it
            // stays fixed at 66 to 131, which keeps all taps inside the array.
            int lo = 2, mid = 3, hi = 4;
            if (highest > 100) {
                lo = 66, mid = 99, hi = 132;
            } else if (highest >= 5) {
                const int t = highest / 3;
                lo = 2 * t, mid = 3 * t, hi = 4 * t;
            }
            // Results are collected separately so that each tap reads unsmoothed neighbours;
            // writing straight into a would feed smoothed values into the next average.
            double b[kEntries];
            // The width grows by one per entry up to the middle and shrinks again after it, so
            // smoothing fades in and out. At width 2 the offsets are 1 and 0, which counts the
            // entry itself three times.
            int w = 2;
            const auto tap = [&](int j) {
                return 0.2 * (a[j - w / 2] + a[j - w / 3] + a[j] + a[j + w / 3] + a[j + w / 2]);
            };
            for (int j = lo; j < mid; ++j, ++w)
                b[j] = tap(j);
            for (int j = mid; j < hi; ++j, --w)
                b[j] = tap(j);
            for (int j = lo; j < hi; ++j)
                a[j] = b[j];
        }
    }

    int* table = new int[kEntries];
    for (int k = 0; k < kEntries; ++k) {
        // Stretches the scale so that top lands on 65535, with 0.5 added for rounding. This
        // cancels the ratio contained in top, which is why r is applied in the next step.
        uint32_t v = truncated(a[k] * (65535.0 / top) + 0.5);
        v = truncated(v * r);
        // Clears the bits below the gray depth: with a shift of 4, 65535 becomes 65520.
        v = (v >> shift) << shift;
        if (limit != 0 && v > static_cast<uint32_t>(limit))
            v = static_cast<uint32_t>(limit);
        table[k] = static_cast<int>(v);
    }
    *count = kEntries;
    return table;
}

// Size of the lift for the dark entries. Depth 12 gives 2^6 = 64 for realize type 3 or mode 1, and
// 2^7 = 128 for mode 2; realize type 3 wins when both apply.
int Proto3rdSend::GetGammaBaseParameters(int grayDepth, LowGrayQueryMode mode, GrayRealizeType realize)
{
    if (grayDepth < 1 || grayDepth > 16)
        return 0;
    if (realize == 3 || mode == 1)
        return static_cast<int>(std::pow(2.0, 18 - grayDepth));
    if (mode == 2)
        return static_cast<int>(std::pow(2.0, 19 - grayDepth));
    return 0;
}

// Writes each entry as two bytes, low byte first: 65520, or 0xFFF0, becomes F0 FF. A null or empty
// table leaves the output empty. The table itself is not released here.
void Proto3rdSend::GetGammaTable(int* table, int count, QByteArray* out)
{
    if (out == nullptr)
        return;
    if (table == nullptr || count < 1) {
        out->clear();
        return;
    }
    out->resize(2 * count);
    for (int i = 0; i < count; ++i) {
        (*out)[2 * i] = low(static_cast<uint32_t>(table[i]));
        (*out)[2 * i + 1] = low(static_cast<uint32_t>(table[i]) >> 8);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The wide tables of a sending card

void Proto3rdSend::sendGammaTableToSender(int gamma10)
{
    // Both tables are computed, and the chip table is used only for the chips that have one;
    // otherwise the wide power curve from GetGammaValue is taken.
    int count1 = 0;
    int* table1 = getGammaTable(count1, static_cast<unsigned short>(gamma10));
    int count2 = 0;
    int* table2 = GetGammaValue(0, 0, gammaOf(static_cast<unsigned>(gamma10)), m_HDEnableType, &count2);
    int* table = table2;
    int count = count2;
    if (chipTable() && table1 != nullptr && table2 != nullptr) {
        table = table1;
        count = count1;
    }
    QByteArray entries;
    GetGammaTable(table, count, &entries);
    // The chosen table is only an alias of one of these two, so both are released here, after the
    // bytes were copied out. Deleting a null pointer has no effect.
    delete[] table1;
    delete[] table2;

    QByteArray wide;
    // 1024 entries of 2 bytes taken four times make 8192 bytes, the same size as the 4096 entries
    // of the 12-bit form.
    if (m_HDEnableType == kForm10Bit) {
        // The 10-bit form takes each entry four times.
        for (int i = 0; i + 1 < entries.size(); i += 2) {
            for (int copy = 0; copy < 4; ++copy)
                wide.append(entries.mid(i, 2));
        }
    } else if (m_HDEnableType == kForm12Bit) {
        wide = entries;
    }
    m_curData.clear();
    ArrayCopy(wide, 0, &m_curData, 0, wide.size());
    if (m_HDEnableType == kForm10Bit)
        write10bitGammaTable(GAMMA_RED);
    else if (m_HDEnableType == kForm12Bit)
        write12bitGammaTable(GAMMA_RED);
}

namespace {

struct Channel {
    QString tag;
    QString key;
};

// Picks the tag for the colour from the three given and pairs it with the colour's key. A value
// outside the three colours gives two empty strings.
Channel channelOf(SenderGamma colour, const QString& red, const QString& green, const QString& blue)
{
    switch (colour) {
    case GAMMA_RED:
        return {red, QStringLiteral("redGamma")};
    case GAMMA_GREEN:
        return {green, QStringLiteral("greenGamma")};
    case GAMMA_BLUE:
        return {blue, QStringLiteral("blueGamma")};
    }
    return {};
}

} // namespace

// Sends whatever m_curData holds at the time of the call; the colour changes only the tag and the
// key, not the data.
int Proto3rdSend::write10bitGammaTable(SenderGamma colour)
{
    const Channel c = channelOf(colour, m_write10bitRedGammaTableData, m_write10bitGreenGammaTableData,
                                m_write10bitBlueGammaTableData);
    PackageRequestWriteData* package =
        TGProtocolParser3rd::Write10bitGammaTable(DESPORTNAME, 0, 255, 0xFFFF, 10, false, c.tag, m_curData, c.key);
    logData(m_curData);
    return send(package);
}

int Proto3rdSend::write12bitGammaTable(SenderGamma colour)
{
    const Channel c = channelOf(colour, m_write12bitRedGammaTableData, m_write12bitGreenGammaTableData,
                                m_write12bitBlueGammaTableData);
    PackageRequestWriteData* package =
        TGProtocolParser3rd::Write12bitGammaTable(DESPORTNAME, 0, 255, 0xFFFF, 10, false, c.tag, m_curData, c.key);
    logData(m_curData);
    return send(package);
}

int* Proto3rdSend::GetGammaValue(int start, int end, int lowValue, int highValue, double gamma)
{
    // The array always covers index 0 to Mc_MaxX, and both range ends are clamped into it, so no
    // range can write outside.
    const int last = std::max(Mc_MaxX, 0);
    start = std::clamp(start, 0, last);
    end = std::clamp(end, 0, last);
    const int bottom = std::clamp(lowValue, 0, 65535);
    const int top = std::clamp(highValue, 0, 65535);
    int* table = new int[static_cast<size_t>(last) + 1];
    for (int i = 0; i < start; ++i)
        table[i] = bottom;
    // Entry `end` and those after it are `high`, which also keeps an empty range from dividing by 0.
    for (int i = start; i < end; ++i)
        table[i] = static_cast<int>(bottom + (top - bottom) * std::pow(double(i - start) / double(end - start), gamma) +
                                    0.5);
    for (int i = end; i <= last; ++i)
        table[i] = top;
    return table;
}

// Sets the shared limit before reading it for the count and the range, so the array length and the
// count agree. A form that is neither of the two keeps the limit of the previous call.
int* Proto3rdSend::GetGammaValue(int start, int lowValue, double gamma, unsigned char form, int* count)
{
    if (form == kForm10Bit)
        Mc_MaxX = 1023;
    else if (form == kForm12Bit)
        Mc_MaxX = 4095;
    if (count != nullptr)
        *count = Mc_MaxX + 1;
    return GetGammaValue(start, Mc_MaxX, lowValue, 65535, gamma);
}

// The source is taken by value, so it stays intact even when it is the same array as the
// destination.
bool Proto3rdSend::ArrayCopy(QByteArray src, int srcStart, QByteArray* dst, int dstStart, int length)
{
    return arrayCopy(src, srcStart, dst, dstStart, length);
}

} // namespace ZORV
