/*
 * Hangs a page reporter on a scene object; if that object is active, the reporter's Awake runs
 * before page and group are set.
 */
#include "scenes/Analytics.h"

#include "module/analytics/AnalyticsPageView.h"

namespace qorvote::scenes {

NativeAnalytics& AddAnalytics() { return engine::GameObject::Create("NativeAnalytics").AddComponent<NativeAnalytics>(); }

void ReportPage(engine::GameObject& object, AnalyticsPage page, engine::CanvasGroup* group) {
    auto& view = object.AddComponent<AnalyticsPageView>();
    view.page = page;
    view.group = group;
}

}  // namespace qorvote::scenes
