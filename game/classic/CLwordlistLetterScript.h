#pragma once
// One cell of the classic word grid. A cell is hidden (its hidden face, no letter) until it
// is revealed (its revealed face and its letter); a revealed cell never hides again.
// Revealing a cell sends a reward star from the cell to the score counter.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

class CLwordlistLetterScript : public engine::Component {
  public:
    // The reward star created when the cell is revealed.
    engine::Template starTemplate;
    // Entry 0: the revealed face; entry 1: the hidden face.
    std::vector<engine::ui::Sprite> stateSprites;
    // The label that shows the letter (a child of the cell).
    engine::Ref<engine::ui::Text> tx;
    engine::Template letterTemplate;  // not used
    bool isRevealed = false;
    // The last star created.
    engine::Ref<engine::Object> star;
    // The cell id: index into Globals.CLBoardletters and CLwordListScript::letters.
    int id = 0;

    // A new cell starts hidden.
    void awake() override { unreveal(); }

    // Shows `lt` on the letter label, when there is one.
    void setText(const std::string& lt);
    // Shows the hidden face and hides the letter; nothing on a revealed cell.
    void unreveal();
    // Shows the revealed face and the letter, sends a star and marks the grid cell revealed;
    // nothing on a revealed cell.
    void reveal();
    bool isLetterRevealed() const { return isRevealed; }
    // Destroys the last star.
    void onTweenComplete();
    void onClick() {}

  private:
    void showFace(std::size_t index);
};

}  // namespace game
