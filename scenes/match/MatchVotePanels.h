#pragma once
// The four full-screen panels of the match-vote scene, one builder each, each in its own file.
//
// The scene makes each panel's object (full screen, with its canvas group and its screen
// behaviour already added) and the shared behaviours, then calls the builder, which fills the
// panel: its widgets as children of `panel`, the screen's fields, its bindings. A builder adds
// nothing outside its panel except what it names in its own file.
//
//   BuildVotingPanel(context, votingScreen);
#include "engine/core/GameObject.h"
#include "scenes/Layout.h"

namespace qorvote {
class AllResultScreen;
class CanvasController;
class Config;
class DataDispatcher;
class DataFetcher;
class HeadlineArea;
class ImageDownloader;
class LanguageManager;
class LeaderboardPermission;
class LeaderboardScreen;
class RewardsScreen;
class VotingScreen;
}  // namespace qorvote

namespace qorvote::scenes {

struct MatchVotePanelContext {
    engine::GameObject& canvas;  // the scene's full-screen canvas
    engine::GameObject& panel;   // this panel's object
    Config& config;
    DataFetcher& fetcher;
    DataDispatcher& dispatcher;
    LanguageManager& language;
    ImageDownloader& images;
    LeaderboardPermission& permission;
    CanvasController& controller;
    HeadlineArea& headline;
    Box content;  // where the panel's own content goes: the screen below the headline bar
};

void BuildVotingPanel(const MatchVotePanelContext& context, VotingScreen& screen);
void BuildResultsPanel(const MatchVotePanelContext& context, AllResultScreen& screen);
void BuildLeaderboardPanel(const MatchVotePanelContext& context, LeaderboardScreen& screen);
void BuildRewardsPanel(const MatchVotePanelContext& context, RewardsScreen& screen);

}  // namespace qorvote::scenes
