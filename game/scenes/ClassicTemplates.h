#pragma once
// Templates of the classic level: the reward star of a revealed grid cell, and the store and
// settings screens opened from the top bar.
#include <string_view>

namespace game::scenes {

// A star with a CLStarController: it flies from where it is made to the score counter.
inline constexpr std::string_view kClassicStarTemplate = "ClassicStar";
// The coin store popup (a popup panel; coin packs are not sold yet).
inline constexpr std::string_view kClassicStoreTemplate = "ClassicStoreScreen";
// The settings popup (a popup panel with the sound switch).
inline constexpr std::string_view kClassicSettingsTemplate = "ClassicSettingsScreen";

// Registers the three templates (and the widget templates they use). Idempotent.
void registerClassicTemplates();

}  // namespace game::scenes
