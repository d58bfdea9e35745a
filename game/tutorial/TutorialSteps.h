#pragma once
// The guided first game as a plain model: the tutorial words in order, each with the path
// of cells to show; then a turn of the board; then the two ways out. The scene driver shows
// message() and the path, offers every finished trace to offer(), tells turned() when the
// board has turned, and shows the final buttons.
//
//   TutorialSteps steps(Globals.wordsTutorialSelected, Globals.tutorialSelectedPaths);
//   steps.offer("HOUSE");   // true and on to the next word when HOUSE is the word asked for
//   steps.turned();         // after the twist: the final step
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game::tutorial {

enum class Phase {
    Word,   // a word to trace along its path
    Twist,  // turn the board with the twist button
    Final,  // choose the contest or a solo game
};

class TutorialSteps {
  public:
    // `words` in upper case, `paths[i]` the cell ids (1..19) that spell `words[i]`. Words
    // without a path are still asked for, with no path to show.
    TutorialSteps(std::vector<std::string> words, std::vector<std::vector<int>> paths);

    Phase phase() const;
    // 0-based index of the word asked for; the number of words once they are all traced.
    std::size_t wordIndex() const { return index_; }
    std::size_t wordCount() const { return words_.size(); }
    // The word asked for, or "" outside the word steps.
    std::string expectedWord() const;
    // The path of the word asked for, or empty.
    const std::vector<int>& expectedPath() const;

    // What the scene says now: msgTutorial1 + the word (first word), msgTutorial2 + the
    // word (later words), msgTutorial3 (turn the board), msgTutorial4A + msgTutorial4 (end).
    std::string message() const;
    // The final buttons in order: msgTutorial6 (the contest, index 0) and msgTutorial5 (a
    // solo game, index 1).
    static std::vector<std::string> finalButtons();

    // A finished trace spelling `word`: true, and on to the next step, when it is the word
    // asked for; false (nothing changes) for anything else or outside the word steps.
    bool offer(std::string_view word);
    // The board has turned: from the twist step on to the final step; ignored otherwise.
    void turned();

  private:
    std::vector<std::string> words_;
    std::vector<std::vector<int>> paths_;
    std::size_t index_ = 0;
    bool turned_ = false;
};

}  // namespace game::tutorial
