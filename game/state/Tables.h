#pragma once
// The fixed tables of the game: the board's geometry and neighbours, the cells after each
// turn, the hint positions and the badges.
#include <array>
#include <map>
#include <string>
#include <vector>

namespace game {

struct Tables {
    // Layout, in units of the 1265 x 2732 reference screen.
    int letteroffset = 5;  // added to lW for the horizontal cell pitch
    int startX = 71;
    int startY = -78;
    int lW = 222;  // cell-width term of the horizontal pitch
    int lH = 261;  // cell-height term of the vertical pitch

    // Fixed tables. possiblePaths and hintLetters are filled by the first initialize().
    // possiblePaths: 0-based cell index -> the cell itself and its neighbours.
    std::map<int, std::vector<int>> possiblePaths;
    // hintLetters: word length (3 to 10) -> 1-based positions a hint opens.
    std::map<int, std::vector<int>> hintLetters;
    // letterPosition[k][p - 1]: id of the cell at screen position p after k turns.
    std::array<std::array<int, 19>, 6> letterPosition{{
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
        {3, 7, 12, 2, 6, 11, 16, 1, 5, 10, 15, 19, 4, 9, 14, 18, 8, 13, 17},
        {12, 16, 19, 7, 11, 15, 18, 3, 6, 10, 14, 17, 2, 5, 9, 13, 1, 4, 8},
        {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
        {17, 13, 8, 18, 14, 9, 4, 19, 15, 10, 5, 1, 16, 11, 6, 2, 12, 7, 3},
        {8, 4, 1, 13, 9, 5, 2, 17, 14, 10, 6, 3, 18, 15, 11, 7, 19, 16, 12},
    }};
    // Badge thresholds, rank-point rewards and names, by badge number (0 = no badge).
    std::array<int, 13> conditions{0, 10, 100, 500, 5, 20, 50, 5, 20, 50, 100, 500, 1500};
    std::array<int, 13> bonus{0,    3000, 6000,  12000, 3000, 6000, 12000,
                              4000, 8000, 16000, 4000,  8000, 16000};
    std::array<std::string, 13> bonusNames{
        "",
        "Hunter Bronze:",
        "Hunter Silver:",
        "Hunter Gold:",
        "Master Bronze:",
        "Master Silver:",
        "Master Gold:",
        "Legend Bronze:",
        "Legend Silver:",
        "Legend Gold:",
        "Leader Bronze:",
        "Leader Silver:",
        "Leader Gold:",
    };

    // Every field back to its default.
    void reset() { *this = Tables{}; }
};

}  // namespace game
