#pragma once
// A vertical area that is dragged to show content taller than itself: the component sits on
// the viewport (a layout rectangle with a RectMask and a graphic that catches presses); its
// child "Content" holds what is shown, laid out from the viewport's top edge downwards. A
// press on the viewport followed by a vertical slide moves the content with the pointer,
// never past its top or bottom end.
//
//   ScrollArea* area = ScrollArea::create(parent, "WordRows", centre, {1200, 560});
//   place rows under area->content() with y from 0 downwards; area->setContentHeight(h);

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game::practice {

class ScrollArea : public engine::Component {
  public:
    // A viewport of `size` centred on `local` in `parent`, with its "Content" child.
    static ScrollArea* create(engine::Object* parent, const char* name, engine::Vec3 local,
                              engine::Vec2 size);

    engine::Object* content() const { return content_.get(); }
    // How tall the content is; scrolling stops when its bottom end is in view.
    void setContentHeight(float height);
    float contentHeight() const { return contentHeight_; }
    // 0 shows the top of the content; maxScroll() its bottom.
    float scrollPosition() const { return scroll_; }
    void setScrollPosition(float position);
    float maxScroll() const;

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent&) override { dragging_ = false; }
    void update() override;

  private:
    engine::Ref<engine::Object> content_;
    engine::Vec2 size_;
    float contentHeight_ = 0;
    float scroll_ = 0;
    bool dragging_ = false;
    float pressY_ = 0, pressScroll_ = 0;  // the press in canvas units, the scroll then
};

}  // namespace game::practice
