#include "module/analytics/AnalyticsPages.h"

#include <array>

#include "module/analytics/AnalyticsResources.h"

namespace qorvote {

namespace R = AnalyticsResources;

namespace {

// In the order of AnalyticsPage. The match vote's wheel, its results and the season vote are
// all the game page; the host tells them apart by the key at their end.
constexpr std::array<PageView, 10> kPages = {{
    {"facepaint-landing", R::ResourceMajor::AR_LANDING, R::ResourceMinor::BLANK},
    {"facepaint-onboarding", R::ResourceMajor::AR_ONBOARDING, R::ResourceMinor::BLANK},
    {"facepaint-camera", R::ResourceMajor::UNITY_AR_CAMERA, R::ResourceMinor::BLANK},
    {"match-onboarding", R::ResourceMajor::AR_GAME_ONBOARDING, R::ResourceMinor::BLANK},
    {"match-voting", R::ResourceMajor::UNITY_AR_GAME, R::ResourceMinor::BLANK},
    {"match-results", R::ResourceMajor::UNITY_AR_GAME, R::ResourceMinor::BLANK},
    {"match-leaderboard", R::ResourceMajor::LEADERBOARD, R::ResourceMinor::BLANK},
    {"match-rewards", R::ResourceMajor::WEEKLY_PRIZES, R::ResourceMinor::BLANK},
    {"season-vote", R::ResourceMajor::UNITY_AR_GAME, R::ResourceMinor::BLANK},
    {"third-leaderboard", R::ResourceMajor::LEADERBOARD, R::ResourceMinor::BLANK},
}};

constexpr CustomEvent kPlayAgain = {R::TypeMajor::BUTTON_CLICK, R::TypeMinor::PLAY_AGAIN,
                                    R::ResourceMajor::LEADERBOARD, R::ResourceMinor::BLANK};

}  // namespace

const PageView& PageViewOf(AnalyticsPage page) { return kPages.at(static_cast<size_t>(page)); }

const CustomEvent& PlayAgainEvent() { return kPlayAgain; }

}  // namespace qorvote
