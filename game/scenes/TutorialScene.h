#pragma once
// The scene "Tutorial2020": the guided first game on the tutorial board in the shared
// state, driven by tutorial::TutorialSceneScript2020.
//
// Structure (names that scripts and tests look up are fixed):
//   "TutorialCanvas"  TutorialSceneScript2020, BoardPlay, PracticeJoin (+ REST2020 when sent)
//     top bar: "backButton", "PointsBox" > "PointsText" (tg_points), "TimerBox" > "Title"
//     "MessagePanel" > "Text"      what to do now
//     "WordRows" > "Content"       the rows of the tutorial's words
//     "Guess", "Board" (19 cells), "TwistButton" (shown for the turn)
//     "TutorialHand"               slides along the path of the word asked for
// Templates: "TutorialPathHalo" (behind a path cell), "TutorialPathBadge" (> "Text", the
// cell's place in the word).
#include <string_view>

namespace game::scenes {

inline constexpr std::string_view kTutorialHaloTemplate = "TutorialPathHalo";
inline constexpr std::string_view kTutorialBadgeTemplate = "TutorialPathBadge";

void buildTutorialScene();

}  // namespace game::scenes
