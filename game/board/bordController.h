#pragma once
// The board of the hexagonal modes: scales itself to the screen, turns by 60 degrees on
// the twist button while its letters stay upright and stay stacked in on-screen reading
// order, and draws an arrow between each two consecutive cells of the trace.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace game {

class bordController : public engine::Component {
  public:
    // The arrow; it points along its local +x axis when unturned.
    engine::Template arrowTemplate;
    // The arrows shown, in creation order.
    std::vector<engine::Ref<engine::Object>> arrows;

    // Local scale (newxscale * 1.05, newxscale * 1.05, 1.05).
    void awake() override;

    // Turns the board 60 degrees counter-clockwise in 0.5 s and makes the twist button
    // (tag "tg_twist") interactable again when the turn ends.
    void rotate();
    // Draws the arrow from the second-to-last traced cell into the last one.
    void ShowArrow();
    // Destroys every arrow.
    void clearArrows();

  private:
    // Turns the cells upright, advances Globals.boardPos and restacks the cells.
    void rotateLetters();
};

}  // namespace game
