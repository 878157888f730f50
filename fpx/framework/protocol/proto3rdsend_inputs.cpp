// The per-input menus: image quality (through the quality cores, with the input's option number as the card),
// the quality reset, the EDID resolution an input presents, the audio source of each input and the HDMI output's
// resolution.

#include "proto3rdsend_build.h"

#include "proto3rdreceiveparse.h"

#include <QStringList>

#include <optional>

namespace ZORV {

using namespace sendbuild;

namespace {

// The quality cores test for this same number, 255, as the card of an absent input, so a failed
// lookup can be handed to them unchanged and they send nothing.
constexpr unsigned char kNoKey = 255;

// The source codes the daemon reports for the inputs HDMI 1, HDMI 2, DVI 1, DVI 2 and SDI.
constexpr unsigned char kInputCode[] = {97, 98, 105, 106, 48};

// The quality items of an input: brightness, contrast, saturation, hue.
struct QualityItems {
    // These are item numbers in the parameter store, to be read through item(), not the quality
    // values themselves.
    int brightness, contrast, saturation, hue;
};

// Rows follow the order of EnInputSourceCardNo, as kInputCode does, so a new input must take the
// same position in both. The first four rows start 12 items apart (3025, 3037, 3049, 3061) but SDI
// starts at 3066, so an offset calculated from the card would miss it.
constexpr QualityItems kQualityItems[] = {
    {3025, 3026, 3027, 3028}, {3037, 3038, 3039, 3040}, {3049, 3050, 3051, 3052},
    {3061, 3062, 3063, 3064}, {3066, 3067, 3068, 3069},
};

using Core = int (*)(unsigned char card, const QString& value);

// A quality row: the core gets the option number of the input's source code. The SDI rows send nothing before an
// SDI source was reported.
int quality(Core core, EnInputSourceCardNo input, const QString& value)
{
    // The option number is looked up on every change, because it depends on the sources reported
    // so far and not on the input alone.
    const unsigned char key = Proto3rdSend::GetKeyByValue(kInputCode[input]);
    if (input == CARD_SDI && key == kNoKey)
        return Proto3rdSend::kDone;
    // For the other inputs a missing source reaches the core as 255, which logs and refuses it.
    // The core's result is dropped, so a table row answers kDone even when no frame went out.
    core(key, value);
    return Proto3rdSend::kDone;
}

struct Resolution {
    // The rate is in hundredths of a hertz, so 60 Hz is held as 6000.
    uint16_t width, height, rate;
};

// "width x height x rate", the rate in hertz sent in hundredths; null unless there are three parts.
std::optional<Resolution> resolutionOf(const QString& value)
{
    // The separator is a lower-case x only. Empty parts are kept and counted, so "1920x1080x"
    // still passes the test for three parts and ends with a rate of 0.
    const QStringList parts = value.split(QLatin1Char('x'));
    if (parts.size() != 3)
        return std::nullopt;
    // "1920x1080x60" becomes 1920, 1080 and 6000. The mask keeps 16 bits, so rates of 655.36 Hz
    // and above wrap round.
    return Resolution {u16(parts[0]), u16(parts[1]),
                       static_cast<uint16_t>(truncated(parts[2].toDouble() * 100.0) & 0xFFFF)};
}

void appendResolution(QByteArray& data, const Resolution& r)
{
    // Six bytes in a fixed order. The EDID and the HDMI output frames both use this layout, so a
    // change here alters both.
    le16(data, r.width);
    le16(data, r.height);
    le16(data, r.rate);
}

} // namespace

unsigned char Proto3rdSend::GetKeyByValue(unsigned char sourceCode)
{
    // A linear search from source code back to option number, the reverse of the map's own
    // direction. The first match wins, and 255 is returned when no entry carries the code.
    const auto& map = Proto3rdReceiveParse::inputSourceCode;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.value().SourceCode == sourceCode)
            return it.key();
    }
    return kNoKey;
}

int Proto3rdSend::BrightnessHDMI1ValueChanged(const QString& v)
{
    // The row supplies only the core and the input; quality() finds the card number that the frame
    // is indexed with.
    return quality(BrightnessValueChanged, CARD_HDMI1, v);
}
int Proto3rdSend::BrightnessHDMI2ValueChanged(const QString& v)
{
    return quality(BrightnessValueChanged, CARD_HDMI2, v);
}
int Proto3rdSend::BrightnessDVI1ValueChanged(const QString& v) { return quality(BrightnessValueChanged, CARD_DVI1, v); }
int Proto3rdSend::BrightnessDVI2ValueChanged(const QString& v) { return quality(BrightnessValueChanged, CARD_DVI2, v); }
int Proto3rdSend::BrightnessSDIValueChanged(const QString& v) { return quality(BrightnessValueChanged, CARD_SDI, v); }
int Proto3rdSend::ContrastValueHDMI1Changed(const QString& v) { return quality(ContrastValueChanged, CARD_HDMI1, v); }
int Proto3rdSend::ContrastValueHDMI2Changed(const QString& v) { return quality(ContrastValueChanged, CARD_HDMI2, v); }
int Proto3rdSend::ContrastValueDVI1Changed(const QString& v) { return quality(ContrastValueChanged, CARD_DVI1, v); }
int Proto3rdSend::ContrastValueDVI2Changed(const QString& v) { return quality(ContrastValueChanged, CARD_DVI2, v); }
int Proto3rdSend::ContrastValueSDIChanged(const QString& v) { return quality(ContrastValueChanged, CARD_SDI, v); }
int Proto3rdSend::SaturationValueHDMI1Changed(const QString& v)
{
    return quality(SaturationValueChanged, CARD_HDMI1, v);
}
int Proto3rdSend::SaturationValueHDMI2Changed(const QString& v)
{
    return quality(SaturationValueChanged, CARD_HDMI2, v);
}
int Proto3rdSend::SaturationValueDVI1Changed(const QString& v) { return quality(SaturationValueChanged, CARD_DVI1, v); }
int Proto3rdSend::SaturationValueDVI2Changed(const QString& v) { return quality(SaturationValueChanged, CARD_DVI2, v); }
int Proto3rdSend::SaturationValueSDIChanged(const QString& v) { return quality(SaturationValueChanged, CARD_SDI, v); }
int Proto3rdSend::HueValueHDMI1Changed(const QString& v) { return quality(HueValueChanged, CARD_HDMI1, v); }
int Proto3rdSend::HueValueHDMI2Changed(const QString& v) { return quality(HueValueChanged, CARD_HDMI2, v); }
int Proto3rdSend::HueValueDVI1Changed(const QString& v) { return quality(HueValueChanged, CARD_DVI1, v); }
int Proto3rdSend::HueValueDVI2Changed(const QString& v) { return quality(HueValueChanged, CARD_DVI2, v); }
int Proto3rdSend::HueValueSDIChanged(const QString& v) { return quality(HueValueChanged, CARD_SDI, v); }

// The input's quality items as one image-quality entry. An input whose source was not reported sends nothing:
// its entry would name no option.
int Proto3rdSend::InQualityReset(EnInputSourceCardNo card, const QString& value)
{
    qDebug() << "InQualityReset,Index:" << card;
    // Bytes not assigned below stay zero, which keeps the record at 20 bytes with each value at
    // its fixed offset.
    QByteArray data(20, '\0');
    // Both tables end at CARD_SDI, so they may be indexed only up to that card.
    if (card <= CARD_SDI) {
        if (!haveStore())
            return kRefused;
        const QualityItems& items = kQualityItems[card];
        data[0] = static_cast<char>(kInputCode[card]);
        // Brightness, contrast and saturation take one byte each, so only the low 8 bits of an
        // item travel.
        data[1] = low(u16(item(items.brightness)));
        data[2] = low(u16(item(items.contrast)));
        data[4] = low(u16(item(items.saturation)));
        // Hue can be negative and needs two bytes, low byte first: -180 is 0xFF4C, giving 0x4C in
        // byte 5 and 0xFF in byte 6.
        const auto hue = static_cast<uint16_t>(s16(item(items.hue)));
        data[5] = low(hue);
        data[6] = low(hue >> 8);
        // The record names the input twice, by source code in byte 0 and by option number here.
        // The check has to come before the send, or 255 would go out as an option.
        data[11] = static_cast<char>(GetKeyByValue(kInputCode[card]));
        if (static_cast<unsigned char>(data[11]) == kNoKey) {
            qDebug().noquote() << "inputstr:" << value << "no source reported for the input";
            return kRefused;
        }
    }
    // The value passed in is only logged; what is sent comes from the stored items.
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_ScreenQulityReset, data, card));
}

int Proto3rdSend::InQualityHDMI1Reset(const QString& v)
{
    // The reset's result is dropped in this row and its four siblings, so a refusal or failed send
    // is visible only in the log.
    InQualityReset(CARD_HDMI1, v);
    return kDone;
}

int Proto3rdSend::InQualityHDMI2Reset(const QString& v)
{
    InQualityReset(CARD_HDMI2, v);
    return kDone;
}

int Proto3rdSend::InQualityDVI1Reset(const QString& v)
{
    InQualityReset(CARD_DVI1, v);
    return kDone;
}

int Proto3rdSend::InQualityDVI2Reset(const QString& v)
{
    InQualityReset(CARD_DVI2, v);
    return kDone;
}

int Proto3rdSend::InQualitySDIReset(const QString& v)
{
    InQualityReset(CARD_SDI, v);
    return kDone;
}

int Proto3rdSend::EDIDApplySubmit(EnInputSourceCardNo card, const QString& value)
{
    // The text is parsed before the source is looked up, so a malformed value is refused whatever
    // has been reported.
    const std::optional<Resolution> resolution = resolutionOf(value);
    if (!resolution) {
        qDebug().noquote() << "Invalid EDID Value:" << value;
        return kRefused;
    }
    // This map is keyed by the input card itself, so no search by source code is needed as in
    // GetKeyByValue.
    const auto it = Proto3rdReceiveParse::EDIDSourceCode.constFind(card);
    if (it == Proto3rdReceiveParse::EDIDSourceCode.constEnd()) {
        qDebug().noquote() << "inputstr:" << value << "no EDID source reported for input" << card;
        return kRefused;
    }
    QByteArray data;
    // Source code and number come first, then the six resolution bytes, making a record of eight
    // bytes. The input is identified inside the data, so build() gets no index.
    data.append(static_cast<char>(it.value().SourceCode));
    data.append(static_cast<char>(it.value().number));
    appendResolution(data, *resolution);
    logInput(value, data);
    return send(build(TGProtocolParser3rd::Set_InResolutionRatioAndRefreshRateResource, data));
}

int Proto3rdSend::EDIDApplyHTML1Submit(const QString& v)
{
    // As with the quality resets, the row answers kDone even if the resolution was refused.
    EDIDApplySubmit(CARD_HDMI1, v);
    return kDone;
}

int Proto3rdSend::EDIDApplyHTML2Submit(const QString& v)
{
    EDIDApplySubmit(CARD_HDMI2, v);
    return kDone;
}

int Proto3rdSend::EDIDApplyDVI1Submit(const QString& v)
{
    EDIDApplySubmit(CARD_DVI1, v);
    return kDone;
}

int Proto3rdSend::EDIDApplyDVI2Submit(const QString& v)
{
    EDIDApplySubmit(CARD_DVI2, v);
    return kDone;
}

int Proto3rdSend::HdmiOutputResChange(const QString& value)
{
    // Takes the same text form as the EDID rows, but the frame holds only the six resolution
    // bytes, with no source in front. The result of the send is returned to the caller.
    const std::optional<Resolution> resolution = resolutionOf(value);
    if (!resolution) {
        qDebug().noquote() << "Invalid Value:" << value;
        return kRefused;
    }
    QByteArray data;
    appendResolution(data, *resolution);
    qDebug().noquote() << "outputstr:" << value << "--parsedata:" << data.toHex(' ');
    return send(build(TGProtocolParser3rd::Set_HdmiOutputRes, data));
}

// "0" is the input's own audio: embedded (1) on the HDMI inputs, none (0) on the others; any other value the
// external audio (2).
int Proto3rdSend::AudioSettingInputsource(const QString& value, unsigned char card)
{
    // External audio is the starting choice, so an empty or unexpected value also selects it.
    uint8_t choice = 2;
    if (value == QLatin1String("0"))
        choice = card <= CARD_HDMI2 ? 1 : 0;
    const QByteArray data = oneByte(choice);
    logData(data);
    return send(build(TGProtocolParser3rd::Set_AudioSettingInputsource, data, card));
}

// Unlike the reset and EDID rows, the audio rows pass the result of the send back, so a failure
// reaches the caller.
int Proto3rdSend::AudioSettingInputsourceHDMI1(const QString& v) { return AudioSettingInputsource(v, CARD_HDMI1); }
int Proto3rdSend::AudioSettingInputsourceHDMI2(const QString& v) { return AudioSettingInputsource(v, CARD_HDMI2); }
int Proto3rdSend::AudioSettingInputsourceDVI1(const QString& v) { return AudioSettingInputsource(v, CARD_DVI1); }
int Proto3rdSend::AudioSettingInputsourceDVI2(const QString& v) { return AudioSettingInputsource(v, CARD_DVI2); }
int Proto3rdSend::AudioSettingInputsourceSDI(const QString& v) { return AudioSettingInputsource(v, CARD_SDI); }
int Proto3rdSend::AudioSettingInputsourceOPT11(const QString& v) { return AudioSettingInputsource(v, CARD_OPT11); }
int Proto3rdSend::AudioSettingInputsourceOPT12(const QString& v) { return AudioSettingInputsource(v, CARD_OPT12); }
int Proto3rdSend::AudioSettingInputsourceMOSAIC(const QString& v)
{
    return AudioSettingInputsource(v, CARD_MOSAIC);
}

} // namespace ZORV
