#pragma once
// One row of the tied-winners popup (on the row template): picture, number and name, position
// and share of the votes. MultipleWinnerView fills it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace qorvote {

class WinnerRow : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> playerHeadshot;
    engine::Ref<engine::Text> playerNumberAndName;
    engine::Ref<engine::Text> playerPosition;
    engine::Ref<engine::Text> votingPercent;
};

}  // namespace qorvote
