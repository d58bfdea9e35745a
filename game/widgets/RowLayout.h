#pragma once
// Lays out the active children of its object in one centred row, left to right in sibling
// order, each child as wide as its layout rectangle, `spacing` units apart. Used by the
// button rows of the dialogs, which receive their buttons when the window starts.
//
// With `shareFromLetters` set, a row in which some child's label (its child "Text") is longer
// than that many letters gives every child (a button of the widget templates) an equal share
// of the row's width instead (resizeButton): long captions wrap at their spaces inside wide
// buttons rather than inside their words in narrow ones.
#include <cstddef>

#include "engine/core/Component.h"

namespace game {

class RowLayout : public engine::Component {
  public:
    float spacing = 40;
    std::size_t shareFromLetters = 0;  // 0: children keep their own widths

    // Places the children now (it also runs once per frame).
    void arrange();
    void update() override { arrange(); }
};

}  // namespace game
