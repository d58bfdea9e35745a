#pragma once
// The scrolling area of a board's word rows (game/board/ScrollArea.h), in the contest and the
// practice modes: its content holds every word row, laid out from the top of the viewport
// down and drawn scaled (game/scenes/PracticeLayout.h, layoutWordRows). When a word is found
// its row is scrolled into view, so the player sees it open.
#include <string>
#include <vector>

#include "game/board/ScrollArea.h"

namespace game {

class wordScript;

class WordRowsArea : public ScrollArea {
  public:
    std::vector<engine::Ref<wordScript>> rows;

    // Scrolls the row of `word` into view; false when no row shows it.
    bool showWord(const std::string& word);
};

}  // namespace game
