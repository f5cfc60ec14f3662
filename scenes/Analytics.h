#pragma once
// The analytics bridge of a feature scene and the pages it reports, by the one table of
// module/analytics/AnalyticsPages.h.
//
//   auto& analytics = AddAnalytics();
//   ReportPage(canvas, AnalyticsPage::FacepaintLanding);                 // while the scene is open
//   ReportPage(popUpGroup.gameObject(), AnalyticsPage::FacepaintOnboarding, &popUpGroup);  // while shown
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "module/analytics/AnalyticsPages.h"
#include "module/analytics/NativeAnalytics.h"

namespace qorvote::scenes {

NativeAnalytics& AddAnalytics();
// `page` is on screen while `group` takes input, or while `object` is active when there is no group.
void ReportPage(engine::GameObject& object, AnalyticsPage page, engine::CanvasGroup* group = nullptr);
inline void ReportPage(engine::CanvasGroup& panel, AnalyticsPage page) {
    ReportPage(panel.gameObject(), page, &panel);
}

}  // namespace qorvote::scenes
