// The ten presets (items 1026 to 1035): entering a preset row opens the scene choice (save, load, clear, copy
// to); the operation goes to the device as item 1036 to 1039 and shows in the preset records (state, icon, name).
// Copy to opens the copy-target list (page 24), where entering a preset picks the target.

#include "paraprocess.h"

#include "keyevent.h"
#include "keypadevent.h"
#include "menuanalysis.h"
#include "menupageaccess.h"
#include "paraprocess_steps.h"
#include "zorvuiobject.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QPointer>


namespace ZORV {

namespace {

using namespace steps;

constexpr unsigned kNoPreset = 255;

const QString kBlank = QStringLiteral("Blank");
const QString kSavedState = QStringLiteral("Saved");
const QString kUsed = QStringLiteral("Used");
const QString kUsedIcon = QStringLiteral(":/resource/image/sceneSetting/sceneused.png");
const QString kUnusedIcon = QStringLiteral(":/resource/image/sceneSetting/sceneunused.png");

ENUM_MenuIndex presetItem(int k) { return itemRows::kPresets[k].item; }

void refreshPresetRows(int k)
{
    for (const ItemRow shown : {itemRows::kPresetCopyTargets[k], itemRows::kPresets[k]}) {
        if (ZorvUiObject* r = rowObject(shown.row))
            r->UpdateALLUI(shown.item);
    }
}

// Gives the preset that "copy to" disabled as the copy source back its row as soon as the copy-target list is
// left, whether a copy was made or not: else it would stay disabled, in the item file too.
class CopyListGuard : public QObject {
public:
    static constexpr const char* kName = "copyListGuard";

    explicit CopyListGuard(QWidget* page) : QObject(page)
    {
        setObjectName(QLatin1String(kName));
        page->installEventFilter(this);
    }
    static CopyListGuard* of(QWidget* page)
    {
        auto* guard = dynamic_cast<CopyListGuard*>(page->findChild<QObject*>(QLatin1String(kName)));
        return guard != nullptr ? guard : new CopyListGuard(page);
    }

    void disabled(int k) { m_source = k; }
    void release()
    {
        const int k = m_source;
        m_source = -1;
        auto* store = dynamic_cast<MenuAnalysis*>(ZorvObject::GetObjectFromPool(ENUM_MENUANALYSIS));
        if (k < 0 || store == nullptr)
            return;
        store->UpdataItemEnable(presetItem(k), true);
        if (ZorvUiObject* r = rowObject(itemRows::kPresetCopyTargets[k].row))
            r->UpdateALLUI(presetItem(k));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == parent())
            release();
        return false;
    }

private:
    int m_source = -1;
};

// One run of the preset body for preset k.
class PresetRun {
public:
    PresetRun(ParaProcess& p, MenuAnalysis* store, int k) : m_p(p), m_store(store), m_k(k) {}

    // Each answers whether the body ends with the standard forwarding of the preset's row.
    bool save();
    bool load();
    bool clear();
    void copyTo(QWidget* copyPage);
    void copy(QWidget* copyPage);

    bool english = false;

private:
    ST_ItemInfo record(int k)
    {
        ST_ItemInfo r;
        m_store->GetMenuItem(presetItem(k), r);
        return r;
    }
    void store(int k, ST_ItemInfo r)
    {
        m_store->updataMenuItem(presetItem(k), r);
        refreshPresetRows(k);
    }
    // The preset's translated name and "?", a blank in front in English.
    QString confirmation(int k)
    {
        const QString name = QCoreApplication::translate("MainWindow", record(k).Tag.toUtf8().constData());
        return (english ? QStringLiteral(" ") : QString()) + name + QLatin1Char('?');
    }
    // Runs the box; false (logged) when it could not be made, and so the body stops.
    bool run(int key, const QString& text, int* answer = nullptr)
    {
        const int a = m_p.RunDialog(mi(key), text);
        if (a < 0) {
            qDebug() << "qDialog create faild! index:" << key;
            return false;
        }
        if (answer != nullptr)
            *answer = a;
        return true;
    }
    bool confirmed(int key, int k)
    {
        int answer = 0;
        return run(key, confirmation(k), &answer) && answer != 0;
    }
    bool waitThen(int key) { return run(dialogs::kWaiting, QString()) && run(key, QString()); }
    static void send(int item, const QString& text) { ZorvUiObject::CallProtocol(text, mi(item)); }

    ParaProcess& m_p;
    MenuAnalysis* m_store;
    const int m_k;
};

bool PresetRun::save()
{
    if (record(m_k).strCurValue == kSavedState && !confirmed(dialogs::kCoverPreset, m_k))
        return false;
    send(items::kPresetSave, QString::number(m_k));
    if (!waitThen(dialogs::kPresetSaved))
        return false;
    ST_ItemInfo r = record(m_k);
    r.strCurValue = kSavedState;
    store(m_k, r);
    return true;
}

bool PresetRun::load()
{
    send(items::kPresetLoad, QString::number(m_k));
    if (!waitThen(dialogs::kPresetLoaded))
        return false;
    ST_ItemInfo r = record(m_k);
    r.Icon = kUsedIcon;
    r.strCurValue = kUsed;
    store(m_k, r);
    const auto inUse = static_cast<unsigned>(m_p.GetParaFromIndex(items::kPresetInUse).toInt() & 0xFF);
    if (inUse == static_cast<unsigned>(m_k))
        return true;
    if (inUse < static_cast<unsigned>(items::kPresets)) { // 255 none; a number beyond the ten names no preset
        ST_ItemInfo before = record(static_cast<int>(inUse));
        before.Icon = kUnusedIcon;
        before.strCurValue = kSavedState;
        store(static_cast<int>(inUse), before);
    }
    m_p.SaveProcessData(QString::number(m_k), items::kPresetInUse);
    return true;
}

bool PresetRun::clear()
{
    if (!confirmed(dialogs::kClearPresetConfirm, m_k))
        return false;
    send(items::kPresetClear, QString::number(m_k));
    if (!waitThen(dialogs::kPresetCleared))
        return false;
    ST_ItemInfo r = record(m_k);
    r.strCurValue = kBlank;
    if (m_p.GetParaFromIndex(items::kPresetInUse) == QString::number(m_k)) {
        r.Icon = kUnusedIcon;
        m_p.SaveProcessData(QString::number(kNoPreset), items::kPresetInUse);
    }
    r.Tag = QStringLiteral("Preset%1").arg(m_k + 1);
    m_p.m_aucSceneState[static_cast<size_t>(m_k)] = 0; // its stored name is gone with it
    store(m_k, r);
    return true;
}

void PresetRun::copyTo(QWidget* copyPage)
{
    ParaProcess::m_CopySceneNum = m_k;
    m_store->UpdataItemEnable(presetItem(m_k), false);
    if (ZorvUiObject* r = rowObject(itemRows::kPresetCopyTargets[m_k].row))
        r->UpdateALLUI(presetItem(m_k));
    CopyListGuard::of(copyPage)->disabled(m_k);
    QWidget* presetPage = ZorvObject::GetObjectFromPool(pages::kPresetSettings);
    if (presetPage == nullptr)
        return;
    auto* page = dynamic_cast<MenuPageAccess*>(copyPage);
    if (page != nullptr)
        page->SetParentPage(presetPage);
    presetPage->hide();
    if (page != nullptr)
        page->LeaveEditingAtFirstRow();
    copyPage->show();
    KeyEvent::LightNumber(false);
}

void PresetRun::copy(QWidget* copyPage)
{
    const int s = ParaProcess::m_CopySceneNum;
    const int t = m_k;
    if (s < 0 || s >= items::kPresets) {
        qDebug() << "no copy source:" << s;
        return;
    }
    if (record(t).strCurValue == kSavedState && !confirmed(dialogs::kCoverPreset, t))
        return;
    send(items::kPresetCopy, QStringLiteral("%1_%2").arg(s).arg(t));
    ST_ItemInfo target = record(t);
    if (m_p.m_aucSceneState[static_cast<size_t>(s)] != 0) {
        target.Tag = record(s).Tag;
        m_p.m_aucSceneState[static_cast<size_t>(t)] = 1;
    }
    target.strCurValue = kSavedState;
    store(t, target);
    if (!waitThen(dialogs::kPresetCopied))
        return;
    CopyListGuard::of(copyPage)->release();
    if (ZorvObject::GetObjectFromPool(pages::kPresetSettings) != nullptr)
        QCoreApplication::postEvent(copyPage, new KeypadEvent(KEY_RELEASE, KEY_ESC, 1, false));
}

// The copy-target page, built and registered the first time it is needed; null when it cannot be had.
QWidget* copyTargetPage()
{
    ZorvObject* page = ZorvObject::GetObjectFromPool(pages::kPresetCopyTo);
    if (dynamic_cast<MenuPageAccess*>(page) != nullptr)
        return page;
    page = buildPage(pages::kPresetCopyToConfig);
    if (page == nullptr)
        return nullptr;
    if (!ZorvObject::CreateObjectToPool(pages::kPresetCopyTo, page)) {
        delete page;
        return nullptr;
    }
    return page;
}

} // namespace

void ParaProcess::PresetBody(BodyCall& call)
{
    const int k = call.index - items::kPreset1;
    ST_ItemInfo preset;
    GetInfoFromIndex(call.index, preset);
    QWidget* copyPage = copyTargetPage();
    if (copyPage == nullptr)
        return;
    ST_ItemInfo language;
    GetInfoFromIndex(items::kLanguageEn, language);
    PresetRun run(*this, call.store, k);
    run.english = language.Choice == SELECTED;
    if (QApplication::activeWindow() == copyPage) {
        run.copy(copyPage);
        return;
    }

    SceneChoice choice;
    choice.title = preset.Tag;
    const char* const icons[] = {"save", "load", "delete", "copy"};
    const char* const labels[] = {"Save", "Load", "Clear", "CopyTo"};
    for (int i = 0; i < 4; ++i) {
        choice.icons[i] = QStringLiteral(":/resource/image/sceneSetting/%1.png").arg(QLatin1String(icons[i]));
        choice.labels[i] = QLatin1String(labels[i]);
    }
    if (preset.strCurValue == kBlank) {
        qDebug() << "kongbai";
        choice.disabled = QStringLiteral("2.3.4"); // nothing to load, clear or copy
        choice.first = 1;
    } else {
        choice.first = 2;
    }
    DialogRunner* runner = dialogRunner();
    if (runner == nullptr)
        qDebug() << "PresetBody: no dialog runner, the scene choice is not shown";
    const int operation = runner != nullptr ? runner->RunScene(this, choice) : 0;
    bool forward = false;
    switch (operation) {
    case 1:
        forward = run.save();
        break;
    case 2:
        forward = run.load();
        break;
    case 3:
        forward = run.clear();
        break;
    case 4:
        run.copyTo(copyPage);
        break;
    default:
        break; // left with ESC
    }
    if (forward)
        standardForwarding(call, itemRows::kPresets[k].row);
}

} // namespace ZORV
