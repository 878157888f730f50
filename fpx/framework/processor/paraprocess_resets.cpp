// The factory resets, clearing all parameters, the communication mode, the start-up picture and the maker's
// logo. A reset or clear-all runs once per run of the panel. The item file is brought back from the factory file
// with the settings the reset keeps, and written at once; the device is told to reset and, on a user's request,
// the panel checks that the FPGA still answers. Files are copied and removed by the library, never by a shell.

#include "paraprocess.h"

#include "devchecktools.h"
#include "devicepath.h"
#include "menuanalysis.h"
#include "paraprocess_steps.h"
#include "zorv_netinfo.h"
#include "zorvuiobject.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMap>

#include <unistd.h>

namespace ZORV {

bool ParaProcess::m_ResetFlg = false;

namespace {

using namespace steps;


QString path(const char* absolute) { return QString::fromStdString(zorv::devicePath(absolute)); }

QString factoryFile() { return path("/usr/zorv/etc/fpx/config/config_factory.xml"); }
QString itemFile() { return path("/usr/zorv/etc/fpx/config/config.xml"); }

// Copies `from` over `to`; a missing source leaves the target as it was.
void copyOver(const QString& from, const QString& to)
{
    if (!QFile::exists(from)) {
        qDebug().noquote() << "no file to copy:" << from;
        return;
    }
    QFile::remove(to);
    if (!QFile::copy(from, to))
        qDebug().noquote() << "copy failed:" << from << "to" << to;
}

void showLogo(const char* picture)
{
    copyOver(path("/usr/zorv/etc/logo/") + QLatin1String(picture), path("/usr/zorv/etc/logo/logo.bmp"));
}

// The OSD pictures: the plain files of the directory (as "rm dir/*" removes them: no hidden files, no folders).
void removeOsdPictures()
{
    QDir dir(path("/usr/zorv/etc/osd"));
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::System)) {
        if (::unlink(QFile::encodeName(file.absoluteFilePath()).constData()) != 0)
            qDebug().noquote() << "cannot remove" << file.absoluteFilePath();
    }
}

// The items a reset keeps, read before the factory file is loaded.
struct Kept {
    QMap<int, QString> values;
    QString choiceEn;
    QString choiceZh;
};

} // namespace

void ParaProcess::FactoryResetBody(BodyCall& call)
{
    const int index = call.index;
    if (index == items::kCommunicationMode) {
        set_pc_connect_priority(call.value == QLatin1String("0") ? 1 : 0);
        return;
    }
    if (m_ResetFlg)
        return;
    m_ResetFlg = true;
    MenuAnalysis* store = call.store;

    Kept kept;
    for (int item : {items::kCommunicationMode, items::kNetMode, items::kIpAddress, items::kSubnetMask, items::kGateway,
                     items::kHdcpStatus, items::kStartupScreen, items::kManufacturerLogo, items::kFnFunction,
                     items::kFirstStartLanguage})
        kept.values[item] = GetParaFromIndex(mi(item));
    store->GetItemCurChoice(items::kLanguageEn, kept.choiceEn);
    store->GetItemCurChoice(items::kLanguageZh, kept.choiceZh);
    const auto restore = [&](std::initializer_list<int> items) {
        for (int item : items)
            store->UpdataItemCurValue(mi(item), kept.values.value(item));
    };
    const auto choose = [store](int item, const char* choice) {
        store->UpdataItemCurChoice(mi(item), QLatin1String(choice));
    };
    const QString language = kept.values.value(items::kFirstStartLanguage);

    // The layer-1 source as a sending card takes it: the mosaic enabled, the source "2".
    ST_ItemInfo source;
    if (index != items::kResetAll) {
        store->GetMenuItem(items::kMainLayerSource, source);
        for (int i = 0; i < source.Params.size(); ++i) {
            if (source.Params.value(QString::number(i)) == QLatin1String("MOSAIC"))
                source.Params1[QString::number(i)] = kEnable;
        }
        source.strCurValue = QStringLiteral("2");
    }
    if (index == items::kSaveIp) {
        qDebug().noquote() << "first_Set_Language" << language << __LINE__;
        removeOsdPictures();
    }

    store->LoadXmlFile(factoryFile());

    switch (index) {
    case items::kSaveIp:
        restore({items::kCommunicationMode, items::kNetMode, items::kIpAddress, items::kSubnetMask, items::kGateway});
        choose(items::kLanguageZh, language == QLatin1String("0") ? "1" : "0");
        choose(items::kLanguageEn, language == QLatin1String("0") ? "0" : "1");
        restore({items::kFirstStartLanguage});
        store->UpdataItemCurValue(items::kLanguageChosen, QStringLiteral("1"));
        restore({items::kStartupScreen, items::kManufacturerLogo, items::kHdcpStatus});
        break;
    case items::kSaveUserData: {
        restore({items::kFirstStartLanguage, items::kCommunicationMode, items::kNetMode, items::kIpAddress,
                 items::kSubnetMask, items::kGateway, items::kFnFunction});
        choose(items::kFnSynchronization, "0");
        bool ok = false;
        const int fn = kept.values.value(items::kFnFunction).toInt(&ok);
        if (ok && fn >= 0 && fn <= 4)
            choose(items::kFnSynchronization + fn, "1");
        store->UpdataItemCurChoice(items::kLanguageEn, kept.choiceEn);
        store->UpdataItemCurChoice(items::kLanguageZh, kept.choiceZh);
        store->UpdataItemCurValue(items::kLanguageChosen, QStringLiteral("1"));
        restore({items::kStartupScreen, items::kManufacturerLogo, items::kHdcpStatus});
        break;
    }
    default:
        removeOsdPictures();
        if (language == QLatin1String("0") || language == QLatin1String("1")) {
            choose(items::kLanguageZh, language == QLatin1String("0") ? "1" : "0");
            choose(items::kLanguageEn, language == QLatin1String("0") ? "0" : "1");
        }
        restore({items::kFirstStartLanguage});
        store->UpdataItemCurValue(items::kLanguageChosen, QStringLiteral("1"));
        restore({items::kStartupScreen, items::kManufacturerLogo});
        set_pc_connect_priority(1);
        break;
    }

    if (index != items::kResetAll && GetParaFromIndex(items::kWorkingMode) == QLatin1String("2")) {
        // A sending card shows the main layer alone, full screen, from the mosaic or the second DVI input.
        store->updataMenuItem(items::kMainLayerSource, source);
        const auto disable = [store](std::initializer_list<int> items) {
            for (int item : items)
                store->UpdataItemEnable(mi(item), false);
        };
        disable({items::kOutputFrameRateOption, items::kMainLayerStatus});
        store->UpdataItemCurValue(items::kMainLayerStatus, QStringLiteral("1"));
        disable({items::kMainLayerScaling});
        store->UpdataItemCurValue(items::kMainLayerScaling, QStringLiteral("1"));
        disable({items::kMainLayerWidth, items::kMainLayerHeight, items::kMainLayerPriority, items::kMainLayerCropEntry,
                 items::kMainLayerOpacity, items::kPip1Entry, items::kPip2Entry, items::kLayout, items::kMosaicEntry,
                 items::kPresetSettingsEntry, items::kImageMosaicEntry, items::kTransition});
        store->UpdataItemCurValue(items::kTransition, QStringLiteral("1"));
        disable({items::kTransitionDuration, items::kFnHdmiOutput, items::kSyncSource, items::kHdmiOutputEntry,
                 items::kMode3DEntry, items::kMosaicBackup});
        choose(items::kVideoController, "0");
        choose(items::kFiberConverter, "0");
        choose(items::kSendingCard, "1");
    }
    store->updateActivittyItem();

    if (call.mode != ENUM_MODE_USER_EDIT) {
        emit signal_factory_reset();
        return;
    }
    ZorvUiObject::CallProtocol(QString(), call.index);
    RunDialog(dialogs::kResetting);
    // The FPGA must still answer with its version, and its memory check must pass.
    if (fpgaVersionProbe().isEmpty())
        RunDialog(dialogs::kFpgaNotAnswering);
    else if (fpgaDdrProbe().startsWith(QLatin1Char('0')))
        RunDialog(dialogs::kFpgaDdrCheckError);
    RunDialog(dialogs::kResetDone);
}

void ParaProcess::HiddenMenuBody(BodyCall& call)
{
    if (call.index == items::kClearAllPara) {
        if (m_ResetFlg)
            return;
        m_ResetFlg = true;
        showLogo("logo_zorv.bmp");
        copyOver(factoryFile(), itemFile());
        removeOsdPictures();
        ::sync();
        // The store takes the factory items too: its next rewrite would otherwise put the old ones back.
        call.store->LoadXmlFile(itemFile());
        set_pc_connect_priority(1);
        if (call.mode != ENUM_MODE_USER_EDIT) {
            emit signal_factory_reset();
            return;
        }
        ZorvUiObject::CallProtocol(QString(), items::kResetAll);
        RunDialog(dialogs::kResetting);
        RunDialog(dialogs::kResetDone);
        return;
    }
    if (call.value == call.previous)
        return;
    if (call.index == items::kStartupScreen) {
        showLogo(call.value == QLatin1String("0") ? "logo_hide.bmp" : "logo_zorv.bmp");
        ::sync();
        return;
    }
    if (call.index == items::kManufacturerLogo) {
        const int state = call.value == QLatin1String("0") ? 1 : 0;
        if (m_pMainWindow != nullptr)
            m_pMainWindow->SetDevNameState(state);
        if (m_pMainWindow2 != nullptr)
            m_pMainWindow2->SetDevNameState(state);
    }
}

} // namespace ZORV
