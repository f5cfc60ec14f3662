#include "scenes/WarningPanel.h"

#include "engine/ui/Image.h"

namespace qorvote::scenes {

WarningPanel BuildWarningPanel(engine::GameObject& canvas, const std::string& labelText, bool interactable) {
    using engine::GameObject;
    WarningPanel w;

    w.object = &GameObject::Create("WarningPanel", &canvas);
    w.object->transform().Stretch();
    w.object->AddComponent<engine::Image>().color = engine::Color(0.08f, 0.08f, 0.1f, 1);
    w.group = &w.object->AddComponent<engine::CanvasGroup>();
    w.group->SetAlpha(0.0f);
    w.group->SetInteractable(interactable);
    w.group->SetBlocksRaycasts(interactable);

    auto& labelObject = GameObject::Create("errorText", w.object);
    labelObject.transform().Stretch({0.1f, 0.4f}, {0.9f, 0.6f});
    w.label = &labelObject.AddComponent<engine::Text>();
    w.label->SetText(labelText);
    w.label->color = engine::Color::White();
    w.label->fontSize = 48;
    w.label->alignment = engine::Text::Anchor::MiddleCenter;

    // Top left, as the host app's own back control.
    w.backObject = &GameObject::Create("BackButton", w.object);
    auto& backRect = w.backObject->transform();
    backRect.anchorMin = backRect.anchorMax = backRect.pivot = {0, 1};
    backRect.sizeDelta = {240, 120};
    backRect.anchoredPosition = {32, -32};
    auto& backImage = w.backObject->AddComponent<engine::Image>();
    backImage.color = engine::Color(0.2f, 0.2f, 0.24f, 1);
    w.back = &w.backObject->AddComponent<engine::Button>();
    w.back->targetGraphic = &backImage;
    auto& backLabelObject = GameObject::Create("Text", w.backObject);
    backLabelObject.transform().Stretch();
    auto& backLabel = backLabelObject.AddComponent<engine::Text>();
    backLabel.SetText("Back");
    backLabel.color = engine::Color::White();
    backLabel.fontSize = 40;
    backLabel.alignment = engine::Text::Anchor::MiddleCenter;
    backLabel.raycastTarget = false;
    return w;
}

}  // namespace qorvote::scenes
