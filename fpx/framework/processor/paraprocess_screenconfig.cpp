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

constexpr int kLowLatency = 1055;
constexpr int kLowLatencyRow = 126;
constexpr int kMode3D = 1056;
constexpr int kMode3DRow = 127;
constexpr int kAdvancedWarning = 1000; // dialog shown on entering the quick configuration
constexpr int kAdvancedEntry = 2012;
constexpr int kRows = 2000;
constexpr int kColumns = 2001;
constexpr int kPerPort = 2002;
constexpr int kWiring = 2003;
constexpr int kFirstFile = 2004;
constexpr int kFiles = 8;
constexpr int kFirstFileRow = 151;
constexpr int kOutputRate = 2015;
constexpr int kOutputRateRow = 164;
constexpr int kFileLoaded = 3429;
constexpr int kCabinetListPage = 44;
constexpr int kStatus3D = 2359;
constexpr int kFormat3D = 2360;
constexpr int kOutputMode = 3209;
constexpr int kWorkingMode = 3210;
constexpr int kSoftwareConfig = 3211;
constexpr uint32_t kPortLimit = 39583333;
constexpr int kFileLoadWaitMs = 3000;

// The advanced configuration.
constexpr int kAdvancedStatus = 2380;
constexpr int kPort = 2381;
constexpr int kPortRows = 2382; // the page items 2382 to 2386, rows 265 to 269
constexpr int kHorOffset = 2384;
constexpr int kVerOffset = 2385;
constexpr int kAdvancedApply = 2387;
constexpr int kStatusRow = 263;
constexpr int kPortRow = 264;
constexpr int kPortRowsRow = 265;
constexpr int kApplyRow = 270;
constexpr int kPorts = 10;
constexpr int kFirstStored = 3151; // port p: items 3151 + 5 (p - 1) to 3155 + 5 (p - 1)
constexpr int kAdvancedFlag = 3138;
const char* const kPortDefaults[] = {"1", "1", "0", "0", "0"};

int stored(int port) { return kFirstStored + 5 * (port - 1); }

// The 3D formats but the frame-sequential one send two pictures per frame.
bool doubles3D(ParaProcess& p)
{
    return p.GetParaFromIndex(mi(kStatus3D)) == QLatin1String("1")
           && p.GetParaFromIndex(mi(kFormat3D)) != QLatin1String("2");
}

// Low latency off on the panel and in the device, and the user told why.
void lowLatencyOff(ParaProcess& p, MenuAnalysis* store)
{
    if (ZorvUiObject* r = rowObject(kLowLatencyRow)) {
        store->UpdataItemCurValue(mi(kLowLatency), QStringLiteral("0"));
        r->SetParaEntry(mi(kLowLatency), QString(), ENUM_MODE_STORE_ONLY);
        r->CallProtocol(QStringLiteral("0"), mi(kLowLatency));
    }
    p.RunDialog(mi(3121));
}

bool lowLatencyOn(ParaProcess& p) { return p.GetParaFromIndex(mi(kLowLatency)) == QLatin1String("1"); }

} // namespace

void ParaProcess::CabinetScreenBody(BodyCall& call)
{
    Rows rows(call.store);
    const int index = call.index;
    const auto mode3D = [&rows, this] {
        if (GetParaFromIndex(mi(kWorkingMode)) != QLatin1String("2"))
            rows.enable(kMode3D, kMode3DRow);
    };
    // What every change of the simple configuration ends with: it is no longer the PC software's.
    const auto epilogue = [&] {
        call.store->UpdataItemCurValue(mi(kSoftwareConfig), QStringLiteral("0"));
        call.store->UpdataItemCurValue(mi(kOutputMode), QStringLiteral("0"));
        mode3D();
    };
    const auto lowLatencyCheck = [&] {
        if (lowLatencyOn(*this) && item(kWiring) % 2 == 0 && !wiringFillsColumns(*this))
            lowLatencyOff(*this, call.store);
    };

    if (index == kRows || index == kColumns) {
        if (call.mode == ENUM_MODE_USER_EDIT) {
            rows.set(kPerPort, 149, GetParaFromIndex(mi(kPerPort)));
            lowLatencyCheck();
        }
        epilogue();
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(index == kRows ? 147 : 148));
        return;
    }
    if (index == kPerPort) {
        epilogue();
        lowLatencyCheck();
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(149));
        return;
    }
    if (index == kWiring) {
        epilogue();
        // The load of one port: its cabinets, rounded up to whole lines of the wiring, side by side. The
        // products are 32-bit, so that a port of 512 cabinets 128 pixels wide is not taken for an empty one.
        const uint32_t wiring = call.value.toUInt();
        uint32_t line = (wiring % 2 != 0) ? item16(kRows) : item16(kColumns);
        if (line == 0)
            line = 1;
        const uint32_t perPort = item16(kPerPort);
        const uint32_t cabinets = line > perPort ? line : (perPort + line - 1) / line * line;
        uint16_t rate = item16(3241);
        if (doubles3D(*this))
            rate = static_cast<uint16_t>(2 * rate);
        if (VideoBandwidthConstrain(cabinets * item16(3235), item16(3236), rate, kPortLimit, 0))
            RunDialog(mi(3125));
        lowLatencyCheck();
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(150));
        return;
    }
    if (index >= kFirstFile && index < kFirstFile + kFiles) {
        if (!GetPortLinkStatus()) {
            RunDialog(mi(3093));
            return;
        }
        ST_ItemInfo file;
        call.store->GetMenuItem(call.index, file);
        ZorvUiObject::CallProtocol(file.strPixValue + QLatin1Char('+') + file.Tag, call.index);
        // The device loads the file meanwhile; the wait is a timer, so the panel goes on drawing.
        dialog_msgBox* box = CreateDialog(mi(3104), QString());
        if (box != nullptr)
            dialogRunner()->Exec(box);
        QEventLoop wait;
        QTimer::singleShot(kFileLoadWaitMs, Qt::PreciseTimer, &wait, &QEventLoop::quit);
        wait.exec();
        if (box != nullptr)
            dialogRunner()->Dispose(box, false);
        RunDialog(mi(3100));
        return;
    }
    if (index == kAdvancedEntry) {
        if (!GetPortLinkStatus())
            RunDialog(mi(3097));
        return;
    }
    if (index == kOutputRate) {
        if (call.mode == ENUM_MODE_USER_EDIT) {
            ST_ItemInfo record;
            call.store->GetMenuItem(call.index, record);
            call.value = record.Params.value(record.strCurValue);
            uint16_t rate = labelRate(call.value);
            SaveProcessData(QString::number(rate), mi(3241));
            if (doubles3D(*this))
                rate = static_cast<uint16_t>(2 * rate);
            const QString resolution = GetParaFromIndex(mi(3237)) + QLatin1Char('x') + GetParaFromIndex(mi(3238))
                                       + QLatin1Char('@') + rateText(FrameRateAdj(rate));
            qDebug().noquote() << "----------------- Set Sres Res -----------------" << resolution;
            if (m_pMainWindow != nullptr)
                m_pMainWindow->SetScreenRes(resolution);
            call.store->UpdataItemCurValue(mi(kOutputMode), QStringLiteral("0"));
        }
        mode3D();
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kOutputRateRow));
        return;
    }
    if (index != kFileLoaded)
        return;

    // A cabinet file was loaded: the list page, when it is the one open, shows the files as they are now.
    ZorvObject* shown = GetObjectFromPool(static_cast<ENUM_ObjectIndex>(kCabinetListPage));
    auto* page = dynamic_cast<MenuPageAccess*>(shown);
    if (page == nullptr || QApplication::activeWindow() != shown)
        return;
    QVector<QString> names;
    cabinet::listedFileNames(names);
    page->SetRowCount(static_cast<signed char>(names.size()));
    qDebug() << "pobj->m_rowCount" << names.size();
    for (int k = 0; k < names.size(); ++k) {
        if (k == kFiles) {
            qDebug() << "too many file";
            break;
        }
        ST_ItemInfo file;
        call.store->GetMenuItem(mi(kFirstFile + k), file);
        file.Tag = names[k];
        file.strPixValue = QString::number(k);
        file.EnableSelect = true;
        call.store->updataMenuItem(mi(kFirstFile + k), file);
        ZorvUiObject* r = rowObject(kFirstFileRow + k);
        if (r == nullptr)
            return;
        page->SetRowShown(k, true);
        r->UpdateTagName(mi(kFirstFile + k), names[k]);
    }
    for (int k = names.size(); k < kFiles; ++k) {
        page->SetRowShown(k, false);
        ST_ItemInfo file;
        call.store->GetMenuItem(mi(kFirstFile + k), file);
        file.EnableSelect = false;
        call.store->updataMenuItem(mi(kFirstFile + k), file);
    }
    shown->update();
}

void ParaProcess::AdvancedScreenBody(BodyCall& call)
{
    Rows rows(call.store);
    MenuAnalysis* store = call.store;
    const int index = call.index;
    const int port = GetParaFromIndex(mi(kPort)).toInt();
    const bool portValid = port >= 1 && port <= kPorts;
    const auto check = [&](int k) {
        if (lowLatencyOn(*this) && GetAdvCfgPortAdjust(static_cast<unsigned char>(k)))
            lowLatencyOff(*this, store);
    };
    const auto mode3D = [&rows, this] {
        if (GetParaFromIndex(mi(kWorkingMode)) != QLatin1String("2"))
            rows.enable(kMode3D, kMode3DRow);
    };
    const auto show = [&](int item, int row, const QString& value) {
        if (ZorvUiObject* r = rowObject(row)) {
            store->UpdataItemCurValue(mi(item), value);
            r->SetParaEntry(mi(item), QString(), ENUM_MODE_STORE_ONLY);
        }
    };

    if (index == kAdvancedStatus) {
        const bool on = call.value == QLatin1String("1");
        // Entering the quick configuration warns while the advanced one is on, and the other way round.
        g_dialogConfig[mi(kAdvancedWarning)].flag = on;
        g_dialogConfig[mi(kAdvancedEntry)].flag = !on;
        store->UpdataItemCurValue(mi(kAdvancedFlag), on ? QStringLiteral("1") : QStringLiteral("0"));
        if (on)
            mode3D();
        for (int k = 0; k <= kAdvancedApply - kPort; ++k)
            rows.enable(kPort + k, kPortRow + k, on);
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kStatusRow));
        return;
    }
    if (index == kPort) {
        if (call.mode != ENUM_MODE_USER_EDIT || !portValid)
            return;
        for (int j = 0; j < 5; ++j)
            show(kPortRows + j, kPortRowsRow + j, GetParaFromIndex(mi(stored(port) + j)));
        return;
    }
    if (index >= kPortRows && index < kAdvancedApply) {
        if (!portValid)
            return;
        const int j = index - kPortRows;
        store->UpdataItemCurValue(mi(stored(port) + j), call.value);
        const bool user = call.mode == ENUM_MODE_USER_EDIT;
        // The offsets' limits follow the cabinet counts: their rows apply them again.
        if (user && j == 0) {
            rows.set(kVerOffset, 268, GetParaFromIndex(mi(kVerOffset)));
            rows.set(kHorOffset, 267, GetParaFromIndex(mi(kHorOffset)));
        } else if (user && j == 1) {
            rows.set(kHorOffset, 267, GetParaFromIndex(mi(kHorOffset)));
            rows.set(kVerOffset, 268, GetParaFromIndex(mi(kVerOffset)));
        }
        if ((j < 2 && user) || j == 2 || j == 3)
            check(port - 1);
        return;
    }
    if (index == kAdvancedApply) {
        store->UpdataItemCurValue(mi(kSoftwareConfig), QStringLiteral("0"));
        store->UpdataItemCurValue(mi(kOutputMode), QStringLiteral("0"));
        mode3D();
        RunDialog(mi(3104));
        if (lowLatencyOn(*this)) {
            for (int k = 0; k < kPorts; ++k) {
                if (GetAdvCfgPortAdjust(static_cast<unsigned char>(k))) {
                    lowLatencyOff(*this, store);
                    break;
                }
            }
        }
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kApplyRow));
        return;
    }

    // Reset, once confirmed; it reaches the device with the next Apply.
    if (RunDialog(call.index) == 0)
        return;
    for (int p = 1; p <= kPorts; ++p) {
        for (int j = 0; j < 5; ++j)
            store->UpdataItemCurValue(mi(stored(p) + j), QLatin1String(kPortDefaults[j]));
    }
    show(kPort, kPortRow, QStringLiteral("1"));
    for (int j = 0; j < 5; ++j)
        show(kPortRows + j, kPortRowsRow + j, QLatin1String(kPortDefaults[j]));
}

void ParaProcess::PortWiringBody(BodyCall& call)
{
    const int port = (call.index - kFirstStored - 4) / 5 + 1;
    QString values[5];
    for (int j = 0; j < 5; ++j)
        values[j] = GetParaFromIndex(mi(stored(port) + j));
    for (int j = 0; j < 5; ++j) {
        if (ZorvUiObject* r = rowObject(kPortRowsRow + j)) {
            call.store->UpdataItemCurValue(mi(kPortRows + j), values[j]);
            r->SetParaEntry(mi(kPortRows + j), QString(), ENUM_MODE_STORE_ONLY);
        }
    }
}

} // namespace ZORV
