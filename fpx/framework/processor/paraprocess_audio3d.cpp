// 3D on and the 3D format: every format but the frame-sequential one doubles the output frame rate, so both are
// checked against the output bandwidth before they are accepted. While 3D is on only the main layer is shown and
// its transition is off; the right-eye start follows the format.

#include "paraprocess.h"

#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QDebug>

namespace ZORV {

namespace {

using namespace steps;

constexpr int kStatus3D = 2359;
constexpr int kStatusRow = 235;
constexpr int kFormatRow = 236;
constexpr int kFormat3D = 2360;
constexpr int kFrameSequential = 2;
constexpr int kTransition = 1019;
constexpr int kTransitionRow = 100;
constexpr int kDuration = 1020;
constexpr int kDurationRow = 101;
constexpr int kMainSource = 2101;
constexpr int kMainSourceRow = 166;
constexpr int kHdmiMode = 2352;
constexpr int kHdmiResolution = 2353;
constexpr int kHdmiRate = 2354;
constexpr int kRightEyeStart = 3077;
constexpr int kRightEyeRow = 403;
constexpr int kWorkingMode = 3210;
constexpr uint32_t kOutputLimit = 403073280;
const QString kMosaic = QStringLiteral("MOSAIC");

// The picture-in-picture layers: status item, its row, its home-window number.
struct PipLayer {
    int item;
    int row;
    int window;
};
constexpr PipLayer kPip[] = {{2110, 176, 1}, {2120, 187, 2}};

} // namespace

void ParaProcess::Audio3DBody(BodyCall& call)
{
    Rows rows(call.store);
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    const bool user = call.mode == ENUM_MODE_USER_EDIT;
    const bool status = call.index == kStatus3D;

    // The output as the HDMI output's mode has it: the reported one, or the chosen resolution and rate.
    uint16_t width = item16(3237);
    uint16_t height = item16(3238);
    uint16_t rate = item16(3241);
    if (text(kHdmiMode) != QLatin1String("0")) {
        const QString resolution = label(*this, kHdmiResolution);
        const int star = resolution.indexOf(QLatin1Char('*'));
        width = static_cast<uint16_t>(resolution.left(star < 0 ? resolution.size() : star).toInt());
        height = static_cast<uint16_t>(star < 0 ? 0 : resolution.mid(star + 1).toInt());
        rate = labelRate(label(*this, kHdmiRate));
    }
    const bool on = status ? call.value == QLatin1String("1") : text(kStatus3D) == QLatin1String("1");
    const bool sequential = (status ? text(kFormat3D) : call.value) == QString::number(kFrameSequential);
    if (on && !sequential) {
        rate = static_cast<uint16_t>(2 * rate);
        if (user && VideoBandwidthConstrain(width, height, rate, kOutputLimit, 1)) {
            const int row = status ? kStatusRow : kFormatRow;
            if (ZorvUiObject* r = rowObject(row)) {
                call.store->UpdataItemCurValue(call.index, status ? QStringLiteral("0") : call.previous);
                r->SetParaEntry(call.index, QString(), ENUM_MODE_STORE_ONLY);
            }
            RunDialog(mi(3125));
            return;
        }
    }
    const QString resolution = resolutionLabel(QString::number(width), QString::number(height), rate);
    qDebug().noquote() << "----------------- Set Sres Res -----------------" << resolution;
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetScreenRes(resolution);

    if (!status) {
        const int format = call.value.toInt();
        const QString start = text(format == 0 ? 3213 : format == 1 ? 3214 : 3215);
        if (ZorvUiObject* r = rowObject(kRightEyeRow)) {
            call.store->UpdataItemEnable(mi(kRightEyeStart), call.value == QLatin1String("0")
                                                                 || call.value == QLatin1String("1"));
            r->SetParaEntry(mi(kRightEyeStart), start, ENUM_MODE_STORE_ONLY);
            if (user)
                r->CallProtocol(start, mi(kRightEyeStart));
        }
        standardForwarding(call, static_cast<ENUM_ObjectIndex>(kFormatRow));
        return;
    }

    if (call.value == QLatin1String("1")) {
        if (user)
            RunDialog(mi(3124));
        if (ZorvUiObject* r = rowObject(kTransitionRow)) {
            call.store->UpdataItemEnable(mi(kTransition), false);
            r->SetParaEntry(mi(kTransition), QStringLiteral("1"), ENUM_MODE_STORE_ONLY);
            if (user)
                r->CallProtocol(QStringLiteral("1"), mi(kTransition));
        }
        rows.disable(kDuration, kDurationRow);
        if (user) {
            for (const PipLayer& pip : kPip) {
                if (text(pip.item) == QLatin1String("0"))
                    continue;
                if (ZorvUiObject* r = rowObject(pip.row)) {
                    call.store->UpdataItemEnable(mi(pip.item), true);
                    r->SetParaEntry(mi(pip.item), QStringLiteral("0"), ENUM_MODE_STORE_ONLY);
                    r->CallProtocol(QStringLiteral("0"), mi(pip.item));
                }
                if (m_pMainWindow != nullptr)
                    m_pMainWindow->SetWindowState(pip.window, 1);
            }
            rows.editRecord(kMainSource, kMainSourceRow, [](ST_ItemInfo& record) {
                for (int i = 0; i < record.Params.size(); ++i) {
                    if (record.Params.value(QString::number(i)) == kMosaic)
                        record.Params1[QString::number(i)] = kEnable;
                }
            }, true);
        }
    } else if (text(kPip[0].item) == QLatin1String("0") && text(kPip[1].item) == QLatin1String("0")
               && label(*this, kMainSource) != kMosaic && text(kWorkingMode) != QLatin1String("2")) {
        rows.enable(kTransition, kTransitionRow);
        rows.enable(kDuration, kDurationRow);
    }
    standardForwarding(call, static_cast<ENUM_ObjectIndex>(kStatusRow));
}

} // namespace ZORV
