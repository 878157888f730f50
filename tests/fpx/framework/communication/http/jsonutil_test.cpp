// JSON text to and from Qt variants: the reply shapes each reader takes, nested and key-path reading, the status
// code, and writing maps of key paths.

#include "jsonutil.h"

#include <gtest/gtest.h>

namespace {

// One seeded entry goes through every refused call and is compared only once, at the end of the
// block, so a reader that inserted even part of a reply before returning false would show up
// there.
TEST(JsonUtilTest, ReadersTakeOnlyTheirShapeAndLeaveTheContainerOtherwise)
{
    QMap<QString, QVariant> map {{"kept", 1}};
    EXPECT_TRUE(JsonUtil::fromJsonToMap(R"({"code":0})", map)); // no "data" counts as null
    EXPECT_FALSE(JsonUtil::fromJsonToMap(R"({"data":[1]})", map));
    EXPECT_FALSE(JsonUtil::fromJsonToMap("", map));
    EXPECT_FALSE(JsonUtil::fromJsonToMap(R"({"data":{"a":1})", map)); // cut off
    EXPECT_FALSE(JsonUtil::fromJsonToMapWithoutData("[1]", map));
    EXPECT_FALSE(JsonUtil::fromJsonToKeyPathMap(R"({"code":0})", map));
    EXPECT_EQ((QMap<QString, QVariant> {{"kept", 1}}), map);

    // Like the map above, the list starts with one element, which shows both that a refusal
    // changes nothing and where a successful reading puts its elements.
    QList<QVariant> list {QVariant("kept")};
    EXPECT_FALSE(JsonUtil::fromJsonToList(R"({"data":{"a":1}})", list));
    EXPECT_FALSE(JsonUtil::fromJsonToKeyPathListWithoutData(R"({"a":1})", list));
    EXPECT_EQ(1, list.size());
    // A successful reading appends and drops nulls: "kept" stays at index 0, and of the four
    // elements under "data" three arrive, so the size is 1 + 3 = 4 and [2] sits at index 3, not 4.
    EXPECT_TRUE(JsonUtil::fromJsonToList(R"({"data":[1,"x",null,[2]]})", list));
    ASSERT_EQ(4, list.size());
    EXPECT_EQ(QVariant(1ULL), list[1]);
    EXPECT_EQ(QVariant(QString("x")), list[2]);
    EXPECT_EQ(QVariant(QList<QVariant> {QVariant(2ULL)}), list[3]);
}

TEST(JsonUtilTest, NumbersKeepTheirSignednessAndNestedObjectsStayMaps)
{
    // The seeded "n" is text, so finding the number 7 there afterwards shows that a member of the
    // reply replaces a stored entry of the same name.
    QMap<QString, QVariant> map {{"n", "replaced"}};
    ASSERT_TRUE(JsonUtil::fromJsonToMap(R"({"data":{"n":7,"m":-7,"f":0.5,"b":true,"o":{"p":null,"q":"x"}}})", map));
    // Integers without a minus sign arrive as unsigned long long and negative ones as long long; a
    // caller that checks userType() has to expect both for the same member.
    EXPECT_EQ(QMetaType::ULongLong, map["n"].userType());
    EXPECT_EQ(7ULL, map["n"].toULongLong());
    EXPECT_EQ(QMetaType::LongLong, map["m"].userType());
    EXPECT_EQ(-7LL, map["m"].toLongLong());
    EXPECT_EQ(QMetaType::Double, map["f"].userType());
    EXPECT_EQ(true, map["b"].toBool());
    // The member "p" is null and disappears inside a nested object too, so only "q" is left.
    EXPECT_EQ((QMap<QString, QVariant> {{"q", QString("x")}}), map["o"].toMap());
    // This reader takes the members of the outermost object itself, without a "data" around them,
    // and adds them to the map already filled.
    EXPECT_TRUE(JsonUtil::analysisJsonToMap(R"({"root":1})", map));
    EXPECT_EQ(1ULL, map["root"].toULongLong());
}

TEST(JsonUtilTest, KeyPathReadingFlattensObjects)
{
    QMap<QString, QVariant> map;
    ASSERT_TRUE(JsonUtil::fromJsonToKeyPathMap(R"({"data":{"a":{"b":1,"c":{"d":"x"}},"e":[1,{"f":{"g":2}}]}})", map));
    // Only objects are flattened: "e" is a list and ends its path, so it is stored whole under one
    // key. QMap returns its keys sorted, which makes the comparison with a fixed list possible.
    EXPECT_EQ((QStringList {"a.b", "a.c.d", "e"}), map.keys());
    EXPECT_EQ(1ULL, map["a.b"].toULongLong());
    EXPECT_EQ("x", map["a.c.d"].toString());
    // An object inside a list starts its own paths.
    const QList<QVariant> e = map["e"].toList();
    ASSERT_EQ(2, e.size());
    EXPECT_EQ((QMap<QString, QVariant> {{"f.g", 2ULL}}), e[1].toMap());

    QMap<QString, QVariant> empty;
    // Paths end at values, so an object with nothing in it yields no key at all, yet the text has
    // the right shape and the reading counts as a success.
    EXPECT_TRUE(JsonUtil::fromJsonToKeyPathMapWithoutData(R"({"a":{"b":{}}})", empty));
    EXPECT_TRUE(empty.isEmpty());

    QList<QVariant> rows;
    EXPECT_TRUE(JsonUtil::fromJsonToKeyPathListWithoutData(R"([{"a":{"b":1}},3])", rows));
    ASSERT_EQ(2, rows.size());
    EXPECT_EQ((QMap<QString, QVariant> {{"a.b", 1ULL}}), rows[0].toMap());
    // The list is not emptied between calls: the two rows read above keep indices 0 and 1, and the
    // new one lands at 2.
    EXPECT_TRUE(JsonUtil::fromJsonToKeyPathList(R"({"data":[{"x":{"y":true}}]})", rows));
    EXPECT_EQ((QMap<QString, QVariant> {{"x.y", true}}), rows[2].toMap());
}

// The code and the success flag are expected separately because a code of 0 is ambiguous: it is
// also what a text without a usable code gives, and then the format check fails.
struct CodeCase {
    const char* text;
    int code;
    bool success;
};

class JsonUtilCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(JsonUtilCodeTest, ReadsTheStatusCode)
{
    // Both functions get the same text, so each case fixes how the number and the verdict go
    // together.
    EXPECT_EQ(GetParam().code, JsonUtil::getCode(GetParam().text));
    EXPECT_EQ(GetParam().success, JsonUtil::checkJsonFormat(GetParam().text));
}

// A code must be a JSON number: "5" in quotes reads as 0 and fails. Fractions are cut towards
// zero, so 0.5 becomes 0 and passes while -3.9 becomes -3. Large numbers keep their low 32 bits:
// 4294967295 is all ones and reads as -1.
INSTANTIATE_TEST_SUITE_P(Replies, JsonUtilCodeTest,
                         ::testing::Values(CodeCase {R"({"code":5})", 5, false}, CodeCase {R"({"code":"5"})", 0, false},
                                           CodeCase {"[1]", 0, false}, CodeCase {"", 0, false},
                                           CodeCase {"not json", 0, false},
                                           CodeCase {R"({"code":0,"data":null})", 0, true},
                                           CodeCase {R"({"code":0.5})", 0, true}, CodeCase {R"({"data":1})", 0, false},
                                           CodeCase {R"({"code":-3.9})", -3, false},
                                           CodeCase {R"({"code":4294967296})", 0, true}, // wraps to 0
                                           CodeCase {R"({"code":4294967295})", -1, false}));

TEST(JsonUtilTest, WritesMapsAsObjectsOfTheirKeyPaths)
{
    EXPECT_EQ(R"({"a":{"b":1,"c":"x"},"d":true})",
              JsonUtil::toJson(QMap<QString, QVariant> {{"a.b", 1}, {"a.c", "x"}, {"d", true}}));
    EXPECT_EQ("null", JsonUtil::toJson(QMap<QString, QVariant>()));
    // A float is not among the types written and turns into null, whereas the double 0.25 in the
    // list further down is written as a number.
    EXPECT_EQ("null", JsonUtil::toJson(QVariant(1.5f)));
    EXPECT_EQ("null", JsonUtil::toJson(QVariant()));
    // The explicit length gives exactly two bytes, and they are written as unsigned numbers, so
    // 0xff is 255 and not -1.
    EXPECT_EQ("[1,255]", JsonUtil::toJson(QVariant(QByteArray("\x01\xff", 2))));
    EXPECT_EQ(R"(["a","b"])", JsonUtil::toJson(QVariant(QStringList {"a", "b"})));
    // The largest unsigned 64-bit value shows that no step goes through a signed or floating type.
    // In "k..m" the two dots enclose an empty name, which becomes a level of its own: k, then "",
    // then m.
    const QVariant list(QList<QVariant> {-1, QVariant(18446744073709551615ULL), 0.25,
                                          QVariant(QMap<QString, QVariant> {{"k..m", QString::fromUtf8("\xc3\xa4")}})});
    EXPECT_EQ(QString::fromUtf8("[-1,18446744073709551615,0.25,{\"k\":{\"\":{\"m\":\"\xc3\xa4\"}}}]"),
              JsonUtil::toJson(list));
}

TEST(JsonUtilTest, AKeyThroughAnotherKeysValueIsLeftOut)
{
    // The map is walked in key order, so "a" already holds 1 when "a.b" would need an object
    // there. That one entry is skipped, the value 1 stays, and "b" after it is still written.
    EXPECT_EQ(R"({"a":1,"b":2})", JsonUtil::toJson(QMap<QString, QVariant> {{"a", 1}, {"a.b", 5}, {"b", 2}}));
}

} // namespace
