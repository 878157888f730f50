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

constexpr int kSaveIp = 1061;
constexpr int kSaveUserData = 1062;
constexpr int kResetAll = 1063;
constexpr int kCommunicationMode = 1065;
constexpr int kLanguageEn = 1070;
constexpr int kLanguageZh = 1071;
constexpr int kLanguageChosen = 1072;
constexpr int kFirstFn = 2345;
constexpr int kFirstStartLanguage = 3233;
constexpr int kFnFunction = 3208;
constexpr int kClearAll = 3089;
constexpr int kStartupScreen = 3090;
constexpr int kLogo = 3091;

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
    if (index == kCommunicationMode) {
        set_pc_connect_priority(call.value == QLatin1String("0") ? 1 : 0);
        return;
    }
    if (m_ResetFlg)
        return;
    m_ResetFlg = true;
    MenuAnalysis* store = call.store;

    Kept kept;
    for (int item : {1065, 2374, 2375, 2376, 2377, 3088, 3090, 3091, 3208, 3233})
        kept.values[item] = GetParaFromIndex(mi(item));
    store->GetItemCurChoice(mi(kLanguageEn), kept.choiceEn);
    store->GetItemCurChoice(mi(kLanguageZh), kept.choiceZh);
    const auto restore = [&](std::initializer_list<int> items) {
        for (int item : items)
            store->UpdataItemCurValue(mi(item), kept.values.value(item));
    };
    const auto choose = [store](int item, const char* choice) {
        store->UpdataItemCurChoice(mi(item), QLatin1String(choice));
    };
    const QString language = kept.values.value(kFirstStartLanguage);

    // The layer-1 source as a sending card takes it: the mosaic enabled, the source "2".
    ST_ItemInfo source;
    if (index != kResetAll) {
        store->GetMenuItem(mi(2101), source);
        for (int i = 0; i < source.Params.size(); ++i) {
            if (source.Params.value(QString::number(i)) == QLatin1String("MOSAIC"))
                source.Params1[QString::number(i)] = kEnable;
        }
        source.strCurValue = QStringLiteral("2");
    }
    if (index == kSaveIp) {
        qDebug().noquote() << "first_Set_Language" << language << __LINE__;
        removeOsdPictures();
    }

    store->LoadXmlFile(factoryFile());

    switch (index) {
    case kSaveIp:
        restore({1065, 2374, 2375, 2376, 2377});
        choose(kLanguageZh, language == QLatin1String("0") ? "1" : "0");
        choose(kLanguageEn, language == QLatin1String("0") ? "0" : "1");
        restore({3233});
        store->UpdataItemCurValue(mi(kLanguageChosen), QStringLiteral("1"));
        restore({3090, 3091, 3088});
        break;
    case kSaveUserData: {
        restore({3233, 1065, 2374, 2375, 2376, 2377, 3208});
        choose(kFirstFn, "0");
        bool ok = false;
        const int fn = kept.values.value(kFnFunction).toInt(&ok);
        if (ok && fn >= 0 && fn <= 4)
            choose(kFirstFn + fn, "1");
        store->UpdataItemCurChoice(mi(kLanguageEn), kept.choiceEn);
        store->UpdataItemCurChoice(mi(kLanguageZh), kept.choiceZh);
        store->UpdataItemCurValue(mi(kLanguageChosen), QStringLiteral("1"));
        restore({3090, 3091, 3088});
        break;
    }
    default:
        removeOsdPictures();
        if (language == QLatin1String("0") || language == QLatin1String("1")) {
            choose(kLanguageZh, language == QLatin1String("0") ? "1" : "0");
            choose(kLanguageEn, language == QLatin1String("0") ? "0" : "1");
        }
        restore({3233});
        store->UpdataItemCurValue(mi(kLanguageChosen), QStringLiteral("1"));
        restore({3090, 3091});
        set_pc_connect_priority(1);
        break;
    }

    if (index != kResetAll && GetParaFromIndex(mi(3210)) == QLatin1String("2")) {
        // A sending card shows the main layer alone, full screen, from the mosaic or the second DVI input.
        store->updataMenuItem(mi(2101), source);
        const auto disable = [store](std::initializer_list<int> items) {
            for (int item : items)
                store->UpdataItemEnable(mi(item), false);
        };
        disable({2015, 2100});
        store->UpdataItemCurValue(mi(2100), QStringLiteral("1"));
        disable({2102});
        store->UpdataItemCurValue(mi(2102), QStringLiteral("1"));
        disable({2103, 2104, 2107, 2108, 2109, 1005, 1006, 1007, 1018, 6, 7, 1019});
        store->UpdataItemCurValue(mi(1019), QStringLiteral("1"));
        disable({1020, 2346, 2351, 1052, 1056, 2343});
        choose(1067, "0");
        choose(1068, "0");
        choose(1069, "1");
    }
    store->updateActivittyItem();

    if (call.mode != ENUM_MODE_USER_EDIT) {
        emit signal_factory_reset();
        return;
    }
    ZorvUiObject::CallProtocol(QString(), call.index);
    RunDialog(mi(3130));
    // The FPGA must still answer with its version, and its memory check must pass.
    if (fpgaVersionProbe().isEmpty())
        RunDialog(mi(3133));
    else if (fpgaDdrProbe().startsWith(QLatin1Char('0')))
        RunDialog(mi(3132));
    RunDialog(mi(3131));
}

void ParaProcess::HiddenMenuBody(BodyCall& call)
{
    if (call.index == kClearAll) {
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
        ZorvUiObject::CallProtocol(QString(), mi(kResetAll));
        RunDialog(mi(3130));
        RunDialog(mi(3131));
        return;
    }
    if (call.value == call.previous)
        return;
    if (call.index == kStartupScreen) {
        showLogo(call.value == QLatin1String("0") ? "logo_hide.bmp" : "logo_zorv.bmp");
        ::sync();
        return;
    }
    if (call.index == kLogo) {
        const int state = call.value == QLatin1String("0") ? 1 : 0;
        if (m_pMainWindow != nullptr)
            m_pMainWindow->SetDevNameState(state);
        if (m_pMainWindow2 != nullptr)
            m_pMainWindow2->SetDevNameState(state);
    }
}

} // namespace ZORV
