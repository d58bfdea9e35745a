#pragma once
// Lays out the active children of its object in one centred row, left to right in sibling
// order, each child as wide as its layout rectangle, `spacing` units apart. Used by the
// button rows of the dialogs, which receive their buttons when the window starts.
#include "engine/core/Component.h"

namespace game {

class RowLayout : public engine::Component {
  public:
    float spacing = 40;

    // Places the children now (it also runs once per frame).
    void arrange();
    void update() override { arrange(); }
};

}  // namespace game
