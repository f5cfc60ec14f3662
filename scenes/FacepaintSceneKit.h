#pragma once
// The first scenes' small builders, kept while scenes/match/VotingPanel.cpp still uses them; new
// scene code is written with scenes/Layout.h (boxes, widgets in one call, typed lookups).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace qorvote::scenes::kit {

inline engine::GameObject& Area(const std::string& name, engine::GameObject* parent, engine::Vec2 min,
                                engine::Vec2 max) {
    auto& go = engine::GameObject::Create(name, parent);
    go.transform().anchorMin = min;
    go.transform().anchorMax = max;
    go.transform().sizeDelta = {0, 0};
    return go;
}

inline engine::Image& ImageIn(engine::GameObject& go, engine::Color color = engine::Color::White()) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

inline engine::Text& Label(const std::string& name, engine::GameObject* parent, const std::string& text,
                           float size = 40, engine::Color color = engine::Color::White()) {
    auto& go = Area(name, parent, {0, 0}, {1, 1});
    auto& label = go.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = size;
    label.color = color;
    label.alignment = engine::Text::Anchor::MiddleCenter;
    label.raycastTarget = false;
    return label;
}

inline engine::CanvasGroup& Hidden(engine::GameObject& go) {
    auto& group = go.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    return group;
}

// A button with its image as the target graphic.
inline engine::Button& ButtonIn(engine::GameObject& go, engine::Color color = engine::Color::White()) {
    auto& image = ImageIn(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    return button;
}

}  // namespace qorvote::scenes::kit
