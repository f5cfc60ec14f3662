#pragma once
// The canvas controller's LiveGameFound as the results screen reaches it: the screens sit below
// the controller that drives them, so they reach its event through this link, which the live
// controller sets on creation. The link counts as empty once that controller is gone.
//
//   if (auto* found = qorvote::LiveGameEvent::Current(); found && !found->Empty()) found->Raise(name);
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace qorvote::LiveGameEvent {

struct Link {
    engine::Ref<engine::Behaviour> owner;
    engine::Event<const std::string&>* event = nullptr;
};
inline Link current;

inline void Set(engine::Behaviour& owner, engine::Event<const std::string&>& event) { current = {&owner, &event}; }
inline engine::Event<const std::string&>* Current() { return current.owner ? current.event : nullptr; }

}  // namespace qorvote::LiveGameEvent
