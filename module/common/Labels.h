#pragma once
// Setting a label that the scene may not have given (a reference left unset is no error).
//
//   SetLabel(title, texts.title);                   // a label reference
//   SetLabel(ShareButton, prefs::Get(prefs::ShareButtonText));   // the first label under an object
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace qorvote {

inline void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// The first label of the object or its children, inactive ones included.
inline void SetLabel(const engine::Ref<engine::GameObject>& go, const std::string& text) {
    if (!go) return;
    if (auto* label = go->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

}  // namespace qorvote
