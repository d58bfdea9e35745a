/*
 * Answers what a practice game needs to know of its flavour: texts, limits, the verdict and event
 * names. Flavour, minimum and time are fixed at construction, while the texts are read from
 * Globals at each call.
 */
#include "game/practice/PracticeRules.h"

#include <algorithm>
#include <string>

#include "game/state/Globals.h"

namespace game::practice {

// A negative time becomes 0, so -5 gives a countdown of 0 seconds; the minimum score is taken as
// it is.
PracticeRules::PracticeRules(Flavour flavour, int minScore, int seconds)
    : flavour_(flavour), minScore_(minScore), seconds_(std::max(0, seconds)) {}

PracticeRules PracticeRules::fromGlobals() {
    if (Globals.gameMode == Globals::GAMEMODES::LEARNER)
        return {Flavour::Learner, Globals.minLearnerScore, Globals.soloTime};
    return {Flavour::Solo, Globals.minSoloScore, Globals.soloTime};
}

OpeningTexts PracticeRules::openingTexts() const {
    // The learner's goal line is written here, not taken from learnerTxt3, whose text carries
    // a stray "f" ("fScore at least ..."); the field itself keeps its value.
    if (learner())
        return {Globals.learnerTxt1,
                Globals.learnerTxt2 + "\nScore at least " + std::to_string(minScore_) + " points\n",
                Globals.learnerTxt4, Globals.soloContinue};
    return {Globals.soloTxt1, Globals.soloTxt2, Globals.soloTxt3, Globals.soloContinue};
}

// The minimum itself is enough: with 50 required, 49 loses and 50 wins in solo. A learner with 50
// still loses without the keyword.
bool PracticeRules::success(int score, bool keywordFound) const {
    if (score < minScore_) return false;
    return !learner() || keywordFound;
}

std::string PracticeRules::resultText(bool won) {
    return won ? Globals.levelCompleteSoloTxt : Globals.failedSoloTxt;
}

std::string PracticeRules::notYetText() const {
    return learner() ? Globals.notYetTxtStudent : Globals.notYetTxt;
}

std::string PracticeRules::startEvent() const {
    return learner() ? Globals.studentStart : Globals.soloStart;
}

std::string PracticeRules::endEvent() const {
    return learner() ? Globals.studentEnd : Globals.soloEnd;
}

}  // namespace game::practice
