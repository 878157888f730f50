// The byte helpers, the trace sink, the menu bar and the pictures compiled into the panel.

#include "fpxtest.h"

#include "cmenubar.h"
#include "menuconfig.h"
#include "traceout.h"
#include "transport.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include <cstring>
#include <ostream>
#include <set>
#include <string>

namespace {

using namespace zorv::fpxtest;

// ---------------------------------------------------------------------------------------------------------------
// Bytes2String

struct HexCase {
    // Becomes the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // A std::string so that zero bytes can be part of it; such rows pass the length, since a plain
    // literal ends at its first zero.
    std::string bytes;
    int length;
    // The room reported to the function, which may be less than the real 64-byte buffer but must
    // not be more.
    int textSize;
    bool withoutBlanks;
    // Three per byte even without blanks: three bytes return 9 while the text has 6 characters. A
    // refused or empty conversion returns 0.
    int result;
    const char* text;
};

void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }

class HexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexText, WritesTheBytesAsHexadecimalPairs)
{
    const HexCase& c = GetParam();
    std::string source = c.bytes;
    char text[64];
    // With no zero in the buffer, the terminator can only come from Bytes2String; a refused row
    // left untouched would start with x and not match the empty text.
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(c.result, ZORV::Bytes2String(source.data(), c.length, text, c.textSize, c.withoutBlanks));
    EXPECT_STREQ(c.text, text);
}

// Four bytes make 12 characters, yet a size of 13 is refused and 14 accepted: these rows fix the
// limit one above text plus terminator.
const HexCase kHexCases[] = {
    {"ThreeBytesWithBlanks", "\x55\xAA\x0F", 3, 64, false, 9, "55 AA 0F "},
    {"WithoutBlanksStillCountsThreePerByte", "\x55\xAA\x0F", 3, 64, true, 9, "55AA0F"},
    {"FourBytesNeedMoreThanThirteenCharacters", std::string("\x01\x02\x03\x04", 4), 4, 13, false, 0, ""},
    {"FourBytesFitInFourteen", std::string("\x01\x02\x03\x04", 4), 4, 14, false, 12, "01 02 03 04 "},
    {"ZeroBytesGiveAnEmptyText", "\x55", 0, 64, false, 0, ""},
    {"ANegativeLengthGivesAnEmptyText", "\x55", -3, 64, false, 0, ""},
    {"AZeroByteIsWrittenToo", std::string("\x00\xFF", 2), 2, 64, false, 6, "00 FF "},
};

INSTANTIATE_TEST_SUITE_P(Cases, HexText, ::testing::ValuesIn(kHexCases),
                         [](const ::testing::TestParamInfo<HexCase>& info) { return info.param.name; });

TEST(HexTexts, ANullTextOrSourceWritesNothing)
{
    char source[] = "\x01";
    EXPECT_EQ(0, ZORV::Bytes2String(source, 1, nullptr, 64, false));
    // With a null source only the terminator is written: the first x turns into zero and the
    // second stays.
    char text[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(0, ZORV::Bytes2String(nullptr, 1, text, 4, false));
    EXPECT_EQ('\0', text[0]);
    EXPECT_EQ('x', text[1]);
}

// ---------------------------------------------------------------------------------------------------------------
// arrayCopy

struct CopyCase {
    const char* name;
    QByteArray source;
    int sourcePos;
    QByteArray target;
    int targetPos;
    int length;
    bool result;
    QByteArray after;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class ArrayCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ArrayCopy, CopiesARangeAndGrowsTheTarget)
{
    const CopyCase& c = GetParam();
    QByteArray target = c.target;
    const QByteArray shared = target; // a copy that must not change with the target
    EXPECT_EQ(c.result, ZORV::arrayCopy(c.source, c.sourcePos, &target, c.targetPos, c.length));
    EXPECT_EQ(c.after, target);
    EXPECT_EQ(c.target, shared);
}

// In the first row 2 + 4 = 6 is exactly the source size, so cdef lands on positions 1 to 4; with
// length 5 the sum is 7 and nothing is copied. In the gap row the target grows from 1 to 3 + 2 = 5
// bytes, positions 1 and 2 becoming zero.
const CopyCase kCopyCases[] = {
    {"UpToTheEndOfTheSource", "abcdef", 2, "0123456789", 1, 4, true, "0cdef56789"},
    {"OneBytePastTheSourceIsRefused", "abcdef", 2, "0123456789", 1, 5, false, "0123456789"},
    {"IntoAnEmptyTargetMakesItExactlyTheLength", "abcdef", 0, "", 0, 3, true, "abc"},
    {"PastTheEndOfTheTargetGrowsIt", "abcdef", 4, "01", 2, 2, true, "01ef"},
    {"AGapBeforeTheTargetPositionIsZeroed", "ab", 0, "0", 3, 2, true, QByteArray("0\0\0ab", 5)},
    {"ZeroBytesChangeNothing", "ab", 0, "01", 0, 0, true, "01"},
    {"ANegativeSourcePositionIsRefused", "abcdef", -2, "01", 0, 2, false, "01"},
    {"ANegativeTargetPositionIsRefused", "abcdef", 0, "01", -1, 2, false, "01"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ArrayCopy, ::testing::ValuesIn(kCopyCases),
                         [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

TEST(Labels, RunFrom0To254)
{
    std::set<int> seen;
    // About 78 draws for each of the 255 values, so even a uniformly random generator would
    // practically never leave one out.
    for (int i = 0; i < 20000; ++i) {
        const int label = ZORV::GenerateLabel();
        ASSERT_GE(label, 0);
        ASSERT_LE(label, 254);
        seen.insert(label);
    }
    EXPECT_EQ(255u, seen.size());
}

// ---------------------------------------------------------------------------------------------------------------
// Trace sink

class RecordingDevice : public IOutPutDev {
public:
    void OutPut(QString text) override { texts.append(text); }
    QStringList texts;
};

TEST(TraceSink, ForwardsToTheDeviceWhileOneIsSet)
{
    // The sink is one static object for the whole program, so a device set earlier is removed
    // before the first trace.
    ASSERT_TRUE(TTraceOut::SetOutPutDev(nullptr));
    TTraceOut* sink = TTraceOut::Instance();
    EXPECT_EQ(&TTraceOut::s_TraceOut, sink);
    sink->Trace("before"); // nothing to forward to
    RecordingDevice device;
    EXPECT_TRUE(TTraceOut::SetOutPutDev(&device));
    sink->Trace("one");
    sink->Trace("two");
    // The device is a local object, so the sink has to let go of it before the test returns.
    EXPECT_TRUE(TTraceOut::SetOutPutDev(nullptr));
    sink->Trace("after");
    EXPECT_EQ((QStringList {"one", "two"}), device.texts);
}

// ---------------------------------------------------------------------------------------------------------------
// Menu bar and pictures

class MenuBar : public ::testing::Test {
protected:
    // Translators are installed for the whole application; one left behind would change the texts
    // later tests see. Where none was installed the call just returns false.
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

    bool installEnglish()
    {
        return m_translator.load(QStringLiteral(FPX_QM_DIR "/fpx_EN.qm"))
               && QCoreApplication::installTranslator(&m_translator);
    }

    // installTranslator does not take ownership, so the fixture keeps the object alive until
    // TearDown has removed it.
    QTranslator m_translator;
};

TEST_F(MenuBar, ShowsIconTranslatedTitleAndButtonInThatOrder)
{
    ASSERT_TRUE(installEnglish());
    ZORV::CMenuBar bar(":/resource/image/mainMenu/01_brightness.png", "ScreenBrightness", nullptr);
    EXPECT_EQ(QSize(24, 24), bar.iconLabel()->pixmap()->size());
    EXPECT_EQ("Brightness", bar.titleLabel()->text());
    EXPECT_EQ("OK", bar.button()->text());
    auto* layout = qobject_cast<QHBoxLayout*>(bar.layout());
    ASSERT_NE(nullptr, layout);
    // Asserted, since itemAt returns null past the end and the lines below dereference it.
    ASSERT_EQ(3, layout->count());
    EXPECT_EQ(bar.iconLabel(), layout->itemAt(0)->widget());
    EXPECT_EQ(bar.titleLabel(), layout->itemAt(1)->widget());
    EXPECT_EQ(bar.button(), layout->itemAt(2)->widget());
    for (QWidget* child : {static_cast<QWidget*>(bar.iconLabel()), static_cast<QWidget*>(bar.titleLabel()),
                           static_cast<QWidget*>(bar.button())})
        EXPECT_EQ(&bar, child->parentWidget());
}

TEST_F(MenuBar, AnIconThatCannotBeLoadedLeavesTheIconEmpty_AnUntranslatedTitleStands)
{
    // No translator is installed here, so translate hands back the key itself: NoSuchKey and push
    // stay as they are.
    ZORV::CMenuBar bar(":/resource/image/none.png", "NoSuchKey", nullptr);
    const QPixmap* icon = bar.iconLabel()->pixmap();
    EXPECT_TRUE(icon == nullptr || icon->isNull());
    EXPECT_EQ("NoSuchKey", bar.titleLabel()->text());
    EXPECT_EQ("push", bar.button()->text());
}

TEST_F(MenuBar, TheChineseTranslationHasTheMenuTitles)
{
    ASSERT_TRUE(m_translator.load(QStringLiteral(FPX_QM_DIR "/fpx_ZH.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&m_translator));
    EXPECT_EQ(QString::fromUtf8("主菜单"), QCoreApplication::translate("MainWindow", "MainMenu"));
    EXPECT_EQ(QString::fromUtf8("确定"), QCoreApplication::translate("MainWindow", "push"));
}

TEST(Pictures, EveryIconTheItemTableNamesIsCompiledInAtItsRowSize)
{
    int icons = 0;
    for (const ZORV::ST_ItemInfo& r : ZORV::g_MenuXmlConfig) {
        for (const QString& path : {r.Icon, r.IconEx}) {
            // Empty entries and paths outside this prefix are not counted.
            if (!path.startsWith(":/resource/image/"))
                continue;
            ++icons;
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << path.toStdString();
            // Left-hand icons are 24 x 24, the right-hand ones 8 x 16.
            EXPECT_EQ(path == r.Icon ? QSize(24, 24) : QSize(8, 16), image.size()) << path.toStdString();
        }
    }
    // The sum is 367. Without it the test would pass with nothing checked if no path had the
    // prefix.
    EXPECT_EQ(13 + 10 + 399 - 55, icons); // main-menu and preset icons, and every non-empty right-hand icon
}

} // namespace
