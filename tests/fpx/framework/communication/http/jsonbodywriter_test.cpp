// The JSON body writer beyond what the wire cases show: what it leaves out, the lists of Parameters, and what a
// target that is no object does.

#include "jsonbodywriter.h"

#include <gtest/gtest.h>

namespace {

std::string bodyOf(const Parameters& p)
{
    nlohmann::json document;
    for (const auto& entry : p.values.getList())
        Action::constructJson(split(entry.first, '.'), entry.second, document);
    return Action::serialiseBody(document);
}

TEST(JsonBodyWriterTest, TypesTheBodyDoesNotCarryWriteNothing)
{
    Parameters p;
    p.values.insert<std::nullptr_t>("x", nullptr);
    p.values.insert<char>("c", 'a');
    p.values.insert<long>("l", 5L);
    p.values.insert<unsigned long>("u", 5UL);
    EXPECT_EQ("null", bodyOf(p));
    // On the way down the names are made before the value is looked at.
    p.values.insert<std::nullptr_t>("y.z", nullptr);
    EXPECT_EQ(R"({"y":null})", bodyOf(p));
}

TEST(JsonBodyWriterTest, ValuesOfEveryCarriedTypeAsNumbersNotCharacters)
{
    Parameters p;
    p.values.insert<unsigned char>("uc", 200);
    p.values.insert<signed char>("sc", -100);
    p.values.insert<short>("s", -3);
    p.values.insert<unsigned short>("us", 65535);
    p.values.insert<bool>("f", false);
    p.values.insert<std::vector<unsigned char>>("bytes", {0, 255});
    p.values.insert<std::vector<signed char>>("signedBytes", {-1});
    p.values.insert<std::vector<short>>("shorts", {-2});
    p.values.insert<std::vector<unsigned short>>("ushorts", {2});
    p.values.insert<std::vector<long long>>("longs", {-5});
    p.values.insert<std::vector<unsigned int>>("uints", {4000000000u});
    EXPECT_EQ(R"({"bytes":[0,255],"f":false,"longs":[-5],"s":-3,"sc":-100,"shorts":[-2],"signedBytes":[-1],)"
              R"("uc":200,"uints":[4000000000],"us":65535,"ushorts":[2]})",
              bodyOf(p));
}

TEST(JsonBodyWriterTest, AListOfParametersIsAnArrayAndAnEmptyElementIsNull)
{
    Parameters first;
    first.values.insert<int>("a.b", 1);
    first.options.insert<int>("timeout", 9); // only the value map goes into the body
    const std::vector<Parameters> list {first, Parameters()};
    nlohmann::json array;
    Action::setArray(list, array);
    EXPECT_EQ(R"([{"a":{"b":1}},null])", Action::serialiseBody(array));

    nlohmann::json none;
    Action::setArray({}, none);
    EXPECT_EQ("null", Action::serialiseBody(none));

    // A value holding a list of Parameters becomes that array at its path; an empty list is null.
    Parameters outer;
    outer.values.insert<std::vector<Parameters>>("rows", list);
    outer.values.insert<std::vector<Parameters>>("empty", {});
    EXPECT_EQ(R"({"empty":null,"rows":[{"a":{"b":1}},null]})", bodyOf(outer));
}

TEST(JsonBodyWriterTest, AKeyThatYieldsNoNameWritesNothing)
{
    Parameters p;
    p.values.insert<int>("...", 1);
    p.values.insert<int>("", 2);
    EXPECT_EQ("null", bodyOf(p));
}

TEST(JsonBodyWriterTest, ATargetThatIsNoObjectThrowsTheLibrarysError)
{
    nlohmann::json number = 5;
    EXPECT_THROW(Action::setValue("a", Any(1), number), nlohmann::json::type_error);
    nlohmann::json object = nlohmann::json::object();
    EXPECT_THROW(Action::setArray({Parameters()}, object), nlohmann::json::type_error);
}

TEST(JsonBodyWriterTest, TextThatIsNoUtf8IsRefusedWhenTheBodyIsWritten)
{
    Parameters p;
    p.values.insert<std::string>("t", "\xff");
    EXPECT_THROW(bodyOf(p), nlohmann::json::type_error);
}

} // namespace
