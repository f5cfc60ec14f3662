#pragma once
// The scene's holder of the configuration document.
//
// The first Config created in a scene takes Config::Instance() and keeps it while it lives; one
// destroyed with its scene counts as none, and a second holder in the same scene stays inert.
// ConfigModel is the last parsed document and may be empty (an empty body was received);
// Model() reads it as all-empty fields in that case, which is what listeners should use.
// ConfigReady is raised after each parse; consumers add their handler on their own start.
//
//   void Start() override {
//       if (auto* config = qorvote::Config::Instance())
//           config->ConfigReady.Add(*this, [this] { Apply(qorvote::Config::Instance()->Model()); });
//   }
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "module/config/ConfigModel.h"

namespace qorvote {

class Config : public engine::Behaviour, public engine::SingleInstance<Config> {
public:
    std::optional<qorvote::ConfigModel> ConfigModel;
    engine::Event<> ConfigReady;

    void Awake() override { ClaimInstance(); }

    // The stored document, or an empty one when none (or an empty body) was stored.
    const qorvote::ConfigModel& Model() const;
};

}  // namespace qorvote
