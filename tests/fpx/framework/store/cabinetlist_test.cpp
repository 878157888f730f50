// The cabinet-file list from fixture directories: the index file's 64-byte UTF-16LE records, as many as the
// directory holds configuration files, names outside ASCII whole, short and odd index files.

#include "cabinetindex.h"
#include "fpxtest.h"
#include "menudirectory.h"
#include "temproot.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <ostream>

namespace {

using namespace zorv::fpxtest;

// One record as the writing program lays it out: the code units little-endian, zero bytes after them.
QByteArray record(const QString& name)
{
    QByteArray r(64, '\0');
    for (int i = 0; i < name.size() && i < 32; ++i) {
        const ushort u = name.at(i).unicode();
        r[2 * i] = static_cast<char>(u & 0xFF);
        r[2 * i + 1] = static_cast<char>(u >> 8);
    }
    return r;
}

QByteArray index(const QStringList& names)
{
    QByteArray bytes;
    for (const QString& n : names)
        bytes += record(n);
    return bytes;
}

const QString kThirtyOne = QString(31, QLatin1Char('n')); // the longest name a record ends with its zero unit
const QString kThirtyTwo = QString(32, QLatin1Char('m'));

struct CabinetCase {
    const char* name;
    bool directory;
    int files;          // configuration files beside the index
    QStringList extras; // other entries: hidden files, and folders (ending in "/")
    bool hasIndex;
    QByteArray index;
    QStringList expected;
};

std::ostream& operator<<(std::ostream& os, const CabinetCase& c) { return os << c.name; }

QStringList numbered(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("%1.rcfgx").arg(104 + i);
    return names;
}

const CabinetCase kCases[] = {
    {"NoDirectory", false, 0, {}, false, {}, {}},
    {"OnlyTheIndex", true, 0, {}, true, index({""}), {}},
    {"ThreeFilesInOrder", true, 3, {}, true, index({"B.rcfgx", "A.rcfgx", "C.rcfgx", ""}),
     {"B.rcfgx", "A.rcfgx", "C.rcfgx"}},
    {"TenFiles", true, 10, {}, true, index(numbered(10) << ""), numbered(10)},
    // U+010D and U+673A: a byte 0x0D that a text-mode read would drop, and a name of the Chinese panel.
    {"NamesOutsideAscii", true, 2, {}, true,
     index({QString::fromUtf8("čelo č.rcfgx"), QString::fromUtf8("机柜一号.rcfgx"), ""}),
     {QString::fromUtf8("čelo č.rcfgx"), QString::fromUtf8("机柜一号.rcfgx")}},
    {"AThirtyOneUnitName", true, 1, {}, true, index({kThirtyOne, ""}), {kThirtyOne}},
    {"ARecordWithoutItsZeroUnit", true, 1, {}, true, index({kThirtyTwo, ""}), {kThirtyTwo}},
    {"AnIndexShorterThanTheDirectory", true, 4, {}, true, index({"A", "B"}), {"A", "B"}},
    {"PartOfARecordAtTheEnd", true, 3, {}, true, index({"A", "B"}) + record("C").left(20), {"A", "B"}},
    {"HiddenFilesAndFoldersAreNoConfigurations", true, 2, {".hidden", "old/"}, true, index({"A", "B", "C", ""}),
     {"A", "B"}},
    {"NoIndexFile", true, 3, {}, false, {}, {}},
};

class CabinetList : public FpxTest, public ::testing::WithParamInterface<CabinetCase> {
protected:
    zorv::test::TempRoot m_root;
};

TEST_P(CabinetList, NamesTheFilesOfTheDirectoryFromTheIndex)
{
    const CabinetCase& c = GetParam();
    const QString dir = QString::fromStdString(m_root.at("/usr/zorv/etc/fpx/cabCfg"));
    if (c.directory) {
        ASSERT_TRUE(QDir().mkpath(dir));
        for (int i = 0; i < c.files; ++i)
            ASSERT_TRUE(zorv::test::writeFile((dir + QStringLiteral("/file%1.rcfgx").arg(i)).toStdString(), "x"));
        for (const QString& extra : c.extras) {
            if (extra.endsWith('/'))
                ASSERT_TRUE(QDir(dir).mkdir(extra.chopped(1)));
            else
                ASSERT_TRUE(zorv::test::writeFile((dir + '/' + extra).toStdString(), "x"));
        }
        if (c.hasIndex) {
            QFile file(dir + QStringLiteral("/AllCabCfgFileName"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(c.index.size(), file.write(c.index));
        }
    }
    ZORV::MenuDirectory page(ZORV::ENUM_LOAD_CABFILE_MENU1);
    QVector<QString> names;
    LogCapture log;
    page.GetCabCfgFileName(names);
    EXPECT_EQ(c.expected, QStringList(names.toList()));
    // The index itself is one of the plain files the directory holds.
    const int listed = c.hasIndex ? c.files : qMax(0, c.files - 1);
    if (c.directory) {
        EXPECT_TRUE(log.contains(QStringLiteral("widget/menudirectoty 199 %1").arg(listed)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CabinetList, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CabinetCase>& i) { return std::string(i.param.name); });

// The parser alone, for the reader that goes on to the end of the list.
TEST(CabinetIndex, EveryWholeRecordIsOneNameEmptyOnesIncluded)
{
    EXPECT_EQ((QVector<QString> {"A", "", "B"}), ZORV::cabinet::parseIndex(index({"A", "", "B"})));
    EXPECT_TRUE(ZORV::cabinet::parseIndex(record("A").left(63)).isEmpty());
    // Bytes after a name's zero unit are not part of it.
    QByteArray dirty = record("AB");
    dirty[6] = 'Z';
    EXPECT_EQ(QVector<QString> {"AB"}, ZORV::cabinet::parseIndex(dirty));
}

} // namespace
