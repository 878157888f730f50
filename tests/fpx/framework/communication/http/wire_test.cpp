// What reaches the device HTTP API service for each form of request, as zorv-httpapi records it: URL, query,
// placeholders, headers, methods, JSON bodies, multipart bodies, downloads; and how replies are read. The
// encodings are Python's (wire_oracle.py), not the client's own.

#include "restexchange.h"

#include "jsonbodywriter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

namespace {

using zorv::resttest::Outcome;
using zorv::resttest::RestExchangeTest;

// The name ends up in the test's name. The parameters are UTF-8 text, and the query is the encoded
// form expected on the wire.
struct QueryCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> parameters;
    const char* query;
};

struct PlaceholderCase {
    const char* name;
    const char* value;
    const char* path;
};

// The fill function is a plain pointer, so a case can supply a function or a lambda without
// captures. It puts the values into the given Parameters, and body is the JSON text they must
// become.
struct BodyCase {
    const char* name;
    void (*fill)(Parameters&);
    const char* body;
};

// The three tables come from one file, included once for each with a different macro defined. The
// macro has to be undefined afterwards, or it would still be set at the next inclusion.
const QueryCase kQueryCases[] = {
#define WIRE_QUERY_CASES
#include "wire_cases.inc"
#undef WIRE_QUERY_CASES
};

const PlaceholderCase kPlaceholderCases[] = {
#define WIRE_PLACEHOLDER_CASES
#include "wire_cases.inc"
#undef WIRE_PLACEHOLDER_CASES
};

const BodyCase kBodyCases[] = {
#define WIRE_BODY_CASES
#include "wire_cases.inc"
#undef WIRE_BODY_CASES
};

// Works for a case type that has a name member, so the query and placeholder suites can share it
// as their name generator.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class WireQueryTest : public RestExchangeTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(WireQueryTest, TheQueryIsEncodedAsPythonEncodesIt)
{
    auto p = package("get", "/api/v1/device/hw");
    QMap<QString, QString> parameters;
    // The map orders the parameters by name, so the expected query follows that order and not the
    // order of the case. A name given twice would keep only its last value.
    for (const auto& pair : GetParam().parameters)
        parameters.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
    p.setParameters(parameters);
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    // The request runs asynchronously, so the record may be read only after waitDone has seen the
    // outcome.
    const auto record = lastRecord();
    EXPECT_EQ("GET", record.method);
    EXPECT_EQ("/api/v1/device/hw", record.path);
    EXPECT_EQ(GetParam().query, record.query);
}

INSTANTIATE_TEST_SUITE_P(Python, WireQueryTest, ::testing::ValuesIn(kQueryCases), caseName<QueryCase>);

class WirePlaceholderTest : public RestExchangeTest, public ::testing::WithParamInterface<PlaceholderCase> {};

// The placeholder sits between two fixed segments. A slash left unencoded in the value would move
// "gamma" further back and show up in the target.
TEST_P(WirePlaceholderTest, APlaceholderValueIsOneEncodedPathSegment)
{
    auto p = package("get", "/api/v1/device/screens/{id}/gamma");
    p.addPlaceHolders("id", QString::fromUtf8(GetParam().value));
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    EXPECT_EQ(GetParam().path, lastRecord().target);
}

INSTANTIATE_TEST_SUITE_P(Python, WirePlaceholderTest, ::testing::ValuesIn(kPlaceholderCases),
                         caseName<PlaceholderCase>);

TEST_F(RestExchangeTest, APlaceholderValueThatIsAStepOfThePathIsNotSent)
{
    // The network layer resolves "." and ".." however they are encoded: sent, the request would reach the
    // parent resource.
    for (const char* value : {".", ".."}) {
        auto p = package("put", "/api/v1/device/screens/{id}/gamma");
        p.addPlaceHolders("id", value);
        auto outcome = std::make_shared<Outcome>();
        commit(p, outcome);
        // The refusal still has to be reported: the callback arrives with a failure, so a caller
        // is not left waiting.
        ASSERT_TRUE(waitDone(outcome)) << value;
        EXPECT_FALSE(outcome->ok) << value;
    }
    EXPECT_TRUE(m_standIn.records().empty());
}

// A body case joined with the method name the package takes, such as "put", and the one the
// service records, such as "PUT".
struct BodyMethod {
    BodyCase body;
    const char* method;
    const char* wire;
};

class WireBodyTest : public RestExchangeTest, public ::testing::WithParamInterface<BodyMethod> {};

TEST_P(WireBodyTest, TheBodyIsWhatPythonWritesOfTheSameData)
{
    Parameters values;
    GetParam().body.fill(values);
    // One document collects the entries. Each key is split at its dots, so "a.b" is handed over as
    // the path a, b, and every call adds to what the earlier ones built.
    nlohmann::json document;
    for (const auto& entry : values.values.getList())
        Action::constructJson(split(entry.first, '.'), entry.second, document);
    auto p = package(GetParam().method, "/api/v1/device/hw/customname");
    p.setRequestData(QByteArray::fromStdString(Action::serialiseBody(document)));
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    EXPECT_TRUE(outcome->ok);
    const auto record = lastRecord();
    EXPECT_EQ(GetParam().wire, record.method);
    EXPECT_EQ(GetParam().body.body, record.body);
    // The package sets no headers, so both values checked here are the client's defaults.
    EXPECT_EQ("application/json;charset=utf-8", record.header("Content-Type"));
    EXPECT_EQ("Zorv Vemask", record.header("User-Agent"));
}

// Doubles the table: each body is sent once with put and once with post, because both must write
// the same bytes.
std::vector<BodyMethod> bodyMethods()
{
    std::vector<BodyMethod> cases;
    for (const BodyCase& c : kBodyCases) {
        cases.push_back({c, "put", "PUT"});
        cases.push_back({c, "post", "POST"});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Python, WireBodyTest, ::testing::ValuesIn(bodyMethods()),
                         [](const ::testing::TestParamInfo<BodyMethod>& info) {
                             // Each body occurs twice, so its name alone would give duplicate test
                             // names, which GoogleTest does not accept. The method makes them
                             // distinct, as in a name ending in _PUT or _POST.
                             return std::string(info.param.body.name) + "_" + info.param.wire;
                         });

class WireTest : public RestExchangeTest {};

TEST_F(WireTest, TheCallersHeadersGoAndTheDefaultsOnlyWhereItGaveNone)
{
    auto p = package("put", "/api/v1/device/hw/customname");
    // Three rules in one request: a lower-case "content-type" still displaces the default, an
    // ordinary header passes through, and a value with an unfilled placeholder drops its header.
    p.setRequestHeader({{"content-type", "text/plain"}, {"X-Probe", "one"}, {"X-Unfilled", "v{id}"}});
    p.setRequestData("plain");
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    auto record = lastRecord();
    EXPECT_EQ("text/plain", record.header("Content-Type"));
    EXPECT_EQ("one", record.header("X-Probe"));
    EXPECT_FALSE(record.hasHeader("X-Unfilled"));
    EXPECT_EQ("Zorv Vemask", record.header("User-Agent"));

    // The package is replaced, so none of the first request's headers carry over. This one names
    // its own User-Agent, which must displace the default.
    p = package("get", "/api/v1/device/hw");
    p.setRequestHeader({{"User-Agent", "probe/2"}});
    outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    record = lastRecord();
    EXPECT_EQ("probe/2", record.header("User-Agent"));
}

TEST_F(WireTest, GetAndDelSendNoBodyAndOtherMethodNamesNothing)
{
    auto p = package("get", "/api/v1/device/hw");
    // The data is set but must not be sent. The package is used again for "del" below, still
    // carrying it.
    p.setRequestData("{\"ignored\":1}");
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    EXPECT_EQ("GET", lastRecord().method);
    EXPECT_EQ("", lastRecord().body);

    p.setMethod("del");
    outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    EXPECT_EQ("DELETE", lastRecord().method);
    EXPECT_EQ("", lastRecord().body);
    EXPECT_TRUE(outcome->ok);

    // The method names are lower-case words: anything else is refused without a request.
    zorv::fpxtest::LogCapture log;
    // "GET" fails for its case and "delete" because the word is "del"; the empty name is refused
    // as well.
    for (const char* method : {"GET", "delete", ""}) {
        p.setMethod(method);
        outcome = std::make_shared<Outcome>();
        commit(p, outcome);
        // A refused method still ends in a callback, which is why waiting succeeds while the
        // outcome is a failure.
        ASSERT_TRUE(waitDone(outcome)) << method;
        EXPECT_FALSE(outcome->ok) << method;
    }
    // The two records are those of the get and the del above; the three refused calls added none.
    EXPECT_EQ(2u, m_standIn.records().size());
    EXPECT_TRUE(log.contains("calling http job with invalid method [ \"GET\" <<"));
}

TEST_F(WireTest, RepliesAreReadIntoResultTreesUnderTheirKey)
{
    ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/cabinets/cfgfile",
                                    R"({"code":0,"data":["a.rcfgx","b.rcfgx"]})"));
    ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/screens/3/gamma", R"({"code":0,"data":{"gamma":2.2}})"));
    ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/hw", R"({"code":0,"data":[1,2)"));
    // The length is given because a string built from the bare literal would end at its first zero
    // byte. It is 10 characters, the zero, 10 more and the literal's own terminator: 22.
    ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/nul", std::string("{\"code\":0}\0{\"tail\":1}", 22)));

    // All five requests are started before the first wait. Each has its own outcome and its own
    // key, so the order in which the replies arrive does not matter.
    auto files = std::make_shared<Outcome>();
    commit(package("get", "/api/v1/device/cabinets/cfgfile"), files, "Device_cfgfile");
    auto gamma = std::make_shared<Outcome>();
    auto withId = package("get", "/api/v1/device/screens/{id}/gamma");
    withId.addPlaceHolders("id", "3");
    commit(withId, gamma, "ScreenGamma");
    auto cut = std::make_shared<Outcome>();
    commit(package("get", "/api/v1/device/hw"), cut, "Device_Hwinfo");
    auto zero = std::make_shared<Outcome>();
    commit(package("get", "/api/v1/device/nul"), zero, "Nul");
    auto missing = std::make_shared<Outcome>();
    // No answer was set for this path, so it stands for the error status checked at the end.
    commit(package("get", "/api/v1/device/none"), missing, "None");
    for (const auto& o : {files, gamma, cut, zero, missing})
        ASSERT_TRUE(waitDone(o));

    ASSERT_TRUE(files->ok);
    // The result is the root of a tree. The reply lies below it, under the key given to commit,
    // and its JSON members lie below that.
    EXPECT_EQ(ResultSet::rootKey, files->result->key());
    const auto names = files->result->findPath("Device_cfgfile", "data")->getList();
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("b.rcfgx", names[1]->getString());

    // An answer to a request with an id carries that id.
    ASSERT_TRUE(gamma->ok);
    // The placeholder was the text "3", but the tree is searched with the number 3. The last
    // argument is a path whose dot leads from data to gamma.
    EXPECT_DOUBLE_EQ(2.2, gamma->result->findPath("ScreenGamma", 3ULL, "data.gamma")->getFloat());

    // A cut reply is still an answer: its text is the error child.
    ASSERT_TRUE(cut->ok);
    EXPECT_EQ(R"({"code":0,"data":[1,2)", cut->result->findPath("Device_Hwinfo", "error")->getString());
    // A reply is read up to a zero byte.
    ASSERT_TRUE(zero->ok);
    EXPECT_EQ(0, zero->result->findPath("Nul", "code")->getInt());
    // A path that leads nowhere gives a node of type Null, so it can be asked for its type without
    // a check first. Had the text after the zero byte been read, tail would hold a number.
    EXPECT_EQ(ResultSet::Null, zero->result->findPath("Nul", "tail")->type());

    // An error status fails; the error's text is the error child.
    EXPECT_FALSE(missing->ok);
    // The text is only searched for the phrase, so what else the message contains is left open.
    EXPECT_NE(std::string::npos, missing->result->findPath("None", "error")->getString().find("Not Found"));
}

TEST_F(WireTest, ADownloadWritesTheBodyIntoItsFile)
{
    ASSERT_TRUE(m_standIn.setAnswer("GET", "/api/v1/device/hw/testmode/image", "picture bytes"));
    auto p = package("get", "/api/v1/device/hw/testmode/image");
    const std::string target = m_root.path() + "/download.bin";
    // The saveTo option is what makes this request a download: the body goes into the named file
    // instead of a result tree.
    p.options.insert<std::string>("saveTo", target);
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome, "Device_TestImagePath");
    ASSERT_TRUE(waitDone(outcome));
    EXPECT_TRUE(outcome->ok);
    EXPECT_EQ("picture bytes", zorv::test::readFile(target));
    // No result tree comes with a download: the answer is an empty one under its key.
    const auto answers = outcome->result->getList("Device_TestImagePath");
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(ResultSet::Container, answers[0]->type());
    EXPECT_TRUE(answers[0]->getList().empty());

    // A target that cannot be written fails the download.
    p.options.clear();
    // The options had to be cleared before this, because insert does not replace an existing key
    // and the old target would have stayed. The folder does not exist, so the file cannot be
    // opened.
    p.options.insert<std::string>("saveTo", m_root.path() + "/no/such/folder/file");
    outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    EXPECT_FALSE(outcome->ok);
}

// The parts of a multipart body, split at the boundary its content type names.
std::vector<std::string> multipartParts(const zorv::test::HttpApiStandIn::Record& record)
{
    const std::string type = record.header("Content-Type");
    const auto at = type.find("boundary=");
    if (at == std::string::npos)
        return {};
    // The 9 is the length of "boundary=". The rest of the header is taken as the boundary, so it
    // has to be the last parameter.
    std::string boundary = type.substr(at + 9);
    // The boundary may be written in quotes, which are not part of it. A quoted abc has 5
    // characters, and the 3 from position 1 on are kept.
    if (!boundary.empty() && boundary.front() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    // In the body each boundary is preceded by two more dashes.
    const std::string delimiter = "--" + boundary;
    std::vector<std::string> parts;
    std::string::size_type from = record.body.find(delimiter);
    while (from != std::string::npos) {
        from += delimiter.size();
        // Two dashes right after the delimiter mark the end of the body. A body without parts
        // starts with this closing delimiter and so gives an empty list.
        if (record.body.compare(from, 2, "--") == 0)
            break;
        // Text that no further delimiter closes is not a complete part and is left out.
        const auto next = record.body.find(delimiter, from);
        if (next == std::string::npos)
            break;
        // Between "\r\n" after the delimiter and the "\r\n" before the next one.
        parts.push_back(record.body.substr(from + 2, next - from - 4));
        // The loop starts again on the delimiter just found and steps over it at the top. For
        // boundary b and the body "--b\r\nX\r\n--b--", from is 3 and next is 8, so the part is 1
        // character from position 5: X. The following round meets the closing dashes.
        from = next;
    }
    return parts;
}

TEST_F(WireTest, AMultipartBodyCarriesFileTextAndIdOncePerId)
{
    const std::string dir = m_root.path() + "/upload";
    // The quote and the line break in the file name would end the header's quoted value or the
    // header line itself if they were sent as they are. The expected header has them as %22 and
    // %0A.
    const std::string file = dir + "/cab\"inet\n.rcfgx";
    ASSERT_TRUE(zorv::test::writeFile(file, "CONFIG"));
    auto p = package("post", "/api/v1/device/cabinets/{id}/sendcfgfile");
    p.addPlaceHolders("id", "1");
    // With multipart parameters set as well, this body must give way to the parts.
    p.setRequestData("{\"not\":\"sent\"}");
    Parameters multi;
    multi.values.insert<std::string>("file", file);
    multi.values.insert<std::string>("text", "sender \xc3\xa4");
    // The second id is the largest 64-bit unsigned value; a step through a signed or floating type
    // on the way would change its digits.
    multi.values.insert<std::vector<unsigned long long>>("idList", {7, 18446744073709551615ULL});
    p.setMultiPartParameters(multi);
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    ASSERT_TRUE(outcome->ok);
    const auto record = lastRecord();
    EXPECT_EQ("POST", record.method);
    // A position of 0 means that the header starts with this text; the boundary after it differs
    // from request to request and is not compared.
    EXPECT_EQ(0u, record.header("Content-Type").find("multipart/mixed; boundary="));
    const auto parts = multipartParts(record);
    const std::string fileHeader = "Content-Disposition: form-data; name=\"file\"; filename=\"cab%22inet%0A.rcfgx\"";
    // File, text and id are repeated as a group for each id, in the order of the list: two ids
    // make six parts. The text goes out as its UTF-8 bytes, without the percent encoding used for
    // the file name.
    const std::vector<std::string> expected {
        fileHeader + "\r\n\r\nCONFIG",
        "Content-Disposition: form-data; name=\"text\"\r\n\r\nsender \xc3\xa4",
        "Content-Disposition: form-data; name=\"id\"\r\n\r\n7",
        fileHeader + "\r\n\r\nCONFIG",
        "Content-Disposition: form-data; name=\"text\"\r\n\r\nsender \xc3\xa4",
        "Content-Disposition: form-data; name=\"id\"\r\n\r\n18446744073709551615",
    };
    EXPECT_EQ(expected, parts);
}

TEST_F(WireTest, MultipartItemsAreReadUntilTheFirstThatIsMissing)
{
    const std::string file = m_root.path() + "/f.txt";
    ASSERT_TRUE(zorv::test::writeFile(file, "F"));
    // No "text": reading stops there, and the ids that follow are not read either.
    auto p = package("put", "/api/v1/device/cabinets/rvupdate");
    // The items are read in the order file, text, idList. With the text missing, not even the file
    // is sent, although it was given.
    Parameters multi;
    multi.values.insert<std::string>("file", file);
    multi.values.insert<std::vector<unsigned long long>>("idList", {1});
    p.setMultiPartParameters(multi);
    auto outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    // An incomplete set of items is not an error: the request goes out with a multipart body that
    // has no parts.
    EXPECT_TRUE(outcome->ok);
    EXPECT_EQ("PUT", lastRecord().method);
    EXPECT_TRUE(multipartParts(lastRecord()).empty());
    // multipartParts also gives an empty list when the header names no boundary, so the content
    // type is checked separately to show that the body is still a multipart one.
    EXPECT_EQ(0u, lastRecord().header("Content-Type").find("multipart/mixed"));

    // A file that cannot be read fails the request before anything is sent.
    const size_t before = m_standIn.records().size();
    multi.values.clear();
    // The values were cleared first because insert keeps an existing "file" entry. Text and id are
    // complete this time, so the unreadable file is the only reason left for a failure.
    multi.values.insert<std::string>("file", m_root.path() + "/missing");
    multi.values.insert<std::string>("text", "t");
    multi.values.insert<std::vector<unsigned long long>>("idList", {1});
    p.setMultiPartParameters(multi);
    outcome = std::make_shared<Outcome>();
    commit(p, outcome);
    ASSERT_TRUE(waitDone(outcome));
    EXPECT_FALSE(outcome->ok);
    // The count is compared with the one taken before, since the first request of this test has
    // already left its record.
    EXPECT_EQ(before, m_standIn.records().size());
}

} // namespace
