// Parsers of the daemon's device-state events (start-up complete, factory reset, rename, configuration and
// calibration notices, working mode, cabinet-file load), the low-latency switch, the OSD, the 3D registers and
// the self-test report, which fills the self-check list with the local checks of the FPGA and the MCU.

#include "proto3rdreceiveparse.h"

#include "devcheckitems.h"
#include "devchecktools.h"
#include "homewindowaccess.h"
#include "keypadevent.h"
#include "menuconfig_names.h"
#include "paraprocess.h"
#include "registermap.h"
#include "reportfields.h"

#include <QApplication>
#include <QDebug>
#include <QStringList>
#include <QWidget>

namespace ZORV {

namespace {

using namespace items;

// Turns reports about the device's state, OSD, 3D and self test into menu values. Most parsers
// wrap the message in ReportFields, read bytes at fixed offsets, translate them to the text the
// menu item expects and pass it to `report`. They rely on Parse3rdToDisplay having refused records
// shorter than their table row. DeviceRename calls ParaProcess directly, and ParseSelfTestInfo
// instead fills the shared self-check list under its mutex and may post a key event.
ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

void report(int index, const QString& value) { Proto3rdReceiveParse::ReportMsgToParaProcess(item(index), value); }

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

constexpr uint8_t kSendingCardMode = 16;
constexpr uint8_t kOn = 0xA8; // the daemon's "switched on" byte
constexpr uint8_t kLowLatencyOn = 0x78;

constexpr uint8_t kOsdTopPriority = 14;

constexpr uint32_t k3DDelayCountsPerUnit = 125;

constexpr int kProductionSelfCheckStep = 1;

// The report text: up to its first NUL, or the whole data.
QString reportText(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    QByteArray text = msg->data.left(static_cast<int>(f.size()));
    // indexOf gives -1 when there is no NUL, and the text then keeps its full length.
    const int end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    return QString::fromLatin1(text);
}

// The first line a probe printed, at most six characters, as a line read from a pipe would be.
QString firstRead(const QString& output) { return output.section(QLatin1Char('\n'), 0, 0).left(6); }

// The FPGA's and the MCU's own checks, as items of the report. A probe that prints nothing counts as a failed
// check; the tools are asked through the command runner.
QString localChecks()
{
    // Same layout as the items of the report: name, columns, status, closing semicolon. In the
    // error text columns 1 and 2 are "--", so ParseSelfTestInfo takes column 3, "error", as the
    // value and the last column as the status.
    static const QString kFpgaError = QStringLiteral("FPGA_STATUS:--:--:error:--:error;");
    static const QString kFpgaNormal = QStringLiteral("FPGA_STATUS:--:--:normal:--:normal;");
    static const QString kDdrError = QStringLiteral("FPGA_DDR:--:--:error:--:error;");
    static const QString kDdrNormal = QStringLiteral("FPGA_DDR:--:--:normal:--:normal;");
    QString checks;
    // Without an answer from the FPGA its memory is marked faulty too, and the DDR probe is not
    // run.
    if (firstRead(fpgaVersionProbe()).isEmpty()) {
        checks += kFpgaError + kDdrError;
    } else {
        checks += kFpgaNormal;
        const QString ddr = firstRead(fpgaDdrProbe());
        // Both no output and output beginning with 0 count as a DDR error.
        checks += ddr.isEmpty() || ddr.startsWith(QLatin1Char('0')) ? kDdrError : kDdrNormal;
    }
    const QString mcu = firstRead(mcuProbe());
    if (!mcu.isEmpty()) {
        checks += mcu.startsWith(QLatin1Char('0')) ? QStringLiteral("MCU_STATUS:--:--:error:--:error;")
                                                   : QStringLiteral("MCU_STATUS:--:--:normal:--:normal;");
    }
    return checks;
}

} // namespace

int Proto3rdReceiveParse::StartComplate(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    // Compared as text: 1 and 2 each mark a different item as ready, and another value is only
    // logged.
    const QString t = f.text(f.u8(0));
    qDebug().noquote() << "StartComplate:" << t;
    if (t == QLatin1String("1"))
        report(kGriddReady, QStringLiteral("1"));
    else if (t == QLatin1String("2"))
        report(kPlinthdReady, QStringLiteral("2"));
    else
        qDebug() << "StartComplate param invalid!";
    return kDone;
}

// The choice of item carries the message, so the value is empty. Codes above 2 change nothing.
int Proto3rdReceiveParse::FactoryReset(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    switch (f.u8(0)) {
    case 0:
        report(kSaveIp, QString(""));
        break;
    case 1:
        report(kResetAll, QString(""));
        break;
    case 2:
        report(kSaveUserData, QString(""));
        break;
    default:
        break;
    }
    return kDone;
}

// Reads no data and its row sets no minimum length, so even an empty report triggers the update.
int Proto3rdReceiveParse::DeviceRename(const stMessageHandle*)
{
    if (pParaProcess != nullptr)
        pParaProcess->UpdataDevRename();
    return kDone;
}

int Proto3rdReceiveParse::SoftConfigLfg(const stMessageHandle*)
{
    report(kSoftwareConfig, QStringLiteral("1"));
    return kDone;
}

// Modes other than 0 and 16 are ignored and leave the current mode in place.
int Proto3rdReceiveParse::ChangeWorkMode(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t mode = f.u8(0);
    if (mode == 0)
        report(kVideoController, QString(""));
    else if (mode == kSendingCardMode)
        report(kSendingCard, QString(""));
    return kDone;
}

// Only 0xA8 and 0 are accepted; another byte leaves the item as it was. Prase_3DStatus differs:
// there everything but 0xA8 means off.
int Proto3rdReceiveParse::SoftCalibrate(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t state = f.u8(0);
    if (state == kOn)
        report(kCalibration, QStringLiteral("1"));
    else if (state == 0)
        report(kCalibration, QStringLiteral("0"));
    return kDone;
}

int Proto3rdReceiveParse::Prase_LoadCabCfgOver(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    if (f.u8(0) == 1)
        report(kCabinetFileLoaded, QString(""));
    return kDone;
}

int Proto3rdReceiveParse::ParseLowLatencyInfo(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    // Everything but 0x78 is stored as off, 0xA8 included, which means on elsewhere in these
    // parsers.
    report(kLowLatency, flag(f.u8(0) == kLowLatencyOn));
    return kDone;
}

// The vertical start takes bytes 36 to 39, which is why the table row asks for 40 bytes. The
// priority byte becomes a plain switch: 14 gives 1, any other level gives 0.
int Proto3rdReceiveParse::ParseOSDInfo(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    report(kOsdSwitch, f.text(f.u8(0)));
    report(kOsdChoice, f.text(f.u8(3)));
    report(kOsdHorStart, f.text(f.i32(32)));
    report(kOsdVerStart, f.text(f.i32(36)));
    report(kOsdPriority, flag(f.u8(1) == kOsdTopPriority));
    return kDone;
}

int Proto3rdReceiveParse::ParseOSDPictureState(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    // The picture's number is its distance from the first picture's address. This relies on the
    // eight report addresses, and the items from kOsdOption1 on, each being consecutive.
    const int n = static_cast<int>(msg->address - zorv::reg::picturePresentReport(0));
    report(kOsdOption1 + n, f.text(f.u8(0)));
    return kDone;
}

int Proto3rdReceiveParse::Parse_3DState(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const QString strValue = f.text(f.u8(0));
    qDebug() << "framework/protocol/proto3rdreceiveparse" << __LINE__ << "strValue" << strValue;
    report(kThirdPartyEmitter, strValue);
    return kDone;
}

int Proto3rdReceiveParse::Parse_3DDelayTime(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    // Three bytes, lowest first. E8 03 00 gives 232 + 3 * 256 = 1000 counts, and 1000 / 125 = 8 is
    // stored. The division drops the remainder, so 1100 counts also give 8.
    const uint32_t count = f.u8(0) + 256u * f.u8(1) + 65536u * f.u8(2);
    const uint32_t delay = count / k3DDelayCountsPerUnit;
    qDebug() << "Delay time" << delay;
    report(kSignalDelayTime, f.text(delay));
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DStatus(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    report(k3DStatus, flag(f.u8(0) == kOn));
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DSourceFormat(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t format = f.u8(0);
    // 0x28 gives choice 0 and 0x08 choice 1; every other byte, 0 included, falls to choice 2.
    const char* choice = format == 0x28 ? "0" : format == 0x08 ? "1" : "2";
    report(k3DFormat, QString::fromLatin1(choice));
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DPriorityOffset(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    const uint8_t offset = f.u8(0);
    // 0x64 selects 0 and 0x32 selects 1; with another offset the stored choice stays.
    if (offset == 0x64)
        report(k3DEyePriority, QStringLiteral("0"));
    else if (offset == 0x32)
        report(k3DEyePriority, QStringLiteral("1"));
    return kDone;
}

int Proto3rdReceiveParse::Prase_3DRightEyeStart(const stMessageHandle* msg)
{
    const ReportFields f(msg);
    report(kRightEyeStart, f.text(f.u16(0)));
    return kDone;
}

// Joins the report and the local checks into one text and files each item. From
// "H;A:--:5:normal;B:--:--:normal;" entry 0 gets value 5 and entry 1 gets value "normal", both
// with status "normal".
int Proto3rdReceiveParse::ParseSelfTestInfo(const stMessageHandle* msg)
{
    // The report text has to end with a semicolon, or its last item would run into the first local
    // check. The probes finish here, before the mutex is taken, so other users of the list do not
    // wait for them.
    const QString text = reportText(msg) + localChecks();
    const QStringList parts = text.split(QLatin1Char(';'));
    bool fault = false;
    {
        std::lock_guard<std::mutex> lock(devCheckItemsMutex());
        // A reference to the shared list, to be used only while the lock of this block is held.
        QMap<QString, ListItemInfo>& items = devCheckItems();
        // The header is part 0; item k of the report fills entry k of the list.
        for (int i = 1; i < parts.size(); ++i) {
            const QStringList fields = parts[i].split(QLatin1Char(':'));
            // Skips parts without a colon, such as the empty one after the last semicolon. A
            // skipped part still uses up its number, so later items keep their places.
            if (fields.size() < 2)
                continue;
            // The value is the first column that has one.
            int column = 1;
            while (column < fields.size() && fields[column] == QLatin1String("--"))
                ++column;
            // An item with only "--" columns has no value; its entry keeps what it held and does
            // not count as a fault.
            if (column == fields.size())
                continue;
            const QString value = fields[column];
            const QString status = fields.last();
            // Adds the entry if the list has none under this number.
            ListItemInfo& entry = items[QString::number(i - 1)];
            entry.value = value;
            entry.status = status;
            // One status other than exactly "normal" is enough, and later good items do not clear
            // it.
            fault = fault || status != QLatin1String("normal");
        }
    }
    // The production test's self-check step waits for the verdict: a press shows the list, a release moves on.
    if (pMenuDir != nullptr && pMenuDir->ProductionTestStep() == kProductionSelfCheckStep) {
        // With no active window the verdict is not posted.
        if (QWidget* active = QApplication::activeWindow()) {
            // Qt takes ownership of a posted event and deletes it after delivery. It is delivered
            // later from the event loop, when the list's mutex has been released.
            QApplication::postEvent(active, new KeypadEvent(fault ? KEY_PRESS : KEY_RELEASE, KEY_FACTORY_STEP, 0,
                                                            false));
        }
    }
    return kDone;
}

} // namespace ZORV
