#pragma once
// The popup with the prize the user won in a game: a title in the user's language, the prize
// picture and a link.
//
// - Each prize answer of the data service is kept in `model`; its picture is downloaded and
//   shown in `prizeImage`, and an answer that names a picture opens the popup (an answer of "{}"
//   names none and opens nothing).
// - HidePrizePopUp turns input off at once, tells PrizePopupHideComplete at once, fades out over
//   0.25 seconds and only then puts the default picture back.
// - OnClickPrize opens the prize's page unless its address is empty or holds "NOOP".
//
//   PrizePopupView::Instance()->PrizePopupHideComplete.Add(*this, [this] { CancelInvoke("RepeatedUserPrizeCall"); });
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "module/data/UserPrizes.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace qorvote {

class ServerLoadImage;

class PrizePopupView : public engine::Behaviour, public engine::SingleInstance<PrizePopupView> {
public:
    engine::Ref<engine::CanvasGroup> cg;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> gameName;  // the game the prize is for
    engine::Ref<ServerLoadImage> prizeImage;
    engine::TexturePtr defaultPrizeTex;
    std::optional<UserPrizes> model;
    engine::Event<> PrizePopupHideComplete;

    void OnEnable() override;
    void Start() override;

    void ShowPrizePopUp();
    void HidePrizePopUp();
    void OnClickPrize();
    void OnUserPrizes(const UserPrizes& prize);

private:
    void Bind();

    bool enabledOnce_ = false;
    bool configBound_ = false;
    bool dispatcherBound_ = false;
};

}  // namespace qorvote
