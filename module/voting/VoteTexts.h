#pragma once
// The voting screens' own texts, which the configuration's texts do not have, in the four
// languages; a language code without texts of its own gets the Spanish ones, as the language
// manager chooses.
//
//   snackBarText->SetText(qorvote::BuiltInVoteTexts(language->languageCode()).voteFailed);
#include <string>
#include <string_view>

namespace qorvote {

struct VoteTexts {
    std::string voteFailed;  // the vote did not reach the server: it was not counted
};

const VoteTexts& BuiltInVoteTexts(std::string_view language);

}  // namespace qorvote
