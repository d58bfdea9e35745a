#pragma once
// The scene "gameSolo": a practice game (solo or learner, by Globals.gameMode) on the board
// in the shared state, driven by practice::SoloGameSceneScript.
//
// Structure (names that scripts and tests look up are fixed):
//   "gameSoloCanvas"  SoloGameSceneScript, BoardPlay, PracticeJoin (+ REST2020 when sent)
//     top bar: "backButton", "PointsBox" > "PointsText" (tg_points), "TimerBox" >
//       "timerGame" + "FrozenTime", "CoinsBox" > "CoinsText" (tg_coins)
//     "GoalText", "FoundText"      the aim of the flavour and the words found so far
//     "WordRows" > "Content"       the word rows, longest first, dragged when many
//     "HintRowSolo", "Guess", "Board" (19 cells), "TwistButton"
//     "ResultPanel" > "Title", "Score", "Message", "ResultsButton", "PlayAgainButton",
//       "HomeButton"               hidden until the game is over
//     "WordList" > "Panel" > "Items" > "Content", "CloseButton"   hidden until opened
namespace game::scenes {

void buildPracticeScene();

}  // namespace game::scenes
