// The language switch with the panel's own translations (the .qm files lrelease builds from our .ts files,
// installed in the device root): the marks, the translation that replaces the one installed, every row and page
// reading its texts again, the language page closing; a missing or empty file.

#include "modeharness.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

using namespace zorv::fpxtest;
using ZORV::ENUM_MenuIndex;
using ZORV::ENUM_MODE_USER_EDIT;

ENUM_MenuIndex item(int index) { return static_cast<ENUM_MenuIndex>(index); }

const char* const kConfig = "/usr/zorv/etc/fpx/config/";

QString tr(const char* key) { return QCoreApplication::translate("MainWindow", key); }

class Language : public ModeHarness {
protected:
    void SetUp() override
    {
        ModeHarness::SetUp();
        for (const char* lang : {"EN", "ZH"}) {
            const QString file = QStringLiteral("fpx_%1.qm").arg(lang);
            ASSERT_TRUE(QFile::copy(QStringLiteral(FPX_QM_DIR "/") + file, path(file)));
        }
        for (int r : {145, 146, 72})
            row(r);
        page(40);
        page(23);
        page(40).show();
    }
    QString path(const QString& file) const { return QString::fromStdString(root->at(kConfig)) + file; }
    void marked(const char* english) // the language of the marks
    {
        store->UpdataItemCurChoice(item(1070), QString(english[0]));
        store->UpdataItemCurChoice(item(1071), english[0] == '1' ? "0" : "1");
    }
    void choose(int index) { processor->SetParaToXml("", item(index), ENUM_MODE_USER_EDIT); }
    std::string marks() { return (record(1070).Choice + record(1071).Choice).toStdString(); }
    int translators() { return processor->findChildren<QTranslator*>().size(); }
};

struct SwitchCase {
    const char* name;
    const char* before;  // the mark of English
    int chosen;
    const char* missing; // a file taken away, "" none
    const char* installedBefore; // the translation installed before, "" none
    const char* log;
    const char* marksAfter;
    const char* text; // what "Preset3" reads as afterwards
    bool closes;
};

std::ostream& operator<<(std::ostream& os, const SwitchCase& c) { return os << c.name; }

const SwitchCase kCases[] = {
    {"ChineseToEnglish", "0", 1070, "", "fpx_ZH.qm", "install qm succeed!", "10", "Preset 3", true},
    {"EnglishToChinese", "1", 1071, "", "fpx_EN.qm", "install qm succeed!", "01", "场景3", true},
    {"EnglishAlreadyActive", "1", 1070, "", "fpx_EN.qm", "now is en!", "10", "Preset 3", false},
    {"ChineseAlreadyActive", "0", 1071, "", "fpx_ZH.qm", "now is zh!", "01", "场景3", false},
    {"EnglishFileMissing", "0", 1070, "fpx_EN.qm", "fpx_ZH.qm", "load qm failed!", "10", "场景3", true},
    {"ChineseFileMissingAtTheFirstSwitch", "1", 1071, "fpx_ZH.qm", "", "load qm failed!", "01", "Preset3", true},
};

class LanguageSwitch : public Language, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LanguageSwitch, MarksTranslationRowsAndPage)
{
    const SwitchCase& c = GetParam();
    marked(c.before);
    if (QString(c.installedBefore).size() > 0) {
        ASSERT_TRUE(processor->InstallTranslation(path(c.installedBefore)));
    }
    if (QString(c.missing).size() > 0) {
        ASSERT_TRUE(QFile::remove(path(c.missing)));
    }
    clearLogs();
    LogCapture log;

    choose(c.chosen);

    EXPECT_TRUE(log.contains(c.log));
    EXPECT_EQ(c.marksAfter, marks());
    EXPECT_EQ(c.text, tr("Preset3"));
    EXPECT_EQ(c.closes, !page(40).isVisible());
    if (!c.closes) {
        EXPECT_TRUE(row(145).log.calls().isEmpty());
        EXPECT_TRUE(page(23).log.calls().isEmpty());
        return;
    }
    // The two rows of the page take their marks, then every row and page reads its texts again.
    EXPECT_EQ((QStringList {"SetParaEntry(1070,,2)", "SetParaEntry(-1,,0)"}), row(145).log.calls());
    EXPECT_EQ((QStringList {"SetParaEntry(1071,,2)", "SetParaEntry(-1,,0)"}), row(146).log.calls());
    EXPECT_EQ(QStringList {"SetParaEntry(-1,,0)"}, row(72).log.calls());
    EXPECT_EQ(QStringList {"SetParaEntry(-1,,0)"}, page(23).log.calls());
    EXPECT_EQ((QStringList {"SetParaEntry(-1,,0)", "Esc()"}), page(40).log.calls());
    EXPECT_TRUE(sent().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageSwitch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

TEST_F(Language, EachSwitchReplacesTheTranslationInstalledBefore)
{
    marked("0");
    for (int round = 0; round < 3; ++round) {
        choose(1070);
        EXPECT_EQ("Preset 3", tr("Preset3")) << round;
        EXPECT_EQ(1, translators()) << round;
        choose(1071);
        EXPECT_EQ("场景3", tr("Preset3")) << round;
        EXPECT_EQ(1, translators()) << round;
    }
}

TEST_F(Language, ATranslationWithoutTextsIsRefusedAndTheOneBeforeKept)
{
    marked("0");
    ASSERT_TRUE(processor->InstallTranslation(path("fpx_ZH.qm")));
    // A file of the translation format that holds no text: it loads, and the application refuses it.
    QFile empty(path("fpx_EN.qm"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const unsigned char magic[] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                   0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
    empty.write(reinterpret_cast<const char*>(magic), sizeof magic);
    empty.close();
    LogCapture log;
    choose(1070);
    EXPECT_TRUE(log.contains("install qm failed!"));
    EXPECT_EQ("场景3", tr("Preset3"));
    EXPECT_EQ(1, translators());
    EXPECT_EQ("10", marks());
    EXPECT_FALSE(page(40).isVisible());
}

} // namespace
