/*
 * Works out the tutorial's current step from two pieces of state: an index that only moves forward
 * and a flag for the turn of the board. The other answers follow from these on each call.
 */
#include "game/tutorial/TutorialSteps.h"

#include <utility>

#include "game/state/Globals.h"

namespace game::tutorial {

TutorialSteps::TutorialSteps(std::vector<std::string> words, std::vector<std::vector<int>> paths)
    : words_(std::move(words)), paths_(std::move(paths)) {}

Phase TutorialSteps::phase() const {
    if (index_ < words_.size()) return Phase::Word;
    return turned_ ? Phase::Final : Phase::Twist;
}

std::string TutorialSteps::expectedWord() const {
    return index_ < words_.size() ? words_[index_] : std::string();
}

const std::vector<int>& TutorialSteps::expectedPath() const {
    static const std::vector<int> none;
    // The index is checked against both lists because paths may be fewer than words. The static
    // empty vector outlives the call, which the returned reference needs.
    return index_ < words_.size() && index_ < paths_.size() ? paths_[index_] : none;
}

std::string TutorialSteps::message() const {
    switch (phase()) {
        case Phase::Word:
            return (index_ == 0 ? Globals.msgTutorial1 : Globals.msgTutorial2) + words_[index_];
        case Phase::Twist:
            return Globals.msgTutorial3;
        case Phase::Final:
            break;
    }
    return Globals.msgTutorial4A + Globals.msgTutorial4;
}

std::vector<std::string> TutorialSteps::finalButtons() {
    return {Globals.msgTutorial6, Globals.msgTutorial5};
}

bool TutorialSteps::offer(std::string_view word) {
    // The phase test has to come first: after the last word, words_[index_] would be out of range.
    if (phase() != Phase::Word || word != words_[index_]) return false;
    ++index_;
    return true;
}

void TutorialSteps::turned() {
    if (phase() == Phase::Twist) turned_ = true;
}

}  // namespace game::tutorial
