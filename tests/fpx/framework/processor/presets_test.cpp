// Presets: the scene choice with what it offers, save, load, clear and copy with their confirmations, sends,
// message boxes and preset records; the copy-target list and the copy source given back when the list is left.

#include "menudirectory.h"
#include "modeharness.h"

#include "keyevent.h"

#include <QApplication>
#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_USER_EDIT;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

const QString kUsedIcon = ":/resource/image/sceneSetting/sceneused.png";
const QString kUnusedIcon = ":/resource/image/sceneSetting/sceneunused.png";

// The ten presets as text: B blank, S saved, U used (with the used icon), preset 1 first.
class Presets : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        for (int r = 72; r <= 91; ++r)
            row(r);
        builder = std::make_unique<FakeMenuBuilder>();
        ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_DIRECTORY_ENGINEER, builder.get());
        page(23).show();
    }
    void TearDown() override
    {
        ZORV::ParaProcess::m_CopySceneNum = 0;
        ModeHarness::TearDown();
        builder.reset();
    }
    void setPresets(const char* states)
    {
        for (int k = 0; k < 10; ++k) {
            ZORV::ST_ItemInfo r = record(1026 + k);
            r.strCurValue = states[k] == 'B' ? "Blank" : states[k] == 'S' ? "Saved" : "Used";
            r.Icon = states[k] == 'U' ? kUsedIcon : kUnusedIcon;
            store->updataMenuItem(item(1026 + k), r);
        }
    }
    std::string presets()
    {
        std::string s;
        for (int k = 0; k < 10; ++k) {
            const ZORV::ST_ItemInfo r = record(1026 + k);
            s += r.strCurValue == "Blank" ? 'B' : r.strCurValue == "Saved" ? 'S' : r.strCurValue == "Used" ? 'U' : '?';
        }
        return s;
    }
    std::string icons()
    {
        std::string s;
        for (int k = 0; k < 10; ++k)
            s += record(1026 + k).Icon == kUsedIcon ? 'u' : '.';
        return s;
    }
    // Enters preset k as its row does: the preset's own state as the value.
    void enter(int k) { processor->SetParaToXml(record(1026 + k).strCurValue, item(1026 + k), ENUM_MODE_USER_EDIT); }
    FakePage& copyPage() { return *builder->built.at(0); }

    std::unique_ptr<FakeMenuBuilder> builder;
};

struct PresetCase {
    const char* name;
    const char* before;  // the ten presets
    int inUse;           // 3394 before
    int k;               // the preset entered
    int operation;       // the scene choice's answer
    int confirm;         // the answer of the confirmation, when one is asked
    const char* scene;   // the scene choice as it was offered: disabled options and the option focused
    QStringList sent;
    QStringList shown;
    const char* after;
    const char* iconsAfter;
    int inUseAfter;
};

std::ostream& operator<<(std::ostream& os, const PresetCase& c) { return os << c.name; }

const PresetCase kCases[] = {
    {"ABlankPresetOffersOnlySave", "BBBBBBBBBB", 255, 0, 0, 1, "2.3.4,1", {}, {}, "BBBBBBBBBB", "..........", 255},
    {"AStoredPresetOffersAllWithLoadFirst", "SSBBBBBBBB", 255, 1, 0, 1, ",2", {}, {}, "SSBBBBBBBB", "..........", 255},
    {"SaveOntoABlankOne", "BBBBBBBBBB", 255, 2, 1, 1, "2.3.4,1", {"2@1036", "Blank@1028"},
     {"Waiting", "PresetSaveSucceed"}, "BBSBBBBBBB", "..........", 255},
    {"SaveOverAStoredOneConfirmed", "BBSBBBBBBB", 255, 2, 1, 1, ",2", {"2@1036", "Saved@1028"},
     {"IfCoverPreset", "Waiting", "PresetSaveSucceed"}, "BBSBBBBBBB", "..........", 255},
    {"SaveOverAStoredOneRefused", "BBSBBBBBBB", 255, 2, 1, 0, ",2", {}, {"IfCoverPreset"}, "BBSBBBBBBB",
     "..........", 255},
    {"LoadWhileAnotherIsUsed", "BSBBUBBBBB", 4, 1, 2, 1, ",2", {"1@1037", "Saved@1027"},
     {"Waiting", "PresetLoadSucceed"}, "BUBBSBBBBB", ".u........", 1},
    {"LoadWithNoneUsed", "BSBBBBBBBB", 255, 1, 2, 1, ",2", {"1@1037", "Saved@1027"},
     {"Waiting", "PresetLoadSucceed"}, "BUBBBBBBBB", ".u........", 1},
    {"LoadTheUsedOneAgain", "BBBBUBBBBB", 4, 4, 2, 1, ",2", {"4@1037", "Used@1030"},
     {"Waiting", "PresetLoadSucceed"}, "BBBBUBBBBB", "....u.....", 4},
    {"LoadWithAnInUseNumberOfNoPreset", "BSBBBBBBBB", 77, 1, 2, 1, ",2", {"1@1037", "Saved@1027"},
     {"Waiting", "PresetLoadSucceed"}, "BUBBBBBBBB", ".u........", 1},
    {"ClearTheUsedOne", "BBBBUBBBBB", 4, 4, 3, 1, ",2", {"4@1038", "Used@1030"},
     {"DeletePresetConfirm", "Waiting", "PresetDeleteSucceed"}, "BBBBBBBBBB", "..........", 255},
    {"ClearAStoredOne", "BBSBUBBBBB", 4, 2, 3, 1, ",2", {"2@1038", "Saved@1028"},
     {"DeletePresetConfirm", "Waiting", "PresetDeleteSucceed"}, "BBBBUBBBBB", "....u.....", 4},
    {"ClearRefused", "BBSBBBBBBB", 255, 2, 3, 0, ",2", {}, {"DeletePresetConfirm"}, "BBSBBBBBBB", "..........",
     255},
    {"LeftWithEsc", "SSSSSSSSSS", 255, 5, 0, 1, ",2", {}, {}, "SSSSSSSSSS", "..........", 255},
};

class PresetOperations : public Presets, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetOperations, SendsShowsAndRecords)
{
    const PresetCase& c = GetParam();
    setPresets(c.before);
    set(3394, QString::number(c.inUse));
    dialogs->sceneAnswers = {c.operation};
    dialogs->answers.insert("IfCoverPreset", c.confirm);
    dialogs->answers.insert("DeletePresetConfirm", c.confirm);
    clearLogs();

    enter(c.k);

    EXPECT_EQ((QStringList {QStringLiteral("Scene(Preset%1,%2)").arg(c.k + 1).arg(c.scene)}),
              dialogs->log.calls().filter("Scene("));
    EXPECT_EQ(c.sent, sent());
    EXPECT_EQ(c.shown, shown());
    EXPECT_EQ(c.after, presets());
    EXPECT_EQ(c.iconsAfter, icons());
    EXPECT_EQ(QString::number(c.inUseAfter), value(3394));
    EXPECT_EQ(0, dialogs->alive());
}

INSTANTIATE_TEST_SUITE_P(Table, PresetOperations, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PresetCase>& i) { return std::string(i.param.name); });

TEST_F(Presets, TheSceneChoiceShowsTheFourOperationsUnderThePresetsName)
{
    ZORV::ST_ItemInfo r = record(1027);
    r.Tag = "Lobby";
    r.strCurValue = "Saved";
    store->updataMenuItem(item(1027), r);
    enter(1);
    const ZORV::SceneChoice& s = dialogs->lastScene;
    EXPECT_EQ("Lobby", s.title);
    const char* icons[] = {"save", "load", "delete", "copy"};
    const char* labels[] = {"Save", "Load", "Clear", "CopyTo"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QStringLiteral(":/resource/image/sceneSetting/%1.png").arg(icons[i]), s.icons[i]);
        EXPECT_EQ(labels[i], s.labels[i]);
    }
}

TEST_F(Presets, ASaveAndItsRowsRefreshTheCopyRowAndThePresetRowAndThePresetRowForwards)
{
    dialogs->sceneAnswers = {1};
    enter(3);
    EXPECT_EQ(QStringList {"UpdateALLUI(1029)"}, row(85).log.calls());
    EXPECT_EQ(QStringList {"UpdateALLUI(1029)"}, row(75).log.calls());
    EXPECT_EQ("Saved", record(1029).strCurValue);
}

struct ConfirmCase {
    const char* name;
    bool english;
    bool translated; // the panel's English translation installed
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const ConfirmCase& c) { return os << c.name; }

const ConfirmCase kConfirm[] = {
    {"ChineseUntranslatedName", false, false, "IfCoverPreset:Preset3?"},
    {"EnglishPutsABlankInFront", true, false, "IfCoverPreset: Preset3?"},
    {"EnglishTranslatedName", true, true, "IfCoverPreset: Preset 3?"},
};

class Confirmation : public Presets, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(Confirmation, TheSecondTextIsTheTranslatedNameAndAQuestionMark)
{
    const ConfirmCase& c = GetParam();
    if (c.translated) {
        ASSERT_TRUE(processor->InstallTranslation(QStringLiteral(FPX_QM_DIR "/fpx_EN.qm")));
    }
    store->UpdataItemCurChoice(item(1070), c.english ? "1" : "0");
    setPresets("BBSBBBBBBB");
    dialogs->sceneAnswers = {1};
    dialogs->answers.insert("IfCoverPreset", 0);
    enter(2);
    EXPECT_EQ(QStringList {c.text}, dialogs->texts);
}

INSTANTIATE_TEST_SUITE_P(Table, Confirmation, ::testing::ValuesIn(kConfirm),
                         [](const ::testing::TestParamInfo<ConfirmCase>& i) { return std::string(i.param.name); });

TEST_F(Presets, ABoxThatCannotBeMadeStopsTheOperationWhereItStands)
{
    ZORV::g_dialogConfig[item(3105)].flag = false; // PresetSaveSucceed
    LogCapture log;
    dialogs->sceneAnswers = {1};
    enter(2);
    EXPECT_EQ(QStringList {"2@1036"}, sent()); // what was sent stays sent
    EXPECT_EQ("Blank", record(1028).strCurValue);
    EXPECT_TRUE(log.contains("qDialog create faild! index: 3105"));
}

TEST_F(Presets, ClearingGivesThePresetItsDefaultNameAndForgetsItsOwnName)
{
    setPresets("SSBBBBBBBB");
    ZORV::ST_ItemInfo r = record(1026);
    r.Tag = "Lobby";
    store->updataMenuItem(item(1026), r);
    processor->m_aucSceneState[0] = 1;
    dialogs->sceneAnswers = {3};
    enter(0);
    EXPECT_EQ("Preset1", record(1026).Tag);
    EXPECT_EQ(0, processor->m_aucSceneState[0]);
}

// ---------------------------------------------------------------------------------------------------------------
// Copy to

TEST_F(Presets, CopyToDisablesTheSourceAndOpensTheCopyList)
{
    setPresets("SBBBBBBBBB");
    dialogs->sceneAnswers = {4};
    KeyEvent::LightNumber(true);
    enter(0);
    ASSERT_EQ(1u, builder->built.size());
    EXPECT_EQ(QStringList {"buildMenu(26)"}, builder->log.calls());
    EXPECT_EQ(&copyPage(), ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(24)));
    EXPECT_EQ(0, ZORV::ParaProcess::m_CopySceneNum);
    EXPECT_FALSE(record(1026).Enable);
    EXPECT_EQ(QStringList {"UpdateALLUI(1026)"}, row(82).log.calls());
    EXPECT_EQ((QStringList {"SetParentPage(23)", "LeaveEditingAtFirstRow()"}), copyPage().log.calls());
    EXPECT_TRUE(copyPage().isVisible());
    EXPECT_FALSE(page(23).isVisible());
    EXPECT_EQ(std::string(16, '0'), leds()); // the number keys' lighting is off
    EXPECT_TRUE(sent().isEmpty());

    // The list is built once.
    copyPage().hide();
    dialogs->sceneAnswers = {4};
    enter(0);
    EXPECT_EQ(1u, builder->built.size());
}

class CopyTarget : public Presets {
protected:
    // Copy to from preset s, then preset t entered on the copy list.
    void copy(int s, int t)
    {
        dialogs->sceneAnswers = {4};
        enter(s);
        QApplication::setActiveWindow(&copyPage());
        ASSERT_EQ(&copyPage(), QApplication::activeWindow());
        clearLogs();
        copyPage().log.clear();
        enter(t);
    }
};

TEST_F(CopyTarget, TheTargetIsSavedTheSourceGivenBackAndThePanelReturnsToThePresetPage)
{
    setPresets("SBBBBBBBBB");
    copy(0, 3);
    EXPECT_EQ(QStringList {"0_3@1039"}, sent());
    EXPECT_EQ((QStringList {"Waiting", "PresetCopySucceed"}), shown());
    EXPECT_EQ("SBBSBBBBBB", presets());
    EXPECT_EQ("Preset4", record(1029).Tag); // the source has no name of its own
    EXPECT_TRUE(record(1026).Enable);
    EXPECT_EQ(QStringList {"UpdateALLUI(1026)"}, row(82).log.calls());
    EXPECT_TRUE(waitFor([this] { return !copyPage().isVisible(); }));
    EXPECT_EQ((QStringList {"Key(1,35)", "Esc(key)"}), copyPage().log.calls());
    EXPECT_TRUE(page(23).isVisible());
}

TEST_F(CopyTarget, TheTargetTakesTheSourcesOwnName)
{
    setPresets("SBBBBBBBBB");
    ZORV::ST_ItemInfo r = record(1026);
    r.Tag = "Lobby";
    store->updataMenuItem(item(1026), r);
    processor->m_aucSceneState[0] = 1;
    copy(0, 3);
    EXPECT_EQ("Lobby", record(1029).Tag);
    EXPECT_EQ(1, processor->m_aucSceneState[3]);
}

TEST_F(CopyTarget, AStoredTargetIsOverwrittenOnlyWhenConfirmed)
{
    setPresets("SBBSBBBBBB");
    dialogs->answers.insert("IfCoverPreset", 0);
    copy(0, 3);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ((QStringList {"IfCoverPreset"}), shown());
    EXPECT_EQ("IfCoverPreset:Preset4?", dialogs->texts.value(0));
}

// However the copy list is left, the preset that was disabled as the copy source is enabled again, in the store
// and so in the item file.
struct LeaveCase {
    const char* name;
    const char* presetsBefore;
    int coverAnswer; // of the overwrite confirmation, when a stored target is picked
    int target;      // -1: the list is left without picking one
};

std::ostream& operator<<(std::ostream& os, const LeaveCase& c) { return os << c.name; }

const LeaveCase kLeave[] = {
    {"LeftWithEscWithoutATarget", "SSBBBBBBBB", 1, -1},
    {"LeftAfterRefusingToOverwrite", "SSBBBBBBBB", 0, 1},
    {"LeftAfterACopy", "SSBBBBBBBB", 1, 2},
};

class LeavingTheCopyList : public CopyTarget, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheCopyList, GivesTheSourceBack)
{
    const LeaveCase& c = GetParam();
    setPresets(c.presetsBefore);
    dialogs->answers.insert("IfCoverPreset", c.coverAnswer);
    if (c.target >= 0) {
        copy(0, c.target);
    } else {
        dialogs->sceneAnswers = {4};
        enter(0);
    }
    if (copyPage().isVisible())
        copyPage().keypadEScEvent(nullptr);
    EXPECT_TRUE(waitFor([this] { return !copyPage().isVisible(); }));
    EXPECT_TRUE(record(1026).Enable);
    store->slot_updateXml(); // the rewrite the timer makes
    QDomDocument file;
    ASSERT_TRUE(file.setContent(
        QByteArray::fromStdString(zorv::test::readFile(root->at("/usr/zorv/etc/fpx/config/config.xml")))));
    QString enable;
    const QDomNodeList items = file.documentElement().elementsByTagName("Items");
    for (int i = 0; i < items.size(); ++i) {
        const QDomElement e = items.at(i).toElement();
        if (e.attribute("Index") == "1026")
            enable = e.firstChildElement("Enable").text();
    }
    EXPECT_EQ("true", enable);
}

INSTANTIATE_TEST_SUITE_P(Table, LeavingTheCopyList, ::testing::ValuesIn(kLeave),
                         [](const ::testing::TestParamInfo<LeaveCase>& i) { return std::string(i.param.name); });

TEST_F(Presets, WithoutACopyListNothingHappens)
{
    builder->fails = true;
    dialogs->sceneAnswers = {1};
    enter(0);
    EXPECT_TRUE(dialogs->log.calls().isEmpty());
    EXPECT_TRUE(sent().isEmpty());

}

TEST_F(Presets, WithoutARegisteredBuilderThePanelsOwnBuildsTheCopyList)
{
    resetRegistry();
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_MENUANALYSIS, store.get());
    ZORV::ZorvObject::CreateObjectToPool(ZORV::ENUM_PARAPROCESS, processor.get());
    dialogs->sceneAnswers = {1};
    enter(0);
    auto* page = dynamic_cast<ZORV::MenuDirectory*>(
        ZORV::ZorvObject::GetObjectFromPool(static_cast<ZORV::ENUM_ObjectIndex>(24)));
    ASSERT_NE(nullptr, page);
    const ZORV::ST_MenuConfig copyList = ZORV::g_config.value(static_cast<ZORV::ENUM_ConfigIndex>(26));
    EXPECT_EQ(copyList.title, page->TitleKey());
    EXPECT_EQ(copyList.items.size(), page->MenuItems().size());
}

} // namespace
