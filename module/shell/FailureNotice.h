#pragma once
// The match vote's word when what it needs could not be fetched: once the fetcher has given up on
// the configuration, the match feed or the leaderboard (after its own retries, whether the
// request failed or ran out of time), this panel over everything says so in the user's language
// and offers two ways on:
//   TRY AGAIN  hides the panel and asks the fetcher for the same data again;
//   BACK       hides the panel and leaves what cannot be shown: the leaderboard for the results,
//              the module itself when the configuration or the feed is missing.
// A later failure replaces the message of an earlier one still shown. The texts are the scene's.
//
//   notice.messages = {configText, feedText, leaderboardText};   // by FetchFailure
//   tryAgain.button.onClick.Add(notice, [&notice] { notice.OnClickTryAgain(); });
#include <array>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "module/data/DataFetcher.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace qorvote {

class FailureNotice : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> panel;
    engine::Ref<engine::Text> message;
    // By FetchFailure: the configuration, the feed, the leaderboard.
    std::array<std::string, 3> messages;

    void Start() override;

    void OnClickTryAgain();
    void OnClickBack();

    // What the panel is telling about now (none while hidden).
    std::optional<FetchFailure> shown() const { return shown_; }

private:
    void Show(FetchFailure failure);
    void Hide();

    std::optional<FetchFailure> shown_;
};

}  // namespace qorvote
