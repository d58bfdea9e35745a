#pragma once
// Scene content of the contest ("Game2020"), in the board modes' layout: the top bar (back,
// points, countdown, coins), the best score to beat with the words found and left per
// length, the word rows longest first in a scrolling area, the hint row, the guess row, the
// board with its twist button, and the result panel that covers them when play ends (the
// player's result, the game ranking, the board's word list, "next contest" and "home").
//
// Fill Globals with the joined board and the cycle's times first: the cells and the rows are
// made from them.
namespace game::scenes {

void buildContestScene();

}  // namespace game::scenes
