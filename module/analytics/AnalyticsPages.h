#pragma once
// The pages a user sees, and what each reports to the host's analytics service: the one table
// of the module's page views (the README lists it).
//
//   const PageView& view = PageViewOf(AnalyticsPage::FacepaintCamera);
//   analytics.PageStart(view.resourceMajor, view.resourceMinor);   // ... later PageEnd(view.key)
#include <string_view>

namespace qorvote {

enum class AnalyticsPage {
    FacepaintLanding,     // the facepaint entry scene: download and splash
    FacepaintOnboarding,  // the facepaint consent popup
    FacepaintCamera,      // the face-paint camera
    MatchOnboarding,      // the match vote's onboarding and instructions
    MatchVoting,          // the match vote's wheel
    MatchResults,         // the match vote's results wheel
    MatchLeaderboard,     // the match vote's leaderboards
    MatchRewards,         // the match vote's weekly prizes
    SeasonVote,           // the season vote's wheel
    ThirdLeaderboard,     // the third feature's shooter leaderboard
};

struct PageView {
    std::string_view key;  // written to the log at the page's end
    std::string_view resourceMajor;
    std::string_view resourceMinor;
};

const PageView& PageViewOf(AnalyticsPage page);

// A button tap that the host counts: the third feature's play-again button.
struct CustomEvent {
    std::string_view typeMajor, typeMinor, resourceMajor, resourceMinor;
};
const CustomEvent& PlayAgainEvent();

}  // namespace qorvote
