#pragma once
// A label that shows one voting text of the current language: on start it takes the text label
// of its own object and, at every LanguageStringsReady, sets it to the "at", "didNotPredict" or
// "confirmationWindowMessage" text when currentField names one of those; any other field leaves
// the scene's text as it is.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "module/config/Lang.h"

namespace engine {
class Text;
}

namespace qorvote {

class LanguagePicker : public engine::Behaviour {
public:
    Lang currentField = Lang::at;

    void Start() override;

private:
    void OnLanguageStringsReady();

    engine::Ref<engine::Text> label_;
};

}  // namespace qorvote
