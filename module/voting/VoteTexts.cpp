/*
 * Keeps one constant text set per language and returns references to them, so no call builds
 * strings.
 */
#include "module/voting/VoteTexts.h"

namespace qorvote {

namespace {

const VoteTexts kEnglish{"Your vote was not counted. Please vote again."};
const VoteTexts kSpanish{"Tu voto no se ha registrado. Vuelve a votar."};
const VoteTexts kCatalan{"El teu vot no s'ha registrat. Torna a votar."};
const VoteTexts kBasque{"Zure botoa ez da erregistratu. Bozkatu berriro."};

}  // namespace

// Codes must match exactly: "EN" or "en-US" falls through to the last return.
const VoteTexts& BuiltInVoteTexts(std::string_view language) {
    if (language == "en") return kEnglish;
    if (language == "ca") return kCatalan;
    if (language == "eu") return kBasque;
    return kSpanish;
}

}  // namespace qorvote
