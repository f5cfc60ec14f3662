/*
 * Compares the group's state with the last reported one each frame and passes only changes on to
 * NativeAnalytics.
 */
#include "module/analytics/AnalyticsPageView.h"

#include "engine/core/Transform.h"
#include "module/analytics/NativeAnalytics.h"

namespace qorvote {

void AnalyticsPageView::LateUpdate() {
    bool shown = !group || group->blocksRaycasts();
    if (shown == shown_) return;
    auto* analytics = NativeAnalytics::Instance();
    // Leaves before shown_ changes, so the report is tried again next frame.
    if (!analytics) return;
    shown_ = shown;
    if (shown)
        analytics->ShowPage(page, this, &transform());
    else
        analytics->HidePage(this);
}

void AnalyticsPageView::OnDisable() {
    if (!shown_) return;
    shown_ = false;
    if (auto* analytics = NativeAnalytics::Instance()) analytics->HidePage(this);
}

}  // namespace qorvote
