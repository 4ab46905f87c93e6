#pragma once
#include <string_view>

namespace engine {

// The action that backs out of things: pauses a level, resumes it, closes a sub-panel.
inline constexpr std::string_view BACK_ACTION = "Back";
inline constexpr std::string_view FIRE_ACTION = "Fire";

// The named action a keyboard key stands for on a desktop, by the key's name as SDL writes it
// ("Escape", "Space"); empty for a key that has none. The window and QA scripts share it, so a
// script's key press is the one a player makes.
std::string_view KeyAction(std::string_view keyName);

} // namespace engine
