#pragma once
// A word row: one letter tile per character of a word, laid out left to right, covered
// until the row is revealed in full or by a hint. The tiles are grid cells
// (CLwordlistLetterScript) made from letterTemplate.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace game {

class CLwordScript : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> letters;
    engine::Template letterTemplate;
    std::string text;
    bool bRevealed = false;

    void awake() override { bRevealed = false; }

    // Builds one covered tile per character of `word`, 8 units apart.
    void setText(const std::string& word);
    // Moves the row down by `idx` row heights (plus 8 units each).
    void setY(int idx);
    // The right edge of the row's last tile, in the row's parent space.
    float getTheRightX() const;
    bool isEqual(const std::string& word) const { return word == text; }
    bool isRevealed() const { return bRevealed; }
    // Uncovers every tile.
    void reveal();
    // Uncovers the tiles a hint opens for a word of this length (Globals.hintLetters).
    void revealHint();
};

}  // namespace game
