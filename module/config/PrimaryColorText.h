#pragma once
// A label in the club's primary colour: "motm" -> "primaryColors" -> "text" of the configuration,
// read as an HTML colour, is set on the text label of its own object at every ConfigReady (from
// start on) and each time the object is enabled, from the document already stored (nothing
// happens before one is stored). A colour that does not parse gives all-zero: the label becomes
// invisible.
#include "engine/core/Behaviour.h"

namespace qorvote {

class PrimaryColorText : public engine::Behaviour {
public:
    void OnEnable() override;
    void Start() override;

private:
    void ApplyColor();
};

}  // namespace qorvote
