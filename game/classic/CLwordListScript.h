#pragma once
// The classic word grid: ROWS x COLS cells (tagged "tg_clwlletter") in which the letters of
// the level's target words lie hidden. Cells of no word ("-") are not shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "game/state/Globals.h"

namespace game {

class CLwordlistLetterScript;

class CLwordListScript : public engine::Component {
  public:
    // The tag of the grid cells.
    static constexpr const char* kCellTag = "tg_clwlletter";

    // After drawing, entry i is the cell whose id is i (empty when no cell has that id).
    std::vector<engine::Ref<engine::Object>> letters;
    // Scene references kept for the scene content; the operations below do not use them.
    engine::Template letterTemplate, rightCorner, leftCorner, DialogTemplate;

    CLwordListScript();

    // Fills the cells from Globals.CLBoardletters for a new level: letters set, "-" cells
    // hidden from view, every other cell covered. Returns false (with an error line) when a
    // cell has no entry in the level's grid; the cells before it are drawn.
    bool draw();
    // Orders the cells by their id.
    void sortLetters();
    // Marks every cell of words[idx] revealed and uncovers it.
    void reveal(std::vector<Globals::CLWORD>& words, int idx);
    // Uncovers the first covered cell of the list and answers true; false when every cell
    // is already uncovered. The entries' flags are left as they are.
    bool revealFirst(const std::vector<Globals::CLINDEXSATUS>& indexes);

    // The cell script with this id, or null.
    CLwordlistLetterScript* cell(int idx) const;

  private:
    static std::size_t cellCount();
};

}  // namespace game
