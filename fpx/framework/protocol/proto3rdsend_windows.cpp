// The source of each window, the crop of the source a window shows (coalesced while the knob turns) and the
// two-region input mosaic. Source options become the source codes the daemon reported; an option the maps do not
// hold sends nothing, since a code of 0 would name no input.

#include "proto3rdsend_build.h"

#include "menuanalysis.h"
#include "proto3rdreceiveparse.h"

namespace ZORV {

using namespace sendbuild;

namespace {

// The items of one window: source, then the crop's switch, width, height, x and y.
struct WindowItems {
    // These are item numbers, not values. The order matters because kWindowItems fills the fields
    // by position.
    int source, cropSwitch, width, height, x, y;
};

// InterceptionValueChanged indexes this table with the window value itself, so the rows must stay
// in the order of the window enum: MAIN, PIP1, PIP2.
constexpr WindowItems kWindowItems[] = {
    {2101, 3000, 3001, 3002, 3003, 3004},
    {2111, 3006, 3007, 3008, 3009, 3010},
    {2121, 3012, 3013, 3014, 3015, 3016},
};

// A crop addresses one of eight source numbers of its window's block.
constexpr unsigned kLastCropSource = 7;

// The entry of option `key`, without adding one for an option the map does not hold.
const inputSource* lookup(const QMap<unsigned char, inputSource>& map, unsigned char key)
{
    // The result points into the map itself. Use it at once and don't keep it, because a later
    // change to the map can leave it dangling.
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : &it.value();
}

// Passes one changed value on with an empty tag. An empty text means "keep what the store holds",
// so a caller fills in just the argument that changed.
int cropOf(EnWindowIndex window, const QString& switchText, const QString& width, const QString& height,
           const QString& x, const QString& y)
{
    return Proto3rdSend::InterceptionValueChanged(window, switchText, width, height, x, y, QString());
}

} // namespace

// A source the maps do not hold is refused, so that the panel takes the value back: the window keeps its source.
int Proto3rdSend::InputSourceValueChanged(EnWindowIndex window, const QString& value)
{
    // Only the low eight bits select the option, so 258 looks up the same entry as 2.
    const auto key = static_cast<unsigned char>(s32(value) & 0xFF);
    const inputSource* source = lookup(Proto3rdReceiveParse::inputSourceCode, key);
    qDebug().noquote() << "framework/protocol/proto3rdsend" << 1755 << s32(value)
                       << (source != nullptr ? source->number : 0) << (source != nullptr ? source->SourceCode : 0);
    if (source == nullptr) {
        qDebug().noquote() << "Invalid Source Name:" << value;
        return kRefused;
    }
    // Three bytes: the source number, a zero, then the source code. The crop frame below puts the
    // code before the number, so the two layouts can't share a helper as they stand.
    QByteArray data;
    data.append(static_cast<char>(source->number));
    data.append('\0');
    data.append(static_cast<char>(source->SourceCode));
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_SenderFormsRosourceCard, data, window));
}

int Proto3rdSend::InputSourceMAINChanged(const QString& value) { return InputSourceValueChanged(WINDOW_MAIN, value); }

int Proto3rdSend::InputSourcePIP1Changed(const QString& value) { return InputSourceValueChanged(WINDOW_PIP1, value); }

int Proto3rdSend::InputSourcePIP2Changed(const QString& value) { return InputSourceValueChanged(WINDOW_PIP2, value); }

// The crop carries all five values of the window: the changed one as given, the others as the store holds them.
int Proto3rdSend::InterceptionValueChanged(EnWindowIndex window, const QString& switchText, const QString& width,
                                           const QString& height, const QString& x, const QString& y, QString tag)
{
    // The stored values are read first and the given ones laid over them further down, so the
    // frame is complete even when a single value changed.
    QString source, cropSwitch, cropWidth, cropHeight, cropX, cropY;
    // The window is an index into a table of three rows, so it has to be checked before the table
    // is touched.
    if (window <= WINDOW_PIP2) {
        const WindowItems& items = kWindowItems[window];
        source = item(items.source);
        cropSwitch = item(items.cropSwitch);
        cropWidth = item(items.width);
        cropHeight = item(items.height);
        cropX = item(items.x);
        cropY = item(items.y);
    } else {
        qDebug() << "window is invalid:" << window;
    }
    qDebug().noquote() << "strSource: " << source << ",strTmpSwitch: " << cropSwitch << ",strTmpWidth:" << cropWidth
                       << ",strTmpHeight: " << cropHeight << ",strTmpX: " << cropX << ",strTmpY: " << cropY;

    // The window's stored source option serves twice: as the key of the lookup and as the source
    // address handed over with the frame.
    const auto number = static_cast<unsigned char>(s32(source) & 0xFF);
    const inputSource* entry = lookup(Proto3rdReceiveParse::inputSourceCode, number);
    // The window is tested again because an unknown one leaves the source text empty, and the
    // number read from that could still match an entry. A source of 8 or more is refused even if
    // the map holds it.
    if (window > WINDOW_PIP2 || number > kLastCropSource || entry == nullptr) {
        qDebug().noquote() << QStringLiteral("Invalid Source Name:%1").arg(source);
        return kRefused;
    }
    // The test is for empty text, not for zero, so "0" does override the stored value and can
    // switch the crop off or move it back to the edge.
    if (!switchText.isEmpty())
        cropSwitch = switchText;
    if (!x.isEmpty())
        cropX = x;
    if (!y.isEmpty())
        cropY = y;
    if (!width.isEmpty())
        cropWidth = width;
    if (!height.isEmpty())
        cropHeight = height;

    // Source code and number, the switch byte, then four 16-bit values. The position comes before
    // the size here, while the parameters of this method name the size first.
    QByteArray data;
    data.append(static_cast<char>(entry->SourceCode));
    data.append(static_cast<char>(entry->number));
    // Any text but "1" counts as off, including the empty text of an item without a value.
    data.append(cropSwitch == QLatin1String("1") ? '\x01' : '\x00');
    le16(data, u16(cropX));
    le16(data, u16(cropY));
    le16(data, u16(cropWidth));
    le16(data, u16(cropHeight));
    // The window and the source number travel beside the data, not in it, because a crop belongs
    // to one source within one window's block.
    PackageRequestWriteData* package = TGProtocolParser3rd::Set_SenderInterception(
        DESPORTNAME, 0, 255, 0xFFFF, 10, false, tag, data, window, number);
    logData(data);
    return SendCoalesced(package);
}

// The three switch handlers drop the result of the crop: a refusal is logged there, and the caller
// gets kDone either way.
int Proto3rdSend::ScreenMAINInterceptionSwitchChanged(const QString& value)
{
    cropOf(WINDOW_MAIN, value, QString(), QString(), QString(), QString());
    return kDone;
}

int Proto3rdSend::ScreenPIP1InterceptionSwitchChanged(const QString& value)
{
    cropOf(WINDOW_PIP1, value, QString(), QString(), QString(), QString());
    return kDone;
}

int Proto3rdSend::ScreenPIP2InterceptionSwitchChanged(const QString& value)
{
    cropOf(WINDOW_PIP2, value, QString(), QString(), QString(), QString());
    return kDone;
}

// The width is the second text of cropOf. The switch, height and position stay empty and so go out
// as stored.
int Proto3rdSend::InterceptionMAINHorWidthValueChanged(const QString& value)
{
    cropOf(WINDOW_MAIN, QString(), value, QString(), QString(), QString());
    return kDone;
}

int Proto3rdSend::InterceptionPIP1HorWidthValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP1, QString(), value, QString(), QString(), QString());
    return kDone;
}

int Proto3rdSend::InterceptionPIP2HorWidthValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP2, QString(), value, QString(), QString(), QString());
    return kDone;
}

// As for the width, but in the third place. Swapping the two would compile without complaint,
// since all of these arguments are texts.
int Proto3rdSend::InterceptionMAINVerHeightValueChanged(const QString& value)
{
    cropOf(WINDOW_MAIN, QString(), QString(), value, QString(), QString());
    return kDone;
}

int Proto3rdSend::InterceptionPIP1VerHeightValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP1, QString(), QString(), value, QString(), QString());
    return kDone;
}

int Proto3rdSend::InterceptionPIP2VerHeightValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP2, QString(), QString(), value, QString(), QString());
    return kDone;
}

// The horizontal start is the crop's x, kept in items 3003, 3009 and 3015 for the three windows.
int Proto3rdSend::InterceptionMAINHorStartPosValueChanged(const QString& value)
{
    cropOf(WINDOW_MAIN, QString(), QString(), QString(), value, QString());
    return kDone;
}

int Proto3rdSend::InterceptionPIP1HorStartPosValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP1, QString(), QString(), QString(), value, QString());
    return kDone;
}

int Proto3rdSend::InterceptionPIP2HorStartPosValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP2, QString(), QString(), QString(), value, QString());
    return kDone;
}

// The vertical start is the crop's y. With a stored switch of 1, x of 0, width 800 and height 600,
// a value of "40" for the main window sends 1, 0, 40, 800, 600 after the two source bytes.
int Proto3rdSend::InterceptionMAINVerStartPosValueChanged(const QString& value)
{
    cropOf(WINDOW_MAIN, QString(), QString(), QString(), QString(), value);
    return kDone;
}

int Proto3rdSend::InterceptionPIP1VerStartPosValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP1, QString(), QString(), QString(), QString(), value);
    return kDone;
}

int Proto3rdSend::InterceptionPIP2VerStartPosValueChanged(const QString& value)
{
    cropOf(WINDOW_PIP2, QString(), QString(), QString(), QString(), value);
    return kDone;
}

// Two regions of one size, side by side or one above the other, each with a source of the mosaic source row.
int Proto3rdSend::InputMosaicParaChanged(const QString&)
{
    if (!haveStore())
        return kRefused;
    // Any layout but 0 puts the regions side by side; 0 puts one above the other. Text that reads
    // as 0 therefore means stacked.
    const int layout = s32(item(3071));
    const int width = s32(item(3072));
    const int height = s32(item(3073));
    item(3074);

    auto* store = dynamic_cast<MenuAnalysis*>(GetObjectFromPool(ENUM_MENUANALYSIS));
    if (store == nullptr) {
        qDebug() << "transport init fail!";
        return kSendFailed;
    }
    // Item 3074 holds both sources, which is why the whole record is fetched: strCurValue is the
    // option of the first region and strPerBase that of the second.
    ST_ItemInfo record;
    store->GetMenuItem(static_cast<ENUM_MenuIndex>(3074), record);
    // The mosaic has its own source map. Its options must not be looked up in inputSourceCode,
    // which the window sources use.
    const inputSource* first =
        lookup(Proto3rdReceiveParse::MosaicSourceCode, static_cast<unsigned char>(record.strCurValue.toUInt() & 0xFF));
    const inputSource* second =
        lookup(Proto3rdReceiveParse::MosaicSourceCode, static_cast<unsigned char>(record.strPerBase.toUInt() & 0xFF));
    // Both sources must be known before anything is built, so a mosaic with a single valid region
    // is never sent.
    if (first == nullptr || second == nullptr) {
        qDebug().noquote() << "Invalid Source Name:" << record.strCurValue << record.strPerBase;
        return kRefused;
    }

    // The header takes 16 bytes, six values and ten zeros, and each region adds another 16, which
    // makes 48 in all.
    QByteArray data;
    data.append('\x02'); // two regions
    data.append('\x01'); // a preset layout
    // These two bytes swap with the layout: 1 then 2 for side by side, 2 then 1 for stacked. They
    // have to agree with where the second region is placed below.
    data.append(layout != 0 ? '\x01' : '\x02');
    data.append(layout != 0 ? '\x02' : '\x01');
    data.append('\x01');
    data.append('\x01');
    data.append(QByteArray(10, '\0'));
    // Appends one region to the shared data, so the order of the calls is the order of the regions
    // in the frame. Both regions take the same width and height.
    const auto region = [&](const inputSource& source, int x, int y) {
        data.append(static_cast<char>(source.SourceCode));
        data.append(static_cast<char>(source.number));
        le16(data, static_cast<uint32_t>(x));
        le16(data, static_cast<uint32_t>(y));
        le16(data, static_cast<uint32_t>(width));
        le16(data, static_cast<uint32_t>(height));
        data.append(QByteArray(6, '\0'));
    };
    // The second region starts where the first ends. With 960 by 1080 it lies at (960, 0) side by
    // side and at (0, 1080) when stacked.
    region(*first, 0, 0);
    if (layout != 0)
        region(*second, width, 0);
    else
        region(*second, 0, height);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_InputMosaicPara, data));
}

} // namespace ZORV
