#include "module/results/MatchCardRules.h"

#include <algorithm>
#include <cmath>

#include "module/common/PrefKeys.h"
#include "module/data/DataDispatcher.h"
#include "module/data/GameState.h"

namespace qorvote::MatchCardRules {

std::vector<Winners> WinnersOf(const targets& game) {
    int32_t most = 0;
    int64_t sum = 0;
    for (const auto& r : game.responses) {
        most = std::max(most, r.votes);
        sum += r.votes;
    }
    std::vector<Winners> winners;
    for (const auto& r : game.responses) {
        if (r.votes != most || r.metaData.playerName.empty()) continue;
        int percent = 0;
        if (sum != 0) {
            const float share = static_cast<float>(r.votes) / static_cast<float>(sum);
            const float scaled = share * 100.0f;
            percent = static_cast<int>(std::floor(scaled));
        }
        winners.push_back({r.metaData.playerName, r.metaData.playerNumber, std::to_string(percent),
                           r.metaData.playerPosition, r.metaData.playerImage});
    }
    return winners;
}

namespace {

std::string AnswerOf(const targets& game, const AnswerMap& userHistory) {
    if (auto it = userHistory.find(game.targetName); it != userHistory.end()) return it->second;
    // The stored choice is the user's answer only once the server accepted it (the game's key at 0).
    if (prefs::Get(prefs::GameVoted(game.targetName)) != 0) return {};
    const std::string key = prefs::VoteKeyName(game.targetName);
    const std::string stored = prefs::Get(prefs::StringKey{key, ""});
    if (stored.empty()) return {};
    for (const auto& r : game.responses)
        if (r.response == stored) return r.metaData.playerName;
    return {};
}

}  // namespace

MatchCardModel ModelOf(const targets& game, int32_t now, const AnswerMap& userHistory) {
    MatchCardModel m;
    m.TargetName = m.GameNumber = m.Title = game.targetName;
    m.homeTeam = game.metaData.homeTeam;
    m.awayTeam = game.metaData.awayTeam;
    m.GameId = game.metaData.gameId;

    const GameState state = GameStateAt(game, now);
    if (state == GameState::Live) {
        m.IsLiveButVoted = prefs::Get(prefs::GameVoted(game.targetName)) == 0;
        m.isVotingDone = false;
        m.isLiveGame = true;
    } else {
        m.isVotingDone = true;
    }
    m.isFutureGame = state == GameState::Upcoming;
    if (!m.isFutureGame) m.Winners = WinnersOf(game);
    m.YourAnswer = AnswerOf(game, userHistory);
    m.HomeTeamURL = DataDispatcher::MatchLogoUrl(m.homeTeam);
    m.AwayTeamURL = DataDispatcher::MatchLogoUrl(m.awayTeam);
    return m;
}

FixedLayout FixedLayoutFor(int n) {
    FixedLayout layout;
    switch (n) {
        case 1: layout.cards = {{0, 0}}; break;
        case 2:
            layout.cards = {{0, 0}, {1, 1}};
            layout.angle = 20;
            break;
        case 3:
            layout.cards = {{0, 0}, {1, 1}, {11, 2}};
            layout.angle = 8;
            break;
        case 4:
        case 5:
        case 6:
            for (int i = 0; i < 12; ++i) layout.cards.push_back({i, i % n});
            layout.locked = false;
            layout.angle = 8;
            break;
        default: break;  // none shown, wheel locked
    }
    return layout;
}



RewardsDataModel RewardsFor(const Motm& motm, const std::string& date) {
    RewardsDataModel model;
    auto today = std::find_if(motm.rewards.begin(), motm.rewards.end(),
                              [&](const Rewards& r) { return r.date == date; });
    if (today != motm.rewards.end()) {
        model.RegularPrize = today->regularPrizeUrl;
        model.GrandPrize = today->grandPrizeUrl;
    } else {
        model.RegularPrize = motm.rewardsRegularPrize;
        model.GrandPrize = motm.rewardsGrandPrize;
    }
    model.regularPrizeUrl = model.RegularPrize;
    model.grandPrizeUrl = model.GrandPrize;
    return model;
}

}  // namespace qorvote::MatchCardRules
