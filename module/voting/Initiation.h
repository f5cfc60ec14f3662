#pragma once
// A marker object of the voting panel that reacts to nothing: its frame and trigger handlers are
// the engine's empty ones.
#include "engine/core/Behaviour.h"

namespace qorvote {

class Initiation : public engine::Behaviour {};

}  // namespace qorvote
