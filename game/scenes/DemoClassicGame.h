#pragma once
// A small classic game built into the app: three levels written as the answer of
// "/classic_join", so that the classic level can be played without a game server. The home
// screen placeholder starts it; the real join through the server comes with the start scene.
#include <string_view>

namespace game::scenes {

// The demo game as JSON, in the form the server sends.
std::string_view demoClassicGameJson();

// Reads the demo game into the shared state as a classic join would (levels, level count,
// board time, point values, coin bounds), starts it from its first level with no points
// carried, and loads "ClassicGame" (timed) or "ClassicGameUntimed". The demo is not stored
// as the saved classic game. False (with an error line) when the demo cannot be read.
bool startDemoClassicGame(bool timed);

}  // namespace game::scenes
