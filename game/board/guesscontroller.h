#pragma once
// The guess row of the hexagonal board (the object named "Guess"): one tile per traced cell,
// spelling the word being traced.
#include <string>

#include "game/board/LetterRow.h"

namespace game {

class guesscontroller : public LetterRow {
  public:
    std::string word;
    // The star that flies from the row to the points display (tag "tg_points").
    engine::Template starTemplate;

    void start() override { resetSize(); }

    // Adds a tile showing `lt` and appends `lt` to the word.
    void AddLetter(const std::string& lt);
    void clear();
    std::string getWord() const { return word; }
    // One star per letter of `w`, made with no parent; each moves itself under the points
    // display and flies there.
    void animate(const std::string& w);
};

}  // namespace game
