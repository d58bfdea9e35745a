#pragma once
// Sharing a result: a short text (the mode, the score, the rank, the longest word and the
// game's name) handed to the share facility, from the contest results and the classic game
// end.
#include <string>
#include <vector>

namespace game {

struct ResultShare {
    std::string mode;  // "contest", "classic"
    int score = 0;
    int rank = 0;             // 0: not known
    std::string longestWord;  // empty: none found
};

// The longest of `words` (the first of equal length), or "".
std::string longestOf(const std::vector<std::string>& words);
// "I scored 120 points in a Lexitorn contest, rank 3, longest word RENEWAL. Play Lexitorn!"
std::string resultShareText(const ResultShare& result);
// Hands the text to the share facility (subject: the game's name, "Share Via" picker).
void shareResult(const ResultShare& result);

}  // namespace game
