#pragma once
// A label in the user's language from the scene's own small table, for the moments before the
// configuration's texts are in (a loading line over a screen that waits for them). On start it
// takes the entry of the language those texts will be in: that of "feature_locale" read as the
// language manager reads it (the part before the first "-"; Spanish when the key is missing), or
// the table's "en" entry for any other language.
//
//   auto& line = label.gameObject().AddComponent<BuiltInLabel>();
//   line.label = &label;
//   line.texts = {{"en", "Loading..."}, {"es", "Cargando..."}, {"ca", "Carregant..."}, {"eu", "Kargatzen..."}};
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace qorvote {

class BuiltInLabel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    std::map<std::string, std::string> texts;  // by language code

    void Start() override;
    // The entry for a locale ("eu-ES"), or the "en" one.
    std::string TextFor(const std::string& locale) const;
};

}  // namespace qorvote
