#pragma once
// The consent popup's own texts, for when the configuration's are not there (no network, or a
// text the document leaves empty): English (the scene's), Spanish, Catalan and Basque. The decline and
// privacy labels have no text in the configuration, so these are always theirs.
//
//   if (const auto* texts = qorvote::BuiltInPopupTexts("es")) title->SetText(texts->popUp.title);
#include <string>
#include <string_view>

#include "module/config/ConfigModel.h"

namespace qorvote {

struct PopupTexts {
    PopUpStrings popUp;
    std::string decline;
    std::string privacy;
};

// The texts of a language code ("en", "es", "ca", "eu"); null for a language without built-in texts.
const PopupTexts* BuiltInPopupTexts(std::string_view language);
// The scene's own texts (English).
const PopupTexts& ScenePopupTexts();

}  // namespace qorvote
