#pragma once
// The behaviours' view of this frame's input (reads InputSystem::Current(); with no input system
// installed every key is up and the pointer is at the origin).
//
//   if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

namespace KeyCode {
inline constexpr std::string_view Escape = "Escape";  // the back key
inline constexpr std::string_view Return = "Return";
inline constexpr std::string_view Space = "Space";
}  // namespace KeyCode

namespace Input {
bool GetKeyDown(std::string_view key);
bool GetKeyUp(std::string_view key);
bool GetKey(std::string_view key);
Vec2 mousePosition();
bool GetMouseButtonDown(int button = 0);
bool GetMouseButtonUp(int button = 0);
bool GetMouseButton(int button = 0);
}  // namespace Input

}  // namespace engine
