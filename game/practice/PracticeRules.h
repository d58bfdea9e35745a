#pragma once
// The rules of a practice game (solo and learner, the two flavours of "gameSolo") as a plain
// model: what the opening dialog says, when the game ends, whether it was won, and what the
// results button shows. The scene driver turns its answers into dialogs, panels and joins.
//
//   PracticeRules rules = PracticeRules::fromGlobals();
//   if (rules.ended(timeUp, board.allFound())) {
//       const bool won = rules.success(board.score(), board.isFound(board.keyword()));
//       ...
//   }
#include <string>

namespace game::practice {

enum class Flavour { Solo, Learner };

// The opening dialog: three lines of text and the one button.
struct OpeningTexts {
    std::string str, str2, str3;
    std::string button;
};

class PracticeRules {
  public:
    // `minScore`: the score a won game reaches; `seconds`: the length of the countdown.
    PracticeRules(Flavour flavour, int minScore, int seconds);
    // The flavour from Globals.gameMode (LEARNER is the learner game, anything else solo),
    // with Globals.minSoloScore or Globals.minLearnerScore and Globals.soloTime.
    static PracticeRules fromGlobals();

    Flavour flavour() const { return flavour_; }
    bool learner() const { return flavour_ == Flavour::Learner; }
    int minScore() const { return minScore_; }
    // Whole seconds of the countdown; never negative.
    int seconds() const { return seconds_; }

    // Solo: soloTxt1, soloTxt2, soloTxt3; learner: learnerTxt1, learnerTxt2 and the goal line
    // "Score at least <minimum> points", learnerTxt4; the button soloContinue.
    OpeningTexts openingTexts() const;

    // The game ends when the time is up or every shown word of the board is found.
    static bool ended(bool timeUp, bool allWordsFound) { return timeUp || allWordsFound; }
    // Solo: the score reaches the minimum. Learner: the keyword is found as well.
    bool success(int score, bool keywordFound) const;
    // levelCompleteSoloTxt on success, else failedSoloTxt.
    static std::string resultText(bool won);
    // Whether the results button may open the word list: only after a won game.
    static bool resultsOpen(bool won) { return won; }
    // What the results button says before that: notYetTxt (solo) or notYetTxtStudent.
    std::string notYetText() const;

    // Analytics: "soloStart" / "soloEnd" or "studentStart" / "studentEnd".
    std::string startEvent() const;
    std::string endEvent() const;

  private:
    Flavour flavour_;
    int minScore_;
    int seconds_;
};

}  // namespace game::practice
