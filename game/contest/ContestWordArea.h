#pragma once
// The scrolling area of the contest's word rows. The component sits on the viewport (a node
// with a RectMask that clips the rows); its `content` child holds every word row, laid out
// by the scene from the top of the viewport down. A press inside the viewport followed by a
// vertical slide scrolls the rows with the pointer; they stop at both ends. When a word is
// found its row is scrolled into view, so the player sees it open.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {
class wordScript;
}

namespace game::contest {

class ContestWordArea : public engine::Component {
  public:
    engine::Ref<engine::Object> content;
    std::vector<engine::Ref<wordScript>> rows;
    // Height of the content (all rows) as drawn, in the viewport's units.
    float contentHeight = 0;

    float scrollPosition() const { return scroll_; }
    float maxScroll() const;
    // Scrolls so that the content's top sits `position` units above the viewport's top.
    void setScrollPosition(float position);
    // Scrolls the row of `word` into view; false when no row shows it.
    bool showWord(const std::string& word);

    void update() override;

  private:
    float viewportHeight() const;
    bool inside(engine::Vec2 canvasPoint) const;

    float scroll_ = 0;
    bool dragging_ = false;
    float lastY_ = 0;
};

}  // namespace game::contest
