#pragma once
// The rules that turn the feed into results cards, kept apart from the screen so that they read
// (and are tested) on their own.
//
// - WinnersOf: every named candidate with the most votes (0 counts as a most, so a game without
//   votes makes every named player a winner at "0"), with floor(votes / sum * 100) computed in
//   single precision.
// - ModelOf: one game at `now` (whole seconds): live when start < now < end, future when
//   now < start, otherwise over. The user's answer comes from the server history first, then from
//   the device's "vote-" preference matched against the game's responses, once the server
//   accepted that vote (the game's key at 0): a refused vote is no answer.
// - FixedLayoutFor: which card shows which game, the wheel's lock and angle, for 0 to 6 games.
//
//   auto model = qorvote::MatchCardRules::ModelOf(game, qorvote::NowSeconds(), history);
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "module/config/ConfigModel.h"
#include "module/data/TargetsDataModel.h"
#include "module/results/MatchCardModel.h"
#include "module/results/RewardsDataModel.h"

namespace qorvote::MatchCardRules {

std::vector<Winners> WinnersOf(const targets& game);

// The user's answers from the server history, by target name.
using AnswerMap = std::map<std::string, std::string>;
MatchCardModel ModelOf(const targets& game, int32_t now, const AnswerMap& userHistory);

// The results wheel while six games or fewer have started.
struct FixedLayout {
    std::vector<std::pair<int, int>> cards;  // card position, model index
    bool locked = true;
    std::optional<float> angle;              // set after the cards, when given
};
FixedLayout FixedLayoutFor(int gameCount);

// The rewards of `date` ("yyyy-MM-dd"): that day's entry of the configuration when there is one,
// else its standing regular and grand prize. Each picture opens its own address.
RewardsDataModel RewardsFor(const Motm& motm, const std::string& date);

}  // namespace qorvote::MatchCardRules
