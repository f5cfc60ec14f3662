// Reading the configuration document into its records.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <string>
#include <type_traits>
#include <vector>

#include "module/config/ConfigDocument.h"
#include "tests/module/ModuleFixture.h"

namespace {

using qorvote::ConfigModel;
using Status = engine::json::Status;

// Tells at compile time whether a field is a list, so that the comparison can descend into its
// items.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// Compares a record's declared field names with the keys of a JSON object, recursively.
template <class T>
void CompareKeys(simdjson::dom::object obj, const std::string& path, std::vector<std::string>& missing,
                 std::vector<std::string>& unknown) {
    // The field list is a compile-time tuple of descriptors, each with a name and a member
    // pointer, so a field added to a record is compared without a change here.
    constexpr auto fields = T::Fields();
    std::apply(
        [&](const auto&... f) {
            // Runs once for each field, in declared order, through the fold expression below. M is
            // the plain type of the member, without reference or const, and decides how far to
            // descend.
            auto one = [&](const auto& field) {
                using M = std::remove_cvref_t<decltype(std::declval<T&>().*(field.member))>;
                // The root path is empty, so names begin with a dot, as in
                // .motm.endpoints.mainData.
                const std::string here = path + "." + std::string(field.name);
                simdjson::dom::element value;
                // simdjson returns an error code that is true on failure, so this branch is the
                // absent key. Returning here reports the parent alone and not each field below it.
                if (obj.at_key(field.name).get(value)) {
                    missing.push_back(here);
                    return;
                }
                // The choice has to be made at compile time: CompareKeys would not compile for a
                // text or a number, which has no Fields().
                if constexpr (engine::json::Record<M>) {
                    simdjson::dom::object inner;
                    // A value that is not an object is passed over, since only key names are
                    // compared here; the types are left to the test of the filled records.
                    if (!value.get_object().get(inner)) CompareKeys<M>(inner, here, missing, unknown);
                } else if constexpr (IsVector<M>::value) {
                    // Lists of plain values, such as texts, have no keys to compare and stop here.
                    if constexpr (engine::json::Record<typename M::value_type>) {
                        simdjson::dom::array items;
                        // Each item is compared, all under the same path ending in [], so a key
                        // absent from two items is listed twice. An empty list compares nothing.
                        if (!value.get_array().get(items))
                            for (simdjson::dom::element item : items) {
                                simdjson::dom::object inner;
                                if (!item.get_object().get(inner))
                                    CompareKeys<typename M::value_type>(inner, here + "[]", missing, unknown);
                            }
                    }
                }
            };
            (one(f), ...);
        },
        fields);
    // The other direction: keys of the document that no field of this record claims. Nested
    // objects were handled by the recursive calls above, so one level is enough.
    for (auto [key, value] : obj) {
        bool known = std::apply([&](const auto&... f) { return ((key == f.name) || ...); }, fields);
        if (!known) unknown.push_back(path + "." + std::string(key));
    }
}

// The sample document of the content host is written independently of the records: every key
// it has must be a field and every field must be one of its keys, so a misspelt key shows here.
TEST(ConfigModel, RecordsAndTheSampleDocumentNameTheSameKeys) {
    std::string text = qvtest::ReadFile(qvtest::SourceDir() / "content/static/qor/shared/Unity/Motm/config.json");
    ASSERT_FALSE(text.empty());
    // The parser owns the parsed document, and the objects and keys are views into it, so it must
    // outlive the comparison.
    simdjson::dom::parser parser;
    simdjson::dom::object root;
    ASSERT_FALSE(parser.parse(text).get_object().get(root));
    std::vector<std::string> missing, unknown;
    CompareKeys<ConfigModel>(root, "", missing, unknown);
    EXPECT_TRUE(missing.empty()) << "fields missing from the sample: " << testing::PrintToString(missing);
    EXPECT_TRUE(unknown.empty()) << "sample keys with no field: " << testing::PrintToString(unknown);
}

// Picks values of each kind (flag, text, whole number, fraction, nested record, list) to show that
// they arrive converted and in the right field. The literals repeat the sample file, so a change
// there must be made here too.
TEST(ConfigModel, SampleDocumentFillsTheRecordsWithTheirTypes) {
    std::string text = qvtest::ReadFile(qvtest::SourceDir() / "content/static/qor/shared/Unity/Motm/config.json");
    auto parsed = qorvote::ConfigDocument::Parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const ConfigModel& m = parsed.value();
    EXPECT_TRUE(m.global.useCache);
    EXPECT_EQ(m.global.crc, "sample-1");
    EXPECT_EQ(m.motm.totalNumberOfImages, 7);
    EXPECT_FLOAT_EQ(m.motm.allResultPositionY, -120.0f);
    EXPECT_FLOAT_EQ(m.motm.votingScreenPositionY, -80.0f);
    EXPECT_EQ(m.motm.primaryColors.text, "#c8102e");
    EXPECT_TRUE(m.motm.instructions.isActive);
    EXPECT_EQ(m.motm.splash.android, "android.png");
    EXPECT_FALSE(m.motm.endpoints.mainData.empty());
    EXPECT_FALSE(m.motm.rewards.empty());
    EXPECT_FALSE(m.motm.imagesToDownload.empty());
    // Goes through pointers to the four language records, so no record is copied and a language
    // left empty in the sample fails.
    for (const auto* lang : {&m.motm.en, &m.motm.es, &m.motm.ca, &m.motm.eu}) {
        EXPECT_FALSE(lang->confirmationWindowMessage.empty());
        EXPECT_FALSE(lang->winner.empty());
    }
    for (const auto* lang : {&m.facepaint.popUp.en, &m.facepaint.popUp.es, &m.facepaint.popUp.ca,
                             &m.facepaint.popUp.eu}) {
        EXPECT_FALSE(lang->title.empty());
        EXPECT_FALSE(lang->accept.empty());
    }
}

// Absent sections are not an error. The checks cover each kind of default: false, 0, 0.0, empty
// text and empty list, including fields inside records that the document never mentions.
TEST(ConfigModel, DocumentWithOnlyEndpointsLeavesEverythingElseEmpty) {
    auto parsed = qorvote::ConfigDocument::Parse(
        R"({"motm":{"endpoints":{"mainData":"https://game/main","leaderboardData":"https://game/lb",
            "userPrizeData":"https://game/prize","userHistoryData":"https://game/history",
            "userScoreData":"https://game/score"}}})");
    ASSERT_TRUE(parsed.ok());
    const ConfigModel& m = parsed.value();
    EXPECT_EQ(m.motm.endpoints.mainData, "https://game/main");
    EXPECT_EQ(m.motm.endpoints.leaderboardData, "https://game/lb");
    EXPECT_EQ(m.motm.endpoints.userPrizeData, "https://game/prize");
    EXPECT_EQ(m.motm.endpoints.userHistoryData, "https://game/history");
    EXPECT_EQ(m.motm.endpoints.userScoreData, "https://game/score");
    EXPECT_FALSE(m.global.useCache);
    EXPECT_EQ(m.global.crc, "");
    EXPECT_EQ(m.motm.totalNumberOfImages, 0);
    EXPECT_EQ(m.motm.sponsorImage, "");
    EXPECT_FALSE(m.motm.instructions.isActive);
    EXPECT_EQ(m.motm.splash_es.parentUrl, "");
    EXPECT_EQ(m.motm.headlineArea.positionY, 0.0f);
    EXPECT_TRUE(m.motm.rewards.empty());
    EXPECT_EQ(m.motm.es.at, "");
    EXPECT_EQ(m.motm.en.confirmationWindowMessage, "");
    EXPECT_FALSE(m.facepaint.showPopUpAlways);
    EXPECT_EQ(m.facepaint.popUp.popUpButtonColor, "");
}

// Unknown keys stand at the top level, inside records, inside a list item and with object, list
// and null values. Each has a known neighbour that must still be read, so skipping a key must not
// disturb the rest.
TEST(ConfigModel, UnknownKeysAnywhereAreIgnored) {
    auto parsed = qorvote::ConfigDocument::Parse(R"({
        "version": 3, "global": {"useCache": true, "ttl": 60},
        "motm": {"mystery": {"a": [1, 2]}, "endpoints": {"mainData": "https://m", "backup": "https://b"},
                 "rewards": [{"date": "2024-01-01", "sponsor": "x"}],
                 "en": {"at": "at", "colour": "red"}},
        "facepaint": {"popUp": {"es": {"title": "Hola", "footer": "?"}, "theme": "dark"}},
        "extra": null})");
    ASSERT_TRUE(parsed.ok());
    const ConfigModel& m = parsed.value();
    EXPECT_TRUE(m.global.useCache);
    EXPECT_EQ(m.motm.endpoints.mainData, "https://m");
    // The size is asserted first because the next line reads item 0.
    ASSERT_EQ(m.motm.rewards.size(), 1u);
    EXPECT_EQ(m.motm.rewards[0].date, "2024-01-01");
    EXPECT_EQ(m.motm.en.at, "at");
    EXPECT_EQ(m.facepaint.popUp.es.title, "Hola");
}

// Empty and Invalid must stay apart, because the announcing step treats them differently: a blank
// body clears the stored document, while an invalid one keeps it. Well-formed JSON whose top level
// is a list or a text counts as Invalid, and an empty object is Ok.
TEST(ConfigModel, EmptyAndNonJsonBodies) {
    struct Case {
        const char* body;
        Status status;
    } cases[] = {
        {"", Status::Empty},           {"  \n\t", Status::Empty},
        {"{}", Status::Ok},            {"<html>503</html>", Status::Invalid},
        {"{\"motm\":", Status::Invalid}, {"[1,2]", Status::Invalid},
        {"\"text\"", Status::Invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qorvote::ConfigDocument::Parse(c.body).status(), c.status) << "body: " << c.body;
}

}  // namespace
