#pragma once
// The built-in texts of the scenes: the words the configuration has no text for. Each scene keeps
// all of its words in one table, `namespace text` at the top of its file (the match vote's and
// the season vote's, spread over several files, in scenes/match/MatchVoteTexts.h and
// scenes/season/SeasonVoteTexts.h), one row per word with a column per language.
//
// - The language is the text of "feature_locale" before the first "-", read when the scene is
//   built; "en", "es", "ca" and "eu" take their own column, anything else (or no locale) the
//   English one, the scenes' first language.
// - A scene writes its words into its labels when it is built; what the configuration's texts
//   set later replaces them.
//
//   namespace text {
//   constexpr Words Back{"Back", "Atr\u00e1s", "Enrere", "Atzera"};
//   }
//   Button(panel, "BackButton", box::Back, {.text = Say(text::Back)});
#include <string>
#include <string_view>

namespace qorvote::scenes {

struct Words {
    const char* en;
    const char* es;
    const char* ca;
    const char* eu;

    const char* In(std::string_view language) const {
        if (language == "es") return es;
        if (language == "ca") return ca;
        if (language == "eu") return eu;
        return en;
    }
};

// The language code of the user's locale, as read now ("" without one).
std::string SceneLanguage();

// `words` in the user's language.
std::string Say(const Words& words);

}  // namespace qorvote::scenes
