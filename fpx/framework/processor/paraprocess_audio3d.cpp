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

// The position of the frame-sequential format in the 3D format item, compared as text with the
// item's value.
constexpr int kFrameSequential = 2;
constexpr uint32_t kOutputLimit = 403073280;
const QString kMosaic = QStringLiteral("MOSAIC");

// The picture-in-picture layers: the status and its row, the home-window number.
struct PipLayer {
    ItemRow status;
    int window;
};
// Both layers use the same number for layer and home window; the main layer, number 0, is left out
// because 3D keeps it shown.
constexpr PipLayer kPip[] = {{itemRows::kLayerStatus[1], 1}, {itemRows::kLayerStatus[2], 2}};

} // namespace

// Serves two items, 3D on/off and the 3D format. The common part works out the output's size and
// rate, may refuse the change, and shows the resulting resolution; after that each item adjusts
// its own dependent rows and forwards its value last. Refusal, dialogs and direct sends to the
// device happen only for a user's edit, so a device report is taken as it is.
void ParaProcess::Audio3DBody(BodyCall& call)
{
    Rows rows(call.store);
    const auto text = [this](int item) { return GetParaFromIndex(mi(item)); };
    const bool user = call.mode == ENUM_MODE_USER_EDIT;
    const bool status = call.index == items::k3DStatus;

    // The output as the HDMI output's mode has it: the reported one, or the chosen resolution and rate.
    uint16_t width = item16(items::kOutputWidth);
    uint16_t height = item16(items::kOutputHeight);
    uint16_t rate = item16(items::kOutputRate);
    if (text(items::kHdmiMode) != QLatin1String("0")) {
        // The label has the form width*height: in "1920*1080" the star is at 4, giving 1920 and
        // 1080. Without a star the whole label is read as the width and the height is 0.
        const QString resolution = label(*this, items::kHdmiResolution);
        const int star = resolution.indexOf(QLatin1Char('*'));
        width = static_cast<uint16_t>(resolution.left(star < 0 ? resolution.size() : star).toInt());
        height = static_cast<uint16_t>(star < 0 ? 0 : resolution.mid(star + 1).toInt());
        rate = labelRate(label(*this, items::kHdmiFrameRate));
    }
    // The item being changed is taken from the call, the other one from the store, so both entry
    // points test the same pair.
    const bool on = status ? call.value == QLatin1String("1") : text(items::k3DStatus) == QLatin1String("1");
    const bool sequential = (status ? text(items::k3DFormat) : call.value) == QString::number(kFrameSequential);
    if (on && !sequential) {
        // The doubled rate serves the bandwidth test and also the resolution shown below: a rate
        // of 60 counts as 120.
        rate = static_cast<uint16_t>(2 * rate);
        if (user && VideoBandwidthConstrain(width, height, rate, kOutputLimit, 1)) {
            const ItemRow own = status ? itemRows::k3DStatus : itemRows::k3DFormat;
            if (ZorvUiObject* r = rowObject(own.row)) {
                // A refused status can only have been "1", so it goes back to "0"; a refused
                // format goes back to the one before the store. Returning here leaves the home
                // window and the dependent rows untouched.
                call.store->UpdataItemCurValue(call.index, status ? QStringLiteral("0") : call.previous);
                r->SetParaEntry(call.index, QString(), ENUM_MODE_STORE_ONLY);
            }
            RunDialog(dialogs::kOverLoad);
            return;
        }
    }
    const QString resolution = resolutionLabel(QString::number(width), QString::number(height), rate);
    qDebug().noquote() << "----------------- Set Sres Res -----------------" << resolution;
    if (m_pMainWindow != nullptr)
        m_pMainWindow->SetScreenRes(resolution);

    if (!status) {
        const int format = call.value.toInt();
        const QString start = text(format == 0   ? items::kSideBySideStart
                                   : format == 1 ? items::kTopBottomStart
                                                 : items::kFrameSequentialStart);
        if (ZorvUiObject* r = rowObject(itemRows::kRightEyeStart.row)) {
            // Only formats 0 and 1 let the right-eye start be edited; format 2 shows its own start
            // value in a locked row.
            call.store->UpdataItemEnable(items::kRightEyeStart, call.value == QLatin1String("0")
                                                                 || call.value == QLatin1String("1"));
            r->SetParaEntry(items::kRightEyeStart, start, ENUM_MODE_STORE_ONLY);
            if (user)
                r->CallProtocol(start, items::kRightEyeStart);
        }
        standardForwarding(call, itemRows::k3DFormat.row);
        return;
    }

    if (call.value == QLatin1String("1")) {
        if (user)
            RunDialog(dialogs::k3DMainLayerOnly);
        if (ZorvUiObject* r = rowObject(itemRows::kTransition.row)) {
            call.store->UpdataItemEnable(items::kTransition, false);
            r->SetParaEntry(items::kTransition, QStringLiteral("1"), ENUM_MODE_STORE_ONLY);
            if (user)
                r->CallProtocol(QStringLiteral("1"), items::kTransition);
        }
        rows.disable(itemRows::kTransitionDuration);
        if (user) {
            // A layer already at "0" is skipped, so nothing is sent for it.
            for (const PipLayer& pip : kPip) {
                if (text(pip.status.item) == QLatin1String("0"))
                    continue;
                if (ZorvUiObject* r = rowObject(pip.status.row)) {
                    call.store->UpdataItemEnable(pip.status.item, true);
                    r->SetParaEntry(pip.status.item, QStringLiteral("0"), ENUM_MODE_STORE_ONLY);
                    r->CallProtocol(QStringLiteral("0"), pip.status.item);
                }
                if (m_pMainWindow != nullptr)
                    m_pMainWindow->SetWindowState(pip.window, 1);
            }
            rows.editRecord(itemRows::kLayerSource[0], [](ST_ItemInfo& record) {
                // Params holds the entry texts and Params1 their states under the same keys "0",
                // "1" and so on: if MOSAIC is entry "3", Params1["3"] is set.
                for (int i = 0; i < record.Params.size(); ++i) {
                    if (record.Params.value(QString::number(i)) == kMosaic)
                        record.Params1[QString::number(i)] = kEnable;
                }
            }, true);
        }
    } else if (text(kPip[0].status.item) == QLatin1String("0") && text(kPip[1].status.item) == QLatin1String("0")
               && label(*this, items::kMainLayerSource) != kMosaic
               && text(items::kWorkingMode) != QLatin1String("2")) {
        // Transition is unlocked only when no other condition tested here still holds it: both
        // small layers off, no mosaic source, working mode other than 2. The transition chosen
        // before 3D is not put back.
        rows.enable(itemRows::kTransition);
        rows.enable(itemRows::kTransitionDuration);
    }
    standardForwarding(call, itemRows::k3DStatus.row);
}

} // namespace ZORV
