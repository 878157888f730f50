// The value model of requests: Any reads by exact type only, copies share nothing, the maps never replace a value,
// and split drops empty pieces.

#include "parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// No conversion takes place on reading, not even a widening one: a held int 5 is refused as long
// long, and also as bool. Code that stores a value and code that reads it must therefore name the
// same type.
TEST(AnyTest, ReadsOnlyTheExactHeldType)
{
    const Any five(5);
    EXPECT_EQ(5, five.cast<int>());
    EXPECT_THROW(five.cast<long long>(), std::bad_cast);
    EXPECT_THROW(five.cast<unsigned int>(), std::bad_cast);
    EXPECT_THROW(five.cast<double>(), std::bad_cast);
    EXPECT_THROW(five.cast<bool>(), std::bad_cast);

    const Any text(std::string("abc"));
    EXPECT_EQ("abc", text.cast<std::string>());
    EXPECT_THROW(text.cast<bool>(), std::bad_cast);
    EXPECT_EQ(typeid(std::string), text.type());

    // An empty Any reports void as its type, and reading it throws instead of giving a default
    // value.
    const Any none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(typeid(void), none.type());
    EXPECT_THROW(none.cast<int>(), std::bad_cast);
}

TEST(AnyTest, CopiesAreIndependent)
{
    Any source(std::vector<std::string> {"a"});
    Any copy(source);
    // Assigning changes the type the copy holds as well as its value, while the source must still
    // hold its vector.
    copy = 7;
    EXPECT_EQ(std::vector<std::string> {"a"}, source.cast<std::vector<std::string>>());
    EXPECT_EQ(7, copy.cast<int>());

    Any assigned;
    assigned = source;
    // The reverse direction: here the source changes after the assignment, and the earlier target
    // keeps the old value.
    source = std::string("changed");
    EXPECT_EQ(std::vector<std::string> {"a"}, assigned.cast<std::vector<std::string>>());

    // A holder is never shared: a copy of a copy still owns its own value.
    std::vector<Any> list(3, Any(1.5));
    // The three elements were copied from one Any, so a shared holder would show this change in
    // element 0.
    list[1] = false;
    EXPECT_EQ(1.5, list[0].cast<double>());
    EXPECT_FALSE(list[1].cast<bool>());
}

TEST(ParametersTest, InsertNeverReplaces)
{
    Parameters_ map;
    EXPECT_TRUE(map.insert<int>("value", 1));
    // The second value has another type, which shows that the key alone decides: the call returns
    // false and the int 1 stays.
    EXPECT_FALSE(map.insert<std::string>("value", "other"));
    EXPECT_EQ(1u, map.size());
    EXPECT_EQ(1, map.at("value").cast<int>());
}

// The two failures differ: a key that is not among the values gives std::out_of_range, a value of
// another type gives std::bad_cast.
TEST(ParametersTest, GetReadsTheValueMapOnly)
{
    Parameters p;
    p.values.insert<std::string>("name", "lcd");
    p.values.insert<std::vector<std::string>>("list", {"a", "b"});
    p.options.insert<std::string>("onlyAnOption", "x");
    p.placeHolders.insert<std::string>("id", "3");

    EXPECT_EQ("lcd", p.get<std::string>("name"));
    EXPECT_EQ((std::vector<std::string> {"a", "b"}), p.get<std::vector<std::string>>("list"));
    EXPECT_THROW(p.get<std::string>("list"), std::bad_cast);
    // The last two keys do exist, but among the options and the placeholders, where get must not
    // look.
    for (const char* absent : {"missing", "onlyAnOption", "id"}) {
        try {
            p.get<std::string>(absent);
            // Reached only when get returns. ADD_FAILURE records the failure without throwing, so
            // the loop goes on to the next key.
            ADD_FAILURE() << absent << " was found";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ("No item found by the input KEY.", e.what());
        }
    }
}

TEST(ParametersTest, CopiesShareNothingAndListsCopyEveryEntry)
{
    Parameters p;
    p.values.insert<int>("a", 1);
    p.values.insert<bool>("b", true);
    p.options.insert<int>("timeout", 2);
    Parameters copy = p;
    copy.values.at("a") = 9;
    copy.options.clear();
    EXPECT_EQ(1, p.values.at("a").cast<int>());
    EXPECT_EQ(2, p.options.at("timeout").cast<int>());

    EXPECT_TRUE(Parameters_().getList().empty());
    // The list holds copies of the entries. Replacing each value through a reference, even by one
    // of another type, must not reach the map.
    auto list = p.values.getList();
    ASSERT_EQ(2u, list.size());
    for (auto& entry : list)
        entry.second = std::string("replaced");
    EXPECT_EQ(1, p.values.at("a").cast<int>());
    EXPECT_TRUE(p.values.at("b").cast<bool>());
}

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// A separator at the start, at the end or next to another one makes no piece: "a..b" gives a and
// b, and "..." gives an empty list. Only the given character separates, so "a b.c" keeps its
// space.
TEST_P(SplitTest, DropsEmptyPieces) { EXPECT_EQ(GetParam().pieces, split(GetParam().text, '.')); }

INSTANTIATE_TEST_SUITE_P(Texts, SplitTest,
                         ::testing::Values(SplitCase {"a..b", {"a", "b"}}, SplitCase {".a.", {"a"}},
                                           SplitCase {"abc", {"abc"}}, SplitCase {"", {}}, SplitCase {"...", {}},
                                           SplitCase {"a.b.c", {"a", "b", "c"}}, SplitCase {"a b.c", {"a b", "c"}}));

} // namespace
