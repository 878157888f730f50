// Replies read into result trees: node kinds and order, getters of every kind, lookups by path and id, merging of
// answers under "Root", and what an unreadable reply becomes.

#include "resultset.h"

#include <gtest/gtest.h>

namespace {

// QByteArray takes its length from the terminating zero, so a text with a zero byte inside would
// be cut there.
PResultSet read(const char* text) { return ResultSet::fromJson(QByteArray(text)); }

// The text names "b" before "a", so key order can be told from the order of writing. Array
// elements have no names: they all carry the empty key and keep their places.
TEST(ResultSetTest, ObjectMembersComeInKeyOrderArraysInTheirOwn)
{
    const PResultSet root = read(R"({"b":"second","a":[ "x", "y", "z" ],"c":null})");
    EXPECT_EQ(ResultSet::Container, root->type());
    EXPECT_EQ("", root->key());
    const auto children = root->getList();
    ASSERT_EQ(3u, children.size());
    EXPECT_EQ("a", children[0]->key());
    EXPECT_EQ("b", children[1]->key());
    EXPECT_EQ("c", children[2]->key());
    EXPECT_EQ(ResultSet::Null, children[2]->type());
    const auto elements = children[0]->getList();
    ASSERT_EQ(3u, elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ("", elements[i]->key());
        // The expected text is built from the index: for i = 1, 'x' + 1 is 'y', the second
        // element.
        EXPECT_EQ(std::string(1, static_cast<char>('x' + i)), elements[i]->getString());
    }
}

// A scalar at the top is wrapped: the root holds it as its one child, under the empty key. A
// top-level null leaves the root without children, unlike a null member, which becomes a Null
// node.
TEST(ResultSetTest, TopLevelScalarsAndNull)
{
    PResultSet root = read("42");
    ASSERT_EQ(1u, root->getList().size());
    EXPECT_EQ("", root->getList()[0]->key());
    EXPECT_EQ(ResultSet::Integer, root->getList()[0]->type());
    EXPECT_TRUE(read("null")->getList().empty());
}

// One reply that cannot be read. The name becomes the end of the test's name, so it must be unique
// and made of letters and digits.
struct BadReply {
    const char* name;
    QByteArray text;
};

class ResultSetBadReplyTest : public ::testing::TestWithParam<BadReply> {};

// An unreadable reply still gives a root, so callers can look into it without a null check. The
// text received is kept whole under "error", and for an empty reply that child is an empty String,
// not a Null node.
TEST_P(ResultSetBadReplyTest, BecomesAnErrorChildHoldingTheText)
{
    const PResultSet root = ResultSet::fromJson(GetParam().text);
    ASSERT_TRUE(root);
    EXPECT_EQ(ResultSet::Container, root->type());
    ASSERT_EQ(1u, root->getList().size());
    const PResultSet error = root->findPath("error");
    EXPECT_EQ(ResultSet::String, error->type());
    EXPECT_EQ(GetParam().text.toStdString(), error->getString());
}

// TrailingText begins with a complete object: a reader that stopped after the first value would
// accept it. CutOff ends inside an array, after values that are readable by themselves.
INSTANTIATE_TEST_SUITE_P(Replies, ResultSetBadReplyTest,
                         ::testing::Values(BadReply {"Empty", ""}, BadReply {"CutOff", R"({"code":0,"data":[1,2)"},
                                           BadReply {"NotJson", "Error transferring - server replied: Not Found"},
                                           BadReply {"TrailingText", R"({"a":1} x)"}),
                         [](const ::testing::TestParamInfo<BadReply>& info) { return info.param.name; });

// A JSON value and what each of the five getters must give for it. Where the value is of another
// kind, the expected result is the getter's default: false, "" or 0.
struct GetterCase {
    const char* json;
    bool boolean;
    const char* text;
    int integer;
    long long integer64;
    double real;
};

class ResultSetGetterTest : public ::testing::TestWithParam<GetterCase> {};

TEST_P(ResultSetGetterTest, EachGetterReadsItsKindAndDefaultsOtherwise)
{
    const GetterCase& c = GetParam();
    // The case "3" becomes {"v":3}. The root is a temporary that is gone after this statement, so
    // the node must live on without its parent.
    const PResultSet node = ResultSet::fromJson(QByteArray("{\"v\":") + c.json + "}")->findPath("v");
    EXPECT_EQ(c.boolean, node->getBoolean());
    EXPECT_EQ(c.text, node->getString());
    EXPECT_EQ(c.integer, node->getInt());
    EXPECT_EQ(c.integer64, node->getInt64());
    EXPECT_DOUBLE_EQ(c.real, node->getFloat());
}

// Numbers convert between the numeric getters: -2.75 is cut towards zero to -2, and 4294967297,
// which is 2^32 + 1, keeps its low 32 bits as an int, giving 1. A real too large for the integer
// type gives that type's maximum, as 1e300 shows. A string of digits is not converted.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResultSetGetterTest,
    ::testing::Values(GetterCase {"3", false, "", 3, 3, 3.0}, GetterCase {"3.0", false, "", 3, 3, 3.0},
                      GetterCase {"-2.75", false, "", -2, -2, -2.75},
                      GetterCase {"4294967297", false, "", 1, 4294967297LL, 4294967297.0},
                      // Above the largest long long the 64 bits are kept, and read back negative.
                      GetterCase {"18446744073709551615", false, "", -1, -1, -1.0},
                      GetterCase {"\"5\"", false, "5", 0, 0, 0.0}, GetterCase {"true", true, "", 0, 0, 0.0},
                      GetterCase {"null", false, "", 0, 0, 0.0}, GetterCase {"{}", false, "", 0, 0, 0.0},
                      GetterCase {"1e300", false, "", 2147483647, 9223372036854775807LL, 1e300}));

TEST(ResultSetTest, MatchValueComparesTexts)
{
    const PResultSet root = read(R"({"i":3,"f":2.5,"s":"x","b":true,"n":null,"i3":3.0})");
    EXPECT_TRUE(root->matchValue("i", "3"));
    EXPECT_TRUE(root->matchValue("f", "2.500000"));
    EXPECT_FALSE(root->matchValue("f", "2.5"));
    EXPECT_TRUE(root->matchValue("i3", "3.000000"));
    EXPECT_TRUE(root->matchValue("s", "x"));
    EXPECT_FALSE(root->matchValue("b", "true"));
    EXPECT_FALSE(root->matchValue("missing", ""));
    EXPECT_TRUE(root->matchValue("b", true));
    // A child that is no boolean counts as false.
    for (const char* key : {"i", "s", "n"})
        EXPECT_TRUE(root->matchValue(key, false)) << key;
    // A leaf has no children to compare, so the answer is false.
    EXPECT_FALSE(read("\"leaf\"")->getList()[0]->matchValue("x", ""));
}

TEST(ResultSetTest, FindPathWalksNamesAndAFailedLookupGivesAFreshNullNode)
{
    const PResultSet root = read(R"({"a":{"b":{"c":7}},"s":"text"})");
    EXPECT_EQ(7, root->findPath("a.b.c")->getInt());
    // The same walk with the names already split; the second argument holds the conditions, none
    // here.
    EXPECT_EQ(7, root->findPath(std::vector<std::string> {"a", "b", "c"}, {})->getInt());
    // A leaf on the way ends the walk there.
    EXPECT_EQ("text", root->findPath("s.more")->getString());
    // Three ways to miss: an empty path, a name that is absent, and a search that starts at a
    // leaf.
    for (const PResultSet& missing : {root->findPath(std::vector<std::string>(), {}), root->findPath("a.x"),
                                      root->findPath("s")->findPath("a")}) {
        ASSERT_TRUE(missing);
        EXPECT_EQ(ResultSet::Null, missing->type());
        EXPECT_EQ("", missing->key());
    }
    // This compares pointers: each miss makes its own node, so changing one result cannot show up
    // in another.
    EXPECT_NE(root->findPath("x"), root->findPath("x"));
}

TEST(ResultSetTest, ConditionsChooseAmongChildrenOfOneName)
{
    const PResultSet root = read(R"({"ch":[{"id":1,"v":"one"},{"id":2,"v":"two"}]})");
    // The elements of an array all have the empty key: the conditions pick one of them.
    const PResultSet list = root->findPath("ch");
    // The empty name fits both elements. The condition compares the child "id" as text, so the
    // number 2 matches "2", and the walk goes on to "v" in the second element.
    EXPECT_EQ("two", list->findPath({"", "v"}, {{"id", "2"}})->getString());
    // Without conditions the first child of the name is taken.
    EXPECT_EQ("one", list->findPath({"", "v"}, {})->getString());
    EXPECT_EQ(ResultSet::Null, list->findPath({""}, {{"id", "3"}})->type());
}

// A parsed reply has an empty key and no id, so both are set here before merging. The two answers
// named "X" differ only by id.
TEST(ResultSetTest, AnswersMergeUnderRootAndAreFoundByNameAndId)
{
    PResultSet first = read(R"({"v":"first"})");
    first->setKey("X");
    first->addId("1");
    PResultSet second = read(R"({"v":"second"})");
    second->setKey("X");
    second->addId("2");
    PResultSet other = read(R"({"v":"other"})");
    other->setKey("A");

    const PResultSet merged = ResultSet::merge(first, second);
    EXPECT_EQ(ResultSet::rootKey, merged->key());
    // A third answer joins the same "Root".
    EXPECT_EQ(merged, ResultSet::merge(merged, other));
    // "Root" is recognised as the second argument too, and the empty answer is added to it. With
    // "A" and the two "X" that makes four children.
    EXPECT_EQ(merged, ResultSet::merge(read("{}"), merged));
    const auto children = merged->getList();
    ASSERT_EQ(4u, children.size());
    EXPECT_EQ("", children[0]->key()); // in key order: the unnamed answer first
    EXPECT_EQ("A", children[1]->key());

    // The ids were added as texts and are looked up as numbers. The last argument is a path inside
    // the answer found.
    EXPECT_EQ("second", merged->findPath("X", 2ULL, "v")->getString());
    // The merged tree holds the very nodes passed in, not copies.
    EXPECT_EQ(second, merged->findPath("X", 2ULL));
    // Without an id the first "X" added wins.
    EXPECT_EQ("first", merged->findPath("X", "v")->getString());
    ASSERT_EQ(1u, merged->getList("X", 1ULL).size());
    EXPECT_EQ(first, merged->getList("X", 1ULL)[0]);
    EXPECT_EQ(2u, merged->getList("X").size());
    // One answer not merged: found by its own name, but not with an id alone.
    EXPECT_EQ("first", first->findPath("X", "v")->getString());
    EXPECT_EQ(ResultSet::Null, first->findPath("X", 1ULL)->type());
    EXPECT_EQ(ResultSet::Null, first->findPath("Y", "v")->type());
}

// Adding a child to a leaf is silently ignored: its kind, its value and its empty list stay as
// they were.
TEST(ResultSetTest, OnlyContainersTakeChildren)
{
    const PResultSet leaf = read("\"x\"")->getList()[0];
    leaf->addId("5");
    leaf->add(read("{}"));
    EXPECT_EQ(ResultSet::String, leaf->type());
    EXPECT_EQ("x", leaf->getString());
    EXPECT_TRUE(leaf->getList().empty());

    // Children of one key keep the order they were added in.
    const PResultSet root = read("{}");
    for (const char* v : {"1", "2", "3"})
        root->add(std::make_shared<ResultSet>("k", ResultSet::String, Any(std::string(v))));
    const auto ks = root->getList("k");
    ASSERT_EQ(3u, ks.size());
    EXPECT_EQ("1", ks[0]->getString());
    EXPECT_EQ("3", ks[2]->getString());
}

} // namespace
