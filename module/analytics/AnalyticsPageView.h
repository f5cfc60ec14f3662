#pragma once
// Reports one page of the table in AnalyticsPages.h while it is on screen: placed on a panel with
// its canvas group, the page is shown while the group takes input (a panel hidden by alpha takes
// none); without a group, while the object is active. The page ends when the panel hides, the
// object goes, or the scene closes. Of the pages shown, the one whose panel is drawn on top is the
// current page, and the page under it starts again when it hides (see NativeAnalytics).
//
//   auto& view = panel.AddComponent<qorvote::AnalyticsPageView>();
//   view.page = qorvote::AnalyticsPage::MatchLeaderboard;
//   view.group = &panel.GetComponent<engine::CanvasGroup>();
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "module/analytics/AnalyticsPages.h"

namespace qorvote {

class AnalyticsPageView : public engine::Behaviour {
public:
    AnalyticsPage page = AnalyticsPage::FacepaintLanding;
    engine::Ref<engine::CanvasGroup> group;  // null: shown while active

    // After every Update, so that the bridge has read its switch before the first report.
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool shown_ = false;
};

}  // namespace qorvote
