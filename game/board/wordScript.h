#pragma once
// A word row of the board modes: one hidden letter tile (wordlistLetterScript, from
// letterTemplate) per character of the word, 8 units apart. The row opens in full when the
// word is found (each letter sending a star to the points display) or in part by a hint.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace game {

class wordScript : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> letters;
    engine::Template letterTemplate;
    std::string text;
    bool bRevealed = false;

    void awake() override { bRevealed = false; }

    void setText(const std::string& word);
    // Moves the row down by `idx` row pitches (its height + 8 each), from where it is.
    void setY(int idx);
    // The x of the row's right end in its parent's space.
    float getTheRightX() const;
    // Opens every letter with a flying star.
    void reveal();
    // Opens the letters a hint opens for a word of this length (Globals.hintLetters). A
    // length without a pattern (outside 3 to 10) opens nothing and leaves the row as it was;
    // returns whether a pattern applied.
    bool revealHint();
    // Opens the first and the last letter; isRevealed() is not changed.
    void revealHintStudent();
    bool isEqual(const std::string& word) const { return word == text; }
    bool isRevealed() const { return bRevealed; }

  private:
    void hintLetterAt(std::size_t index);
};

}  // namespace game
