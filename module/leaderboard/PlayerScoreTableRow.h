#pragma once
// One of the player rows placed in the scene. Hidden by itself at start until the screen fills it.
// Its standing is its place among its siblings; its headshot comes from the data service's image
// cache, with the scene's stand-in picture until the cache has it (it follows the dispatcher's
// ImageReady, so a headshot that arrives later still shows).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/data/LeaderboardPlayerDetails.h"

namespace qorvote {

class PlayerScoreTableRow : public engine::Behaviour {
public:
    engine::Event<const LeaderboardPlayerDetails&> SetDataModel;
    engine::Ref<engine::Text> playerName, standing, score;
    engine::Ref<engine::RawImage> playerHeadShot;
    engine::TexturePtr tempTexture;
    LeaderboardPlayerDetails currentModel;

    static constexpr float kHeadShotRetrySeconds = 4;

    void Start() override;
    // Shows the cached headshot, or looks again every four seconds until it is there.
    void LoadHeadShot();

private:
    void OnSetDataModel(const LeaderboardPlayerDetails& model);
    // The cached picture of the current headshot address, or null.
    engine::TexturePtr CachedHeadShot() const;
};

}  // namespace qorvote
