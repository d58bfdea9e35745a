#pragma once
// The scenes of the game by name.
namespace game {

// Registers "StartNew", "Settings2020", "Buy2020", "ClassicGame" and "ClassicGameUntimed"
// with their content, the classic, home screen and widget templates, and a placeholder for every
// other scene name of the game that has no scene yet (a scene registered before keeps its builder).
// Safe to call again.
void registerScenes();

}  // namespace game
