#pragma once
// Lays its object's children out in a grid each frame, as an editor's layout group would: child i
// goes to column i % columns and row i / columns, placed at `anchor` of the parent (its pivot
// there too), `padding` in from it and one `cell` step per column (right) and row (down).
// With `stretchAcross` (one column), each child spans the parent's width less the padding on
// both sides. Children being destroyed are left out. With `grows`, that object's height becomes
// the rows' height plus `growsBy` (a popup as tall as the rows it holds, no empty slots).
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qorvote::scenes {

class ChildGrid : public engine::Behaviour {
public:
    int columns = 3;
    engine::Vec2 anchor{0, 1};
    engine::Vec2 padding{0, 0};
    engine::Vec2 cell{200, 200};
    bool stretchAcross = false;
    engine::Ref<engine::RectTransform> grows;
    float growsBy = 0;

    void LateUpdate() override {
        int i = 0;
        for (auto* child : transform().children()) {
            if (child->gameObject().destroyPending()) continue;  // going at the end of the frame
            int col = i % columns, row = i / columns;
            child->anchorMin = child->anchorMax = child->pivot = anchor;
            child->anchoredPosition = {padding.x + col * cell.x, padding.y - row * cell.y};
            if (stretchAcross) {
                child->anchorMin.x = 0;
                child->anchorMax.x = 1;
                child->sizeDelta.x = -2 * std::abs(padding.x);
                child->anchoredPosition.x = std::abs(padding.x);
            }
            ++i;
        }
        if (grows) grows->sizeDelta.y = float((i + columns - 1) / columns) * cell.y + growsBy;
    }
};

}  // namespace qorvote::scenes
