#pragma once
// The classic mode's part of the shared state: its rules and counters, the levels of the
// current game and the level being played, with the conversions of a classic join.
#include <optional>
#include <string>
#include <vector>

#include "game/state/GlobalsTypes.h"
#include "protocol/JoinClassicRequest.h"

namespace game {

struct ClassicState {
    using CLWORD = GlobalsTypes::CLWORD;
    using CLLETTER = GlobalsTypes::CLLETTER;
    using CL_LETTER_STATUS = GlobalsTypes::CL_LETTER_STATUS;

    // Classic mode: rules, counters and the current level.
    std::optional<std::vector<protocol::JoinClassicGame>>
        classicGames;        // levels of the current classic game; none before a join
    int ROWS = 6;            // rows of the classic word grid
    int COLS = 8;            // columns of the classic word grid
    int CLMAXHINTCOUNT = 1;  // hints per untimed level
    int CLMAXCONTINUE = 3;
    int CLEXTENDSECONDS = 60;      // seconds added when a timed level is continued after time-up
    int CLBoardTime = 120;         // seconds per timed level (from each classic join)
    int CLremainingHintCount = 0;  // hints left in the current level
    int CLtargetCnt = 0;           // target words found in the current level
    int CLbonusCnt = 0;            // bonus words found in the current level
    int CLrareCnt = 0;             // rare words found in the current level
    int CLlevel = 0;
    int CLremTime = 0;            // seconds left when the level was won
    int CLcurrentLevel = 0;       // levels started in this game = index of the next level (stored)
    int CLprevPoints = 0;         // points carried from the levels already won (stored)
    bool ClLevelSuccess = false;  // the current level was won
    int clSuccessfulGameCount = 0;  // classic games finished on this device (stored)
    int CLTARGETPTS = 10;           // points per target word (from each classic join)
    int CLBONUSPTS = 10;            // points per bonus word
    int CLRAREPTS = 20;             // points per rare word
    int CLTIMEPTS = 1;              // points per second left at a win
    int CLHINTCOINS = 5;
    int CLMIXCOINS = 1;
    int CLEXTRATIMECOINS = 10;
    int CLMaxLevels = 10;  // levels per classic game
    int CLGameEndMinCoins = 10;
    int CLGameEndMaxCoins = 30;
    std::optional<std::string> classic_keyword;
    std::vector<CLLETTER> CLBoardletters;  // the classic grid, index = cell id
    std::vector<std::string>
        classic_letters;                // rack letters in their current order, one letter each
    std::vector<CLWORD> classic_words;  // every valid word of the level
    std::vector<CLWORD> classic_targetwords;  // target words with their grid cells
    std::vector<CLWORD> classic_rarewords;    // rare words of the level

    void setClassicGames(std::optional<std::vector<protocol::JoinClassicGame>> games);
    // classic_letters = the characters of `keyword` in a random order (not upper-cased).
    void setClassicKeys(const std::optional<std::string>& keyword);
    // The letters in a random order; `letters` is left empty.
    std::vector<std::string> CLMix(std::vector<std::string>& letters);
    void setClassicWords(const std::vector<std::string>& words);
    void setClassicRareWords(const std::vector<std::string>& words);
    // False (with an error line) at a cell index that is not a decimal integer; the words
    // before it stay in classic_targetwords.
    bool setClassicTargetWords(const std::vector<protocol::ClassicWord>& words);
    // The classic grid from one letter per cell, at most ROWS x COLS cells.
    void setClassicBoard(const std::vector<std::string>& letters);
    // True when no cell of CLBoardletters is UNREVEALED.
    bool AllRevealed();

    // Every field back to its default.
    void reset() { *this = ClassicState{}; }
};

}  // namespace game
