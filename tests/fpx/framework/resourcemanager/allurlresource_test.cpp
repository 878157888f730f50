// The URL catalogue: every resource name of the service's list resolves to "/api/v1" and its template, and the
// catalogue holds nothing else.

#include "allurlresource.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// One line of the list: the group header it stood under, the resource name, and the template
// without the leading "/api/v1".
struct Row {
    QString group;
    QString name;
    QString path;
};

// The list beside this test: "# initGroup: ..." starts a group, every other line is "NAME TEMPLATE".
std::vector<Row> listedRows()
{
    // A list that cannot be opened gives no rows rather than an error, so the callers must check
    // the number of rows before they loop over them.
    std::vector<Row> rows;
    QFile file(QStringLiteral(URL_CATALOGUE_LIST));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    // This keeps its value from line to line, so each row belongs to the last header read; a row
    // before the first header would get an empty group.
    QString group;
    while (!in.atEnd()) {
        // Trimming removes spaces at the end, which would otherwise count as an extra word in the
        // split below and make the row disappear.
        const QString line = in.readLine().trimmed();
        // Headers are handled before the skip of '#' lines, as they start with '#' too. For "#
        // initPipes: ..." the colon is at index 11, so 9 characters from index 2 are taken:
        // "initPipes".
        if (line.startsWith(QLatin1String("# init")))
            group = line.mid(2, line.indexOf(QLatin1Char(':')) - 2);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The split keeps empty parts, so two spaces between name and template give three words
        // and the line is dropped without a message. The expected total of 392 is what reveals
        // such a loss.
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 2)
            rows.push_back({group, words[0], words[1]});
    }
    return rows;
}

// Works in both directions: each listed name must resolve to its path, and the equal counts leave
// no room for an unlisted name as long as the listed names are distinct.
TEST(AllUrlResourceTest, EveryListedNameResolvesToItsPathAndNothingElseIsThere)
{
    const std::vector<Row> rows = listedRows();
    // Fatal on purpose: with an empty list the loop below would check nothing and pass.
    ASSERT_EQ(392u, rows.size());
    AllUrlResource* catalogue = AllUrlResource::getInstance();
    EXPECT_EQ(catalogue, AllUrlResource::getInstance());
    const QMap<QString, QString> map = catalogue->getMapAllUrl();
    EXPECT_EQ(392, map.size());
    for (const Row& row : rows)
        EXPECT_EQ(QStringLiteral("/api/v1") + row.path, map.value(row.name)) << row.name.toStdString();
}

// Pins the shape of the catalogue, so that a resource moved between groups or a placeholder lost
// from a template shows even where the total is unchanged.
TEST(AllUrlResourceTest, TheCountsOfTheServicesList)
{
    const std::vector<Row> rows = listedRows();
    QMap<QString, int> perGroup;
    for (const Row& row : rows)
        ++perGroup[row.group];
    // The thirteen counts add up to 392, the size of the catalogue. The whole map is compared, so
    // a new or renamed group fails as well as a wrong count.
    const QMap<QString, int> expected {{"initHwInfo", 29},    {"initPipes", 54},     {"initCorrectionop", 31},
                                       {"initOutPuts", 7},    {"initCabinets", 108}, {"initInputs", 15},
                                       {"initScreens", 69},   {"initFactoryop", 53}, {"initCapability", 2},
                                       {"initHwScreen", 14},  {"initMonitor", 4},    {"initSelfTestop", 3},
                                       {"initAlgorithm", 3}};
    EXPECT_EQ(expected, perGroup);

    const QMap<QString, QString> map = AllUrlResource::getInstance()->getMapAllUrl();
    // Each counter counts URLs, not occurrences, because a bool adds 0 or 1. A template such as
    // ".../{id}/{type}" counts for both id and type.
    int id = 0, outputId = 0, type = 0, device = 0, algorithm = 0;
    for (const QString& url : map) {
        id += url.contains(QLatin1String("{id}"));
        outputId += url.contains(QLatin1String("{outputid}"));
        type += url.contains(QLatin1String("{type}"));
        device += url.startsWith(QLatin1String("/api/v1/device/"));
        algorithm += url.startsWith(QLatin1String("/api/v1/algorithm/"));
    }
    EXPECT_EQ(213, id);
    EXPECT_EQ(5, outputId);
    EXPECT_EQ(1, type);
    // 389 device URLs and 3 algorithm URLs make up all 392, so no URL lies outside these two
    // prefixes.
    EXPECT_EQ(389, device);
    EXPECT_EQ(3, algorithm);
}

// Turns the map round, from name to URL into URL to names, and keeps the URLs that have more than
// one name.
TEST(AllUrlResourceTest, SevenTemplatesAreSharedByTwoNames)
{
    const QMap<QString, QString> map = AllUrlResource::getInstance()->getMapAllUrl();
    // QMap iterates in ascending key order, so the names under a URL are collected alphabetically.
    // The expected lists below must be written in that order to compare equal.
    QMap<QString, QStringList> byUrl;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        byUrl[entry.value()].append(entry.key());
    QMap<QString, QStringList> shared;
    for (auto entry = byUrl.cbegin(); entry != byUrl.cend(); ++entry) {
        if (entry.value().size() > 1)
            shared.insert(entry.key(), entry.value());
    }
    const QString prefix = QStringLiteral("/api/v1/device/");
    const QMap<QString, QStringList> expected {
        {prefix + "pipeline/{id}/3d/fielddepth", {"Device_PipeThreeDDepthField", "Device_PipeThreeDSourcenadj"}},
        {prefix + "correctionop/cabinets/{id}/effectmode", {"Device_GetCabinetsCorrect", "Device_SetCabinetCorrect"}},
        {prefix + "correctionop/cabinets/{id}/coefficient",
         {"Device_GetCabinetCoefficients", "Device_PutCabinetCoefficients"}},
        {prefix + "cabinets/{id}/berdt", {"Device_DetecteSetErrorRateTime", "Device_Single_DetecteErrorRateTime"}},
        {prefix + "cabinets/mfrsname", {"Device_M_CabmfrsName", "Device_S_AllCabmfrsName"}},
        {prefix + "cabinets/cabtype", {"Device_M_CabType", "Device_S_AllCabType"}},
        {prefix + "cabinets/{id}/xbitenable", {"Device_CabinetGetXBitEnable", "Device_CabinetSetXBitEnable"}},
    };
    EXPECT_EQ(expected, shared);
}

// A segment may be lowercase ASCII letters and digits, one of three placeholders, or the single
// mixed-case word named in the check below. A new template outside this grammar fails with its
// name and URL.
TEST(AllUrlResourceTest, EveryPathKeepsTheTemplateGrammar)
{
    const QMap<QString, QString> map = AllUrlResource::getInstance()->getMapAllUrl();
    const QSet<QString> placeholders {"{id}", "{outputid}", "{type}"};
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        const QString& url = entry.value();
        ASSERT_TRUE(url.startsWith(QLatin1String("/api/v1/"))) << entry.key().toStdString();
        // The leading slash is removed first, since it would yield an empty first segment.
        // "/api/v1/device/hw" gives api, v1, device and hw.
        const QStringList segments = url.mid(1).split(QLatin1Char('/'));
        for (const QString& segment : segments) {
            // An empty segment, from a doubled or trailing slash, starts as false and so fails.
            // The test for ASCII is needed because QChar also counts letters and digits of other
            // scripts.
            bool plain = !segment.isEmpty();
            for (QChar c : segment)
                plain = plain && c.unicode() < 0x80 && (c.isDigit() || c.isLower());
            EXPECT_TRUE(plain || placeholders.contains(segment) || segment == QLatin1String("increaseVideoDelay"))
                << entry.key().toStdString() << " " << url.toStdString();
        }
    }
}

// A caller may change the map it received without affecting later callers; the last lines fetch
// the map again to prove it.
TEST(AllUrlResourceTest, LookupsAreExactAndCopiesLeaveTheCatalogueAlone)
{
    QMap<QString, QString> copy = AllUrlResource::getInstance()->getMapAllUrl();
    EXPECT_EQ("/api/v1/device/hw", copy.value("Device_Hwinfo"));
    EXPECT_EQ("/api/v1/device/cabinets/rvfirmware/{id}/{type}", copy.value("Device_RvCardFirmware"));
    // Lookup respects case. QMap::value returns a default QString for an absent key, so a caller
    // sees an empty URL and no error.
    EXPECT_EQ("", copy.value("device_hwinfo"));
    EXPECT_EQ("", copy.value(""));
    copy.insert("Extra", "/x");
    copy["Device_Hwinfo"] = "/changed";
    const QMap<QString, QString> again = AllUrlResource::getInstance()->getMapAllUrl();
    // Still 392 entries: neither the added key nor the changed value reached the catalogue.
    EXPECT_EQ(392, again.size());
    EXPECT_EQ("/api/v1/device/hw", again.value("Device_Hwinfo"));
}

} // namespace
