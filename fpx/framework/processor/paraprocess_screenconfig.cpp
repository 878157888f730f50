// Screen configuration: by cabinets (rows, columns, cabinets per port, wiring, the cabinet files, the output frame
// rate) and port by port (the advanced configuration, whose page shows one port's five stored items at a time).
// A configuration whose wiring does not fill whole columns, or whose ports start at different heights, cannot run
// with low latency: low latency is switched off and the user told.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "cabinetindex.h"
#include "menupageaccess.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QApplication>
#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <QVector>

namespace ZORV {

namespace {

using namespace steps;

constexpr uint32_t kPortLimit = 39583333;
constexpr int kFileLoadWaitMs = 3000;

// The advanced configuration.
const char* const kPortDefaults[] = {"1", "1", "0", "0", "0"};

int stored(int port) { return items::kPort1CabinetRows + items::kStoredPortItems * (port - 1); }

// The 3D formats but the frame-sequential one send two pictures per frame.
bool doubles3D(ParaProcess& p)
{
    return p.GetParaFromIndex(items::k3DStatus) == QLatin1String("1")
           && p.GetParaFromIndex(items::k3DFormat) != QLatin1String("2");
}

// Low latency off on the panel and in the device, and the user told why.
void lowLatencyOff(ParaProcess& p, MenuAnalysis* store)
{
    if (ZorvUiObject* r = rowObject(itemRows::kLowLatency.row)) {
        store->UpdataItemCurValue(items::kLowLatency, QStringLiteral("0"));
        r->SetParaEntry(items::kLowLatency, QString(), ENUM_MODE_STORE_ONLY);
        r->CallProtocol(QStringLiteral("0"), items::kLowLatency);
    }
    p.RunDialog(dialogs::kWiringEndsLowLatency);
}

bool lowLatencyOn(ParaProcess& p) { return p.GetParaFromIndex(items::kLowLatency) == QLatin1String("1"); }

} // namespace

void ParaProcess::CabinetScreenBody(BodyCall& call)
{
    Rows rows(call.store);
    const int index = call.index;
    const auto mode3D = [&rows, this] {
        if (GetParaFromIndex(items::kWorkingMode) != QLatin1String("2"))
            rows.enable(itemRows::kMode3DEntry);
    };
    // What every change of the simple configuration ends with: it is no longer the PC software's.
    const auto epilogue = [&] {
        call.store->UpdataItemCurValue(items::kSoftwareConfig, QStringLiteral("0"));
        call.store->UpdataItemCurValue(items::kOutputMode, QStringLiteral("0"));
        mode3D();
    };
    const auto lowLatencyCheck = [&] {
        if (lowLatencyOn(*this) && item(items::kWiring) % 2 == 0 && !wiringFillsColumns(*this))
            lowLatencyOff(*this, call.store);
    };

    if (index == items::kCabinetRows || index == items::kCabinetColumns) {
        if (call.mode == ENUM_MODE_USER_EDIT) {
            rows.set(itemRows::kCabinetsPerPort, GetParaFromIndex(items::kCabinetsPerPort));
            lowLatencyCheck();
        }
        epilogue();
        const ItemRow own = index == items::kCabinetRows ? itemRows::kCabinetRows : itemRows::kCabinetColumns;
        standardForwarding(call, own.row);
        return;
    }
    if (index == items::kCabinetsPerPort) {
        epilogue();
        lowLatencyCheck();
        standardForwarding(call, itemRows::kCabinetsPerPort.row);
        return;
    }
    if (index == items::kWiring) {
        epilogue();
        // The load of one port: its cabinets, rounded up to whole lines of the wiring, side by side. The
        // products are 32-bit, so that a port of 512 cabinets 128 pixels wide is not taken for an empty one.
        const uint32_t wiring = call.value.toUInt();
        uint32_t line = (wiring % 2 != 0) ? item16(items::kCabinetRows) : item16(items::kCabinetColumns);
        if (line == 0)
            line = 1;
        const uint32_t perPort = item16(items::kCabinetsPerPort);
        const uint32_t cabinets = line > perPort ? line : (perPort + line - 1) / line * line;
        uint16_t rate = item16(items::kOutputRate);
        if (doubles3D(*this))
            rate = static_cast<uint16_t>(2 * rate);
        if (VideoBandwidthConstrain(cabinets * item16(items::kCabinetWidth), item16(items::kCabinetHeight), rate,
                                    kPortLimit, 0))
            RunDialog(dialogs::kOverLoad);
        lowLatencyCheck();
        standardForwarding(call, itemRows::kWiring.row);
        return;
    }
    if (index >= items::kCabinetFile1 && index < items::kCabinetFile1 + items::kCabinetFiles) {
        if (!GetPortLinkStatus()) {
            RunDialog(dialogs::kCheckReceiveCard);
            return;
        }
        ST_ItemInfo file;
        call.store->GetMenuItem(call.index, file);
        ZorvUiObject::CallProtocol(file.strPixValue + QLatin1Char('+') + file.Tag, call.index);
        // The device loads the file meanwhile; the wait is a timer, so the panel goes on drawing.
        dialog_msgBox* box = CreateDialog(dialogs::kWaiting, QString());
        if (box != nullptr)
            dialogRunner()->Exec(box);
        QEventLoop wait;
        QTimer::singleShot(kFileLoadWaitMs, Qt::PreciseTimer, &wait, &QEventLoop::quit);
        wait.exec();
        if (box != nullptr)
            dialogRunner()->Dispose(box, false);
        RunDialog(dialogs::kCabinetFileLoaded);
        return;
    }
    if (index == items::kAdvancedCfgEntry) {
        if (!GetPortLinkStatus())
            RunDialog(dialogs::kScreenConfigFailed);
        return;
    }
    if (index == items::kOutputFrameRateOption) {
        if (call.mode == ENUM_MODE_USER_EDIT) {
            ST_ItemInfo record;
            call.store->GetMenuItem(call.index, record);
            call.value = record.Params.value(record.strCurValue);
            uint16_t rate = labelRate(call.value);
            SaveProcessData(QString::number(rate), items::kOutputRate);
            if (doubles3D(*this))
                rate = static_cast<uint16_t>(2 * rate);
            const QString resolution = GetParaFromIndex(items::kOutputWidth) + QLatin1Char('x')
                                       + GetParaFromIndex(items::kOutputHeight)
                                       + QLatin1Char('@') + rateText(FrameRateAdj(rate));
            qDebug().noquote() << "----------------- Set Sres Res -----------------" << resolution;
            if (m_pMainWindow != nullptr)
                m_pMainWindow->SetScreenRes(resolution);
            call.store->UpdataItemCurValue(items::kOutputMode, QStringLiteral("0"));
        }
        mode3D();
        standardForwarding(call, itemRows::kOutputFrameRateOption.row);
        return;
    }
    if (index != items::kCabinetFileLoaded)
        return;

    // A cabinet file was loaded: the list page, when it is the one open, shows the files as they are now.
    ZorvObject* shown = GetObjectFromPool(static_cast<ENUM_ObjectIndex>(pages::kLoadCabFiles));
    auto* page = dynamic_cast<MenuPageAccess*>(shown);
    if (page == nullptr || QApplication::activeWindow() != shown)
        return;
    QVector<QString> names;
    cabinet::listedFileNames(names);
    page->SetRowCount(static_cast<signed char>(names.size()));
    qDebug() << "pobj->m_rowCount" << names.size();
    for (int k = 0; k < names.size(); ++k) {
        if (k == items::kCabinetFiles) {
            qDebug() << "too many file";
            break;
        }
        ST_ItemInfo file;
        const ItemRow own = itemRows::kCabinetFiles[k];
        call.store->GetMenuItem(own.item, file);
        file.Tag = names[k];
        file.strPixValue = QString::number(k);
        file.EnableSelect = true;
        call.store->updataMenuItem(own.item, file);
        ZorvUiObject* r = rowObject(own.row);
        if (r == nullptr)
            return;
        page->SetRowShown(k, true);
        r->UpdateTagName(own.item, names[k]);
    }
    for (int k = names.size(); k < items::kCabinetFiles; ++k) {
        page->SetRowShown(k, false);
        ST_ItemInfo file;
        call.store->GetMenuItem(itemRows::kCabinetFiles[k].item, file);
        file.EnableSelect = false;
        call.store->updataMenuItem(itemRows::kCabinetFiles[k].item, file);
    }
    shown->update();
}

void ParaProcess::AdvancedScreenBody(BodyCall& call)
{
    Rows rows(call.store);
    MenuAnalysis* store = call.store;
    const int index = call.index;
    const int port = GetParaFromIndex(items::kAdvancedPort).toInt();
    const bool portValid = port >= 1 && port <= items::kPorts;
    const auto check = [&](int k) {
        if (lowLatencyOn(*this) && GetAdvCfgPortAdjust(static_cast<unsigned char>(k)))
            lowLatencyOff(*this, store);
    };
    const auto mode3D = [&rows, this] {
        if (GetParaFromIndex(items::kWorkingMode) != QLatin1String("2"))
            rows.enable(itemRows::kMode3DEntry);
    };
    const auto show = [&](ItemRow ir, const QString& value) {
        if (ZorvUiObject* r = rowObject(ir.row)) {
            store->UpdataItemCurValue(ir.item, value);
            r->SetParaEntry(ir.item, QString(), ENUM_MODE_STORE_ONLY);
        }
    };

    if (index == items::kAdvancedStatus) {
        const bool on = call.value == QLatin1String("1");
        // Entering the quick configuration warns while the advanced one is on, and the other way round.
        g_dialogConfig[items::kQuickConfiguration].flag = on;
        g_dialogConfig[items::kAdvancedCfgEntry].flag = !on;
        store->UpdataItemCurValue(items::kScreenConfigKind, on ? QStringLiteral("1") : QStringLiteral("0"));
        if (on)
            mode3D();
        for (int k = 0; k < itemRows::kAdvancedPortRows.count; ++k)
            rows.enable(itemRows::kAdvancedPortRows[k], on);
        standardForwarding(call, itemRows::kAdvancedStatus.row);
        return;
    }
    if (index == items::kAdvancedPort) {
        if (call.mode != ENUM_MODE_USER_EDIT || !portValid)
            return;
        for (int j = 0; j < 5; ++j)
            show(itemRows::kAdvancedStoredRows[j], GetParaFromIndex(mi(stored(port) + j)));
        return;
    }
    if (index >= items::kAdvancedCabinetRows && index < items::kAdvancedApply) {
        if (!portValid)
            return;
        const int j = index - items::kAdvancedCabinetRows;
        store->UpdataItemCurValue(mi(stored(port) + j), call.value);
        const bool user = call.mode == ENUM_MODE_USER_EDIT;
        // The offsets' limits follow the cabinet counts: their rows apply them again.
        if (user && j == 0) {
            rows.set(itemRows::kAdvancedVerOffset, GetParaFromIndex(items::kAdvancedVerOffset));
            rows.set(itemRows::kAdvancedHorOffset, GetParaFromIndex(items::kAdvancedHorOffset));
        } else if (user && j == 1) {
            rows.set(itemRows::kAdvancedHorOffset, GetParaFromIndex(items::kAdvancedHorOffset));
            rows.set(itemRows::kAdvancedVerOffset, GetParaFromIndex(items::kAdvancedVerOffset));
        }
        if ((j < 2 && user) || j == 2 || j == 3)
            check(port - 1);
        return;
    }
    if (index == items::kAdvancedApply) {
        store->UpdataItemCurValue(items::kSoftwareConfig, QStringLiteral("0"));
        store->UpdataItemCurValue(items::kOutputMode, QStringLiteral("0"));
        mode3D();
        RunDialog(dialogs::kWaiting);
        if (lowLatencyOn(*this)) {
            for (int k = 0; k < items::kPorts; ++k) {
                if (GetAdvCfgPortAdjust(static_cast<unsigned char>(k))) {
                    lowLatencyOff(*this, store);
                    break;
                }
            }
        }
        standardForwarding(call, itemRows::kAdvancedApply.row);
        return;
    }

    // Reset, once confirmed; it reaches the device with the next Apply.
    if (RunDialog(call.index) == 0)
        return;
    for (int p = 1; p <= items::kPorts; ++p) {
        for (int j = 0; j < 5; ++j)
            store->UpdataItemCurValue(mi(stored(p) + j), QLatin1String(kPortDefaults[j]));
    }
    show(itemRows::kAdvancedPort, QStringLiteral("1"));
    for (int j = 0; j < 5; ++j)
        show(itemRows::kAdvancedStoredRows[j], QLatin1String(kPortDefaults[j]));
}

void ParaProcess::PortWiringBody(BodyCall& call)
{
    const int port = (call.index - items::kPort1CabinetRows - 4) / 5 + 1;
    QString values[5];
    for (int j = 0; j < 5; ++j)
        values[j] = GetParaFromIndex(mi(stored(port) + j));
    for (int j = 0; j < 5; ++j) {
        const ItemRow shown = itemRows::kAdvancedStoredRows[j];
        if (ZorvUiObject* r = rowObject(shown.row)) {
            call.store->UpdataItemCurValue(shown.item, values[j]);
            r->SetParaEntry(shown.item, QString(), ENUM_MODE_STORE_ONLY);
        }
    }
}

} // namespace ZORV
