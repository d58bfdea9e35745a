#pragma once
// The numbers of the board modes' rules: coins for places and rewards, hint prices and
// limits, the scores and times of practice games.

namespace game {

struct BoardRules {
    // Coins, hints and practice rules of the board modes.
    int BONUS_COINS_1 = 20;
    int BONUS_COINS_2 = 10;
    int hintCoins = 5;      // price of a hint in the contest
    int hintCoinsSolo = 5;  // price of a hint in solo and learner play
    int rewardCoinCount = 50;
    int hintRevealCount = 3;
    int hintRevealMax = 6;  // hints allowed per contest game
    int initialCoinCount = 250;
    int initialCoinCountPro = 5000;
    int minSoloScore = 250;     // score a solo game must reach
    int minLearnerScore = 100;  // score a learner game must reach
    int soloTime = 300;
    int wodPeriod = 43200;

    // Every field back to its default.
    void reset() { *this = BoardRules{}; }
};

}  // namespace game
