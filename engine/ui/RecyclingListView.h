#pragma once
// A vertical list of any length drawn with a few row objects: only the rows that can be seen
// (plus one) exist; as the content scrolls, each row that comes into view is moved and filled
// through the item callback with the index of the item it now shows. SetItemCount() sets the length
// (content height = count x rowHeight + spacing between rows) and fills the visible rows again.
//
// Set up: the list sits on (or points at) a ScrollRect whose content it lays out: the content is
// anchored to the top of the viewport and stretched across it; rows are anchored to the content's
// top, stretched across, rowHeight high. Rows are built by rowBuilder under the content.
// A row object that a row behaviour deactivated by itself is switched on again and refilled when
// it next has an item to show; rows beyond the item count are deactivated.
//
//   auto& list = scrollView.AddComponent<engine::RecyclingListView>();
//   list.scrollRect = scrollView.GetComponent<engine::ScrollRect>();
//   list.rowHeight = 120;
//   list.rowBuilder = [](engine::GameObject* parent) -> engine::GameObject& { return MakeRow(parent); };
//   list.SetItemCallback([this](int i, engine::GameObject& row) { FillRow(i, row); });
//   list.SetItemCount(250);
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class ScrollRect;

class RecyclingListView : public Behaviour {
public:
    using ItemCallback = std::function<void(int index, GameObject& row)>;

    Ref<ScrollRect> scrollRect;
    TemplateBuilder rowBuilder;
    float rowHeight = 100;
    float spacing = 0;

    void SetItemCallback(ItemCallback callback) { callback_ = std::move(callback); }
    void SetItemCount(int count);
    int itemCount() const { return count_; }
    // Fills every visible row again (the data behind the rows changed).
    void Refresh();
    // The row objects made so far, in creation order.
    std::vector<GameObject*> rows() const;
    // The row that shows item `index` now, or null when it is out of view.
    GameObject* RowForItem(int index) const;
    // Scrolls so that item `index` is at the top (as far as the content allows).
    void ScrollToItem(int index);

    void Start() override;
    void LateUpdate() override;

private:
    struct Row {
        Ref<GameObject> go;
        int index = -1;
    };
    void Layout(bool refill);
    float Stride() const { return rowHeight + spacing; }
    float ViewHeight() const;

    ItemCallback callback_;
    int count_ = 0;
    std::vector<Row> rows_;
};

}  // namespace engine
