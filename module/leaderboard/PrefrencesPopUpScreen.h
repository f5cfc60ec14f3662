#pragma once
// The yes / no popup that asks whether the user may appear on shared leaderboards.
//
// - The answer lives under `playerPrefsToSet` (1 yes, 0 no, missing: not answered); the popup
//   mirrors it each time it is shown (a stored value other than 0 is rewritten as 1).
// - An answer is stored at once, raised on SharePermission and posted through
//   LeaderboardPermission (a "no" only for the two consent keys the server knows); half a second
//   later the popup fades out over half a second, takes no touch from the start of that fade, and
//   raises HideScreenComplete at its end.
// - The first popup created is Instance(); one destroyed with its scene counts as none.
//
//   PrefrencesPopUpScreen::Instance()->Init("share_data");
//   popup.ShowScreen.Raise();
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class PrefrencesPopUpScreen : public GameScreen, public engine::SingleInstance<PrefrencesPopUpScreen> {
public:
    engine::SpritePtr selected;
    engine::SpritePtr unselected;
    engine::Ref<engine::Image> yes;
    engine::Ref<engine::Image> no;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::CanvasGroup> screenCG;  // faded by the popup's own hide
    engine::Event<bool> SharePermission;
    int currentSelection = 1;
    std::string playerPrefsToSet;

    // The name of the timed call that hides the popup after an answer.
    static constexpr const char* kHideCall = "HideScreen";
    static constexpr float kHideDelay = 0.5f;

    void Awake() override;
    void Init(std::string PlayerPerfsToSet) { playerPrefsToSet = std::move(PlayerPerfsToSet); }
    void OnClickYes();
    void OnClickNo();
    void ForceShow();
    // The popup's own hide (the base screen's HideScreen event is not raised).
    void HidePopUp();

private:
    enum class State { Yes, No, NotAnswered };
    void OnShow();
    void ShowState(State state);
    void Store(int value);
};

}  // namespace qorvote
