#pragma once
// The colours the vote scenes and the voting wheel share, so their bars and menus stay alike.
#include "engine/core/Math.h"

namespace qorvote::scenes::palette {

constexpr engine::Color kNight = engine::Color::FromBytes(0x12, 0x16, 0x22);
constexpr engine::Color kBar = engine::Color::FromBytes(0x1b, 0x1b, 0x1b);  // the headline bar
constexpr engine::Color kClub = engine::Color::FromBytes(0xc8, 0x10, 0x2e);
constexpr engine::Color kPlain = engine::Color::FromBytes(0x33, 0x36, 0x40);
constexpr engine::Color kMenu = engine::Color::FromBytes(0x26, 0x29, 0x33, 0xf8);

}  // namespace qorvote::scenes::palette
