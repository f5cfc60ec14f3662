#pragma once
// The match vote's built-in words, one table for the whole scene (its panels are built in
// several files): what the configuration's texts do not cover, or what shows before they arrive.
// One row per word, a column per language: English, Spanish, Catalan, Basque (Words, in
// scenes/SceneTexts.h). A new word of the scene is a new row here.
#include "scenes/SceneTexts.h"

namespace qorvote::scenes::match_text {

// The headline bar. The configuration has no text for these; the title in English and Spanish
// is also set by the bar itself.
constexpr Words Title{"MAN OF THE MATCH", "JUGADOR DEL PARTIDO", "JUGADOR DEL PARTIT", "PARTIDAKO JOKALARIA"};
constexpr Words Results{"RESULTS", "RESULTADOS", "RESULTATS", "EMAITZAK"};
constexpr Words Vote{"VOTE", "VOTAR", "VOTA", "BOZKATU"};
constexpr Words Ranking{"RANKING", "RANKING", "R\u00c0NQUING", "SAILKAPENA"};
constexpr Words Prizes{"PRIZES", "PREMIOS", "PREMIS", "SARIAK"};
constexpr Words SeasonVote{"Season vote", "Voto de la temporada", "Vot de la temporada", "Denboraldiko botoa"};
constexpr Words ThirdFeature{"Third feature", "Tercera funci\u00f3n", "Tercera funci\u00f3", "Hirugarren funtzioa"};

// The opening and the instructions.
constexpr Words Next{"NEXT", "SIGUIENTE", "SEG\u00dcENT", "HURRENGOA"};
constexpr Words HowToVote{"HOW TO VOTE", "C\u00d3MO VOTAR", "COM VOTAR", "NOLA BOZKATU"};
constexpr Words Steps[] = {
    {"1  Spin the wheel to see every player", "1  Gira la rueda para ver a todos los jugadores",
     "1  Gira la roda per veure tots els jugadors", "1  Biratu gurpila jokalari guztiak ikusteko"},
    {"2  Tap your player of the match", "2  Toca tu jugador del partido", "2  Toca el teu jugador del partit",
     "2  Sakatu zure partidako jokalaria"},
    {"3  Confirm your vote and follow the results", "3  Confirma tu voto y sigue los resultados",
     "3  Confirma el teu vot i segueix els resultats", "3  Berretsi zure botoa eta jarraitu emaitzei"},
};
constexpr Words GotIt{"GOT IT", "ENTENDIDO", "ENTESOS", "ULERTUTA"};

// The results' popups (prize, tied winners) close with it.
constexpr Words Ok{"OK", "OK", "D'ACORD", "ADOS"};

// The leaderboards.
constexpr Words PlayerStandings{"PLAYER STANDINGS", "JUGADORES", "JUGADORS", "JOKALARIAK"};
constexpr Words UserScores{"USER SCORES", "AFICIONADOS", "AFICIONATS", "ZALEAK"};
constexpr Words ShareQuestion{"Show my name and score on the shared leaderboards?",
                              "\u00bfMostrar mi nombre y mis puntos en las clasificaciones compartidas?",
                              "Vols mostrar el teu nom i els teus punts a les classificacions compartides?",
                              "Nire izena eta puntuak sailkapen partekatuetan erakutsi?"};
constexpr Words Yes{"YES", "S\u00cd", "S\u00cd", "BAI"};
constexpr Words No{"NO", "NO", "NO", "EZ"};
constexpr Words ShareCover{"Share your scores to see how the fans rank: tap the cog.",
                           "Comparte tus puntos para ver la clasificaci\u00f3n de los aficionados: toca la rueda dentada.",
                           "Comparteix els teus punts per veure la classificaci\u00f3 dels aficionats: toca la roda dentada.",
                           "Partekatu zure puntuak zaleen sailkapena ikusteko: sakatu gurpil hortzduna."};
constexpr Words Loading{"Loading...", "Cargando...", "Carregant...", "Kargatzen..."};
constexpr Words ChoiceSaved{"Your sharing choice is saved", "Tu elecci\u00f3n se ha guardado",
                            "La teva elecci\u00f3 s'ha desat", "Zure aukera gorde da"};

// What went wrong, with the ways on.
constexpr Words ConfigFailed{"The vote could not be loaded. Check your internet connection and try again.",
                             "No se ha podido cargar la votaci\u00f3n. Comprueba tu conexi\u00f3n a internet y vuelve a intentarlo.",
                             "No s'ha pogut carregar la votaci\u00f3. Comprova la connexi\u00f3 a internet i torna-ho a provar.",
                             "Ezin izan da bozketa kargatu. Egiaztatu interneteko konexioa eta saiatu berriro."};
constexpr Words FeedFailed{"The players and games could not be loaded. Check your internet connection and try again.",
                           "No se han podido cargar los jugadores y los partidos. Comprueba tu conexi\u00f3n a internet y vuelve a intentarlo.",
                           "No s'han pogut carregar els jugadors i els partits. Comprova la connexi\u00f3 a internet i torna-ho a provar.",
                           "Ezin izan dira jokalariak eta partidak kargatu. Egiaztatu interneteko konexioa eta saiatu berriro."};
constexpr Words LeaderboardFailed{"The rankings could not be loaded. Check your internet connection and try again.",
                                  "No se ha podido cargar la clasificaci\u00f3n. Comprueba tu conexi\u00f3n a internet y vuelve a intentarlo.",
                                  "No s'ha pogut carregar la classificaci\u00f3. Comprova la connexi\u00f3 a internet i torna-ho a provar.",
                                  "Ezin izan da sailkapena kargatu. Egiaztatu interneteko konexioa eta saiatu berriro."};
constexpr Words TryAgain{"TRY AGAIN", "REINTENTAR", "TORNA-HO A PROVAR", "SAIATU BERRIRO"};
constexpr Words Back{"BACK", "VOLVER", "TORNA", "ITZULI"};

}  // namespace qorvote::scenes::match_text
