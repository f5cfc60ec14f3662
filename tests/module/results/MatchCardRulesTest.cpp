// The rules that turn feed games into results cards: winners and their shares, the game's state
// on the clock, the user's answer, the logo addresses, the fixed layouts and the day's rewards.
#include <gtest/gtest.h>

#include "engine/formats/Json.h"
#include "module/results/MatchCardRules.h"
#include "tests/module/ModuleFixture.h"

namespace {

using namespace qorvote;
using MatchCardRules::FixedLayoutFor;
using MatchCardRules::ModelOf;
using MatchCardRules::WinnersOf;

// The games are built from JSON text, so the rules are tested on what the parser makes of a feed.
// A text that does not parse is printed with the failure.
targets Game(const std::string& json) {
    auto parsed = engine::json::Parse<targets>(json);
    EXPECT_TRUE(parsed.ok()) << json;
    return parsed.value();
}

// Builds the responses array from names and votes. The position in the list gives the rest: the
// second player gets response "r1", number "2" and picture 1.png. An empty name makes a slot
// without a player.
std::string Responses(std::initializer_list<std::pair<const char*, int>> players) {
    std::string out = "[";
    int i = 0;
    for (const auto& [name, votes] : players) {
        if (i) out += ",";
        out += R"({"response":"r)" + std::to_string(i) + R"(","votes":)" + std::to_string(votes) +
               R"(,"metaData":{"playerName":")" + name + R"(","playerNumber":")" + std::to_string(i + 1) +
               R"(","playerPosition":"MF","playerImage":"https://img.test/)" + std::to_string(i) + R"(.png"}})";
        ++i;
    }
    return out + "]";
}

TEST(MatchCardWinners, MostVotedNamedPlayersWithFlooredSinglePrecisionShares) {
    // A share is the player's votes out of the votes of all responses, cut down to a whole number:
    // 2 of 3 is 66.67 and shows as "66", and 31 of 62 gives both tied players "50". The top vote
    // count is taken over all slots, so an unnamed slot with 5 votes leaves no winner, even though
    // Ana has 1.
    struct Case {
        const char* what;
        std::string responses;
        // The 29 of 100 case depends on single precision. In double, 29 / 100 * 100 comes out just
        // under 29 and would be cut to 28; in float the product rounds back to 29.
        std::vector<std::pair<std::string, std::string>> winners;  // name, percent
    } cases[] = {
        {"one winner", Responses({{"Ana", 2}, {"Bea", 1}}), {{"Ana", "66"}}},
        {"two tied", Responses({{"Ana", 31}, {"Bea", 31}, {"Cai", 38 - 38}}), {{"Ana", "50"}, {"Bea", "50"}}},
        {"no votes: every named player at 0", Responses({{"Ana", 0}, {"", 0}, {"Bea", 0}}), {{"Ana", "0"}, {"Bea", "0"}}},
        {"empty slot leads: no winner", Responses({{"", 5}, {"Ana", 1}}), {}},
        {"a third exactly", Responses({{"Ana", 1}, {"Bea", 1}, {"Cai", 1}}), {{"Ana", "33"}, {"Bea", "33"}, {"Cai", "33"}}},
        {"29 of 100", Responses({{"Ana", 29}, {"Bea", 28}, {"Cai", 28}, {"Dan", 15}}), {{"Ana", "29"}}},
        {"no responses", "[]", {}},
    };
    for (const auto& c : cases) {
        auto winners = WinnersOf(Game(R"({"targetName":"G","responses":)" + c.responses + "}"));
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& w : winners) got.push_back({w.Name, w.VotingPercent});
        EXPECT_EQ(got, c.winners) << c.what;
    }
    // The table compares just names and shares, so the remaining winner fields are checked here on
    // a single player: index 0 gives number "1" and picture 0.png.
    auto full = WinnersOf(Game(R"({"targetName":"G","responses":)" + Responses({{"Ana", 1}}) + "}"));
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].Number, "1");
    EXPECT_EQ(full[0].Position, "MF");
    EXPECT_EQ(full[0].HeadshotUrl, "https://img.test/0.png");
}

TEST(MatchCardLayouts, FixedLayoutsForZeroToSixGames) {
    // Up to three games, each game gets one card and the layout is locked. From four games on,
    // twelve cards are filled by repeating the games and the layout is free. With three games the
    // third goes to position 11, the last of the twelve, and not to position 2.
    struct Case {
        int n;
        std::vector<std::pair<int, int>> firstCards;  // the first few card positions and models
        size_t cardCount;
        bool locked;
        // No angle is given for zero or one game; two games get 20 and larger numbers 8.
        std::optional<float> angle;
    } cases[] = {
        {0, {}, 0, true, std::nullopt},
        {1, {{0, 0}}, 1, true, std::nullopt},
        {2, {{0, 0}, {1, 1}}, 2, true, 20.0f},
        {3, {{0, 0}, {1, 1}, {11, 2}}, 3, true, 8.0f},
        {4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}}, 12, false, 8.0f},
        {5, {{0, 0}, {4, 4}, {5, 0}}, 12, false, 8.0f},
        {6, {{0, 0}, {5, 5}, {6, 0}}, 12, false, 8.0f},
    };
    for (const auto& c : cases) {
        auto layout = FixedLayoutFor(c.n);
        EXPECT_EQ(layout.cards.size(), c.cardCount) << c.n;
        EXPECT_EQ(layout.locked, c.locked) << c.n;
        EXPECT_EQ(layout.angle, c.angle) << c.n;
        // The pairs are searched for rather than compared by index, so the order inside the
        // layout's card list is free.
        for (const auto& card : c.firstCards)
            EXPECT_NE(std::find(layout.cards.begin(), layout.cards.end(), card), layout.cards.end())
                << c.n << " games: card " << card.first << " gets " << card.second;
        // A full layout repeats the games in turn: with 5 games, card 5 shows game 0 again and
        // card 11 shows game 1. Layouts with fewer cards are left out, since three games break
        // this pattern at position 11.
        if (c.cardCount == 12) {
            for (const auto& [card, model] : layout.cards) EXPECT_EQ(model, card % c.n) << c.n;
        }
    }
}

class MatchCardModels : public qvtest::ModuleTest {
protected:
    // A game from 1 700 000 000 s to 1 700 003 600 s.
    targets Sample() {
        // The feed gives its times in milliseconds, while the clock handed to ModelOf counts
        // seconds, so 1700000000000 here is 1700000000 there. The two team codes differ in letter
        // case on purpose of the logo check below.
        return Game(R"({"targetName":"Matchday 9","startTime":1700000000000,"endTime":1700003600000,
            "metaData":{"homeTeam":"RVL","awayTeam":"Mnt","gameId":"md09"},"responses":)" +
                    Responses({{"Ana", 4}, {"Bea", 2}}) + "}");
    }
};

TEST_F(MatchCardModels, StateFollowsTheClockAndTheAcceptedVote) {
    struct Case {
        const char* what;
        // Both ends are exclusive: a game is live only when start < now < end. In the exact start
        // second it is neither future nor live, and its winners are already present.
        int32_t now;
        // The value stored under the game's name. 0 means the vote was accepted, and a 1 is
        // treated like no vote at all.
        int votedKey;  // -2: missing
        // Voting counts as done before the start as well as after the end, so isVotingDone alone
        // does not say that a game is over. An accepted vote does not set it either: a live game
        // then only gains IsLiveButVoted, which drops again at the end second.
        bool done, live, liveVoted, future, hasWinners;
    } cases[] = {
        {"before the start", 1699999999, -2, true, false, false, true, false},
        {"the exact start second", 1700000000, -2, true, false, false, false, true},
        {"live, no vote", 1700000001, -2, false, true, false, false, true},
        {"live, a vote not accepted", 1700000001, 1, false, true, false, false, true},
        {"live, vote accepted", 1700000001, 0, false, true, true, false, true},
        {"the exact end second", 1700003600, 0, true, false, false, false, true},
    };
    for (const auto& c : cases) {
        // The cases share the preferences, so a missing key has to be deleted or the value of an
        // earlier case would remain.
        if (c.votedKey == -2)
            prefs().DeleteKey("Matchday 9");
        else
            prefs().SetInt("Matchday 9", c.votedKey);
        auto m = ModelOf(Sample(), c.now, {});
        EXPECT_EQ(m.isVotingDone, c.done) << c.what;
        EXPECT_EQ(m.isLiveGame, c.live) << c.what;
        EXPECT_EQ(m.IsLiveButVoted, c.liveVoted) << c.what;
        EXPECT_EQ(m.isFutureGame, c.future) << c.what;
        EXPECT_EQ(m.Winners.has_value(), c.hasWinners) << c.what;
    }
    auto m = ModelOf(Sample(), 1700000001, {});
    EXPECT_EQ(m.TargetName, "Matchday 9");
    EXPECT_EQ(m.GameNumber, "Matchday 9");
    EXPECT_EQ(m.Title, "Matchday 9");
    EXPECT_EQ(m.GameId, "md09");
    // The team code is put in lower case for the address: "RVL" becomes esp_rvl_dark.png, and
    // "Mnt" below becomes esp_mnt_dark.png.
    EXPECT_EQ(m.HomeTeamURL, settings.logoHost + "/qor/shared/logos/esp_rvl_dark.png");
    EXPECT_EQ(m.AwayTeamURL, settings.logoHost + "/qor/shared/logos/esp_mnt_dark.png");
}

TEST_F(MatchCardModels, AnswerFromTheHistoryFirstThenTheStoredVote) {
    struct Case {
        const char* what;
        // The stored vote is a response id, not a name. "r1" is the second response, so it turns
        // into "Bea"; "r7" is not among the responses and gives an empty answer.
        const char* storedVote;  // "vote-Matchday 9"; nullptr: missing
        bool accepted;           // the game's key at 0: the server took the stored vote
        // The history maps a game's name to the player's name, so its answer is used as it stands.
        // It needs no accepted vote on the device, but an entry for another game has no effect.
        MatchCardRules::AnswerMap history;
        std::string answer;
    } cases[] = {
        {"nothing", nullptr, false, {}, ""},
        {"stored vote", "r1", true, {}, "Bea"},
        {"stored vote the server did not accept", "r1", false, {}, ""},
        {"stored vote matching no response", "r7", true, {}, ""},
        {"history wins over the stored vote", "r1", true, {{"Matchday 9", "Ana"}}, "Ana"},
        {"history without an accepted vote on the device", "r1", false, {{"Matchday 9", "Ana"}}, "Ana"},
        {"history of another game", "r1", true, {{"Matchday 8", "Ana"}}, "Bea"},
    };
    for (const auto& c : cases) {
        if (c.storedVote)
            prefs().SetString("vote-Matchday 9", c.storedVote);
        else
            prefs().DeleteKey("vote-Matchday 9");
        if (c.accepted)
            prefs().SetInt("Matchday 9", 0);
        else
            prefs().DeleteKey("Matchday 9");
        // 1700009999 lies after the end at 1700003600, so the answer is looked up for a finished
        // game.
        EXPECT_EQ(ModelOf(Sample(), 1700009999, c.history).YourAnswer, c.answer) << c.what;
    }
}

TEST(MatchCardRewards, TheDaysEntryElseTheStandingPrizes) {
    Motm motm;
    motm.rewardsRegularPrize = "https://c.test/regular.png";
    motm.rewardsGrandPrize = "https://c.test/grand.png";
    // An entry holds the day, the regular prize and the grand prize, in this order.
    motm.rewards = {{"2026-12-24", "https://c.test/eve-regular.png", "https://c.test/eve-grand.png"}};
    auto eve = MatchCardRules::RewardsFor(motm, "2026-12-24");
    EXPECT_EQ(eve.RegularPrize, "https://c.test/eve-regular.png");
    EXPECT_EQ(eve.GrandPrize, "https://c.test/eve-grand.png");
    // The same address is carried in two fields for each prize, and both must be filled alike.
    EXPECT_EQ(eve.regularPrizeUrl, eve.RegularPrize);
    EXPECT_EQ(eve.grandPrizeUrl, eve.GrandPrize);
    // The 25th has no entry of its own, so both prizes fall back to the standing ones.
    auto other = MatchCardRules::RewardsFor(motm, "2026-12-25");
    EXPECT_EQ(other.RegularPrize, "https://c.test/regular.png");
    EXPECT_EQ(other.GrandPrize, "https://c.test/grand.png");
}

}  // namespace
