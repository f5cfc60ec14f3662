/*
 * Shows a long list through a small pool of row objects. Layout derives the window of items from
 * the content's scroll offset, grows the pool through rowBuilder, pairs rows with items, then
 * places and fills them. LateUpdate runs it without a refill, so scrolling fills only rows that
 * change item or were inactive; SetItemCount and Refresh force a refill. A row's index ties it to
 * its item, and -1 means it has none.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

float RecyclingListView::ViewHeight() const {
    if (!scrollRect) return 0;
    RectTransform& view = scrollRect->viewport ? *scrollRect->viewport : scrollRect->transform();
    return view.rect().height;
}

void RecyclingListView::SetItemCount(int count) {
    count_ = std::max(0, count);
    if (scrollRect && scrollRect->content) {
        RectTransform& c = *scrollRect->content;
        c.anchorMin = {0, 1};
        c.anchorMax = {1, 1};
        c.pivot = {0.5f, 1};
        // Gaps lie only between rows: 3 items of height 100 with spacing 10 give 320. Zero items
        // are handled apart, since -1 gaps would make the height negative when spacing is
        // positive.
        c.sizeDelta = {0, count_ > 0 ? count_ * rowHeight + (count_ - 1) * spacing : 0};
        // A shorter list may leave the content scrolled past its end.
        scrollRect->MoveContent({0, 0});
    }
    Layout(true);
}

void RecyclingListView::Refresh() { Layout(true); }

std::vector<GameObject*> RecyclingListView::rows() const {
    std::vector<GameObject*> out;
    for (auto& r : rows_)
        if (r.go) out.push_back(r.go.get());
    return out;
}

GameObject* RecyclingListView::RowForItem(int index) const {
    for (auto& r : rows_)
        if (r.go && r.index == index && r.go->activeSelf()) return r.go.get();
    return nullptr;
}

void RecyclingListView::ScrollToItem(int index) {
    if (!scrollRect || !scrollRect->content) return;
    float y = std::max(0, index) * Stride();
    scrollRect->content->anchoredPosition.y = y;
    scrollRect->MoveContent({0, 0});
    Layout(false);
}

void RecyclingListView::Start() { Layout(false); }

void RecyclingListView::LateUpdate() { Layout(false); }

void RecyclingListView::Layout(bool refill) {
    if (!scrollRect || !scrollRect->content || rowHeight <= 0) return;
    RectTransform& content = *scrollRect->content;
    const float stride = Stride();
    const float scrolled = std::max(0.0f, content.anchoredPosition.y);
    int first = static_cast<int>(std::floor(scrolled / stride));
    // The extra row covers a view that cuts rows at both ends: height 250 and stride 100 give 3 +
    // 1 = 4, and scrolled by 60 the view spans 60 to 310, touching items 0 to 3.
    int visible = static_cast<int>(std::ceil(ViewHeight() / stride)) + 1;
    int wanted = std::min(visible, count_);

    while (static_cast<int>(rows_.size()) < wanted && rowBuilder) {
        GameObject& row = rowBuilder(&content.gameObject());
        rows_.push_back({Ref<GameObject>(row), -1});
    }
    // Has to come before the passes below, which dereference every row's object and size their
    // flags by the pool.
    std::erase_if(rows_, [](const Row& r) { return !r.go; });

    // Holds the window inside the list: with 10 items and 4 wanted, first stops at 6, so the last
    // row shows item 9.
    first = std::clamp(first, 0, std::max(0, count_ - wanted));
    // Keep rows on the items they already show, so only rows coming into view are filled.
    std::vector<bool> taken(rows_.size(), false);
    std::vector<int> itemsNeeded;
    for (int i = first; i < first + wanted; ++i) {
        bool shown = false;
        for (size_t r = 0; r < rows_.size(); ++r)
            if (!taken[r] && rows_[r].index == i) {
                taken[r] = shown = true;
                break;
            }
        if (!shown) itemsNeeded.push_back(i);
    }
    // Rows left without a match take the needed items in order; any surplus gets -1 and is
    // switched off below, staying in the pool for later.
    size_t next = 0;
    std::vector<bool> fresh(rows_.size(), false);
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (taken[r]) continue;
        if (next < itemsNeeded.size()) {
            rows_[r].index = itemsNeeded[next++];
            fresh[r] = true;
        } else {
            rows_[r].index = -1;
        }
    }
    for (size_t r = 0; r < rows_.size(); ++r) {
        auto& row = rows_[r];
        GameObject& go = *row.go;
        if (row.index < 0) {
            if (go.activeSelf()) go.SetActive(false);
            continue;
        }
        bool fill = refill || fresh[r];
        RectTransform& t = go.transform();
        t.anchorMin = {0, 1};
        t.anchorMax = {1, 1};
        t.pivot = {0.5f, 1};
        t.sizeDelta = {0, rowHeight};
        t.anchoredPosition = {0, -row.index * stride};
        if (!go.activeSelf()) {
            go.SetActive(true);
            fill = true;
        }
        if (fill && callback_) callback_(row.index, go);
    }
}

}  // namespace engine
