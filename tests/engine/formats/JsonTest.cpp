/*
 * Checks the JSON mapper and the JSON writer through the records declared below. Parse<Doc> finds
 * its targets through the static Fields() tables, which pair each key with a member, and nested
 * records and lists are filled the same way. The result carries a value as well as a status, so
 * the tests also read the record after a failed parse and expect its initial values there.
 * ParseInto fills a record the caller already has. The writer tests compare exact text, then feed
 * written text back to the parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/formats/JsonWriter.h"
#include "tests/support/CaseName.h"

namespace {

using engine::json::Field;
using engine::json::Status;

struct Colors {
    std::string text;
    std::string background = "none";
    static constexpr auto Fields() {
        return std::tuple{Field("text", &Colors::text), Field("background", &Colors::background)};
    }
};

struct Response {
    std::string id;
    // No input below gives -1, so finding it after a parse shows that the key was absent and the
    // initial value survived.
    int32_t votes = -1;
    static constexpr auto Fields() {
        return std::tuple{Field("id", &Response::id), Field("votes", &Response::votes)};
    }
};

// These initial values are repeated as expectations in the table of cases ("initial", 7, false)
// and in the tests of rejected text, so a change here must be carried over there.
struct Doc {
    std::string name = "initial";
    int32_t count = 7;
    double ratio = 0.5;
    float offset = 1.5f;
    bool active = false;
    Colors colors;
    std::vector<Response> responses;
    std::vector<std::string> tags;
    static constexpr auto Fields() {
        // The string is the key looked for in the text and the pointer says where its value goes,
        // so the two may differ in name.
        return std::tuple{Field("name", &Doc::name),       Field("count", &Doc::count),
                          Field("ratio", &Doc::ratio),     Field("offset", &Doc::offset),
                          Field("active", &Doc::active),   Field("colors", &Doc::colors),
                          Field("responses", &Doc::responses), Field("tags", &Doc::tags)};
    }
};

TEST(JsonMapper, ReadsEveryKindOfField) {
    auto r = engine::json::Parse<Doc>(R"({
        "name": "Final \u00e9", "count": 42, "ratio": 2.25, "offset": -3, "active": true,
        "colors": {"text": "#fff"},
        "responses": [{"id": "a", "votes": 3}, {"id": "b"}],
        "tags": ["x", "y"]})");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().name, "Final \xc3\xa9");
    EXPECT_EQ(r.value().count, 42);
    EXPECT_DOUBLE_EQ(r.value().ratio, 2.25);
    EXPECT_FLOAT_EQ(r.value().offset, -3.0f);
    EXPECT_TRUE(r.value().active);
    EXPECT_EQ(r.value().colors.text, "#fff");
    EXPECT_EQ(r.value().colors.background, "none");  // missing in a nested record
    // Asserted rather than expected, because the lines after it index the list.
    ASSERT_EQ(r.value().responses.size(), 2u);
    EXPECT_EQ(r.value().responses[0].votes, 3);
    EXPECT_EQ(r.value().responses[1].id, "b");
    EXPECT_EQ(r.value().responses[1].votes, -1);
    EXPECT_EQ(r.value().tags, (std::vector<std::string>{"x", "y"}));
}

// One row of the table: the text to parse, the status it must give, and what three fields of Doc
// must hold afterwards, whether or not the parse succeeded.
struct Case {
    const char* what;
    const char* text;
    Status status;
    std::string name;
    int32_t count;
    bool active;
};
// The case's name in the test list and in failure messages, rather than its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << testsupport::CaseName(c.what); }

class JsonMapperCases : public ::testing::TestWithParam<Case> {};

TEST_P(JsonMapperCases, Maps) {
    const Case& c = GetParam();
    auto r = engine::json::Parse<Doc>(c.text);
    EXPECT_EQ(r.status(), c.status) << c.what << ": " << r.error();
    // Only Invalid must come with a message; for Empty the table makes no demand on the error
    // text.
    if (c.status == Status::Invalid) {
        EXPECT_FALSE(r.error().empty());
    }
    // Checked for failures too: a rejected document must leave no partly read values. The
    // truncated case has a complete "name": "n" before the cut, yet name must still be "initial".
    EXPECT_EQ(r.value().name, c.name) << c.what;
    EXPECT_EQ(r.value().count, c.count) << c.what;
    EXPECT_EQ(r.value().active, c.active) << c.what;
}

// A value that does not suit its field leaves that field alone and the status stays Ok. For the
// integer count, 4.0 reads as 4 because it is whole, while 3.5 and 4294967296 (2^32, too big for
// int32_t) leave the initial 7. Blank text is Empty, but text that is broken, or whose root is not
// an object, is Invalid.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonMapperCases,
    ::testing::Values(
        Case{"unknown keys ignored", R"({"zzz": {"deep": [1, 2]}, "name": "n", "count": 1})",
             Status::Ok, "n", 1, false},
        Case{"missing keys keep initial values", R"({})", Status::Ok, "initial", 7, false},
        Case{"wrong type for one field, rest reads", R"({"name": 5, "count": 3, "active": true})",
             Status::Ok, "initial", 3, true},
        Case{"string for an integer", R"({"count": "3", "name": "n"})", Status::Ok, "n", 7, false},
        Case{"fraction for an integer", R"({"count": 3.5})", Status::Ok, "initial", 7, false},
        Case{"integral real for an integer", R"({"count": 4.0})", Status::Ok, "initial", 4, false},
        Case{"integer above 32 bits", R"({"count": 4294967296})", Status::Ok, "initial", 7, false},
        Case{"null leaves the field", R"({"name": null, "active": null})", Status::Ok, "initial", 7,
             false},
        Case{"number for a bool", R"({"active": 1})", Status::Ok, "initial", 7, false},
        Case{"object for a list, list for a record",
             R"({"responses": {"id": "a"}, "colors": [1], "count": 2})", Status::Ok, "initial", 2,
             false},
        Case{"empty text is no record", "", Status::Empty, "initial", 7, false},
        Case{"white space is no record", " \n\t ", Status::Empty, "initial", 7, false},
        Case{"not JSON", "<html>oops</html>", Status::Invalid, "initial", 7, false},
        Case{"truncated", R"({"name": "n")", Status::Invalid, "initial", 7, false},
        Case{"root not an object", R"([1, 2])", Status::Invalid, "initial", 7, false},
        Case{"trailing garbage", R"({"name": "n"} x)", Status::Invalid, "initial", 7, false}));

// A bad element keeps its place in the list, so later elements do not shift: ["a", 3, "c"] gives
// three tags with an empty one in the middle, and the 5 among the responses gives a default
// Response before "z".
TEST(JsonMapper, WrongTypedListElementBecomesDefault) {
    auto r = engine::json::Parse<Doc>(R"({"tags": ["a", 3, "c"], "responses": [5, {"id": "z"}]})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value().tags, (std::vector<std::string>{"a", "", "c"}));
    ASSERT_EQ(r.value().responses.size(), 2u);
    EXPECT_EQ(r.value().responses[0].id, "");
    EXPECT_EQ(r.value().responses[1].id, "z");
}

TEST(JsonMapper, LimitsOnDepthAndSize) {
    // The hundred arrays sit under "x", which is no field of Doc, so the depth limit must hold for
    // skipped values as well. The same text passes once maxDepth is 200, which shows that only its
    // depth was at fault.
    std::string deep = "{\"name\":\"n\",\"x\":" + std::string(100, '[') + std::string(100, ']') + "}";
    auto tooDeep = engine::json::Parse<Doc>(deep);
    EXPECT_EQ(tooDeep.status(), Status::Invalid);
    EXPECT_EQ(tooDeep.error(), "the document is nested too deeply");

    engine::json::Limits roomy;
    roomy.maxDepth = 200;
    EXPECT_TRUE(engine::json::Parse<Doc>(deep, roomy).ok());

    engine::json::Limits small;
    small.maxBytes = 10;
    // The text is well formed and 23 bytes long, so the limit of 10 bytes is the only reason to
    // refuse it.
    EXPECT_EQ(engine::json::Parse<Doc>(R"({"name": "long enough"})", small).status(), Status::Invalid);
    // The default limits are back for the next call on this thread.
    EXPECT_EQ(engine::json::Parse<Doc>(deep).status(), Status::Invalid);
}

// Every value is checked, also those no field reads: simdjson's own full parse is the judge.
TEST(JsonMapper, IgnoredValuesMustStillBeJson) {
    // Some rows are numbers out of range rather than bad syntax: 1e999 overflows a double,
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds. The row with
    // bytes FF FE is an ordinary literal because a raw string would keep the backslashes as text.
    const char* texts[] = {
        R"({"zzz": tru, "name": "n"})",        R"({"zzz": nul})",
        R"({"zzz": [1, 2,], "name": "n"})",    R"({"zzz": {"a" 1}})",
        R"({"zzz": {"a": 1,}})",               R"({"zzz": 01})",
        R"({"zzz": -})",                       R"({"zzz": "bad \q escape"})",
        R"({"zzz": [1}, "name": "n"})",        R"({"name": "n",})",
        R"({"name": "n"}})",                   R"({"name": "n"} {"name": "m"})",
        R"({"count": 1e999})",                 R"({"zzz": 123456789012345678901234567890})",
        "{\"name\": \"\xff\xfe\"}",            R"({"active": tru})",
        R"({"count": 3x})",                    R"({"name": "n")",
        R"({"colors": {"text": "a", "background": })",
        R"({"ratio": 18446744073709551616})",   R"({"offset": -99999999999999999999})",
    };
    simdjson::dom::parser reference;
    for (const char* text : texts) {
        simdjson::dom::element ignored;
        // The conversion to true means simdjson returned an error. This guards the table itself: a
        // row that simdjson accepts stops the test instead of blaming the mapper.
        ASSERT_TRUE(reference.parse(std::string_view(text)).get(ignored)) << "not a bad case: " << text;
        auto r = engine::json::Parse<Doc>(text);
        EXPECT_EQ(r.status(), Status::Invalid) << text;
        // Several rows hold a good name before the fault, such as {"name": "n"}}, and it must not
        // show in the result.
        EXPECT_EQ(r.value().name, "initial") << text;
    }
}

TEST(JsonMapper, RepeatedKeyKeepsLastValueOfTheRightType) {
    // The second name is a number, so it is passed over and "a" stays, while both counts are
    // integers and the later 2 wins. The last key decodes to "name2", which must not be taken for
    // "name".
    auto r = engine::json::Parse<Doc>(R"({"name": "a", "name": 5, "count": 1, "count": 2, "n\u0061me2": 1})");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().name, "a");
    EXPECT_EQ(r.value().count, 2);
    auto escaped = engine::json::Parse<Doc>(R"({"n\u0061me": "by escaped key"})");
    EXPECT_EQ(escaped.value().name, "by escaped key");
}

// Reading into a record that already holds an older document gives what a fresh record would get.
TEST(JsonMapper, ReadingIntoAnOldRecordEqualsAFreshOne) {
    // Sets three responses and three tags, so the newer texts can shrink, empty or outgrow the
    // lists. The ratio and offset members are neither set here nor compared below.
    const char* older = R"({"name": "old", "count": 9, "active": true, "colors": {"text": "t", "background": "b"},
        "responses": [{"id": "a", "votes": 1}, {"id": "b", "votes": 2}, {"id": "c"}], "tags": ["x", "y", "z"]})";
    // The second text is the sharpest: its {"votes": 4} lands where the old record had id "b", and
    // that id must be gone. The empty object must bring every compared member back to its initial
    // value.
    const char* newer[] = {
        R"({"responses": [{"id": "n"}], "tags": ["q"]})",
        R"({"name": 5, "colors": [], "responses": [3, {"votes": 4}], "tags": "none"})",
        R"({"colors": {"text": "only"}, "responses": [], "tags": ["1", "2", "3", "4"]})",
        R"({})",
    };
    for (const char* text : newer) {
        Doc reused;
        // Must succeed, or the record would hold nothing old and the comparison would prove
        // nothing.
        ASSERT_TRUE(engine::json::ParseInto(older, reused).ok());
        ASSERT_TRUE(engine::json::ParseInto(text, reused).ok()) << text;
        Doc fresh = engine::json::Parse<Doc>(text).value();
        EXPECT_EQ(reused.name, fresh.name) << text;
        EXPECT_EQ(reused.count, fresh.count) << text;
        EXPECT_EQ(reused.active, fresh.active) << text;
        EXPECT_EQ(reused.colors.text, fresh.colors.text) << text;
        EXPECT_EQ(reused.colors.background, fresh.colors.background) << text;
        ASSERT_EQ(reused.responses.size(), fresh.responses.size()) << text;
        for (size_t i = 0; i < fresh.responses.size(); ++i) {
            EXPECT_EQ(reused.responses[i].id, fresh.responses[i].id) << text;
            EXPECT_EQ(reused.responses[i].votes, fresh.responses[i].votes) << text;
        }
        EXPECT_EQ(reused.tags, fresh.tags) << text;
    }
}

TEST(JsonWriter, KeepsOrderAndEscapes) {
    engine::json::Writer w;
    // Raw(" ") between a key and its value adds the space seen after "user": in the expected text,
    // and must not count as the value or cause a comma.
    w.BeginObject()
        .Key("user").Raw(" ")
        .BeginObject().Key("userName").String("a\"b\\c\n\t\x01/é").Key("n").Int(-3).EndObject()
        .Key("list").BeginArray().Bool(true).Bool(false).Null().Double(0.1).EndArray()
        .Key("valid").Bool(false)
        .EndObject();
    // Only the quote, the backslash and the control characters are escaped; the slash and the é
    // pass unchanged. The é is expected as bytes C3 A9, so this source has to be compiled as
    // UTF-8.
    EXPECT_EQ(w.Text(),
              "{\"user\": {\"userName\":\"a\\\"b\\\\c\\n\\t\\u0001/\xc3\xa9\",\"n\":-3},"
              "\"list\":[true,false,null,0.1],\"valid\":false}");
}

TEST(JsonWriter, WrittenTextReadsBack) {
    engine::json::Writer w;
    // Mixes the characters that need escaping, including the control character 1F. The space after
    // \x1f also ends the hex escape, which would otherwise take in the "e" of "end".
    std::string tricky = "line\r\nquote\" back\\ \x1f end";
    w.BeginObject().Key("name").String(tricky).Key("count").Int(12).EndObject();
    auto r = engine::json::Parse<Doc>(w.Text());
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().name, tricky);
    EXPECT_EQ(r.value().count, 12);
}

}  // namespace
