#pragma once
// A small card with three game figures that its own camera draws into an off-screen texture; a
// share hands a copy of that texture, as drawn in the last frame, to the share plug-in, which
// encodes and writes it on a worker (the plug-in, the device's by default, must outlive it).
//
// - SetShareCard and Share are bound when the card is first enabled; OnShare can also be bound to
//   a control directly.
// - A camera without a target texture cannot share: a warning is logged and nothing is shared.
//
//   card.SetShareCard.Raise({120, 7, 340});
//   card.Share.Raise();
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/device/Share.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "module/results/ShareCardModel.h"

namespace qorvote {

class ShareCardScreen : public engine::Behaviour {
public:
    engine::Ref<engine::Text> score, bestStreak, highScore;
    engine::Ref<engine::Camera> shareCamera;
    engine::Share* nativeShare = nullptr;  // the device's share plug-in when the scene sets none
    engine::Event<const ShareCardModel&> SetShareCard;
    engine::Event<> Share;
    engine::TexturePtr shareTexture;  // nothing assigns it

    void OnEnable() override;
    void OnSetShareCard(const ShareCardModel& model);
    void OnShare();
    engine::TexturePtr OnGetShareTexture() const { return shareTexture; }

private:
    bool bound_ = false;
};

}  // namespace qorvote
