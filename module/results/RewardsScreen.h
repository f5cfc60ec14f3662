#pragma once
// The match vote's rewards screen: a grand-prize and a regular-prize picture, each opening its
// page.
//
// - The pictures are shown exactly while ShowPrizes is set (checked every physics step); the
//   canvas controller writes it from the results screen's live-game flag, so they show only while
//   a game is live.
// - Raising SetRewardsModel shows that model's pictures (at once when cached, else when their
//   downloads arrive). At each configuration the screen raises it itself with the rewards of
//   dateToday (the local date, "yyyy-MM-dd", taken when first enabled): that day's entry of the
//   configuration, else its standing prizes.
//
//   RewardsScreen::Instance()->SetRewardsModel.Raise(model);
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "module/results/RewardsDataModel.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class ServerLoadImage;

class RewardsScreen : public GameScreen, public engine::SingleInstance<RewardsScreen> {
public:
    engine::Ref<ServerLoadImage> grandPrize, regularPrize;
    engine::Event<const RewardsDataModel&> SetRewardsModel;
    bool ShowPrizes = false;
    std::string dateToday;
    std::optional<RewardsDataModel> currentModel;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    void OnSetModel(const RewardsDataModel& model);
    void OnClickRegularPrize();
    void OnClickGrandPrize();

    // The device's local date as "yyyy-MM-dd".
    static std::string LocalDate();

private:
    void BindToConfig();

    bool enabledOnce_ = false;
    bool configBound_ = false;
};

}  // namespace qorvote
