#pragma once
// The current board of the hexagonal-board modes: its letters, words, keyword, found words,
// score and contest times, and the state of the trace being drawn on it.
#include <optional>
#include <string>
#include <vector>

#include "game/state/GlobalsTypes.h"
#include "game/state/RankInfo.h"
#include "protocol/PathResponse.h"

namespace game {

struct BoardState {
    using INPUTTYPE = GlobalsTypes::INPUTTYPE;

    // Current board of the hexagonal-board modes.
    std::vector<std::string> words;         // the board's words in upper case
    std::vector<std::string> foundWords;    // words found on this board
    std::vector<std::string> boardletters;  // the 19 board letters, index = cell id - 1
    std::vector<int> keywordpath;           // 1-based cell ids spelling the keyword
    std::string keyword = "";               // the keyword spelled along keywordpath
    std::vector<std::string> wordsTutorialSelected;
    std::vector<std::vector<int>> tutorialSelectedPaths;
    // Extra words of the current board (the join answers' extrawords, upper case): accepted
    // and scored when traced like the shown words, never shown as rows, and not needed to
    // find every word. Added with the board-play core.
    std::vector<std::string> extrawords;
    int maxWordLength = 0;          // longest word given to setWords, in UTF-16 units
    int targetPoint = -1;           // best score of the board, the score to beat
    std::string targetPlayer = "";  // nickname of the holder of targetPoint
    int conquesttime = 0;           // contest phase lengths and elapsed time, in milliseconds
    int scoretime = 0;
    int ranktime = 0;
    int elapsedtime = 0;
    int timeSum = 0;   // conquesttime + scoretime + ranktime
    int boardPos = 0;  // board orientation, 0 to 5 turns of 60 degrees counter-clockwise
    std::vector<RankInfo> gamerank;
    int score = 0;  // running score of the round being played: the board's, or the classic level's
    int hintRevealTotal = 0;   // hints used in the current contest game
    bool soloSuccess = false;  // the solo or student game reached its score

    // The trace on the board and the kind of input that drew it.
    bool inputEnded = false;                    // the current trace on the board has ended
    INPUTTYPE currentInput = INPUTTYPE::TOUCH;  // kind of the last pointer input on the board
    bool gameEnded = false;                     // the board game has ended; the board refuses input
    int framesAfterLastTouchInput = 0;
    int framesAfterSPenInput = 0;

    // The cell ids of a keyword path; none (with an error line) at an entry that is not a
    // decimal integer.
    std::optional<std::vector<int>> setKeywordPath(const std::vector<std::string>& path);
    // keyword = the board letters along keywordpath.
    void setKeyword();
    std::optional<std::vector<std::vector<int>>> setWordPaths(
        const std::vector<protocol::PathResponse>& paths);
    std::optional<std::vector<std::vector<int>>> setWordPaths(
        const std::vector<std::vector<std::string>>& paths);
    // The words in upper case, in order; maxWordLength = the longest length in UTF-16 units.
    std::vector<std::string> setWords(const std::vector<std::string>& words);
    std::vector<std::string> setBoardLetters(const std::vector<std::string>& letters);

    // Every field back to its default.
    void reset() { *this = BoardState{}; }
};

}  // namespace game
