#pragma once
// One row of the user scores (the template the recycling list copies). Hidden by itself at start
// until the list fills it. The bold style follows each entry, so a reused row never keeps the
// bold of an entry it showed before.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "module/leaderboard/UserScoreTableRowModel.h"

namespace qorvote {

class UserScoreTableRow : public engine::Behaviour {
public:
    engine::Event<const UserScoreTableRowModel&> SetDataModel;
    engine::Ref<engine::Text> playerName, standing, score;
    engine::Color highlight;

    void Start() override;

private:
    void OnSetDataModel(const UserScoreTableRowModel& model);
};

}  // namespace qorvote
