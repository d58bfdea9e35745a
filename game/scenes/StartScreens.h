#pragma once
// The scene content of the home screen ("StartNew"), the settings screen ("Settings2020")
// and the coin store ("Buy2020"), in the 1265 x 2732 portrait layout, and the two dialog
// templates of the home screen.
//
// Home screen, top to bottom: the game's name, the player's nickname and coins, six large
// buttons for the ways to play ("PlayContestButton", "PlayClassicButton",
// "PlayUntimedButton", "PlaySoloButton", "PlayStudentButton", "TutorialButton"), and two rows
// of smaller ones ("ProfileButton", "LeaderboardButton", "StoreButton", "SettingsButton",
// the sound switch "SoundButton", "RateButton"). The canvas "StartNewCanvas" (tag "canvas")
// carries startSceneScript2020 and its REST2020 runner; "ReviewManager" (tag "reviewmanager")
// carries the CustomReviewMgr.
//
// Settings: "backButton", the nickname label "PlayerName", "ChangeNameButton" and the sound
// switch; the canvas carries settingsSceneScript2020 and its runner. Store: "backButton" and
// four packs "Pack100".."Pack5000", each with its price label "Price".
#include <string_view>

namespace game::scenes {

// The countdown before a contest: a dialog window ("DialogWindow") with the sentence, the
// seconds in very large figures and "seconds", two wide buttons, and a TimerController on
// the root (its own label is kept out of view; the window shows the seconds).
inline constexpr std::string_view kCountdownDialogTemplate = "StartCountdownDialog";
// The error dialog: one text and a row of buttons.
inline constexpr std::string_view kErrorDialogTemplate = "StartErrorDialog";

// Registers the two templates above (and the widget templates). Idempotent.
void registerStartTemplates();

void buildStartScene();
void buildSettingsScene();
void buildBuyScene();

}  // namespace game::scenes
