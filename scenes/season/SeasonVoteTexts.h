#pragma once
// The season vote's built-in words, one table for the scene (its voting panel is built in its own
// file); the wheel's own words are in scenes/VotingWheelPanel.cpp. One row per word, a column per
// language: English, Spanish, Catalan, Basque (Words, in scenes/SceneTexts.h).
#include "scenes/SceneTexts.h"

namespace qorvote::scenes::season_text {

constexpr Words Title{"PLAYER OF THE SEASON", "JUGADOR DE LA TEMPORADA", "JUGADOR DE LA TEMPORADA",
                      "DENBORALDIKO JOKALARIA"};
constexpr Words GotIt{"GOT IT", "ENTENDIDO", "ENTESOS", "ULERTUTA"};
constexpr Words MatchVote{"Match vote", "Voto del partido", "Vot del partit", "Partidako botoa"};
constexpr Words ThirdFeature{"Third feature", "Tercera funci\u00f3n", "Tercera funci\u00f3", "Hirugarren funtzioa"};
// The season vote's one message.
constexpr Words ThankYou{"Thank you for voting!", "\u00a1Gracias por votar!", "Gr\u00e0cies per votar!",
                         "Eskerrik asko bozkatzeagatik!"};

}  // namespace qorvote::scenes::season_text
