#pragma once
// One card of the voting wheel: shows the model it was last given and applies it again every
// second (so changes to the model object and headshots that reach the image cache show within a
// second). The card never downloads: it shows the placeholder until the dispatcher's cache has the
// headshot.
//
// - The score label is hidden (alpha 0, inactive) while the model says the vote is open, and fades
//   in over 0.5 s otherwise, and on every vote of the highlight marker.
// - Highlighted (the marker says so): the name and number give way to the detail block, the frame
//   scales to 1.5 over 0.5 s and the separator fills over 0.5 s from 0.7 s after the entry. On exit
//   the separator empties at once; a fill already scheduled still comes.
//
//   card.SetDataModel.Raise(model);
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/voting/PlayerCarouselCardModel.h"

namespace qorvote {

class PlayerCarouselCardView : public engine::Behaviour {
public:
    static constexpr float kHighlightScale = 1.5f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr double kSeperatorDelay = 0.7;

    engine::Event<const PlayerCarouselCardModelPtr&> SetDataModel;
    engine::Ref<engine::RawImage> headshot;
    engine::Ref<engine::Image> hex;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> number;
    engine::Ref<engine::GameObject> playerHighlightDetail;
    engine::Ref<engine::Image> seperator;
    engine::Ref<engine::Text> highlightName;
    engine::Ref<engine::Text> highlightNumber;
    engine::Ref<engine::Text> playerPosition;
    engine::Ref<engine::Text> voteScore;
    engine::TexturePtr placeholderHeadshotTexture;
    PlayerCarouselCardModelPtr CurrentDataModel;
    int cardIndex = 0;

    void OnEnable() override;

    void OnHighlightCardEnter();
    void OnHighlightCardExit();
    void OnVoted(const std::string& responseID);
    void OnSetVote(const std::string& score);
    void ShowVoteScore();
    void HideVoteScore();
    void ScaleUp();
    void ScaleDown();
    void FillSeperator();
    void UpdateView();

    // The picture a model without a headshot address is given.
    static std::string DefaultHeadshotUrl();

private:
    void OnSetDataModel(const PlayerCarouselCardModelPtr& model);

    bool enabledOnce_ = false;
};

}  // namespace qorvote
