#pragma once
// The popup of the players tied on the most votes of one game.
//
// Raising SetDataModel adds one row per named winner under `popUp` (copies of the template
// `winnerRow`), at most up to the entry at position 2, and opens the popup; a second raise
// without closing adds its rows below the first ones. HideMultipleWinner (the close control)
// removes every row and closes it. Open: alpha 1 with input; closed: alpha 0 without (input goes
// off at once, the fade takes 0.25 seconds).
//
//   view.SetDataModel.Raise(qorvote::MultipleWinnersModel{card.Winners});
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "module/results/MultipleWinnersModel.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace qorvote {

class MultipleWinnerView : public engine::Behaviour {
public:
    engine::Event<const MultipleWinnersModel&> SetDataModel;
    std::string winnerRow = "Prefab/WinnerRow";  // template path; the row carries a WinnerRow
    engine::Ref<engine::RectTransform> popUp;
    engine::Ref<engine::CanvasGroup> cg;
    engine::TexturePtr placeHolderTexture;

    void OnEnable() override;

    void OnSetDataModel(const MultipleWinnersModel& model);
    void ShowMultipleWinner();
    void HideMultipleWinner();

private:
    bool enabledOnce_ = false;
};

}  // namespace qorvote
