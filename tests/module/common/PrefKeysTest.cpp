/*
 * Guards two hand-kept tables against drifting apart from the code that uses them. The first test
 * reads the key header as source text and compares its declarations with the compiled integer
 * list. The second checks which build index a scene id gives under each dispatcher.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>

#include "engine/base/Files.h"
#include "module/common/PrefKeys.h"
#include "module/common/SceneIndices.h"
#include "tests/support/Files.h"

namespace {

using namespace qorvote;

// The key table as written: every integer key declared there is in the integer list (so `prefs set`
// stores it as an integer), each once, and no text key shares a name with one.
TEST(PrefKeysTest, TheIntegerListHoldsEveryIntegerKeyOfTheTable) {
    auto header = engine::ReadTextFile(testsupport::SourceDir() / "module/common/PrefKeys.h");
    ASSERT_TRUE(header.ok()) << header.error();
    // Captures the key type, the variable and the quoted name. The backslash before the last quote
    // keeps a bracket and a quote from meeting there, which would end the raw string early.
    const std::regex declaration(R"(constexpr\s+(IntKey|StringKey)\s+(\w+)\s*\{\s*"([^"]*)\")");
    size_t intKeys = 0, stringKeys = 0;
    const std::string& text = header.value();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1], variable = (*it)[2], name = (*it)[3];
        if (kind == "IntKey") {
            ++intKeys;
            EXPECT_TRUE(prefs::IsIntKeyName(name)) << variable << " (\"" << name << "\") is not in IntKeys";
        } else {
            ++stringKeys;
            EXPECT_FALSE(prefs::IsIntKeyName(name)) << variable << " (\"" << name << "\") is a text key";
        }
    }
    // Shows that the pattern still matches the header's text keys, as the loop would pass without
    // a single match.
    EXPECT_GT(stringKeys, 0u);
    // The loop finds names absent from the list; the equal count finds the reverse, such as a name
    // listed twice.
    EXPECT_EQ(intKeys, std::size(prefs::IntKeys)) << "every IntKey of the table once in IntKeys";
}

TEST(PrefKeysTest, EachDispatcherOpensTheFeaturesItKnows) {
    struct Case {
        int sceneId;
        Dispatchers dispatcher;
        int buildIndex;
    };
    // Ids 2 and 3 open under the common dispatcher alone; -1 means that no scene opens, also for
    // ids outside 0 to 3.
    const Case cases[] = {
        {0, Dispatchers::Module, SceneIndex::FacepaintEntry}, {1, Dispatchers::Module, SceneIndex::MatchVote},
        {2, Dispatchers::Module, -1},                         {3, Dispatchers::Module, -1},
        {0, Dispatchers::Common, SceneIndex::FacepaintEntry}, {1, Dispatchers::Common, SceneIndex::MatchVote},
        {2, Dispatchers::Common, SceneIndex::SeasonVote},     {3, Dispatchers::Common, SceneIndex::ThirdFeature},
        {-2, Dispatchers::Common, -1},                        {4, Dispatchers::Common, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeatureBuildIndex(c.sceneId, c.dispatcher), c.buildIndex)
            << "scene_id " << c.sceneId << (c.dispatcher == Dispatchers::Common ? " (common)" : " (module)");
}

}  // namespace
