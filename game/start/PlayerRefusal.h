#pragma once
// What the game does when the server refuses this player's key (an answer 403 to one of the
// player's exchanges): it says so plainly and offers to start anew. "Start anew" forgets the
// stored identity and makes a new one as on a fresh install (a new nickname, id and secret),
// then loads the home screen, which registers the new player; "Not now" closes the dialog
// and keeps everything as it is.
#include "engine/core/Engine.h"

namespace game {

// The dialog's texts and buttons.
inline constexpr char kPlayerRefusedText[] =
    "This player is in use on another device, or its key was lost on this one.";
inline constexpr char kPlayerRefusedText2[] = "Start anew with a new player?";
inline constexpr char kStartAnewButton[] = "Start anew";
inline constexpr char kNotNowButton[] = "Not now";

// Installs the dialog as Requests::playerRefused. Idempotent.
void installPlayerRefusal();
// Opens the dialog over the current scene unless one is already open there.
void showPlayerRefusal(engine::Engine& engine);

}  // namespace game
