// The image quality of one input card and the layers of the three windows: one frame per change, with the card
// or the window as the register's index.

#include "proto3rdsend.h"

#include "menuconfig_names.h"
#include "paraprocess.h"
#include "proto3rdpackage.h"
#include "tgprotocolparser3rd.h"

#include <QDebug>

namespace ZORV {

namespace {

constexpr unsigned char kNoCard = 255; // the per-input rows' card of an input that is not present

// The standard addressing of a catalogue builder: local port, destination 0, any port and board, time-out 10,
// flag false, no tag.
template <class Row>
PackageRequestWriteData* build(const Row& row, const QByteArray& data, uint8_t index)
{
    return row(DESPORTNAME, 0, 255, 0xFFFF, 10, false, QString(), data, index);
}

QByteArray lowByteOf(const QString& value) { return QByteArray(1, static_cast<char>(value.toUShort() & 0xFF)); }

void appendLe32(QByteArray& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

void logData(const QString& value, const QByteArray& data)
{
    qDebug().noquote() << "inputstr:" << value << "--parsedata:" << data.toHex(' ');
}

// A quality item of one card. A card that is not present sends nothing: its index would address another input's
// block.
template <class Row>
int sendQuality(const Row& row, unsigned char card, const QString& value, const QByteArray& data)
{
    if (card == kNoCard) {
        qDebug().noquote() << "no input card for the quality value:" << value;
        return Proto3rdSend::kRefused;
    }
    PackageRequestWriteData* package = build(row, data, card);
    logData(value, data);
    return Proto3rdSend::SendCoalesced(package);
}

// A table row's handler names its card or window for the core and answers 0 whatever the core did: a refused
// frame shows only in the core's log line.
int onCard(int (*core)(EnInputSourceCardNo, const QString&), EnInputSourceCardNo card, const QString& value)
{
    core(card, value);
    return Proto3rdSend::kDone;
}

int onWindow(int (*core)(EnWindowIndex, const QString&), EnWindowIndex window, const QString& value)
{
    core(window, value);
    return Proto3rdSend::kDone;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Input image quality

int Proto3rdSend::BrightnessValueChanged(unsigned char card, const QString& value)
{
    return sendQuality(TGProtocolParser3rd::Set_ScreenQulityLightness, card, value, lowByteOf(value));
}

int Proto3rdSend::ContrastValueChanged(unsigned char card, const QString& value)
{
    return sendQuality(TGProtocolParser3rd::Set_ScreenQulityContrast, card, value, lowByteOf(value));
}

int Proto3rdSend::SaturationValueChanged(unsigned char card, const QString& value)
{
    return sendQuality(TGProtocolParser3rd::Set_ScreenQulitySaturation, card, value, lowByteOf(value));
}

// The hue items range from -180 to 180: a signed 16-bit number.
int Proto3rdSend::HueValueChanged(unsigned char card, const QString& value)
{
    const auto hue = static_cast<uint16_t>(value.toShort());
    QByteArray data;
    data.append(static_cast<char>(hue & 0xFF));
    data.append(static_cast<char>(hue >> 8));
    return sendQuality(TGProtocolParser3rd::Set_ScreenQulityHue, card, value, data);
}

int Proto3rdSend::ColorRangeChanged(EnInputSourceCardNo card, const QString& value)
{
    if (card == kNoCard)
        return kRefused;
    const QByteArray data(1, value == QLatin1String("1") ? '\x01' : '\x00');
    PackageRequestWriteData* package = build(TGProtocolParser3rd::Set_ScreenColorRange, data, card);
    logData(value, data);
    return SendNow(package);
}

// The table's rows of the four inputs with a colour range.
int Proto3rdSend::ColorRangeHDMI1Changed(const QString& value) { return onCard(ColorRangeChanged, CARD_HDMI1, value); }
int Proto3rdSend::ColorRangeHDMI2Changed(const QString& value) { return onCard(ColorRangeChanged, CARD_HDMI2, value); }
int Proto3rdSend::ColorRangeDVI1Changed(const QString& value) { return onCard(ColorRangeChanged, CARD_DVI1, value); }
int Proto3rdSend::ColorRangeDVI2Changed(const QString& value) { return onCard(ColorRangeChanged, CARD_DVI2, value); }

// ---------------------------------------------------------------------------------------------------------------
// Window layers

int Proto3rdSend::ScreenStatusValueChanged(EnWindowIndex window, const QString& value)
{
    const QByteArray data(1, value == QLatin1String("0") ? '\x00' : '\x01');
    PackageRequestWriteData* package = build(TGProtocolParser3rd::Set_SenderFormsStatusData, data, window);
    logData(value, data);
    return SendNow(package);
}

// Whichever of the four geometry items changed, the window's whole position and size go out, read back from the
// store, which already holds the new value: start x, start y (signed), width, height, 32 bits each.
int Proto3rdSend::WindowValueChanged(EnWindowIndex window, const QString& value)
{
    if (window > WINDOW_PIP2) {
        qDebug() << "enWindowIndex invalid!:" << window;
        return kRefused;
    }
    if (m_pParaProcess == nullptr) {
        qDebug() << "ParaProcess OBJ faild!";
        return kRefused;
    }
    // Window w's items are the main layer's plus w strides.
    const int offset = items::kLayerItemStride * window;
    auto item = [offset](ENUM_MenuIndex first) { return m_pParaProcess->GetParaFromIndex(mi(first + offset)); };
    QByteArray data;
    appendLe32(data, static_cast<uint32_t>(item(items::kMainLayerX).toInt()));
    appendLe32(data, static_cast<uint32_t>(item(items::kMainLayerY).toInt()));
    appendLe32(data, item(items::kMainLayerWidth).toUInt());
    appendLe32(data, item(items::kMainLayerHeight).toUInt());
    PackageRequestWriteData* package = build(TGProtocolParser3rd::Set_SenderFormsHorStartData, data, window);
    logData(value, data);
    return SendCoalesced(package);
}

int Proto3rdSend::PriorityValueChanged(EnWindowIndex window, const QString& value)
{
    const QByteArray data = lowByteOf(value);
    PackageRequestWriteData* package = build(TGProtocolParser3rd::Set_SenderFormsPriorityData, data, window);
    logData(value, data);
    return SendNow(package);
}

int Proto3rdSend::LayerTransparentChange(EnWindowIndex window, const QString& value)
{
    const QByteArray data = lowByteOf(value);
    PackageRequestWriteData* package = build(TGProtocolParser3rd::Set_SenderFormsTransparent, data, window);
    logData(value, data);
    return SendNow(package);
}

// The table's rows of the three windows.
int Proto3rdSend::ScreenStatusValueMAINChanged(const QString& value)
{
    return onWindow(ScreenStatusValueChanged, WINDOW_MAIN, value);
}

int Proto3rdSend::ScreenStatusValuePIP1Changed(const QString& value)
{
    return onWindow(ScreenStatusValueChanged, WINDOW_PIP1, value);
}

int Proto3rdSend::ScreenStatusValuePIP2Changed(const QString& value)
{
    return onWindow(ScreenStatusValueChanged, WINDOW_PIP2, value);
}

int Proto3rdSend::WindowValueMAINChanged(const QString& value)
{
    return onWindow(WindowValueChanged, WINDOW_MAIN, value);
}

int Proto3rdSend::WindowValuePIP1Changed(const QString& value)
{
    return onWindow(WindowValueChanged, WINDOW_PIP1, value);
}

int Proto3rdSend::WindowValuePIP2Changed(const QString& value)
{
    return onWindow(WindowValueChanged, WINDOW_PIP2, value);
}

int Proto3rdSend::PriorityMAINChanged(const QString& value)
{
    return onWindow(PriorityValueChanged, WINDOW_MAIN, value);
}

int Proto3rdSend::PriorityPIP1Changed(const QString& value)
{
    return onWindow(PriorityValueChanged, WINDOW_PIP1, value);
}

int Proto3rdSend::PriorityPIP2Changed(const QString& value)
{
    return onWindow(PriorityValueChanged, WINDOW_PIP2, value);
}

int Proto3rdSend::LayerTransparentMAINChanged(const QString& value)
{
    return onWindow(LayerTransparentChange, WINDOW_MAIN, value);
}

int Proto3rdSend::LayerTransparentPIP1Changed(const QString& value)
{
    return onWindow(LayerTransparentChange, WINDOW_PIP1, value);
}

int Proto3rdSend::LayerTransparentPIP2Changed(const QString& value)
{
    return onWindow(LayerTransparentChange, WINDOW_PIP2, value);
}


} // namespace ZORV
