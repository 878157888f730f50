// The rows' texts through the panel's translations: text keys, option labels and state words in both
// languages, a text without a translation as stored, and a change of language shown at the next refresh.

#include "rowharness.h"

#include "typeapplyreset.h"
#include "typebutton.h"
#include "typeipadjust.h"
#include "typemosaic.h"
#include "typestringcombox.h"
#include "typetwostringcombox.h"

#include <QCoreApplication>
#include <QTranslator>

#include <ostream>

namespace {

using namespace zorv::fpxtest;
using namespace ZORV;

// One row per case: the table item, the factory for its widget and the texts expected in each
// language. The expected strings are in the form shownTexts gives, the visible texts in order with
// a bar between them.
struct TranslationCase {
    const char* name;
    int item;
    std::function<ZorvUiObject*(RowTest&, int)> make;
    QString english;
    QString chinese;
};

void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

class RowTranslation : public RowTest, public ::testing::WithParamInterface<TranslationCase> {
protected:
    // The translator goes before the base tears down, so no language stays installed for the rest
    // of the teardown or for the next case.
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_translator);
        RowTest::TearDown();
    }
    // The same translator object serves both languages, so it is taken out before it is loaded
    // again. It is installed even when the load fails; the returned flag lets the test stop there.
    bool install(const char* language)
    {
        QCoreApplication::removeTranslator(&m_translator);
        const bool loaded = m_translator.load(QString(FPX_QM_DIR "/fpx_%1.qm").arg(language));
        QCoreApplication::installTranslator(&m_translator);
        return loaded;
    }
    QTranslator m_translator;
};

TEST_P(RowTranslation, ShowsTheTextsOfTheLanguage)
{
    const TranslationCase& c = GetParam();
    processor->useTable(c.item);
    ASSERT_TRUE(install("EN"));
    ZorvUiObject* row = c.make(*this, c.item);
    EXPECT_EQ(c.english, shownTexts(row));
    ASSERT_TRUE(install("ZH"));
    // The row is kept, not made again. The call with index -1 and an empty text serves only as the
    // refresh, so the Chinese texts must come from translating anew what the row has stored.
    row->SetParaEntry(mi(-1), "", ENUM_MODE_STORE_ONLY);
    EXPECT_EQ(c.chinese, shownTexts(row)) << "the next refresh shows the new language";
}

// Some texts must survive the change of language: in HotBackup the N/A is translated while HDMI1
// stays.
const TranslationCase kTranslationCases[] = {
    {"PresetSlot", 1026, RowTest::kind<typebutton>(), "Preset 1|Blank", QString::fromUtf8("场景1|空")},
    {"ReversedOption", 2374, RowTest::kind<typestringcombox>(), "Addressing|Manual",
     QString::fromUtf8("获取方式|手动")},
    {"InputNamesAreNotTranslated", 2101, RowTest::kind<typestringcombox>(), "Input Source|DVI1",
     QString::fromUtf8("输入源|DVI1")},
    {"ButtonPair", 2378, RowTest::kind<typeapplyreset>(), "Apply|Net Reset",
     QString::fromUtf8("应用|网络复位")},
    {"HotBackup", 2341, RowTest::kind<typetwostringcombox>(), "HDMI1|N/A", QString::fromUtf8("HDMI1|无")},
    {"Address", 2376, RowTest::kind<typeipadjust>(), "Subnet Mask|255|.|255|.|255|.|0",
     QString::fromUtf8("子网掩码|255|.|255|.|255|.|0")},
    {"Mosaic", 3074, RowTest::kind<typemosaic>(), "Total Resolution\r\n3840x1080|DVI1|HDMI2",
     QString::fromUtf8("总分辨率\r\n3840x1080|DVI1|HDMI2")},
};

INSTANTIATE_TEST_SUITE_P(Rows, RowTranslation, ::testing::ValuesIn(kTranslationCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
