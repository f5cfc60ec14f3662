/*
 * Holds the consent popup's texts as constants and hands out read-only access to them. A language
 * code selects one constant or yields null, which leaves the fallback to the caller; the scene's
 * texts come as a reference and need no such check.
 */
#include "module/config/PopupTexts.h"

namespace qorvote {

namespace {

// Values are matched by position: the inner braces fill popUp, then come decline and privacy.
// Reordering the struct's string fields would move texts without an error.
const PopupTexts kEnglish{
    {"Face paint", "To paint your face we need two permissions:", "Camera: to show your face with the paint",
     "Storage: to save your photos", "We never send your camera picture anywhere.", "ACCEPT"},
    "NO, THANKS",
    "Privacy policy"};

const PopupTexts kSpanish{
    {"Pintura facial", "Para pintarte la cara necesitamos dos permisos:",
     "C\u00e1mara: para mostrar tu cara con la pintura", "Almacenamiento: para guardar tus fotos",
     "Nunca enviamos la imagen de tu c\u00e1mara a ning\u00fan sitio.", "ACEPTAR"},
    "NO, GRACIAS",
    "Pol\u00edtica de privacidad"};

const PopupTexts kCatalan{
    {"Pintura facial", "Per pintar-te la cara necessitem dos permisos:",
     "C\u00e0mera: per mostrar la teva cara amb la pintura", "Emmagatzematge: per desar les teves fotos",
     "Mai no enviem la imatge de la c\u00e0mera enlloc.", "ACCEPTAR"},
    "NO, GR\u00c0CIES",
    "Pol\u00edtica de privadesa"};

const PopupTexts kBasque{
    {"Aurpegi-pintura", "Aurpegia margotzeko bi baimen behar ditugu:", "Kamera: zure aurpegia pinturarekin erakusteko",
     "Biltegiratzea: zure argazkiak gordetzeko", "Ez dugu inoiz zure kameraren irudia inora bidaltzen.", "ONARTU"},
    "EZ, ESKERRIK ASKO",
    "Pribatutasun-politika"};

}  // namespace

// The match is exact and case-sensitive: "es" finds the Spanish texts, "ES" or "es-ES" gets null.
// The caller does not own the result.
const PopupTexts* BuiltInPopupTexts(std::string_view language) {
    if (language == "en") return &kEnglish;
    if (language == "es") return &kSpanish;
    if (language == "ca") return &kCatalan;
    if (language == "eu") return &kBasque;
    return nullptr;
}

const PopupTexts& ScenePopupTexts() { return kEnglish; }

}  // namespace qorvote
