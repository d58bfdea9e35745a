#pragma once
// A vertical area of the board modes that is dragged to show content taller than itself (the
// contest's word rows, the practice scene's word rows and word list). The component sits on
// the viewport (a layout rectangle with a RectMask); its content object holds what is shown,
// laid out from the viewport's top edge downwards and drawn at any scale. A press inside the
// viewport followed by a vertical slide moves the content with the pointer, never past its
// top or bottom end; the press may land on the rows themselves.
//
//   auto* area = ScrollArea::create<ScrollArea>(parent, "WordRows", centre, {1200, 560});
//   place rows under area->content() with y from 0 downwards; area->setContentHeight(h);
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class ScrollArea : public engine::Component {
  public:
    // A viewport of `size` centred on `local` in `parent`, with a RectMask, a clear graphic
    // over it and its "Content" child, carrying an `Area` (this class or one derived).
    template <class Area>
    static Area* create(engine::Object* parent, const char* name, engine::Vec3 local,
                        engine::Vec2 size) {
        engine::Object* view = makeViewport(parent, name, local, size);
        auto* area = view->addComponent<Area>();
        area->setContent(view->findChild("Content"));
        return area;
    }

    engine::Object* content() const { return content_.get(); }
    void setContent(engine::Object* content);
    // How tall the content is as drawn, in the viewport's units; scrolling stops when its
    // bottom end is in view.
    void setContentHeight(float height);
    float contentHeight() const { return contentHeight_; }
    // 0 shows the top of the content; maxScroll() its bottom.
    float scrollPosition() const { return scroll_; }
    void setScrollPosition(float position);
    float maxScroll() const;
    // Scrolls as little as needed to show the band from `top` to `top + height` below the
    // content's top.
    void scrollIntoView(float top, float height);

    void update() override;

  private:
    static engine::Object* makeViewport(engine::Object* parent, const char* name,
                                        engine::Vec3 local, engine::Vec2 size);
    float viewportHeight() const;
    bool inside(engine::Vec2 canvasPoint) const;

    engine::Ref<engine::Object> content_;
    float contentHeight_ = 0;
    float scroll_ = 0;
    bool dragging_ = false;
    float lastY_ = 0;  // the pointer's last canvas y while dragging
};

}  // namespace game
