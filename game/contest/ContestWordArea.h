#pragma once
// The scrolling area of the contest's word rows (game/board/ScrollArea.h): its content holds
// every word row, laid out by the scene from the top of the viewport down and drawn scaled.
// When a word is found its row is scrolled into view, so the player sees it open.
#include <string>
#include <vector>

#include "game/board/ScrollArea.h"

namespace game {
class wordScript;
}

namespace game::contest {

class ContestWordArea : public ScrollArea {
  public:
    std::vector<engine::Ref<wordScript>> rows;

    // Scrolls the row of `word` into view; false when no row shows it.
    bool showWord(const std::string& word);
};

}  // namespace game::contest
